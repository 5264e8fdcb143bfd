// File > Challenges and the Goals window, played from recordings made under
// rules version 5 (tests/replays/make_replays.py), their screens read back.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/game_run.h"

namespace bh::test {
namespace {

namespace fs = std::filesystem;

// Puts the challenge files into the run's folder, plays a recording there and searches the final
// screenshot for text in a given colour. A test writes its own challenge or score file first,
// since the game sees only what is in the folder when it starts. One helper ends the run with the
// playback, the other by ticks alone; both return the screen to the text search. Colours carry
// meaning in the checks: 2 for what is passed or met, 4 for what is failed or not met.
class ChallengeReplay : public GameRunTest {
   protected:
    // The base class goes first, as the copies need its dir.
    void SetUp() override {
        GameRunTest::SetUp();
        for (const auto& e : fs::directory_iterator(BH_RUN_DIR))
            if (e.path().extension() == ".chl") fs::copy_file(e.path(), dir / e.path().filename());
    }
    Screen played(const std::string& recording) {
        use(recording);
        const RunResult r = run_game("--headless --no-title -P " + recording +
                                     " --quit-after-playback --ticks 400 --screenshot shot.png");
        // EXPECT_ and not ASSERT_, which cannot be used in a function that returns a value; after
        // a wrong status the screenshot is still read.
        EXPECT_EQ(r.status, 1) << r.out;
        return screen("shot.png");
    }
    // A recording that ends with a modal window open, shot after its ticks.
    Screen played_for_ticks(const std::string& recording) {
        use(recording);
        const RunResult r = run_game("--headless --no-title -P " + recording +
                                     " --ticks 300 --screenshot shot.png");
        EXPECT_EQ(r.status, 1) << r.out;
        return screen("shot.png");
    }
    // Whether the text stands anywhere on a text column of the screen.
    static bool shows(const Screen& s, const std::string& text, int colour) {
        return row_of(s, text, colour) >= 0;
    }
    // The row the text stands on, -1 when it is nowhere.
    static int row_of(const Screen& s, const std::string& text, int colour) {
        // Tries each pixel row but only x values that are multiples of 8, so text starting between
        // two columns is not found. The topmost match wins.
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; x += 8)
                if (s.shows(x, y, text, colour)) return y;
        return -1;
    }
};

TEST_F(ChallengeReplay, TheListShowsEachChallengeWithItsState) {
    // Two challenges have a line here; those without one are expected to be listed as "new".
    write_file(dir / "barhav.scr", "1-first-barrel passed 150\n2-a-month-at-a-margin failed\n");
    const Screen s = played("challenge_list.rec");
    struct Row {
        const char* title;
        const char* state;
        int colour;  // the first row is the one picked
    };
    for (const Row& r :
         {Row{"First barrel", "passed 150", 15}, Row{"A month at a margin", "failed", 0},
          Row{"Premium on specification", "new", 0}, Row{"The planner's test", "new", 0}}) {
        const int y = row_of(s, r.title, r.colour);
        EXPECT_GE(y, 0) << r.title;
        bool state = false;
        // The state has to stand on the title's own row and in its colour, so a "failed" beside
        // another challenge does not count. With y at -1 the loop is skipped.
        for (int x = 0; x < 640 && y >= 0 && !state; x += 8)
            state = s.shows(x, y, r.state, r.colour);
        EXPECT_TRUE(state) << r.title << ": " << r.state;
    }
}

TEST_F(ChallengeReplay, AClosedGoalsWindowOpensAgainFromTheList) {
    EXPECT_FALSE(shows(played("goals_closed.rec"), "First barrel: day 0 of 30", 0))
        << "Esc closes it";
    // The same text and colour as above, found this time: it shows that the first check missed
    // them because the window was closed, not because they were misspelt.
    EXPECT_TRUE(shows(played("goals_again.rec"), "First barrel: day 0 of 30", 0));
}

TEST_F(ChallengeReplay, TheGoalsWindowFollowsTheDays) {
    const Screen s = played("challenge_goals.rec");
    EXPECT_TRUE(shows(s, "First barrel: day 18 of 30", 0));
    EXPECT_TRUE(shows(s, "Crude run, days 1-30: at least 300 MBbls", 0));
    // 1080 MBbls in 18 days is 60 a day. The 300 asked for are already exceeded, but the score
    // stays 0 while the goal's 30 days are still running.
    EXPECT_TRUE(shows(s, "  so far 1080 MBbls, score 0", 0));
}

TEST_F(ChallengeReplay, APassIsToldWithItsScoreAndAPlaybackKeepsNoScore) {
    const Screen s = played("challenge_pass.rec");
    EXPECT_TRUE(shows(s, "First barrel: day 30 of 30", 0));
    EXPECT_TRUE(shows(s, "Challenge passed.  Score 200", 2));
    // The test writes no score file itself, so one found here would come from the run.
    EXPECT_FALSE(fs::exists(dir / "barhav.scr"));
}

TEST_F(ChallengeReplay, AFailIsTold) {
    const Screen s = played("challenge_fail.rec");
    EXPECT_TRUE(shows(s, "  failed 0 MBbls, score 0", 4));
    EXPECT_TRUE(shows(s, "Challenge failed.  Score 0", 4));
}

TEST_F(ChallengeReplay, AFireIsReportedAndBurnsUntilTheUnitIsBack) {
    // The leading 0 sorts this challenge ahead of the shipped ones, which start at 1. A fire on
    // day 3 that lasts 50 days keeps the unit down through day 52, inside the 60 days.
    write_file(dir / "0-fire-drill.chl",
               "barrelhaven challenge 1\ntitle Fire drill\ndays 60\n"
               "feed \"Crude Unit\" 0 60000\nevent 3 fire \"Crude Unit\" 50\n"
               "goal crude-run days 1-60 pass 100 best 1000 points 100\n");
    const Screen report = played("challenge_fire.rec");
    // The title may be drawn in either colour; the lines below it are checked in one.
    EXPECT_TRUE(shows(report, "Accident Report", 0) || shows(report, "Accident Report", 15));
    EXPECT_TRUE(shows(report, "Where:  Crude Unit", 0));
    EXPECT_TRUE(shows(report, "        Down for 50 days while it is repaired.", 0));

    // Closed, the plant is in sight again and its ticker tells of the fire.
    const Screen plant = played("fire_plant.rec");
    EXPECT_TRUE(shows(plant, "Fire has broken out in the Crude Unit", 0));
    EXPECT_FALSE(shows(plant, "Accident Report", 0));
}

TEST_F(ChallengeReplay, TheAdvisorPlansTheChallengesPeriodsAndSaysWhichGoalsItMeets) {
    // A challenge whose market changes twice (a fire, then a price) and with
    // one goal no plan reaches.
    write_file(dir / "0-advisor-test.chl",
               "barrelhaven challenge 1\ntitle Advisor test\ndays 40\n"
               "event 10 fire \"FCC Unit\" 5\nevent 20 price premium 20\n"
               "goal margin days 1-40 pass 3 best 6 points 100\n"
               "goal crude-run days 1-40 pass 9000 best 9000 points 10\n");
    const Screen s = played_for_ticks("advisor_goals.rec");
    EXPECT_TRUE(shows(s, "Advisor test, day 1 of 40, planned period by period:", 0));
    // Each change of the market starts a period: the fire on day 10 lasts 5 days, giving 10-14,
    // and the price on day 20 splits the rest into 15-19 and 20-40.
    for (const char* period : {"  Days   1-9 ", "  Days  10-14", "  Days  15-19", "  Days  20-40"})
        EXPECT_TRUE(shows(s, period, 2)) << period;
    EXPECT_TRUE(shows(s, "meets", 2));
    EXPECT_TRUE(shows(s, "Net margin, days 1-40: at least $3.00/bbl on average;", 0));
    // The crude goal asks for 9000 MBbls in 40 days, which is 225 a day.
    EXPECT_TRUE(shows(s, "does not meet", 4));
    // Only the words are compared, so the forecast figure may change.
    EXPECT_TRUE(shows(s, "Forecast score ", 4));

    // MORE turns to the plan's own page.
    const Screen more = played_for_ticks("adv_goals_more.rec");
    // A second run from the start, with the same challenge file still in the folder.
    EXPECT_TRUE(shows(more, "Unit rate, MBPD     Advised Running", 0));
    EXPECT_FALSE(shows(more, "does not meet", 4));
}

TEST_F(ChallengeReplay, StartingOneAsksBeforeAChangedRefineryIsThrownAway) {
    const Screen s = played("challenge_ask.rec");
    EXPECT_TRUE(shows(s, "Start the challenge \"First barrel\" without saving?", 0));
}

}  // namespace
}  // namespace bh::test
