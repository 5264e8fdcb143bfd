// A screen with the game's data files and the default refinery with every
// unit routine, for the planning screens, the recipe editor and the blender
// windows; plus a way to look at the screen from inside a dialog's own wait
// (a Ctrl-L in the script calls `look`).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "system/trace.h"
#include "sim/clock.h"
#include "sim/model.h"
#include "sim/sim_hooks.h"
#include "sim/tanks.h"
#include "store/store.h"
#include "support/looks.h"
#include "system/events.h"
#include "ui/fields.h"
#include "ui/popup.h"
#include "ui/ui_fixture.h"
#include "units/unit_routines.h"
#include "sim/default_refinery.h"

namespace bh::test {

inline constexpr int KEY_TAB = 9, KEY_ENTER = 13, KEY_ESC = 27, KEY_LOOK = 12;
inline constexpr int KEY_SHIFT_TAB = 0x0F00, KEY_UP = 0x4800, KEY_DOWN = 0x5000, KEY_END = 0x4F00,
                     KEY_DEL = 0x5300, KEY_BS = 8;

class BlendTest : public UiTest {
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
        looks_reset();
        control_hooks().log_entry = &run_next_look;
        win_update();
    }
    void TearDown() override {
        control_hooks().log_entry = nullptr;
        looks().clear();
        tank_status_reset();
        trace_close();
        trace_disable("d");
        UiTest::TearDown();
    }

    void keys(const std::vector<int>& codes) {
        for (int k : codes) machine.push_key(static_cast<std::uint16_t>(k));
    }
    void type(const std::string& text) {
        for (char c : text) machine.push_key(static_cast<std::uint16_t>(c));
    }
    // Queues a look at the screen at this point of the script: `fn` runs
    // inside whatever wait takes the key.
    void look(std::function<void()> fn) {
        looks().push_back(std::move(fn));
        machine.push_key(KEY_LOOK);
    }
    // How many queued looks have run.
    static int looks_run() { return looks_run_count(); }

    // Screen position of a content point of a window with a title bar and
    // no margins.
    static int sx(const Window* w, int x) { return w->x1 + x; }
    static int sy(const Window* w, int y) { return w->y1 + border_top(*w) + y; }
    static bool content_shows(const Window* w, int x, int y, const std::string& text, int colour) {
        return shows(sx(w, x), sy(w, y), text, colour);
    }
    static std::string content_text(const Window* w, int x, int y, int n, int colour) {
        return text_at(sx(w, x), sy(w, y), n, colour);
    }
    // A left press and release at a content point, queued.
    void click(const Window* w, int x, int y) { click_at(sx(w, x), sy(w, y)); }
    void click_at(int screen_x, int screen_y) {
        machine.push_mouse(MC_LEFT_PRESSED, 1, screen_x, screen_y);
        machine.push_mouse(MC_LEFT_RELEASED, 0, screen_x, screen_y);
    }
    // Where the content of a dialog (close box, fill, title) centred for
    // this content size starts on the screen, so that a test can queue its
    // clicks before the dialog opens.
    static WinPoint centred_content(int cw, int ch) {
        Window* w =
            win_create(WF_CLOSE_BOX | WF_FILL | WF_TITLE_TEXT, "", 12, nullptr, 0, 0, 160, 160);
        win_centre(w, cw, ch);
        const WinPoint p{sx(w, 0), sy(w, 0)};
        win_free_later(w);
        return p;
    }
    // Writes the screen to $BH_SHOTS_DIR/name when that is set.
    void shot(const std::string& name) {
        if (const char* shots = std::getenv("BH_SHOTS_DIR")) {
            present_display();
            machine.write_screenshot(std::string(shots) + "/" + name);
        }
    }

    static RefineryRecord* root() { return the_refinery(); }
    static Recipe* recipe(Ref<Recipe> r) { return get(r); }
    static Ref<Recipe> gasoline_recipe(int i) {
        return list_items(root()->gasoline_recipes)[static_cast<std::size_t>(i)];
    }
    static std::span<Fraction> shares(Ref<Recipe> r) { return fractions_of(get(r)->components); }
    static std::string name_of(Ref<Recipe> r) { return text(get(r)->name); }
    static Ref<Unit> unit(const char* name) {
        for (Ref<Unit> u = root()->units; u; u = get(u)->next)
            if (std::strcmp(text(get(u)->name), name) == 0) return u;
        ADD_FAILURE() << "no unit named " << name;
        return Ref<Unit>::null();
    }
};

}  // namespace bh::test
