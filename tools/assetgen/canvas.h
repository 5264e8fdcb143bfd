// A picture of palette indices with the few drawing operations the art needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bh::assetgen {

struct Canvas {
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> px;

    Canvas() = default;
    Canvas(int width, int height, int colour = 0)
        : w(width), h(height), px(static_cast<std::size_t>(width * height), static_cast<std::uint8_t>(colour)) {}

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    int at(int x, int y) const { return px[static_cast<std::size_t>(y * w + x)]; }
    void set(int x, int y, int c) {
        if (inside(x, y) && c >= 0) px[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint8_t>(c);
    }

    void fill(int x, int y, int width, int height, int c);
    void frame(int x, int y, int width, int height, int c);
    void hline(int x1, int x2, int y, int c);  // x1..x2 inclusive
    void vline(int x, int y1, int y2, int c);  // y1..y2 inclusive
    void line(int x1, int y1, int x2, int y2, int c);
    void ellipse(double cx, double cy, double rx, double ry, int c);
    void disc(double cx, double cy, double r, int c) { ellipse(cx, cy, r, r, c); }
    // Copies `src` with its top-left at (x, y); colour `transparent` is skipped.
    void blit(const Canvas& src, int x, int y, int transparent = -1);
    Canvas crop(int x, int y, int width, int height) const;
};

// Turns rows of characters into a picture: `key` gives the palette index of each
// character; characters not in `key` are transparent (-1 → left as `background`).
Canvas text_picture(const std::vector<std::string>& rows, const std::string& key_chars,
                    const std::vector<int>& key_colours, int background = 0);

}  // namespace bh::assetgen
