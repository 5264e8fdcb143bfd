// Reads the 8-bit RGB or RGBA, unfiltered PNG files the program writes
// (screenshots, icons), so a test can look at the pixels of a picture a whole
// run left behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace bh::test {

struct Picture {
    int width = 0, height = 0;
    // 0xRRGGBB (0xAARRGGBB when the file has alpha), row by row; empty when unreadable
    std::vector<std::uint32_t> pixels;
    bool alpha = false;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Picture read_png(const std::filesystem::path& p);

}  // namespace bh::test
