// The Trends window in whole runs: opened from the Refinery menu at Max
// speed on a refinery that runs crude, a legend entry clicked on and a span
// chosen, on both screens; the screenshot read back.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "sim/default_refinery.h"
#include "sim/model.h"
#include "sim/scenario_file.h"
#include "store/store.h"
#include "support/game_run.h"
#include "units/unit_routines.h"

namespace {

using bh::test::Screen;

class TrendsReplay : public bh::test::GameRunTest {
   protected:
    // "barhav.dat": the default refinery with 90 MBPD of crude charged.
    void busy_refinery() {
        bh::unit_types_clear();
        bh::register_unit_routines();
        bh::new_scenario();
        for (bh::Ref<bh::Unit> u = bh::the_refinery()->units; u; u = bh::get(u)->next) {
            if (std::strcmp(bh::text(bh::get(u)->name), "Crude Unit") != 0) continue;
            bh::Stream* feed = bh::get(bh::unit_ports(u)[0].stream);
            feed->dflow = 90000;
            feed->flow = 90000;
        }
        bh::network_evaluate();
        bh::obj_save("barhav.dat");
        bh::unit_types_clear();
    }

    // The window's content at (16, top): the legend, the unit line and the
    // span buttons as the clicks left them.
    void check(const Screen& s, int top) {
        const int legend_x = 16 + 592 - 152;
        const int row = top + 28;
        // "Margin" was clicked on: shown, its red marker beside it; the
        // default series still shown; one never clicked still hidden.
        EXPECT_TRUE(s.shows(legend_x + 16, row, "Margin", 0));
        EXPECT_EQ(s.index(legend_x + 1, row + 3), 4);
        EXPECT_TRUE(s.shows(legend_x + 16, row + 12, "Crude Run", 0));
        EXPECT_TRUE(s.shows(legend_x + 16, row + 12 * 16, "Inventory", 8));
        // The plot's values: both units of what is shown.
        EXPECT_TRUE(s.shows(24, top + 24, "$/Bbl, MBPD", 0));
        EXPECT_FALSE(s.shows(16 + 64 + 8, top + 40 + 8, "No history yet", 8));
        // "Day" looks pressed now, "Week" no longer: their top-left edges differ,
        // and "Week" looks like "Month".
        EXPECT_NE(s.index(16 + 8, top + 4), s.index(16 + 64, top + 4));
        EXPECT_EQ(s.index(16 + 64, top + 4), s.index(16 + 120, top + 4));
        // Something is plotted in the crude run's black inside the white plot.
        int black = 0;
        for (int y = top + 40; y < top + 250; ++y)
            for (int x = 16 + 64; x < legend_x - 16; ++x) black += s.index(x, y) == 0 ? 1 : 0;
        EXPECT_GT(black, 50);
    }
};

TEST_F(TrendsReplay, OpenedAtMaxSpeedALegendClickAndASpan) {
    busy_refinery();
    use("trends.rec");
    EXPECT_EQ(bh::test::run_game("--headless --no-title -P trends.rec --quit-after-playback "
                                 "--screenshot shot.png")
                  .status,
              1);
    const Screen s = screen("shot.png");
    ASSERT_EQ(s.pic.height, 480);
    check(s, 96);
}

TEST_F(TrendsReplay, FitsTheSmallScreen) {
    busy_refinery();
    bh::test::write_file("barhav.cfg", "e");
    use("trends_ega.rec");
    EXPECT_EQ(bh::test::run_game("--headless --no-title -P trends_ega.rec --quit-after-playback "
                                 "--screenshot shot.png")
                  .status,
              1);
    const Screen s = screen("shot.png");
    ASSERT_EQ(s.pic.height, 350);
    check(s, 48);
}

// The Trends window dragged by its size box as small as it goes: every legend
// entry still stands in it, and a click on the last one, "Products Sold",
// shows that series (its name turns black).
TEST_F(TrendsReplay, ResizedSmallItsLastLegendEntryIsInReach) {
    use("trends_small.rec");
    EXPECT_EQ(bh::test::run_game("--headless --no-title -P trends_small.rec --ticks 80 --screenshot shot.png")
                  .status,
              1);
    const bh::test::Screen s = screen("shot.png");
    bool shown = false;
    for (int y = 96; y < 400 && !shown; ++y)
        for (int x = 16; x < 640 - 104 && !shown; ++x) shown = s.shows(x, y, "Products Sold", 0);
    EXPECT_TRUE(shown);
}

}  // namespace
