/*
 * Checks the refinery that new_scenario builds in the object store: its object counts, chains,
 * root record, recipes, crude assays, units, tanks and streams. Expected figures are written out
 * by hand, so a changed catalogue value has to be changed here too. Units are mostly found by
 * walking the chain that starts at the root, and materials by name or by their default number. The
 * later tests register small evaluation and autoflow routines per unit type, let network_evaluate
 * call them, and compare the order of the calls and the flags left on units and ports. Those
 * routines must be registered before new_scenario, because building the scenario already switches
 * autoflow and evaluates the network.
 */
#include "sim/default_refinery.h"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sim/catalogue.h"
#include "sim/scenario_file.h"
#include "store/store_fixture.h"
#include "sim/sim_hooks.h"

namespace bh::test {
namespace {

using DefaultRefinery = StoreTest;

// Walks the unit chain from its head and returns the first unit whose name matches, so a duplicate
// name nearer the head would hide the other. With no match it records a failure that does not stop
// the test and hands back a null reference.
Ref<Unit> unit_named(const char* name) {
    for (Ref<Unit> u = the_refinery()->units; u; u = get(u)->next)
        if (std::string(text(get(u)->name)) == name) return u;
    ADD_FAILURE() << "no unit " << name;
    return Ref<Unit>::null();
}

// Names in chain order, which is the reverse of the order in which the units were made.
std::vector<std::string> chain_names() {
    std::vector<std::string> names;
    for (Ref<Unit> u = the_refinery()->units; u; u = get(u)->next)
        names.push_back(text(get(u)->name));
    return names;
}

std::string unit_name(Ref<Unit> u) {
    return text(get(u)->name);
}

TEST_F(DefaultRefinery, HoldsEveryObjectOfANewScenario) {
    new_scenario();
    std::map<std::uint32_t, int> by_type;
    std::vector<std::uint32_t> ids;
    // Counts and ids come from one walk over the stored objects. The ids are kept in visiting
    // order, so the check further down also proves that the walk meets objects in the order they
    // were numbered.
    store_for_each([&](std::uint32_t, const ObjectHeader& h) {
        // The braces make a plain value of the field, so neither the map nor gtest holds a
        // reference into the stored record. They also refuse a narrowing conversion at compile
        // time.
        ++by_type[std::uint32_t{h.type}];
        ids.push_back(std::uint32_t{h.id});
    });
    EXPECT_EQ(by_type[OBJ_REFINERY], 1);
    // One list of crudes and four of recipes: gasoline, jet, diesel and fuel oil. The last three
    // exist even though they are empty.
    EXPECT_EQ(by_type[OBJ_LIST], 5);
    EXPECT_EQ(by_type[OBJ_MATERIAL], 52);
    // Three gasoline recipes and the working copy of the selected one.
    EXPECT_EQ(by_type[OBJ_RECIPE], 4);
    // 29 tanks and the 18 units listed in CatalogueUnits. Each has its own ports and parameters
    // object, even where the number of parameters is zero, so the next two counts are 47 as well.
    EXPECT_EQ(by_type[OBJ_UNIT], 47);
    EXPECT_EQ(by_type[OBJ_PORTS], 47);
    EXPECT_EQ(by_type[OBJ_PARAMETERS], 47);
    EXPECT_EQ(by_type[OBJ_STREAM], 77);
    // 9 assays and 4 recipes' components.
    EXPECT_EQ(by_type[OBJ_FRACTIONS], 13);
    // Ids: the root, then 200, 201, ... in creation order with no gap.
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids[0], 11u);
    // Starts at 1 because the root has its own number: ids[1] must be 199 + 1 = 200, ids[2] 201,
    // and so on. An object created or dropped out of turn shifts the ids after it.
    for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_EQ(ids[i], 199 + i);
    EXPECT_LT(store().top(), STORE_SIZE);
}

TEST_F(DefaultRefinery, ChainsRunFromTheLastMadeToTheFirst) {
    new_scenario();
    const std::vector<std::string> names = chain_names();
    // Must stop the test on a wrong length, because fixed positions are indexed below.
    ASSERT_EQ(names.size(), 47u);
    EXPECT_EQ(names.front(), "Fuel Oil Blender");
    // New units go in at the head of the chain. The 18 units made last fill positions 0 to 17 and
    // the 29 tanks made before them positions 18 to 46, so the border between Crude Unit and Crude
    // Tank shows that the tanks were made first.
    EXPECT_EQ(names[17], "Crude Unit");
    EXPECT_EQ(names[18], "Crude Tank");
    EXPECT_EQ(names.back(), "iC4 Tank");

    int streams = 0;
    for (Ref<Stream> s = the_refinery()->streams; s; s = get(s)->next) ++streams;
    EXPECT_EQ(streams, 77);
    const Stream* first = get(the_refinery()->streams);
    EXPECT_EQ(unit_name(first->source), "Fuel Oil Blender");
    EXPECT_EQ(unit_name(first->dest), "Fuel Oil Tank");
    EXPECT_EQ(double{first->capacity}, 50000);
}

TEST_F(DefaultRefinery, RootReferencesPricesAndSwitches) {
    new_scenario();
    const RefineryRecord* r = the_refinery();
    EXPECT_STREQ(text(get(r->crude)->name), "light");
    // A new scenario has no change of crude pending: the current and the next crude are the same
    // reference, the first entry of the crude list.
    EXPECT_EQ(r->crude, r->next_crude);
    EXPECT_EQ(r->crude, list_items(r->crudes)[0]);

    std::vector<std::string> crudes;
    for (Ref<Material> m : list_items(r->crudes)) crudes.push_back(text(get(m)->name));
    EXPECT_EQ(crudes,
              (std::vector<std::string>{"light", "medium", "heavy", "arabian light",
                                        "caribbean medium", "argentina heavy",
                                        "arabian/caribbean 50/50", "arabian/argentina 50/50"}));
    std::vector<std::string> recipes;
    for (Ref<Recipe> x : list_items(r->gasoline_recipes)) recipes.push_back(text(get(x)->name));
    EXPECT_EQ(recipes, (std::vector<std::string>{"R117", "R32", "R121"}));
    // Empty lists that already have room for 100 entries: obj_count is what is in use, obj_size
    // what is reserved.
    for (auto list : {r->jet_recipes, r->diesel_recipes, r->fuel_oil_recipes}) {
        EXPECT_EQ(obj_count(list), 0);
        EXPECT_EQ(obj_size(list), 100);
    }

    const char* units[11] = {"Crude Unit",       "Hydrogen Plant", "Catalytic Reformer",
                             "Alkylation Plant", "Hydrocracker",   "FCC Feed Hydrofiner",
                             "FCC Unit",         "Jet Hydrofiner", "Diesel Hydrofiner",
                             "Gasoline Blender", "Asphalt Plant"};
    const char* tanks[11] = {"Crude Tank",       "C3 Tank",     "Prem Gaso Tank", "Reg Gaso Tank",
                             "Jet A Tank",       "Diesel Tank", "Fuel Oil Tank",  "Asphalt Storage",
                             "Natural Gas Tank", "iC4 Tank",    "MTBE Tank"};
    const char* materials[10] = {"C3",       "reg gaso", "prem gaso",   "jet A", "diesel",
                                 "fuel oil", "asphalt",  "natural gas", "iC4",   "MTBE"};
    // The three reference tables have a slot order of their own, unrelated to the chain. A swapped
    // pair of slots would leave the object counts right and show up just here.
    for (int i = 0; i < 11; ++i) EXPECT_EQ(unit_name(r->unit_refs[i]), units[i]);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(unit_name(r->tank_refs[i]), tanks[i]);
    for (int i = 0; i < 10; ++i) EXPECT_STREQ(text(get(r->material_refs[i])->name), materials[i]);
    // The product diesel (M38), not the crude cut of the same name.
    EXPECT_EQ(r->material_refs[MREF_DIESEL], default_material(38));
    EXPECT_EQ(double{get(r->material_refs[MREF_DIESEL])->price}, 23);

    EXPECT_EQ(double{r->electricity_price}, 0.08);
    EXPECT_EQ(double{r->fuel_gas_price}, 0.5);
    EXPECT_EQ(double{r->premium_octane_spec}, 91);
    EXPECT_EQ(double{r->premium_rvp_spec}, 11);
    EXPECT_EQ(double{r->regular_octane_spec}, 87);
    EXPECT_EQ(double{r->regular_rvp_spec}, 11);
    EXPECT_EQ(std::int16_t{r->fish_total}, 40);
    EXPECT_EQ(std::int16_t{r->fish_alive}, 40);
    EXPECT_EQ(std::int16_t{r->fish_hours}, 78);
    EXPECT_EQ(std::int16_t{r->auto_refine}, 1);
    const std::int32_t budget[5] = {17263, 8000, 15602, 6000, 35000};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(std::int32_t{r->budget_requested[i]}, budget[i]);
        EXPECT_EQ(std::int16_t{r->budget_funding[i]}, 100);
    }
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(r->reserved_944[i], 255);
        EXPECT_EQ(r->reserved_994[i], 0);
    }
    EXPECT_EQ(r->scenario_summary[0], 0);
}

