// The name under a still pointer: a unit window's neighbour box named after
// the pointer rests, gone at the next move, and never under the first rules.
#include "shell/tooltip.h"

#include <gtest/gtest.h>

#include <string>

#include "menu_fixture.h"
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

}  // namespace
}  // namespace bh
