// The challenge file's reader and writer, the plan's, the goals judged from
// a history, and the spot market a challenge switches on.
#include "planner/challenge.h"

#include <cmath>

#include "sim/history.h"
#include "sim/refinery_fixture.h"
#include "sim/report_figures.h"

namespace bh::test {
namespace {

const std::string GOOD = R"(barrelhaven challenge 1
# a comment, and a blank line

title A test
about Two lines
about of text.
start 1992-03-01
days 30
crude "heavy" 14.5
price premium 34
demand premium 28
spot 0.5
feed "Crude Unit" 0 30000
cut 4 9
choose "heavy"
autoflow "Jet Blender" off
grade premium
event 10 crude-price "heavy" 17
event 12 price diesel 21
event 15 capacity "FCC Unit" 50 7
event 18 fire "Alkylation Plant" 2
goal margin days 1-30 pass 2.5 best 6 points 100
goal demand-met premium days 11-30 pass 5 best 20 points 50
goal off-grade days 1-30 pass 3 best 0 points 40
)";

TEST(ChallengeFile, ReadsEveryLineAndWritesItBack) {
    Challenge c;
    std::string why;
    ASSERT_TRUE(parse_challenge(GOOD, c, &why)) << why;
    EXPECT_EQ(c.title, "A test");
    ASSERT_EQ(c.about.size(), 2u);
    // Days are counted from 1 January 1992 as day 0, so 1 March is 31 + 29 = 60.
    EXPECT_EQ(c.start_day, 31 + 29);  // 1992 is a leap year
    EXPECT_EQ(c.days, 30);
    ASSERT_EQ(c.crudes.size(), 1u);
    EXPECT_EQ(c.crudes[0].crude, "heavy");
    EXPECT_DOUBLE_EQ(c.crudes[0].price, 14.5);
    // Index 1 is premium. A product the file does not name has no value at all, which is different
    // from a price of 0.
    EXPECT_EQ(c.prices[1], 34.0);
    EXPECT_EQ(c.demands[1], 28);
    EXPECT_FALSE(c.prices[0].has_value());
    EXPECT_DOUBLE_EQ(c.spot_share, 0.5);
    // The feed, cut, choose, autoflow and grade lines go into one list in file order, so autoflow
    // is number 3, and its "off" is stored as 0.
    ASSERT_EQ(c.setup.size(), 5u);
    EXPECT_EQ(c.setup[0].kind, PlanStep::FEED);
    EXPECT_EQ(c.setup[0].unit, "Crude Unit");
    EXPECT_EQ(c.setup[3].kind, PlanStep::AUTOFLOW);
    EXPECT_EQ(c.setup[3].value, 0);
    ASSERT_EQ(c.events.size(), 4u);
    EXPECT_EQ(c.events[2].kind, ChallengeEvent::CAPACITY);
    EXPECT_EQ(c.events[2].days, 7);
    EXPECT_EQ(c.events[3].kind, ChallengeEvent::FIRE);
    EXPECT_EQ(c.events[3].name, "Alkylation Plant");
    EXPECT_EQ(c.events[3].days, 2);
    ASSERT_EQ(c.goals.size(), 3u);
    EXPECT_EQ(c.goals[2].figure, ChallengeGoal::OFF_GRADE);
    EXPECT_DOUBLE_EQ(c.goals[2].pass, 3);
    EXPECT_DOUBLE_EQ(c.goals[2].best, 0);
    EXPECT_EQ(c.goals[1].figure, ChallengeGoal::DEMAND_MET);
    EXPECT_EQ(c.goals[1].product, 1);
    EXPECT_EQ(c.goals[1].from, 11);

    // The written form reads back to the same text.
    const std::string text = challenge_text(c);
    Challenge again;
    ASSERT_TRUE(parse_challenge(text, again, &why)) << why;
    // Compares two written forms, not the written form with GOOD, whose comment and spacing need
    // not survive the trip.
    EXPECT_EQ(challenge_text(again), text);
}

// Replaces the first match only. A phrase that is no longer in GOOD fails the EXPECT, and
// replace() then throws, so a case can never pass by testing the undamaged file.
std::string with(const std::string& from, const std::string& to) {
    std::string s = GOOD;
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
}

TEST(ChallengeFile, RefusesDamagedFilesWithTheReason) {
    struct Case {
        std::string text;
        const char* reason;  // part of the message
    };
    // The case with a zero byte gives its length, since a string built from the literal alone
    // would stop at that byte. Several cases sit just past a limit: day 31 of 30, 29 February in a
    // year without one, a cut from 9 to 9. The best of a goal must lie on its good side: not below
    // the pass for margin, not above it for off-grade, where less is better.
    const Case cases[] = {
        {"", "first line"},
        {"barrelhaven plan 1\n", "first line"},
        {std::string("barrelhaven challenge 1\ntitle x\0days 3\n", 40), "not text"},
        {GOOD.substr(0, GOOD.find("goal ")), "no goal"},
        {with("title A test\n", ""), "no title"},
        {with("days 30\n", ""), "no days"},
        {with("days 30", "days 0"), "line 8"},
        {with("days 30", "days 401"), "days wants"},
        {with("days 30", "days 3.5"), "days wants"},
        {with("days 30", "days thirty"), "days wants"},
        {with("start 1992-03-01", "start 1991-12-31"), "start wants"},
        {with("start 1992-03-01", "start 1993-02-29"), "start wants"},
        {with("start 1992-03-01", "start 1992-03-01x"), "start wants"},
        {with("crude \"heavy\" 14.5", "crude \"heavy 14.5"), "quote"},
        {with("crude \"heavy\" 14.5", "crude heavy\" 14.5"), "a quote inside a word"},
        {with("crude \"heavy\" 14.5", "crude \"heavy\" nan"), "crude wants"},
        {with("crude \"heavy\" 14.5", "crude \"heavy\" -1"), "crude wants"},
        {with("price premium 34", "price kerosene 34"), "price wants a product"},
        {with("demand premium 28", "demand premium 40000"), "demand"},
        {with("spot 0.5", "spot 1.5"), "spot wants"},
        {with("cut 4 9", "cut 9 9"), "boundary"},
        {with("autoflow \"Jet Blender\" off", "autoflow \"Jet Blender\" maybe"), "on or off"},
        {with("grade premium", "grade super"), "premium or regular"},
        {with("event 10 crude-price", "event 31 crude-price"), "after the challenge's last day"},
        {with("event 12 price diesel 21", "event 12 flood \"FCC Unit\""), "not crude-price"},
        {with("event 18 fire \"Alkylation Plant\" 2", "event 18 fire \"Alkylation Plant\""),
         "fire event wants"},
        {with("event 18 fire \"Alkylation Plant\" 2", "event 18 fire \"Alkylation Plant\" 0"),
         "fire event wants"},
        {with("event 18 fire \"Alkylation Plant\" 2", "event 18 fire \"\" 2"), "fire event wants"},
        {with("event 18 fire \"Alkylation Plant\" 2", "event 18 fire \"Alkylation Plant\" 2.5"),
         "fire event wants"},
        {with("goal off-grade days 1-30 pass 3 best 0", "goal off-grade days 1-30 pass 3 best 4"),
         "best not above"},
        {with("goal off-grade days 1-30 pass 3 best 0", "goal off-grade days 1-30 pass -1 best -2"),
         "best not above"},
        {with("event 15 capacity \"FCC Unit\" 50 7", "event 15 capacity \"FCC Unit\" 150 7"),
         "capacity event"},
        {with("goal margin days 1-30", "goal margin days 1-31"), "after the challenge's last day"},
        {with("goal margin days 1-30", "goal margin days 20-10"), "FROM-BY"},
        {with("goal margin days 1-30", "goal margin days 1"), "FROM-BY"},
        {with("pass 2.5 best 6", "pass 2.5 best 1"), "best not below"},
        {with("points 100", "points -1"), "points"},
        {with("goal margin days", "goal happiness days"), "wants a figure"},
        {with("goal demand-met premium", "goal demand-met"), "wants a product"},
        {with("goal margin days 1-30 pass 2.5 best 6 points 100", "goal margin days 1-30 pass 2.5"),
         "goal wants"},
        {with("grade premium", "paint the tanks"), "unknown line \"paint\""},
        {with("about of text.", "about " + std::string(500, 'x')), "too long"},
        {std::string(70000, '#'), "larger"},
    };
    for (const Case& k : cases) {
        Challenge c;
        // Marks the challenge beforehand, so the check after the parse shows that a refused file
        // changes nothing in it.
        c.title = "untouched";
        std::string why;
        EXPECT_FALSE(parse_challenge(k.text, c, &why)) << k.reason;
        // Looks for a fragment, so the words around it may change without breaking the case.
        EXPECT_NE(why.find(k.reason), std::string::npos)
            << "wanted \"" << k.reason << "\", told: " << why;
        EXPECT_EQ(c.title, "untouched");
    }
}

TEST(ChallengeFile, AMissingFileIsRefused) {
    Challenge c;
    std::string why;
    EXPECT_FALSE(load_challenge_file("no-such-folder/none.chl", "none", c, &why));
    EXPECT_NE(why.find("cannot be opened"), std::string::npos);
}

TEST(PlanFile, ReadsStepsAndRefusesOtherLines) {
    std::vector<PlanStep> steps;
    std::string why;
    // The first step ends in \r\n and the second in \n. Both are read, and the text written back
    // has \n alone.
    ASSERT_TRUE(parse_plan("barrelhaven plan 1\nfeed \"Crude Unit\" 0 30000\r\ngrade regular\n",
                           steps, &why))
        << why;
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_DOUBLE_EQ(steps[0].value, 30000);
    EXPECT_EQ(steps[1].kind, PlanStep::GRADE);
    EXPECT_EQ(plan_text(steps), "barrelhaven plan 1\nfeed \"Crude Unit\" 0 30000\ngrade regular\n");

    // The four bad texts have the wrong header, a goal line (which only a challenge may have), a
    // negative feed and an open quote. Each is parsed into the same steps, which must still match
    // this copy after the loop.
    const std::vector<PlanStep> kept = steps;
    for (const char* bad : {"barrelhaven challenge 1\n",
                            "barrelhaven plan 1\ngoal margin days 1-2 pass 1 best 2 points 1\n",
                            "barrelhaven plan 1\nfeed \"Crude Unit\" 0 -5\n",
                            "barrelhaven plan 1\nfeed \"Crude Unit\n"}) {
        EXPECT_FALSE(parse_plan(bad, steps, &why)) << bad;
        EXPECT_FALSE(why.empty());
    }
    EXPECT_EQ(plan_text(steps), plan_text(kept));
}

// ---- Judging --------------------------------------------------------------------------------

HistorySample sample(std::int64_t hour, double margin, double run, double premium_make,
                     double premium_demand) {
    HistorySample s;
    s.hour = hour;
    s.values[HS_MARGIN] = margin;
    s.values[HS_CRUDE_RUN] = run;
    // Makes and demands are stored one column per product, and + 1 picks premium, the same index
    // as in a challenge's prices.
    s.values[HS_MAKE + 1] = premium_make;
    s.values[HS_DEMAND + 1] = premium_demand;
    return s;
}

// Wraps one goal line in the least a challenge needs: the header, a title and the days. A goal for
// days past 3 would be refused here.
Challenge three_days(const std::string& goal) {
    Challenge c;
    std::string why;
    EXPECT_TRUE(
        parse_challenge("barrelhaven challenge 1\ntitle t\ndays 3\n" + goal + "\n", c, &why))
        << why;
    return c;
}

TEST(ChallengeJudge, FiguresFromTheHourlySamples) {
    // Three days from hour 100: day 1 at a margin of 2, days 2 and 3 at 5;
    // 40 MBPD all along; premium made 10 against a demand of 8 on day 2 only.
    History h;
    const std::int64_t start = 100;
    // Sample k closes hour k of the challenge, so k = 24 still belongs to day 1 and k = 25 opens
    // day 2. Starting at hour 100 shows that days are counted from the start given to the judge,
    // not from hour 0.
    for (int k = 1; k <= 72; ++k) {
        const int day = (k - 1) / 24 + 1;
        HistorySample s = sample(start + k, day == 1 ? 2 : 5, 40, day == 2 ? 10 : 4, 8);
        s.values[HS_OFF_GRADE] = day == 2 ? 6 : 0;
        h.add(s);
    }
    struct Case {
        const char* goal;
        double value;
        bool passed;
        int score;
    };
    // Reaching the pass earns the points and reaching the best earns double, with a straight line
    // between. The margin over three days is (2 + 5 + 5) / 3 = 4, halfway from 3 to 5, so 100 + 50
    // = 150. Profit on day 2 is 5 x 40 = 200, halfway from 100 to 300, so 15. Off-grade runs
    // downwards: 6 is halfway from 10 to 2, so 60. Where pass and best are both 0, meeting them
    // gives the full double, 80.
    const Case cases[] = {
        {"goal margin days 1-3 pass 3 best 5 points 100", 4, true, 150},
        {"goal margin days 2-3 pass 3 best 5 points 100", 5, true, 200},
        {"goal margin days 1-1 pass 3 best 5 points 100", 2, false, 0},
        {"goal crude-run days 1-3 pass 100 best 120 points 10", 120, true, 20},
        {"goal profit days 2-2 pass 100 best 300 points 10", 200, true, 15},
        {"goal make premium days 1-3 pass 0 best 1000 points 0", 4 + 10 + 4, true, 0},
        {"goal demand-met premium days 1-3 pass 1 best 3 points 30", 1, true, 30},
        {"goal demand-met premium days 1-3 pass 2 best 3 points 30", 1, false, 0},
        // Gasoline off its specification: 6 MBPD through day 2 only, 6 MBbls.
        {"goal off-grade days 1-3 pass 10 best 2 points 40", 6, true, 60},
        {"goal off-grade days 1-3 pass 6 best 0 points 40", 6, true, 40},
        {"goal off-grade days 1-3 pass 5 best 0 points 40", 6, false, 0},
        {"goal off-grade days 3-3 pass 0 best 0 points 40", 0, true, 80},
    };
    for (const Case& k : cases) {
        const Challenge c = three_days(k.goal);
        const ChallengeVerdict v = judge_challenge(c, h, start, 3);
        // With a single goal the challenge's verdict and score must equal that goal's, so both are
        // checked against the same row.
        ASSERT_EQ(v.goals.size(), 1u);
        EXPECT_NEAR(v.goals[0].value, k.value, 1e-9) << k.goal;
        EXPECT_EQ(v.goals[0].passed, k.passed) << k.goal;
        EXPECT_EQ(v.passed, k.passed) << k.goal;
        EXPECT_EQ(v.score, k.score) << k.goal;
    }
}

TEST(ChallengeJudge, NothingPassesBeforeItsLastDay) {
    History h;
    // Only the first of three days has been run. Its margin of 9 is already above the best of 5,
    // so nothing but the missing days can hold the pass back.
    for (int k = 1; k <= 24; ++k) h.add(sample(k, 9, 40, 0, 0));
    const Challenge c = three_days("goal margin days 1-3 pass 3 best 5 points 100");
    const ChallengeVerdict v = judge_challenge(c, h, 0, 1);
    EXPECT_FALSE(v.over);
    EXPECT_FALSE(v.passed);
    EXPECT_FALSE(v.goals[0].judged);
    EXPECT_DOUBLE_EQ(v.goals[0].covered, 1.0);
    EXPECT_DOUBLE_EQ(v.goals[0].value, 9.0);  // the progress so far
}

TEST(ChallengeJudge, NoGasolineSoldIsNoGasolineOnSpecification) {
    History h;
    for (int k = 1; k <= 72; ++k) h.add(sample(k, 3, 40, 0, 0));  // no premium, no unleaded
    // A figure of 0 meets the limit of 0, yet the goal fails because no gasoline was made in those
    // days. Otherwise a refinery standing idle would win it.
    const ChallengeVerdict idle =
        judge_challenge(three_days("goal off-grade days 1-3 pass 0 best 0 points 40"), h, 0, 3);
    EXPECT_DOUBLE_EQ(idle.goals[0].value, 0);
    EXPECT_FALSE(idle.goals[0].passed);
    EXPECT_EQ(idle.score, 0);
    // The goal's words begin with "Gasoline sold", so the player is told of that condition too.
    EXPECT_EQ(goal_words(three_days("goal off-grade days 1-3 pass 0 best 0 points 40").goals[0]),
              "Gasoline sold, days 1-3: at most 0 MBbls off spec");
}

// ---- On the refinery ------------------------------------------------------------------------

class ChallengeOnRefinery : public RefineryTest {
   protected:
    // Runs even when an ASSERT ends a test early, so a spot share or a fire does not outlast the
    // test that started it.
    void TearDown() override {
        challenge_end_market();
        RefineryTest::TearDown();
    }
};

TEST_F(ChallengeOnRefinery, SpotPriceOnlyForBarrelsBeyondDemand) {
    quiet_refinery();
    MarginFlows f;
    f.crude = the_refinery()->crude;
    f.crude_feed = 10000;
    Material* premium = get(the_refinery()->material_refs[product_material_index(1)]);
    // The demand is in thousands of barrels a day but the flows are in barrels, so 2 here stands
    // against the 3000 below.
    premium->rate = 2;     // thousand barrels a day
    f.products[1] = 3000;  // 1000 beyond the demand
    const double full = operating_margin_of(f).products_value;
    // The value is per barrel of crude fed: without a spot share all 3000 barrels count at full
    // price, spread over 10000.
    EXPECT_NEAR(full, 3000.0 / 10000 * premium->price, 1e-12);
    set_spot_price_share(0.5);
    // The 2000 barrels within the demand keep the full price and the 1000 beyond it count half:
    // 2000 + 500 = 2500.
    EXPECT_NEAR(operating_margin_of(f).products_value, 2500.0 / 10000 * premium->price, 1e-12);
    challenge_end_market();
    EXPECT_DOUBLE_EQ(operating_margin_of(f).products_value, full);
}

TEST_F(ChallengeOnRefinery, BeginSetsTheMarketAndRefusesUnknownNames) {
    Challenge c;
    std::string why;
    ASSERT_TRUE(parse_challenge(GOOD, c, &why)) << why;
    ASSERT_TRUE(challenge_begin(c, &why)) << why;
    // The clock is set to the start day, 60 days of 86400 seconds.
    EXPECT_EQ(sim_clock().sim_seconds, static_cast<std::int64_t>(60) * 86400);
    EXPECT_STREQ(text(get(the_refinery()->crude)->name), "heavy");
    EXPECT_DOUBLE_EQ(get(the_refinery()->crude)->price, 14.5);
    EXPECT_EQ(std::int16_t{get(the_refinery()->material_refs[product_material_index(1)])->rate}, 28);
    EXPECT_DOUBLE_EQ(spot_price_share(), 0.5);

    challenge_day_events(c, 10);
    // The event on day 10 overrides the 14.5 that the crude line set at the beginning.
    EXPECT_DOUBLE_EQ(get(the_refinery()->crude)->price, 17);

    // The reader accepts any unit or crude name; it is challenge_begin that looks them up in the
    // refinery. The bad step is emptied before the bad crude is tried, so each refusal has one
    // cause.
    Challenge unknown = c;
    unknown.setup = {{PlanStep::FEED, "Crude Tower", 0, 1}};
    EXPECT_FALSE(challenge_begin(unknown, &why));
    EXPECT_NE(why.find("no unit of that name"), std::string::npos) << why;
    unknown.setup = {};
    unknown.crudes = {{"unobtainium", 1}};
    EXPECT_FALSE(challenge_begin(unknown, &why));
    EXPECT_NE(why.find("unobtainium"), std::string::npos) << why;
}

TEST_F(ChallengeOnRefinery, ACapacityCutEndsAfterItsDays) {
    Challenge c;
    std::string why;
    ASSERT_TRUE(parse_challenge(GOOD, c, &why)) << why;
    ASSERT_TRUE(challenge_begin(c, &why)) << why;
    Ref<Unit> fcc = the_refinery()->unit_refs[UREF_FCC_UNIT];
    Stream* feed = get(unit_ports(fcc)[0].stream);
    const double before = feed->capacity;
    // Seven days from day 15 are days 15 to 21, so the capacity is still halved on 21 and back on
    // 22. The days between are skipped: the cut goes by the date, not by the number of calls.
    challenge_day_events(c, 15);
    EXPECT_DOUBLE_EQ(feed->capacity, before / 2);
    challenge_day_events(c, 21);
    EXPECT_DOUBLE_EQ(feed->capacity, before / 2);
    challenge_day_events(c, 22);
    EXPECT_DOUBLE_EQ(feed->capacity, before);
}

TEST_F(ChallengeOnRefinery, AFireStopsTheUnitForItsDaysAndItRunsAgain) {
    // Static so that the lambda, which captures nothing, can reach it. It therefore outlives the
    // test and is cleared before use.
    static std::vector<std::pair<std::string, int>> told;
    told.clear();
    sim_hooks().unit_fire = [](Ref<Unit> u, int burning, int days) {
        told.emplace_back(text(get(u)->name), burning ? days : 0);
    };
    Challenge c;
    std::string why;
    ASSERT_TRUE(parse_challenge(GOOD, c, &why)) << why;
    ASSERT_TRUE(challenge_begin(c, &why)) << why;
    const Ref<Unit> alky = unit("Alkylation Plant");
    const Ref<Stream> st = unit_ports(alky)[0].stream;
    get(st)->capacity = 9000;
    // The feed is set below the capacity of 9000, so that a restart at 6000 shows the old feed
    // coming back and not the unit simply filling up.
    const StreamSetting one[1] = {{st, 6000.0}};
    set_stream_demands(alky, one);
    network_evaluate();
    // The flow must be running before the fire, or the zero checked on day 18 would prove nothing.
    ASSERT_DOUBLE_EQ(double{get(st)->dflow}, 6000);

    // Two days from day 18 are 18 and 19; on day 20 the capacity and the feed come back together.
    challenge_day_events(c, 18);
    EXPECT_DOUBLE_EQ(double{get(st)->capacity}, 0);
    EXPECT_DOUBLE_EQ(double{get(st)->dflow}, 0);
    EXPECT_EQ(challenge_units_on_fire(), std::vector<Ref<Unit>>{alky});
    challenge_day_events(c, 19);
    EXPECT_DOUBLE_EQ(double{get(st)->dflow}, 0);
    challenge_day_events(c, 20);
    EXPECT_DOUBLE_EQ(double{get(st)->capacity}, 9000);
    EXPECT_DOUBLE_EQ(double{get(st)->dflow}, 6000);  // restarted at the feed it ran at
    EXPECT_TRUE(challenge_units_on_fire().empty());
    // The hook is told once when the fire starts, with its days, and once when it ends, with 0.
    // Day 19 in between adds no call.
    const std::vector<std::pair<std::string, int>> want = {{"Alkylation Plant", 2},
                                                           {"Alkylation Plant", 0}};
    EXPECT_EQ(told, want);

    // A challenge that ends while a unit burns puts the fire out.
    challenge_day_events(c, 18);
    challenge_end_market();
    EXPECT_TRUE(challenge_units_on_fire().empty());
    EXPECT_EQ(told.back(), (std::pair<std::string, int>{"Alkylation Plant", 0}));
    // The hooks are shared, so this one is taken out before another test can set it off.
    sim_hooks().unit_fire = nullptr;
}

// The cut runs on days 2 to 4 and the fire on days 3 to 7, so the cut ends while the unit still
// burns. Its end on day 5 must not bring the capacity back.
TEST_F(ChallengeOnRefinery, AFireOnAUnitWhoseCapacityIsCutKeepsItDown) {
    Challenge c;
    std::string why;
    ASSERT_TRUE(
        parse_challenge("barrelhaven challenge 1\ntitle t\ndays 30\n"
                        "event 2 capacity \"FCC Unit\" 50 3\n"
                        "event 3 fire \"FCC Unit\" 5\n"
                        "goal margin days 1-30 pass 0 best 1 points 1\n",
                        c, &why))
        << why;
    ASSERT_TRUE(challenge_begin(c, &why)) << why;
    Stream* feed = get(unit_ports(the_refinery()->unit_refs[UREF_FCC_UNIT])[0].stream);
    const double before = feed->capacity;
    for (int day = 1; day <= 7; ++day) {
        challenge_day_events(c, day);
        EXPECT_DOUBLE_EQ(double{feed->capacity}, day == 2   ? before / 2
                                                 : day >= 3 ? 0
                                                            : before)
            << day;
    }
    challenge_day_events(c, 8);
    // With both over, the full capacity returns, not the half that stood when the fire broke out.
    EXPECT_DOUBLE_EQ(double{feed->capacity}, before);
}

}  // namespace
}  // namespace bh::test