TEST_F(DefaultRefinery, R117IsSelectedAndCopiedIntoTheWorkingRecipe) {
    new_scenario();
    const RefineryRecord* r = the_refinery();
    EXPECT_EQ(r->selected_recipe, list_items(r->gasoline_recipes)[0]);
    const Recipe* w = get(r->working_recipe);
    EXPECT_STREQ(text(w->name), "R117");
    // Four letters and the closing zero make 5 in use. The reserved 31 leave room for a name of 30
    // characters, so a longer recipe name can be written into the working copy in place.
    EXPECT_EQ(obj_count(w->name), 5);
    EXPECT_EQ(obj_size(w->name), 31);
    const char* order[8] = {"C4",         "LSR gaso",    "reformate",    "alkylate",
                            "HC lt gaso", "FCC lt gaso", "FCC hvy gaso", "MTBE"};
    // Four shares of 0.15 and four of 0.1 add up to 1. They are compared exactly, since they are
    // stored figures and not results of a calculation.
    const double shares[8] = {0.15, 0.15, 0.15, 0.15, 0.1, 0.1, 0.1, 0.1};
    ASSERT_EQ(fractions_of(w->components).size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_STREQ(text(get(fractions_of(w->components)[i].material)->name), order[i]);
        EXPECT_EQ(double{fractions_of(w->components)[i].fraction}, shares[i]);
    }
    // The working copy has its own objects.
    EXPECT_NE(w->components, get(r->selected_recipe)->components);
}

