// The screen with the menu bar as screen_window, the default refinery in the
// store, the recorder installed, and helpers that drive the menus through the
// headless host's script and look at what is up while the program waits.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "record/recorder.h"
#include "shell/autosave.h"
#include "shell/menu_bar.h"
#include "shell/scenario_dialogs.h"
#include "shell/startup.h"
#include "sim/clock.h"
#include "sim/default_refinery.h"
#include "sim/model.h"
#include "sim/scenario_changes.h"
#include "sim/scenario_file.h"
#include "sim/sim_hooks.h"
#include "store/store.h"
#include "system/fatal.h"
#include "system/notice.h"
#include "system/rules.h"
#include "ui/fields.h"
#include "ui/menu_hooks.h"
#include "ui/popup.h"
#include "ui/ui_fixture.h"
#include "unit_windows/news_log.h"
#include "unit_windows/unit_window.h"
#include "units/unit_routines.h"
#include "views/views.h"

namespace bh::test {

inline constexpr int KEY_ENTER_ = 13;
inline constexpr int KEY_ESC_ = 27;
inline constexpr int KEY_DOWN_ = 0x5000;
// In a list of keys: a Down that lands on a greyed entry, as the rules
// before the arrows passed over greyed entries needed; since, none is pressed.
inline constexpr int GREYED_DOWN_ = -0x5000;

class MenuTest : public UiTest {
   protected:
    void SetUp() override {
        UiTest::SetUp();
        std::error_code ec;
        std::filesystem::copy_file(std::filesystem::path(BH_RUN_DIR) / PLANT_MAP_FILE,
                                   dir / PLANT_MAP_FILE, ec);
        windows_reset();
        views_reset();
        unit_windows_reset();
        tank_status_window_reset();
        news_log_reset();
        popup_reset();
        fields_reset();
        recorder_reset();
        scenario_in_play_reset();
        menu_status_note_reset();
        unit_types_clear();
        register_unit_routines();
        sim_hooks() = SimHooks{};
        menu_hooks() = MenuHooks{};
        // Which autosave file comes next is the last test's otherwise.
        autosave_reset();
        clock_reset();
        menu_settings() = MenuSettings{};
        menu_defaults();
        views_load_tiles();  // before the scenario, as at start-up: units find their pictures
        new_scenario();
        // As start-up does: the bar, the background, the views, the edit
        // view in front.
        windows_init(&menu_bar_handler);
        sim_hooks().clock_changed = &menu_bar_clock_changed;
        views_rebuild();
        win_update();
        win_to_front(edit_view);
        recorder_install();
        notice_set_shower(&message_box);
        watcher() = nullptr;
        control_hooks().before_idle = &before_idle;
        machine.set_stall_limit(5000);
        win_update();
        // As at start-up, the scenario made is the one the files hold.
        scenario_changes_reset();
        scenario_mark_saved();
    }
    void TearDown() override {
        watcher() = nullptr;
        close_all_unit_windows();
        recorder_reset();
        shutdown_hooks().recorder_close = nullptr;
        sim_hooks() = SimHooks{};
        menu_hooks() = MenuHooks{};
        sim_hooks() = SimHooks{};
        control_hooks().before_idle = nullptr;
        popup_reset();
        UiTest::TearDown();
        views_reset();
        unit_windows_reset();
        tank_status_window_reset();
        news_log_reset();
    }

    void key(int code) {
        if (code == GREYED_DOWN_) {
            if (!rule_on(RULE_ARROWS_SKIP_GREYED))
                machine.push_key(static_cast<std::uint16_t>(KEY_DOWN_));
            return;
        }
        machine.push_key(static_cast<std::uint16_t>(code));
    }
    void type(const std::string& s) {
        for (unsigned char c : s) key(c);
    }
    void keys(std::initializer_list<int> codes) {
        for (int c : codes) key(c);
    }
    // A press and release at one point.
    void click(int x, int y) {
        machine.push_mouse(MC_LEFT_PRESSED, 1, x, y);
        machine.push_mouse(MC_LEFT_RELEASED, 0, x, y);
    }
    // A press on a menu title, then the button let go over (x, y).
    void pick(int title_x, int x, int y) {
        machine.push_mouse(MC_LEFT_PRESSED, 1, title_x + 4, 4);
        machine.push_mouse(MC_MOVED, 1, x, y);
        machine.push_mouse(MC_LEFT_RELEASED, 0, x, y);
    }
    // A click on button `i` (from 0) of the question box that asks `question`
    // with `buttons`, where the box lays it out: centred on the screen,
    // (question + 4) or all buttons wide, the buttons on row 64 with equal
    // gaps.
    void click_ask_button(const std::string& question, std::vector<std::string> buttons, int i) {
        int longest = 0;
        for (std::size_t at = 0, nl = 0; at <= question.size(); at = nl + 1) {
            nl = question.find('\n', at);
            if (nl == std::string::npos) nl = question.size();
            longest = std::max(longest, static_cast<int>(nl - at));
        }
        int sum = 0;
        for (const std::string& b : buttons) sum += static_cast<int>(b.size()) + 4;
        const int width = ((std::max(longest + 4, sum) + 1) & ~1) * 8 + 32;
        const int fx = ((screen_width - width) / 2) & ~15, fy = ((screen_height - 112) / 2) & ~15;
        const int gap = (width / 8 - sum) / (static_cast<int>(buttons.size()) + 1);
        int column = 0;
        for (int k = 0;; ++k) {
            column += gap;
            const int bw = static_cast<int>(buttons[static_cast<std::size_t>(k)].size()) + 4;
            if (k == i) {
                click(fx + 8 * column + 4 * bw, fy + 72);
                return;
            }
            column += bw;
        }
    }
    // Runs the main loop until the script is used up and nothing is queued.
    void run() {
        while (!machine.script_empty() || machine.key_waiting() || ring_count() > 0)
            main_loop_turn();
        win_update();
    }

    // Called whenever the program is about to wait, with the screen painted:
    // lets a test look at a menu or a dialog while it is up.
    static std::function<void()>& watcher() {
        static std::function<void()> w;
        return w;
    }
    // Runs `look` once, the first time `ready` holds while the program waits.
    static void look_once(std::function<bool()> ready, std::function<void()> look) {
        auto done = std::make_shared<bool>(false);
        watcher() = [=] {
            if (*done || !ready()) return;
            *done = true;
            look();
        };
    }
    // The open window with this title (null when none).
    static Window* window_titled(const std::string& title) {
        for (Window* w = win_top(); w; w = win_below(w))
            if (w->title && title == w->title) return w;
        return nullptr;
    }
    // Opens the window of the first unit and answers its title.
    static std::string open_a_unit_window() {
        const Ref<Unit> u = the_refinery()->units;
        open_unit_window(u);
        return text(get(u)->name);
    }
    static bool top_is(const char* title) {
        const Window* t = win_top();
        return t && t->title && std::string(t->title) == title;
    }
    // Writes the screen as a PNG into $BH_SHOTS_DIR when it is set.
    static void shoot(const std::string& name) {
        present_display();
        if (const char* d = std::getenv("BH_SHOTS_DIR"))
            host().write_screenshot(std::string(d) + "/" + name);
    }
    // The text of a content row of `w` (origin mode 2, no margins), in black.
    static std::string content_text(const Window* w, int x, int y, int count) {
        return text_at(w->x1 + x, w->y1 + border_top(*w) + y, count, 0);
    }

   private:
    static void before_idle() {
        present_display();
        if (watcher()) watcher()();
    }
};

}  // namespace bh::test
