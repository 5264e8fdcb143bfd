// Reading the data files back: the tests look at the files as the game will.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "views/plant_layout.h"

namespace bh::test::assets {

inline std::filesystem::path run_dir() { return BH_RUN_DIR; }

// A file that cannot be opened gives an empty vector rather than an error, so callers check the
// size before they index into the result.
inline std::vector<std::uint8_t> load(const std::string& name) {
    std::ifstream in(run_dir() / name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A picture of colour indices.
struct Pixels {
    int w = 0, h = 0;
    std::vector<int> px;
    // Pixels lie row by row from the top left. There is no range check: x must be below w and y
    // below h.
    int at(int x, int y) const { return px[static_cast<std::size_t>(y * w + x)]; }
    bool operator==(const Pixels& o) const { return w == o.w && h == o.h && px == o.px; }
};

// 16 x 16 tile n: plane p's 16 rows of 2 bytes, planes 0 to 3.
inline Pixels tile16(const std::vector<std::uint8_t>& set, int n) {
    Pixels t{16, 16, std::vector<int>(256, 0)};
    const std::size_t base = static_cast<std::size_t>(n) * 128;
    // Each plane adds one bit to the colour index, the leftmost pixel in a byte's top bit. For
    // plane 1, x = 9, y = 2 the byte is 32 + 4 + 1 = 37 and the bit 0x40; if set, it adds 2 to the
    // colour.
    for (int p = 0; p < 4; ++p)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (set[base + static_cast<std::size_t>(p * 32 + y * 2 + x / 8)] & (0x80 >> (x % 8)))
                    t.px[static_cast<std::size_t>(y * 16 + x)] |= 1 << p;
    return t;
}

// 4 x 4 tile n: per plane two bytes, rows 0 and 1 in the first (high half first).
inline Pixels tile4(const std::vector<std::uint8_t>& set, int n) {
    Pixels t{4, 4, std::vector<int>(16, 0)};
    const std::size_t base = static_cast<std::size_t>(n) * 8;
    // Two rows share a byte: for x = 2, y = 3 the shift is 4 + 2 = 6, so bit 0x02 of the plane's
    // second byte is read.
    for (int p = 0; p < 4; ++p)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                if (set[base + static_cast<std::size_t>(p * 2 + y / 2)] & (0x80 >> ((y % 2) * 4 + x)))
                    t.px[static_cast<std::size_t>(y * 4 + x)] |= 1 << p;
    return t;
}

// Frame f of a sprite file, with its mask (1 where the sprite covers the pixel).
struct SpriteFrame {
    Pixels image, mask;
};
// mask_offset is the distance from a frame's image to its own mask, the same for each frame. With
// height 16, width 2 and offset 512, a frame takes 128 bytes, so frame 3 has its image at 384 and
// its mask at 896.
inline SpriteFrame sprite_frame(const std::vector<std::uint8_t>& file, int f, int height, int width_bytes, int mask_offset) {
    SpriteFrame s{{width_bytes * 8, height, std::vector<int>(static_cast<std::size_t>(width_bytes * 8 * height), 0)},
                  {width_bytes * 8, height, std::vector<int>(static_cast<std::size_t>(width_bytes * 8 * height), 0)}};
    const std::size_t frame = static_cast<std::size_t>(f * 4 * height * width_bytes);
    for (int p = 0; p < 4; ++p)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width_bytes * 8; ++x) {
                std::size_t at = frame + static_cast<std::size_t>((p * height + y) * width_bytes + x / 8);
                int bit = 0x80 >> (x % 8);
                std::size_t i = static_cast<std::size_t>(y * width_bytes * 8 + x);
                if (file[at] & bit) s.image.px[i] |= 1 << p;
                // The mask is gathered from four planes like the image, so a pixel covered in all
                // of them reads 15.
                if (file[at + static_cast<std::size_t>(mask_offset)] & bit) s.mask.px[i] |= 1 << p;
            }
    return s;
}

struct Plant {
    std::vector<std::uint8_t> big, small;
    std::vector<std::uint16_t> table;
    int tiles = 0;
    // The table holds one tile number per map cell, row after row.
    int at(int c, int r) const { return table[static_cast<std::size_t>(r * plant::MAP_COLUMNS + c)]; }
    int at_px(int x, int y) const { return at(x / 16, y / 16); }
};

inline Plant load_plant() {
    Plant p;
    p.big = load("barhav16.til");
    p.small = load("barhav4.til");
    auto tbl = load("barhav.tbl");
    p.tiles = static_cast<int>(p.big.size() / 128);
    // Entries are 16-bit with the low byte first: 0x34, 0x12 becomes 0x1234. An odd last byte is
    // ignored.
    for (std::size_t i = 0; i + 1 < tbl.size(); i += 2)
        p.table.push_back(static_cast<std::uint16_t>(tbl[i] | tbl[i + 1] << 8));
    return p;
}

inline bool is_junction(int t) { return t >= plant::TILE_JUNCTION_FIRST && t <= plant::TILE_JUNCTION_LAST; }
inline bool is_road(int t) {
    return is_junction(t) || t == plant::TILE_ROAD_BRIDGE_NS || t == plant::TILE_ROAD_BRIDGE_EW;
}
inline bool is_ground(int t) {
    for (int g : plant::GROUND_TILES)
        if (t == g) return true;
    return false;
}
// Exits of a road tile: bit i for heading i (1 north, 2 east, 4 south, 8 west).
inline int road_exits(int t) {
    // The exits table starts at the first junction tile, so the range check must come before the
    // subtraction.
    if (is_junction(t)) return plant::junction_exits[t - plant::TILE_JUNCTION_FIRST];
    // 0x5 is north 1 plus south 4; 0xA below is east 2 plus west 8.
    if (t == plant::TILE_ROAD_BRIDGE_NS) return 0x5;
    if (t == plant::TILE_ROAD_BRIDGE_EW) return 0xA;
    return 0;
}

// Column and row steps by heading, in the bit order of road_exits. Rows grow downwards, so north
// is row -1.
inline constexpr int kDc[4] = {0, 1, 0, -1};
inline constexpr int kDr[4] = {-1, 0, 1, 0};

}  // namespace bh::test::assets
