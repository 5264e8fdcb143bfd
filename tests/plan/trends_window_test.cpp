// The Trends window: opened from the report list, redrawn when the history
// has a new sample (not at every step), its spans and its legend.
#include "plan/plan_fixture.h"
#include "sim/history.h"
#include "system/rules.h"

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

}  // namespace
}  // namespace bh::test
