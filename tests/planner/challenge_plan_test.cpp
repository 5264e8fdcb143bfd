// The advisor inside a challenge: the periods between the market's changes,
// each planned with the prices and capacities it will have, the goals
// forecast from them, and the refinery left as it was.
#include "planner/challenge_plan.h"

#include "sim/history.h"
#include "sim/refinery_fixture.h"
#include "sim/report_figures.h"

namespace bh::test {
namespace {

// One text serves every test here. Its changes fall on days 10, 15, 20 and 25 of 40, so a plan
// made from day 1 has five periods. The tests pick goals by position (crude run 0, margin 1,
// off-grade 2), so the order of the goal lines matters.
const char* const MARKET = R"(barrelhaven challenge 1
title Periods
days 40
event 10 fire "Crude Unit" 5
event 20 price premium 20
event 25 capacity "FCC Unit" 50 100
goal crude-run days 1-40 pass 1000 best 2000 points 100
goal margin days 1-40 pass 99 best 100 points 10
goal off-grade days 1-40 pass 0 best 0 points 50
)";

// Uses EXPECT because ASSERT cannot stand in a function that returns a value; after a failed parse
// the test goes on with whatever c holds.
Challenge read(const char* text) {
    Challenge c;
    std::string why;
    EXPECT_TRUE(parse_challenge(text, c, &why)) << why;
    return c;
}

TEST(ChallengeMarket, ChangesComeWhenAnEventStartsOrEnds) {
    const Challenge c = read(MARKET);
    // The fire lasts 5 days from day 10, so it burns on 10 to 14 and the market changes again on
    // 15. The capacity cut would end on day 125, past day 40.
    EXPECT_EQ(challenge_market_changes(c, 1), (std::vector<int>{10, 15, 20, 25}));
    // A cut that lasts past the last day ends no period; days already run
    // are not changes to come.
    EXPECT_EQ(challenge_market_changes(c, 12), (std::vector<int>{15, 20, 25}));
    // The day asked about is left out even though the cut starts on it: only later days count.
    EXPECT_EQ(challenge_market_changes(c, 25), (std::vector<int>{}));
}

class ChallengePlanTest : public RefineryTest {
   protected:
    void SetUp() override {
        RefineryTest::SetUp();
        // A skip in SetUp keeps the test body from running, but TearDown still does, which is why
        // the base is set up first.
        if (!lp_solver_available()) GTEST_SKIP() << "built without COIN-OR CLP";
    }
    void TearDown() override {
        challenge_end_market();
        RefineryTest::TearDown();
    }
};

TEST_F(ChallengePlanTest, EachPeriodIsPlannedWithItsMarketAndTheRefineryIsLeftAsItWas) {
    const Challenge c = read(MARKET);
    std::string why;
    ASSERT_TRUE(challenge_begin(c, &why)) << why;
    challenge_day_events(c, 1);
    RefineryRecord* r = the_refinery();
    Material* premium = get(r->material_refs[MREF_PREM_GASO]);
    Stream* crude_feed = get(unit_ports(r->unit_refs[UREF_CRUDE_UNIT])[0].stream);
    Stream* fcc_feed = get(unit_ports(r->unit_refs[UREF_FCC_UNIT])[0].stream);
    // Plain copies, taken before planning, because the pointers lead to the live fields that are
    // read again afterwards.
    const double price = premium->price, crude_cap = crude_feed->capacity,
                 fcc_cap = fcc_feed->capacity;

    const ChallengePlan p = plan_challenge(c, 1, history(), 0);
    ASSERT_TRUE(p.advised) << p.message;
    ASSERT_EQ(p.periods.size(), 5u);
    const int from[] = {1, 10, 15, 20, 25}, to[] = {9, 14, 19, 24, 40};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(p.periods[i].from, from[i]);
        EXPECT_EQ(p.periods[i].to, to[i]);
    }
    const Advice& before = p.periods[0].advice;
    EXPECT_GT(before.crude_run, 0);
    EXPECT_EQ(p.periods[1].advice.crude_run, 0) << "the crude unit burns";
    // Once the fire is out and before premium drops, the market is that of the first period, so
    // the forecast must come back to it.
    EXPECT_NEAR(p.periods[2].advice.forecast_per_day, before.forecast_per_day, 1);
    EXPECT_LT(p.periods[3].advice.forecast_per_day, before.forecast_per_day) << "premium cheaper";
    EXPECT_LE(p.periods[4].advice.flows.throughputs[UREF_FCC_UNIT], fcc_cap / 2 + 1e-6);

