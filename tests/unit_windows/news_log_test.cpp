// The news list: tank alarms and other lines, dated, newest first; the
// "News" window and what a click on its rows opens.
#include "unit_windows/news_log.h"

#include <gtest/gtest.h>

#include <string>

#include "sim/clock.h"
#include "sim/flow_step.h"
#include "system/rules.h"
#include "unit_window_fixture.h"

namespace bh {
namespace {

using test::UnitWindowTest;

// Holds the argument of the last row action that ran. It starts at -1, which no test passes, so a
// click that runs nothing can be told from one that does.
int g_opened = -1;
void remember_opened(int arg) {
    g_opened = arg;
}

class News : public UnitWindowTest {
   protected:
    void SetUp() override {
        UnitWindowTest::SetUp();
        news_log_reset();
        g_opened = -1;
    }
    void TearDown() override {
        news_log_reset();
        // The first test lowers the rules version; putting it back here keeps that from reaching
        // the tests that follow, even when an ASSERT ends the test early.
        rules_reset();
        UnitWindowTest::TearDown();
    }
    // Rows are 16 pixels high from content y 28, with the text 4 pixels down: row 0 is read at y
    // 32 and row 1 at y 48. The date is in colour 1, the text in colour 0.
    static bool row_shows(int row, const std::string& date, const std::string& text) {
        Window* w = news_window();
        const int y = 28 + 16 * row + 4;
        return content_shows(w, 8, y, date, 1) && content_shows(w, 112, y, text, 0);
    }
};

TEST_F(News, TankAlarmsComeDatedNewestFirstAndOnlyUnderTheirRule) {
    tank_status_set(unit("LGO Tank"), TANK_EMPTY);
    // The day moves on between the two alarms, so the dates checked below show that a line keeps
    // the day it was added on.
    sim_clock().clock_day = 5;
    tank_status_set(unit("VGO Tank"), TANK_OVERFLOW);
    tank_status_set(unit("VGO Tank"), TANK_OVERFLOW);  // no change: no line
    tank_status_set(unit("LGO Tank"), TANK_OVERFLOW);  // from empty to over: a line
    tank_status_set(unit("LGO Tank"), TANK_NORMAL);    // back in range: none
    ASSERT_EQ(news_items().size(), 3u);
    EXPECT_EQ(news_items()[0].text, "Overflow - LGO Tank");
    EXPECT_EQ(news_items()[1].text, "Overflow - VGO Tank");
    EXPECT_EQ(news_items()[1].date, "Jan  5, 1992");
    EXPECT_EQ(news_items()[2].text, "Empty - LGO Tank");
    EXPECT_EQ(news_items()[2].date, "Jan  1, 1992");
    EXPECT_EQ(news_unseen(), 3);

    // One version below the rule's own switches the rule off: the HCO alarm adds no line and the
    // count stays at 3.
    set_rules_version(RULE_ROWS[RULE_NEWS_LOG].version - 1);
    tank_status_set(unit("HCO Tank"), TANK_OVERFLOW);
    EXPECT_EQ(news_items().size(), 3u);
}

TEST_F(News, TheWindowListsTheLinesAndARowOpensItsSubject) {
    news_window_open();
    win_update();
    EXPECT_STREQ(win_top()->title, "News");
    EXPECT_TRUE(content_shows(news_window(), 112, 32, "No news yet", 0));

    news_add("Fire has broken out in the Crude Unit", &remember_opened, 7);
    tank_status_set(unit("VGO Tank"), TANK_OVERFLOW);
    EXPECT_EQ(news_unseen(), 0) << "the window is open";
    win_update();
    EXPECT_TRUE(row_shows(0, "Jan  1, 1992", "Overflow - VGO Tank"));
    EXPECT_TRUE(row_shows(1, "Jan  1, 1992", "Fire has broken out in the Crude Unit"));

    Window* w = news_window();
    win_to_front(w);
    win_update();
    // y 52 falls in row 1, which runs from 44 to 59, so the fire's callback gets its 7. The next
    // click, at y 36, falls in row 0 and opens the tank.
    click(w, 200, 28 + 16 + 8);
    EXPECT_EQ(g_opened, 7);
    click(w, 200, 28 + 8);
    win_update();
    EXPECT_STREQ(win_top()->title, "VGO Tank");
}

TEST_F(News, ItRepaintsWhenALineComesAndNotOnATick) {
    news_window_open();
    win_update();
    Window* w = news_window();
    EXPECT_FALSE(w->state & (WS_REPAINT | WS_REDRAW_CONTENT));
    refresh_open_unit_windows(UW_BARS | UW_GAUGES);
    EXPECT_FALSE(w->state & (WS_REPAINT | WS_REDRAW_CONTENT));
    news_add("line", nullptr, 0);
    EXPECT_TRUE(w->state & WS_REDRAW_CONTENT);
}

TEST_F(News, TheButtonSaysWhetherReportsPopUpAndClosingForgetsTheWindow) {
    news_window_open();
    win_update();
    Window* w = news_window();
    EXPECT_FALSE(news_reports_pop_up());
    click(w, 16, 8);
    EXPECT_TRUE(news_reports_pop_up());
    click(w, 16, 8);
    EXPECT_FALSE(news_reports_pop_up());

    win_send(w, MSG_CLOSE, 0, 0);
    win_update();
    EXPECT_EQ(news_window(), nullptr);
    // With the window closed a new line counts as unseen; opening the window sets the count back
    // to 0.
    news_add("after", nullptr, 0);
    EXPECT_EQ(news_unseen(), 1);
    news_window_open();
    EXPECT_EQ(news_unseen(), 0);
}

TEST_F(News, ALongListForgetsItsOldestLines) {
    for (std::size_t i = 0; i < NEWS_MOST_ITEMS + 5; ++i) news_add(std::to_string(i), nullptr, 0);
    ASSERT_EQ(news_items().size(), NEWS_MOST_ITEMS);
    // Five lines too many go in, so "0" to "4" are dropped and "5" is the oldest one left.
    EXPECT_EQ(news_items().front().text, std::to_string(NEWS_MOST_ITEMS + 4));
    EXPECT_EQ(news_items().back().text, "5");
}

TEST_F(News, AScrolledListKeepsItsRowsWhenALineComes) {
    for (int i = 0; i < 40; ++i) news_add("line " + std::to_string(i), nullptr, 0);
    news_window_open();
    win_update();
    Window* w = news_window();
    win_send(w, MSG_SCROLL_DOWN, 0, 0);
    win_update();
    EXPECT_TRUE(content_shows(w, 112, 32, "line 38", 0));
    news_add("line 40", nullptr, 0);
    win_update();
    EXPECT_TRUE(content_shows(w, 112, 32, "line 38", 0));
}

}  // namespace
}  // namespace bh
