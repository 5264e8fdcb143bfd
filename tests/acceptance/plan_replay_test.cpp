// The budget and the product balance in whole runs, opened from the edit
// view's tools: recordings of tests/replays played headless, the screenshot
// read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sim/model.h"
#include "sim/scenario_file.h"
#include "store/store.h"
#include "support/game_run.h"
#include "units/unit_routines.h"
#include "sim/default_refinery.h"

namespace {

namespace fs = std::filesystem;

using bh::test::Screen;

// The exit status of a bounded run of the game.
int run(const std::string& args) { return bh::test::run_game(args).status; }

class PlanReplay : public bh::test::GameRunTest {};

// The budget tool, the first entry, 20000 over Labor's request, Tab: the
// request column shows it, the allocated column and the total do not move.
TEST_F(PlanReplay, ALaborRequestTypedIntoTheOperatingExpenseBudget) {
    use("budget_labor.rec");
    // The form waits for keys when the recording ends: the run ends by ticks.
    EXPECT_EQ(run("--headless --no-title -P budget_labor.rec --ticks 80 --screenshot shot.png"), 1);
    const Screen s = screen("shot.png");
    ASSERT_EQ(s.pic.width, 640);
    // Centred for 544 × 352: the frame at (48, 64), the content at (48, 80).
    EXPECT_TRUE(s.shows(48 + 184, 68, "Operating Expense Budget", 0));
    EXPECT_TRUE(s.shows(48 + 32, 80 + 132, "Labor", 0));
    EXPECT_TRUE(s.shows(48 + 224, 80 + 132, "20000", 0));
    EXPECT_TRUE(s.shows(48 + 456, 80 + 132, "17263", 0));
    EXPECT_TRUE(s.shows(48 + 456, 80 + 292, "81865", 0));
    EXPECT_TRUE(s.shows(48 + 224, 80 + 164, " 8000", 0));
}

// Then Tab round every field, Esc, File > Save: only Labor changed, and the
// figures that do not fit their fields come back whole.
TEST_F(PlanReplay, TabRoundEscAndSaveKeepEveryFigureNotTyped) {
    bh::unit_types_clear();
    bh::register_unit_routines();
    bh::new_scenario();
    bh::RefineryRecord* r = bh::the_refinery();
    r->budget_requested[1] = 123456;
    r->budget_requested[3] = -12345;
    r->budget_funding[2] = 1000;
    r->budget_funding[4] = -7;
    bh::obj_save("barhav.dat");
    bh::unit_types_clear();

    use("budget_save.rec");
    EXPECT_EQ(run("--headless --no-title -P budget_save.rec --quit-after-playback "
                  "--screenshot shot.png"),
              1);
    bh::register_unit_routines();
    ASSERT_EQ(bh::obj_load("barhav.dat"), 1);
    bh::unit_types_clear();
    r = bh::the_refinery();
    const std::int32_t requested[] = {20000, 123456, 15602, -12345, 35000};
    const std::int16_t funding[] = {100, 100, 1000, 100, -7};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(+r->budget_requested[i], requested[i]);
        EXPECT_EQ(+r->budget_funding[i], funding[i]);
    }
}

// The Refinery menu reaches a report and a budget.
TEST_F(PlanReplay, TheRefineryMenuOpensAReportAndABudget) {
    use("menu_margin.rec");
    EXPECT_EQ(run("--headless --no-title -P menu_margin.rec --ticks 60 --screenshot margin.png"),
              1);
    const Screen m = screen("margin.png");
    ASSERT_EQ(m.pic.width, 640);
    // Centred for 416 × 368: the frame at (112, 48), the content at (112, 64).
    EXPECT_TRUE(m.shows(112 + 32, 64 + 18, "Product                LV% Crude       $/Bbl", 0));
    EXPECT_TRUE(m.shows(112 + 32, 64 + 186, "Crude Charge", 0));

    use("menu_capital.rec");
    EXPECT_EQ(run("--headless --no-title -P menu_capital.rec --ticks 60 --screenshot capital.png"),
              1);
    const Screen c = screen("capital.png");
    ASSERT_EQ(c.pic.width, 640);
    // Centred for 320 × 272: the frame at (160, 96), the content at (160, 112).
    EXPECT_TRUE(c.shows(160 + 32, 112 + 228, "Total                    85000", 0));
}

// The report tool, the fifth entry: the product balance opens at the bottom
// left and stays open while the clock runs on.
TEST_F(PlanReplay, TheProductBalanceOpensFromTheReportTool) {
    use("product_balance.rec");
    EXPECT_EQ(run("--headless --no-title -P product_balance.rec --quit-after-playback "
                  "--screenshot shot.png"),
              1);
    const Screen s = screen("shot.png");
    ASSERT_EQ(s.pic.width, 640);
    // The frame at (0, 320), its title bar over a content of 432 × 144.
    EXPECT_TRUE(s.shows(160, 324, "Product Balance", 0));
    EXPECT_TRUE(s.shows(16, 336 + 14, "Product", 0));
    EXPECT_TRUE(s.shows(16, 336 + 110, "Asphalt", 0));
    EXPECT_TRUE(s.shows(288, 336 + 110, "   5", 0)) << "the asphalt demand";
}

// While the clock runs the numbers are redrawn on their boxes every step; the
// window's right border (its content's last column) stays whole beside them.
TEST_F(PlanReplay, TheProductBalanceKeepsItsRightBorderAsTheClockRuns) {
    use("product_balance.rec");
    EXPECT_EQ(run("--headless --no-title -P product_balance.rec --ticks 200 "
                  "--screenshot shot.png"),
              1);
    const Screen s = screen("shot.png");
    ASSERT_EQ(s.pic.width, 640);
    ASSERT_TRUE(s.shows(368, 336 + 110, "   0", 0)) << "the asphalt inventory was redrawn";
    const int border = s.index(431, 336 + 4);
    EXPECT_NE(border, 12) << "the border is not the window's fill";
    for (int y = 336 + 4; y < 336 + 140; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(s.index(431, y), border);
    }
}

}  // namespace
