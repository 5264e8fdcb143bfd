// CPU while playing: one turn of the main loop for a timer tick at Normal
// speed, as the game runs it (the clock, the autosave's count, the animation,
// the name under the pointer, the windows repainted and the frame presented),
// with the menu bar, both plant views and the crude unit's window open; once
// with no name shown, once with the still pointer naming a neighbour box and
// once naming the clock. A simulated day at Normal speed is 480 steps of 9
// ticks and every ninth of 10, about 4,370 ticks (240 s of play): the figures
// times 4,370 are a simulated day's CPU.
#include <benchmark/benchmark.h>

#include "animation/animation.h"
#include "base/random.h"
#include "gfx/display.h"
#include "gfx/screen.h"
#include "host/headless/headless_host.h"
#include "shell/menu_bar.h"
#include "shell/startup.h"
#include "shell/tooltip.h"
#include "sim/clock.h"
#include "sim/default_refinery.h"
#include "sim/model.h"
#include "sim/sim_hooks.h"
#include "store/store.h"
#include "system/events.h"
#include "ui/controls.h"
#include "ui/menu_hooks.h"
#include "ui/window.h"
#include "unit_windows/install.h"
#include "unit_windows/unit_window.h"
#include "units/unit_routines.h"
#include "views/views.h"

namespace {

enum Pointer { NO_NAME, NEIGHBOUR_BOX, CLOCK };

// The game's data files from the build directory, the default refinery, the
// views and the crude unit's window open, the frames presented as the game
// presents them whenever it waits.
struct Game {
    bh::HeadlessHost machine;
    Game() {
        bh::set_host(&machine);
        bh::display_type = bh::DISPLAY_VGA;
        bh::init_screen();
        bh::events_reset();
        bh::timer_install();
        bh::mouse_install();
        bh::load_palette();
        bh::load_window_tiles();
        bh::load_font();
        bh::views_load_tiles();
        bh::anim_install();
        bh::register_unit_routines();
        bh::unit_windows_install();
        bh::new_scenario();
        bh::windows_init(&bh::menu_bar_handler);
        bh::sim_hooks().clock_changed = &bh::menu_bar_clock_changed;
        bh::views_rebuild();
        bh::random_seed(1);
        bh::menu_defaults();
        bh::menu_settings().autosave = 0;  // no files written while it is measured
        bh::anim_defaults();
        bh::clock_reset();
        bh::win_update();
        bh::win_to_front(bh::edit_view);
        bh::open_unit_window(bh::find_unit_named("Crude Unit"));
        bh::win_update();
        bh::control_hooks().before_idle = &bh::present_display;
    }
    ~Game() {
        bh::tooltip_reset();
        bh::close_all_unit_windows();
        bh::anim_reset();
        bh::views_reset();
        bh::windows_reset();
        bh::sim_hooks() = bh::SimHooks{};
        bh::control_hooks().before_idle = nullptr;
        bh::events_reset();
        bh::set_host(nullptr);
    }
    void turn() {
        machine.push_ticks(1);
        bh::main_loop_turn();
    }
};

void BM_PlayingTick(benchmark::State& state) {
    Game game;
    const auto where = static_cast<Pointer>(state.range(0));
    int px = 2, py = 470;  // the background: nothing to name
    if (where == NEIGHBOUR_BOX) {
        const bh::Window* w = bh::win_top();
        px = -1;
        for (int y = w->y1; y < w->y2 && px < 0; y += 2)
            for (int x = w->x1; x < w->x2 && px < 0; x += 2)
                if (bh::neighbour_box_at(w, x, y)) {
                    px = x + 8;
                    py = y + 8;
                }
    } else if (where == CLOCK) {
        px = bh::screen_width - 160;
        py = 8;
    }
    bh::mouse_x = px;
    bh::mouse_y = py;
    bh::tooltip_reset();
    bh::tooltip_pointer_moved();
    for (int i = 0; i < 100; ++i) game.turn();  // past the wait, and the views settled
    for (auto _ : state) game.turn();
    state.counters["shown"] = bh::tooltip_text().empty() ? 0 : 1;
    state.counters["frames"] = game.machine.frames_presented();
    state.counters["sim_hours"] = static_cast<double>(bh::sim_clock().sim_seconds) / 3600.0;
}
BENCHMARK(BM_PlayingTick)
    ->ArgName("pointer")
    ->Arg(NO_NAME)
    ->Arg(NEIGHBOUR_BOX)
    ->Arg(CLOCK)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
