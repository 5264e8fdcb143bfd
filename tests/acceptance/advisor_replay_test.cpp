// The Advisor window in whole runs: opened from Refinery > Operating Plan on
// the default refinery, before and after APPLY, on both screens; the
// screenshot read back. The plan is then saved and run by the batch.
#include <gtest/gtest.h>

#include <string>

#include "sim/linear_program.h"
#include "support/game_run.h"

namespace {

using bh::test::Screen;

class AdvisorReplay : public bh::test::GameRunTest {
   protected:
    Screen play(const char* recording, int height) {
        use(recording);
        const bh::test::RunResult r = bh::test::run_game(
            std::string("--headless --no-title --seed 1 --ticks 200 -P ") + recording +
            " --screenshot shot.png");
        EXPECT_EQ(r.status, 1) << r.out;
        Screen s = screen("shot.png");
        EXPECT_EQ(s.pic.height, height);
        return s;
    }
};

// The window's content stands at (16, top).
void check_open(const Screen& s, int top) {
    EXPECT_TRUE(s.shows(16 + 8, top + 4, "Crude  advised:", 0));
    EXPECT_TRUE(s.shows(16 + 8, top + 20, "Unit rate, MBPD", 0));
    EXPECT_TRUE(s.shows(16 + 8, top + 32, "Crude Unit", 0));
    EXPECT_TRUE(s.shows(16 + 320, top + 20, "Gasoline", 0));
    EXPECT_TRUE(s.shows(16 + 8, top + 180, "Net margin", 0));
    EXPECT_TRUE(s.shows(16 + 8, top + 220, "What binds, and what easing it would earn:", 0));
}

TEST_F(AdvisorReplay, OpensFromTheOperatingPlanMenu) {
    const Screen s = play("advisor.rec", 480);
    if (!bh::lp_solver_available()) {
        EXPECT_TRUE(s.shows(16 + 8, 112 + 16, "The planning advisor is not part of this", 0));
        return;
    }
    check_open(s, 112);
    // Nothing runs yet: the running crude unit rate and today's margin are 0.
    EXPECT_TRUE(s.shows(16 + 8 + 27 * 8, 112 + 32, "     0.0", 0));
    EXPECT_TRUE(s.shows(16 + 8 + 26 * 8, 112 + 204, "          $0", 0));
    EXPECT_FALSE(s.shows(16 + 464, 112 + 204, "plan applied", 8));
}

TEST_F(AdvisorReplay, ApplySetsThePlanRunning) {
    if (!bh::lp_solver_available()) GTEST_SKIP() << "built without COIN-OR CLP";
    const Screen s = play("advisor_apply.rec", 480);
    check_open(s, 112);
    EXPECT_TRUE(s.shows(16 + 464, 112 + 204, "plan applied", 8));
    // The crude unit runs what the plan advises: both columns agree.
    int agree = 0;
    for (int x = 0; x < 8 * 8; ++x)
        for (int y = 0; y < 8; ++y)
            agree += (s.index(16 + 8 + 19 * 8 + x, 112 + 32 + y) == 2) ==
                     (s.index(16 + 8 + 27 * 8 + x, 112 + 32 + y) == 0);
    EXPECT_EQ(agree, 8 * 8 * 8);
    EXPECT_FALSE(s.shows(16 + 8 + 27 * 8, 112 + 32, "     0.0", 0));
}

TEST_F(AdvisorReplay, FitsTheSmallScreen) {
    if (!bh::lp_solver_available()) GTEST_SKIP() << "built without COIN-OR CLP";
    bh::test::write_file("barhav.cfg", "e");
    const Screen s = play("advisor_ega.rec", 350);
    check_open(s, 48);
    EXPECT_TRUE(s.shows(16 + 464, 48 + 204, "plan applied", 8));
}

}  // namespace
