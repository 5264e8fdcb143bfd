/*
 * Draws shapes, copies pictures and turns rows of text into pictures on a grid of palette indices.
 * The drawing methods put down their pixels through set, which drops points outside the canvas and
 * negative colours, so shapes may hang over an edge and are clipped there.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace bh::assetgen {

void Canvas::fill(int x, int y, int width, int height, int c) {
    for (int j = y; j < y + height; ++j)
        for (int i = x; i < x + width; ++i) set(i, j, c);
}

void Canvas::frame(int x, int y, int width, int height, int c) {
    hline(x, x + width - 1, y, c);
    hline(x, x + width - 1, y + height - 1, c);
    vline(x, y, y + height - 1, c);
    vline(x + width - 1, y, y + height - 1, c);
}

void Canvas::hline(int x1, int x2, int y, int c) {
    if (x1 > x2) std::swap(x1, x2);
    for (int i = x1; i <= x2; ++i) set(i, y, c);
}

void Canvas::vline(int x, int y1, int y2, int c) {
    if (y1 > y2) std::swap(y1, y2);
    for (int j = y1; j <= y2; ++j) set(x, j, c);
}

void Canvas::line(int x1, int y1, int x2, int y2, int c) {
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    // err weighs the x distance against the negated y distance, so one loop serves every slope.
    // From (0,0) to (3,1) it starts at 2 and sets (0,0), (1,0), (2,1), (3,1).
    int err = dx + dy;
    for (;;) {
        set(x1, y1, c);
        if (x1 == x2 && y1 == y2) break;
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x1 += sx; }
        if (e2 <= dx) { err += dx; y1 += sy; }
    }
}

void Canvas::ellipse(double cx, double cy, double rx, double ry, int c) {
    int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
    int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Pixels are tested at their centres, hence the 0.5: a disc of radius 1 at (2, 2)
            // covers the 2 x 2 block from (1, 1) to (2, 2).
            double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) set(x, y, c);
        }
}

void Canvas::blit(const Canvas& src, int x, int y, int transparent) {
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i) {
            // Stored pixels are 0 to 255, so the default transparent of -1 matches none and
            // everything is copied.
            int c = src.at(i, j);
            if (c != transparent) set(x + i, y + j, c);
        }
}

// Parts of the rectangle beyond this canvas stay colour 0; at does not check bounds, so inside
// must come first.
Canvas Canvas::crop(int x, int y, int width, int height) const {
    Canvas out(width, height);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            if (inside(x + i, y + j)) out.set(i, j, at(x + i, y + j));
    return out;
}

Canvas text_picture(const std::vector<std::string>& rows, const std::string& key_chars,
                    const std::vector<int>& key_colours, int background) {
    int width = 0;
    for (const auto& r : rows) width = std::max(width, static_cast<int>(r.size()));
    Canvas out(width, static_cast<int>(rows.size()), background);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(y)].size()); ++x) {
            // The position in key_chars indexes key_colours, which must be at least as long. Short
            // rows keep the background on their right.
            auto k = key_chars.find(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
            if (k != std::string::npos) out.set(x, y, key_colours[k]);
        }
    return out;
}

}  // namespace bh::assetgen
