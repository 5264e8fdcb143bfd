// The window's icon, drawn by assetgen at build time and compiled in, so the
// running game shows the same picture as its launcher.
#pragma once

#include <cstdint>

namespace bh {

extern const int WINDOW_ICON_SIZE;
// WINDOW_ICON_SIZE × WINDOW_ICON_SIZE pixels of 0xAARRGGBB, row by row.
extern const std::uint32_t WINDOW_ICON[];

}  // namespace bh
