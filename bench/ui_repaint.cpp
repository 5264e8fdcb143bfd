// The repaint pass after a close: ten overlapping windows, every one marked
// for a full repaint, must be drawn again in at most 2 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_screen.h"
#include "ui/window.h"

namespace {

void BM_RepaintTenWindowsAfterAClose(benchmark::State& state) {
    const bh::bench::BenchScreen screen;
    std::vector<bh::Window*> stack;
    for (int i = 0; i < 10; ++i) {
        bh::Window* w = bh::win_create(i % 2 ? 0x301 : 0x33B, "A window of the stack", 12, nullptr,
                                       32 * i, 16 + 24 * i, 320, 240);
        bh::win_open(w);
        stack.push_back(w);
    }
    bh::Window* extra = bh::win_create(0x301, "Closed", 12, nullptr, 160, 160, 240, 160);
    bh::win_update();
    for (auto _ : state) {
        state.PauseTiming();
        bh::win_open(extra);
        bh::win_update();
        bh::win_close(extra);  // marks every window for a full repaint
        state.ResumeTiming();
        bh::win_update();
    }
}
BENCHMARK(BM_RepaintTenWindowsAfterAClose)->Unit(benchmark::kMicrosecond);

}  // namespace
