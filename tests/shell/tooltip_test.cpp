// The name under a still pointer: a unit window's neighbour box named after
// the pointer rests, gone at the next move, and never under the first rules.
#include "shell/tooltip.h"

#include <gtest/gtest.h>

#include <string>

#include "menu_fixture.h"
#include "sim/tanks.h"
#include "system/rules.h"

namespace bh {
namespace {

class Tooltip : public test::MenuTest {
   protected:
    void SetUp() override {
        MenuTest::SetUp();
        tooltip_reset();
        open_unit_window(find_unit_named("Crude Unit"));
        win_update();
    }
    void TearDown() override {
        tooltip_reset();
        rules_reset();
        MenuTest::TearDown();
    }
    // The first screen point, row by row, on a neighbour box of the top window.
    static WinPoint a_box(Ref<Unit>& unit) {
        const Window* w = win_top();
        for (int y = w->y1; y < w->y2; y += 2)
            for (int x = w->x1; x < w->x2; x += 2)
                if ((unit = neighbour_box_at(w, x, y))) return {x + 8, y + 8};
        return {-1, -1};
    }
    void rest_at(WinPoint p, int ticks) {
        machine.push_mouse(MC_MOVED, 0, p.x, p.y);
        machine.push_ticks(ticks);
        run();
    }
};

TEST_F(Tooltip, AStillPointerOnANeighbourBoxNamesItsUnitAndAMoveTakesItAway) {
    Ref<Unit> unit = Ref<Unit>::null();
    const WinPoint p = a_box(unit);
    ASSERT_GE(p.x, 0) << "the crude unit's window has neighbour boxes";
    const std::string name = text(get(unit)->name);
    ASSERT_FALSE(name.empty());
    EXPECT_NE(name, text(get(unit)->abbrev)) << "the box shows only the short name";

    rest_at(p, TOOLTIP_DELAY_TICKS - 2);
    EXPECT_EQ(tooltip_text(), "") << "not before the wait";
    machine.push_ticks(3);
    run();
    EXPECT_EQ(tooltip_text(), name);
    // Below the pointer's 16 pixels, in black on white, clear of the pointer.
    const int x = std::min(p.x & ~7, 640 - 8 * static_cast<int>(name.size()) - 16);
    shoot("tooltip.png");
    EXPECT_TRUE(shows(x + 8, p.y + 18 + 4, name, 0)) << p.x << "," << p.y << " " << name;
    EXPECT_EQ(pixel(x + 1, p.y + 18 + 1), 15);

    // A move: the name goes and what it covered is painted again.
    rest_at({p.x, p.y + 40}, 1);
    EXPECT_EQ(tooltip_text(), "");
    EXPECT_FALSE(shows(x + 8, p.y + 18 + 4, name, 0));
}

// Other input takes the name away, and a rest after it shows none until the
// pointer has moved again; the pointer start-up left somewhere names nothing.
TEST_F(Tooltip, OnlyARestAfterAMoveNamesAnything) {
    Ref<Unit> unit = Ref<Unit>::null();
    const WinPoint p = a_box(unit);
    ASSERT_GE(p.x, 0);
    mouse_x = p.x;
    mouse_y = p.y;
    machine.push_ticks(TOOLTIP_DELAY_TICKS + 3);
    run();
    EXPECT_EQ(tooltip_text(), "") << "no move yet";
    rest_at(p, TOOLTIP_DELAY_TICKS + 3);
    EXPECT_EQ(tooltip_text(), text(get(unit)->name));
    machine.push_wheel(0, 1);  // the unit window has no scroll bar: only the name goes
    machine.push_ticks(TOOLTIP_DELAY_TICKS + 3);
    run();
    EXPECT_EQ(tooltip_text(), "") << "the wheel took it away for good";
    rest_at({p.x + 2, p.y}, TOOLTIP_DELAY_TICKS + 3);
    EXPECT_EQ(tooltip_text(), text(get(unit)->name));
}

TEST_F(Tooltip, NothingNamedOffTheBoxesOrUnderTheFirstRules) {
    Ref<Unit> unit = Ref<Unit>::null();
    const WinPoint p = a_box(unit);
    ASSERT_GE(p.x, 0);
    rest_at({20, 460}, TOOLTIP_DELAY_TICKS + 3);  // the background
    EXPECT_EQ(tooltip_text(), "");
    set_rules_version(4);
    rest_at(p, TOOLTIP_DELAY_TICKS + 3);
    EXPECT_EQ(tooltip_text(), "");
}

// The first screen point, row by row, where `found` holds, inside the frame
// of `w` (the whole screen for null); {-1, -1} when none.
template <typename Found>
WinPoint first_point(const Window* w, Found found) {
    const int x1 = w ? w->x1 : 0, y1 = w ? w->y1 : 0;
    const int x2 = w ? w->x2 : 640, y2 = w ? w->y2 : 480;
    for (int y = y1; y < y2; y += 2)
        for (int x = x1; x < x2; x += 2)
            if (found(x, y)) return {x, y};
    return {-1, -1};
}

// Under today's rules the clock, a tank's gauge, a Tank Status line and the
// units of a window below the top one are named too; under the rules the
// first names came with, none of them is.
TEST_F(Tooltip, TheClockTanksAndLowerWindowsAreNamedUnderTodaysRulesOnly) {
    // Paused, the tanks keep the levels and the status set here.
    menu_settings().paused = 1;
    sim_clock().clock_paused = 1;
    Window* unit_window = win_top();
    Ref<Unit> tank = Ref<Unit>::null();
    const WinPoint gauge = first_point(unit_window, [&](int x, int y) {
        return static_cast<bool>(tank = tank_gauge_at(unit_window, x, y));
    });
    ASSERT_GE(gauge.x, 0) << "the crude unit's window shows its feed tank";
    const std::string tank_name = text(get(tank)->name);
    const double capacity = unit_params(tank)[0].high;
    unit_params(tank)[0].value = capacity / 4;

    StreamBar bar;
    const WinPoint on_bar = first_point(unit_window, [&](int x, int y) {
        bar = stream_bar_at(unit_window, x, y);
        return static_cast<bool>(bar.stream);
    });
    ASSERT_GE(on_bar.x, 0) << "the crude unit's window shows its streams' bars";
    const Stream* stream = get(bar.stream);
    const Ref<Unit> source = stream->source, dest = stream->dest;
    char flow[80];
    std::snprintf(flow, sizeof flow, ": %.0f of %.0f BPOD", double{stream->flow},
                  double{stream->capacity});
    const std::string stream_name = std::string(text(get(bar.material)->name)) + ", " +
                                    text(get(source)->name) + " to " + text(get(dest)->name) + flow;

    Ref<Unit> lower = Ref<Unit>::null();
    const WinPoint plant = first_point(nullptr, [&](int x, int y) {
        return win_at(x, y) == edit_view &&
               static_cast<bool>(lower = plant_unit_under(edit_view, x, y));
    });
    ASSERT_GE(plant.x, 0) << "a unit of the edit view shows beside the unit window";

    tank_status_set(find_unit_named("LGO Tank"), TANK_EMPTY);
    tank_status_show();  // as the simulation's hook does in the game
    ASSERT_NE(tank_status_window, nullptr);
    // It comes up behind the unit window being worked; the player raises it.
    win_to_front(tank_status_window);
    win_update();
    const WinPoint line = first_point(tank_status_window, [](int x, int y) {
        return static_cast<bool>(tank_status_tank_at(x, y));
    });
    ASSERT_GE(line.x, 0);
    ASSERT_EQ(win_at(line.x, line.y), tank_status_window);

    char quarter[80];
    std::snprintf(quarter, sizeof quarter, ": %.0f of %.0f (25%%)", capacity / 4, capacity);
    struct Case {
        WinPoint at;
        std::string name;  // the name, or how it begins (`prefix`)
        bool prefix = false;
    };
    const Case cases[] = {
        {{640 - 176 + 12, 8}, "Wednesday, 1 January 1992; paused (Normal speed)"},
        {gauge, tank_name + quarter},
        {on_bar, stream_name},
        {plant, text(get(lower)->name)},
        {line, "LGO Tank: ", true},
    };
    for (const int version : {RULES_NEWEST, 6}) {
        set_rules_version(version);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(version) + " " + c.name);
            rest_at(c.at, TOOLTIP_DELAY_TICKS + 3);
            if (version == 6)
                EXPECT_EQ(tooltip_text(), "");
            else if (c.prefix)
                EXPECT_EQ(tooltip_text().rfind(c.name, 0), 0u) << tooltip_text();
            else
                EXPECT_EQ(tooltip_text(), c.name);
            if (version == RULES_NEWEST && c.at.x == gauge.x && c.at.y == gauge.y)
                shoot("tooltip_tank.png");
            rest_at({2, 470}, 1);
        }
    }
    tank_status_reset();
}

}  // namespace
}  // namespace bh
