// The Trends window: opened from the report list, redrawn when the history
// has a new sample (not at every step), its spans and its legend.
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "plan/plan_fixture.h"
#include "sim/history.h"
#include "system/events.h"
#include "system/rules.h"
#include "system/settings.h"

namespace bh::test {
namespace {

class Trends : public PlanTest {
   protected:
    void SetUp() override {
        PlanTest::SetUp();
        history().clear();
    }
    void TearDown() override {
        history().clear();
        PlanTest::TearDown();
    }
    static bool content_marked(const Window* w) { return (w->state & WS_REDRAW_CONTENT) != 0; }

    // Hours 0 to 47, each with its hour as the crude run and a margin of 2.
    static void two_days() {
        for (std::int64_t hour = 0; hour < 48; ++hour) {
            HistorySample s;
            s.hour = hour;
            s.values[HS_CRUDE_RUN] = static_cast<double>(hour);
            s.values[HS_MARGIN] = 2;
            history().add(s);
        }
    }
    // A press at a point of the window's content, and the repaint after it.
    static void click(Window* w, int x, int y) {
        win_set_origin(w, ORIGIN_CONTENT);
        mouse_x = w->origin_x + x;
        mouse_y = w->origin_y + y;
        mouse_events = MC_LEFT_PRESSED;
        dispatch_input(EV_MOUSE);
        win_update();
        win_set_origin(w, ORIGIN_CONTENT);
    }
    bool content_shows(Window* w, int x, int y, const std::string& text, int colour) {
        win_set_origin(w, ORIGIN_CONTENT);
        return shows(w->origin_x + x, w->origin_y + y, text, colour);
    }
    // Whether `text` stands anywhere in the window's plot, on 8-pixel columns.
    bool plot_shows(Window* w, const std::string& text) {
        win_set_origin(w, ORIGIN_CONTENT);
        const WinSize c = win_content_size(w);
        for (int y = 40; y + 8 < c.height; ++y)
            for (int x = 0; x + 8 * static_cast<int>(text.size()) <= c.width - 152; x += 8)
                if (shows(w->origin_x + x, w->origin_y + y, text, 0)) return true;
        return false;
    }
    // The content x of an hour on the Week span when the last sample is 47.
    static int week_column(const Window* w, std::int64_t hour) {
        const int plot_x2 = win_content_size(w).width - 152 - 16;
        const double xs = static_cast<double>(plot_x2 - 1 - 64) / (24 * 7);
        return 64 + static_cast<int>(std::lround(static_cast<double>(hour - (47 - 24 * 7)) * xs));
    }
};

TEST_F(Trends, TheLastEntryOfTheReportListOpensItOnce) {
    keys({KEY_UP, KEY_ENTER});  // from the first entry up to the last
    report_list(screen_window, 280, 96, 0);
    restore_all_areas();
    win_update();
    Window* w = trends_window();
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->title, "Trends");
    EXPECT_EQ(win_top(), w);
    EXPECT_TRUE(w->flags & WF_SIZE_BOX);
    EXPECT_TRUE(w->flags & WF_ZOOM_BOX);
    // On the screen, below the menu bar.
    EXPECT_GE(w->y1, 16);
    EXPECT_LE(w->x2, screen_width);
    EXPECT_LE(w->y2, screen_height);
    // Opening it again brings the same window to the front.
    trends_open();
    EXPECT_EQ(trends_window(), w);
}

// A recording made before Trends existed went up from the first entry to
// the last report: under the first rules it still does.
TEST_F(Trends, UnderTheFirstRulesTheListEndsWithTheLastReport) {
    set_rules_version(RULES_FIRST);
    keys({KEY_UP, KEY_ENTER});
    report_list(screen_window, 280, 96, 0);
    set_rules_version(RULES_NEWEST);
    restore_all_areas();
    win_update();
    EXPECT_EQ(trends_window(), nullptr);
    ASSERT_NE(win_top(), nullptr);
    EXPECT_STREQ(win_top()->title, REPORT_NAMES[REPORT_COUNT - 1]);
}

TEST_F(Trends, ItRedrawsForANewSampleNotForEveryStep) {
    trends_open();
    win_update();
    Window* w = trends_window();
    ASSERT_FALSE(content_marked(w));
    // Steps within the first hour take no sample: nothing to redraw.
    for (int i = 0; i < 19; ++i) clock_step();
    EXPECT_FALSE(content_marked(w));
    clock_step();  // 01:00, the first sample
    ASSERT_EQ(history().hourly().size(), 1u);
    EXPECT_TRUE(content_marked(w));
    win_update();
    clock_step();
    EXPECT_FALSE(content_marked(w));
}

TEST_F(Trends, ASpanChangesOnlyWhenAnotherIsChosen) {
    trends_open();
    win_update();
    Window* w = trends_window();
    trends_choose_span(1);  // Week, already shown
    EXPECT_FALSE(content_marked(w));
    trends_choose_span(3);
    EXPECT_TRUE(content_marked(w));
    win_update();
    trends_choose_span(7);  // no such span
    EXPECT_FALSE(content_marked(w));
}

TEST_F(Trends, ResizedNeverSmallerThanItsLegendAndPlotNeed) {
    trends_open();
    win_update();
    Window* w = trends_window();
    win_send(w, MSG_RESIZE, 100, 100);
    const WinSize c = win_content_size(w);
    EXPECT_GE(c.width, 368);
    EXPECT_GE(c.height, 176);
    win_send(w, MSG_ZOOM, 0, 0);
    EXPECT_EQ(win_size(w).width, screen_width);
    EXPECT_EQ(win_size(w).height, screen_height - 16);
}

// Resized as small as it goes, the window keeps every legend entry in reach
// under today's rules (the rows close up); under older ones the last rows
// fell below its bottom edge.
TEST_F(Trends, ResizedSmallEveryLegendEntryIsInReach) {
    for (const int version : {RULES_NEWEST, 1}) {
        SCOPED_TRACE(version);
        set_rules_version(version);
        trends_open();
        Window* w = trends_window();
        win_send(w, MSG_RESIZE, 100, 100);
        win_update();
        win_set_origin(w, ORIGIN_CONTENT);
        const WinSize c = win_content_size(w);
        const int legend_x = w->origin_x + c.width - 152 + 16;
        bool last_shown = false;
        for (int y = w->origin_y; y + 8 <= w->origin_y + c.height && !last_shown; ++y)
            last_shown =
                shows(legend_x, y, "Products Sold", 8) || shows(legend_x, y, "Products Sold", 0);
        if (version == RULES_NEWEST && std::getenv("BH_SHOTS_DIR")) {
            present_display();
            host().write_screenshot(std::string(std::getenv("BH_SHOTS_DIR")) + "/trends_small.png");
        }
        EXPECT_EQ(last_shown, version == RULES_NEWEST) << c.height;
        win_send(w, MSG_CLOSE, 0, 0);
        win_update();
    }
    rules_reset();
}

// Years of history on the All span: the date labels under the plot never
// run together and never pass the plot's right edge.
TEST_F(Trends, DateLabelsNeverOverlap) {
    for (std::int64_t day = 0; day < 365 * 19; ++day) {
        HistorySample sample;
        sample.hour = day * 24;
        sample.values[0] = 1;
        history().add(sample);
    }
    trends_open();
    Window* w = trends_window();
    trends_choose_span(4);  // All
    for (const int width : {592, 420}) {
        SCOPED_TRACE(width);
        win_send(w, MSG_RESIZE, width + 16, 304 + 32);
        win_invalidate(w);
        win_update();
        win_set_origin(w, ORIGIN_CONTENT);
        const WinSize c = win_content_size(w);
        const int row = w->origin_y + c.height - 24 + 8;
        const int plot_x2 = w->origin_x + c.width - 152 - 16;
        // Each label is a month's three letters, a space and a year: find
        // them along the row and look at where they stand.
        std::vector<std::pair<int, int>> labels;  // start, end
        for (int x = w->origin_x; x + 64 <= w->origin_x + c.width; ++x) {
            const std::string t = text_at(x, row, 8, 0);
            if (t.size() == 8 && t[3] == ' ' && (t[4] == '1' || t[4] == '2')) {
                labels.emplace_back(x, x + 64);
                x += 63;
            }
        }
        EXPECT_GE(labels.size(), 2u);
        for (std::size_t k = 0; k < labels.size(); ++k) {
            EXPECT_LE(labels[k].second, plot_x2) << "label " << k << " passes the plot";
            if (k > 0) {
                EXPECT_GT(labels[k].first, labels[k - 1].second)
                    << "labels " << k - 1 << " and " << k;
            }
        }
        if (width == 420 && std::getenv("BH_SHOTS_DIR")) {
            present_display();
            host().write_screenshot(std::string(std::getenv("BH_SHOTS_DIR")) +
                                    "/trends_all_labels.png");
        }
    }
}

// A click on the plot reads out the sample under it: its date and each shown
// line's value with its unit; a second click there takes it away. Under
// older rules a click on the plot does nothing.
TEST_F(Trends, AClickOnThePlotReadsOutTheSampleUnderIt) {
    two_days();
    for (const int version : {RULES_NEWEST, 8}) {
        SCOPED_TRACE(version);
        set_rules_version(version);
        trends_open();
        Window* w = trends_window();
        win_update();
        click(w, week_column(w, 30), 120);
        EXPECT_EQ(plot_shows(w, "Jan 2, 1992 06:00"), version == RULES_NEWEST);
        EXPECT_EQ(plot_shows(w, "Crude Run            30.0 MBPD"), version == RULES_NEWEST);
        EXPECT_EQ(plot_shows(w, "Unleaded              0.0 MBPD"), version == RULES_NEWEST);
        EXPECT_FALSE(plot_shows(w, "Margin")) << "only the lines shown";
        click(w, week_column(w, 30), 120);
        EXPECT_FALSE(plot_shows(w, "Jan 2, 1992 06:00")) << "the second click takes it away";
        click(w, week_column(w, 12), 120);
        EXPECT_EQ(plot_shows(w, "Crude Run            12.0 MBPD"), version == RULES_NEWEST);
        if (version == RULES_NEWEST && std::getenv("BH_SHOTS_DIR")) {
            present_display();
            host().write_screenshot(std::string(std::getenv("BH_SHOTS_DIR")) +
                                    "/trends_readout.png");
        }
        // Another span starts without one.
        trends_choose_span(0);
        win_update();
        EXPECT_FALSE(plot_shows(w, "Crude Run            12.0 MBPD"));
        win_send(w, MSG_CLOSE, 0, 0);
        win_update();
        trends_reset();
    }
    rules_reset();
}

// Each unit of the lines shown has a pane of its own, named by its unit;
// under older rules they share one.
TEST_F(Trends, EachUnitShownHasItsOwnPane) {
    two_days();
    for (const int version : {RULES_NEWEST, 8}) {
        SCOPED_TRACE(version);
        set_rules_version(version);
        trends_open();
        Window* w = trends_window();
        win_update();
        click(w, win_content_size(w).width - 152 + 20, 28 + 4);  // "Margin"
        const bool split = version == RULES_NEWEST;
        EXPECT_EQ(plot_shows(w, "$/Bbl"), split);
        EXPECT_EQ(plot_shows(w, "MBPD"), split);
        // The margin of 2 on its own axis: a label of 2 beside the plot.
        // Sharing the crude run's axis it has none.
        bool two = false;
        for (int y = 36; y < 280 && !two; ++y) two = content_shows(w, 0, y, "      2", 0);
        EXPECT_EQ(two, split);
        EXPECT_TRUE(content_shows(w, 8, 24, "$/Bbl, MBPD", 0));
        win_send(w, MSG_CLOSE, 0, 0);
        win_update();
        trends_reset();
    }
    rules_reset();
}

// The span and the lines chosen are kept in the player's settings and the
// window opens with them at the next start; not under older rules, and not
// while a recording plays (the settings are frozen).
TEST_F(Trends, TheSpanAndLinesChosenOpenItAtTheNextStart) {
    settings_reset();
    ASSERT_TRUE(settings_load("trends.opt"));
    trends_open();
    Window* w = trends_window();
    win_update();
    trends_choose_span(3);                                   // Year
    click(w, win_content_size(w).width - 152 + 20, 28 + 4);  // "Margin" shown
    EXPECT_EQ(setting_int("trends.span", -1, 0, 9), 3);
    win_send(w, MSG_CLOSE, 0, 0);
    win_update();

    struct Case {
        int version;
        bool frozen;
        bool kept;
    };
    for (const Case c : {Case{RULES_NEWEST, false, true}, Case{8, false, false},
                         Case{RULES_NEWEST, true, false}}) {
        SCOPED_TRACE(c.version);
        // A new start: the window's state gone, the settings read again.
        trends_reset();
        settings_reset();
        ASSERT_TRUE(settings_load("trends.opt"));
        settings_freeze(c.frozen);
        set_rules_version(c.version);
        trends_open();
        w = trends_window();
        win_update();
        const int legend_x = win_content_size(w).width - 152 + 16;
        EXPECT_EQ(content_shows(w, legend_x, 28, "Margin", 0), c.kept);
        EXPECT_EQ(content_shows(w, legend_x, 28, "Margin", 8), !c.kept);
        // "Year" looks pressed, "Week" like "Month" (never chosen).
        win_set_origin(w, ORIGIN_CONTENT);
        const int ox = w->origin_x, oy = w->origin_y + 4;
        const int month = pixel(ox + 120, oy);
        EXPECT_EQ(pixel(ox + 192, oy) != month, c.kept);
        EXPECT_EQ(pixel(ox + 64, oy) != month, !c.kept);
        win_send(w, MSG_CLOSE, 0, 0);
        win_update();
        settings_freeze(false);
        rules_reset();
    }
    trends_reset();
    settings_reset();
}

}  // namespace
}  // namespace bh::test
