// The data-flow evaluation of the network: order, passes, and a network that
// can never become ready.
#include <string>
#include <vector>

#include "sim/refinery_fixture.h"

namespace bh::test {
namespace {

// A process routine gets only its unit, so the names it records and the routines it stands in for
// are kept in globals.
std::vector<std::string> g_order;
UnitType g_saved[UNIT_TYPE_COUNT];

// Notes the unit's name and then runs the routine saved for its type, so the units are still
// worked out as usual while the order is observed.
void recording_process(Ref<Unit> u) {
    g_order.emplace_back(text(get(u)->name));
    if (g_saved[get(u)->unit_type].process) g_saved[get(u)->unit_type].process(u);
}

class NetworkTest : public RefineryTest {
   protected:
    // Call this once in a test, after any change to the type table. A second call would save
    // recording_process as the original routine, and it would then call itself without end. Rows
    // without a routine stay empty, so their units still count as run at once.
    void record() {
        g_order.clear();
        for (int row = 0; row < UNIT_TYPE_COUNT; ++row) {
            UnitType& t = unit_types()[static_cast<std::size_t>(row)];
            g_saved[row] = t;
            if (t.process) t.process = recording_process;
        }
    }
};

// The exact sequence over all four passes, 47 units with each named once. A change to the chain
// order, to a port's wait flag or to the evaluation's rules can shift it.
const std::vector<std::string> kDefaultOrder = {
    "FCC Unit", "Crude Unit", "Crude Tank", "HCO Tank", "FCC Hvy Gaso Tank", "FCC Lt Gaso Tank",
    "VGO Tank", "LGO Tank", "HSR Gaso Tank", "LSR Gaso Tank", "MTBE Tank", "Residuum Manifold",
    "LCO Manifold", "Asphalt Plant", "FCC Feed Hydrofiner", "Diesel Hydrofiner", "Jet Hydrofiner",
    "Hydrocracker", "Asphalt Storage", "LCO Tank", "HC Diesel Tank", "SR Diesel Tank",
    "HC Jet Tank", "SR Jet Tank", "HC Lt Gaso Tank", "Residuum Tank", "Fuel Oil Blender",
    "Diesel Blender", "Jet Blender", "Catalytic Reformer", "Alkylation Plant", "Fuel Oil Tank",
    "Diesel Tank", "Jet A Tank", "C3 Tank", "Alkylate Tank", "C4 Tank", "Reformate Tank",
    "iC4 Tank", "H2 Compressor", "Hydrogen Plant", "Sulfur Plant", "Gasoline Blender",
    "Natural Gas Tank", "Sulfur Storage", "Prem Gaso Tank", "Reg Gaso Tank"};

TEST_F(NetworkTest, DefaultRefineryOrderAndPasses) {
    record();
    EXPECT_EQ(network_evaluate(), 4);
    EXPECT_EQ(g_order, kDefaultOrder);
}

TEST_F(NetworkTest, AutoRefineOffAlsoFourPasses) {
    set_auto_refine(0);
    the_refinery()->auto_refine = 0;
    record();
    EXPECT_EQ(network_evaluate(), 4);
    EXPECT_EQ(g_order.size(), 47u);
    // The automatic-flow tanks now wait for their consumers.
    auto at = [](const char* name) {
        for (std::size_t i = 0; i < g_order.size(); ++i)
            if (g_order[i] == name) return static_cast<int>(i);
        return -1;
    };
    // Both pairs run the other way round in the default order, where the MTBE and HCO tanks come
    // before the blenders they feed.
    EXPECT_LT(at("Gasoline Blender"), at("MTBE Tank"));
    EXPECT_LT(at("Fuel Oil Blender"), at("HCO Tank"));
}

TEST_F(NetworkTest, NeverReadyNetworkStopsAfterAPassWithoutProgress) {
    // Two process units each waiting on the other: neither can ever run.
    // A third unit with no waits runs in the first pass.
    store_empty();
    // Emptying the store removed the refinery the fixture had built. A new root must be in place
    // before the first unit is made, since units are chained from it.
    store().the_refinery =
        Ref<RefineryRecord>{obj_create(nullptr, ROOT_ID, OBJ_REFINERY, sizeof(RefineryRecord), 1)};
    const Ref<Material> oil = material_new("oil", 0, UOM_BPOD, 1, 0, 0, 0, 0, 0);
    const Ref<Unit> a = unit_new("A", "A", 2, 0);
    const Ref<Unit> b = unit_new("B", "B", 2, 0);
    const Ref<Unit> c = unit_new("C", "C", 1, 0);
    for (Ref<Unit> u : {a, b}) {
        get(u)->unit_type = UT_ASPHALT_PLANT;
        port_set(u, 0, PF_IN | PF_WAIT, oil);
        port_set(u, 1, PF_OUT | PF_WAIT, oil);
    }
    get(c)->unit_type = UT_ASPHALT_PLANT;
    // C's only port carries no wait flag and has no stream, so nothing can hold the unit back.
    port_set(c, 0, PF_OUT | PF_PROPAGATE, oil);
    connect(CONNECT_A_SENDS, a, 1, b, 0, 100, 0);
    connect(CONNECT_A_SENDS, b, 1, a, 0, 100, 0);
    record();
    // Pass one runs C; pass two runs nothing and ends the evaluation, and it is counted too.
    EXPECT_EQ(network_evaluate(), 2);
    EXPECT_EQ(g_order, std::vector<std::string>{"C"});
    EXPECT_FALSE(get(a)->flags & UF_EVALUATED);
    EXPECT_FALSE(get(b)->flags & UF_EVALUATED);
}

TEST_F(NetworkTest, UnitsWithoutProcessCountAsRun) {
    // The routine must be removed before record(), which wraps just the rows that have one. The
    // tanks then leave no name: of 47 units 18 are recorded, and the other 29 are only marked as
    // evaluated.
    unit_types()[UT_TANK].process = nullptr;
    record();
    network_evaluate();
    EXPECT_EQ(g_order.size(), 18u);
    for (Ref<Unit> u = the_refinery()->units; u; u = get(u)->next)
        EXPECT_TRUE(get(u)->flags & UF_EVALUATED) << text(get(u)->name);
}

}  // namespace
}  // namespace bh::test
