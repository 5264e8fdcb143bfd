// The game's screen with the default refinery and both plant views open as
// start-up leaves them: the map view behind, the edit view on top.
#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "gfx/display.h"
#include "shell/startup.h"
#include "sim/clock.h"
#include "sim/default_refinery.h"
#include "sim/model.h"
#include "sim/sim_hooks.h"
#include "store/store.h"
#include "system/events.h"
#include "system/rules.h"
#include "ui/menu_hooks.h"
#include "ui/popup.h"
#include "ui/ui_fixture.h"
#include "units/unit_routines.h"
#include "views/views.h"

namespace bh::test {

class ViewsTest : public UiTest {
   protected:
    // Screen position of the edit view's picture and of the map view's content.
    static constexpr int EDIT_X = 176, EDIT_Y = 112;
    static constexpr int MAP_X = 96, MAP_Y = 64;

    void SetUp() override {
        UiTest::SetUp();
        std::error_code ec;
        std::filesystem::copy_file(std::filesystem::path(BH_RUN_DIR) / PLANT_MAP_FILE,
                                   dir / PLANT_MAP_FILE, ec);
        machine.set_stall_limit(2000);
        popup_reset();
        views_reset();
        menu_hooks() = MenuHooks{};
        unit_types_clear();
        register_unit_routines();
        sim_hooks() = SimHooks{};
        sim_hooks() = SimHooks{};
        clock_reset();
        views_load_tiles();
        new_scenario();
        // The views open where the first rules opened them: the positions
        // these tests click are counted from there.
        set_rules_version(1);
        views_rebuild();
        rules_reset();
        win_update();
        win_to_front(edit_view);
        win_update();
    }
    void TearDown() override {
        views_reset();
        popup_reset();
        sim_hooks() = SimHooks{};
        sim_hooks() = SimHooks{};
        control_hooks().before_idle = nullptr;
        UiTest::TearDown();
    }

    // Runs the main loop until every scripted input has been taken.
    void run_script() {
        while (!machine.script_empty() || ring_count() > 0) main_loop_turn();
        win_update();
    }
    void press(int x, int y) { machine.push_mouse(MC_LEFT_PRESSED, 1, x, y); }
    void release(int x, int y) { machine.push_mouse(MC_LEFT_RELEASED, 0, x, y); }
    void move(int x, int y, int buttons = 0) { machine.push_mouse(MC_MOVED, buttons, x, y); }
    void click(int x, int y) {
        press(x, y);
        release(x, y);
        run_script();
    }
    void key(int code) {
        machine.push_key(static_cast<std::uint16_t>(code));
        run_script();
    }

    static Ref<Unit> unit(const char* name) {
        for (Ref<Unit> u = the_refinery()->units; u; u = get(u)->next)
            if (std::strcmp(text(get(u)->name), name) == 0) return u;
        ADD_FAILURE() << "no unit named " << name;
        return Ref<Unit>::null();
    }
    static int rect(Ref<Unit> u, int i) { return get(u)->map_rect[i]; }
    // Scrolls the edit view's picture (whole tiles) and repaints.
    static void scroll_edit(int x, int y) {
        win_set_origin(edit_view, 2);
        win_set_scroll(edit_view, x, y);
        win_update();
    }
    // Writes the screen as a PNG into $BH_SHOTS_DIR when it is set.
    static void shoot(const std::string& name) {
        present_display();
        if (const char* d = std::getenv("BH_SHOTS_DIR"))
            host().write_screenshot(std::string(d) + "/" + name);
    }
    static WinPoint edit_scroll() { return {edit_view->scroll[2][0], edit_view->scroll[2][1]}; }
    // A picture point of the edit view on the screen, at the present scroll.
    static WinPoint on_edit(int px, int py) {
        return {EDIT_X + px - edit_view->scroll[2][0], EDIT_Y + py - edit_view->scroll[2][1]};
    }
    static const char* top_title() {
        const Window* w = win_top();
        return w && w->title ? w->title : "";
    }
    static std::uint8_t map_image_byte(int p, int i) {
        return display_memory.plane[p][MAP_IMAGE_OFFSET + i];
    }
    // Screen bytes of the rectangle (whole bytes), all planes.
    static std::string screen_bytes(int x1, int y1, int x2, int y2) {
        std::string s;
        for (int p = 0; p < 4; ++p)
            for (int y = y1; y < y2; ++y)
                for (int x = x1 / 8; x < (x2 + 7) / 8; ++x)
                    s += static_cast<char>(display_memory.plane[p][y * 80 + x]);
        return s;
    }
};

}  // namespace bh::test
