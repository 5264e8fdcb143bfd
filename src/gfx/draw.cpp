/*
 * Draws window-relative lines, fills, text, tiles and sprites on the planar screen. A primitive
 * shifts its coordinates by the canvas origin, and the filled, text, tile and sprite ones compare
 * their rectangle with the mouse when paint_mode asks for hit testing. If paint_mode asks for
 * drawing, the screen operation then runs once per visible rectangle of the window, with the
 * shared draw_clip set to that piece. Hits gather in hit_flag and a bounding rectangle until
 * take_hit collects them. Frames, panels and wells are built from these primitives, whereas the
 * scr_ text functions take screen coordinates and leave draw_clip as they find it.
 */
#include "gfx/draw.h"

#include <algorithm>
#include <cstring>

#include "gfx/clip_list.h"
#include "gfx/display.h"
#include "system/events.h"

namespace bh {

int paint_mode = PAINT_NONE;
int hit_flag = 0;
int hit_tile_index = 0;

namespace {

// Meaningful only while hit_flag is set: the first hit after a clear overwrites it, so clearing
// the flag is enough to discard it.
HitRect g_hit;    // the shapes that set hit_flag since it was last clear
HitRect g_taken;  // what the last answered take_hit found

bool drawing() { return (paint_mode & PAINT_DRAW) != 0; }

// The hit test of a primitive: screen coordinates, not cut to the window.
void test_hit(int x, int y, int width, int height) {
    // Right and bottom edges are exclusive: x 10 with width 8 matches mouse_x 10 to 17. A zero or
    // negative size matches nothing.
    if ((paint_mode & PAINT_HIT_TEST) && mouse_x >= x && mouse_x < x + width && mouse_y >= y &&
        mouse_y < y + height) {
        const HitRect r{x, y, x + width, y + height};
        // Later hits widen the rectangle to the bounding box of all of them: 10,10,20,20 joined
        // with 15,5,30,12 gives 10,5,30,20.
        if (!hit_flag)
            g_hit = r;
        else
            g_hit = HitRect{std::min(g_hit.x1, r.x1), std::min(g_hit.y1, r.y1),
                            std::max(g_hit.x2, r.x2), std::max(g_hit.y2, r.y2)};
        hit_flag = 1;
    }
}

// Calls `op` once per visible rectangle of the window, with draw_clip set to
// that rectangle cut by the window's clip rectangle.
template <typename Op>
void each_visible(const Canvas* w, Op op) {
    // An empty clip list draws nothing. `op` may run several times, so it must give the same
    // picture on each run; draw_clip keeps the last rectangle afterwards.
    for (const ClipRect* r = w->clip_list; r; r = r->next) {
        const int x1 = std::max<int>(r->x1, w->clip_x1);
        const int y1 = std::max<int>(r->y1, w->clip_y1);
        const int x2 = std::min<int>(r->x2, w->clip_x2);
        const int y2 = std::min<int>(r->y2, w->clip_y2);
        // Pieces that do not overlap the clip rectangle are skipped: 0 to 100 cut by 40 to 200
        // leaves 40 to 100, but cut by 100 to 200 leaves nothing.
        if (x1 < x2 && y1 < y2) {
            draw_clip = DrawClip{static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
                                 static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2)};
            op();
        }
    }
}

int text_length(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

void draw_tile(Canvas* w, int x, int y, const std::uint8_t* tile, int size,
               void (*blit)(int, int, const std::uint8_t*)) {
    if (!w) return;
    x += w->origin_x;
    y += w->origin_y;
    // Tested before the drawing check, so a pass that only hit-tests still registers the tile,
    // even one with no data.
    test_hit(x, y, size, size);
    // A tile its file does not hold (a missing or short file) is drawn as a
    // black cell, so that nothing of what lay there before shows through.
    if (!drawing()) return;
    if (tile)
        each_visible(w, [&] { blit(x, y, tile); });
    else
        each_visible(w, [&] { scr_fill(0, x, y, size, size); });
}

// Whether a frame and its masks lie within the loaded file.
bool sprite_in_file(const SpriteHeader& h, const std::uint8_t* frame) {
    if (!h.data) return true;  // a caller-made sprite: nothing to check against
    // Must come before the subtraction below, whose negative result would turn into a huge
    // unsigned offset.
    if (frame < h.data) return false;
    // Widened to 64 bits before multiplying so the product cannot wrap. With width 2, height 16
    // and mask_offset 128, a plane is 32 bytes and a frame at the start of the data ends at 96 +
    // 128 + 32 = 256.
    const std::uint64_t plane = std::uint64_t{h.width} * h.height;
    const std::uint64_t end =
        static_cast<std::uint64_t>(frame - h.data) + 3 * plane + h.mask_offset + plane;
    return end <= h.size;
}

}  // namespace

// Answers each gathered hit once. When there is none, the rectangle from the last successful call
// stays available to last_hit_rect.
int take_hit() {
    if (!hit_flag) return 0;
    hit_flag = 0;
    g_taken = g_hit;
    return 1;
}

HitRect last_hit_rect() { return g_taken; }

void draw_reset() {
    paint_mode = PAINT_NONE;
    hit_flag = 0;
    hit_tile_index = 0;
    g_hit = g_taken = HitRect{};
}

// The line primitives do no hit testing, so an outline alone never sets hit_flag.
void draw_hline(Canvas* w, int x1, int x2, int y, int colour) {
    if (!w || !drawing()) return;
    x1 += w->origin_x;
    x2 += w->origin_x;
    y += w->origin_y;
    each_visible(w, [&] { scr_hline(x1, x2, y, colour); });
}

void draw_hline_xor(Canvas* w, int x1, int x2, int y, int colour) {
    if (!w || !drawing()) return;
    x1 += w->origin_x;
    x2 += w->origin_x;
    y += w->origin_y;
    each_visible(w, [&] { scr_hline_xor(x1, x2, y, colour); });
}

void draw_vline(Canvas* w, int x, int y1, int y2, int colour) {
    if (!w || !drawing()) return;
    x += w->origin_x;
    y1 += w->origin_y;
    y2 += w->origin_y;
    each_visible(w, [&] { scr_vline(x, y1, y2, colour); });
}

void draw_vline_xor(Canvas* w, int x, int y1, int y2, int colour) {
    if (!w || !drawing()) return;
    x += w->origin_x;
    y1 += w->origin_y;
    y2 += w->origin_y;
    each_visible(w, [&] { scr_vline_xor(x, y1, y2, colour); });
}

// x2 and y2 are exclusive: 10 to 18 fills 8 columns.
void draw_fill(Canvas* w, int x1, int y1, int x2, int y2, int colour) {
    if (!w) return;
    x1 += w->origin_x;
    x2 += w->origin_x;
    y1 += w->origin_y;
    y2 += w->origin_y;
    test_hit(x1, y1, x2 - x1, y2 - y1);
    if (drawing()) each_visible(w, [&] { scr_fill(colour, x1, y1, x2 - x1, y2 - y1); });
}

void draw_text(Canvas* w, int x, int y, const char* text, int colour) {
    if (!w || !text) return;
    x += w->origin_x;
    y += w->origin_y;
    test_hit(x, y, 8 * text_length(text), 8);
    if (drawing()) each_visible(w, [&] { scr_text(x, y, text, colour); });
}

void draw_textn(Canvas* w, int x, int y, const char* text, int n, int colour) {
    if (!w || !text) return;
    x += w->origin_x;
    y += w->origin_y;
    test_hit(x, y, 8 * text_length(text), 8);
    if (drawing()) each_visible(w, [&] { scr_textn(x, y, text, n, colour); });
}

// The second argument of `tile` matches the tile's size at four bits a pixel: 4 × 4 pixels take 8
// bytes, 8 × 8 take 32 and 16 × 16 take 128.
void draw_tile4(Canvas* w, int x, int y, unsigned number, const TileSet& tiles) {
    draw_tile(w, x, y, tiles.tile(number, 8), 4, &scr_tile4);
}

void draw_tile8(Canvas* w, int x, int y, unsigned number, const TileSet& tiles) {
    draw_tile(w, x, y, tiles.tile(number, 32), 8, &scr_tile8);
}

void draw_tile16(Canvas* w, int x, int y, unsigned number, const TileSet& tiles) {
    draw_tile(w, x, y, tiles.tile(number, 128), 16, &scr_tile16);
}

void draw_sprite(Canvas* w, int x, int y, const SpriteHeader* header, const std::uint8_t* data) {
    if (!w || !header) return;
    x += w->origin_x;
    y += w->origin_y;
    // The header's width counts bytes of 8 pixels, so width 2 is tested as 16 pixels. The test
    // also counts when the data is absent or fails the file check and nothing is drawn.
    test_hit(x, y, 8 * header->width, header->height);
    if (drawing() && data && sprite_in_file(*header, data))
        each_visible(w, [&] {
            scr_sprite(x, y, header->height, header->width, header->mask_offset,
                       header->last_mask, header->flag, data);
        });
}

void draw_copy(Canvas* w, int x1, int y1, int x2, int y2, int to_x, int to_y) {
    if (!w) return;
    x1 += w->origin_x;
    x2 += w->origin_x;
    y1 += w->origin_y;
    y2 += w->origin_y;
    to_x += w->origin_x;
    to_y += w->origin_y;
    // Source and destination are both tested; if the mouse lies in both, the hit rectangle spans
    // the two.
    test_hit(x1, y1, x2 - x1, y2 - y1);
    test_hit(to_x, to_y, x2 - x1, y2 - y1);
    // Scrolling copies whatever the paint mode, unclipped.
    scr_copy(x1, y1, to_x, to_y, x2 - x1, y2 - y1);
}

// Passes window coordinates on unshifted, because the line functions add the origin themselves. x2
// and y2 are exclusive: 10 to 20 puts the vertical edges at columns 10 and 19.
void draw_frame(Canvas* w, int x1, int y1, int x2, int y2, int colour) {
    draw_vline(w, x1, y1, y2 - 1, colour);
    draw_hline(w, x1, x2 - 1, y1, colour);
    draw_vline(w, x2 - 1, y1, y2 - 1, colour);
    draw_hline(w, x1, x2 - 1, y2 - 1, colour);
}

// Order matters at the corners: the colour 0 edges come after the colour 15 ones and so take the
// top right and bottom left pixels.
void draw_raised(Canvas* w, int x1, int y1, int x2, int y2) {
    draw_vline(w, x1, y1, y2 - 1, 15);
    draw_hline(w, x1, x2 - 1, y1, 15);
    draw_vline(w, x2 - 1, y1, y2 - 1, 0);
    draw_vline(w, x2 - 2, y1 + 1, y2 - 2, 13);
    draw_hline(w, x1, x2 - 1, y2 - 1, 0);
    draw_hline(w, x1 + 1, x2 - 2, y2 - 2, 13);
}

// The reverse of draw_raised: colour 0 with an inner 13 at the top and left, then 15 over the
// shared corners at the right and bottom.
void draw_sunken(Canvas* w, int x1, int y1, int x2, int y2) {
    draw_vline(w, x1, y1, y2 - 1, 0);
    draw_vline(w, x1 + 1, y1 + 1, y2 - 2, 13);
    draw_hline(w, x1, x2 - 1, y1, 0);
    draw_hline(w, x1 + 1, x2 - 2, y1 + 1, 13);
    draw_vline(w, x2 - 1, y1, y2 - 1, 15);
    draw_hline(w, x1, x2 - 1, y2 - 1, 15);
}

void draw_panel(Canvas* w, int x1, int y1, int x2, int y2, int colour) {
    if (x1 >= x2 || y1 >= y2) return;
    // The fill covers the whole rectangle, so it must precede the edges. It also supplies the
    // panel's hit test, which the edges lack.
    draw_fill(w, x1, y1, x2, y2, colour);
    draw_raised(w, x1, y1, x2, y2);
}

void draw_well(Canvas* w, int x1, int y1, int x2, int y2, int colour) {
    if (x1 >= x2 || y1 >= y2) return;
    draw_fill(w, x1, y1, x2, y2, colour);
    draw_sunken(w, x1, y1, x2, y2);
}

void draw_box(Canvas* w, int x1, int y1, int x2, int y2, int colour) {
    if (x1 >= x2 || y1 >= y2) return;
    draw_fill(w, x1, y1, x2, y2, colour);
    // `colour` applies to the inside only; the border is always colour 0.
    draw_frame(w, x1, y1, x2, y2, 0);
}

// Unlike draw_frame, x2 and y2 are themselves the outermost column and row. Each pass moves one
// pixel inwards: 10 to 50 becomes 11 to 49. XOR with 15 flips all four colour bits, turning 14
// into 1, so drawing the same frame again under the same clipping restores the picture.
void draw_xor_frame(Canvas* w, int x1, int y1, int x2, int y2, int thickness) {
    for (int i = 0; i < thickness; ++i) {
        draw_hline_xor(w, x1 + i, x2 - i, y1 + i, 15);
        draw_hline_xor(w, x1 + i, x2 - i, y2 - i, 15);
        draw_vline_xor(w, x1 + i, y1 + i, y2 - i, 15);
        draw_vline_xor(w, x2 - i, y1 + i, y2 - i, 15);
    }
}

void scr_textn(int x, int y, const char* text, int n, int colour) {
    if (!text) return;
    // Stops at n characters or the terminator, whichever comes first. The step of x sits in the
    // loop header so that a skipped character still leaves an 8-pixel gap.
    for (int i = 0; i < n && text[i] != 0; ++i, x += 8) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 32 || c > 127 || !font) continue;
        // Glyphs take 32 bytes each and start at character 32, so 'A' (65) is at 32 × 33 = 1056.
        scr_glyph(x, y, font + 32 * (c - 32), colour);
    }
}

void scr_text(int x, int y, const char* text, int colour) {
    // The largest int as the limit leaves only the terminator to end the text.
    scr_textn(x, y, text, 0x7FFFFFFF, colour);
}

}  // namespace bh
