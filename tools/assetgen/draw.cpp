/*
 * Paints shaded shapes and textures into a Canvas as palette colour numbers. Cylindrical bodies
 * pick one of four shades per column or row through steel_shade, while the sphere works out its
 * light pixel by pixel, and the brick casing is laid over a plain box. Outlined shapes put their
 * black edge just outside the given rectangle, so callers must leave a margin. Nothing is kept
 * between calls: whatever is drawn later covers what lies beneath.
 */
#include "draw.h"

#include <algorithm>
#include <cmath>

namespace bh::assetgen {

// The bands are uneven so that the highlight sits left of centre. Sampled at pixel centres, a body
// 10 wide gets 1 mid, 3 light, 2 mid, 2 dark and 2 darkest columns.
int steel_shade(double t, int light, int mid, int dark, int darkest) {
    if (t < 0.14) return mid;
    if (t < 0.38) return light;
    if (t < 0.62) return mid;
    if (t < 0.84) return dark;
    return darkest;
}

void vessel(Canvas& c, int x, int y, int w, int h, int light, int mid, int dark, int darkest) {
    const double rx = w / 2.0;
    const double cap = std::min(rx * 0.7, 6.0);
    for (int i = 0; i < w; ++i) {
        double u = (i + 0.5) / w;
        double k = (u - 0.5) * 2;
        // The inset is how far a column's top lies below y, following a half ellipse. With w 20,
        // cap is 6: the first column has k -0.95 and inset 4, the middle ones inset 0.
        int inset = static_cast<int>(std::round(cap * (1 - std::sqrt(std::max(0.0, 1 - k * k)))));
        int col = steel_shade(u, light, mid, dark, darkest);
        // The foot rises by only half the inset, so the lower end is flatter than the top.
        c.vline(x + i, y + inset, y + h - 1 - inset / 2, col);
        c.set(x + i, y + inset - 1, BLACK);
        c.set(x + i, y + h - inset / 2, BLACK);
    }
    c.vline(x - 1, y + static_cast<int>(cap) - 1, y + h - 1 - static_cast<int>(cap / 2), BLACK);
    c.vline(x + w, y + static_cast<int>(cap) - 1, y + h - 1 - static_cast<int>(cap / 2), BLACK);
    // The outline of the cap follows its curve.
    for (int i = 0; i < w; ++i) {
        double k = ((i + 0.5) / w - 0.5) * 2;
        int inset = static_cast<int>(std::round(cap * (1 - std::sqrt(std::max(0.0, 1 - k * k)))));
        // Only the two edge columns are painted, at most two rows up from the inset and never
        // above y. With inset 4 these are y + 3, already black, and y + 2, which closes the
        // corner.
        for (int j = y + inset - 1; j >= y && j > y + inset - 3; --j)
            if (i == 0 || i == w - 1) c.set(x + i, j, BLACK);
    }
}

void drum(Canvas& c, int x, int y, int w, int h, int light, int mid, int dark, int darkest) {
    const double ry = h / 2.0;
    const double cap = std::min(ry * 0.7, 5.0);
    for (int j = 0; j < h; ++j) {
        double v = (j + 0.5) / h;
        double k = (v - 0.5) * 2;
        // As in vessel with the axes swapped, but both ends take the full inset. With h 10, cap is
        // 3.5 and the first row runs from x + 2 to x + w - 3, the same span as the outline above
        // it.
        int inset = static_cast<int>(std::round(cap * (1 - std::sqrt(std::max(0.0, 1 - k * k)))));
        int col = steel_shade(v, light, mid, dark, darkest);
        c.hline(x + inset, x + w - 1 - inset, y + j, col);
        c.set(x + inset - 1, y + j, BLACK);
        c.set(x + w - inset, y + j, BLACK);
    }
    c.hline(x + static_cast<int>(cap) - 1, x + w - static_cast<int>(cap), y - 1, BLACK);
    c.hline(x + static_cast<int>(cap) - 1, x + w - static_cast<int>(cap), y + h, BLACK);
}

void sphere(Canvas& c, double cx, double cy, double r, int light, int mid, int dark, int darkest) {
    // The black disc must come first: the face painted over it leaves a ring one pixel wide.
    c.disc(cx, cy, r + 1, BLACK);
    for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
        for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
            double dx = (x + 0.5 - cx) / r, dy = (y + 0.5 - cy) / r;
            double d2 = dx * dx + dy * dy;
            // Skipping these pixels keeps the black ring and also keeps the square root below from
            // a negative argument.
            if (d2 > 1) continue;
            // Light comes from the upper left and a little from the front. The centre gives 0.5,
            // mid; dx and dy of -0.5 give about 0.95, light; both at 0.6 give about -0.46,
            // darkest.
            double lit = -0.6 * dx - 0.6 * dy + 0.5 * std::sqrt(1 - d2);
            c.set(x, y, lit > 0.75 ? light : lit > 0.25 ? mid : lit > -0.3 ? dark : darkest);
        }
}

