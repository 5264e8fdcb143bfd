// Drawing a tile map in a window's content area, the way both plant views do.
#pragma once

#include <cstdint>

#include "gfx/assets.h"

namespace bh {

struct Window;

// Draws the map's tiles that fall wholly in the window's content area, at its
// scroll offset. `map` holds map_rows rows of map_width tile numbers; places
// outside it and tile numbers the set does not hold draw nothing. A hit test
// notes the map index of the tile under the mouse in hit_tile_index.
void draw_tile_map(Window* w, const std::uint16_t* map, const TileSet& tiles, int size,
                   int map_width, int map_rows);

}  // namespace bh
