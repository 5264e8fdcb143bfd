// Batch runs: the same steps as the game's clock, and what they print.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "shell/batch_command.h"
#include "sim/batch.h"
#include "sim/report_figures.h"
#include "sim/refinery_fixture.h"
#include "sim/scenario_file.h"
#include "sim/default_refinery.h"
#include "sim/history.h"

namespace bh::test {
namespace {

using BatchTest = RefineryTest;

// Standard output is left alone here, so a test that wants to read it must start the capture
// before this call and collect it after.
int run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return run_batch(static_cast<int>(argv.size()), argv.data());
}

// A refinery that moves: crude is charged and products are asked for, so
// tanks fill, buy and sell over the run.
void make_busy(const char* file) {
    // Starts from a new scenario, so the file is the same whatever the store held before.
    new_scenario();
    for (Ref<Unit> u = the_refinery()->units; u; u = get(u)->next) {
        if (std::strcmp(text(get(u)->name), "Crude Unit") != 0) continue;
        // Port 0 of the Crude Unit is the stream that gets the charge; units with other names are
        // passed over.
        Stream* feed = get(unit_ports(u)[0].stream);
        feed->dflow = 90000;
        feed->flow = 90000;
    }
    // The network is worked out again before the save, so the file holds flows that agree with the
    // new feed.
    network_evaluate();
    std::string reason;
    // A failed ASSERT leaves this helper but not the test that called it, which then goes on and
    // fails at its own load.
    ASSERT_TRUE(obj_save_checked(file, &reason)) << reason;
}

TEST_F(BatchTest, DaysMeanStepsAtTheChosenSpeed) {
    // A step at normal speed is 180 simulated seconds, so a day is 86400 / 180 = 480 steps and 30
    // days are 14400. At ultra 60 steps make a day, 1440 seconds each; at slow half a day takes
    // 600, 72 seconds each.
    EXPECT_EQ(batch_steps_for_days(30, SPEED_NORMAL), 14400);
    EXPECT_EQ(batch_steps_for_days(365, SPEED_NORMAL), 175200);
    EXPECT_EQ(batch_steps_for_days(1, SPEED_ULTRA), 60);
    EXPECT_EQ(batch_steps_for_days(0.5, SPEED_SLOW), 600);
    // A count too large for 64 bits is held at the maximum instead of overflowing in the
    // conversion.
    EXPECT_EQ(batch_steps_for_days(1e300, SPEED_NORMAL), INT64_MAX);
}

TEST_F(BatchTest, SameBytesAsTheGamesClock) {
    make_busy("busy.dat");
    ASSERT_EQ(run({"--scenario", "busy.dat", "--days", "30", "--save", "batch.dat"}), 0);
    const std::string batch = read_file("batch.dat");

    // The game: start-up state, the same scenario, and the timer ticking
    // until the clock has made the same number of steps.
    clock_reset();
    // The batch run has already moved the clock and the tank states in this same process. Both are
    // put back before the load, since anything left over could change the bytes compared below.
    tank_status_reset();
    ASSERT_EQ(obj_load("busy.dat"), 1);
    // 14400 steps, or 2592000 simulated seconds. The loop watches the simulated time rather than
    // counting calls, and it counts on the clock running at 180 seconds a step.
    const std::int64_t steps = 30 * 86400 / 180;
    while (sim_clock().sim_seconds < steps * 180) clock_tick();
    std::string reason;
    ASSERT_TRUE(obj_save_checked("clock.dat", &reason)) << reason;
    const std::string game = read_file("clock.dat");
    // read_file gives an empty string for a missing file, so without this check two missing files
    // would compare as equal.
    ASSERT_FALSE(batch.empty());
    EXPECT_TRUE(batch == game);
    EXPECT_NE(batch, read_file("busy.dat"));  // the run did change the refinery
}

TEST_F(BatchTest, ReportAndJson) {
    testing::internal::CaptureStdout();
    // 480 steps of 180 seconds are exactly one day, which is why the report is dated midnight on
    // Jan 2.
    ASSERT_EQ(run({"--steps", "480", "--report"}), 0);
    const std::string report = testing::internal::GetCapturedStdout();
    EXPECT_NE(report.find("Jan  2, 1992  12:00am"), std::string::npos) << report;
    EXPECT_NE(report.find("Crude Tank"), std::string::npos);
    EXPECT_NE(report.find("1250000.0"), std::string::npos);
    EXPECT_NE(report.find("Gasoline Blender"), std::string::npos);

    testing::internal::CaptureStdout();
    // 10 steps of 1440 seconds are 14400 seconds, so the time in the JSON is 04:00 on the first
    // day.
    ASSERT_EQ(run({"--steps", "10", "--speed", "ultra", "--json"}), 0);
    const std::string json = testing::internal::GetCapturedStdout();
    EXPECT_NE(json.find("\"time\": \"1992-01-01T04:00:00Z\""), std::string::npos) << json;
    EXPECT_NE(json.find("{\"name\": \"Natural Gas Tank\", \"level\": 0, \"low\": 0, "
                        "\"capacity\": 0, \"status\": \"normal\"}"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("{\"name\": \"Crude Unit\", \"throughput\": 0}"), std::string::npos);
    EXPECT_EQ(json.front(), '{');
    EXPECT_EQ(json.substr(json.size() - 2), "}\n");
}

// What standard output holds: with --json one JSON document and nothing
// else, whatever else is asked; without either flag, the text report.
TEST_F(BatchTest, StandardOutputIsOneJsonDocumentOrTheTextReport) {
    // json says which of the two forms the arguments must give; the first two cases ask for both,
    // in either order, and JSON wins.
    struct Case {
        std::vector<std::string> args;
        bool json;
    };
    const Case cases[] = {
        {{"--steps", "2", "--json", "--report"}, true},
        {{"--report", "--steps", "2", "--json"}, true},
        {{"--steps", "2", "--json"}, true},
        {{"--days", "1"}, false},
        {{"--steps", "2", "--report"}, false},
    };
    for (const Case& c : cases) {
        std::string shown;
        // The joined arguments go into the trace, so a failure names the command line that caused
        // it.
        for (const std::string& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        testing::internal::CaptureStdout();
        ASSERT_EQ(run(c.args), 0);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_FALSE(out.empty());
        if (c.json) {
            EXPECT_EQ(out.front(), '{');
            EXPECT_EQ(out.substr(out.size() - 2), "}\n");
            // The search finds the first line that is a lone closing brace, and it must be the
            // last line of the output: in 500 characters, position 497. A second document would
            // put one earlier.
            EXPECT_EQ(out.find("\n}\n"), out.size() - 3) << "one document";
            EXPECT_NE(out.find("\"am_report\""), std::string::npos);
            // Two spaces after the name are the padding of the text table; in JSON a quote follows
            // the name.
            EXPECT_EQ(out.find("Gasoline Blender  "), std::string::npos);
        } else {
            EXPECT_NE(out.find("Crude Tank"), std::string::npos) << out;
            EXPECT_NE(out.find("Operating Margin Report"), std::string::npos);
            // The text report has no braces at all, so one brace is enough to show that JSON was
            // mixed in.
            EXPECT_EQ(out.find('{'), std::string::npos);
        }
    }
}

// A figure as the JSON writes it.
std::string number(double v) {
    // The longest result, with sign, point, 17 digits and a three-digit exponent, is 24
    // characters, so 40 leave room. 17 digits tell any two doubles apart, so comparing the texts
    // compares the exact values.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// Gives the raw text of the first member with this key, or an empty string if there is none. It
// stops at a comma, a brace or a newline, and strings keep their quotes: "level": 0, gives 0, but
// a text with a comma in it is cut short.
std::string member(const std::string& json, const std::string& key) {
    const std::size_t at = json.find("\"" + key + "\": ");
    if (at == std::string::npos) return "";
    const std::size_t from = at + key.size() + 4;
    return json.substr(from, json.find_first_of(",}\n", from) - from);
}

// The reports' figures in the JSON are those the report computations give on
// the scenario the run saved.
TEST_F(BatchTest, TheReportsInTheJsonAreThoseOfTheSavedScenario) {
    make_busy("busy.dat");
    testing::internal::CaptureStdout();
    ASSERT_EQ(run({"--scenario", "busy.dat", "--days", "3", "--save", "out.dat", "--json"}), 0);
    const std::string json = testing::internal::GetCapturedStdout();
    // The present members come first, unchanged; "reports" follows them.
    const std::size_t reports = json.find("\"reports\": {");
    ASSERT_NE(reports, std::string::npos) << json;
    EXPECT_LT(json.find("\"units\": ["), reports);
    // Keys may also occur before the reports, and member takes the first match, so the searches
    // run on this tail.
    const std::string r = json.substr(reports);

    // The figures are computed again from the reloaded file, not from what the run left in memory,
    // so they show that the save holds all that the reports need.
    ASSERT_EQ(obj_load("out.dat"), 1);
    const OperatingMargin m = operating_margin();
    // With no crude run the margin figures are all 0, and comparing zeros would prove little.
    ASSERT_GT(m.crude_feed, 0) << "the run charged crude";
    // Equal positions mean that the first date in the reports is this one, Jan 1 plus three days.
    // member can't be used here, as it would stop at the comma inside the date.
    EXPECT_EQ(r.find("\"date\": \"Jan  4, 1992\","), r.find("\"date\""));
    EXPECT_EQ(member(r, "total_outturn"), number(m.total_outturn));
    EXPECT_EQ(member(r, "products_value"), number(m.products_value));
    EXPECT_EQ(member(r, "gross_margin"), number(m.gross_margin));
    EXPECT_EQ(member(r, "operating_costs"), number(m.operating_costs));
    EXPECT_EQ(member(r, "net_operating_margin"), number(m.net_operating_margin));
    EXPECT_NE(r.find("\"natural_gas\": {\"quantity\": " + number(m.natural_gas.quantity) +
                     ", \"price\": " + number(m.natural_gas.price) + "}"),
              std::string::npos);
    // Index 4 is Diesel in the margin report's products and in the AM report's, so the name and
    // the index must change together.
    EXPECT_NE(r.find("{\"name\": \"Diesel\", \"lv_percent\": " +
                     number(m.products[4].lv_percent) + ", \"price\": " +
                     number(m.products[4].price) + "}"),
              std::string::npos);

    const AmReport a = am_report();
    EXPECT_NE(r.find("\"crude\": {\"name\": \"" + a.crude_name + "\", \"rate\": " +
                     std::to_string(a.crude_rate) + ", \"inventory\": " +
                     std::to_string(a.crude_inventory) + "}"),
              std::string::npos);
    EXPECT_NE(r.find("\"fcc\": {\"rate\": " + std::to_string(a.units[4].rate) +
                     ", \"conversion\": 92, \"inventory\": " +
                     std::to_string(a.units[4].inventory) + "}"),
              std::string::npos);
    // The product rows, in the AM report and again in the product balance.
    const ProductRow& d = a.products[4];
    const std::string diesel = "{\"name\": \"Diesel\", \"rate\": " + std::to_string(d.rate) +
                               ", \"demand\": " + std::to_string(d.demand) +
                               ", \"inventory\": " + std::to_string(d.inventory) + "}";
    // The same row must occur twice, so the second search starts one character after the first
    // match.
    const std::size_t first = r.find(diesel);
    ASSERT_NE(first, std::string::npos) << r;
    EXPECT_NE(r.find(diesel, first + 1), std::string::npos);
    EXPECT_NE(r.find("{\"name\": \"Labor\", \"requested\": 17263, \"funding\": 100, "
                     "\"allocated\": 17263}"),
              std::string::npos);
    EXPECT_EQ(member(r, "net_income"), "13843");
    EXPECT_EQ(member(r, "balance_to_fund"), "1385");
}

TEST_F(BatchTest, ANewScenarioWithoutStepsGivesTheFiguresOfNoCrudeRun) {
    testing::internal::CaptureStdout();
    ASSERT_EQ(run({"--steps", "0", "--json", "--report"}), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    // Although --report is given too, the output is JSON, so it can be cut at the reports like any
    // other.
    const std::string r = out.substr(out.find("\"reports\": {"));
    for (const char* key : {"total_outturn", "products_value", "gross_margin", "operating_costs",
                            "net_operating_margin"})
        EXPECT_EQ(member(r, key), "0") << key;
    // Prices are shown even when nothing was bought or run; the quantities are what fall to 0.
    EXPECT_NE(r.find("\"crude\": {\"name\": \"light\", \"price\": 20}"), std::string::npos);
    EXPECT_NE(r.find("\"mtbe\": {\"quantity\": 0, \"price\": 36}"), std::string::npos);
    // The text: every title, and the lines as the windows show them.
    testing::internal::CaptureStdout();
    ASSERT_EQ(run({"--steps", "0", "--report"}), 0);
    const std::string text = testing::internal::GetCapturedStdout();
    // The newlines at both ends of each text make it match a whole line, so a change in the
    // padding or an extra column fails too.
    for (const char* line :
         {"\nAM Report  --  Jan  1, 1992\n", "\nOperating Margin Report\n", "\nAnnual Report\n",
          "\nPerformance & Profits Allocation\n", "\nProduct Balance\n",
          "\nOperating Expense Budget\n", "\nCapital Budget\n",
          "\n   light                  100.00       20.00\n",
          "\nGross Margin                            0.00\n",
          "\n   REF                    0   Severity =  92 Octane     0\n",
          "\nLabor                   17263          100           17263\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST_F(BatchTest, BadOptionsAreRefused) {
    // A fraction is refused for --steps though batch_steps_for_days accepts half a day. 1e300 days
    // is refused here although that function answers it with the maximum, and giving both --days
    // and --steps is refused even when each is valid by itself.
    const std::vector<std::vector<std::string>> bad = {
        {"--days"},
        {"--days", "-1"},
        {"--days", "ten"},
        {"--steps", "1.5"},
        {"--steps", "99999999999999"},
        {"--days", "1e300"},
        {"--days", "1", "--steps", "2"},
        {"--speed", "warp"},
        {"--frobnicate"},
    };
    for (const auto& args : bad) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(run(args), 2) << args[0];
        EXPECT_NE(testing::internal::GetCapturedStderr().find("usage:"), std::string::npos);
    }
}

TEST_F(BatchTest, MissingScenarioIsReportedAndNothingIsWritten) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--scenario", "nowhere.dat", "--days", "1", "--save", "out.dat"}), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("nowhere.dat"), std::string::npos);
    // An empty string is what read_file gives when the file doesn't exist: the failed load ended
    // the run before its save.
    EXPECT_TRUE(read_file("out.dat").empty());
}

}  // namespace
}  // namespace bh::test

namespace bh::test {
namespace {

// The list starts with one empty part, so there is a last part to add to from the first character
// on. The result has one part more than there are separators: a text ending in one gives a last
// empty part, and an empty text gives one empty part. Quotes have no special meaning.
std::vector<std::string> split(const std::string& s, char by) {
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == by) out.emplace_back();
        else out.back() += c;
    }
    return out;
}

// The CSV of --history holds a header row of names and units and a row an
// hour; its last row, taken at the run's last step, says what the JSON says
// at the same moment.
TEST_F(BatchTest, TheHistoryCsvsLastRowIsTheJsonOfTheSameMoment) {
    make_busy("busy.dat");
    testing::internal::CaptureStdout();
    ASSERT_EQ(run({"--scenario", "busy.dat", "--days", "2", "--json", "--history", "h.csv"}), 0);
    const std::string json = testing::internal::GetCapturedStdout();
    const std::vector<std::string> lines = split(read_file("h.csv"), '\n');
    ASSERT_EQ(lines.size(), 2u + 48u) << "a header, 48 hours and the end of the last line";
    EXPECT_EQ(lines.back(), "");
    const std::vector<std::string> header = split(lines[0], ',');
    ASSERT_EQ(header.size(), 1u + HS_COUNT);
    EXPECT_EQ(header[0], "time");
    EXPECT_EQ(header[1], "Margin ($/Bbl)");
    EXPECT_EQ(header[2], "Crude Run (MBPD)");
    EXPECT_EQ(header[1 + HS_INVENTORY], "Inventory (MBbls)");
    // The first row is taken at the end of the first hour, not at the start; that way the 48th
    // falls on the last step of the run.
    EXPECT_EQ(split(lines[1], ',')[0], "1992-01-01T01:00:00Z");
    // The bound leaves out the empty last part. Stopping at a wrong column count matters because
    // the fields are read by index below.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) ASSERT_EQ(split(lines[i], ',').size(), 1u + HS_COUNT) << i;

    // The last part is empty, so the last row is the one before it.
    const std::vector<std::string> last = split(lines[lines.size() - 2], ',');
    // The time takes column 0, which moves each series one column to the right of its HS_ number.
    auto value = [&](int series) { return std::strtod(last[1 + static_cast<std::size_t>(series)].c_str(), nullptr); };
    auto json_value = [&](const std::string& key) { return std::strtod(member(json, key).c_str(), nullptr); };
    // member keeps the quotes of a JSON string and the CSV has none, so they are added before
    // comparing.
    EXPECT_EQ("\"" + last[0] + "\"", member(json, "time"));
    // Compared as text: both files must write the margin with the same digits, not just nearly the
    // same value.
    EXPECT_EQ(last[1 + HS_MARGIN], member(json, "net_operating_margin"));
    const double feed = json_value("crude_feed");
    ASSERT_GT(feed, 0);
    // The CSV counts in thousands: a feed of 90000 barrels a day is 90 there.
    EXPECT_DOUBLE_EQ(value(HS_CRUDE_RUN), feed / 1000);
    // The products' value is per barrel of crude, so it is multiplied by the feed and then put in
    // thousands: 25 a barrel at 90000 barrels gives 2250.
    EXPECT_DOUBLE_EQ(value(HS_PRODUCTS_SOLD), feed * json_value("products_value") / 1000);
    // price occurs many times in the document, so the text is cut to the margin report and then to
    // its crude before member looks for it.
    const std::string margin = json.substr(json.find("\"operating_margin\""));
    const std::string crude_price = member(margin.substr(margin.find("\"crude\": {\"name\"")), "price");
    EXPECT_DOUBLE_EQ(value(HS_CRUDE_BOUGHT), feed * std::strtod(crude_price.c_str(), nullptr) / 1000);

    // Each product's row of the product balance (rate and demand) and its
    // tank's level.
    const std::string balance = json.substr(json.find("\"product_balance\""));
    // In the order of PRODUCT_NAMES, since one index picks the product's row and its tank; a
    // product put in or moved there needs the same change here.
    const char* tanks[] = {"C3 Tank", "Prem Gaso Tank", "Reg Gaso Tank", "Jet A Tank",
                           "Diesel Tank", "Fuel Oil Tank", "Asphalt Storage"};
    double inventory = 0;
    for (int i = 0; i < REPORT_PRODUCTS; ++i) {
        SCOPED_TRACE(PRODUCT_NAMES[static_cast<std::size_t>(i)]);
        // Cutting the text at the product's name makes its own rate and demand the first that
        // member meets.
        const std::string row = balance.substr(balance.find(std::string("{\"name\": \"") + PRODUCT_NAMES[static_cast<std::size_t>(i)] + "\""));
        // The JSON holds whole numbers where the CSV keeps the fraction, so the CSV value is
        // truncated first; rounding could be off by one.
        EXPECT_EQ(std::to_string(truncated(value(HS_MAKE + i))), member(row, "rate"));
        EXPECT_EQ(std::to_string(truncated(value(HS_DEMAND + i))), member(row, "demand"));
        // Searched from the start of the document, not in the balance, because the levels are
        // listed with the tanks.
        const std::string tank = json.substr(json.find(std::string("{\"name\": \"") + tanks[i] + "\""));
        inventory += std::strtod(member(tank, "level").c_str(), nullptr);
    }
    // The sum here may add the levels in another order than the history does, so a tiny rounding
    // difference is allowed.
    EXPECT_NEAR(value(HS_INVENTORY), inventory / 1000, 1e-9);
    EXPECT_GT(value(HS_INVENTORY), 0);
}

TEST_F(BatchTest, AHistoryFileThatCannotBeWrittenIsReportedWithStatus2) {
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    // 40 steps of 180 seconds are two hours, enough for the history to have rows to write.
    // Standard output is captured as well, to keep the report out of the test log.
    EXPECT_EQ(run({"--steps", "40", "--history", "no/such/dir/h.csv"}), 2);
    ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("barrelhaven: cannot write no/such/dir/h.csv: cannot create file", 0), 0u) << err;
}

}  // namespace
}  // namespace bh::test
