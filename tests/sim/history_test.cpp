// The refinery's history: the figures of a sample against hand-worked values,
// when samples are taken, the daily averages, the bounded rings, and the
// history file's round trip and its damaged forms.
#include "sim/history.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "sim/refinery_fixture.h"
#include "sim/report_figures.h"
#include "sim/scenario_file.h"
#include "support/notices.h"

namespace bh::test {
namespace {

class HistoryTest : public RefineryTest {
   protected:
    void SetUp() override {
        RefineryTest::SetUp();
        history_set_sampling(true);
    }
    static Ref<Unit> tank(int i) { return the_refinery()->tank_refs[i]; }
    static Ref<Unit> unit_at(int i) { return the_refinery()->unit_refs[i]; }

    // Every unit idle and free of running costs; prices set by hand; then
    // 100 MBPD of crude with product inflows of 2, 30, 20, 15, 20, 8 and 5
    // MBPD and product tanks holding 1..7 thousand barrels.
    void hand_worked_refinery() {
        quiet_refinery();
        RefineryRecord* r = the_refinery();
        set_flow(unit_at(UREF_CRUDE_UNIT), 0, 100000);
        const double flows[] = {2000, 30000, 20000, 15000, 20000, 8000, 5000};
        for (int i = 0; i < 7; ++i) {
            set_flow(tank(PRODUCT_TANKS[i]), 0, flows[i]);
            get(tank(PRODUCT_TANKS[i]))->throughput = flows[i];
            set_level(tank(PRODUCT_TANKS[i]), 1000.0 * (i + 1));
        }
        const int demands[] = {3, 40, 25, 10, 30, 6, 4};
        for (int i = 0; i < 7; ++i) get(r->material_refs[PRODUCT_MATERIALS[i]])->rate = static_cast<std::int16_t>(demands[i]);
    }
    static constexpr int PRODUCT_TANKS[7] = {TREF_C3,     TREF_PREM_GASO, TREF_REG_GASO, TREF_JET_A,
                                             TREF_DIESEL, TREF_FUEL_OIL,  TREF_ASPHALT};
    static constexpr int PRODUCT_MATERIALS[7] = {MREF_C3,     MREF_PREM_GASO, MREF_REG_GASO, MREF_JET_A,
                                                 MREF_DIESEL, MREF_FUEL_OIL,  MREF_ASPHALT};
};

HistorySample sample_at(std::int64_t hour, double first) {
    HistorySample s;
    s.hour = hour;
    for (std::size_t i = 0; i < s.values.size(); ++i) s.values[i] = first + static_cast<double>(i);
    return s;
}

TEST_F(HistoryTest, SampleFiguresAgainstHandWorkedValues) {
    hand_worked_refinery();
    const HistorySample s = history_figures(5);
    EXPECT_EQ(s.hour, 5);
    // Products value 25.82 a barrel, crude 20, nothing else bought or spent.
    EXPECT_NEAR(s.values[HS_MARGIN], 5.82, 1e-9);
    EXPECT_NEAR(s.values[HS_CRUDE_RUN], 100.0, 1e-12);
    const double make[] = {2, 30, 20, 15, 20, 8, 5};
    const double demand[] = {3, 40, 25, 10, 30, 6, 4};
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(s.values[static_cast<std::size_t>(HS_MAKE + i)], make[i], 1e-12) << i;
        EXPECT_EQ(s.values[static_cast<std::size_t>(HS_DEMAND + i)], demand[i]) << i;
    }
    EXPECT_NEAR(s.values[HS_INVENTORY], 28.0, 1e-12);  // 1 + 2 + ... + 7
    EXPECT_NEAR(s.values[HS_CRUDE_BOUGHT], 2000.0, 1e-9);   // 100000 × 20 / 1000
    EXPECT_NEAR(s.values[HS_PRODUCTS_SOLD], 2582.0, 1e-9);  // 100000 × 25.82 / 1000
}

TEST_F(HistoryTest, NoCrudeRunGivesNoMoneyFigures) {
    hand_worked_refinery();
    for (double c : {0.0, -5000.0, std::numeric_limits<double>::quiet_NaN()}) {
        set_flow(unit_at(UREF_CRUDE_UNIT), 0, c);
        const HistorySample s = history_figures(0);
        EXPECT_EQ(s.values[HS_CRUDE_RUN], 0) << c;
        EXPECT_EQ(s.values[HS_CRUDE_BOUGHT], 0) << c;
        EXPECT_EQ(s.values[HS_PRODUCTS_SOLD], 0) << c;
        EXPECT_EQ(s.values[HS_MARGIN], 0) << c;
        for (double v : s.values) EXPECT_TRUE(std::isfinite(v));
    }
}

// A sample is taken by the step that reaches a new simulated hour, stamped
// with that hour, whatever the speed.
TEST_F(HistoryTest, TheStepThatReachesAnHourTakesASample) {
    struct Case {
        std::int16_t seconds;
        int steps;
        std::vector<std::int64_t> hours;
    };
    const Case cases[] = {
        {SPEED_NORMAL, 19, {}},
        {SPEED_NORMAL, 20, {1}},
        {SPEED_NORMAL, 41, {1, 2}},
        {SPEED_ULTRA, 5, {1, 2}},  // 1440 s steps reach 01:12 and 02:00
        {SPEED_SLOW, 100, {1, 2}},
    };
    for (const Case& c : cases) {
        clock_reset();
        history().clear();
        sim_clock().seconds_per_step = c.seconds;
        for (int i = 0; i < c.steps; ++i) clock_step();
        std::vector<std::int64_t> got;
        for (std::size_t i = 0; i < history().hourly().size(); ++i) got.push_back(history().hourly().at(i).hour);
        EXPECT_EQ(got, c.hours) << c.seconds << " x " << c.steps;
    }
    // Switched off (a batch run measuring itself), steps take none.
    clock_reset();
    history().clear();
    history_set_sampling(false);
    for (int i = 0; i < 40; ++i) clock_step();
    EXPECT_TRUE(history().hourly().empty());
}

TEST_F(HistoryTest, DailyAveragesOfEachDaysSamples) {
    History h;
    // Day 0: hours 22 and 23 at 10 and 20; day 1: hours 24..26 at 1, 2, 6.
    h.add(sample_at(22, 10));
    h.add(sample_at(23, 20));
    EXPECT_TRUE(h.daily().empty());
    HistorySample partial;
    ASSERT_TRUE(h.partial_day(partial));
    EXPECT_EQ(partial.hour, 0);
    EXPECT_DOUBLE_EQ(partial.values[0], 15);
    h.add(sample_at(24, 1));
    h.add(sample_at(25, 2));
    h.add(sample_at(26, 6));
    ASSERT_EQ(h.daily().size(), 1u);
    EXPECT_EQ(h.daily().at(0).hour, 0);
    EXPECT_DOUBLE_EQ(h.daily().at(0).values[0], 15);
    EXPECT_DOUBLE_EQ(h.daily().at(0).values[3], 18);
    ASSERT_TRUE(h.partial_day(partial));
    EXPECT_EQ(partial.hour, 24);
    EXPECT_DOUBLE_EQ(partial.values[0], 3);
    // A sample not later than the last is no part of the time line.
    h.add(sample_at(26, 100));
    h.add(sample_at(3, 100));
    EXPECT_EQ(h.hourly().size(), 5u);
    EXPECT_DOUBLE_EQ(h.hourly().back().values[0], 6);
}

// The day's profit is the Operating Margin Report's net margin a barrel times
// the crude run, the same figure a history sample keeps.
TEST_F(HistoryTest, TheDaysProfitIsTheReportsMarginTimesTheCrudeRun) {
    hand_worked_refinery();
    const OperatingMargin m = operating_margin();
    EXPECT_NEAR(profit_per_day(), 582000.0, 1e-6);  // 5.82 a barrel × 100000
    EXPECT_NEAR(profit_per_day(), m.net_operating_margin * m.crude_feed, 1e-6);
    EXPECT_NEAR(sample_profit_per_day(history_figures(0)), profit_per_day(), 1e-6);
    set_flow(unit_at(UREF_CRUDE_UNIT), 0, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(profit_per_day(), 0);
}

TEST_F(HistoryTest, CashIsTheOpeningSumAndWhatEachHourEarned) {
    History h;
    EXPECT_EQ(history_cash(h), OPENING_CASH);
    auto at = [](std::int64_t hour, double margin, double run) {
        HistorySample s;
        s.hour = hour;
        s.values[HS_MARGIN] = margin;
        s.values[HS_CRUDE_RUN] = run;
        return s;
    };
    h.add(at(0, 2.0, 48));                                       // 96000 a day: 4000 in its hour
    h.add(at(1, -1.0, 24));                                      // -24000 a day: -1000
    h.add(at(2, std::numeric_limits<double>::quiet_NaN(), 10));  // counts nothing
    EXPECT_DOUBLE_EQ(history_cash(h), OPENING_CASH + 3000);
    // Hours the hourly ring no longer holds still count, once: 100000 a day
    // over every hour; each day ends at its last hour's balance.
    History long_run;
    const std::size_t hours = HISTORY_HOURLY_CAPACITY + 48;
    for (std::size_t i = 0; i < hours; ++i) long_run.add(at(static_cast<std::int64_t>(i), 2.0, 50));
    ASSERT_EQ(long_run.hourly().at(0).hour, 48);
    EXPECT_NEAR(history_cash(long_run), OPENING_CASH + 100000.0 * static_cast<double>(hours) / 24,
                1e-3);
    EXPECT_NEAR(long_run.daily().at(1).cash, OPENING_CASH + 2 * 100000.0, 1e-6);
    HistorySample partial;
    ASSERT_TRUE(long_run.partial_day(partial));
    EXPECT_DOUBLE_EQ(partial.cash, history_cash(long_run));
}

// Figures so large that their sum would pass the largest number (a damaged
// scenario): the cash stops short of it, and the history still saves as a
// file that reads back.
TEST_F(HistoryTest, ACashThatWouldOverflowStaysANumber) {
    History h;
    for (std::int64_t hour = 0; hour < 48; ++hour) {
        HistorySample s;
        s.hour = hour;
        s.values[HS_MARGIN] = 1e300;
        s.values[HS_CRUDE_RUN] = 1e5;  // 1e308 a day
        h.add(s);
    }
    EXPECT_TRUE(std::isfinite(history_cash(h)));
    History back;
    std::int64_t clock = 0;
    std::string why;
    EXPECT_TRUE(back.from_bytes(h.to_bytes(48 * 3600), clock, &why)) << why;
    EXPECT_EQ(history_cash(back), history_cash(h));
}

TEST_F(HistoryTest, MonthsAndYearsBeginAtTheirFirstHour) {
    struct Case {
        std::int64_t hour;
        std::int64_t month, year;
    };
    const Case cases[] = {
        {0, 0, 0},
        {31 * 24 - 1, 0, 0},                       // Jan 31, 23:00
        {31 * 24, 31 * 24, 0},                     // Feb 1
        {(31 + 29) * 24 + 10, 60 * 24, 0},         // Mar 1, 1992 (a leap year), 10:00
        {366 * 24 + 45 * 24, 397 * 24, 366 * 24},  // Feb 15, 1993
    };
    for (const Case& c : cases) {
        EXPECT_EQ(month_start_hour(c.hour), c.month) << c.hour;
        EXPECT_EQ(year_start_hour(c.hour), c.year) << c.hour;
    }
}

// The month's and the year's profit are what the cash gained from their
// first hour on, from the history's start when it began inside them.
TEST_F(HistoryTest, TheProfitOfAMonthIsWhatTheCashGainedInIt) {
    History h;
    EXPECT_EQ(history_earned_from(h, 0), 0);
    auto at = [](std::int64_t hour, double margin) {
        HistorySample s;
        s.hour = hour;
        s.values[HS_MARGIN] = margin;
        s.values[HS_CRUDE_RUN] = 48;  // with a margin of 2: 4000 an hour
        return s;
    };
    // From Jan 30, 00:00 to Feb 2, 05:00; February's hours earn twice as much.
    const std::int64_t feb = 31 * 24;
    for (std::int64_t hour = 29 * 24; hour <= feb + 24 + 5; ++hour)
        h.add(at(hour, hour < feb ? 2 : 4));
    const std::int64_t now = h.hourly().back().hour;
    EXPECT_DOUBLE_EQ(history_earned_from(h, month_start_hour(now)), 30 * 8000.0);
    EXPECT_DOUBLE_EQ(history_earned_from(h, year_start_hour(now)), 48 * 4000.0 + 30 * 8000.0);
    EXPECT_DOUBLE_EQ(history_earned_from(h, year_start_hour(now)), history_cash(h) - OPENING_CASH);
    EXPECT_DOUBLE_EQ(history_earned_from(h, now + 1), 0);
}

TEST_F(HistoryTest, MoneyInAFewCharacters) {
    struct Case {
        double dollars;
        const char* text;
    };
    const Case cases[] = {
        {0, "$0"},           {87.4, "$87"},     {-512, "-$512"},
        {1234, "$1.23k"},    {98765, "$98.8k"}, {412000, "$412k"},
        {-412499, "-$412k"}, {10e6, "$10.0M"},  {9.87e6, "$9.87M"},
        {169.4e6, "$169M"},  {2.5e9, "$2.5B"},  {std::numeric_limits<double>::infinity(), "$0"},
    };
    for (const Case& c : cases) EXPECT_EQ(money_text(c.dollars), c.text) << c.dollars;
}

TEST_F(HistoryTest, RingsKeepTheNewestWithinTheirCapacity) {
    History h;
    const std::int64_t hours = static_cast<std::int64_t>(HISTORY_HOURLY_CAPACITY) + 30;
    for (std::int64_t i = 0; i < hours; ++i) h.add(sample_at(i, static_cast<double>(i)));
    EXPECT_EQ(h.hourly().size(), HISTORY_HOURLY_CAPACITY);
    EXPECT_EQ(h.hourly().at(0).hour, 30);
    EXPECT_EQ(h.hourly().back().hour, hours - 1);
    // Every day but the one being filled is averaged, from the very first.
    EXPECT_EQ(h.daily().size(), static_cast<std::size_t>((hours - 1) / 24));
    EXPECT_EQ(h.daily().at(0).hour, 0);
    EXPECT_DOUBLE_EQ(h.daily().at(0).values[0], 11.5);

    SampleRing small(3);
    for (int i = 0; i < 7; ++i) small.push(sample_at(i, 0));
    EXPECT_EQ(small.size(), 3u);
    EXPECT_EQ(small.at(0).hour, 4);
    EXPECT_EQ(small.back().hour, 6);
}

TEST_F(HistoryTest, FileNameBesideTheScenario) {
    EXPECT_EQ(history_file_name("barhav.dat"), "barhav.hst");
    EXPECT_EQ(history_file_name("REFINE.DAT"), "REFINE.hst");
    EXPECT_EQ(history_file_name("dir/plan"), "dir/plan.hst");
}

// Saving a scenario writes its history and clock beside it; loading it
// brings both back, the clock to the date it was saved at.
TEST_F(HistoryTest, SavedWithTheScenarioAndLoadedWithIt) {
    hand_worked_refinery();
    for (int i = 0; i < 24 * 20 + 7; ++i) clock_step();  // one day, 7 steps
    const std::int64_t saved_at = sim_clock().sim_seconds;
    const std::vector<std::uint8_t> before = history().to_bytes(saved_at);
    ASSERT_EQ(history().hourly().size(), 24u);
    ASSERT_EQ(history().daily().size(), 1u);
    ASSERT_TRUE(obj_save_checked("plant.dat", nullptr));
    EXPECT_FALSE(read_file("plant.hst").empty());

    for (int i = 0; i < 100; ++i) clock_step();
    new_scenario();
    EXPECT_TRUE(history().hourly().empty());
    ASSERT_EQ(obj_load_checked("plant.dat", nullptr), 1);
    EXPECT_EQ(sim_clock().sim_seconds, saved_at);
    EXPECT_EQ(sim_clock().clock_day, 2);
    EXPECT_EQ(history().to_bytes(saved_at), before);
    // The time line carries on from there.
    for (int i = 0; i < 20; ++i) clock_step();
    EXPECT_EQ(history().hourly().size(), 25u);
    EXPECT_EQ(history().hourly().back().hour, 25);
}

// A history that cannot be written costs only the history; the failure is
// told once (a directory stands where the file would go), not at every save,
// until a write succeeds again.
TEST_F(HistoryTest, AFailedWriteIsToldOnceUntilAWriteSucceeds) {
    std::filesystem::create_directory("plant.hst");
    ASSERT_TRUE(obj_save_checked("plant.dat", nullptr));
    const std::string told = test::notice_told();
    EXPECT_NE(told.find("The history plant.hst was not saved"), std::string::npos) << told;
    EXPECT_EQ(test::notice_told(), "");
    ASSERT_TRUE(obj_save_checked("plant.dat", nullptr));
    EXPECT_EQ(test::notice_told(), "") << "the same failure again is not told twice";

    std::filesystem::remove("plant.hst");
    ASSERT_TRUE(obj_save_checked("plant.dat", nullptr));
    EXPECT_TRUE(std::filesystem::is_regular_file("plant.hst"));
    EXPECT_EQ(test::notice_told(), "");
    std::filesystem::remove("plant.hst");
    std::filesystem::create_directory("plant.hst");
    ASSERT_TRUE(obj_save_checked("plant.dat", nullptr));
    EXPECT_NE(test::notice_told(), "") << "a new failure after a success is told";
    std::filesystem::remove("plant.hst");
}

TEST_F(HistoryTest, AScenarioWithoutHistoryKeepsTheRunningClock) {
    ASSERT_TRUE(obj_save_checked("plant.dat", nullptr));
    std::filesystem::remove("plant.hst");
    for (int i = 0; i < 50; ++i) clock_step();
    const std::int64_t now = sim_clock().sim_seconds;
    ASSERT_EQ(obj_load_checked("plant.dat", nullptr), 1);
    EXPECT_EQ(sim_clock().sim_seconds, now);
    EXPECT_TRUE(history().hourly().empty());
}

std::uint64_t fnv1a(const std::string& s) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char b : s) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}
// Puts a fresh checksum on an edited file, so that only the edit is wrong.
std::string resealed(std::string f) {
    f.resize(f.size() - 8);
    const std::uint64_t h = fnv1a(f);
    f.append(reinterpret_cast<const char*>(&h), 8);
    return f;
}
void put64(std::string& s, std::size_t at, std::uint64_t v) { std::memcpy(s.data() + at, &v, 8); }
void put_double(std::string& s, std::size_t at, double d) { std::memcpy(s.data() + at, &d, 8); }