TEST_F(DefaultRefinery, AssaysAndRecipesAddUpToOne) {
    new_scenario();
    // Materials 44 to 52 are the nine that carry an assay, and numbers 1 to 8 are the cuts they
    // are split into.
    for (int n = 44; n <= 52; ++n) {
        const Material* m = get(default_material(n));
        ASSERT_TRUE(m->assay) << n;
        double sum = 0;
        const char* cuts[8] = {"C3-C4",  "LSR gaso", "HSR gaso", "jet",
                               "diesel", "LGO",      "VGO",      "residuum"};
        int i = 0;
        for (const Fraction& f : fractions_of(m->assay)) {
            // Checks the reference as well as the name, because a name does not identify a
            // material: the product diesel and the diesel cut share one. Fraction i must point at
            // material i + 1.
            EXPECT_EQ(f.material, default_material(i + 1));
            EXPECT_STREQ(text(get(f.material)->name), cuts[i]);
            sum += f.fraction;
            ++i;
        }
        EXPECT_EQ(i, 8);
        // A tolerance is needed here, since adding decimal fractions in binary rarely gives
        // exactly 1.
        EXPECT_NEAR(sum, 1.0, 1e-9) << text(m->name);
        EXPECT_EQ(obj_size(m->name), 31) << "crude names have room for 30 characters";
    }
    for (Ref<Recipe> x : list_items(the_refinery()->gasoline_recipes)) {
        double sum = 0;
        for (const Fraction& f : fractions_of(get(x)->components)) sum += f.fraction;
        EXPECT_NEAR(sum, 1.0, 1e-9) << text(get(x)->name);
    }
    // M44 carries the light crude's figures.
    const Material* crude = get(default_material(44));
    const Material* light = get(default_material(45));
    EXPECT_EQ(double{crude->api_gravity}, double{light->api_gravity});
    EXPECT_EQ(double{crude->sulfur2}, 0.016);
    EXPECT_EQ(double{get(default_material(51))->api_gravity}, 28.0);
}

// Expected values for one unit. The name is the key for the lookup, and width and height are the
// third and fourth numbers of the window rectangle, whose first two must be 0. ports and params
// are the lengths of the unit's two arrays, and cost is compared entry by entry with cost_rates.
struct UnitRow {
    const char* name;
    const char* abbrev;
    int type;
    int kind;
    int picture;
    int picture2;
    int width;
    int height;
    int ports;
    int params;
    double fuel;
    double power;
    double cost[6];
};

// Default numbers run from 1 to 52, and 0 and 53 give a null reference. The table behind them is
// not part of a saved scenario: loading or emptying the store clears it, even when the loaded file
// holds the same materials, and new_scenario fills it again. Code that runs after a load therefore
// cannot look materials up by number.
TEST_F(DefaultRefinery, MaterialNumbersAreForgottenWithTheStoreContents) {
    new_scenario();
    EXPECT_STREQ(text(get(default_material(38))->name), "diesel");
    EXPECT_FALSE(default_material(0));
    EXPECT_FALSE(default_material(53));
    obj_save("s.dat");
    ASSERT_EQ(obj_load("s.dat"), 1);
    EXPECT_FALSE(default_material(38));
    new_scenario();
    EXPECT_TRUE(default_material(38));
    store_empty();
    EXPECT_FALSE(default_material(38));
}

