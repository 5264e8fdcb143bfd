// The Advisor window in whole runs: opened from Refinery > Operating Plan on
// the default refinery, before and after APPLY, on both screens; the
// screenshot read back. The plan is then saved and run by the batch.
#include <gtest/gtest.h>

#include <string>

#include "base/linear_program.h"
#include "sim/default_refinery.h"
#include "sim/model.h"
#include "sim/scenario_file.h"
#include "store/store.h"
#include "support/game_run.h"
#include "units/unit_io.h"
#include "units/unit_routines.h"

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

// Under rules version 2 the window is a row taller, its content at (16, 112)
// on the 640 x 480 screen and (16, 48) on the 640 x 350 one (as before), and says which
// market it plans and what the other would earn.
void check_today(const Screen& s, int top) {
    check_open(s, top);
    EXPECT_TRUE(s.shows(16 + 8, top + 44, "H2 Plant, MMSCFD", 0))
        << "natural gas in its own measure";
    EXPECT_TRUE(
        s.shows(16 + 8, top + 162, "Within the sales forecast. Sold all, as the game pays: $", 0));
    EXPECT_TRUE(s.shows(16 + 320 + 8, top + 184 + 4, "MARKET", 0));
    EXPECT_TRUE(s.shows(16 + 408 + 8, top + 184 + 4, "MORE", 0));
    EXPECT_TRUE(s.shows(16 + 480 + 8, top + 184 + 4, "APPLY", 0));
}

TEST_F(AdvisorReplay, TodaysWindowSaysWhichMarketItPlans) {
    if (!bh::lp_solver_available()) GTEST_SKIP() << "built without COIN-OR CLP";
    const Screen s = play("advisor2.rec", 480);
    check_today(s, 112);
    EXPECT_FALSE(s.shows(16 + 464, 112 + 204, "plan applied", 8));
    // The cut points planned: the default refinery earns $352,246 a day.
    EXPECT_TRUE(s.shows(16 + 8 + 12 * 8, 112 + 204, "      $352,246", 2));
}

TEST_F(AdvisorReplay, TodaysApplyOnBothScreens) {
    if (!bh::lp_solver_available()) GTEST_SKIP() << "built without COIN-OR CLP";
    const Screen s = play("advisor2_apply.rec", 480);
    check_today(s, 112);
    EXPECT_TRUE(s.shows(16 + 464, 112 + 204, "plan applied", 8));
    bh::test::write_file("barhav.cfg", "e");
    const Screen ega = play("advisor2_ega.rec", 350);
    check_today(ega, 48);
    EXPECT_TRUE(ega.shows(16 + 464, 48 + 204, "plan applied", 8));
}

// MORE shows the cut points with the slate and the giveaway; MARKET and MORE
// twice the plan the game pays for, and the limits with their ranges.
TEST_F(AdvisorReplay, MarketAndMorePages) {
    if (!bh::lp_solver_available()) GTEST_SKIP() << "built without COIN-OR CLP";
    const Screen cuts = play("advisor_cutpage.rec", 480);
    EXPECT_TRUE(cuts.shows(16 + 8, 112 + 20, "Cut point, F  pixels Advised Running", 0));
    EXPECT_TRUE(cuts.shows(16 + 8, 112 + 44, "HSR gaso        -8", 0));
    EXPECT_TRUE(cuts.shows(16 + 8 + 19 * 8, 112 + 44, "     250", 2));
    EXPECT_TRUE(cuts.shows(16 + 376, 112 + 20, "Product, MBPD  Plan Demand", 0));
    const Screen limits = play("advisor_pages.rec", 480);
    EXPECT_TRUE(limits.shows(16 + 8, 112 + 20, "At the margin, each binding limit earns:", 0));
    EXPECT_TRUE(limits.shows(16 + 8, 112 + 162,
                             "Every barrel sold, as the game pays. Within the forecast: $352,246",
                             0));
    EXPECT_TRUE(limits.shows(16 + 8 + 12 * 8, 112 + 204, "      $506,376", 2));
}

// APPLY with the crude unit's window open: the cut chart's boundaries move to
// the plan's, its cutpoint list shows their temperatures, and the saved
// scenario holds them.
TEST_F(AdvisorReplay, ApplyMovesTheCutChart) {
    if (!bh::lp_solver_available()) GTEST_SKIP() << "built without COIN-OR CLP";
    use("advisor_cuts.rec");
    const bh::test::RunResult r = bh::test::run_game(
        "--headless --no-title --seed 1 --ticks 200 --open-unit \"Crude Unit\" -P advisor_cuts.rec "
        "--screenshot shot.png");
    EXPECT_EQ(r.status, 1) << r.out;
    const Screen s = screen("shot.png");
    // The same, then File > Save (which closes the unit windows).
    use("s_advisor2.rec");
    EXPECT_EQ(
        bh::test::run_game("--headless --no-title --seed 1 -P s_advisor2.rec --quit-after-playback")
            .status,
        1);
    bh::unit_types_clear();
    bh::register_unit_routines();
    ASSERT_EQ(bh::obj_load("barhav.dat"), 1);
    const bh::Ref<bh::Unit> cu = bh::the_refinery()->unit_refs[bh::UREF_CRUDE_UNIT];
    const double planned[8] = {0, 0, 0, -8, 9, 7, 9, 6};
    for (int k = 2; k <= 7; ++k) EXPECT_EQ(bh::param_value(cu, k), planned[k]) << k;
    // The crude unit's window, its content from (96, 96): the cutpoint list.
    EXPECT_TRUE(
        s.shows(96 + 64, 96 + 112 + 12, " 250 HSR gaso", bh::port_material(cu, 3)->colour & 15));
    EXPECT_TRUE(s.shows(96 + 64, 96 + 112 + 24, " 640 jet", bh::port_material(cu, 4)->colour & 15));
    const int hsr = bh::port_material(cu, 3)->colour & 15;
    bh::unit_types_clear();
    // On the small screen the crude unit's content stands at (96, 32).
    bh::test::write_file("barhav.cfg", "e");
    use("advisor_cuts_e.rec");
    EXPECT_EQ(
        bh::test::run_game("--headless --no-title --seed 1 --ticks 200 --open-unit \"Crude Unit\" "
                           "-P advisor_cuts_e.rec --screenshot small.png")
            .status,
        1);
    EXPECT_TRUE(screen("small.png").shows(96 + 64, 32 + 112 + 12, " 250 HSR gaso", hsr));
}

// A million barrels of light crude in the tank: the plan runs it first and
// says for how long, then the advised crude.
TEST_F(AdvisorReplay, TheCrudeInTheTankComesFirst) {
    if (!bh::lp_solver_available()) GTEST_SKIP() << "built without COIN-OR CLP";
    bh::unit_types_clear();
    bh::register_unit_routines();
    bh::new_scenario();
    bh::RefineryRecord* root = bh::the_refinery();
    root->crude = bh::list_items(root->crudes)[0];
    bh::unit_params(root->tank_refs[bh::TREF_CRUDE])[0].value = 1000000;
    bh::obj_save("barhav.dat");
    bh::unit_types_clear();
    const Screen s = play("advisor2.rec", 480);
    EXPECT_TRUE(s.shows(16 + 8, 112 + 4, "Crude  advised: light, then heavy", 0));
    EXPECT_TRUE(s.shows(16 + 8, 112 + 260, "light in the tank: ", 0));
}

}  // namespace