// Offsets in the file: magic 8, series count 4, clock 8, counts 4 + 4, the
// day being filled 8 + 4 + sums; then samples of an hour and the figures.
constexpr std::size_t AT_SERIES = 8, AT_CLOCK = 12, AT_HOURS = 20;
// A sample: its hour, its figures and the cash after it.
constexpr std::size_t AT_SAMPLES = 40 + 8 * HS_COUNT, SAMPLE = 8 + 8 * HS_COUNT + 8;
constexpr std::size_t AT_DAYS = AT_HOURS + 4;

std::vector<std::uint8_t> bytes_of(const std::string& s) {
    return {s.begin(), s.end()};
}
std::string to_string(const std::vector<std::uint8_t>& b) {
    return {b.begin(), b.end()};
}

// A history file as the versions before wrote it: samples of one figure
// fewer (no gasoline off its grade) and without their cash ("BHHIST02"),
// and before that without the scenario's checksum ("BHHIST01").
std::string older_file(const std::string& f, bool paired) {
    constexpr std::size_t OLD_N = HS_COUNT_BEFORE_OFF_GRADE;
    std::uint32_t hours = 0, days = 0;
    std::memcpy(&hours, f.data() + AT_HOURS, 4);
    std::memcpy(&days, f.data() + AT_DAYS, 4);
    std::string out = f.substr(0, 40) + f.substr(40, 8 * OLD_N);
    std::memcpy(out.data(), paired ? HISTORY_MAGIC_NO_CASH : HISTORY_MAGIC_UNPAIRED, 8);
    out[AT_SERIES] = static_cast<char>(OLD_N);
    for (std::size_t i = 0; i < std::size_t{hours} + days; ++i)
        out += f.substr(AT_SAMPLES + i * SAMPLE, 8 + 8 * OLD_N);
    if (paired) out += f.substr(f.size() - 16, 8);
    out.resize(out.size() + 8);
    return resealed(out);
}

