// Window-level drawing primitives, text and tile maps.
//
// A primitive takes the window it draws in and coordinates relative to the
// window's origin. In draw mode it draws once per visible rectangle of the
// window, cut to the window's clip rectangle; in hit-test mode it draws nothing
// and notes in `hit_flag` whether the mouse lies in what it would have drawn, so
// a window answers a click by running its own drawing code.
#pragma once

#include <cstdint>

#include "gfx/assets.h"

namespace bh {

struct Window;

enum : int { PAINT_HIT_TEST = 1, PAINT_DRAW = 2 };

extern int paint_mode;      // PAINT_* bits; 0 neither draws nor tests
extern int hit_flag;        // set by a hit test that finds the mouse inside
extern int hit_tile_index;  // map index of the tile found by the last draw_tile_map hit

// A sprite's shape; its pixel data is passed separately.
struct SpriteHeader {
    std::uint16_t height = 0;       // rows of one frame
    std::uint16_t width = 0;        // bytes per row and plane
    std::uint16_t mask_offset = 0;  // from a plane's rows to that plane's mask rows
    std::uint8_t last_mask = 0xFF;  // valid pixels of the last byte of every row
    std::uint8_t flag = 1;          // passed to the blit, not used
    const std::uint8_t* data = nullptr;  // the loaded sprite file
    std::uint32_t size = 0;              // its length in bytes
};

// 1 (and clears hit_flag) when it is set, else 0.
int take_hit();

void draw_hline(Window* w, int x1, int x2, int y, int colour);
void draw_hline_xor(Window* w, int x1, int x2, int y, int colour);
void draw_vline(Window* w, int x, int y1, int y2, int colour);
void draw_vline_xor(Window* w, int x, int y1, int y2, int colour);
void draw_fill(Window* w, int x1, int y1, int x2, int y2, int colour);
void draw_text(Window* w, int x, int y, const char* text, int colour);
void draw_textn(Window* w, int x, int y, const char* text, int n, int colour);
void draw_tile4(Window* w, int x, int y, unsigned number, const TileSet& tiles);
void draw_tile8(Window* w, int x, int y, unsigned number, const TileSet& tiles);
void draw_tile16(Window* w, int x, int y, unsigned number, const TileSet& tiles);
// `data` is the frame to draw. When the header holds its file, a frame (with
// its masks) that does not lie wholly in the file's bytes draws nothing.
void draw_sprite(Window* w, int x, int y, const SpriteHeader* header, const std::uint8_t* data);
void draw_copy(Window* w, int x1, int y1, int x2, int y2, int to_x, int to_y);
void draw_frame(Window* w, int x1, int y1, int x2, int y2, int colour);
void draw_raised(Window* w, int x1, int y1, int x2, int y2);
void draw_sunken(Window* w, int x1, int y1, int x2, int y2);
void draw_panel(Window* w, int x1, int y1, int x2, int y2, int colour);
void draw_well(Window* w, int x1, int y1, int x2, int y2, int colour);
void draw_box(Window* w, int x1, int y1, int x2, int y2, int colour);
void draw_xor_frame(Window* w, int x1, int y1, int x2, int y2, int thickness);
// Draws the map's tiles that fall wholly in the window's content area, at its
// scroll offset. `map` holds map_rows rows of map_width tile numbers; places
// outside it and tile numbers the set does not hold draw nothing.
void draw_tile_map(Window* w, const std::uint16_t* map, const TileSet& tiles, int size,
                   int map_width, int map_rows);

// Screen-level text, cut by draw_clip per whole glyph. Characters outside 32 to
// 127 draw nothing but take their cell.
void scr_text(int x, int y, const char* text, int colour);
void scr_textn(int x, int y, const char* text, int n, int colour);

// Puts paint_mode, hit_flag and hit_tile_index back to 0 (tests, start-up).
void draw_reset();

}  // namespace bh