void box(Canvas& c, int x, int y, int w, int h, int fill, int light, int dark) {
    c.fill(x, y, w, h, fill);
    c.hline(x, x + w - 1, y, light);
    c.vline(x, y, y + h - 1, light);
    // The dark edges go on after the light ones, so they own the top right and bottom left
    // corners.
    c.hline(x, x + w - 1, y + h - 1, dark);
    c.vline(x + w - 1, y, y + h - 1, dark);
    c.frame(x - 1, y - 1, w + 2, h + 2, BLACK);
}

void brick_box(Canvas& c, int x, int y, int w, int h) {
    box(c, x, y, w, h, BROWN, RED, DARK_GREY);
    for (int j = y + 3; j < y + h - 1; j += 3) {
        c.hline(x + 1, x + w - 2, j, DARK_GREY);
        // Alternate courses shift their joints by 3, half the spacing of 6. The shift comes from
        // the canvas row, not from the box's own top: row 3 is shifted, row 6 is not.
        for (int i = x + 1 + (j / 3 % 2) * 3; i < x + w - 1; i += 6) c.set(i, j + 1, DARK_GREY);
    }
}

void stack(Canvas& c, int x, int y, int w, int h) {
    for (int i = 0; i < w; ++i) c.vline(x + i, y, y + h - 1, steel_shade((i + 0.5) / w, LIGHT_GREY, GREY, GREY, DARK_GREY));
    for (int b = 0; b < 2; ++b) {
        // The bands cover rows y + 2 to y + 4 in red and y + 8 to y + 10 in white. They ignore h,
        // so a stack needs at least 11 rows to hold both.
        c.fill(x, y + 2 + b * 6, w, 3, b % 2 ? WHITE : RED);
    }
    c.hline(x, x + w - 1, y, DARK_GREY);
    c.vline(x - 1, y, y + h - 1, BLACK);
    c.vline(x + w, y, y + h - 1, BLACK);
    c.hline(x - 1, x + w, y - 1, BLACK);
}

// Takes three rows: lit, shaded and a black underside. Light grey becomes white over grey; another
// colour keeps its own tone over dark grey.
void pipe_h(Canvas& c, int x1, int x2, int y, int colour) {
    c.hline(x1, x2, y, colour == LIGHT_GREY ? WHITE : colour);
    c.hline(x1, x2, y + 1, colour == LIGHT_GREY ? GREY : DARK_GREY);
    c.hline(x1, x2, y + 2, BLACK);
}

void pipe_v(Canvas& c, int x, int y1, int y2, int colour) {
    c.vline(x, y1, y2, colour == LIGHT_GREY ? WHITE : colour);
    c.vline(x + 1, y1, y2, colour == LIGHT_GREY ? GREY : DARK_GREY);
    c.vline(x + 2, y1, y2, BLACK);
}

void platforms(Canvas& c, int x, int w, int y1, int y2, int step) {
    // The step must be positive or the loop would not end. Each grating reaches 3 pixels past both
    // sides of the body.
    for (int y = y1; y <= y2; y += step) {
        c.hline(x - 3, x + w + 2, y, ORANGE);
        c.hline(x - 3, x + w + 2, y + 1, BROWN);
        c.set(x - 3, y + 2, BROWN);
        c.set(x + w + 2, y + 2, BROWN);
    }
}

