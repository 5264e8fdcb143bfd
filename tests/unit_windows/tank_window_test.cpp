// The tank window's buttons and the "Tank Status" window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sim/default_refinery.h"
#include "sim/flow_step.h"
#include "system/rules.h"
#include "unit_window_fixture.h"

namespace bh {
namespace {

using test::UnitWindowTest;

// The buttons are clicked at fixed places in the content: AUTOBUY, AUTOSELL and AUTOFLOW at y 4
// from x 10, 90 and 180, with BUY and SELL in the row below at y 20.
class TankButtons : public UnitWindowTest {};

TEST_F(TankButtons, BuyOnTheCrudeTankChargesTheNextCrudeAndFillsIt) {
    RefineryRecord* root = the_refinery();
    const Ref<Material> next = list_items(root->crudes)[1];
    // The next crude must differ from the one in use, or the change checked after BUY could not be
    // seen; the ASSERT makes sure of it.
    root->next_crude = next;
    ASSERT_FALSE(root->crude == next);
    const Ref<Unit> tank = unit("Crude Tank");
    set_level(tank, 0);
    Window* w = open("Crude Tank");
    click(w, 10, 20);
    EXPECT_TRUE(the_refinery()->crude == next);
    EXPECT_EQ(level(tank), 1250000);
}

TEST_F(TankButtons, BuyOnAnotherTankOnlyFillsIt) {
    RefineryRecord* root = the_refinery();
    const Ref<Material> crude = root->crude;
    // A different next crude is waiting here too, so a BUY that took it over for the wrong tank
    // would show in the crude.
    root->next_crude = list_items(root->crudes)[1];
    Window* w = open("LGO Tank");
    click(w, 10, 20);
    EXPECT_TRUE(the_refinery()->crude == crude);
    EXPECT_EQ(level(unit("LGO Tank")), 60000);
}

TEST_F(TankButtons, SellLeavesTheLowLevel) {
    const Ref<Unit> tank = unit("iC4 Tank");  // capacity 20000
    set_level(tank, 15000);
    Window* w = open("iC4 Tank");
    click(w, 90, 20);
    // SELL does not empty the tank: of the 15000 it takes 14000 and leaves 1000, 5 percent of the
    // capacity.
    EXPECT_EQ(level(tank), 1000);
}

TEST_F(TankButtons, AutobuyAndAutosellToggleAndShowIt) {
    const Ref<Unit> tank = unit("C4 Tank");
    ASSERT_TRUE(get(tank)->flags & UF_AUTOBUY);
    Window* w = open("C4 Tank");
    // (The window's own bevel covers the content's left column.)
    EXPECT_EQ(content_pixel(w, 1, 1), 13);  // pressed: a well
    click(w, 10, 4);
    EXPECT_FALSE(get(tank)->flags & UF_AUTOBUY);
    // The two switches are independent: turning AUTOBUY off leaves AUTOSELL as it was.
    EXPECT_TRUE(get(tank)->flags & UF_AUTOSELL);
    EXPECT_EQ(content_pixel(w, 1, 1), 12);  // raised
    EXPECT_TRUE(content_shows(w, 8, 4, "AUTOBUY", 0));
    click(w, 90, 4);
    EXPECT_FALSE(get(tank)->flags & UF_AUTOSELL);
    // x 81 is to AUTOSELL what x 1 is to AUTOBUY, a pixel of the bevel just inside the left edge,
    // 12 when raised and 13 when pressed.
    EXPECT_EQ(content_pixel(w, 81, 1), 12);
    click(w, 10, 4);
    EXPECT_TRUE(get(tank)->flags & UF_AUTOBUY);
    EXPECT_EQ(content_pixel(w, 1, 1), 13);
}

TEST_F(TankButtons, OnlyTheHsrGasoLgoAndVgoTanksOfferAutoflow) {
    int offered = 0;
    for (Ref<Unit> u = the_refinery()->units; u; u = get(u)->next) {
        if (get(u)->kind != KIND_TANK) continue;
        const std::string name = text(get(u)->name);
        open_unit_window(u);
        win_update();
        Window* w = unit_window_of(u);
        const bool shown = content_shows(w, 184, 4, "AUTOFLOW", 0);
        EXPECT_EQ(shown, name == "HSR Gaso Tank" || name == "LGO Tank" || name == "VGO Tank")
            << name;
        offered += shown;
        // Closed before the next tank is opened, so each window is read with no other tank's
        // window over it.
        close_unit_window(w);
        win_update();
    }
    // The check in the loop would still pass if one of the three tanks were not in the plant at
    // all; the count catches that.
    EXPECT_EQ(offered, 3);
}

TEST_F(TankButtons, AutoflowSwitchesTheTanksOutputsAndShowsIt) {
    const Ref<Unit> tank = unit("LGO Tank");
    ASSERT_TRUE(get(tank)->flags & UF_AUTOFLOW);  // Auto-Refine is on
    Window* w = open("LGO Tank");
    // This corner pixel tells the button's state: 0 while AUTOFLOW is on and 15 while it is off.
    EXPECT_EQ(content_pixel(w, 176, 0), 0);
    Port* out = nullptr;
    for (Port& p : unit_ports(tank))
        if (p.flags & PF_OUT) out = &p;
    ASSERT_NE(out, nullptr);
    click(w, 180, 4);
    EXPECT_FALSE(get(tank)->flags & UF_AUTOFLOW);
    // Switching off works on both ends of the pipe: the tank's own port is set to wait and the
    // port at the far end to manual.
    EXPECT_TRUE(out->flags & PF_WAIT);
    EXPECT_TRUE(far_port(out)->flags & PF_MANUAL);
    EXPECT_EQ(content_pixel(w, 176, 0), 15);
    click(w, 180, 4);
    EXPECT_TRUE(get(tank)->flags & UF_AUTOFLOW);
    EXPECT_EQ(content_pixel(w, 176, 0), 0);
}

TEST_F(TankButtons, AutoflowButtonWithoutARoutineDoesNothing) {
    const Ref<Unit> cu = unit("Crude Unit");  // no autoflow routine
    Window* w = background_window;
    win_set_origin(w, 0);
    // The button routine is called directly in hit-test mode. The mouse is 10 pixels right of and
    // 4 below the button's corner at (100, 100), so the 0 comes from the missing routine and not
    // from a miss.
    paint_mode = PAINT_HIT_TEST;
    mouse_x = 110;
    mouse_y = 16 + 104;
    const std::uint16_t flags = get(cu)->flags;
    EXPECT_EQ(autoflow_button(w, cu, 100, 100), 0);
    EXPECT_EQ(get(cu)->flags, flags);
}

// ---- The "Tank Status" window -----------------------------------------------------------------

class TankStatus : public UnitWindowTest {
   protected:
    static Window* status() { return tank_status_window; }
    // Labels are padded to ten characters, 80 pixels, which puts the names at 24 + 80 = 104 for
    // both kinds of report.
    static bool row_shows(int y, const std::string& label, const char* name) {
        Window* w = tank_status_window;
        return content_shows(w, 24, y, label, 0) && content_shows(w, 104, y, name, 0);
    }
};

TEST_F(TankStatus, TheFirstReportOpensTheWindowAndATankIsListedOnce) {
    const Ref<Unit> t = unit("LGO Tank");
    tank_status_set(t, TANK_EMPTY);
    // The same report again must add no second entry; the count below stays at 1.
    tank_status_set(t, TANK_EMPTY);
    ASSERT_NE(status(), nullptr);
    EXPECT_EQ(tank_status_list().count, 1);
    Window* w = status();
    EXPECT_EQ(w->flags, TANK_STATUS_FLAGS);
    EXPECT_STREQ(w->title, "Tank Status");
    EXPECT_EQ(win_content_size(w).width, 240);
    EXPECT_EQ(win_content_size(w).height, 112);
    EXPECT_EQ(w->x1, 192);
    EXPECT_EQ(w->y1, 176);
    win_update();
    EXPECT_TRUE(content_shows(w, 8, 8, "Urgent", 4));
    EXPECT_TRUE(row_shows(24, "Empty    -", "LGO Tank"));
    // y 40 is where a second heading would stand; with one tank there is only one group.
    EXPECT_FALSE(content_shows(w, 8, 40, "Urgent", 4));
}

TEST_F(TankStatus, OverflowingTanksComeFirstAndATankChangesGroup) {
    tank_status_set(unit("LGO Tank"), TANK_EMPTY);
    tank_status_set(unit("VGO Tank"), TANK_EMPTY);
    // The tank moves from one group to the other instead of being listed twice, so the count stays
    // at 2. Lines are 16 pixels apart: heading 8, tank 24, heading 40, tank 56.
    tank_status_set(unit("LGO Tank"), TANK_OVERFLOW);
    win_update();
    EXPECT_EQ(tank_status_list().count, 2);
    Window* w = status();
    EXPECT_TRUE(content_shows(w, 8, 8, "Emergency", 3));
    EXPECT_TRUE(row_shows(24, "Overflow -", "LGO Tank"));
    EXPECT_TRUE(content_shows(w, 8, 40, "Urgent", 4));
    EXPECT_TRUE(row_shows(56, "Empty    -", "VGO Tank"));
}

TEST_F(TankStatus, TheWindowClosesWithItsLastEntry) {
    tank_status_set(unit("LGO Tank"), TANK_EMPTY);
    tank_status_set(unit("VGO Tank"), TANK_OVERFLOW);
    Window* w = status();
    tank_status_set(unit("LGO Tank"), TANK_NORMAL);
    // One entry is left, so the same window stays open and its remaining line moves up under the
    // first heading.
    EXPECT_EQ(status(), w);
    win_update();
    EXPECT_TRUE(row_shows(24, "Overflow -", "VGO Tank"));
    EXPECT_FALSE(content_shows(w, 8, 40, "Urgent", 4));
    tank_status_set(unit("VGO Tank"), TANK_NORMAL);
    // The pointer is cleared as soon as the last entry goes, before any win_update, so later code
    // cannot use a closed window through it.
    EXPECT_EQ(status(), nullptr);
    EXPECT_FALSE(win_is_open(w));
    win_update();
    EXPECT_EQ(win_top(), background_window);
}

TEST_F(TankStatus, EscAndShiftF10LeaveIt) {
    tank_status_set(unit("LGO Tank"), TANK_EMPTY);
    win_update();
    // Esc and Shift-F10, handed straight to the dispatcher without the key queue. Neither may
    // close this window, which goes only when its list is empty.
    for (int k : {27, 0x5D00}) {
        key_code = k;
        key_count = 1;
        dispatch_input(EV_KEY);
        win_update();
        EXPECT_EQ(status(), win_top());
        EXPECT_TRUE(win_is_open(status()));
    }
}

TEST_F(TankStatus, ANewReportBringsItToTheFront) {
    // One version below the rule turns it off, and a report then brings the window in front of the
    // one being worked in.
    set_rules_version(RULE_ROWS[RULE_TANK_STATUS_BEHIND].version - 1);
    tank_status_set(unit("LGO Tank"), TANK_EMPTY);
    open("Crude Unit");
    EXPECT_NE(win_top(), status());
    tank_status_set(unit("VGO Tank"), TANK_OVERFLOW);
    EXPECT_EQ(win_top(), status());
    // A failed EXPECT does not stop the test, so this line is still reached and the lowered
    // version does not stay behind.
    rules_reset();
}

// Under today's rules a report, first or later, comes up just behind the
// window the player works in, and in front when nothing but the plant's
// picture is open.
TEST_F(TankStatus, ANewReportComesUpBehindTheWindowBeingWorked) {
    Window* crude = nullptr;
    open("Crude Unit");
    crude = win_top();
    tank_status_set(unit("LGO Tank"), TANK_EMPTY);
    ASSERT_NE(status(), nullptr);
    EXPECT_EQ(win_top(), crude);
    // Directly below the crude unit's window, not just somewhere under it, so that closing that
    // window brings the report into view.
    EXPECT_EQ(win_below(crude), status());
    win_update();

    tank_status_set(unit("VGO Tank"), TANK_OVERFLOW);
    EXPECT_EQ(win_top(), crude);
    EXPECT_EQ(win_below(crude), status());

    close_unit_window(crude);
    win_update();
    EXPECT_EQ(win_top(), status()) << "in sight once the work is put away";
    tank_status_set(unit("LGO Tank"), TANK_OVERFLOW);
    EXPECT_EQ(win_top(), status());
}

TEST_F(TankStatus, ItClosesWhenTheScenarioIsReplaced) {
    tank_status_set(unit("LGO Tank"), TANK_EMPTY);
    Window* w = status();
    win_update();
    // Replacing the scenario does not close the window by itself; its list belongs to the old
    // plant and is dropped by the next code that looks at it.
    new_scenario();
    // The first thing that looks at the list (here the window's own repaint)
    // finds it forgotten and closes the window.
    win_invalidate(w);
    win_update();
    EXPECT_EQ(status(), nullptr);
    EXPECT_EQ(win_top(), background_window);

    // The same through a flow step, and through tank_status_reset.
    tank_status_set(unit("LGO Tank"), TANK_EMPTY);
    new_scenario();
    flow_step(180);
    EXPECT_EQ(status(), nullptr);
    tank_status_set(unit("LGO Tank"), TANK_EMPTY);
    new_scenario();
    tank_status_reset();
    EXPECT_EQ(status(), nullptr);
}

TEST_F(TankStatus, RowsThatDoNotFitAreClippedToTheWindow) {
    int n = 0;
    for (Ref<Unit> u = the_refinery()->units; u && n < TANK_STATUS_PLACES; u = get(u)->next)
        if (get(u)->kind == KIND_TANK) {
            tank_status_set(u, TANK_EMPTY);
            ++n;
        }
    EXPECT_EQ(tank_status_list().count, TANK_STATUS_PLACES);
    win_update();
    Window* w = status();
    // row() gives one character for each pixel. Below the window there may be nothing but the
    // background's 'e', checked on every fourth line for 200 lines or to the bottom of the screen.
    for (int y = w->y2; y < w->y2 + 200 && y < 480; y += 4)
        EXPECT_EQ(row(y, w->x1, w->x2), std::string(static_cast<std::size_t>(w->x2 - w->x1), 'e'))
            << y;
}

// Every listed tank can be seen: the window grows with its list as far as the
// screen below the menu bar allows, and a longer list scrolls under a scroll
// bar; on the 640 x 480 and the 640 x 350 display alike.
TEST_F(TankStatus, EveryListedTankCanBeSeenOnBothDisplays) {
    struct Case {
        int display;
        int shown;  // lines the window has room for
    };
    for (const Case c : {Case{DISPLAY_VGA, 22}, Case{DISPLAY_EGAHI, 18}}) {
        SCOPED_TRACE(c.display);
        tank_status_reset();
        windows_reset();
        tank_status_window_reset();
        // The display type has to be set before init_screen, which sets up the screen for it, and
        // the windows of the round before are dropped first.
        display_type = static_cast<std::uint8_t>(c.display);
        init_screen();
        windows_init(nullptr);

        // Twenty tanks, the list full: ten ran over and ten ran empty, so the
        // window has 22 lines with its two headings.
        std::vector<std::string> names;
        int n = 0;
        for (Ref<Unit> u = the_refinery()->units; u && n < TANK_STATUS_PLACES; u = get(u)->next)
            if (get(u)->kind == KIND_TANK) {
                // Tanks with an even number overflow and those with an odd number are empty, ten
                // of each, so every second report goes to the other group.
                tank_status_set(u, n % 2 ? TANK_EMPTY : TANK_OVERFLOW);
                names.push_back(text(get(u)->name));
                ++n;
            }
        // The lines as the window lists them: the overflowing tanks first.
        std::vector<std::string> lines{"Emergency"};
        // Within a group the tanks keep the order they were reported in: 0, 2, 4 and so on first,
        // then 1, 3, 5.
        for (int i = 0; i < n; i += 2) lines.push_back(names[static_cast<std::size_t>(i)]);
        lines.push_back("Urgent");
        for (int i = 1; i < n; i += 2) lines.push_back(names[static_cast<std::size_t>(i)]);
        ASSERT_EQ(lines.size(), 22u);
        win_update();
        Window* w = status();
        ASSERT_NE(w, nullptr);
        EXPECT_GE(w->y1, 16) << "below the menu bar";
        EXPECT_LE(w->y2, screen_height);
        EXPECT_LE(w->x2, screen_width);
        const bool scrolls = c.shown < 22;
        EXPECT_EQ((w->flags & WF_VSCROLL) != 0, scrolls);
        // 16 pixels a line and 16 for the margins: 368 for 22 lines, 304 for 18.
        EXPECT_EQ(win_content_size(w).height, 16 * c.shown + 16);

        // The first lines, then (scrolled to the end where it must) the last.
        auto line_shows = [&](int row, const std::string& line) {
            const bool heading = line == "Emergency" || line == "Urgent";
            return heading ? content_shows(w, 8, 8 + 16 * row, line, line == "Urgent" ? 4 : 3)
                           : content_shows(w, 104, 8 + 16 * row, line, 0);
        };
        for (int i = 0; i < c.shown; ++i)
            EXPECT_TRUE(line_shows(i, lines[static_cast<std::size_t>(i)])) << lines[static_cast<std::size_t>(i)];
        // The scroll bar's down arrow, clicked more often than there are lines
        // left: the list stops at its last line.
        for (int i = 0; i < 22 - c.shown + 2; ++i) {
            click_down_arrow(w);
            win_update();
        }
        // The line at the top after scrolling: 4 when 18 of the 22 lines fit, 0 when all do.
        const int first = 22 - c.shown;
        for (int i = 0; i < c.shown; ++i)
            EXPECT_TRUE(line_shows(i, lines[static_cast<std::size_t>(first + i)]))
                << lines[static_cast<std::size_t>(first + i)];
        if (scrolls) {
            EXPECT_EQ(w->vscroll_pos, 10000) << "the thumb at the end of its track";
        }
        shot(c.display == DISPLAY_VGA ? "tank_status_480.png" : "tank_status_350.png");

        // Back to two lines: the window shrinks to its first size, and shows
        // them from the top.
        for (Ref<Unit> u = the_refinery()->units; u; u = get(u)->next)
            if (get(u)->kind == KIND_TANK && text(get(u)->name) != names[1])
                tank_status_set(u, TANK_NORMAL);
        win_update();
        EXPECT_EQ(w->flags & WF_VSCROLL, 0);
        // The two lines left would need only 48 pixels, so 112, room for six lines, is the
        // smallest the window gets.
        EXPECT_EQ(win_content_size(w).height, 112);
        EXPECT_TRUE(content_shows(w, 8, 8, "Urgent", 4));
        // names[1] had an odd number and so was reported empty; that is why "Urgent" is the one
        // heading left.
        EXPECT_TRUE(row_shows(24, "Empty    -", names[1].c_str()));
    }
}

TEST_F(TankStatus, TheFlowStepReportsATankThatRunsDryWithoutAutobuy) {
    const Ref<Unit> t = unit("LGO Tank");
    Unit* u = get(t);
    // Autobuy is switched off so that the step cannot just buy the tank full again instead of
    // reporting it.
    u->flags = static_cast<std::uint16_t>(u->flags & ~UF_AUTOBUY);
    param(t, 0).flags |= PRM_FILLED;
    set_level(t, 0);
    for (Port& p : unit_ports(t))
        if ((p.flags & PF_OUT) && p.stream) get(p.stream)->dflow = 10000;
    // The tank is at 0 with 10000 asked of each outgoing stream. The test never calls
    // tank_status_set itself, so the report has to come from this step.
    flow_step(180);
    ASSERT_NE(status(), nullptr);
    win_update();
    EXPECT_TRUE(row_shows(24, "Empty    -", "LGO Tank"));
}

}  // namespace
}  // namespace bh
