// Presentation and tile-map drawing speed.
//
// Turning the 640 × 480 planes into 32-bit pixels must take at most 1 ms; a
// full screen of 16 × 16 tiles through draw_tile_map at most 2 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "gfx/screen.h"
#include "ui/window.h"
#include "views/tile_map.h"

namespace {

void fill_planes() {
    for (int p = 0; p < 4; ++p)
        for (int i = 0; i < bh::PLANE_BYTES; ++i)
            bh::display_memory.plane[p][i] = static_cast<std::uint8_t>(i * 31 + p * 7);
}

void BM_PlanesToArgb640x480(benchmark::State& state) {
    bh::display_type = bh::DISPLAY_VGA;
    bh::init_screen();
    fill_planes();
    std::vector<std::uint32_t> out(640 * 480);
    for (auto _ : state) {
        bh::display_to_argb(out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_PlanesToArgb640x480)->Unit(benchmark::kMicrosecond);

void BM_DrawTileMapFullScreen16(benchmark::State& state) {
    bh::display_type = bh::DISPLAY_VGA;
    bh::init_screen();
    // 256 distinct tiles and a 100 × 80 map, as the plant picture has.
    std::vector<std::uint8_t> tiles(128 * 256);
    for (std::size_t i = 0; i < tiles.size(); ++i) tiles[i] = static_cast<std::uint8_t>(i * 131 + 7);
    const bh::TileSet set{tiles.data(), static_cast<std::uint32_t>(tiles.size())};
    std::vector<std::uint16_t> map(100 * 80);
    for (std::size_t i = 0; i < map.size(); ++i) map[i] = static_cast<std::uint16_t>(i % 256);
    // A window covering the whole screen, nothing above it.
    bh::Window w;
    w.x2 = 640;
    w.y2 = 480;
    w.clip_x2 = 640;
    w.clip_y2 = 480;
    w.clip_list = bh::makeclist(&w);
    bh::paint_mode = bh::PAINT_DRAW;
    for (auto _ : state) {
        bh::draw_tile_map(&w, map.data(), set, 16, 100, 80);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 40 * 30);
    bh::free_clip_list(w.clip_list);
}
BENCHMARK(BM_DrawTileMapFullScreen16)->Unit(benchmark::kMicrosecond);

}  // namespace