// Covers the 18 units that are not tanks; the tanks have their own test. Each check names its row
// on failure where the expected value differs between rows.
TEST_F(DefaultRefinery, CatalogueUnits) {
    new_scenario();
    const UnitRow rows[] = {
        {"Crude Unit",
         "C/U",
         4,
         2,
         1,
         13,
         448,
         304,
         9,
         9,
         0.2,
         0.4,
         {0.04, 0.03, 0.25, 0.2, 0.15, 0.2}},
        {"FCC Unit",
         "FCC",
         5,
         2,
         2,
         14,
         448,
         272,
         9,
         0,
         0.05,
         1.5,
         {0.12, 0.05, 0.5, 0.45, 0.12, 0.18}},
        {"Hydrocracker",
         "H/C",
         6,
         2,
         3,
         15,
         528,
         272,
         10,
         0,
         0.59,
         5.0,
         {0.4, 0.03, 0.4, 0.5, 0.1, 0.2}},
        {"Alkylation Plant",
         "ALK",
         7,
         2,
         4,
         16,
         448,
         208,
         8,
         0,
         0.02,
         13.0,
         {0.45, 0.05, 0.55, 0.45, 0.12, 0.25}},
        {"Catalytic Reformer",
         "REF",
         2,
         2,
         8,
         20,
         448,
         208,
         7,
         1,
         1.0,
         7.0,
         {0.35, 0.01, 0.4, 0.15, 0.08, 0.12}},
        {"Gasoline Blender",
         "GBL",
         3,
         2,
         9,
         21,
         496,
         320,
         10,
         4,
         0,
         0.2,
         {0, 0.01, 0.05, 0.1, 0.1, 0.1}},
        {"Jet Hydrofiner",
         "JHF",
         8,
         2,
         5,
         17,
         464,
         176,
         5,
         0,
         0.12,
         0.8,
         {0.02, 0.02, 0.05, 0.1, 0.1, 0.1}},
        {"Diesel Hydrofiner",
         "DHF",
         20,
         2,
         6,
         18,
         464,
         176,
         6,
         0,
         0.12,
         0.8,
         {0.02, 0.02, 0.05, 0.1, 0.1, 0.1}},
        {"FCC Feed Hydrofiner",
         "FFH",
         9,
         2,
         7,
         19,
         464,
         144,
         5,
         0,
         0.15,
         0.8,
         {0.03, 0.02, 0.05, 0.15, 0.1, 0.1}},
        {"Sulfur Plant",
         "SUL",
         17,
         2,
         10,
         22,
         464,
         432,
         13,
         0,
         0.01,
         0.05,
         {0, 0.02, 0.05, 0.05, 0.05, 0.05}},
        {"Asphalt Plant",
         "ASP",
         19,
         2,
         11,
         23,
         464,
         176,
         2,
         0,
         0,
         0.2,
         {0, 0.01, 0.05, 0.1, 0.1, 0.08}},
        {"Hydrogen Plant",
         "H2",
         18,
         2,
         12,
         24,
         464,
         112,
         2,
         0,
         0.5,
         0.3,
         {0.03, 0.02, 0.1, 0.15, 0.1, 0.1}},
        {"LCO Manifold", "LM", 10, 3, 0, 0, 400, 144, 4, 0, 0, 0, {0, 0, 0, 0, 0, 0}},
        {"H2 Compressor", "HM", 15, 3, 126, 0, 432, 192, 6, 0, 0, 0, {0, 0, 0, 0, 0, 0}},
        {"Residuum Manifold", "RM", 11, 3, 0, 0, 400, 112, 3, 0, 0, 0, {0, 0, 0, 0, 0, 0}},
        {"Jet Blender", "JBL", 12, 2, 119, 122, 496, 144, 3, 0, 0, 0, {0, 0, 0, 0, 0, 0}},
        {"Diesel Blender", "DBL", 13, 2, 120, 123, 496, 144, 3, 0, 0, 0, {0, 0, 0, 0, 0, 0}},
        {"Fuel Oil Blender", "FBL", 14, 2, 121, 124, 464, 144, 4, 0, 0, 0, {0, 0, 0, 0, 0, 0}},
    };
    for (const UnitRow& row : rows) {
        const Ref<Unit> ref = unit_named(row.name);
        const Unit* u = get(ref);
        // Ends the test on a failed lookup before a field is read through the pointer.
        ASSERT_NE(u, nullptr);
        EXPECT_STREQ(text(u->abbrev), row.abbrev) << row.name;
        EXPECT_EQ(std::int16_t{u->unit_type}, row.type) << row.name;
        EXPECT_EQ(std::int16_t{u->kind}, row.kind) << row.name;
        EXPECT_EQ(std::int16_t{u->picture}, row.picture) << row.name;
        EXPECT_EQ(std::int16_t{u->picture2}, row.picture2) << row.name;
        EXPECT_EQ(std::int16_t{u->window_rect[0]}, 0);
        EXPECT_EQ(std::int16_t{u->window_rect[1]}, 0);
        EXPECT_EQ(std::int16_t{u->window_rect[2]}, row.width) << row.name;
        EXPECT_EQ(std::int16_t{u->window_rect[3]}, row.height) << row.name;
        EXPECT_EQ(unit_ports(ref).size(), static_cast<std::size_t>(row.ports)) << row.name;
        EXPECT_EQ(unit_params(ref).size(), static_cast<std::size_t>(row.params)) << row.name;
        EXPECT_EQ(double{u->fuel_rate}, row.fuel) << row.name;
        EXPECT_EQ(double{u->power_rate}, row.power) << row.name;
        for (int i = 0; i < 6; ++i) EXPECT_EQ(double{u->cost_rates[i]}, row.cost[i]) << row.name;
        // No tile map is loaded here: nothing is placed.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(std::int16_t{u->map_rect[i]}, 0);
        EXPECT_EQ(std::int16_t{u->window_open}, 0);
    }
}

