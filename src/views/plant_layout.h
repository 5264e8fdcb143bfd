// Tile numbers, pictures and positions that the plant picture and the game share.
//
// The data files written by assetgen ("barhav16.til", "barhav4.til", "barhav.tbl",
// the sprite files) are drawn to fit these numbers, and the game's views and
// animations address the files through them. Plain constexpr data, so the game
// can include this header as it is (or move the tables next to their readers).
#pragma once

#include <cstdint>

#include "gfx/picture_table.h"

namespace bh::plant {

// ---- The plant picture -------------------------------------------------------

inline constexpr int MAP_COLUMNS = 100;
inline constexpr int MAP_ROWS = 80;
inline constexpr int MAP_CELLS = MAP_COLUMNS * MAP_ROWS;
inline constexpr int TILE_SIZE = 16;        // edit view tiles
inline constexpr int SMALL_TILE_SIZE = 4;   // map view tiles
inline constexpr int PICTURE_WIDTH = MAP_COLUMNS * TILE_SIZE;   // 1600
inline constexpr int PICTURE_HEIGHT = MAP_ROWS * TILE_SIZE;     // 1280

// ---- Special tiles ------------------------------------------------------------

inline constexpr int TILE_WATER = 0;          // what the traveller leaves behind
inline constexpr int TILE_PLAIN_GROUND = 11;  // off the road: the truck turns back here
// Ground on which the placement tool may put a unit picture.
inline constexpr int GROUND_TILES[4] = {3, 4, 10, 12};

inline constexpr int TILE_TRACK_NS = 16;      // convoy track, north-south
inline constexpr int TILE_TRACK_EW = 17;      // convoy track, east-west
inline constexpr int TILE_TRACK_CORNER = 18;  // from north to east

inline constexpr int TILE_TRAVELLER_FIRST = 45;  // 2 wide, 5 tall
inline constexpr int TRAVELLER_COLUMNS = 2;
inline constexpr int TRAVELLER_ROWS = 5;

inline constexpr int TILE_FLAME_FIRST = 821;  // 8 frames
inline constexpr int FLAME_FRAMES = 8;

// ---- Roads and the truck ------------------------------------------------------

// Road tiles 20 to 30 are junction classes 0 to 10 for the truck.
inline constexpr int TILE_JUNCTION_FIRST = 20;
inline constexpr int TILE_JUNCTION_LAST = 30;
inline constexpr int JUNCTION_CLASSES = 11;

enum Heading : std::uint8_t { NORTH = 0, EAST = 1, SOUTH = 2, WEST = 3 };

// For each current heading a choice word (bits 4..7 set: choose among the
// headings whose bit 4 + i is set; otherwise the word is the new heading) and a
// delay in steps for each pair of current and new heading.
struct JunctionEntry {
    std::uint8_t choice[4];
    std::uint8_t delay[4][4];
};

inline constexpr JunctionEntry junction_table[JUNCTION_CLASSES] = {
    {{0x30, 0x00, 0x60, 0x50}, {{1, 1, 0, 0}, {0, 0, 0, 0}, {0, 7, 1, 0}, {1, 0, 7, 0}}},  // 20
    {{0x00, 0x30, 0xA0, 0x90}, {{0, 0, 0, 0}, {7, 1, 0, 0}, {0, 7, 0, 1}, {1, 0, 0, 1}}},  // 21
    {{0x90, 0x50, 0xC0, 0x00}, {{1, 0, 0, 7}, {7, 0, 1, 0}, {0, 0, 1, 1}, {0, 0, 0, 0}}},  // 22
    {{0xA0, 0x60, 0x00, 0xC0}, {{0, 1, 0, 7}, {0, 1, 1, 0}, {0, 0, 0, 0}, {0, 0, 7, 1}}},  // 23
    {{3, 2, 0, 0}, {{0, 0, 0, 7}, {0, 0, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},              // 24
    {{0, 0, 1, 0}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 7, 0, 0}, {1, 0, 0, 0}}},              // 25
    {{0, 0, 3, 0}, {{0, 0, 0, 0}, {7, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}}},              // 26
    {{1, 0, 0, 2}, {{0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 7, 0}}},              // 27
    {{0, 1, 0, 3}, {{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 1}}},              // 28
    {{0, 0, 2, 0}, {{1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}}},              // 29
    {{0xB0, 0x70, 0xE0, 0xD0}, {{1, 1, 0, 7}, {7, 1, 1, 0}, {0, 7, 1, 1}, {1, 0, 7, 1}}},  // 30
};

// Exits of each junction tile (bit i = heading i: 1 north, 2 east, 4 south, 8 west);
// the road picture of the tile shows exactly these.
inline constexpr std::uint8_t junction_exits[JUNCTION_CLASSES] = {
    0x7,  // 20: north, east, south
    0xB,  // 21: north, east, west
    0xD,  // 22: north, south, west
    0xE,  // 23: east, south, west
    0xC,  // 24: south, west
    0x3,  // 25: north, east
    0x9,  // 26: north, west
    0x6,  // 27: east, south
    0xA,  // 28: east, west
    0x5,  // 29: north, south
    0xF,  // 30: all four
};

// Straight roads under a pipe bridge: not junctions, the truck drives straight on.
inline constexpr int TILE_ROAD_BRIDGE_NS = 19;
inline constexpr int TILE_ROAD_BRIDGE_EW = 31;

struct Point {
    int x;
    int y;
};

inline constexpr Point TRUCK_START = {960, 512};   // heading north
inline constexpr int TRUCK_START_HEADING = NORTH;
inline constexpr Point HELICOPTER_START = {1248, 480};
inline constexpr int HELICOPTER_START_HEADING = 6;

// ---- Tile animations -----------------------------------------------------------

inline constexpr int TRAVELLER_PATH_LENGTH = 80;
inline constexpr Point traveller_path[TRAVELLER_PATH_LENGTH] = {
    {0, 0},     {0, 16},    {16, 32},   {16, 48},   {16, 64},   {32, 80},   {32, 96},
    {32, 112},  {32, 128},  {32, 144},  {48, 160},  {48, 176},  {48, 192},  {48, 208},
    {64, 224},  {64, 240},  {64, 256},  {80, 272},  {80, 288},  {80, 304},  {96, 320},
    {96, 336},  {96, 352},  {96, 368},  {112, 384}, {112, 400}, {112, 416}, {112, 432},
    {112, 448}, {128, 464}, {128, 480}, {128, 496}, {128, 512}, {128, 528}, {144, 544},
    {144, 560}, {144, 576}, {144, 592}, {144, 608}, {144, 624}, {144, 640}, {144, 656},
    {144, 672}, {144, 688}, {144, 704}, {144, 720}, {128, 736}, {128, 752}, {128, 768},
    {128, 784}, {128, 800}, {128, 816}, {112, 832}, {112, 848}, {112, 864}, {112, 880},
    {112, 896}, {112, 912}, {96, 928},  {96, 944},  {96, 960},  {96, 976},  {96, 992},
    {80, 1008}, {80, 1024}, {80, 1040}, {80, 1056}, {80, 1072}, {64, 1088}, {64, 1104},
    {64, 1120}, {64, 1136}, {64, 1152}, {64, 1168}, {48, 1184}, {48, 1200}, {48, 1216},
    {48, 1232}, {48, 1248}, {48, 1264},
};

// Convoy: car A runs two cells ahead of car B along the track from the top edge
// down column 34 and east along row 21.
inline constexpr int CONVOY_STEPS = 28;
inline constexpr int CONVOY_RESTORE_ENTRIES = 31;
inline constexpr int TILE_CONVOY_A_NS = 729;  // 2 tall
inline constexpr int TILE_CONVOY_A_EW = 725;  // 2 wide
inline constexpr int TILE_CONVOY_B_NS = 727;
inline constexpr int TILE_CONVOY_B_EW = 723;

inline constexpr Point convoy_a_position(int n) {
    return n <= 20 ? Point{544, 16 + 16 * n} : Point{544 + 16 * (n - 20), 336};
}
inline constexpr Point convoy_b_position(int n) {
    return n <= 22 ? Point{544, 16 * (n - 1)} : Point{544 + 16 * (n - 22), 336};
}
inline constexpr int convoy_a_picture(int n) { return n <= 19 ? 97 : 98; }
inline constexpr int convoy_b_picture(int n) { return n <= 21 ? 103 : 104; }
inline constexpr int convoy_restore_picture(int n) { return n <= 21 ? 95 : n == 22 ? 107 : 96; }

// Flickering spots: flicker A shows tiles 1019..1022 in two cells; flicker B
// has groups of (position, first tile, width in tiles) with 4 frames each.
inline constexpr int TILE_FLICKER_A_FIRST = 1019;
inline constexpr Point flicker_a_cells[2] = {{672, 864}, {704, 864}};
struct FlickerGroup {
    Point at;
    int first_tile;
    int width;
};
inline constexpr FlickerGroup flicker_b_groups[3] = {
    {{944, 624}, 1024, 1},
    {{928, 864}, 1144, 2},
    {{768, 432}, 1028, 1},
};
inline constexpr int FLICKER_FRAMES = 4;

// ---- External events ------------------------------------------------------------

struct EventCells {
    Point cells[2];
    int restore_picture;        // 0: none
    int restore_picture_small;  // 0: none
    bool flames;
};
inline constexpr EventCells event_cells[3] = {
    {{{896, 560}, {912, 560}}, 1, 13, true},       // crude unit fire
    {{{400, 480}, {416, 480}}, 127, 128, true},    // gasoline tank fire
    {{{736, 720}, {752, 720}}, 0, 0, false},       // FCC catalyst release
};

// ---- Sprite files ------------------------------------------------------------------

struct SpriteFormat {
    const char* file;
    int height;       // rows per frame
    int width;        // bytes per row and plane
    int mask_offset;  // bytes from a plane's rows to its mask rows
    int frames;
};
inline constexpr SpriteFormat SPRITE_HELICOPTER = {"bhchop.spr", 32, 4, 4096, 8};
inline constexpr SpriteFormat SPRITE_HELICOPTER_SMALL = {"bhchop4.spr", 8, 1, 64, 1};
inline constexpr SpriteFormat SPRITE_TRUCK = {"bhtruck.spr", 16, 2, 512, 4};

}  // namespace bh::plant
