#include "shell/startup.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "animation/animation.h"
#include "base/random.h"
#include "base/safe_file.h"
#include "gfx/assets.h"
#include "gfx/screen.h"
#include "host/host.h"
#include "plan/planning.h"
#include "plan/reports.h"
#include "record/recorder.h"
#include "shell/autosave.h"
#include "shell/first_start.h"
#include "shell/menu_bar.h"
#include "shell/scenario_dialogs.h"
#include "shell/sound.h"
#include "sim/clock.h"
#include "sim/history.h"
#include "sim/scenario_changes.h"
#include "sim/scenario_file.h"
#include "sim/sim_hooks.h"
#include "store/store.h"
#include "system/events.h"
#include "system/fatal.h"
#include "system/keys.h"
#include "system/notice.h"
#include "system/trace.h"
#include "ui/controls.h"
#include "ui/fields.h"
#include "ui/window.h"
#include "unit_windows/blender_windows.h"
#include "unit_windows/crude_assay.h"
#include "unit_windows/crude_unit_window.h"
#include "unit_windows/recipe_editor.h"
#include "unit_windows/unit_window.h"
#include "units/unit_routines.h"
#include "views/views.h"

namespace bh {

bool title_wait(bool playback) {
    const int mask = playback ? (EV_MOUSE | EV_KEY | EV_TICK) : (EV_MOUSE | EV_KEY);
    int ticks = 0;
    for (;;) {
        const int kind = wait_event(mask);
        if ((kind == EV_MOUSE || kind == EV_DOUBLE) && (mouse_events & MC_LEFT_PRESSED)) return false;
        if (kind == EV_KEY && key_count == 1) {
            const int c = key_code & 0xFF;
            return !playback && (c == 't' || c == 'T');
        }
        if (kind == EV_TICK && ++ticks >= TITLE_PLAYBACK_TICKS) return false;
    }
}

namespace {

bool is_menu_key(int code) {
    return code == KEY_ALT_F || code == KEY_ALT_O || code == KEY_ALT_R || code == KEY_ALT_W ||
           code == KEY_ALT_P;
}

// Inside the top window's content the pointer takes the window's own image.
void choose_pointer_image() {
    const bool inside = mouse_x >= active_area.x1 && mouse_x <= active_area.x2 &&
                        mouse_y >= active_area.y1 && mouse_y <= active_area.y2;
    const CursorShape* shape = nullptr;
    if (!inside)
        shape = &cursor_shapes[0];
    else if (Window* top = win_top(); top && top->pointer_image)
        shape = top->pointer_image;
    if (shape && shape != cursor_shape) {
        cursor_hide();
        cursor_shape = shape;
        cursor_show();
    }
}

}  // namespace

void main_loop_turn() {
    first_start_note_check();
    win_update();
    const int kind = wait_event(main_event_mask | EV_TICK | EV_WHEEL);
    switch (kind) {
        case EV_MOUSE:
        case EV_DOUBLE:
            choose_pointer_image();
            if (mouse_events & MC_LEFT_PRESSED) dispatch_input(EV_MOUSE);
            break;
        case EV_KEY:
            if (key_count != 1) break;
            if (is_menu_key(key_code)) win_send(screen_window, MSG_KEY, 0, 0);
            dispatch_input(EV_KEY);
            break;
        case EV_TICK:
            clock_tick();
            autosave_after_tick();
            anim_tick();
            if (main_event_mask & EV_TICK) dispatch_input(EV_TICK);
            break;
        case EV_WHEEL:
            // The window under the pointer scrolls, on top or not.
            dispatch_input(EV_WHEEL);
            break;
        default:
            break;
    }
}

void run_program(const StartOptions& options) {
    // 1. Trace log, with no categories switched on.
    trace_open();
    // What killed saves of earlier runs left behind in this folder.
    remove_stale_temporaries(".");
    trace_enable("");
    trace('d', "----------------------------\r\n");

    // 2. Enough memory, before the machine is touched.
    if (host().free_memory() < MIN_FREE_MEMORY)
        fatal_error("Not enough memory to run Barrelhaven.\n");

    // 3. The command line was read by the caller (options.play_file_name).
    bool playback = !options.play_file_name.empty();
    std::string play_file = options.play_file_name;

    // 4-5. Configuration file and display mode. Whenever the program waits,
    // the screen is shown if it changed.
    read_config();
    init_screen();
    control_hooks().before_idle = &present_display;
    // Ctrl-R, Ctrl-P, Ctrl-C, Ctrl-N and Ctrl-L, and the recording kept whole
    // on every way out. A failed write of a recording, an autosave or a
    // history is told once, when the program next waits.
    recorder_install();
    notice_set_shower(&message_box);

    // 6-8. Timer, mouse, sound.
    shutdown_hooks().sound_shutdown = &sound_shutdown;
    timer_install();
    mouse_start();
    sound_startup();
    if (options.tick_limit) set_tick_limit(options.tick_limit);

    // 9-11. Palette, title picture, title music.
    load_palette();
    if (options.show_title) {
        // On the screen at once, as on the machine the game was made for:
        // the rest of the start-up loads while the player looks at it.
        show_title_picture();
        present_display();
        host().show_now();
    }
    title_music();

    // 12-14. Window tiles and font; the plant tiles (which the picture table
    // draws from) and the plant's tile map; the vehicles' sprite files, and
    // the animation's menu commands.
    load_window_tiles();
    load_font();
    views_load_tiles();
    anim_install();

    // 15. The object store and the scenario ("barhav.dat", or the default
    // refinery). The units' routines go into the unit-type table first, since
    // building the refinery reads their automatic-flow flags.
    register_unit_routines();
    register_unit_windows();
    register_crude_windows();
    register_crude_unit_window();
    register_blender_windows();
    register_planning_screens();
    register_recipe_editor();
    register_plan_windows();
    std::error_code no_error;
    const bool first_start = !std::filesystem::exists(DEFAULT_SCENARIO_FILE, no_error);
    const StartupScenarioProblem scenario_problem = store_init(host().free_memory());
    if (!scenario_problem.reason.empty()) {
        const std::string kept = scenario_problem.kept_as.empty()
                                     ? "It could not be moved aside."
                                     : "It is kept as " + scenario_problem.kept_as + ".";
        std::fprintf(stderr, "barrelhaven: cannot load %s: %s. %s The default refinery is used.\n",
                     DEFAULT_SCENARIO_FILE, scenario_problem.reason.c_str(), kept.c_str());
        trace_notice("cannot load %s: %s. %s\r\n", DEFAULT_SCENARIO_FILE,
                     scenario_problem.reason.c_str(), kept.c_str());
    }

    // From here on every way out saves the scenario to its autosave file.
    autosave_reset();
    shutdown_hooks().autosave = &autosave_at_exit;

    // 16. Title wait, then the screen background.
    if (options.show_title && title_wait(playback)) {
        play_file = TOUR_FILE;
        playback = true;
    }
    clear_screen();

    // 17-18. The menu bar's window and the background window. 19: the edit
    // view, then the map view.
    windows_init(&menu_bar_handler);
    sim_hooks().clock_changed = &menu_bar_clock_changed;
    views_rebuild();

    // 20. Defaults, in their order.
    random_seed(options.seed ? *options.seed
                             : static_cast<std::uint32_t>(std::time(nullptr) & 0xFFFF));
    // External events off, animation on, sound on, speed Normal; the clock
    // at 9 ticks per step, 180 seconds a step, at 0.
    menu_defaults();
    anim_defaults();
    clock_reset();
    // A scenario loaded with its history carries on from its own date.
    history_restore_clock();
    // What start-up loaded or made is what the files hold.
    scenario_mark_saved();

    // 21. Repaint, then the edit view to the front.
    win_update();
    win_to_front(edit_view);

    // A maintainer's way in: a unit's window, named on the command line.
    if (!options.open_unit.empty()) open_unit_window_named(options.open_unit.c_str());

    // A start-up scenario that could not be loaded is told once, before
    // anything can be saved over it. A recording played from the start was
    // made without this message on the screen, and its first key or click
    // must not go to it: then standard error and the trace log tell it.
    if (!scenario_problem.reason.empty() && !playback) {
        const std::string kept = scenario_problem.kept_as.empty()
                                     ? "It could not be moved aside; Save overwrites it."
                                     : "It is kept as " + scenario_problem.kept_as +
                                           "; the default refinery runs.";
        message_box(std::string("Cannot load ") + DEFAULT_SCENARIO_FILE + ": " +
                    scenario_problem.reason + "\n" + kept);
    }

    // A player's first start, with no scenario of their own and nothing
    // played back, shows how to begin.
    if (options.first_start_note && first_start && !playback && options.open_unit.empty())
        first_start_note_open();

    // 22. Playback of the recording: from the current folder, or else from
    // the game's data folders, where the tour ships. A file that cannot be
    // read is no reason to stop: the game runs on without it.
    if (playback) {
        const std::string found = find_data_file(play_file.c_str());
        if (!start_playback(found.empty() ? play_file.c_str() : found.c_str()))
            std::fprintf(stderr, "barrelhaven: cannot open the recording \"%s\"; playing without it\n",
                         play_file.c_str());
    }

    for (;;) {
        if (options.quit_after_playback && !is_playing()) fatal_error("\nEnd Barrelhaven\n");
        main_loop_turn();
    }
}

}  // namespace bh
