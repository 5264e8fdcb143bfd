// Drawing helpers for the plant: shaded vessels, structures and textures, all
// lit from the upper left.
#pragma once

#include <string>

#include "assets.h"

namespace bh::assetgen {

using Font = std::vector<std::array<std::uint8_t, 8>>;

// A small deterministic hash of a position, for textures that must not repeat
// visibly and must come out the same on every run.
inline unsigned hash2(int x, int y, unsigned salt = 0) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + salt * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// The colour of a lit cylinder across its width: t from 0 (left) to 1 (right).
int steel_shade(double t, int light = WHITE, int mid = LIGHT_GREY, int dark = GREY, int darkest = DARK_GREY);

void vessel(Canvas& c, int x, int y, int w, int h, int light = WHITE, int mid = LIGHT_GREY,
            int dark = GREY, int darkest = DARK_GREY);              // vertical, domed ends
void drum(Canvas& c, int x, int y, int w, int h, int light = WHITE, int mid = LIGHT_GREY,
          int dark = GREY, int darkest = DARK_GREY);                // horizontal, rounded ends
void sphere(Canvas& c, double cx, double cy, double r, int light = WHITE, int mid = LIGHT_GREY,
            int dark = GREY, int darkest = DARK_GREY);
void box(Canvas& c, int x, int y, int w, int h, int fill, int light, int dark);  // outlined block
void brick_box(Canvas& c, int x, int y, int w, int h);                           // fired heater casing
void stack(Canvas& c, int x, int y, int w, int h);                               // chimney with red bands
void pipe_h(Canvas& c, int x1, int x2, int y, int colour = LIGHT_GREY);          // 2 px pipe
void pipe_v(Canvas& c, int x, int y1, int y2, int colour = LIGHT_GREY);
void platforms(Canvas& c, int x, int w, int y1, int y2, int step);               // gratings round a vessel
void ladder(Canvas& c, int x, int y1, int y2);
void pad(Canvas& c, int x, int y, int w, int h);                                 // concrete plot with kerb
void sign(Canvas& c, const Font& f, int x, int y, const std::string& text);      // name plate
void ground_texture(Canvas& c, int ground, int wx, int wy);  // fills with a ground kind at world (wx, wy)

}  // namespace bh::assetgen
