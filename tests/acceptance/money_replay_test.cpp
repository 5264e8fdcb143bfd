// Made under rules version 9 and played headless on a refinery that runs
// crude, on both displays: the Trends window split in a pane for each unit of
// the lines shown, a click on its plot read out, and the menu bar's money
// opening "Money".
#include <gtest/gtest.h>

#include <cstdlib>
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

class MoneyReplay : public bh::test::GameRunTest {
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

    // Plays `recording` on the 640 x 480 or the 640 x 350 screen.
    Screen play(const std::string& recording, bool small,
                const char* end = "--quit-after-playback") {
        busy_refinery();
        bh::test::write_file("barhav.cfg", small ? "e" : "");
        use(recording);
        EXPECT_EQ(bh::test::run_game("--headless --no-title --seed 1 -P " + recording + " " + end +
                                     " --screenshot shot.png")
                      .status,
                  1);
        // Kept for a look when asked for.
        if (const char* shots = std::getenv("BH_SHOTS_DIR"))
            std::filesystem::copy_file(
                dir / "shot.png",
                std::filesystem::path(shots) /
                    (recording.substr(0, recording.size() - 4) + (small ? "_ega.png" : ".png")),
                std::filesystem::copy_options::overwrite_existing);
        Screen s = screen("shot.png");
        EXPECT_EQ(s.pic.height, small ? 350 : 480);
        return s;
    }

    // Whether `text` stands somewhere from row y1 to y2 of the screen.
    static bool somewhere(const Screen& s, const std::string& text, int colour, int y1, int y2) {
        const int n = static_cast<int>(text.size());
        for (int y = y1; y + 8 <= y2; ++y)
            for (int x = 0; x + 8 * n <= s.pic.width; x += 8)
                if (s.shows(x, y, text, colour)) return true;
        return false;
    }
};

// Margin ($/Bbl), the products (MBPD) and Cash (k$) shown: three panes, each
// named by its unit; below the last one the dates.
TEST_F(MoneyReplay, TrendsHasAPaneForEachUnit) {
    for (const bool small : {false, true}) {
        SCOPED_TRACE(small ? "640x350" : "640x480");
        const Screen s = play("trends_axes.rec", small);
        const int top = small ? 48 : 96;  // the window's content
        // Each pane is named by its unit at its top left, stacked in the
        // legend's order.
        int last_y = 0;
        for (const char* unit : {"$/Bbl", "MBPD", "k$"}) {
            int at = -1;
            for (int y = top + 40; y < top + 304 && at < 0; ++y)
                if (s.shows(16 + 64, y, unit, 0)) at = y;
            EXPECT_GT(at, last_y) << unit;
            last_y = at;
        }
        EXPECT_TRUE(s.shows(24, top + 24, "$/Bbl, MBPD, k$", 0));
        EXPECT_FALSE(somewhere(s, "Crude Run", 0, top + 40, top + 280) &&
                     somewhere(s, "   k$", 0, top + 40, top + 280))
            << "no read-out without a click";
    }
}

// A click on the plot: the date and each shown line's value with its unit.
TEST_F(MoneyReplay, AClickOnTrendsReadsOutTheValues) {
    for (const bool small : {false, true}) {
        SCOPED_TRACE(small ? "640x350" : "640x480");
        const Screen s = play("trends_read.rec", small);
        const int top = small ? 48 : 96;
        EXPECT_TRUE(somewhere(s, ", 1992 ", 0, top + 40, top + 70));
        for (const char* row : {"Margin", "Crude Run", "Cash"})
            EXPECT_TRUE(somewhere(s, row + std::string(" "), 0, top + 40, top + 304)) << row;
        // Each value with its unit: the cash in thousands of dollars, more
        // than the opening ten million.
        bool cash = false;
        for (int y = top + 40; y < top + 304 && !cash; ++y)
            for (int x = 0; x + 8 * 28 <= 640 && !cash; x += 8)
                cash = s.shows(x, y, "Cash", 0) && s.shows(x + 8 * 25, y, " k$", 0) &&
                       !s.shows(x + 8 * 20, y, " ", 0);
        EXPECT_TRUE(cash);
        EXPECT_TRUE(somewhere(s, " MBPD", 0, top + 40, top + 304));
        EXPECT_TRUE(somewhere(s, " $/Bbl", 0, top + 40, top + 304));
    }
}

// A click on the menu bar's money: the cash and the profits of the day, the
// month and the year.
TEST_F(MoneyReplay, TheMoneyOnTheMenuBarOpensMoney) {
    for (const bool small : {false, true}) {
        SCOPED_TRACE(small ? "640x350" : "640x480");
        const Screen s = play("money.rec", small, "--ticks 120");
        for (const char* row : {"Cash", "Opening Cash", "$10,000,000",
                                "Profit a Day at Today's Rates", "Profit in 1992"})
            EXPECT_TRUE(somewhere(s, row, 0, 16, s.pic.height)) << row;
        EXPECT_TRUE(somewhere(s, "Money", 0, 16, s.pic.height) ||
                    somewhere(s, "Money", 15, 16, s.pic.height));
    }
}

}  // namespace
