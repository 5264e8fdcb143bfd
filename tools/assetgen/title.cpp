// The title picture: Barrelhaven at dusk, its towers against the sunset and
// mirrored in the harbour.
#include <algorithm>
#include <cmath>

#include "assets.h"

namespace bh::assetgen {

namespace {

const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Ordered dither between two colours; t from 0 (all a) to 1 (all b).
int dither(int a, int b, double t, int x, int y) {
    return t * 16.0 > kBayer[y & 3][x & 3] + 0.5 ? b : a;
}

// The palette's yellow and orange are deep enough to be read as text on a
// light window; the light of the low sun is the pale khaki.
constexpr int GLOW = KHAKI;

int sky_colour(int x, int y, int horizon) {
    // Bands from the top of the sky down to the horizon.
    static const int ramp[] = {NAVY, SLATE, BROWN, ORANGE, GLOW};
    double t = static_cast<double>(y) / horizon;  // 0 top, 1 horizon
    t = std::pow(t, 1.6) * 4.0;
    int i = static_cast<int>(t);
    if (i >= 4) return GLOW;
    return dither(ramp[i], ramp[i + 1], t - i, x, y);
}

// The skyline: a height above the horizon for every column, and lit windows.
struct Skyline {
    std::vector<int> top;
    Canvas lights;
};

Skyline skyline(int w) {
    Skyline s{std::vector<int>(static_cast<std::size_t>(w), 0), Canvas(w, 480, -1)};
    auto block = [&](int x, int width, int height) {
        for (int i = x; i < x + width && i < w; ++i)
            if (i >= 0) s.top[static_cast<std::size_t>(i)] = std::max(s.top[static_cast<std::size_t>(i)], height);
    };
    auto dome = [&](int x, int width, int height) {
        for (int i = 0; i < width; ++i) {
            double u = (i + 0.5) / width * 2 - 1;
            block(x + i, 1, height + static_cast<int>(6 * std::sqrt(std::max(0.0, 1 - u * u))));
        }
    };
    // Tank farm on the left, process area in the middle, more tanks to the right.
    block(0, 640, 6);
    dome(10, 70, 34);
    dome(86, 56, 28);
    dome(150, 44, 40);
    block(200, 10, 120);   // column
    block(212, 40, 52);    // furnace
    block(224, 6, 96);     // stack
    block(258, 14, 150);   // tall column
    block(274, 22, 90);
    block(300, 8, 176);    // flare stack
    block(312, 60, 44);    // pipe rack
    block(330, 18, 134);
    block(352, 12, 108);
    block(370, 28, 70);    // regenerator
    block(376, 8, 110);
    block(402, 34, 58);
    block(440, 12, 126);
    block(456, 24, 64);
    block(484, 6, 100);
    dome(500, 60, 30);
    dome(566, 50, 36);
    block(620, 20, 20);
    return s;
}

}  // namespace

Canvas build_title(const std::vector<std::array<std::uint8_t, 8>>& font) {
    const int W = 640, H = 480, horizon = 330;
    Canvas c(W, H, NAVY);
    for (int y = 0; y < horizon; ++y)
        for (int x = 0; x < W; ++x) c.set(x, y, sky_colour(x, y, horizon));
    // The setting sun, half behind the plant.
    c.disc(520, horizon - 34, 34, ORANGE);
    c.disc(520, horizon - 34, 29, GLOW);
    c.disc(520, horizon - 34, 20, WHITE);
    // A few stars in the dark part of the sky.
    unsigned seed = 12345;
    for (int i = 0; i < 90; ++i) {
        seed = seed * 1103515245u + 12345u;
        int x = static_cast<int>(seed >> 8) % W;
        seed = seed * 1103515245u + 12345u;
        int y = static_cast<int>(seed >> 8) % 150;
        if (c.at(x, y) == NAVY) c.set(x, y, i % 5 == 0 ? WHITE : LIGHT_GREY);
    }

    Skyline s = skyline(W);
    for (int x = 0; x < W; ++x) {
        int h = s.top[static_cast<std::size_t>(x)];
        for (int y = horizon - h; y < horizon; ++y) c.set(x, y, BLACK);
    }
    // Platforms and lit windows on the towers.
    for (int x = 0; x < W; ++x) {
        int h = s.top[static_cast<std::size_t>(x)];
        for (int y = horizon - h + 6; y < horizon - 4; y += 11)
            if ((x * 7 + y * 3) % 23 == 0) c.set(x, y, GLOW);
    }
    for (int y = horizon - 140; y < horizon - 8; y += 16) c.hline(254, 276, y, DARK_GREY);
    for (int y = horizon - 110; y < horizon - 8; y += 14) c.hline(196, 214, y, DARK_GREY);
    // A cooling tower on the right with its plume, and smoke from the furnace stack.
    for (int y = horizon - 54; y < horizon; ++y) {
        double t = (y - (horizon - 54)) / 54.0;
        int half = static_cast<int>(15 + 6 * (2 * (t - 0.4)) * (2 * (t - 0.4)));
        c.hline(600 - half, 600 + half, y, BLACK);
    }
    for (int i = 0; i < 22; ++i) {
        double px = 600 - i * 3.5 - i * i * 0.35, py = horizon - 58 - i * 4.5;
        double r = 7 + i * 1.1;
        for (int y = static_cast<int>(py - r); y <= static_cast<int>(py + r); ++y)
            for (int x = static_cast<int>(px - r); x <= static_cast<int>(px + r); ++x) {
                double dx = (x - px) / r, dy = (y - py) / r;
                double ragged = 0.75 + 0.25 * std::sin(x * 0.9 + y * 1.7 + i);
                if (dx * dx + dy * dy > ragged || !c.inside(x, y) || c.at(x, y) == BLACK) continue;
                // Lit from the sunset below; the plume thins out as it rises.
                double shade = 0.35 + 0.45 * dy - 0.2 * dx + i * 0.02;
                c.set(x, y, i > 16 && (x + y) % 2 ? c.at(x, y) : dither(LIGHT_GREY, GREY, std::clamp(shade, 0.0, 1.0), x, y));
            }
    }
    for (int i = 0; i < 6; ++i)
        c.disc(227 + i * 6 + i * i, horizon - 102 - i * 8, 3 + i, dither(DARK_GREY, GREY, 0.3, i, i));
    // The flare on its stack.
    c.ellipse(304, horizon - 184, 5, 9, RED);
    c.ellipse(304, horizon - 182, 4, 7, ORANGE);
    c.ellipse(304, horizon - 180, 2, 4, GLOW);

    // The harbour: water with the plant's reflection broken by ripples.
    for (int y = horizon; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            int mirror = horizon - (y - horizon) - 1;
            int shift = static_cast<int>(3 * std::sin(y * 0.7));
            int sx = std::clamp(x + shift, 0, W - 1);
            int above = mirror >= 0 ? c.at(sx, mirror) : NAVY;
            int col = NAVY;
            if (above == BLACK) col = (y + x) % 3 == 0 ? NAVY : BLACK;
            else if (above == GLOW || above == WHITE) col = (y % 3 == 0) ? ORANGE : GLOW;
            else if (above == ORANGE) col = (y % 2 == 0) ? BROWN : ORANGE;
            else col = dither(SLATE, NAVY, std::min(1.0, (y - horizon) / 100.0), x, y);
            c.set(x, y, col);
        }
    c.hline(0, W - 1, horizon, DARK_GREY);

    // The name, white on a red shadow, and what the game is.
    const std::string name = "BARRELHAVEN";
    const int scale = 6;
    int tx = (W - static_cast<int>(name.size()) * 8 * scale) / 2 + scale;
    draw_text(c, font, tx + 4, 58, name, BLACK, scale);
    draw_text(c, font, tx + 2, 56, name, RED, scale);
    draw_text(c, font, tx, 54, name, WHITE, scale);
    const std::string sub = "An oil refinery simulation";
    draw_text(c, font, (W - static_cast<int>(sub.size()) * 16) / 2 + 1, 113, sub, BLACK, 2);
    draw_text(c, font, (W - static_cast<int>(sub.size()) * 16) / 2, 112, sub, CYAN, 2);
    // What a new player can do here: begin, or take the tour (T). Under the
    // name, where the 350 rows of the smaller display still show it.
    const std::string hint = "Click to begin, or press T to take the tour";
    const int hint_x = (W - static_cast<int>(hint.size()) * 8) / 2;
    draw_text(c, font, hint_x + 1, 133, hint, BLACK, 1);
    draw_text(c, font, hint_x, 132, hint, WHITE, 1);
    return c;
}

}  // namespace bh::assetgen