void ladder(Canvas& c, int x, int y1, int y2) {
    c.vline(x, y1, y2, DARK_GREY);
    c.vline(x + 2, y1, y2, DARK_GREY);
    for (int y = y1 + 1; y <= y2; y += 2) c.set(x + 1, y, GREY);
}

void pad(Canvas& c, int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            int col = GREY;
            // Joints are measured from the pad's own corner, but the speckle is hashed from the
            // canvas position.
            if ((i - x) % 16 == 15 || (j - y) % 16 == 15) col = DARK_GREY;
            else if (hash2(i, j, 7) % 11 == 0) col = LIGHT_GREY;
            c.set(i, j, col);
        }
    // Both frames lie inside the rectangle and come last, covering the joints and speckle at the
    // rim.
    c.frame(x, y, w, h, LIGHT_GREY);
    c.frame(x + 1, y + 1, w - 2, h - 2, DARK_GREY);
}

void sign(Canvas& c, const Font& f, int x, int y, const std::string& text) {
    // Six pixels per character plus 5 of margin: five characters make a plate 35 wide, 37 with its
    // frame.
    int w = static_cast<int>(text.size()) * 6 + 5;
    c.fill(x, y, w, 11, YELLOW);
    c.frame(x - 1, y - 1, w + 2, 13, BLACK);
    // Narrow white lettering, 6 pixels per character, on the deep sulfur yellow.
    int cx = x + 2;
    for (unsigned char ch : text) {
        if (ch >= 32 && ch < 128) {
            // The font starts at the space, so it must hold at least 96 glyphs here. Only bits 1
            // to 5 are read, the columns build_font fills.
            const auto& g = f[ch - 32u];
            for (int r = 0; r < 8; ++r)
                for (int b = 1; b < 6; ++b)
                    if (g[static_cast<std::size_t>(r)] & (0x80 >> b)) c.set(cx + b - 1, y + 2 + r, WHITE);
        }
        // A character outside the range still takes its cell, as a gap.
        cx += 6;
    }
}

void ground_texture(Canvas& c, int ground, int wx, int wy) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            // Textures repeat every tile so that ground cells join seamlessly.
            int tx = (wx + x) & 15, ty = (wy + y) & 15;
            // The ground number salts the hash, so different grounds do not share one pattern of
            // specks.
            unsigned h = hash2(tx, ty, static_cast<unsigned>(ground));
            int col = KHAKI;
            switch (ground) {
                case 3:  // gravel
                    col = h % 19 == 0 ? BROWN : h % 29 == 1 ? LIGHT_GREY : h % 23 == 2 ? GREY : KHAKI;
                    break;
                case 11:  // plain ground
                    col = h % 23 == 0 ? BROWN : KHAKI;
                    break;
                case 4:  // concrete slabs
                    col = (tx == 15 || ty == 15) ? GREY : h % 19 == 0 ? KHAKI : LIGHT_GREY;
                    break;
                case 10:  // grass
                    col = h % 5 == 0 ? DARK_GREEN : h % 29 == 1 ? KHAKI : GREEN;
                    break;
                case 12:  // packed earth of the tank bunds
                    col = h % 7 == 0 ? KHAKI : h % 31 == 1 ? DARK_GREY : BROWN;
                    break;
                case 0:  // water
                    // Crests shift 2 pixels left every four rows: in row 1 cyan falls on tx 0 and
                    // 8, in row 5 on 6 and 14. The period of 8 divides 16, so the waves join
                    // across tiles.
                    col = ((tx + 2 * (ty / 4)) % 8 == 0 && ty % 4 == 1) ? CYAN
                          : ((tx + 5 + 2 * (ty / 4)) % 8 < 2 && ty % 4 == 3) ? NAVY
                                                                            : BLUE;
                    break;
                default:
                    break;
            }
            c.set(x, y, col);
        }
}

}  // namespace bh::assetgen