TEST_F(DefaultRefinery, EveryStreamJoinsPortsOfOneMaterialAndEveryUnitPortIsConnected) {
    new_scenario();
    for (Ref<Stream> s = the_refinery()->streams; s; s = get(s)->next) {
        // End 0 of a stream is the output port at its source, end 1 the input port at its
        // destination.
        const Port* out = stream_port(s, 0);
        const Port* in = stream_port(s, 1);
        ASSERT_NE(out, nullptr);
        ASSERT_NE(in, nullptr);
        EXPECT_TRUE(out->flags & PF_OUT);
        EXPECT_TRUE(in->flags & PF_IN);
        // Compares names and not references, so the two ends may hold different materials that
        // share a name.
        EXPECT_STREQ(text(get(out->material)->name), text(get(in->material)->name));
    }
    int unconnected = 0;
    for (Ref<Unit> u = the_refinery()->units; u; u = get(u)->next) {
        // Tanks may have free ends (bought crude, sold products).
        if (get(u)->kind == KIND_TANK) continue;
        for (const Port& p : unit_ports(u))
            if (!p.stream) {
                ++unconnected;
                // The FCC unit's spare port is the only free one of the units.
                EXPECT_EQ(unit_name(u), "FCC Unit");
                // PF_READY is masked out because evaluation may have set it. Apart from that bit
                // the spare port must be blank, with no direction and no material.
                EXPECT_EQ(p.flags & ~PF_READY, 0);
                EXPECT_FALSE(p.material);
            }
    }
    EXPECT_EQ(unconnected, 1);
}

// The crude unit's window shows its eight cuts one above the other: no two
// share a colour.
TEST_F(DefaultRefinery, TheCrudeUnitsCutsEachHaveAColourOfTheirOwn) {
    new_scenario();
    std::set<int> colours;
    int cuts = 0;
    for (const Port& p : unit_ports(unit_named("Crude Unit"))) {
        if (!(p.flags & PF_OUT)) continue;
        ++cuts;
        // Two colours count as equal when their low four bits match, whatever the higher bits
        // hold: 19 and 3 would both enter the set as 3. A shared colour makes the set smaller than
        // the number of cuts.
        colours.insert(get(p.material)->colour & 15);
    }
    EXPECT_EQ(cuts, 8);
    EXPECT_EQ(colours.size(), 8u);
}

TEST_F(DefaultRefinery, ParametersOfTheCatalogue) {
    new_scenario();
    const UnitParameter& sev = unit_params(unit_named("Catalytic Reformer"))[0];
    EXPECT_EQ(std::uint16_t{sev.flags}, PRM_SHOWN | PRM_EDITABLE);
    EXPECT_STREQ(text(sev.name), "Severity (Octane)");
    EXPECT_EQ(sev.colour, 6);
    EXPECT_EQ(std::int16_t{sev.bar_rect[0]}, 16);
    EXPECT_EQ(std::int16_t{sev.bar_rect[3]}, 208);
    EXPECT_EQ(double{sev.low}, 90);
    EXPECT_EQ(double{sev.high}, 100);
    EXPECT_EQ(double{sev.value}, 92);
    EXPECT_EQ(std::int16_t{sev.divisions}, 10);
    EXPECT_FALSE(sev.caption);

    const std::span<UnitParameter> gb = unit_params(unit_named("Gasoline Blender"));
    EXPECT_STREQ(text(gb[1].name), "RVP");
    EXPECT_EQ(double{gb[1].value}, 10);
    // A parameter may have a name and a value and still carry neither PRM_SHOWN nor PRM_EDITABLE.
    EXPECT_EQ(std::uint16_t{gb[2].flags}, 0);
    EXPECT_STREQ(text(gb[2].name), "Cost($)");
    EXPECT_EQ(std::int16_t{gb[2].divisions}, 10);
    EXPECT_STREQ(text(gb[3].name), "");
    EXPECT_EQ(double{gb[3].value}, 0);

    const std::span<UnitParameter> cu = unit_params(unit_named("Crude Unit"));
    const char* cuts[5] = {"LSR gaso", "HSR gaso", "jet", "diesel", "LGO"};
    // Each cut a colour of its own: HSR gaso blue, the diesel cut brown.
    const int colours[5] = {4, 3, 8, 5, 2};
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(text(cu[static_cast<std::size_t>(i)].name), cuts[i]);
        EXPECT_EQ(cu[static_cast<std::size_t>(i)].colour, colours[i]);
    }
    // The crude unit has nine parameter slots. The first five are named after cuts, and slots 5 to
    // 8 hold a null name, so code that goes through the slots has to test the name first.
    for (std::size_t i = 5; i < 9; ++i) EXPECT_FALSE(cu[i].name);
}

