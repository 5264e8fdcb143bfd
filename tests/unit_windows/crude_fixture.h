// A screen with the game's data files, the default refinery with its process
// routines, and helpers that drive the crude choice and the "Crude Assay"
// editor with keys and look at them from inside their own waits.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "unit_windows/crude_assay.h"
#include "gfx/display.h"
#include "sim/clock.h"
#include "sim/model.h"
#include "sim/sim_hooks.h"
#include "sim/tanks.h"
#include "store/store.h"
#include "support/looks.h"
#include "system/events.h"
#include "ui/fields.h"
#include "ui/menu_hooks.h"
#include "ui/popup.h"
#include "ui/ui_fixture.h"
#include "units/unit_routines.h"
#include "sim/default_refinery.h"

namespace bh::test {

inline constexpr int TAB = 9, ENTER = 13, ESC = 27, CTRL_L = 12;
inline constexpr int SHIFT_TAB = 0x0F00, UP = 0x4800, DOWN = 0x5000, DEL = 0x5300;

class CrudeTest : public UiTest {
   protected:
    void SetUp() override {
        UiTest::SetUp();
        fields_reset();
        popup_reset();
        unit_types_clear();
        register_unit_routines();
        sim_hooks() = SimHooks{};
        sim_hooks() = SimHooks{};
        clock_reset();
        tank_status_reset();
        new_scenario();
        machine.set_stall_limit(2000);
        looks().clear();
        control_hooks().log_entry = &run_next_look;
        win_update();
    }
    void TearDown() override {
        looks().clear();
        popup_reset();
        tank_status_reset();
        UiTest::TearDown();
    }

    void keys(const std::vector<int>& codes) {
        for (int k : codes) machine.push_key(static_cast<std::uint16_t>(k));
    }
    void type(const std::string& text) {
        for (char c : text) machine.push_key(static_cast<std::uint16_t>(c));
    }
    // Replaces the text of the field being edited and leaves it with `leave`.
    void set_field(const std::string& text, int leave = TAB) {
        keys({DEL, DEL, DEL, DEL, DEL, DEL, DEL, DEL, DEL, DEL});
        type(text);
        keys({leave});
    }
    // Queues Ctrl-L, which runs `f` from inside the wait that takes it.
    void at_look(std::function<void()> f) {
        keys({CTRL_L});
        looks().push_back(std::move(f));
    }
    // A left click at a screen point.
    void click_at(int x, int y) {
        machine.push_mouse(MC_LEFT_PRESSED, 1, x, y);
        machine.push_mouse(MC_LEFT_RELEASED, 0, x, y);
    }
    // The editor's close box (the frame's top-left tile).
    void click_close_box() { click_at(48 + 4, 64 + 4); }

    void shot(const char* name) {
        if (const char* shots = std::getenv("BH_SHOTS_DIR")) {
            present_display();
            machine.write_screenshot(std::string(shots) + "/" + name);
        }
    }

    static RefineryRecord& root() { return *the_refinery(); }
    static std::span<Ref<Material>> crudes() { return list_items(root().crudes); }
    static Ref<Material> crude(int i) { return crudes()[static_cast<std::size_t>(i)]; }
    static Material& m(Ref<Material> r) { return *get(r); }
    static double fraction(Ref<Material> r, int i) {
        return fractions_of(get(r)->assay)[static_cast<std::size_t>(i)].fraction;
    }
    // Runs `f` with standard output captured; answers what was written.
    static std::string stdout_of(const std::function<void()>& f) {
        testing::internal::CaptureStdout();
        f();
        return testing::internal::GetCapturedStdout();
    }
    // Screen position of an editor content point: the dialog stands at
    // (48, 64) with a 16-pixel title bar.
    static int ex(int x) { return 48 + x; }
    static int ey(int y) { return 64 + 16 + y; }
};

}  // namespace bh::test