TEST_F(HistoryTest, AForeignOrDamagedFileMeansAnEmptyHistory) {
    hand_worked_refinery();
    for (int i = 0; i < 24 * 20 + 7; ++i) clock_step();
    ASSERT_TRUE(obj_save_checked("plant.dat", nullptr));
    const std::string good = read_file("plant.hst");
    ASSERT_GT(good.size(), AT_SAMPLES + 3 * SAMPLE);

    struct Case {
        const char* what;
        std::string file;
        const char* reason;
    };
    std::vector<Case> cases;
    auto edited = [&](auto edit) {
        std::string f = good;
        edit(f);
        return resealed(f);
    };
    cases.push_back({"empty", "", "not a history file"});
    cases.push_back({"a scenario", read_file("plant.dat"), "not a history file"});
    cases.push_back({"header cut", good.substr(0, 30), "file ends inside its header"});
    cases.push_back({"cut short", good.substr(0, good.size() - 9), "file length does not match its counts"});
    cases.push_back({"one more byte", good + "x", "file length does not match its counts"});
    {
        std::string f = good;
        f[AT_SAMPLES + SAMPLE + 12] ^= 0x40;
        cases.push_back({"a flipped bit", f, "damaged history: checksum does not match"});
    }
    cases.push_back({"other figures", edited([](std::string& f) { f[AT_SERIES] = 5; }),
                     "kept with another set of figures"});
    cases.push_back({"huge count", edited([](std::string& f) { put64(f, AT_HOURS, 0xFFFFFFFFull); }),
                     "more samples than a history holds"});
    cases.push_back({"out of order", edited([](std::string& f) { put64(f, AT_SAMPLES + SAMPLE, 0); }),
                     "damaged history: samples out of order"});
    cases.push_back({"not a number", edited([](std::string& f) {
                         put_double(f, AT_SAMPLES + 8, std::numeric_limits<double>::quiet_NaN());
                     }),
                     "damaged history: a figure that is not a number"});
    cases.push_back({"clock before samples", edited([](std::string& f) { put64(f, AT_CLOCK, 3600); }),
                     "damaged history: samples later than its clock"});
    cases.push_back({"clock before the calendar", edited([](std::string& f) { put64(f, AT_CLOCK, ~0ull); }),
                     "damaged history: a clock before the calendar"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("db.log");
        trace_open();
        write_file("plant.hst", c.file);
        for (int i = 0; i < 3; ++i) clock_step();
        const std::int64_t now = sim_clock().sim_seconds;
        std::string reason;
        std::int64_t clock = 0;
        History probe;
        EXPECT_FALSE(probe.from_bytes(std::span(reinterpret_cast<const std::uint8_t*>(c.file.data()), c.file.size()),
                                      clock, &reason));
        EXPECT_EQ(reason, c.reason);
        // The scenario loads all the same, with an empty history and the
        // clock where it stood, and the trace log says why.
        ASSERT_EQ(obj_load_checked("plant.dat", nullptr), 1);
        EXPECT_TRUE(history().hourly().empty());
        EXPECT_TRUE(history().daily().empty());
        EXPECT_EQ(sim_clock().sim_seconds, now);
        trace_close();
        EXPECT_NE(read_file("db.log").find("history plant.hst not loaded, starting an empty one: " +
                                           std::string(c.reason)),
                  std::string::npos);
        // Kept aside whole, where the next save cannot reach it, and told.
        EXPECT_FALSE(std::filesystem::exists("plant.hst"));
        EXPECT_EQ(read_file("plant.hst.bad"), c.file);
        EXPECT_EQ(history_take_load_problem(),
                  "The Trends history and the date of plant.dat could not be read.\n"
                  "The refinery carries on from today's date; kept as plant.hst.bad");
        EXPECT_EQ(history_take_load_problem(), "") << "told once";
        std::filesystem::remove("plant.hst.bad");
    }
    // The good file still loads.
    write_file("plant.hst", good);
    ASSERT_EQ(obj_load_checked("plant.dat", nullptr), 1);
    EXPECT_EQ(history().hourly().size(), 24u);
}

// A scenario and its history are one save: a history beside another save of
// the same name (an older copy, or a kill between the two renames) is never
// taken, and a second one refused finds the first kept aside.
TEST_F(HistoryTest, AHistoryIsTakenOnlyBesideTheScenarioItWasSavedWith) {
    hand_worked_refinery();
    for (int i = 0; i < 24 * 20 + 7; ++i) clock_step();
    ASSERT_TRUE(obj_save_checked("plant.dat", nullptr));
    const std::string old_scenario = read_file("plant.dat");
    const std::string old_history = read_file("plant.hst");
    for (int i = 0; i < 40; ++i) clock_step();
    ASSERT_TRUE(obj_save_checked("plant.dat", nullptr));
    const std::string new_history = read_file("plant.hst");
    ASSERT_NE(old_scenario, read_file("plant.dat"));

    // The new history beside the old scenario, and the old beside the old.
    write_file("plant.dat", old_scenario);
    const std::int64_t now = sim_clock().sim_seconds;
    ASSERT_EQ(obj_load_checked("plant.dat", nullptr), 1);
    EXPECT_TRUE(history().hourly().empty());
    EXPECT_EQ(sim_clock().sim_seconds, now) << "the clock is not set from another save's history";
    EXPECT_NE(history_take_load_problem(), "");
    EXPECT_EQ(read_file("plant.hst.bad"), new_history);
    write_file("plant.hst", new_history);
    ASSERT_EQ(obj_load_checked("plant.dat", nullptr), 1);
    EXPECT_EQ(read_file("plant.hst.bad2"), new_history) << "the first one kept stays";
    EXPECT_EQ(read_file("plant.hst.bad"), new_history);
    history_take_load_problem();

    write_file("plant.hst", old_history);
    ASSERT_EQ(obj_load_checked("plant.dat", nullptr), 1);
    EXPECT_EQ(history().hourly().size(), 24u);
    EXPECT_EQ(history_take_load_problem(), "");
}

// Histories written by the versions before are still read: their cash is
// worked out again from their samples, as those versions worked it out.
TEST_F(HistoryTest, AHistoryOfEarlierVersionsIsStillRead) {
    // A day and some hours that earned 4000 an hour, then 2000.
    for (std::int64_t hour = 1; hour <= 30; ++hour) {
        HistorySample s;
        s.hour = hour;
        s.values[HS_MARGIN] = hour < 20 ? 2 : 1;
        s.values[HS_CRUDE_RUN] = 48;
        history().add(s);
    }
    sim_clock().sim_seconds = 30 * 3600 + 600;
    ASSERT_TRUE(obj_save_checked("plant.dat", nullptr));
    const std::int64_t saved_at = sim_clock().sim_seconds;
    const double cash = history_cash(history());
    ASSERT_DOUBLE_EQ(cash, OPENING_CASH + 19 * 4000 + 11 * 2000);
    const std::string today = read_file("plant.hst");
    for (const bool paired : {true, false}) {
        SCOPED_TRACE(paired ? "BHHIST02" : "BHHIST01");
        write_file("plant.hst", older_file(today, paired));
        for (int i = 0; i < 30; ++i) clock_step();
        ASSERT_EQ(obj_load_checked("plant.dat", nullptr), 1);
        EXPECT_EQ(history_take_load_problem(), "");
        EXPECT_EQ(sim_clock().sim_seconds, saved_at);
        EXPECT_EQ(history().hourly().size(), 30u);
        EXPECT_DOUBLE_EQ(history_cash(history()), cash);
        EXPECT_DOUBLE_EQ(history().daily().at(0).cash, history().hourly().at(22).cash);
        // Saved again, it is today's file, the same as if never old.
        EXPECT_EQ(history().to_bytes(saved_at, scenario_checksum(bytes_of(read_file("plant.dat")))),
                  bytes_of(today));
    }
}

// An old history longer than the hourly samples: the days before them count
// at their daily averages, then every hour.
TEST_F(HistoryTest, AnOldLongHistoryCountsItsOldestDaysAtTheirAverages) {
    History h;
    for (std::size_t i = 0; i < HISTORY_HOURLY_CAPACITY + 72; ++i) {
        HistorySample s;
        s.hour = static_cast<std::int64_t>(i);
        s.values[HS_MARGIN] = 1;
        s.values[HS_CRUDE_RUN] = (i / 24) % 2 ? 30 : 10;  // 10000 or 30000 a day
        h.add(s);
    }
    const std::string today = to_string(h.to_bytes(h.hourly().back().hour * 3600));
    History old;
    std::int64_t clock = 0;
    std::string why;
    ASSERT_TRUE(old.from_bytes(bytes_of(older_file(today, true)), clock, &why)) << why;
    EXPECT_NEAR(history_cash(old), history_cash(h), 1e-3);
    EXPECT_NEAR(old.daily().at(2).cash, OPENING_CASH + 50000, 1e-6);
    EXPECT_DOUBLE_EQ(old.daily().back().cash, old.hourly().at(old.hourly().size() - 24 - 1).cash);
}

TEST_F(HistoryTest, AHistoryWrittenBeforeTheOffGradeFigureIsStillRead) {
    hand_worked_refinery();
    for (int i = 0; i < 24 * 3 + 5; ++i) clock_step();
    ASSERT_TRUE(obj_save_checked("plant.dat", nullptr));
    const std::int64_t saved_at = sim_clock().sim_seconds;
    const std::vector<HistorySample> kept(&history().hourly().at(0), &history().hourly().at(0) + 1);
    const std::size_t hours = history().hourly().size(), days = history().daily().size();
    // The same file as a build before the off-grade figure wrote it.
    const std::size_t old_n = HS_COUNT_BEFORE_OFF_GRADE;
    write_file("plant.hst", older_file(read_file("plant.hst"), true));

    for (int i = 0; i < 30; ++i) clock_step();
    ASSERT_EQ(obj_load_checked("plant.dat", nullptr), 1);
    EXPECT_EQ(history_take_load_problem(), "");
    EXPECT_EQ(sim_clock().sim_seconds, saved_at);
    ASSERT_EQ(history().hourly().size(), hours);
    ASSERT_EQ(history().daily().size(), days);
    EXPECT_EQ(history().hourly().at(0).hour, kept[0].hour);
    for (std::size_t i = 0; i < old_n; ++i)
        EXPECT_EQ(history().hourly().at(0).values[i], kept[0].values[i]) << i;
    EXPECT_EQ(history().hourly().back().values[HS_OFF_GRADE], 0);
    // Saved again it is a history of today's figures, read back the same.
    const std::vector<std::uint8_t> now = history().to_bytes(saved_at);
    History again;
    std::int64_t clock = 0;
    std::string why;
    ASSERT_TRUE(again.from_bytes(now, clock, &why)) << why;
    EXPECT_EQ(again.to_bytes(saved_at), now);
}

TEST_F(HistoryTest, GasolineOffItsSpecificationIsSampled) {
    RefineryRecord* r = the_refinery();
    const Ref<Unit> blender = r->unit_refs[UREF_GASOLINE_BLENDER];
    std::span<UnitParameter> p = unit_params(blender);
    Stream* premium_out = get(unit_ports(blender)[9].stream);
    Stream* regular_out = get(unit_ports(blender)[8].stream);
    ASSERT_TRUE(premium_out && regular_out);
    premium_out->flow = 20000;
    regular_out->flow = 7000;
    r->premium_octane_spec = 91;
    r->premium_rvp_spec = 11;
    struct Case {
        int grade;
        double octane, rvp;
        double off_grade;  // MBPD
    };
    const Case cases[] = {
        {1, 91.0, 11.0, 0},    // at the limits: on specification
        {1, 90.96, 11.04, 0},  // as the screen shows them, still at the limits
        {1, 90.9, 10.0, 20},   // octane 0.1 below the minimum
        {1, 95.0, 11.1, 20},   // vapour pressure 0.1 above the maximum
        {0, 88.0, 10.0, 0},    // regular against its own specification
        {0, 86.9, 10.0, 7},
    };
    for (const Case& k : cases) {
        p[3].value = k.grade;
        p[0].value = k.octane;
        p[1].value = k.rvp;
        EXPECT_NEAR(history_figures(1).values[HS_OFF_GRADE], k.off_grade, 1e-9)
            << k.grade << " " << k.octane << " " << k.rvp;
    }
    premium_out->flow = 0;
    p[3].value = 1;
    p[0].value = 80;
    EXPECT_EQ(history_figures(1).values[HS_OFF_GRADE], 0);  // nothing sold, nothing off
}

}  // namespace
}  // namespace bh::test
