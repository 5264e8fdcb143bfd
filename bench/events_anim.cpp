// One animation step: the six routines of the animation table and the event
// routine, with both plant views open and a fire burning on the crude unit.
#include <benchmark/benchmark.h>

#include "animation/anim_routines.h"
#include "animation/animation.h"
#include "gfx/screen.h"
#include "host/headless/headless_host.h"
#include "base/random.h"
#include "sim/model.h"
#include "store/store.h"
#include "ui/controls.h"
#include "ui/menu_hooks.h"
#include "ui/window.h"
#include "units/unit_routines.h"
#include "views/views.h"
#include "sim/default_refinery.h"

namespace {

// The game's data files from the build directory, the default refinery and
// both views open as start-up leaves them, the sprites loaded.
struct Plant {
    bh::HeadlessHost machine;
    Plant() {
        bh::set_host(&machine);
        bh::display_type = bh::DISPLAY_VGA;
        bh::init_screen();
        bh::load_window_tiles();
        bh::load_font();
        bh::views_load_tiles();
        bh::anim_install();
        bh::register_unit_routines();
        bh::new_scenario();
        bh::windows_init(nullptr);
        bh::views_rebuild();
        bh::win_update();
        bh::win_to_front(bh::edit_view);
        bh::win_update();
        bh::random_seed(1);
        bh::anim_defaults();
    }
    ~Plant() {
        bh::anim_reset();
        bh::views_reset();
        bh::windows_reset();
        bh::set_host(nullptr);
    }
};

void BM_AnimationStepWithFire(benchmark::State& state) {
    Plant plant;
    // The edit view shows the burning crude unit; the report is closed.
    bh::win_set_origin(bh::edit_view, 2);
    bh::win_set_scroll(bh::edit_view, 752, 432);
    bh::win_invalidate(bh::edit_view);
    bh::win_update();
    bh::events_on();
    bh::menu_settings().speed_choice = 1;
    bh::event_state().countdown = 1;
    bh::anim_tick();
    if (bh::win_top() != bh::edit_view) bh::win_send(bh::win_top(), bh::MSG_CLOSE, 0, 0);
    bh::win_update();
    for (auto _ : state) {
        bh::event_state().steps_left = 40;  // the fire keeps burning
        bh::anim_tick();
    }
}
BENCHMARK(BM_AnimationStepWithFire)->Unit(benchmark::kMicrosecond);

}  // namespace
