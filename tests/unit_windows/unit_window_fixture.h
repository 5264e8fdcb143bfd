// A screen with the game's data files, the default refinery with every unit
// routine and the unit windows registered, and helpers to click, drag and
// read a unit window's content.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "gfx/draw.h"
#include "sim/clock.h"
#include "sim/default_refinery.h"
#include "sim/model.h"
#include "sim/sim_hooks.h"
#include "sim/tanks.h"
#include "store/store.h"
#include "system/events.h"
#include "system/trace.h"
#include "ui/ui_fixture.h"
#include "unit_windows/news_log.h"
#include "unit_windows/unit_window.h"
#include "units/unit_routines.h"

namespace bh::test {

class UnitWindowTest : public UiTest {
   protected:
    void SetUp() override {
        UiTest::SetUp();
        unit_windows_reset();
        tank_status_window_reset();
        news_log_reset();
        unit_types_clear();
        register_unit_routines();
        sim_hooks() = SimHooks{};
        sim_hooks() = SimHooks{};
        register_unit_windows();
        clock_reset();
        tank_status_reset();
        new_scenario();
        win_update();
    }
    void TearDown() override {
        unit_windows_reset();
        tank_status_window_reset();
        news_log_reset();
        tank_status_reset();
        trace_close();
        trace_disable("d");
        UiTest::TearDown();
    }

    static Ref<Unit> unit(const char* name) {
        const Ref<Unit> u = find_unit_named(name);
        if (!u) ADD_FAILURE() << "no unit named " << name;
        return u;
    }
    static Port& port(Ref<Unit> u, int i) { return unit_ports(u)[static_cast<std::size_t>(i)]; }
    static Stream* stream_on(Ref<Unit> u, int i) { return get(port(u, i).stream); }
    static UnitParameter& param(Ref<Unit> u, int i) {
        return unit_params(u)[static_cast<std::size_t>(i)];
    }
    static double level(Ref<Unit> tank) { return param(tank, 0).value; }
    static void set_level(Ref<Unit> tank, double v) { param(tank, 0).value = v; }

    // Opens the unit's window and paints the screen.
    static Window* open(const char* name) {
        open_unit_window(unit(name));
        win_update();
        return unit_window_of(unit(name));
    }
    // Screen position of a content point.
    static int sx(const Window* w, int x) { return w->x1 + x; }
    static int sy(const Window* w, int y) { return w->y1 + border_top(*w) + y; }
    static int content_pixel(const Window* w, int x, int y) { return pixel(sx(w, x), sy(w, y)); }
    static bool content_shows(const Window* w, int x, int y, const std::string& text, int colour) {
        return shows(sx(w, x), sy(w, y), text, colour);
    }

    // A left press at a content point of the top window.
    static void click(const Window* w, int x, int y) {
        mouse_x = sx(w, x);
        mouse_y = sy(w, y);
        mouse_events = MC_LEFT_PRESSED;
        dispatch_input(EV_MOUSE);
    }
    // A press at (x, y), a move to (to_x, y) and the release there.
    static void drag(const Window* w, int x, int y, int to_x) {
        double_click_on = false;
        mouse_event_handler(MC_MOVED, 1, sx(w, to_x), sy(w, y), 0, 0);
        mouse_event_handler(MC_LEFT_RELEASED, 0, sx(w, to_x), sy(w, y), 0, 0);
        click(w, x, y);
    }
    // A click on the down arrow of a window's vertical scroll bar: the
    // release is queued first, so the arrow scrolls once.
    static void click_down_arrow(const Window* w) {
        const int x = w->x2 - 8, y = w->y2 - 8;
        mouse_event_handler(MC_LEFT_RELEASED, 0, x, y, 0, 0);
        mouse_x = x;
        mouse_y = y;
        mouse_events = MC_LEFT_PRESSED;
        dispatch_input(EV_MOUSE);
    }
    // Writes the screen to $BH_SHOTS_DIR/name when that is set.
    void shot(const std::string& name) {
        if (const char* shots = std::getenv("BH_SHOTS_DIR")) {
            present_display();
            machine.write_screenshot(std::string(shots) + "/" + name);
        }
    }
    static int windows_on_stack() {
        int n = 0;
        for (Window* w = win_top(); w; w = win_below(w)) ++n;
        return n;
    }
};

}  // namespace bh::test
