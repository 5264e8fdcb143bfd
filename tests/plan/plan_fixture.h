// A screen with the game's data files, an empty window stack and a fresh
// default refinery, with the report windows wired in as start-up wires them.
#pragma once

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "gfx/display.h"
#include "plan/reports.h"
#include "sim/clock.h"
#include "sim/model.h"
#include "sim/sim_hooks.h"
#include "sim/tanks.h"
#include "unit_windows/unit_window.h"
#include "store/store.h"
#include "system/events.h"
#include "ui/fields.h"
#include "ui/menu_hooks.h"
#include "ui/popup.h"
#include "ui/ui_fixture.h"
#include "units/unit_routines.h"
#include "sim/default_refinery.h"

namespace bh::test {

// Lets a test look at the screen from inside a modal window's own wait:
// Ctrl-L's hook runs there.
inline std::function<void()> g_look;
inline void look_hook() {
    if (g_look) g_look();
}

class PlanTest : public UiTest {
   protected:
    void SetUp() override {
        UiTest::SetUp();
        machine.set_stall_limit(2000);
        unit_windows_reset();
        tank_status_window_reset();
        unit_types_clear();
        register_unit_routines();
        sim_hooks() = SimHooks{};
        sim_hooks() = SimHooks{};
        menu_hooks() = MenuHooks{};
        // As start-up does: the unit windows' redraw after each step also
        // marks the product balance.
        register_unit_windows();
        clock_reset();
        tank_status_reset();
        fields_reset();
        popup_reset();
        reports_reset();
        register_plan_windows();
        new_scenario();
        g_look = nullptr;
        control_hooks().log_entry = &look_hook;
    }
    void TearDown() override {
        g_look = nullptr;
        control_hooks().log_entry = nullptr;
        reports_reset();
        unit_windows_reset();
        tank_status_window_reset();
        tank_status_reset();
        UiTest::TearDown();
    }

    static RefineryRecord* root() { return the_refinery(); }
    static Ref<Unit> unit_ref(int i) { return root()->unit_refs[i]; }
    static Ref<Unit> tank_ref(int i) { return root()->tank_refs[i]; }
    static Material* material(int i) { return get(root()->material_refs[i]); }
    static Stream* stream_on(Ref<Unit> u, int port) {
        const std::span<Port> ports = unit_ports(u);
        return port < static_cast<int>(ports.size())
                   ? get(ports[static_cast<std::size_t>(port)].stream)
                   : nullptr;
    }
    static void set_flow(Ref<Unit> u, int port, double v) {
        Stream* s = stream_on(u, port);
        ASSERT_NE(s, nullptr) << text(get(u)->name) << " port " << port;
        s->flow = v;
    }
    static void set_level(Ref<Unit> tank, double v) { unit_params(tank)[0].value = v; }
    static void set_throughput(Ref<Unit> u, double v) { get(u)->throughput = v; }

    void keys(std::initializer_list<int> codes) {
        for (int k : codes) machine.push_key(static_cast<std::uint16_t>(k));
    }
    void type(const std::string& text) {
        for (char c : text) machine.push_key(static_cast<std::uint16_t>(c));
    }
    // Writes a screenshot when BH_SHOTS_DIR names a folder (a reviewer's look).
    void shot(const std::string& name) {
        if (const char* shots = std::getenv("BH_SHOTS_DIR")) {
            present_display();
            machine.write_screenshot(std::string(shots) + "/" + name);
        }
    }
};

inline constexpr int KEY_TAB = 9, KEY_ENTER = 13, KEY_ESC = 27, KEY_CTRL_L = 12;
inline constexpr int KEY_UP = 0x4800, KEY_DOWN = 0x5000;

}  // namespace bh::test
