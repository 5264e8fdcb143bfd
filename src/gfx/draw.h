// Drawing primitives on a canvas, and screen-level text.
//
// A primitive takes the canvas it draws on (a window is one) and coordinates
// relative to the canvas's origin. In draw mode it draws once per visible
// rectangle of the canvas, cut to the canvas's clip rectangle; in hit-test
// mode it draws nothing and notes in `hit_flag` whether the mouse lies in what
// it would have drawn, so a window answers a click by running its own drawing
// code.
#pragma once

#include <cstdint>

#include "gfx/assets.h"
#include "gfx/canvas.h"

namespace bh {


enum : int { PAINT_NONE = 0, PAINT_HIT_TEST = 1, PAINT_DRAW = 2 };

extern int paint_mode;      // PAINT_* bits; PAINT_NONE neither draws nor tests
extern int hit_flag;        // set by a hit test that finds the mouse inside
extern int hit_tile_index;  // map index of the tile found by the last draw_tile_map hit

// Screen pixels, x2 and y2 exclusive.
struct HitRect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool holds(int x, int y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
};
// What the last take_hit that answered 1 found: the shapes under the pointer
// since hit_flag was last clear (a title, a button, a tile of a picture). A
// pop-up list opened by that click knows from it where its opener stands.
HitRect last_hit_rect();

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

void draw_hline(Canvas* w, int x1, int x2, int y, int colour);
void draw_hline_xor(Canvas* w, int x1, int x2, int y, int colour);
void draw_vline(Canvas* w, int x, int y1, int y2, int colour);
void draw_vline_xor(Canvas* w, int x, int y1, int y2, int colour);
void draw_fill(Canvas* w, int x1, int y1, int x2, int y2, int colour);
void draw_text(Canvas* w, int x, int y, const char* text, int colour);
void draw_textn(Canvas* w, int x, int y, const char* text, int n, int colour);
void draw_tile4(Canvas* w, int x, int y, unsigned number, const TileSet& tiles);
void draw_tile8(Canvas* w, int x, int y, unsigned number, const TileSet& tiles);
void draw_tile16(Canvas* w, int x, int y, unsigned number, const TileSet& tiles);
// `data` is the frame to draw. When the header holds its file, a frame (with
// its masks) that does not lie wholly in the file's bytes draws nothing.
void draw_sprite(Canvas* w, int x, int y, const SpriteHeader* header, const std::uint8_t* data);
void draw_copy(Canvas* w, int x1, int y1, int x2, int y2, int to_x, int to_y);
void draw_frame(Canvas* w, int x1, int y1, int x2, int y2, int colour);
void draw_raised(Canvas* w, int x1, int y1, int x2, int y2);
void draw_sunken(Canvas* w, int x1, int y1, int x2, int y2);
void draw_panel(Canvas* w, int x1, int y1, int x2, int y2, int colour);
void draw_well(Canvas* w, int x1, int y1, int x2, int y2, int colour);
void draw_box(Canvas* w, int x1, int y1, int x2, int y2, int colour);
void draw_xor_frame(Canvas* w, int x1, int y1, int x2, int y2, int thickness);
// Screen-level text, cut by draw_clip per whole glyph. Characters outside 32 to
// 127 draw nothing but take their cell.
void scr_text(int x, int y, const char* text, int colour);
void scr_textn(int x, int y, const char* text, int n, int colour);

// Puts paint_mode, hit_flag and hit_tile_index back to 0 (tests, start-up).
void draw_reset();

}  // namespace bh
