// Batch runs: the same steps as the game's clock, and what they print.
#include <cstdint>
#include <string>
#include <vector>

#include "sim/batch.h"
#include "sim_time/refinery_fixture.h"
#include "store/scenario_file.h"

namespace bh::test {
namespace {

using BatchTest = RefineryTest;

// Takes the strings by value: run_batch gets pointers into them, so they must be writable and
// outlive the call. The list holds options only, with no program name in front and no null pointer
// at the end.
int run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return run_batch(static_cast<int>(argv.size()), argv.data());
}

// A refinery that moves: crude is charged and products are asked for, so
// tanks fill, buy and sell over the run.
void make_busy(const char* file) {
    // Sets the first port's stream of the Crude Unit to 90000, in both flow fields, and evaluates
    // the network so the other streams follow before the save.
    new_scenario();
    for (Ref<Unit> u = the_refinery()->units; u; u = get(u)->next) {
        if (std::strcmp(text(get(u)->name), "Crude Unit") != 0) continue;
        Stream* feed = get(unit_ports(u)[0].stream);
        feed->dflow = 90000;
        feed->flow = 90000;
    }
    network_evaluate();
    std::string reason;
    // A failed ASSERT leaves only this helper, not the test that called it; the caller goes on and
    // fails at its own checks.
    ASSERT_TRUE(obj_save_checked(file, &reason)) << reason;
}

// The figures give the simulated time per step: 30 * 86400 / 14400 = 180 seconds at normal speed,
// 1440 at ultra and 43200 / 600 = 72 at slow. A count too large for 64 bits stops at INT64_MAX.
TEST_F(BatchTest, DaysMeanStepsAtTheChosenSpeed) {
    EXPECT_EQ(batch_steps_for_days(30, SPEED_NORMAL), 14400);
    EXPECT_EQ(batch_steps_for_days(365, SPEED_NORMAL), 175200);
    EXPECT_EQ(batch_steps_for_days(1, SPEED_ULTRA), 60);
    EXPECT_EQ(batch_steps_for_days(0.5, SPEED_SLOW), 600);
    EXPECT_EQ(batch_steps_for_days(1e300, SPEED_NORMAL), INT64_MAX);
}

TEST_F(BatchTest, SameBytesAsTheGamesClock) {
    make_busy("busy.dat");
    ASSERT_EQ(run({"--scenario", "busy.dat", "--days", "30", "--save", "batch.dat"}), 0);
    const std::string batch = read_file("batch.dat");

    // The game: start-up state, the same scenario, and the timer ticking
    // until the clock has made the same number of steps.
    clock_reset();
    tank_status_reset();
    ASSERT_EQ(obj_load("busy.dat"), 1);
    // 14400 steps, the number the batch run makes for 30 days at normal speed. The loop below
    // watches simulated time and not the number of ticks, so a tick need not make exactly one
    // step.
    const std::int64_t steps = 30 * 86400 / 180;
    while (sim_clock().sim_seconds < steps * 180) clock_tick();
    std::string reason;
    ASSERT_TRUE(obj_save_checked("clock.dat", &reason)) << reason;
    const std::string game = read_file("clock.dat");
    // Two files that were both missing would read as equal empty strings, so the comparison needs
    // this first.
    ASSERT_FALSE(batch.empty());
    EXPECT_TRUE(batch == game);
    EXPECT_NE(batch, read_file("busy.dat"));  // the run did change the refinery
}

TEST_F(BatchTest, ReportAndJson) {
    testing::internal::CaptureStdout();
    // 480 steps of 180 seconds are 86400, exactly one day, which is why the report shows midnight
    // on January 2.
    ASSERT_EQ(run({"--steps", "480", "--report"}), 0);
    const std::string report = testing::internal::GetCapturedStdout();
    EXPECT_NE(report.find("Jan  2, 1992  12:00am"), std::string::npos) << report;
    EXPECT_NE(report.find("Crude Tank"), std::string::npos);
    EXPECT_NE(report.find("1250000.0"), std::string::npos);
    EXPECT_NE(report.find("Gasoline Blender"), std::string::npos);

    testing::internal::CaptureStdout();
    // Ten ultra steps of 1440 seconds are four hours. The expected 04:00 on January 1 also shows
    // that this run starts afresh and doesn't go on from the one before.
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

// Covers a missing value, a negative or unreadable one, a fraction of a step, numbers that parse
// but are too large, two lengths at once, and unknown names. Each must end with status 2 and the
// usage text.
TEST_F(BatchTest, BadOptionsAreRefused) {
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
    // read_file answers an empty string for a file that isn't there, so this shows that no result
    // was saved.
    EXPECT_TRUE(read_file("out.dat").empty());
}

}  // namespace
}  // namespace bh::test
