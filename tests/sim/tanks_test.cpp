// Buying, selling and the tank status list.
#include <string>

#include "sim/refinery_fixture.h"
#include "sim/default_refinery.h"
#include "sim/sim_hooks.h"

namespace bh::test {
namespace {

class TanksTest : public RefineryTest {
   protected:
    void SetUp() override {
        RefineryTest::SetUp();
        calls.clear();
        sim_hooks().tank_status_show = [] { calls += "S"; };
        sim_hooks().tank_status_update = [] { calls += "U"; };
        sim_hooks().tank_emergency = [] { calls += "E"; };
    }
    static inline std::string calls;
};

TEST_F(TanksTest, BuyingTheCrudeTankChargesTheNextCrude) {
    RefineryRecord* root = the_refinery();
    const Ref<Material> medium = list_items(root->crudes)[1];
    root->next_crude = medium;
    const Ref<Unit> crude_tank = unit("Crude Tank");
    tank_buy(crude_tank);
    EXPECT_TRUE(the_refinery()->crude == medium);
    EXPECT_EQ(level(crude_tank), 1250000);

    const Ref<Material> light = list_items(root->crudes)[0];
    root->next_crude = light;
    tank_buy(unit("C4 Tank"));  // any other tank only fills
    EXPECT_TRUE(the_refinery()->crude == medium);
    EXPECT_EQ(level(unit("C4 Tank")), 20000);
}

TEST_F(TanksTest, SellLeavesTheLowLevel) {
    const Ref<Unit> t = unit("C4 Tank");
    set_level(t, 15000);
    tank_sell(t);
    EXPECT_EQ(level(t), 1000);
}

TEST_F(TanksTest, ListedOnceAndRemovedWhenNormal) {
    const Ref<Unit> a = unit("C4 Tank");
    const Ref<Unit> b = unit("C3 Tank");
    tank_status_set(a, TANK_EMPTY);
    tank_status_set(a, TANK_EMPTY);
    tank_status_set(b, TANK_OVERFLOW);
    tank_status_set(b, TANK_OVERFLOW);
    EXPECT_EQ(tank_status_list().count, 2);
    // Shown at each new report, not at a repeat; the tank that runs over
    // turns to Emergency and sounds the alarm once.
    EXPECT_EQ(calls, "SSE");
    tank_status_set(a, TANK_NORMAL);
    ASSERT_EQ(tank_status_list().count, 1);
    EXPECT_TRUE(tank_status_list().entries[0].tank == b);
    tank_status_set(b, TANK_NORMAL);
    EXPECT_EQ(tank_status_list().count, 0);
    EXPECT_EQ(calls, "SSEUU");
    tank_status_set(b, TANK_NORMAL);  // not listed: nothing happens
    EXPECT_EQ(calls, "SSEUU");
    tank_status_set(b, TANK_OVERFLOW);  // over again: Emergency again
    EXPECT_EQ(calls, "SSEUUSE");
}

TEST_F(TanksTest, EmptyToOverflowChangesTheEntry) {
    const Ref<Unit> a = unit("C4 Tank");
    tank_status_set(unit("C3 Tank"), TANK_EMPTY);
    tank_status_set(a, TANK_EMPTY);
    tank_status_set(a, TANK_OVERFLOW);
    ASSERT_EQ(tank_status_list().count, 2);
    EXPECT_TRUE(tank_status_list().entries[1].tank == a);
    EXPECT_EQ(tank_status_list().entries[1].status, TANK_OVERFLOW);
    EXPECT_EQ(calls, "SSSE");
    tank_status_set(a, TANK_EMPTY);  // back to Urgent: no alarm
    EXPECT_EQ(calls, "SSSES");
}

TEST_F(TanksTest, ListNeverGrowsPastTwentyPlaces) {
    int n = 0;
    Ref<Unit> first{0};
    Ref<Unit> late{0};
    for (Ref<Unit> u = the_refinery()->units; u; u = get(u)->next) {
        if (get(u)->kind != KIND_TANK) continue;
        if (n == 0) first = u;
        if (n == TANK_STATUS_PLACES) late = u;
        tank_status_set(u, TANK_EMPTY);
        ++n;
    }
    ASSERT_EQ(n, 29);
    EXPECT_EQ(tank_status_list().count, TANK_STATUS_PLACES);
    // A freed place goes to the next tank reported.
    tank_status_set(first, TANK_NORMAL);
    tank_status_set(late, TANK_EMPTY);
    EXPECT_EQ(tank_status_list().count, TANK_STATUS_PLACES);
    EXPECT_TRUE(tank_status_list().entries[TANK_STATUS_PLACES - 1].tank == late);
}

TEST_F(TanksTest, FullListFromTheFlowStep) {
    // Every tank without buying, each asked for more than it holds: the 29
    // tanks run empty at once and the list keeps to its room.
    for (Ref<Unit> u = the_refinery()->units; u; u = get(u)->next) {
        if (get(u)->kind != KIND_TANK) continue;
        get(u)->flags = static_cast<std::uint16_t>(get(u)->flags & ~UF_AUTOBUY);
        set_level(u, -1);
    }
    for (int i = 0; i < 3; ++i) clock_step();
    EXPECT_EQ(tank_status_list().count, TANK_STATUS_PLACES);
}

TEST_F(TanksTest, ResetEmptiesTheList) {
    tank_status_set(unit("C4 Tank"), TANK_EMPTY);
    tank_status_reset();
    EXPECT_EQ(tank_status_list().count, 0);
    EXPECT_EQ(calls, "SU");
}

TEST_F(TanksTest, ANewScenarioForgetsTheTanksOfTheOldOne) {
    tank_status_set(unit("C4 Tank"), TANK_EMPTY);
    ASSERT_EQ(tank_status_list().count, 1);
    new_scenario();
    EXPECT_EQ(tank_status_list().count, 0);
    tank_status_set(unit("C3 Tank"), TANK_OVERFLOW);
    ASSERT_EQ(tank_status_list().count, 1);
    EXPECT_TRUE(tank_status_list().entries[0].tank == unit("C3 Tank"));
}

}  // namespace
}  // namespace bh::test
