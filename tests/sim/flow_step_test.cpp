// The flow step: tank levels, buying, selling, throttling and the trace.
#include <string>

#include "system/trace.h"
#include "sim/flow_step.h"
#include "sim/refinery_fixture.h"
#include "sim/sim_hooks.h"

namespace bh::test {
namespace {

// Drives the flow step on single tanks and checks the resulting levels, port flows, status list,
// trace text and return value. A test sets a level, an inflow on port 0, and a demand and flow on
// port 1, then runs one or more 180-second steps, each moving the level by net flow × 180 / 86400.
// The fixture swaps in a refresh hook and a counting process routine, both reporting through
// static members that SetUp clears and the tests read afterwards.
class FlowStepTest : public RefineryTest {
   protected:
    void SetUp() override {
        RefineryTest::SetUp();
        sim_hooks().refresh_unit_windows = record_refresh;
        // These are static and outlive a test, so counts from the previous one would otherwise
        // carry over.
        refreshes.clear();
        evaluations = 0;
        // Count evaluations through a process routine every evaluation runs.
        saved_tank_process = unit_types()[UT_TANK].process;
        // The original must be saved before this line, or the counting routine would end up
        // calling itself.
        unit_types()[UT_TANK].process = counting_tank_process;
    }
    void TearDown() override {
        // The unit type table is shared, so the original routine goes back before the base fixture
        // is torn down.
        unit_types()[UT_TANK].process = saved_tank_process;
        RefineryTest::TearDown();
    }
    // Runs a step on one tank alone: every other tank is given nothing to do
    // by the fixture's fresh scenario (all flows 0).
    static void record_refresh(int mode) { refreshes += std::to_string(mode); }
    static void counting_tank_process(Ref<Unit> u) {
        // The routine belongs to the tank type, so other tanks run through it too; counting one
        // tank gives one count per evaluation.
        if (u == counted_tank) ++evaluations;
        saved_tank_process(u);
    }

