#include "shell/startup.h"

#include <cstdio>
#include <ctime>

#include "gfx/screen.h"
#include "host/host.h"
#include "record/recorder.h"
#include "shell/fatal.h"
#include "shell/random.h"
#include "shell/sound.h"
#include "sim/clock.h"
#include "store/store.h"
#include "units/unit_routines.h"
#include "ui/events.h"

namespace bh {

void title_wait(bool playback) {
    const int mask = playback ? (EV_MOUSE | EV_KEY | EV_TICK) : (EV_MOUSE | EV_KEY);
    int ticks = 0;
    for (;;) {
        const int kind = wait_event(mask);
        if ((kind == EV_MOUSE || kind == EV_DOUBLE) && (mouse_events & MC_LEFT_PRESSED)) break;
        if (kind == EV_KEY && key_count == 1) break;
        if (kind == EV_TICK && ++ticks >= TITLE_PLAYBACK_TICKS) break;
    }
}

void main_loop_turn() {
    // Repaint what is pending (win_update) joins here with the window stack.
    const int kind = wait_event(main_event_mask | EV_TICK);
    switch (kind) {
        case EV_MOUSE:
        case EV_DOUBLE:
            // The pointer image follows the top window's content rectangle, and a
            // left press goes to dispatch_input: both join with the windows.
            break;
        case EV_KEY:
            // A key with count 1 joins here with the menu bar and the windows:
            // Alt-F, Alt-O, Alt-R, Alt-W and Alt-P (0x2100, 0x1800, 0x1300,
            // 0x1100, 0x1900) reach the menu bar first, then every key reaches
            // the top window as MSG_KEY.
            break;
        case EV_TICK:
            clock_tick();
            // Then anim_tick, and MSG_TICK to the top window when the main mask
            // holds ticks: these join with the animation and the windows.
            break;
        default:
            break;
    }
}

void run_program(const StartOptions& options) {
    // 1. Trace log, with no categories switched on.
    trace_open();
    trace_enable("");
    trace('d', "----------------------------\r\n");

    // 2. Enough memory, before the machine is touched.
    if (host().free_memory() < MIN_FREE_MEMORY)
        fatal_error("Not enough memory to run Barrelhaven.\n");

    // 3. The command line was read by the caller (options.play_file_name).
    const bool playback = !options.play_file_name.empty();

    // 4-5. Configuration file and display mode. Whenever the program waits,
    // the screen is shown if it changed.
    read_config();
    init_screen();
    control_hooks().before_idle = &present_display;
    // Ctrl-R, Ctrl-P, Ctrl-C, Ctrl-N and Ctrl-L, and the recording kept whole
    // on every way out.
    recorder_install();

    // 6-8. Timer, mouse, sound.
    shutdown_hooks().sound_shutdown = &sound_shutdown;
    timer_install();
    mouse_start();
    sound_startup();
    if (options.tick_limit) set_tick_limit(options.tick_limit);

    // 9-11. Palette, title picture, title music.
    load_palette();
    if (options.show_title) show_title_picture();
    title_music();

    // 12-14. Window tiles and font; the views' tiles and map and the sprite
    // files join with the views and the vehicles.
    load_window_tiles();
    load_font();

    // 15. The object store and the scenario ("barhav.dat", or the default
    // refinery). The units' routines go into the unit-type table first, since
    // building the refinery reads their automatic-flow flags.
    register_unit_routines();
    store_init();

    // 16. Title wait, then the screen background.
    if (options.show_title) title_wait(playback);
    clear_screen();

    // 17-19. Menu bar, background window, edit view and map view: join with
    // the windows and the views.

    // 20. Defaults, in their order.
    random_seed(options.seed ? *options.seed
                             : static_cast<std::uint32_t>(std::time(nullptr) & 0xFFFF));
    // External events off, animation on, sound on: join with the menus and
    // the animation. Speed Normal: 9 ticks per step, 180 seconds a step, the
    // clock at 0.
    clock_reset();

    // 21. Repaint and bring the edit view to the front: joins with the windows.

    // 22. Playback of the recording. A file that cannot be read is no reason
    // to stop: the game runs on without it.
    if (playback && !start_playback(options.play_file_name.c_str()))
        std::fprintf(stderr, "barrelhaven: cannot open the recording \"%s\"; playing without it\n",
                     options.play_file_name.c_str());

    for (;;) {
        if (options.quit_after_playback && !is_playing()) fatal_error("\nEnd Barrelhaven\n");
        main_loop_turn();
    }
}

}  // namespace bh
