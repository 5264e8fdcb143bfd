#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sim/tanks.h"
#include "unit_windows/unit_window.h"
#include "views/views_fixture.h"

namespace bh {
namespace {

class PlantListsTest : public test::ViewsTest {
   protected:
    void TearDown() override {
        // A row's click opens a unit window: the next test starts with none.
        close_all_unit_windows();
        rules_reset();
        ViewsTest::TearDown();
    }
    // Map button i on the screen (the map raised first).
    void press_map_button(int i) {
        win_to_front(map_view);
        win_update();
        click(56, 48 + 16 * (i + 1) + 8);
    }
    // The screen position of a point of the list's content.
    static WinPoint on_list(int list, int x, int y) {
        const Window* w = plant_list_window(list);
        return {w->x1 + border_left(*w) + x, w->y1 + border_top(*w) + y};
    }
    static std::vector<std::string> column(int list, int c) {
        std::vector<std::string> out;
        for (const PlantListRow& r : plant_list_rows(list)) out.push_back(r.cells[c]);
        return out;
    }
    // The tank's fill parameter and the first stream into and out of it.
    static UnitParameter& fill(Ref<Unit> tank) { return unit_params(tank)[0]; }
    static Stream* stream_of(Ref<Unit> tank, std::uint16_t direction) {
        for (const Port& p : unit_ports(tank))
            if (p.flags & direction)
                if (Stream* s = get(p.stream)) return s;
        return nullptr;
    }
    static const PlantListRow* row_of(const std::vector<PlantListRow>& rows, Ref<Unit> u) {
        for (const PlantListRow& r : rows)
            if (r.unit == u) return &r;
        return nullptr;
    }
};

TEST_F(PlantListsTest, EachListHasARowPerUnitTankOrStream) {
    int units = 0, tanks = 0, streams = 0;
    for (Ref<Unit> u = the_refinery()->units; u; u = get(u)->next) {
        units += get(u)->kind == KIND_PROCESS;
        tanks += get(u)->kind == KIND_TANK;
    }
    for (Ref<Stream> s = the_refinery()->streams; s; s = get(s)->next) ++streams;
    EXPECT_EQ(static_cast<int>(plant_list_rows(PLANT_LIST_UNITS).size()), units);
    EXPECT_EQ(static_cast<int>(plant_list_rows(PLANT_LIST_TANKS).size()), tanks);
    EXPECT_EQ(static_cast<int>(plant_list_rows(PLANT_LIST_STREAMS).size()), streams);
    EXPECT_GT(units, 0);
    EXPECT_GT(tanks, 0);
    // A stream's row opens the unit it leaves; both its ends are named.
    for (const PlantListRow& r : plant_list_rows(PLANT_LIST_STREAMS)) {
        EXPECT_TRUE(r.unit);
        EXPECT_FALSE(r.cells[1].empty() && r.cells[2].empty());
    }
}

TEST_F(PlantListsTest, ATankShowsTheDaysUntilItRunsFullOrEmptyAtItsRate) {
    struct Case {
        const char* tank;
        bool from_top;     // the level: the top plus `by`, or the low level plus `by`
        double by;
        double flow;       // into the tank (negative: out of it)
        const char* rate;
        const char* days;
    };
    const Case cases[] = {
        {"Diesel Tank", true, -2500, 1000, "1000", "2 full"},   // rising: to the top
        {"Crude Tank", false, 2500, -1000, "-1000", "2 empty"}, // falling: to the low level
        {"Diesel Tank", true, -500, 0, "0", "-"},               // steady
        {"Diesel Tank", true, 10, 1000, "1000", "0 full"},      // the top passed already
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        const Ref<Unit> tank = unit(c.tank);
        UnitParameter& f = fill(tank);
        f.value = (c.from_top ? f.high : f.low) + c.by;
        for (const Port& p : unit_ports(tank))
            if (Stream* s = get(p.stream)) s->flow = 0;
        Stream* s = stream_of(tank, c.flow >= 0 ? PF_IN : PF_OUT);
        ASSERT_NE(s, nullptr);
        s->flow = c.flow >= 0 ? c.flow : -c.flow;
        const std::vector<PlantListRow> rows = plant_list_rows(PLANT_LIST_TANKS);
        const PlantListRow* r = row_of(rows, tank);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->cells[0], c.tank);
        EXPECT_EQ(r->cells[3], c.rate);
        EXPECT_EQ(r->cells[4], c.days);
    }
}

TEST_F(PlantListsTest, SortingByAHeadingAndAgainTurnsTheOrderRound) {
    std::vector<PlantListRow> rows = plant_list_rows(PLANT_LIST_TANKS);
    ASSERT_GT(rows.size(), 2u);
    plant_list_sort(rows, PLANT_LIST_TANKS, 2, false);  // Capacity: largest first
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i - 1].keys[2], rows[i].keys[2]);
    EXPECT_EQ(rows.front().cells[0], "Crude Tank");
    plant_list_sort(rows, PLANT_LIST_TANKS, 2, true);
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i - 1].keys[2], rows[i].keys[2]);
    plant_list_sort(rows, PLANT_LIST_TANKS, 0, false);  // names from A, whatever their case
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_LE(text_order(rows[i - 1].cells[0], rows[i].cells[0]), 0);
    const auto at = [&rows](const char* name) {
        return std::find_if(rows.begin(), rows.end(),
                            [name](const PlantListRow& r) { return r.cells[0] == name; }) -
               rows.begin();
    };
    EXPECT_LT(at("HSR Gaso Tank"), at("iC4 Tank"));
    EXPECT_LT(at("iC4 Tank"), at("Jet A Tank"));
    plant_list_sort(rows, PLANT_LIST_TANKS, 0, true);
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_GE(text_order(rows[i - 1].cells[0], rows[i].cells[0]), 0);
    // Days soonest first, tanks that neither fill nor empty last.
    fill(unit("Diesel Tank")).value = fill(unit("Diesel Tank")).high - 3000;
    stream_of(unit("Diesel Tank"), PF_IN)->flow = 1000;
    rows = plant_list_rows(PLANT_LIST_TANKS);
    plant_list_sort(rows, PLANT_LIST_TANKS, 4, false);
    EXPECT_EQ(rows.front().cells[0], "Diesel Tank");
    EXPECT_EQ(rows.back().cells[4], "-");
}