    // Holds the refresh modes in call order, so "3" means exactly one call, with mode 3.
    static inline std::string refreshes;
    static inline int evaluations = 0;
    static inline UnitProcessRoutine saved_tank_process = nullptr;
    // Must be set before the step in a test that reads evaluations, since SetUp does not reset it.
    static inline Ref<Unit> counted_tank{0};
};

TEST_F(FlowStepTest, EmptyAutobuyTankFillsAndDrains) {
    const Ref<Unit> t = unit("iC4 Tank");  // capacity 20000; nothing feeds it
    set_demand(t, 1, 2000);
    set_flow(t, 1, 2000);
    flow_step(180);
    // The tank is filled to capacity and still drained in the same step: 2000 × 180 / 86400 =
    // 4.1667 barrels go out.
    EXPECT_NEAR(level(t), 20000 - 2000.0 * 180 / 86400, 1e-9);
    EXPECT_NEAR(level(t), 19995.833333, 1e-6);
}

TEST_F(FlowStepTest, TankWithoutAutobuyIsThrottledToItsInflow) {
    trace_open();
    trace_enable("d");
    const Ref<Unit> t = unit("LCO Tank");
    get(t)->flags = static_cast<std::uint16_t>(get(t)->flags & ~UF_AUTOBUY);
    set_level(t, 1500);  // above its low level of 1000
    set_flow(t, 0, 100);
    set_demand(t, 1, 500);
    set_flow(t, 1, 500);
    flow_step(180);  // 1500 + 180 × (100 - 500) / 86400 stays above 1000
    // Being above the low level sets this mark; without it, a tank below its low level is not
    // reported as empty.
    EXPECT_TRUE(param(t, 0).flags & PRM_FILLED);
    set_level(t, 1000.5);
    flow_step(180);  // would fall below 1000
    // The step would have reached 1000.5 - 0.8333 = 999.6667, so the output is cut to the inflow
    // of 100 and the level stays exactly as it was.
    EXPECT_EQ(level(t), 1000.5);
    EXPECT_EQ(flow(t, 1), 100);
    // An assertion that stops the test, so that entry 0 is not read from an empty list.
    ASSERT_EQ(tank_status_list().count, 1);
    EXPECT_TRUE(tank_status_list().entries[0].tank == t);
    EXPECT_EQ(tank_status_list().entries[0].status, TANK_EMPTY);
    trace_close();
    const std::string log = read_file("db.log");
    EXPECT_NE(log.find("match input: unit LCO Tank, port LCO = 100\r\n"), std::string::npos) << log;
}

TEST_F(FlowStepTest, EmptyTankBeforeItWasFilledIsNotEmpty) {
    // Below the low level but never above it, and not below zero: normal.
    const Ref<Unit> t = unit("LCO Tank");
    get(t)->flags = static_cast<std::uint16_t>(get(t)->flags & ~UF_AUTOBUY);
    set_level(t, 500);
    set_flow(t, 0, 0);
    set_demand(t, 1, 100);
    set_flow(t, 1, 100);
    flow_step(180);
    // The output is not throttled: 500 - 0.2083 = 499.7917.
    EXPECT_NEAR(level(t), 500 - 100.0 * 180 / 86400, 1e-9);
    EXPECT_EQ(tank_status_list().count, 0);
}

TEST_F(FlowStepTest, CapacityZeroTankIsAnUnlimitedSource) {
    const Ref<Unit> t = unit("Natural Gas Tank");
    set_demand(t, 1, 3000);
    set_flow(t, 1, 0);
    // Repeated steps show that the level never drifts from 0 while the output, starting at 0, is
    // raised to the full demand.
    for (int i = 0; i < 5; ++i) {
        flow_step(180);
        EXPECT_EQ(level(t), 0);
        EXPECT_EQ(flow(t, 1), 3000);
    }
    EXPECT_EQ(tank_status_list().count, 0);
}

TEST_F(FlowStepTest, OutflowAboveDemandIsCutBackWhateverTheLevel) {
    trace_open();
    trace_enable("d");
    const Ref<Unit> t = unit("Reformate Tank");
    set_level(t, 40000);
    set_flow(t, 0, 0);
    set_demand(t, 1, 300);
    set_flow(t, 1, 900);
    flow_step(180);
    EXPECT_EQ(flow(t, 1), 300);
    // The cut applies within the same step, so the level falls by 300's share, 0.625, and not by
    // 900's, 1.875.
    EXPECT_NEAR(level(t), 40000 - 300.0 * 180 / 86400, 1e-9);
    trace_close();
    EXPECT_NE(read_file("db.log").find(
                  "set down flow=dflow: unit Reformate Tank, port reformate = 300\r\n"),
              std::string::npos);
}

TEST_F(FlowStepTest, OverflowWithAndWithoutAutosell) {
    const Ref<Unit> t = unit("C3 Tank");  // capacity 10000, low 500
    set_level(t, 9999.9);
    set_flow(t, 0, 8640);  // +18 in 180 s
    flow_step(180);
    // 9999.9 + 18 would pass 10000, so the stock is sold down to 500 first and the step's inflow
    // is then added, giving 518.
    EXPECT_NEAR(level(t), 500 + 18, 1e-9);  // sold down to its low level
    EXPECT_EQ(tank_status_list().count, 0);

    get(t)->flags = static_cast<std::uint16_t>(get(t)->flags & ~UF_AUTOSELL);
    set_level(t, 9999.9);
    set_flow(t, 0, 8640);  // the evaluation after the sale recomputed the feed
    flow_step(180);
    EXPECT_EQ(level(t), 9999.9);  // the excess is lost
    ASSERT_EQ(tank_status_list().count, 1);
    EXPECT_EQ(tank_status_list().entries[0].status, TANK_OVERFLOW);
}

TEST_F(FlowStepTest, ThrottledOutputIsRestoredWhenTheTankRecovers) {
    trace_open();
    trace_enable("d");
    const Ref<Unit> t = unit("HCO Tank");
    set_level(t, 5000);
    set_flow(t, 0, 0);
    set_demand(t, 1, 700);
    set_flow(t, 1, 100);
    counted_tank = t;
    // Returns true because a flow changed: the output rises from 100 to its demand of 700, which
    // brings one evaluation and refresh mode 3.
    EXPECT_TRUE(flow_step(180));
    EXPECT_EQ(flow(t, 1), 700);
    EXPECT_EQ(evaluations, 1);
    EXPECT_EQ(refreshes, "3");
    trace_close();
    EXPECT_NE(read_file("db.log").find("set flow=dflow: unit HCO Tank, \r\nport HCO = 700\r\n"),
              std::string::npos);
}

TEST_F(FlowStepTest, NoChangeMeansNoEvaluation) {
    const Ref<Unit> t = unit("HCO Tank");
    set_level(t, 5000);
    set_flow(t, 0, 200);
    set_demand(t, 1, 100);
    set_flow(t, 1, 100);
    counted_tank = t;
    // The output already equals its demand, so the step only moves the level, by 100 × 180 / 86400
    // = 0.2083, and refreshes with mode 2.
    EXPECT_FALSE(flow_step(180));
    EXPECT_EQ(evaluations, 0);
    EXPECT_EQ(refreshes, "2");
    EXPECT_NEAR(level(t), 5000 + 100.0 * 180 / 86400, 1e-9);
}

TEST_F(FlowStepTest, BuyTraceNamesTankAndPort) {
    trace_open();
    trace_enable("d");
    const Ref<Unit> t = unit("iC4 Tank");
    set_demand(t, 1, 2000);
    set_flow(t, 1, 2000);
    flow_step(180);
    trace_close();
    EXPECT_NE(read_file("db.log").find("buy: unit iC4 Tank\r\nport iC4\r\n"), std::string::npos);
}

}  // namespace
}  // namespace bh::test
