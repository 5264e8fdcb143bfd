// Reads the 8-bit RGB, unfiltered PNG files the program writes (screenshots),
// so a test can look at the pixels of a picture a whole run left behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace bh::test {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row; empty when unreadable
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Picture read_png(const std::filesystem::path& p);

}  // namespace bh::test