TEST_F(PlantListsTest, TheMapsButtonsOpenTheListsInTodaysRulesAndThePlaceholderBefore) {
    set_rules_version(4);
    static int boxes;
    boxes = 0;
    control_hooks().before_idle = [] {
        if (win_top() && win_top()->flags & WF_MODAL) ++boxes;
    };
    win_to_front(map_view);
    win_update();
    press(56, 72 + 16);
    release(56, 72 + 16);
    machine.push_key(27);
    run_script();
    EXPECT_GT(boxes, 0) << "the placeholder box under the old rules";
    EXPECT_EQ(plant_list_window(PLANT_LIST_TANKS), nullptr);
    control_hooks().before_idle = nullptr;

    rules_reset();
    const char* titles[] = {"Units", "Tanks", "Streams"};
    for (int i = 0; i < PLANT_LIST_COUNT; ++i) {
        SCOPED_TRACE(i);
        press_map_button(i);
        ASSERT_NE(plant_list_window(i), nullptr);
        EXPECT_EQ(win_top(), plant_list_window(i));
        EXPECT_STREQ(top_title(), titles[i]);
        EXPECT_EQ(map_button_state(i), 0) << "the button pops back up";
    }
    // The lists fit the small screen as well as the large one.
    const Window* w = plant_list_window(PLANT_LIST_TANKS);
    EXPECT_LE(w->x2, screen_width);
    EXPECT_LE(w->y2, screen_height);
    EXPECT_GE(w->y1, MENU_BAR_HEIGHT);
}

