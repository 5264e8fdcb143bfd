// `--advise`: the plan printed as text or JSON, saved with --save and then
// run by the batch for 30 simulated days to the margin it forecast.
#include <string>
#include <vector>

#include "base/linear_program.h"
#include "shell/batch_command.h"
#include "store/store_fixture.h"

namespace bh::test {
namespace {

using Advise = StoreTest;

struct Output {
    int status;
    std::string out, err;
};

// Calls run_batch in this process, so what one call leaves in the store is still there for the
// next. No program name goes in front: args[0] is the first option. args is taken by value because
// argv needs writable characters, and the pointers hold until the return.
Output batch(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status = run_batch(static_cast<int>(argv.size()), argv.data());
    const std::string err = ::testing::internal::GetCapturedStderr();
    return {status, ::testing::internal::GetCapturedStdout(), err};
}

// The number after the first `"key": ` at or after `from` in a JSON text.
double number_after(const std::string& json, const std::string& key, std::size_t from = 0) {
    // The quotes and the colon are part of the search, so a longer key that merely contains this
    // one does not match.
    const std::size_t at = json.find("\"" + key + "\": ", from);
    // A missing key, or a `from` of npos, gives a number so low that a check for a positive margin
    // fails by itself.
    if (at == std::string::npos) return -1e300;
    // The 4 is two quotes, a colon and a space: for `rvp` found at 10, the number starts at 10 + 3
    // + 4 = 17. std::stod stops at the first character that cannot belong to the number, such as a
    // comma.
    return std::stod(json.substr(at + key.size() + 4));
}

TEST_F(Advise, PrintsOneJsonDocumentWithTheForecast) {
    if (!lp_solver_available()) GTEST_SKIP() << "built without COIN-OR CLP";
    const Output o = batch({"--advise", "--json"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out.front(), '{');
    EXPECT_EQ(o.out.substr(o.out.size() - 2), "}\n");
    // The four keys below are looked for from this offset on, so one of the same name earlier in
    // the document does not count.
    const std::size_t forecast = o.out.find("\"forecast\": {");
    ASSERT_NE(forecast, std::string::npos) << o.out;
    for (const char* key : {"\"crude\": \"", "\"crude_run_bpd\": ", "\"net_margin_per_bbl\": ",
                            "\"net_margin_per_day\": "})
        EXPECT_NE(o.out.find(key, forecast), std::string::npos) << key;
    for (const char* key :
         {"\"plan\": {", "\"recipe\": [", "\"unit_rates\": [", "\"binding_constraints\": [",
          "\"program\": {", "\"variables\": ", "\"cut_points\": [", "\"shadow_price_per_day\": ",
          "\"holds_for\": ", "\"market\": {\"planned\": \"sales_forecast\"", "\"periods\": {",
          "\"slate\": [", "\"gasoline_quality\": {",
          "\"octane_giveaway\": ", "\"rvp_giveaway\": ", "\"idle\": [", "\"measure\": \"MSCFD\""})
        EXPECT_NE(o.out.find(key), std::string::npos) << key;
    EXPECT_GT(number_after(o.out, "net_margin_per_day", forecast), 0);
}

// --all-sales plans the market the game pays, and each plan names what the
// other market's best earns.
TEST_F(Advise, AllSalesPlansTheMarketTheGamePays) {
    if (!lp_solver_available()) GTEST_SKIP() << "built without COIN-OR CLP";
    const Output within = batch({"--advise", "--json"});
    const Output all = batch({"--advise", "--json", "--all-sales"});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_NE(all.out.find("\"market\": {\"planned\": \"all_sales\""), std::string::npos);
    const double within_day =
        number_after(within.out, "net_margin_per_day", within.out.find("\"forecast\""));
    const double all_day =
        number_after(all.out, "net_margin_per_day", all.out.find("\"forecast\""));
    EXPECT_GT(all_day, within_day);
    // Each run's forecast must agree within 1% with what the other run reports as other_per_day:
    // for 50000 a day, a difference of up to 500 passes.
    EXPECT_NEAR(number_after(within.out, "other_per_day"), all_day, 0.01 * all_day);
    EXPECT_NEAR(number_after(all.out, "other_per_day"), within_day, 0.01 * within_day);
    EXPECT_EQ(batch({"--all-sales"}).status, 2) << "--all-sales belongs to --advise";
}

TEST_F(Advise, TheSavedPlanReachesItsForecastIn30Days) {
    if (!lp_solver_available()) GTEST_SKIP() << "built without COIN-OR CLP";
    const Output plan = batch({"--advise", "--json", "--save", "plan.dat"});
    ASSERT_EQ(plan.status, 0) << plan.err;
    const double forecast =
        number_after(plan.out, "net_margin_per_day", plan.out.find("\"forecast\""));
    const Output run = batch({"--scenario", "plan.dat", "--days", "30", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::size_t margin = run.out.find("\"operating_margin\": {");
    ASSERT_NE(margin, std::string::npos);
    // Margin times feed is compared as a daily figure with the forecast: 4 times 25000 gives
    // 100000, and a forecast of 100000 accepts 95000 to 105000.
    const double reached =
        number_after(run.out, "net_operating_margin", margin) * number_after(run.out, "crude_feed", margin);
    EXPECT_NEAR(reached, forecast, 0.05 * forecast);
}

TEST_F(Advise, TextNamesThePlanAndTheProgram) {
    if (!lp_solver_available()) GTEST_SKIP() << "built without COIN-OR CLP";
    const Output o = batch({"--advise"});
    ASSERT_EQ(o.status, 0) << o.err;
    // rfind from position 0 can match only at the very start, so nothing may be printed before the
    // crude.
    EXPECT_EQ(o.out.rfind("Crude: ", 0), 0u) << o.out;
    for (const char* words : {"Forecast net margin: $", "Binding constraints", "Program: ",
                              "COIN-OR CLP"})
        EXPECT_NE(o.out.find(words), std::string::npos) << words;
}

TEST_F(Advise, RefusesToRunDaysAndSaysWhenTheSolverIsAbsent) {
    const Output days = batch({"--advise", "--days", "3"});
    EXPECT_EQ(days.status, 2);
    EXPECT_NE(days.err.find("--advise plans without running"), std::string::npos) << days.err;
    // The refusal above holds in either build; the rest needs one without the solver, where a plan
    // ends with 3, not the 2 of refused options, and leaves no file.
    if (lp_solver_available()) return;
    const Output o = batch({"--advise", "--save", "plan.dat"});
    EXPECT_EQ(o.status, 3);
    EXPECT_NE(o.err.find(LP_ABSENT_TEXT), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("plan.dat"));
}

}  // namespace
}  // namespace bh::test
