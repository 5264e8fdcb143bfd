// The news list: a line added and the "News" window repainted with it, as an
// accident or a tank alarm has it done (never on a timer tick), with the list
// as full as it gets.
#include "unit_windows/news_log.h"

#include <benchmark/benchmark.h>

#include <string>

#include "gfx/screen.h"
#include "host/headless/headless_host.h"
#include "sim/default_refinery.h"
#include "sim/model.h"
#include "ui/controls.h"
#include "ui/window.h"
#include "units/unit_routines.h"

namespace {

struct Screen {
    bh::HeadlessHost machine;
    Screen() {
        bh::set_host(&machine);
        bh::display_type = bh::DISPLAY_VGA;
        bh::init_screen();
        bh::load_window_tiles();
        bh::load_font();
        bh::register_unit_routines();
        bh::new_scenario();
        bh::windows_init(nullptr);
        bh::news_log_reset();
        bh::win_update();
    }
    ~Screen() {
        bh::news_log_reset();
        bh::windows_reset();
        bh::set_host(nullptr);
    }
};

void BM_NewsLineAddedAndWindowRepainted(benchmark::State& state) {
    Screen screen;
    for (std::size_t i = 0; i < bh::NEWS_MOST_ITEMS; ++i)
        bh::news_add("Fire has broken out a Gasoline Product Tank", nullptr, 0);
    bh::news_window_open();
    bh::win_update();
    for (auto _ : state) {
        bh::news_add("Fire has broken out in the Crude Unit", nullptr, 0);
        bh::win_update();
    }
    state.counters["lines"] = static_cast<double>(bh::news_items().size());
}
BENCHMARK(BM_NewsLineAddedAndWindowRepainted)->Unit(benchmark::kMicrosecond);

// The line alone, with the window closed.
void BM_NewsLineAdded(benchmark::State& state) {
    Screen screen;
    for (std::size_t i = 0; i < bh::NEWS_MOST_ITEMS; ++i)
        bh::news_add("Empty - LGO Tank", nullptr, 0);
    for (auto _ : state) bh::news_add("Overflow - VGO Tank", nullptr, 0);
}
BENCHMARK(BM_NewsLineAdded)->Unit(benchmark::kMicrosecond);

}  // namespace