TEST_F(PlantListsTest, AHeadingClickSortsTheWindowTheWheelScrollsItAndARowOpensTheTank) {
    press_map_button(PLANT_LIST_TANKS);
    const std::vector<PlantListRow> rows = plant_list_rows(PLANT_LIST_TANKS);
    ASSERT_GT(rows.size(), 16u) << "more tanks than one page shows";
    // First shown by name, the heading in red.
    WinPoint p = on_list(PLANT_LIST_TANKS, 8, 24);
    EXPECT_TRUE(shows(on_list(PLANT_LIST_TANKS, 8, 4).x, on_list(PLANT_LIST_TANKS, 8, 4).y, "Tank", 4));
    EXPECT_TRUE(shows(p.x, p.y, "Alkylate Tank", 0));
    // Capacity: the largest first.
    const WinPoint capacity = on_list(PLANT_LIST_TANKS, 240, 8);
    click(capacity.x, capacity.y);
    EXPECT_TRUE(shows(p.x, p.y, "Crude Tank", 0));
    const WinPoint heading = on_list(PLANT_LIST_TANKS, 232, 4);
    EXPECT_TRUE(shows(heading.x, heading.y, "Capacity", 4));
    EXPECT_TRUE(shows(on_list(PLANT_LIST_TANKS, 8, 4).x, on_list(PLANT_LIST_TANKS, 8, 4).y, "Tank", 0));
    // Again: the smallest first.
    click(capacity.x, capacity.y);
    EXPECT_FALSE(shows(p.x, p.y, "Crude Tank", 0));
    // The name heading back: a notch of the wheel shows the second tank first.
    const WinPoint name = on_list(PLANT_LIST_TANKS, 16, 8);
    click(name.x, name.y);
    std::vector<PlantListRow> by_name = rows;
    plant_list_sort(by_name, PLANT_LIST_TANKS, 0, false);
    move(p.x, p.y);
    machine.push_wheel(0, 1);
    run_script();
    EXPECT_TRUE(shows(p.x, p.y, by_name[1].cells[0], 0));
    // A click on the first row shown opens that tank's window.
    click(p.x + 4, p.y + 4);
    EXPECT_NE(unit_window_of(by_name[1].unit), nullptr);
    EXPECT_EQ(win_top(), unit_window_of(by_name[1].unit));
    shoot("tanks_list.png");
}

TEST_F(PlantListsTest, AnOpenListRepaintsWhenTheUnitWindowsAreRefreshedNotOtherwise) {
    press_map_button(PLANT_LIST_UNITS);
    Window* w = plant_list_window(PLANT_LIST_UNITS);
    win_update();
    EXPECT_EQ(w->state & WS_REDRAW_CONTENT, 0);
    refresh_open_unit_windows(0);
    EXPECT_EQ(w->state & WS_REDRAW_CONTENT, 0) << "a refresh that changed nothing";
    refresh_open_unit_windows(UW_BARS);
    EXPECT_NE(w->state & WS_REDRAW_CONTENT, 0);
}

// Closed by its close box, a list's window is freed at the next repaint:
// the plant's next refresh must not reach it, and the button opens the list
// again (a soak run found the refresh reaching the freed window).
TEST_F(PlantListsTest, AClosedListIsForgottenAndOpensAgain) {
    press_map_button(PLANT_LIST_TANKS);
    Window* w = plant_list_window(PLANT_LIST_TANKS);
    ASSERT_NE(w, nullptr);
    win_send(w, MSG_CLOSE, 0, 0);
    win_update();  // frees it
    EXPECT_EQ(plant_list_window(PLANT_LIST_TANKS), nullptr);
    refresh_open_unit_windows(UW_BARS);  // under the sanitizer, a use after free before
    press_map_button(PLANT_LIST_TANKS);
    ASSERT_NE(plant_list_window(PLANT_LIST_TANKS), nullptr);
    EXPECT_TRUE(win_is_open(plant_list_window(PLANT_LIST_TANKS)));
}

}  // namespace
}  // namespace bh
