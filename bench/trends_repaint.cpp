// The Trends window's repaint with a full history (400 days of hours and a
// century of days), for the Year span, which plots the most samples a span
// of hours can, and for All.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_history.h"
#include "bench_screen.h"
#include "gfx/draw.h"
#include "plan/reports.h"
#include "sim/history.h"
#include "system/settings.h"
#include "ui/window.h"

namespace {

void BM_TrendsRepaint(benchmark::State& state) {
    const bh::bench::BenchScreen screen;
    bh::bench::fill_full_history();
    bh::trends_reset();
    bh::trends_open();
    bh::win_update();
    bh::Window* w = bh::trends_window();
    bh::trends_choose_span(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        bh::paint_mode = bh::PAINT_DRAW;
        bh::hit_flag = 0;
        bh::win_redraw_content(w);
    }
    bh::trends_reset();
}
// Day, Week, Month, Year, All.
BENCHMARK(BM_TrendsRepaint)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The same with a line of every unit shown (margin, crude run, inventory,
// crude bought, cash): five panes, each with its own value axis.
void BM_TrendsRepaintPanes(benchmark::State& state) {
    const bh::bench::BenchScreen screen;
    bh::bench::fill_full_history();
    bh::trends_reset();
    bh::settings_reset();
    bh::setting_put_int("trends.lines", (1 << bh::HS_MARGIN) | (1 << bh::HS_CRUDE_RUN) |
                                            (1 << bh::HS_INVENTORY) | (1 << bh::HS_CRUDE_BOUGHT) |
                                            (1 << bh::HS_COUNT));
    bh::trends_open();
    bh::win_update();
    bh::Window* w = bh::trends_window();
    bh::trends_choose_span(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        bh::paint_mode = bh::PAINT_DRAW;
        bh::hit_flag = 0;
        bh::win_redraw_content(w);
    }
    bh::trends_reset();
    bh::settings_reset();
}
BENCHMARK(BM_TrendsRepaintPanes)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace
