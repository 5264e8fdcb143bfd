// The vehicles: a helicopter seen from above in eight headings (0 north, then
// clockwise in steps of 45 degrees), its small form for the map view, and a
// tanker truck in four headings (north, east, south, west).
#include <cmath>

#include "assets.h"

namespace bh::assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Covered pixels get a black outline so the vehicle reads on any ground.
void outline(Canvas& img, Canvas& mask) {
    Canvas grown = mask;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            if (mask.at(x, y)) continue;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                if (img.inside(x + dx, y + dy) && mask.at(x + dx, y + dy)) {
                    img.set(x, y, BLACK);
                    grown.set(x, y, 1);
                    break;
                }
        }
    mask = grown;
}

Canvas rotate_cw(const Canvas& src) {
    Canvas out(src.h, src.w);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) out.set(x, y, src.at(y, src.h - 1 - x));
    return out;
}

}  // namespace

SpriteSet build_helicopter() {
    SpriteSet s;
    for (int h = 0; h < 8; ++h) {
        const double th = h * kPi / 4;
        const double fx = std::sin(th), fy = -std::cos(th);  // forward
        const double rx = std::cos(th), ry = std::sin(th);   // right
        Canvas img(32, 32, 0), mask(32, 32, 0);
        auto put = [&](int x, int y, int c) {
            if (img.inside(x, y)) {
                img.set(x, y, c);
                mask.set(x, y, 1);
            }
        };
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                double px = x + 0.5 - 16, py = y + 0.5 - 16;
                double f = px * fx + py * fy, r = px * rx + py * ry;  // body coordinates
                // Skids.
                if (std::abs(std::abs(r) - 5.0) < 0.6 && f > -6 && f < 7) put(x, y, DARK_GREY);
                // Tail boom and tail rotor.
                if (f < -3 && f > -14 && std::abs(r) < 1.1) put(x, y, ORANGE);
                if (f < -12 && f > -14.5 && std::abs(r) < 3.5) put(x, y, DARK_GREY);
                // Fuselage, lit from the upper left.
                double e = (f - 1.5) * (f - 1.5) / 49.0 + r * r / 20.0;
                if (e <= 1.0) {
                    double light = -(px + py) / 20.0 + (1 - e) * 0.6;
                    put(x, y, light > 0.55 ? YELLOW : light > -0.1 ? ORANGE : RED);
                }
                // Cockpit glass.
                double g = (f - 5.5) * (f - 5.5) / 7.0 + r * r / 9.0;
                if (g <= 1.0) put(x, y, g < 0.3 && r < 0 ? WHITE : CYAN);
            }
        // Rotor: two blades across the body, turned off its axis.
        for (int blade = 0; blade < 2; ++blade) {
            double a = th + kPi / 9 + blade * kPi / 2;
            double bx = std::sin(a), by = -std::cos(a);
            for (double t = -15; t <= 15; t += 0.25) {
                int x = static_cast<int>(std::floor(16 + bx * t)), y = static_cast<int>(std::floor(16 + by * t));
                put(x, y, std::abs(t) > 13 ? WHITE : GREY);
            }
        }
        put(15, 15, BLACK);
        put(16, 16, BLACK);
        put(15, 16, BLACK);
        put(16, 15, BLACK);
        outline(img, mask);
        s.frames.push_back(img);
        s.masks.push_back(mask);
    }
    return s;
}

SpriteSet build_helicopter_small() {
    const std::vector<std::string> rows = {
        "g......g",
        ".g.00.g.",
        "..gyog..",
        ".0ooor0.",
        ".0roor0.",
        "..gorg..",
        ".g.0o.g.",
        "g...0..g",
    };
    Canvas img = text_picture(rows, "0yorg", {BLACK, YELLOW, ORANGE, RED, GREY}, 0);
    Canvas mask = text_picture(rows, "0yorg", {1, 1, 1, 1, 1}, 0);
    SpriteSet s;
    s.frames = {img, img};
    s.masks = {mask, mask};
    return s;
}

SpriteSet build_truck() {
    // Heading north: the cab in front, the tank behind it.
    const std::vector<std::string> rows = {
        "................",
        ".....000000.....",
        "....0rrrrrr0....",
        "...00gggggg00...",
        "...00rrrrrr00...",
        "....0rrrrrr0....",
        "....00000000....",
        "....0lwwwlm0....",
        "...00lwwwlm00...",
        "...00lwyylm00...",
        "....0lwyylm0....",
        "....0lwwwlm0....",
        "...00lwwwlm00...",
        "...00lwwwlm00...",
        "....0mmmmmm0....",
        ".....000000.....",
    };
    Canvas img = text_picture(rows, "0rglwmy", {BLACK, RED, CYAN, LIGHT_GREY, WHITE, GREY, YELLOW}, 0);
    Canvas mask = text_picture(rows, "0rglwmy", {1, 1, 1, 1, 1, 1, 1}, 0);
    SpriteSet s;
    for (int h = 0; h < 4; ++h) {
        s.frames.push_back(img);
        s.masks.push_back(mask);
        img = rotate_cw(img);
        mask = rotate_cw(mask);
    }
    return s;
}

}  // namespace bh::assetgen