TEST_F(DefaultRefinery, Tanks) {
    new_scenario();
    int tanks = 0;
    for (Ref<Unit> u = the_refinery()->units; u; u = get(u)->next) {
        if (get(u)->kind != KIND_TANK) continue;
        ++tanks;
        const UnitParameter& fill = unit_params(u)[0];
        EXPECT_STREQ(text(fill.name), "Fill");
        EXPECT_EQ(double{fill.value}, 0) << unit_name(u);
        // The lower limit is 5 per cent of the capacity: 1250000 * 0.05 = 62500 for the crude
        // tank. A capacity of 0, as for natural gas, gives a limit of 0 and passes too. The
        // comparison allows for rounding because the right-hand side is calculated.
        EXPECT_DOUBLE_EQ(fill.low, fill.high * 0.05) << unit_name(u);
        EXPECT_EQ(std::int16_t{get(u)->unit_type}, UT_TANK);
        EXPECT_STREQ(text(get(u)->abbrev), "");
        EXPECT_EQ(unit_ports(u)[0].flags & ~PF_READY, PF_IN | PF_WAIT) << unit_name(u);
        EXPECT_EQ(std::int16_t{get(u)->window_rect[2]}, 432);
        // The height is 96 = 32 + 64 for each tank here, including Asphalt Storage, which has a
        // single input port and no output.
        EXPECT_EQ(std::int16_t{get(u)->window_rect[3]}, 96) << unit_name(u);
    }
    EXPECT_EQ(tanks, 29);
    const Ref<Unit> gas = unit_named("Natural Gas Tank");
    EXPECT_EQ(double{unit_params(gas)[0].low}, 0);
    EXPECT_EQ(double{unit_params(gas)[0].high}, 0);
    EXPECT_EQ(unit_ports(unit_named("Asphalt Storage")).size(), 1u);
    EXPECT_EQ(double{unit_params(unit_named("Crude Tank"))[0].high}, 1250000);
    EXPECT_EQ(double{unit_params(unit_named("Crude Tank"))[0].low}, 62500);
    EXPECT_EQ(get(unit_named("iC4 Tank"))->flags & ~UF_EVALUATED, UF_AUTOBUY | UF_AUTOSELL);
}

// Two inputs and three outputs: the longer side sets the height, 32 * 3 + 64 = 160. The inputs
// come first in the port array, so port 1 is the last input and port 2 the first output. With a
// bare root and no scenario nothing has been evaluated, so the flags can be compared whole,
// without masking PF_READY or UF_EVALUATED.
TEST_F(DefaultRefinery, TankWindowGrowsWithItsPorts) {
    make_root();
    const Ref<Material> m = material_new("m", 0, 1, 3, 0, 0, 0, 0, 0);
    const Ref<Unit> t = tank_new(m, "Big", 2, 3, 100);
    EXPECT_EQ(std::int16_t{get(t)->window_rect[3]}, 32 * 3 + 64);
    EXPECT_EQ(std::uint16_t{unit_ports(t)[1].flags}, PF_IN | PF_WAIT);
    EXPECT_EQ(std::uint16_t{unit_ports(t)[2].flags}, PF_OUT | PF_WAIT);
    EXPECT_EQ(unit_params(t)[0].colour, 3);
    EXPECT_EQ(std::uint16_t{get(t)->flags}, UF_AUTOBUY | UF_AUTOSELL);
}

TEST_F(DefaultRefinery, PlacementAsksTheMapForUnitsOnTheMapOnly) {
    // The hook is a lambda without captures, so it reaches the local vector through this static
    // pointer. The pointer has to be set before new_scenario calls the hook.
    static std::vector<int>* placed = nullptr;
    std::vector<int> pictures;
    placed = &pictures;
    sim_hooks().locate_unit = [](Ref<Unit> u) {
        placed->push_back(get(u)->picture);
        get(u)->map_rect[0] = 16;
        get(u)->map_rect[2] = 64;
    };
    new_scenario();
    // The twelve pictures appear in the row order of CatalogueUnits. The two manifolds, the
    // compressor and the jet, diesel and fuel oil blenders are never passed to the hook, which is
    // why the Jet Blender keeps a zero rectangle.
    EXPECT_EQ(pictures, (std::vector<int>{1, 2, 3, 4, 8, 9, 5, 6, 7, 10, 11, 12}));
    EXPECT_EQ(std::int16_t{get(unit_named("FCC Unit"))->map_rect[2]}, 64);
    EXPECT_EQ(std::int16_t{get(unit_named("Jet Blender"))->map_rect[2]}, 0);
}

// The autoflow routine registered here just notes its calls, so the test sees which units are
// switched without any flow being changed. Switching on sets UF_AUTOBUY and UF_AUTOSELL on the
// tanks and calls the routine for four blenders and three tanks; switching off clears both flags
// and calls the same seven with 0.
TEST_F(DefaultRefinery, AutoRefineSwitchesTanksAndCallsAutoflowWhereOffered) {
    static std::vector<std::pair<std::string, int>>* calls = nullptr;
    std::vector<std::pair<std::string, int>> seen;
    calls = &seen;
    const UnitAutoflowRoutine note = [](Ref<Unit> u, int on) {
        calls->emplace_back(text(get(u)->name), on);
    };
    for (const int row :
         {UT_TANK, UT_GASOLINE_BLENDER, UT_JET_BLENDER, UT_DIESEL_BLENDER, UT_FUEL_OIL_BLENDER})
        register_unit_type(row, nullptr, nullptr, note);
    new_scenario();

    // In chain order: only tanks that offer AUTOFLOW, and every blender.
    const std::vector<std::pair<std::string, int>> expected = {
        {"Fuel Oil Blender", 1}, {"Diesel Blender", 1}, {"Jet Blender", 1},
        {"Gasoline Blender", 1}, {"VGO Tank", 1},       {"LGO Tank", 1},
        {"HSR Gaso Tank", 1}};
    EXPECT_EQ(seen, expected);
    std::set<std::string> offered;
    for (Ref<Unit> u = the_refinery()->units; u; u = get(u)->next) {
        const Unit* x = get(u);
        if (x->kind == KIND_TANK) {
            EXPECT_EQ(x->flags & (UF_AUTOBUY | UF_AUTOSELL), UF_AUTOBUY | UF_AUTOSELL);
            if (x->flags & UF_HAS_AUTOFLOW) offered.insert(text(x->name));
        } else {
            EXPECT_EQ(x->flags & (UF_AUTOBUY | UF_AUTOSELL | UF_HAS_AUTOFLOW), 0);
        }
        // Evaluation marks a unit as done even where the registered evaluation routine is null.
        EXPECT_TRUE(x->flags & UF_EVALUATED) << text(x->name);
    }
    EXPECT_EQ(offered, (std::set<std::string>{"HSR Gaso Tank", "LGO Tank", "VGO Tank"}));

    seen.clear();
    set_auto_refine(0);
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen[0].second, 0);
    for (Ref<Unit> u = the_refinery()->units; u; u = get(u)->next)
        EXPECT_EQ(get(u)->flags & (UF_AUTOBUY | UF_AUTOSELL), 0);
}

