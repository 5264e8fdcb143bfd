// Writing pictures as PNG files (screenshots, art previews).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bh {

// Writes `width` × `height` pixels of 0xAARRGGBB (alpha ignored) as an 8-bit RGB
// PNG. The file is written to a temporary name and renamed into place. Returns
// false, with nothing left at `path` and `reason` set, when it cannot be
// written (a pipe or a device at `path` is never written into or replaced).
bool write_png(const std::string& path, const std::uint32_t* pixels, int width, int height,
               std::string* reason = nullptr);
// The PNG file's bytes, RGB or (with `alpha`) RGBA, for files that hold PNG
// pictures inside them (icons).
bool encode_png(const std::uint32_t* pixels, int width, int height, bool alpha,
                std::vector<unsigned char>& out, std::string* reason = nullptr);
// The same with the alpha kept: an 8-bit RGBA PNG (icons on a clear ground).
bool write_png_with_alpha(const std::string& path, const std::uint32_t* pixels, int width,
                          int height, std::string* reason = nullptr);

}  // namespace bh
