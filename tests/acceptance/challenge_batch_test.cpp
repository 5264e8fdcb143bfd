// The shipped challenges in batch: each is failed by its untouched refinery
// and passed by its shipped solution (a plan in tests/replays/challenges), so
// no later change can make one impossible; and the batch run's refusals.
#include <gtest/gtest.h>

#include <sstream>

#include "support/game_run.h"

namespace bh::test {
namespace {

const char* const SHIPPED[] = {
    "1-first-barrel",         "2-a-month-at-a-margin",     "3-premium-grade",
    "4-heavy-through-a-rise", "5-a-year-with-a-unit-down", "6-the-planners-test"};

// The run's folder holds the data files, the challenges among them.
class ChallengeBatch : public GameRunTest {
   protected:
    void SetUp() override {
        GameRunTest::SetUp();
        for (const char* n : SHIPPED) {
            const std::string f = std::string(n) + ".chl";
            std::filesystem::copy_file(std::filesystem::path(BH_RUN_DIR) / f, dir / f);
        }
    }
};

std::string last_lines(const std::string& out) {
    const std::size_t verdict = out.rfind("\nscore ");
    if (verdict == std::string::npos) return out;
    const std::size_t start = out.rfind('\n', verdict - 1);
    return out.substr(start == std::string::npos ? 0 : start + 1);
}

TEST_F(ChallengeBatch, ListsTheShippedChallengesInOrder) {
    const RunResult r = run_game("--batch --challenge list");
    ASSERT_EQ(r.status, 0) << r.out;
    std::string want;
    for (const char* n : SHIPPED) want += std::string(n) + "\n";
    EXPECT_EQ(r.out, want);
}

TEST_F(ChallengeBatch, EachFailedUntouchedAndPassedByItsSolution) {
    for (const char* name : SHIPPED) {
        const RunResult untouched = run_game(std::string("--batch --challenge ") + name);
        EXPECT_EQ(untouched.status, 1) << name << ": " << untouched.out;
        EXPECT_EQ(last_lines(untouched.out), "failed\nscore 0\n") << name;

        const std::string plan =
            (replays_dir() / "challenges" / (std::string(name) + ".plan")).string();
        const RunResult solved =
            run_game(std::string("--batch --challenge ") + name + " --plan '" + plan + "'");
        EXPECT_EQ(solved.status, 0) << name << ": " << solved.out;
        EXPECT_EQ(last_lines(solved.out).rfind("passed\nscore ", 0), 0u)
            << name << ": " << solved.out;
    }
}

TEST_F(ChallengeBatch, TheHardOneIsNotPassedByAnotherMarketsPlan) {
    // The plan that passes a month at the default market's margin earns far
    // less where the spot market and the low demands hold.
    const std::string plan = (replays_dir() / "challenges" / "2-a-month-at-a-margin.plan").string();
    const RunResult r = run_game("--batch --challenge 6-the-planners-test --plan '" + plan + "'");
    EXPECT_EQ(r.status, 1) << r.out;
}

TEST_F(ChallengeBatch, PremiumBlendedByTheDefaultRecipeIsSoldOffItsGrade) {
    // The blender switched to premium without a recipe for it: the gasoline
    // sold is below premium's octane minimum, and the goal says so.
    write_file(dir / "premium.plan",
               "barrelhaven plan 1\nfeed \"Crude Unit\" 0 60000\ngrade premium\n");
    const RunResult r = run_game("--batch --challenge 3-premium-grade --plan premium.plan");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("  failed Gasoline sold, days 1-30: at most 0 MBbls off spec: 584.90"),
              std::string::npos)
        << r.out;
}

TEST_F(ChallengeBatch, TheAdvisorPlansAroundTheYearsEventsAndForecastsItsGoals) {
    const RunResult r = run_game("--batch --challenge 5-a-year-with-a-unit-down --advise");
    EXPECT_EQ(r.status, 0) << r.out;
    // A period for each change of the market: the FCC Unit down on day 60
    // and back on 90, the crude unit's fire from 130 to 132, the prices on
    // 150 and 200, the hydrocracker's cut from 270 to 299.
    for (const char* period : {"  days 1-59: ", "  days 60-89: ", "  days 90-129: ",
                               "  days 130-132: ", "  days 133-149: ", "  days 150-199: ",
                               "  days 200-269: ", "  days 270-299: ", "  days 300-365: "})
        EXPECT_NE(r.out.find(period), std::string::npos) << period << r.out;
    EXPECT_NE(r.out.find("  meets: Net margin earned, days 1-365"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nforecast score "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\npassed\n"), std::string::npos) << r.out;
}

TEST_F(ChallengeBatch, JsonIsOneDocumentWithTheVerdict) {
    const std::string plan = (replays_dir() / "challenges" / "1-first-barrel.plan").string();
    const RunResult r = run_game("--batch --challenge 1-first-barrel --json --plan '" + plan + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.front(), '{');
    EXPECT_EQ(r.out.substr(r.out.size() - 3), "]}\n");
    EXPECT_NE(r.out.find("\"verdict\": \"passed\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"score\": 150"), std::string::npos) << r.out;  // 900 MBbls of 300..1500
}

TEST_F(ChallengeBatch, RefusalsAreToldAndNeverCrash) {
    write_file(dir / "9-damaged.chl", "barrelhaven challenge 1\ntitle x\ndays 400000\n");
    write_file(dir / "bad.plan", "barrelhaven plan 1\nfeed \"Crude Unit\" 0 lots\n");
    write_file(dir / "tower.plan", "barrelhaven plan 1\nfeed \"Crude Tower\" 0 100\n");
    struct Case {
        std::string args;
        int status;
        const char* told;
    };
    const Case cases[] = {
        {"--batch --challenge 9-damaged", 2, "cannot read the challenge"},
        {"--batch --challenge no-such", 2, "no challenge no-such"},
        {"--batch --challenge ../barhav", 2, "letters, digits and -"},
        {"--batch --challenge 1-first-barrel --plan bad.plan", 2, "line 2: not a value: lots"},
        {"--batch --challenge 1-first-barrel --plan missing.plan", 2, "cannot be opened"},
        {"--batch --challenge 1-first-barrel --plan tower.plan", 2, "no unit of that name"},
        {"--batch --challenge 1-first-barrel --days 3", 2, "challenge's own days"},
        {"--batch --plan bad.plan", 2, "belong to --challenge"},
    };
    for (const Case& k : cases) {
        const RunResult r = run_game(k.args);
        EXPECT_EQ(r.status, k.status) << k.args << ": " << r.out;
        EXPECT_NE(r.out.find(k.told), std::string::npos) << k.args << ": " << r.out;
    }
    // The damaged challenge is listed (it is there) but never run.
    EXPECT_NE(run_game("--batch --challenge list").out.find("9-damaged\n"), std::string::npos);
}

}  // namespace
}  // namespace bh::test
