// Changing one cell of the plant picture while the views show it: the tile
// map, the edit view, the map view's off-screen copy and the map view, with
// the XOR outlines over them kept whole.
#include "animation/anim_routines.h"
#include "animation/animation.h"
#include "gfx/display.h"
#include "sim/model.h"
#include "ui/controls.h"
#include "ui/window.h"
#include "views/views.h"

namespace bh {

namespace {

using plant::MAP_COLUMNS;
using plant::MAP_ROWS;
using plant::SMALL_TILE_SIZE;
using plant::TILE_SIZE;

// Passed on by viewport_outline_touch for the dashed frame; unit outlines use the thicker figure
// below.
constexpr int VIEWPORT_THICKNESS = 2;
constexpr int UNIT_OUTLINE_THICKNESS = 4;

// Drawing near an edge may name cells beyond it, such as part of a 3 × 3 block. They are skipped
// here, before r * MAP_COLUMNS + c could index outside plant_map or land in a neighbouring row.
bool inside_map(int c, int r) {
    return c >= 0 && c < MAP_COLUMNS && r >= 0 && r < MAP_ROWS;
}

// Either view may be missing, so a null window is passed over.
void set_mode(Window* w, int mode) {
    if (w) win_set_origin(w, mode);
}

// The outline of the edit view's visible area, around a small square drawn on
// the map view.
void touch_viewport(int x, int y, int size) {
    viewport_outline_touch(x, y, size);
}

// XOR drawing undoes itself: the first pair of touches takes the outlines off, the second draws
// them again over the new tile. Without the first pair the tile would cover part of a frame, and a
// later XOR would leave stray pixels.
void draw_small(int c, int r, unsigned tile) {
    const int x = c * SMALL_TILE_SIZE, y = r * SMALL_TILE_SIZE;
    touch_unit_outlines(map_view, x, y, SMALL_TILE_SIZE, 4);
    touch_viewport(x, y, SMALL_TILE_SIZE);
    draw_tile4(map_view, x, y, tile, picture_tiles4);
    touch_viewport(x, y, SMALL_TILE_SIZE);
    touch_unit_outlines(map_view, x, y, SMALL_TILE_SIZE, 4);
}

void draw_big(int c, int r, unsigned tile) {
    const int x = c * TILE_SIZE, y = r * TILE_SIZE;
    touch_unit_outlines(edit_view, x, y, TILE_SIZE, 1);
    draw_tile16(edit_view, x, y, tile, picture_tiles16);
    touch_unit_outlines(edit_view, x, y, TILE_SIZE, 1);
}

}  // namespace

// Saves the drawing state and sets one in which cells can be drawn; the destructor puts it back,
// also on the early returns of the step routines. Frames can nest, since each restores what it
// found.
AnimFrame::AnimFrame() {
    edit_mode_ = edit_view ? edit_view->origin_mode : 0;
    map_mode_ = map_view ? map_view->origin_mode : 0;
    paint_mode_ = paint_mode;
    hit_flag_ = hit_flag;
    set_mode(edit_view, 2);
    set_mode(map_view, 2);
    paint_mode = PAINT_DRAW;
    hit_flag = 0;
}

AnimFrame::~AnimFrame() {
    set_mode(edit_view, edit_mode_);
    set_mode(map_view, map_mode_);
    paint_mode = paint_mode_;
    hit_flag = hit_flag_;
}

namespace {

// Whether a square of `size` at (x, y) meets an outline of `thickness`
// around r (touching counts).
bool meets_outline(int x, int y, int size, int thickness, const ViewportRect& r) {
    // An empty or reversed rectangle means that no outline is shown.
    if (r.x2 <= r.x1 || r.y2 <= r.y1) return false;
    if (x + size < r.x1 || x > r.x2 || y + size < r.y1 || y > r.y2) return false;
    // A square wholly within the frame's inner area misses it. With x1 = 40 and thickness 2, a
    // left edge at x = 42 is clear (41 < 42), but x = 41 counts as meeting it.
    return !(r.x1 + thickness - 1 < x && x + size < r.x2 - thickness + 1 &&
             r.y1 + thickness - 1 < y && y + size < r.y2 - thickness + 1);
}

}  // namespace

// Both calls of a pair need the same square and rectangle, or the second would not undo the first.
void viewport_touch(Window* w, int x, int y, int size, int thickness, const ViewportRect& r) {
    if (!w || !meets_outline(x, y, size, thickness, r)) return;
    draw_xor_frame(w, r.x1, r.y1, r.x2, r.y2, thickness);
}

void viewport_outline_touch(int x, int y, int size) {
    if (!map_view || !meets_outline(x, y, size, VIEWPORT_THICKNESS, viewport_rect)) return;
    xor_viewport_frame(map_view, viewport_rect);
}

void touch_unit_outlines(Window* w, int x, int y, int size, int scale) {
    if (!w || !the_refinery()) return;
    for (Ref<Unit> u = the_refinery()->units; u; u = get(u)->next) {
        const Unit* unit = get(u);
        if (unit->window_open != 1 || unit->picture == 0) continue;
        // The rectangles are kept in edit view pixels; scale 4 brings them to the map view, so 130
        // becomes 32.
        const ViewportRect r{static_cast<std::int16_t>(unit->map_rect[0] / scale),
                             static_cast<std::int16_t>(unit->map_rect[1] / scale),
                             static_cast<std::int16_t>(unit->map_rect[2] / scale),
                             static_cast<std::int16_t>(unit->map_rect[3] / scale)};
        viewport_touch(w, x, y, size, UNIT_OUTLINE_THICKNESS, r);
    }
}

// Covers the 3 × 3 cells under a sprite in both views, each rounded down to its own tile grid: x =
// 37 gives 32 in the edit view and 8 on the map view, the same column 2.
void outline_touch(int x, int y) {
    touch_unit_outlines(edit_view, x & ~(TILE_SIZE - 1), y & ~(TILE_SIZE - 1), 3 * TILE_SIZE, 1);
    touch_unit_outlines(map_view, (x / 4) & ~3, (y / 4) & ~3, 3 * SMALL_TILE_SIZE, 4);
}

void put_cell(int c, int r, unsigned tile) {
    if (!inside_map(c, r)) return;
    plant_map[r * MAP_COLUMNS + c] = static_cast<std::uint16_t>(tile);
    draw_big(c, r, tile);
    // When the tile has no small picture the off-screen copy stays as it was.
    if (const std::uint8_t* small = picture_tiles4.tile(tile, 8))
        map_tile4(c * SMALL_TILE_SIZE, r * SMALL_TILE_SIZE, small);
    draw_small(c, r, tile);
}

// Leaves the map view and its off-screen copy alone, which suits the flickering spots: no small
// tile is redrawn at each phase.
void put_edit_cell(int c, int r, unsigned tile) {
    if (!inside_map(c, r)) return;
    plant_map[r * MAP_COLUMNS + c] = static_cast<std::uint16_t>(tile);
    draw_big(c, r, tile);
}

// Draws what the tile map holds, which wipes a sprite off the cell. Outlines are not handled here:
// the caller takes them off and puts them back around the whole block.
void redraw_edit_cell(int c, int r) {
    if (inside_map(c, r))
        draw_tile16(edit_view, c * TILE_SIZE, r * TILE_SIZE, plant_map[r * MAP_COLUMNS + c],
                    picture_tiles16);
}

void redraw_map_cell(int c, int r) {
    if (inside_map(c, r))
        draw_tile4(map_view, c * SMALL_TILE_SIZE, r * SMALL_TILE_SIZE,
                   plant_map[r * MAP_COLUMNS + c], picture_tiles4);
}

}  // namespace bh
