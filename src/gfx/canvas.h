// What a drawing primitive draws on.
//
// A canvas is a place on the screen with its own coordinates: `origin_x` and
// `origin_y` are added to every coordinate a primitive is given, the clip
// rectangle cuts what it draws, and the list of visible rectangles says which
// parts of the screen it may touch at all (the parts no window above covers).
// A window is a canvas with a frame and a handler around it.
#pragma once

#include <cstdint>

namespace bh {

struct ClipRect;  // gfx/clip_list.h

struct Canvas {
    // Screen coordinates, x2 and y2 exclusive.
    std::int16_t clip_x1 = 0, clip_y1 = 0, clip_x2 = 0, clip_y2 = 0;
    // What every drawing primitive adds to canvas coordinates.
    std::int16_t origin_x = 0, origin_y = 0;
    ClipRect* clip_list = nullptr;  // the visible rectangles; null draws nothing
};

}  // namespace bh
