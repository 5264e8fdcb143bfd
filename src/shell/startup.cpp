#include "shell/startup.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "animation/animation.h"
#include "base/random.h"
#include "base/safe_file.h"
#include "gfx/assets.h"
#include "gfx/display.h"
#include "host/host.h"
#include "plan/install.h"
#include "record/recorder.h"
#include "shell/autosave.h"
#include "shell/challenge_play.h"
#include "shell/display_options.h"
#include "shell/first_start.h"
#include "shell/menu_bar.h"
#include "shell/scenario_dialogs.h"
#include "shell/sound.h"
#include "sim/clock.h"
#include "sim/history.h"
#include "sim/scenario_changes.h"
#include "sim/scenario_file.h"
#include "sim/sim_hooks.h"
#include "system/events.h"
#include "system/fatal.h"
#include "system/notice.h"
#include "system/rules.h"
#include "system/settings.h"
#include "system/trace.h"
#include "ui/fields.h"
#include "ui/menu_hooks.h"
#include "ui/window.h"
#include "unit_windows/install.h"
#include "unit_windows/news_log.h"
#include "unit_windows/unit_window.h"
#include "units/unit_routines.h"
#include "views/views.h"

namespace bh {

namespace {

// The trace log, with no categories switched on; what killed saves of
// earlier runs left behind in this folder goes.
void open_trace_log() {
    trace_open();
    remove_stale_temporaries(".");
    trace_enable("");
    trace('d', "----------------------------\r\n");
}

// What the player chose in earlier sessions. A damaged file is told and
// left where it is until the first setting is kept again.
void load_settings() {
    std::string problem;
    if (!settings_load(SETTINGS_FILE, &problem))
        notice_post("settings", "The settings could not be read (" + problem +
                                    "); the game's own are used.");
}

// The configuration file and the display mode. Whenever the program waits,
// the screen is shown if it changed.
void open_screen() {
    read_config();
    init_screen();
    control_hooks().before_idle = &present_display;
}

// Ctrl-R, Ctrl-P, Ctrl-C, Ctrl-N and Ctrl-L, and the recording kept whole on
// every way out. A failed write (a recording, an autosave, a history) is told
// once in a message, when the program next waits.
void install_player_controls() {
    recorder_install();
    control_hooks().window_close = &window_close_request;
    control_hooks().page_hidden = &autosave_page_hidden;
    notice_set_shower(&message_box);
}

// The timer, the mouse and sound; a tick limit counts from here.
void start_machine(std::uint64_t tick_limit) {
    shutdown_hooks().sound_shutdown = &sound_shutdown;
    timer_install();
    mouse_start();
    sound_startup();
    if (tick_limit) set_tick_limit(tick_limit);
}

// The palette, the title picture and the title music. The picture is on the
// screen at once, as on the machine the game was made for: the rest of the
// start-up loads while the player looks at it.
void show_title(bool title) {
    load_palette();
    if (title) {
        show_title_picture();
        present_display();
        host().show_now();
    }
    title_music();
}

// Window tiles and font; the plant tiles (which the picture table draws
// from) and the plant's tile map; the vehicles' sprite files, and the
// animation's menu commands.
void load_art() {
    load_window_tiles();
    load_font();
    views_load_tiles();
    anim_install();
}

// What each floor fills in the hook tables below it. The units' routines go
// into the unit-type table first, since building the refinery reads their
// automatic-flow flags.
void install_floors() {
    register_unit_routines();
    unit_windows_install();
    plan_install();
}

// The object store and the scenario ("barhav.dat", or the default
// refinery). A scenario that could not be loaded is told on standard error
// and in the trace log at once, and on the screen later.
StartupScenarioProblem load_start_scenario() {
    const StartupScenarioProblem problem = store_init(host().free_memory());
    if (!problem.history.empty()) {
        std::string line = problem.history;
        std::replace(line.begin(), line.end(), '\n', ' ');
        std::fprintf(stderr, "barrelhaven: %s\n", line.c_str());
    }
    if (problem.reason.empty()) return problem;
    std::string kept = problem.kept_as.empty() ? "It could not be moved aside."
                                               : "It is kept as " + problem.kept_as + ".";
    if (!problem.history_kept_as.empty())
        kept += " Its history is kept as " + problem.history_kept_as + ".";
    std::fprintf(stderr, "barrelhaven: cannot load %s: %s. %s The default refinery is used.\n",
                 DEFAULT_SCENARIO_FILE, problem.reason.c_str(), kept.c_str());
    trace_notice("cannot load %s: %s. %s\r\n", DEFAULT_SCENARIO_FILE, problem.reason.c_str(),
                 kept.c_str());
    return problem;
}

// The menu bar's window and the background window; the edit view, then the
// map view.
void open_desktop() {
    windows_init(&menu_bar_handler);
    sim_hooks().clock_changed = &menu_bar_clock_changed;
    clock_set_stopped_handler(&menu_bar_clock_stopped);
    news_hooks().changed = &menu_bar_clock_changed;
    sim_hooks().history_sampled = &challenge_play_sampled;
    views_rebuild();
}

// The defaults, in their order: the random seed; external events off,
// animation on, sound on, speed Normal; the clock at 9 ticks per step, 180
// seconds a step, at 0, unless the scenario came with its history, which
// carries on from its own date. What start-up loaded or made is what the
// files hold.
void set_defaults(const std::optional<std::uint32_t>& seed) {
    random_seed(seed ? *seed : static_cast<std::uint32_t>(std::time(nullptr) & 0xFFFF));
    menu_defaults();
    anim_defaults();
    clock_reset();
    history_restore_clock();
    scenario_mark_saved();
}

// The start-up scenario's problem, on the screen before anything can be
// saved over it. A recording played from the start was made without this
// message, and its first key or click must not go to it: then standard error
// and the trace log have told it.
void tell_scenario_problem(const StartupScenarioProblem& problem, bool continued) {
    if (problem.reason.empty()) {
        if (!problem.history.empty() && !continued) message_box(problem.history);
        return;
    }
    // Carried on from another scenario, that one runs, and Save writes it.
    const std::string runs = continued ? scenario_in_play() : std::string("the default refinery");
    const std::string kept =
        problem.kept_as.empty()
            ? (continued ? "It could not be moved aside; " + runs + " runs."
                         : std::string("It could not be moved aside; Save overwrites it."))
            : "It is kept as " + problem.kept_as + "; " + runs + " runs.";
    message_box(std::string("Cannot load ") + DEFAULT_SCENARIO_FILE + ": " + problem.reason + "\n" +
                kept);
}

// Where a recording named on the command line is read from: the current
// folder, else the game's data folders, where the tour ships.
std::string playback_file_path(const std::string& file) {
    const std::string found = find_data_file(file.c_str());
    return found.empty() ? file : found;
}

// The recording played from the start. A file that cannot be read is no
// reason to stop: the game runs on without it.
void play_from_start(const std::string& file) {
    if (!start_playback(playback_file_path(file).c_str()))
        std::fprintf(stderr, "barrelhaven: cannot open the recording \"%s\"; playing without it\n",
                     file.c_str());
}

}  // namespace

void run_program(const StartOptions& options) {
    open_trace_log();
    load_settings();
    // The window as the player left it, before anything is shown in it.
    display_start(options.scale, options.fullscreen);
    // Enough memory, before the machine is touched.
    if (host().free_memory() < MIN_FREE_MEMORY)
        fatal_error("Not enough memory to run Barrelhaven.\n");
    std::string play_file = options.play_file_name;

    open_screen();
    install_player_controls();
    start_machine(options.tick_limit);
    show_title(options.show_title);
    load_art();
    install_floors();

    std::error_code no_error;
    const bool first_start = !std::filesystem::exists(DEFAULT_SCENARIO_FILE, no_error);
    const StartupScenarioProblem scenario_problem = load_start_scenario();
    // From here on every way out saves the scenario to its autosave file.
    autosave_reset();
    shutdown_hooks().autosave = &autosave_at_exit;

    // T at the title asks for the tour.
    if (options.show_title && title_wait(!play_file.empty())) play_file = TOUR_FILE;
    const bool playback = !play_file.empty();
    // A recording played from the start finds the views as they opened when
    // it was made; its own rules records take over from its first one.
    if (playback) set_rules_version(recording_opening_rules(playback_file_path(play_file).c_str()));
    // ...and without this player's remembered choices.
    if (playback) settings_freeze(true);
    // A player's start carries on from the scenario last saved or loaded,
    // so that what was saved under another name is what comes back.
    std::string continue_problem;
    const bool continued = !playback && continue_last_scenario(&continue_problem);
    clear_screen();
    open_desktop();
    set_defaults(options.seed);
    win_update();
    win_to_front(edit_view);

    // A maintainer's way in: a unit's window, named on the command line.
    if (!options.open_unit.empty()) open_unit_window_named(options.open_unit.c_str());
    if (!playback) tell_scenario_problem(scenario_problem, continued);
    if (!continue_problem.empty()) message_box(continue_problem);
    // Play newer than the scenario just loaded, left by a session that ended
    // without a Save, is offered back before anything can replace it. A
    // recording played from the start was made without the question.
    const bool carried_on =
        !playback && autosave_offer_newer(continued ? scenario_in_play() : DEFAULT_SCENARIO_FILE);
    // A player's first start, with no scenario of their own and nothing
    // played back, shows how to begin.
    if (options.first_start_note && first_start && !continued && !playback && !carried_on &&
        options.open_unit.empty())
        first_start_note_open();
    if (playback) play_from_start(play_file);

    for (;;) {
        if (options.quit_after_playback && !is_playing()) {
            // A run that only played a recording leaves none of the player's files.
            autosave_hold();
            // The screen as the player would see it next: the menu bar's
            // status box no longer says "Playback".
            win_update();
            fatal_error("\nEnd Barrelhaven\n");
        }
        main_loop_turn();
    }
}

}  // namespace bh
