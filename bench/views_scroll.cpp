// The plant views: a one-tile scroll of the edit view (at most 1 ms), a
// repaint of the map view from its off-screen copy (at most 0.5 ms) and of a
// full page of the Tanks list, and a tick with a name shown under the pointer.
#include <benchmark/benchmark.h>

#include "gfx/screen.h"
#include "host/headless/headless_host.h"
#include "sim/model.h"
#include "store/store.h"
#include "shell/tooltip.h"
#include "system/events.h"
#include "ui/controls.h"
#include "unit_windows/unit_window.h"
#include "ui/window.h"
#include "units/unit_routines.h"
#include "views/views.h"
#include "sim/default_refinery.h"

namespace {

// The game's data files from the build directory, the default refinery and
// both views open as start-up leaves them.
struct Plant {
    bh::HeadlessHost machine;
    Plant() {
        bh::set_host(&machine);
        bh::display_type = bh::DISPLAY_VGA;
        bh::init_screen();
        bh::load_window_tiles();
        bh::load_font();
        bh::views_load_tiles();
        bh::register_unit_routines();
        bh::new_scenario();
        bh::windows_init(nullptr);
        bh::views_rebuild();
        bh::win_update();
        bh::win_to_front(bh::edit_view);
        bh::win_update();
    }
    ~Plant() {
        bh::views_reset();
        bh::windows_reset();
        bh::set_host(nullptr);
    }
};

void BM_EditViewOneTileScroll(benchmark::State& state) {
    Plant plant;
    int i = 0;
    for (auto _ : state) {
        bh::win_send(bh::edit_view, (i++ / 20) % 2 ? bh::MSG_SCROLL_LEFT : bh::MSG_SCROLL_RIGHT, 0, 0);
    }
}
BENCHMARK(BM_EditViewOneTileScroll)->Unit(benchmark::kMicrosecond);

void BM_MapViewRepaintFromCopy(benchmark::State& state) {
    Plant plant;
    bh::win_to_front(bh::map_view);
    bh::win_update();
    for (auto _ : state) {
        bh::win_invalidate_content(bh::map_view);
        bh::win_update();
    }
    state.counters["kept"] = bh::map_image_valid;
}
BENCHMARK(BM_MapViewRepaintFromCopy)->Unit(benchmark::kMicrosecond);

// A full page of the Tanks list repainted, as the flow step has it done once a
// step: the rows read from the plant, sorted and drawn.
void BM_TanksListRepaint(benchmark::State& state) {
    Plant plant;
    bh::plant_list_open(bh::PLANT_LIST_TANKS);
    bh::win_update();
    for (auto _ : state) {
        bh::plant_lists_changed();
        bh::win_update();
    }
    state.counters["rows"] = static_cast<double>(bh::plant_list_rows(bh::PLANT_LIST_TANKS).size());
}
BENCHMARK(BM_TanksListRepaint)->Unit(benchmark::kMicrosecond);

// What a timer tick costs while a name is shown under the still pointer: the
// name looked up and its box drawn again over the crude unit's window.
void BM_TickWithTooltipShown(benchmark::State& state) {
    Plant plant;
    bh::open_unit_window(bh::find_unit_named("Crude Unit"));
    bh::win_update();
    const bh::Window* w = bh::win_top();
    int px = -1, py = -1;
    for (int y = w->y1; y < w->y2 && px < 0; y += 2)
        for (int x = w->x1; x < w->x2 && px < 0; x += 2)
            if (bh::neighbour_box_at(w, x, y)) {
                px = x + 8;
                py = y + 8;
            }
    bh::mouse_x = px;
    bh::mouse_y = py;
    bh::tooltip_reset();
    bh::tooltip_pointer_moved();
    for (int i = 0; i <= bh::TOOLTIP_DELAY_TICKS; ++i) bh::tooltip_tick();
    for (auto _ : state) bh::tooltip_tick();
    state.counters["shown"] = bh::tooltip_text().empty() ? 0 : 1;
    bh::tooltip_reset();
    bh::close_all_unit_windows();
}
BENCHMARK(BM_TickWithTooltipShown)->Unit(benchmark::kMicrosecond);

}  // namespace
