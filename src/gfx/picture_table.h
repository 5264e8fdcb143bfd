// The picture table: which tiles of the plant tile files make each picture the
// game draws (units, buttons, help corners, flames, ...).
//
// The tile files written by assetgen are drawn to fit these numbers.
#pragma once

#include <cstdint>

namespace bh::plant {

// ---- Picture table -----------------------------------------------------------

// One entry: the first tile, the height and width in pixels and the tile size
// (16: "barhav16.til", 4: "barhav4.til"). A picture is height/size rows of
// width/size consecutive tile numbers, row by row.
struct PictureEntry {
    std::uint16_t first_tile;
    std::uint16_t height;
    std::uint16_t width;
    std::uint16_t size;
};

inline constexpr int PICTURE_COUNT = 129;  // entry 0 is empty

inline constexpr PictureEntry picture_table[PICTURE_COUNT] = {
    {0, 0, 0, 0},
    // 1-12: unit pictures of the edit view
    {159, 128, 64, 16}, {574, 128, 64, 16}, {538, 64, 144, 16}, {95, 128, 64, 16},
    {863, 112, 64, 16}, {1036, 112, 64, 16}, {1064, 96, 64, 16}, {127, 128, 64, 16},
    {494, 80, 96, 16}, {831, 128, 64, 16}, {911, 128, 64, 16}, {606, 64, 80, 16},
    // 13-24: the same at a quarter of the size for the map view
    {159, 32, 16, 4}, {574, 32, 16, 4}, {538, 16, 36, 4}, {95, 32, 16, 4},
    {863, 28, 16, 4}, {1036, 28, 16, 4}, {1064, 24, 16, 4}, {127, 32, 16, 4},
    {494, 20, 24, 4}, {831, 32, 16, 4}, {911, 32, 16, 4}, {606, 16, 20, 4},
    // 25-34: tool buttons of the edit view
    {269, 32, 32, 16}, {273, 32, 32, 16}, {277, 32, 32, 16}, {281, 32, 32, 16},
    {285, 32, 32, 16}, {289, 32, 32, 16}, {293, 32, 32, 16}, {297, 32, 32, 16},
    {301, 32, 32, 16}, {305, 32, 32, 16},
    // 35-39: wide tool buttons
    {317, 16, 64, 16}, {309, 16, 64, 16}, {325, 16, 64, 16}, {333, 16, 64, 16},
    {330, 16, 64, 16},
    // 40-57: map view buttons
    {341, 16, 80, 16}, {346, 16, 80, 16}, {351, 16, 80, 16}, {356, 16, 80, 16},
    {361, 16, 80, 16}, {366, 16, 80, 16}, {371, 16, 80, 16}, {376, 16, 80, 16},
    {381, 16, 80, 16}, {386, 16, 80, 16}, {391, 16, 80, 16}, {396, 16, 80, 16},
    {401, 16, 80, 16}, {406, 16, 80, 16}, {411, 16, 80, 16}, {416, 16, 80, 16},
    {421, 16, 80, 16}, {426, 16, 80, 16},
    // 58, 59
    {622, 48, 48, 16}, {622, 12, 12, 4},
    // 60-69: pressed tool buttons
    {626, 32, 32, 16}, {630, 32, 32, 16}, {634, 32, 32, 16}, {638, 32, 32, 16},
    {642, 32, 32, 16}, {646, 32, 32, 16}, {650, 32, 32, 16}, {654, 32, 32, 16},
    {658, 32, 32, 16}, {662, 32, 32, 16},
    // 70-73: pressed wide tool buttons
    {321, 16, 64, 16}, {313, 16, 64, 16}, {329, 16, 64, 16}, {337, 16, 64, 16},
    // 74-77: the traveller's background and the traveller
    {0, 16, 16, 16}, {45, 80, 32, 16}, {0, 4, 4, 4}, {45, 20, 8, 4},
    // 78-94: pressed map view buttons
    {731, 16, 80, 16}, {736, 16, 80, 16}, {741, 16, 80, 16}, {746, 16, 80, 16},
    {751, 16, 80, 16}, {756, 16, 80, 16}, {761, 16, 80, 16}, {766, 16, 80, 16},
    {771, 16, 80, 16}, {776, 16, 80, 16}, {781, 16, 80, 16}, {786, 16, 80, 16},
    {791, 16, 80, 16}, {796, 16, 80, 16}, {801, 16, 80, 16}, {806, 16, 80, 16},
    {811, 16, 80, 16},
    // 95-108: the convoy's track and cars
    {16, 16, 16, 16}, {17, 16, 16, 16}, {729, 32, 16, 16}, {725, 16, 32, 16},
    {16, 4, 4, 4}, {17, 4, 4, 4}, {729, 8, 4, 4}, {725, 4, 8, 4},
    {727, 32, 16, 16}, {723, 16, 32, 16}, {727, 8, 4, 4}, {723, 4, 8, 4},
    {18, 16, 16, 16}, {18, 4, 4, 4},
    // 109-111: flame, its small form, 111
    {821, 16, 16, 16}, {821, 4, 4, 4}, {829, 32, 32, 16},
    // 112-116: report and help pictures
    {666, 32, 32, 16}, {606, 32, 32, 16}, {674, 32, 32, 16}, {678, 32, 32, 16},
    {682, 32, 32, 16},
    // 117, 118
    {1024, 16, 16, 16}, {1024, 16, 16, 16},
    // 119-124: the jet, diesel and fuel oil blenders share the blender picture
    {494, 80, 96, 16}, {494, 80, 96, 16}, {494, 80, 96, 16},
    {494, 20, 24, 4}, {494, 20, 24, 4}, {494, 20, 24, 4},
    // 125-128: forecast picture, H2 compressor, gasoline tank and its small form
    {1216, 32, 32, 16}, {1220, 48, 48, 16}, {71, 32, 32, 16}, {71, 8, 8, 4},
};

inline constexpr int UNIT_PICTURE_FIRST = 1;   // entries 1..12
inline constexpr int UNIT_PICTURE_LAST = 12;
inline constexpr int SMALL_UNIT_PICTURE_OFFSET = 12;  // entry 13..24 = entry 1..12 small

// Picture entries by purpose.
inline constexpr int PIC_TOOL_FIRST = 25;         // 25..38, pressed forms 60..73
inline constexpr int PIC_TOOL_PRESSED_FIRST = 60;
inline constexpr int PIC_MAP_BUTTON_FIRST = 40;   // button i: 40 + i, pressed 78 + i
inline constexpr int PIC_MAP_BUTTON_PRESSED_FIRST = 78;
inline constexpr int PIC_TRAVELLER_BACKGROUND = 74;
inline constexpr int PIC_TRAVELLER = 75;
inline constexpr int PIC_TRAVELLER_BACKGROUND_SMALL = 76;
inline constexpr int PIC_TRAVELLER_SMALL = 77;
inline constexpr int PIC_FLAME = 109;
inline constexpr int PIC_FLAME_SMALL = 110;
inline constexpr int PIC_HELP_LEFT = 114;
inline constexpr int PIC_HELP_RIGHT = 115;
inline constexpr int PIC_INSPECTION = 116;
inline constexpr int PIC_SALES_FORECAST = 125;
inline constexpr int PIC_H2_COMPRESSOR = 126;
inline constexpr int PIC_GASOLINE_TANK = 127;
inline constexpr int PIC_GASOLINE_TANK_SMALL = 128;

}  // namespace bh::plant