    // Nothing of the planning stays in the refinery.
    EXPECT_EQ(double{premium->price}, price);
    EXPECT_EQ(double{crude_feed->capacity}, crude_cap);
    EXPECT_EQ(double{fcc_feed->capacity}, fcc_cap);

    // The goals from the periods' plans: the crude run of 35 days running.
    ASSERT_EQ(p.goals.size(), 3u);
    double run = 0;
    // Both end days count, so days 1-9 make 9. The plan's crude run is in barrels a day and the
    // goal's figure in thousands of barrels, hence the division by 1000.
    for (const PlanPeriod& k : p.periods) run += (k.to - k.from + 1) * k.advice.crude_run / 1000;
    EXPECT_NEAR(p.goals[0].figure, run, 1e-6);
    EXPECT_TRUE(p.goals[0].meets);
    EXPECT_FALSE(p.goals[1].meets);
    EXPECT_TRUE(p.goals[2].meets) << "the plan blends on specification";
    EXPECT_EQ(p.goals[2].figure, 0);
    EXPECT_FALSE(p.passes);
    // The margin goal is missed and adds nothing to the score.
    EXPECT_EQ(p.score, p.goals[0].score + p.goals[2].score);
    const std::vector<std::string> lines = challenge_plan_lines(p);
    ASSERT_EQ(lines.size(), 3u);
    // rfind from position 0 tests how the line begins; the rest is left open.
    EXPECT_EQ(lines[1].rfind("does not meet: Net margin, days 1-40", 0), 0u) << lines[1];
}

TEST_F(ChallengePlanTest, TheDaysRunCountWithThePlansOfTheDaysLeft) {
    const Challenge c = read(MARKET);
    std::string why;
    ASSERT_TRUE(challenge_begin(c, &why)) << why;
    // Ten days run already at 20 MBPD, hour by hour, from hour 0.
    History h;
    // A sample stands for the hour that ends at it, so hours 1 to 240 are days 1 to 10.
    for (int k = 1; k <= 24 * 10; ++k) {
        HistorySample s;
        s.hour = k;
        s.values[HS_CRUDE_RUN] = 20;
        s.values[HS_MARGIN] = 1;
        h.add(s);
    }
    for (int day = 1; day <= 11; ++day) challenge_day_events(c, day);
    const ChallengePlan p = plan_challenge(c, 11, h, 0);
    ASSERT_TRUE(p.advised) << p.message;
    EXPECT_EQ(p.periods.front().from, 11);
    EXPECT_EQ(p.periods.front().advice.crude_run, 0) << "still burning on day 11";
    // The days already run bring 10 x 20 = 200 thousand barrels and 10 x 1 of margin. The crude
    // run is a sum, but the margin is a mean over days, so it is divided by 10 + 30 = 40.
    double run = 200, margin_days = 0, margin = 10;
    for (const PlanPeriod& k : p.periods) {
        run += (k.to - k.from + 1) * k.advice.crude_run / 1000;
        margin += (k.to - k.from + 1) * k.advice.forecast.net_operating_margin;
        margin_days += k.to - k.from + 1;
    }
    EXPECT_NEAR(p.goals[0].figure, run, 1e-6);
    EXPECT_NEAR(p.goals[1].figure, margin / (10 + margin_days), 1e-9);
}

}  // namespace
}  // namespace bh::test