// --- The whole network with the automatic-flow rules of the tanks and blenders ---

std::vector<std::string>* g_order = nullptr;
// Stands in for the evaluation routine of each unit type: it calculates nothing and adds the
// unit's name to the running test's list.
void record(Ref<Unit> u) {
    g_order->push_back(text(get(u)->name));
}

void tank_autoflow(Ref<Unit> u, int on) {
    on ? unit_autoflow_on(u) : unit_autoflow_off(u);
}

// Marks the blender itself, then switches the unit at the far end of each connected input. Here
// those units are tanks, which is how tanks that do not offer autoflow themselves still end up in
// it.
void inputs_autoflow(Ref<Unit> u, int on) {
    Unit* x = get(u);
    // The bit operations are done in int, so the result is cast back to the width of the field.
    x->flags = static_cast<std::uint16_t>(on ? x->flags | UF_AUTOFLOW : x->flags & ~UF_AUTOFLOW);
    for (const Port& p : unit_ports(u)) {
        // Outputs are left alone, and a port without a stream has no source to follow.
        if (!(p.flags & PF_IN) || !p.stream) continue;
        on ? unit_autoflow_on(get(p.stream)->source) : unit_autoflow_off(get(p.stream)->source);
    }
}

// Ports 0 to 7 are the component inputs, 8 and 9 the two gasoline outputs. Switching on also takes
// the outputs out of manual control; switching off does not put PF_MANUAL back.
void gasoline_autoflow(Ref<Unit> u, int on) {
    inputs_autoflow(u, on);
    if (on)
        for (const std::size_t i : {8u, 9u})
            unit_ports(u)[i].flags =
                static_cast<std::uint16_t>(unit_ports(u)[i].flags & ~PF_MANUAL);
}

class Network : public StoreTest {
   protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The routines are plain functions and reach the fixture through g_order. gtest makes a
        // new fixture for each test, so the pointer has to be set again each time, before anything
        // can be evaluated.
        g_order = &order;
        // Gives the types from 2 upwards a recording routine and no autoflow. The registrations
        // after the loop must follow it, because they replace the entries of the blenders.
        for (int row = 2; row < UNIT_TYPE_COUNT; ++row)
            register_unit_type(row, nullptr, record, nullptr);
        register_unit_type(UT_TANK, nullptr, record, tank_autoflow);
        register_unit_type(UT_GASOLINE_BLENDER, nullptr, record, gasoline_autoflow);
        for (const int row : {UT_JET_BLENDER, UT_DIESEL_BLENDER, UT_FUEL_OIL_BLENDER})
            register_unit_type(row, nullptr, record, inputs_autoflow);
    }
    std::vector<std::string> order;
};

TEST_F(Network, NewScenarioEvaluatesInDataFlowOrder) {
    new_scenario();
    // Building the scenario has already evaluated the network once and filled the list, so it is
    // emptied before the run that is measured.
    order.clear();
    EXPECT_EQ(network_evaluate(), 4);
    // Reads as four passes along the unit chain, each taking the units whose inputs and outputs
    // have been settled by then: 11 units up to MTBE Tank, 15 up to Residuum Tank, 13 up to iC4
    // Tank and the last 8. A jump back towards the head of the chain, as at Residuum Manifold,
    // marks a new pass. Changing the order in which units are made therefore changes this list,
    // even if the streams stay the same.
    const std::vector<std::string> expected = {
        "FCC Unit",          "Crude Unit",        "Crude Tank",
        "HCO Tank",          "FCC Hvy Gaso Tank", "FCC Lt Gaso Tank",
        "VGO Tank",          "LGO Tank",          "HSR Gaso Tank",
        "LSR Gaso Tank",     "MTBE Tank",         "Residuum Manifold",
        "LCO Manifold",      "Asphalt Plant",     "FCC Feed Hydrofiner",
        "Diesel Hydrofiner", "Jet Hydrofiner",    "Hydrocracker",
        "Asphalt Storage",   "LCO Tank",          "HC Diesel Tank",
        "SR Diesel Tank",    "HC Jet Tank",       "SR Jet Tank",
        "HC Lt Gaso Tank",   "Residuum Tank",     "Fuel Oil Blender",
        "Diesel Blender",    "Jet Blender",       "Catalytic Reformer",
        "Alkylation Plant",  "Fuel Oil Tank",     "Diesel Tank",
        "Jet A Tank",        "C3 Tank",           "Alkylate Tank",
        "C4 Tank",           "Reformate Tank",    "iC4 Tank",
        "H2 Compressor",     "Hydrogen Plant",    "Sulfur Plant",
        "Gasoline Blender",  "Natural Gas Tank",  "Sulfur Storage",
        "Prem Gaso Tank",    "Reg Gaso Tank"};
    EXPECT_EQ(order, expected);
}

