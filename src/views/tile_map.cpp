/*
 * Paints the part of a tile map that a window's scrolled content area shows, and serves as its hit
 * test too. Window size and scroll offset give a range of columns and rows, and each map cell in
 * it goes to the drawing routine for its tile size. When a tile reports a hit, its index is stored
 * and drawing stops.
 */
#include "views/tile_map.h"

#include <algorithm>

#include "gfx/draw.h"
#include "ui/window.h"

namespace bh {

void draw_tile_map(Window* w, const std::uint16_t* map, const TileSet& tiles, int size,
                   int map_width, int map_rows) {
    if (!w || !map || (size != 4 && size != 8 && size != 16)) return;
    const int mode = std::clamp<int>(w->origin_mode, 0, 2);
    const int sx = w->scroll[mode][0];
    const int sy = w->scroll[mode][1];
    const int cw = (w->x2 - w->x1) - border_left(*w) - border_right(*w) - w->margin_left -
                   w->margin_right;
    const int ch = (w->y2 - w->y1) - border_top(*w) - border_bottom(*w) - w->margin_top -
                   w->margin_bottom;
    // A partly visible last column or row is left out.
    const int c0 = sx / size, c1 = (sx + cw) / size;
    // With sy 8, ch 100 and size 16, r1 is 108 / 16 = 6: rows 0 to 5 are drawn.
    const int r0 = sy / size, r1 = (sy + ch) / size;
    for (int r = r0; r < r1; ++r) {
        if (r < 0 || r >= map_rows) continue;
        for (int c = c0; c < c1; ++c) {
            if (c < 0 || c >= map_width) continue;
            const int index = r * map_width + c;
            const unsigned number = map[index];
            if (size == 4)
                draw_tile4(w, c * size, r * size, number, tiles);
            else if (size == 8)
                draw_tile8(w, c * size, r * size, number, tiles);
            else
                draw_tile16(w, c * size, r * size, number, tiles);
            if (take_hit()) {
                hit_tile_index = index;
                hit_flag = 1;
                return;
            }
        }
    }
}

}  // namespace bh