TEST_F(Network, FlagsAfterANewScenario) {
    new_scenario();
    // 22 names: the four blenders, the three tanks that offer autoflow, and the 15 tanks that feed
    // the blenders, eight of them for gasoline, two for jet, two for diesel and three for fuel
    // oil.
    const std::set<std::string> autoflow = {
        "Gasoline Blender", "Jet Blender",       "Diesel Blender", "Fuel Oil Blender",
        "HSR Gaso Tank",    "LGO Tank",          "VGO Tank",       "LSR Gaso Tank",
        "Reformate Tank",   "C4 Tank",           "Alkylate Tank",  "HC Lt Gaso Tank",
        "FCC Lt Gaso Tank", "FCC Hvy Gaso Tank", "MTBE Tank",      "SR Jet Tank",
        "HC Jet Tank",      "SR Diesel Tank",    "HC Diesel Tank", "LCO Tank",
        "HCO Tank",         "Residuum Tank"};
    for (Ref<Unit> u = the_refinery()->units; u; u = get(u)->next) {
        const Unit* x = get(u);
        const bool on = autoflow.count(text(x->name)) > 0;
        EXPECT_EQ((x->flags & UF_AUTOFLOW) != 0, on) << text(x->name);
        if (x->kind != KIND_TANK || !on) continue;
        // The tank pushes: its output propagates, the receiver's input waits.
        const Port& out = unit_ports(u)[1];
        EXPECT_EQ(out.flags & (PF_WAIT | PF_PROPAGATE), PF_PROPAGATE) << text(x->name);
        const Port* far = far_port(&out);
        ASSERT_NE(far, nullptr);
        EXPECT_EQ(far->flags & (PF_WAIT | PF_PROPAGATE | PF_MANUAL), PF_WAIT) << text(x->name);
    }
    const std::span<Port> gb = unit_ports(unit_named("Gasoline Blender"));
    // The whole flag word except PF_READY is compared, so this also shows that PF_MANUAL has been
    // cleared.
    EXPECT_EQ(gb[8].flags & ~PF_READY, PF_OUT | PF_PROPAGATE);
    EXPECT_EQ(gb[9].flags & ~PF_READY, PF_OUT | PF_PROPAGATE);
    // A tank not in automatic flow keeps its waiting output.
    EXPECT_EQ(unit_ports(unit_named("Crude Tank"))[1].flags & ~PF_READY, PF_OUT | PF_WAIT);
}

TEST_F(Network, WithAutoRefineOffTheNetworkStillFinishesInFourPasses) {
    new_scenario();
    set_auto_refine(0);
    order.clear();
    EXPECT_EQ(network_evaluate(), 4);
    EXPECT_EQ(order.size(), 47u);
    std::set<std::string> once(order.begin(), order.end());
    // 47 calls with 47 different names mean that each unit was evaluated exactly once.
    EXPECT_EQ(once.size(), 47u);
    // The blenders' suppliers now follow the blenders' demand.
    const auto pos = [&](const char* n) {
        return std::find(order.begin(), order.end(), n) - order.begin();
    };
    // The reverse of the order with auto refine on, where LSR Gaso Tank is at index 9 and Gasoline
    // Blender at 42. With autoflow off the tanks wait for the blender to say what it draws.
    EXPECT_LT(pos("Gasoline Blender"), pos("LSR Gaso Tank"));
    EXPECT_LT(pos("Fuel Oil Blender"), pos("HCO Tank"));
}

// The order depends on the chain and on the port flags, so an equal order after loading shows that
// both survive the round trip. The registered routines are not in the store and stay in place when
// it is emptied.
TEST_F(Network, SavedAndLoadedScenarioEvaluatesTheSame) {
    new_scenario();
    order.clear();
    network_evaluate();
    // A copy is needed, because the next evaluation records into the same list.
    const std::vector<std::string> before = order;
    obj_save("s.dat");
    store_empty();
    ASSERT_EQ(obj_load("s.dat"), 1);
    order.clear();
    EXPECT_EQ(network_evaluate(), 4);
    EXPECT_EQ(order, before);
}

}  // namespace
}  // namespace bh::test
