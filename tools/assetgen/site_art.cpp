// Everything on the site that is not a process unit: tanks, buildings, roads,
// track, pipes, the river traffic and the animation frames.
#include <cmath>

#include "plant_art.h"

namespace bh::assetgen {

namespace {

// Lies outside the sixteen colours, so it cannot clash with a drawn pixel. plant.cpp skips the
// same value when it lays an object on its ground.
constexpr int T = 255;  // transparent in object pictures

// Quarter turn to the left: the right column of the source becomes the top row, and its bottom row
// becomes the right column. Something heading south ends up heading east.
Canvas rotate_ccw(const Canvas& src) {
    Canvas out(src.h, src.w);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) out.px[static_cast<std::size_t>(y * out.w + x)] =
            src.px[static_cast<std::size_t>(x * src.w + (src.w - 1 - y))];
    return out;
}

// Quarter turn to the right: the top row of the source becomes the right column, so north turns to
// east, east to south and so on. draw_pipes uses this to step through the exits in bit order.
Canvas rotate_cw(const Canvas& src) {
    Canvas out(src.h, src.w);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) out.px[static_cast<std::size_t>(y * out.w + x)] =
            src.px[static_cast<std::size_t>((src.h - 1 - x) * src.w + y)];
    return out;
}

// The base of road, track and pipe tiles. It leaves no pixel see-through, so those tiles can go
// into the bank without on_ground.
Canvas gravel(int w, int h) {
    Canvas c(w, h);
    ground_texture(c, 3, 0, 0);
    return c;
}

}  // namespace

// Paints from back to front: shadow, shell, outline, roof, stairs. A negative `band` leaves the
// coloured stripe out. For a 32 x 32 tank cx is 16, rx 13, ry 5.46, top 8.46 and bottom 22.54.
Canvas draw_tank(int w, int h, int roof, int band, bool floating_roof) {
    Canvas c(w, h, T);
    // The margin of 3 leaves room for the shadow, which is moved 3 to the right and then ends at
    // 16 + 3 + 13 = 32, the edge of the picture.
    const double cx = w / 2.0, rx = w / 2.0 - 3;
    const double ry = rx * 0.42;
    const double top = ry + 3, bottom = h - ry - 4;
    // Shadow on the ground to the lower right.
    c.ellipse(cx + 3, bottom + 2, rx, ry, DARK_GREY);
    // Shell: a lit cylinder.
    for (int x = 0; x < w; ++x) {
        // Runs from 0 at the left side of the shell to 1 at the right and picks the shade of the
        // column. Columns beyond the shell are skipped.
        double u = (x + 0.5 - (cx - rx)) / (2 * rx);
        if (u < 0 || u > 1) continue;
        // Gives the shell a rounded foot: `e` is how far the front bulges below `bottom` in this
        // column. On a 32 x 32 tank the shell ends at row 24 in column 3 and at row 27 in column
        // 15.
        double k = (u - 0.5) * 2, e = ry * std::sqrt(std::max(0.0, 1 - k * k));
        int col = steel_shade(u);
        for (int y = static_cast<int>(top); y <= static_cast<int>(bottom + e); ++y) c.set(x, y, col);
        c.set(x, static_cast<int>(bottom + e) + 1, BLACK);
        // The stripe is three rows high and follows the curve of the foot. On the right, past 0.7
        // of the width, it turns to a darker colour to match the shading of the steel.
        if (band >= 0)
            for (int y = static_cast<int>(bottom + e) - 7; y <= static_cast<int>(bottom + e) - 5; ++y)
                c.set(x, y, u > 0.7 ? (band == RED ? BROWN : DARK_GREY) : band);
    }
    // The side outlines stand just outside the shaded columns; for 32 x 32 the shell fills columns
    // 3 to 28 and the lines are at 2 and 29.
    c.vline(static_cast<int>(cx - rx) - 1, static_cast<int>(top), static_cast<int>(bottom), BLACK);
    c.vline(static_cast<int>(cx + rx), static_cast<int>(top), static_cast<int>(bottom), BLACK);
    // Roof: an ellipse, a floating roof sits lower inside the rim.
    c.ellipse(cx, top, rx + 1, ry + 1, BLACK);
    // Slightly smaller than the black ellipse before it, which leaves a thin outline. Together
    // they hide the flat top of the shell columns.
    c.ellipse(cx, top, rx, ry, floating_roof ? WHITE : roof);
    if (floating_roof) {
        // The white ellipse stays visible as the rim, the grey one becomes the inner wall in
        // shade, and the roof itself is drawn smaller and lower on top.
        c.ellipse(cx, top + 1, rx - 2, ry - 1.5, GREY);
        c.ellipse(cx + 1, top + 1.5, rx - 4, ry - 3, roof);
        c.line(static_cast<int>(cx - rx / 2), static_cast<int>(top - ry / 2), static_cast<int>(cx + rx / 3),
               static_cast<int>(top + ry / 3), DARK_GREY);  // rolling ladder
    } else {
        // A lighter patch towards the upper left makes the fixed roof look domed.
        c.ellipse(cx - rx / 3, top - ry / 4, rx / 2, ry / 2, WHITE);
        c.disc(cx, top, 1.5, GREY);
    }
    // Stairs winding up the shell.
    c.line(static_cast<int>(cx - rx) + 2, static_cast<int>(bottom), static_cast<int>(cx), static_cast<int>(top + ry) + 1, DARK_GREY);
    return c;
}

Canvas draw_sphere_tank() {
    Canvas c(32, 32, T);
    c.ellipse(19, 28, 11, 3, DARK_GREY);
    // The legs start at row 20, inside the sphere, and are drawn first, so the sphere covers their
    // upper ends.
    for (int x : {8, 14, 20, 24}) c.vline(x, 20, 28, DARK_GREY);
    sphere(c, 16, 14, 11);
    c.hline(6, 26, 14, LIGHT_GREY);
    c.line(22, 6, 27, 27, GREY);
    return c;
}

Canvas draw_helipad() {
    Canvas c(32, 32, T);
    // Discs of shrinking size leave rings: a black edge, then dark grey, then a yellow ring
    // between radius 12 and 10.
    c.disc(16, 16, 15, BLACK);
    c.disc(16, 16, 14, DARK_GREY);
    c.disc(16, 16, 12, YELLOW);
    c.disc(16, 16, 10, DARK_GREY);
    // Two uprights and a crossbar make the letter H, ten pixels wide from column 11 to 20.
    c.fill(11, 10, 2, 12, WHITE);
    c.fill(19, 10, 2, 12, WHITE);
    c.fill(13, 15, 6, 2, WHITE);
    // Eight white dots, 45 degrees apart, on a circle of radius 14.
    for (int a = 0; a < 8; ++a) {
        double t = a * 3.14159265 / 4;
        c.set(static_cast<int>(16 + 14 * std::cos(t)), static_cast<int>(16 + 14 * std::sin(t)), WHITE);
    }
    return c;
}

Canvas draw_loading_rack() {
    Canvas c(48, 48, T);
    // A canopy on posts over the end of the track, loading arms reaching down.
    for (int x : {4, 42}) c.fill(x, 10, 2, 34, DARK_GREY);
    // Drawn after the posts, so the canopy hides them where they overlap.
    box(c, 1, 4, 46, 12, LIGHT_GREY, WHITE, GREY);
    for (int x = 4; x < 44; x += 4) c.vline(x, 5, 14, GREY);
    // The arms begin at row 16, right where the canopy ends (4 + 12).
    for (int x : {14, 26, 36}) {
        pipe_v(c, x, 16, 30, ORANGE);
        c.fill(x - 1, 30, 5, 3, DARK_GREY);
    }
    pipe_h(c, 0, 47, 40, LIGHT_GREY);
    return c;
}

// The derrick is the same for any frame; what changes lies in the top 16 rows. build_plant depends
// on that, since it replaces just the top tile while the flame burns.
Canvas draw_flare(int frame) {
    Canvas c(16, 64, T);
    // Derrick and stack.
    c.line(2, 63, 7, 14, GREY);
    c.line(13, 63, 8, 14, GREY);
    for (int y = 20; y < 62; y += 8) c.hline(7 - (63 - y) / 10, 8 + (63 - y) / 10, y, GREY);
    c.fill(7, 10, 2, 54, LIGHT_GREY);
    c.vline(9, 10, 63, DARK_GREY);
    c.fill(6, 9, 4, 2, DARK_GREY);
    c.ellipse(10, 62, 6, 2, DARK_GREY);
    // Flame: a pilot at rest, a tongue of fire while it burns.
    if (frame < 0) {
        // A negative frame returns here, so the table lookups below see frames from 0 up.
        c.ellipse(8, 6.5, 1.5, 2.5, ORANGE);
        c.set(8, 7, YELLOW);
        return c;
    }
    static const double height[4] = {8.5, 7.0, 9.0, 7.5};
    static const double lean[4] = {0.5, -0.5, 1.0, 0.0};
    // Height and lean repeat after four frames; the modulo accepts larger frame numbers.
    double hgt = height[frame % 4], l = lean[frame % 4];
    // The centre moves with the height so that the foot stays put: the lower end is 9 - hgt / 2 +
    // hgt / 2 + 0.5 = 9.5 in every frame. Frame 0, 8.5 high, reaches from 0 to 9.5.
    c.ellipse(8 + l, 9 - hgt / 2, 4.5, hgt / 2 + 0.5, RED);
    // The inner layers lean less than the red one or not at all, so the flame seems to bend from
    // its core.
    c.ellipse(8 + l * 0.6, 9 - hgt / 2 + 1, 3.2, hgt / 2 - 0.5, ORANGE);
    c.ellipse(8, 8 - hgt / 4, 1.6, hgt / 4 + 0.5, YELLOW);
    c.set(static_cast<int>(8 + l * 2), static_cast<int>(9 - hgt) - 1, ORANGE);
    return c;
}

// The shell does not depend on the frame and begins at row 16; the plume above it moves. Object
// pictures on the map use frame -1.
Canvas draw_cooling_tower(int frame) {
    Canvas c(32, 48, T);
    // Hyperbolic concrete shell in the lower two rows.
    for (int y = 16; y < 46; ++y) {
        double t = (y - 16) / 30.0;
        // The half width follows a parabola with its waist at t = 0.35. It is 10.7 at the mouth, 9
        // at the waist and about 14.3 at the foot.
        double half = 9 + 3.5 * (2 * (t - 0.35)) * (2 * (t - 0.35));
        for (int x = 0; x < 32; ++x) {
            double u = (x + 0.5 - (16 - half)) / (2 * half);
            if (u < 0 || u > 1) continue;
            c.set(x, y, steel_shade(u, WHITE, LIGHT_GREY, GREY, DARK_GREY));
        }
        // Outlines are set row by row, so they follow the curve.
        c.set(static_cast<int>(16 - half) - 1, y, BLACK);
        c.set(static_cast<int>(16 + half), y, BLACK);
    }
    // A black ellipse with a smaller grey one on it makes the open mouth, covering the straight
    // upper edge of the shell.
    c.ellipse(16, 17, 10.5, 3, BLACK);
    c.ellipse(16, 17, 9.5, 2.2, DARK_GREY);
    c.hline(6, 26, 46, BLACK);
    // The steam plume in the top row, drifting and swelling with the frame.
    int drift = frame < 0 ? 0 : frame;
    // The resting plume has three puffs and a moving one five. Frame 0 begins with the same three
    // puffs, as the drift is 0 in both cases.
    int n = frame < 0 ? 3 : 5;
    for (int i = 0; i < n; ++i) {
        // Later puffs go further right, higher and larger. Each frame moves them 0.8 to the right,
        // and the modulo terms add a small wobble that swaps between odd and even puffs.
        double px = 14 + i * 3.2 + drift * 0.8 + ((i + drift) % 2) * 1.5;
        double py = 13 - i * 2.4 - (drift % 2);
        double r = 3 + i * 0.9;
        // A grey disc one pixel down and right leaves a shaded edge under the white one. A later
        // puff covers part of the one before.
        c.disc(px + 1, py + 1, r, LIGHT_GREY);
        c.disc(px, py, r, WHITE);
    }
    return c;
}

// Stack and lamp share one picture, but the frame affects just the lamp and its glow in the top 16
// rows, the part build_plant cuts out for the animation.
Canvas draw_beacon_stack(int frame) {
    Canvas c(16, 64, T);
    c.ellipse(9, 62, 6, 2, DARK_GREY);
    for (int y = 10; y < 63; ++y) {
        // Whole-number division widens the stack in steps: half width 3 from row 10, 4 from row 36
        // and 5 at row 62.
        int half = 3 + (y - 10) / 26;
        for (int x = 8 - half; x < 8 + half; ++x) {
            double u = (x + 0.5 - (8 - half)) / (2.0 * half);
            int col = steel_shade(u, LIGHT_GREY, LIGHT_GREY, GREY, DARK_GREY);
            // Bands four rows high repeat every 14 rows and change colour: rows 10 to 13 are red,
            // 24 to 27 white, 38 to 41 red again. The right side is darker to keep the stack
            // looking round.
            if ((y - 10) % 14 < 4) col = ((y - 10) / 14) % 2 ? (u > 0.7 ? GREY : WHITE) : (u > 0.7 ? BROWN : RED);
            c.set(x, y, col);
        }
        c.set(8 - half - 1, y, BLACK);
        c.set(8 + half, y, BLACK);
    }
    c.hline(4, 11, 9, BLACK);
    // Aircraft warning lamp on the rim; it pulses through four frames.
    static const int lamp[4] = {RED, ORANGE, RED, BROWN};
    // At rest the lamp has the same brown as in frame 3, its darkest state.
    int col = frame < 0 ? BROWN : lamp[frame % 4];
    c.fill(7, 6, 3, 3, col);
    c.frame(6, 5, 5, 5, BLACK);
    // Three sparks around the lamp mark the brightest frame.
    if (frame >= 0 && frame % 4 == 1) {
        c.set(8, 3, ORANGE);
        c.set(4, 7, ORANGE);
        c.set(12, 7, ORANGE);
    }
    return c;
}

Canvas draw_catalyst_hoppers() {
    Canvas c(32, 16, T);
    // The second hopper is the first one moved by 15 pixels. The slanted lines close in below the
    // vessel and form its funnel.
    for (int i = 0; i < 2; ++i) {
        int x = 3 + i * 15;
        vessel(c, x, 1, 10, 10, WHITE, LIGHT_GREY, GREY, DARK_GREY);
        c.line(x + 1, 11, x + 4, 14, DARK_GREY);
        c.line(x + 8, 11, x + 5, 14, DARK_GREY);
    }
    return c;
}

// Expects 0 to 5. Because 3 and 2 have no common factor, the six values give six different mixes
// of position and size; variant 5 gives x = 9, y = 8 and radius 6.
Canvas draw_tree(int variant) {
    Canvas c(16, 16, T);
    double x = 7 + variant % 3, y = 7 + variant % 2;
    double r = 5 + variant % 2;
    // Built up from the ground: shadow, black outline, dark crown, and a lighter patch towards the
    // upper left.
    c.ellipse(x + 2, y + 3, r, r * 0.7, DARK_GREEN);
    c.disc(x, y, r + 0.8, BLACK);
    c.disc(x, y, r, DARK_GREEN);
    c.disc(x - 1, y - 1, r - 1.5, GREEN);
    c.set(static_cast<int>(x - 2), static_cast<int>(y - 3), KHAKI);
    return c;
}

// Each picture must be 16 times the block size listed for its character in kObjects of plant.cpp.
// A kind not known here gives an empty single tile, so a new building needs an entry in both
// places.
Canvas draw_building(char kind, const Font& f) {
    switch (kind) {
        case 'b': {  // control room
            Canvas c(48, 32, T);
            box(c, 2, 2, 44, 20, LIGHT_GREY, WHITE, GREY);
            c.fill(3, 22, 42, 7, GREY);
            // Six windows, from column 6 to 41 in steps of 7.
            for (int x = 6; x < 44; x += 7) c.fill(x, 23, 4, 4, CYAN);
            c.hline(2, 45, 29, BLACK);
            box(c, 8, 6, 8, 6, GREY, LIGHT_GREY, DARK_GREY);
            box(c, 30, 6, 10, 6, GREY, LIGHT_GREY, DARK_GREY);
            c.disc(35, 9, 2, DARK_GREY);
            // The sign comes last, so that the roof and the boxes on it cannot cover the letters.
            sign(c, f, 10, 14, "CTRL");
            return c;
        }
        case 'o': {  // offices and laboratory
            Canvas c(64, 48, T);
            box(c, 2, 2, 60, 28, SLATE, GREY, DARK_GREY);
            for (int y = 6; y < 28; y += 6) c.hline(4, 59, y, GREY);
            c.fill(3, 30, 58, 14, LIGHT_GREY);
            c.frame(2, 30, 60, 15, BLACK);
            for (int x = 6; x < 58; x += 8) c.fill(x, 33, 5, 5, CYAN);
            c.fill(28, 38, 8, 6, BROWN);
            sign(c, f, 14, 12, "OFFICE");
            return c;
        }
        case 'w': {  // warehouse
            Canvas c(64, 48, T);
            box(c, 2, 2, 60, 30, LIGHT_GREY, WHITE, GREY);
            // Thin lines every third pixel give the look of ribbed sheet metal.
            for (int x = 4; x < 61; x += 3) c.vline(x, 3, 30, GREY);
            c.hline(3, 60, 16, DARK_GREY);
            c.fill(3, 32, 58, 12, GREY);
            c.frame(2, 32, 60, 13, BLACK);
            for (int d = 0; d < 2; ++d) {
                c.fill(10 + d * 28, 34, 16, 10, DARK_GREY);
                // The lines leave every other row of the door dark, which reads as a roller
                // shutter.
                for (int y = 35; y < 44; y += 2) c.hline(10 + d * 28, 25 + d * 28, y, GREY);
            }
            return c;
        }
        case 'e': {  // electrical substation
            Canvas c(48, 48, T);
            c.fill(2, 2, 44, 44, GREY);
            // Every second pixel on the four sides is set, which makes a dotted fence around the
            // yard.
            for (int i = 2; i < 46; i += 2) {
                c.set(i, 2, LIGHT_GREY);
                c.set(i, 45, LIGHT_GREY);
                c.set(2, i, LIGHT_GREY);
                c.set(45, i, LIGHT_GREY);
            }
            for (int i = 0; i < 2; ++i) {
                box(c, 8 + i * 18, 12, 12, 16, DARK_GREEN, GREEN, BLACK);
                for (int x = 10 + i * 18; x < 19 + i * 18; x += 2) c.vline(x, 14, 26, BLACK);
                // Three white posts rise from each transformer to a brown tip at row 5, directly
                // below the line drawn at row 4.
                for (int k = 0; k < 3; ++k) {
                    c.vline(10 + i * 18 + k * 4, 6, 11, WHITE);
                    c.set(10 + i * 18 + k * 4, 5, BROWN);
                }
            }
            c.hline(6, 42, 4, DARK_GREY);
            sign(c, f, 8, 33, "11kV");
            c.fill(36, 36, 6, 6, YELLOW);
            c.set(38, 38, BLACK);
            c.set(39, 39, BLACK);
            return c;
        }
        case 'n': {  // car park
            Canvas c(64, 32, T);
            c.fill(0, 0, 64, 32, DARK_GREY);
            c.frame(0, 0, 64, 32, GREY);
            // Bay lines are 10 pixels apart in both rows. The car positions below are multiples of
            // that spacing plus 2, so a car stands between its lines.
            for (int x = 4; x < 64; x += 10) c.vline(x, 2, 11, WHITE), c.vline(x, 20, 29, WHITE);
            static const int cars[6] = {RED, BLUE, WHITE, YELLOW, GREEN, LIGHT_GREY};
            for (int i = 0; i < 6; ++i) {
                // Three cars to a row, 20 apart, with the second row moved over by one bay. Car 4
                // has i % 3 = 1 and i / 3 = 1, so x = 6 + 20 + 10 = 36 and y = 21.
                int x = 6 + (i % 3) * 20 + (i / 3) * 10, y = i / 3 ? 21 : 3;
                c.fill(x, y, 6, 8, BLACK);
                c.fill(x + 1, y + 1, 4, 6, cars[i]);
                c.fill(x + 1, y + 2, 4, 2, CYAN);
            }
            return c;
        }
        case 'M': {  // fire station, its engines ready in front of the doors
            Canvas c(64, 48, T);
            box(c, 2, 2, 60, 18, LIGHT_GREY, WHITE, GREY);
            c.fill(3, 20, 58, 12, WHITE);
            c.frame(2, 20, 60, 13, BLACK);
            for (int d = 0; d < 3; ++d) {
                // The three doors are 14 wide and 19 apart, starting at columns 6, 25 and 44.
                c.fill(6 + d * 19, 22, 14, 10, RED);
                for (int y = 24; y < 32; y += 2) c.hline(6 + d * 19, 19 + d * 19, y, BROWN);
            }
            sign(c, f, 20, 6, "FIRE");
            for (int k = 0; k < 2; ++k) {  // two engines on the apron, facing out
                int x = 8 + k * 24;
                // The black block shows as a one pixel outline once the red body is drawn inside
                // it; cab and windscreen then go on top.
                c.fill(x, 35, 16, 10, BLACK);
                c.fill(x + 1, 36, 14, 8, RED);
                c.fill(x + 1, 36, 4, 8, ORANGE);
                c.fill(x + 2, 37, 2, 6, CYAN);
                c.hline(x + 6, x + 14, 40, LIGHT_GREY);
                c.set(x + 9, 36, WHITE);
            }
            return c;
        }
        case 'y': {  // gatehouse with its barrier
            Canvas c(32, 32, T);
            box(c, 3, 3, 16, 14, LIGHT_GREY, WHITE, GREY);
            c.fill(4, 17, 14, 6, GREY);
            c.fill(7, 18, 8, 3, CYAN);
            c.frame(3, 17, 16, 7, BLACK);
            // Stripes three pixels wide: x / 3 is 7 for columns 21 to 23, which is odd and red,
            // and 8 for 24 to 26, which is white.
            for (int x = 20; x < 32; ++x) c.set(x, 10, (x / 3) % 2 ? RED : WHITE);
            c.fill(19, 9, 2, 4, DARK_GREY);
            return c;
        }
        default:
            return Canvas(16, 16, T);
    }
}

// Works like draw_building: the picture size has to agree with kObjects, and an unknown kind gives
// an empty single tile.
Canvas draw_equipment(char kind) {
    switch (kind) {
        case 'a': {  // air-cooler bank on legs
            Canvas c(32, 16, T);
            c.fill(2, 12, 28, 2, DARK_GREY);
            box(c, 2, 2, 28, 10, GREY, LIGHT_GREY, DARK_GREY);
            // Two fans, each a dark disc in a black ring with a light cross for the blades.
            for (int fx : {9, 23}) {
                c.disc(fx, 7, 4.2, BLACK);
                c.disc(fx, 7, 3.4, DARK_GREY);
                c.line(fx - 3, 7, fx + 3, 7, LIGHT_GREY);
                c.line(fx, 4, fx, 10, LIGHT_GREY);
            }
            return c;
        }
        case 'd': {  // a horizontal drum on saddles
            Canvas c(32, 16, T);
            c.fill(7, 12, 3, 3, DARK_GREY);
            c.fill(22, 12, 3, 3, DARK_GREY);
            drum(c, 2, 3, 28, 9);
            return c;
        }
        case 'm': {  // pumps on a plinth under a rain shelter
            Canvas c(32, 16, T);
            c.fill(1, 3, 30, 11, GREY);
            c.frame(0, 2, 32, 13, BLACK);
            // Each of the three sets is a blue box with a red disc beside it, repeated every 10
            // pixels.
            for (int i = 0; i < 3; ++i) {
                box(c, 3 + i * 10, 6, 5, 5, BLUE, CYAN, NAVY);
                c.disc(10 + i * 10, 8.5, 1.8, RED);
            }
            return c;
        }
        case 'u': {  // switch house
            Canvas c(32, 32, T);
            box(c, 3, 3, 26, 18, LIGHT_GREY, WHITE, GREY);
            c.fill(4, 21, 24, 8, GREY);
            c.frame(3, 21, 26, 9, BLACK);
            c.fill(13, 23, 6, 6, DARK_GREY);
            c.fill(6, 8, 8, 6, YELLOW);
            c.line(8, 13, 11, 9, BLACK);
            c.line(11, 9, 10, 12, BLACK);
            return c;
        }
        case 'i': {  // water treatment clarifier
            Canvas c(48, 48, T);
            c.disc(24, 24, 22, BLACK);
            c.disc(24, 24, 21, LIGHT_GREY);
            c.disc(24, 24, 18, BLUE);
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 48; ++x) {
                    // Distances are taken from pixel centres, which keeps the rings even around
                    // the middle.
                    double dx = x + 0.5 - 24, dy = y + 0.5 - 24, d = std::sqrt(dx * dx + dy * dy);
                    // One ring in five is lit: distances 0, 5, 10 and 15, rounded down. The limit
                    // of 18 keeps the ripples inside the water and off the grey wall.
                    if (d < 18 && static_cast<int>(d) % 5 == 0) c.set(x, y, CYAN);
                }
            // The bridge and the hub are drawn after the ripples, so they lie over the water.
            c.fill(4, 23, 40, 3, DARK_GREY);
            c.hline(4, 43, 23, GREY);
            c.disc(24, 24, 3, GREY);
            return c;
        }
        case 't': {  // truck loading bay with a tanker at the arms
            Canvas c(48, 32, T);
            c.fill(0, 0, 48, 32, DARK_GREY);
            c.frame(0, 0, 48, 32, GREY);
            box(c, 2, 2, 44, 6, LIGHT_GREY, WHITE, GREY);
            for (int x : {12, 24, 36}) c.vline(x, 8, 14, ORANGE);
            // One black block under tank and cab gives both their outline, and the column left
            // free between them shows as the gap.
            c.fill(6, 14, 36, 12, BLACK);
            c.fill(7, 15, 26, 10, LIGHT_GREY);
            c.hline(7, 32, 15, WHITE);
            c.fill(34, 15, 7, 10, RED);
            c.fill(35, 17, 5, 3, CYAN);
            return c;
        }
        default:
            return Canvas(16, 16, T);
    }
}

// Rows above and below the deck stay see-through, so the ground chosen by ground_around shows
// there, which is water when river cells are the commonest around it.
Canvas draw_jetty() {
    Canvas c(16, 16, T);
    c.fill(0, 4, 16, 8, BROWN);
    for (int x = 1; x < 16; x += 3) c.vline(x, 4, 11, KHAKI);
    c.hline(0, 15, 3, BLACK);
    c.hline(0, 15, 12, BLACK);
    c.fill(2, 13, 2, 2, DARK_GREY);
    c.fill(12, 13, 2, 2, DARK_GREY);
    return c;
}

// Builds any mix of exits from a 12 x 12 centre and a two pixel strip for each open side, so road
// tiles meet at their edges with the same width.
Canvas draw_road(int exits) {
    Canvas c = gravel(16, 16);
    auto asphalt = [&](int x, int y, int w, int h) {
        // About one pixel in thirteen is lighter, chosen by a hash of its place, so the surface
        // looks rough but is the same on each run.
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) c.set(i, j, hash2(i, j, 9) % 13 == 0 ? GREY : DARK_GREY);
    };
    asphalt(2, 2, 12, 12);
    if (exits & 1) asphalt(2, 0, 12, 2);
    if (exits & 2) asphalt(14, 2, 2, 12);
    if (exits & 4) asphalt(2, 14, 12, 2);
    if (exits & 8) asphalt(0, 2, 2, 12);
    // Kerbs where the road has no exit, and at the corners of every junction.
    auto kerb_h = [&](int y, int x1, int x2) { c.hline(x1, x2, y, LIGHT_GREY); };
    auto kerb_v = [&](int x, int y1, int y2) { c.vline(x, y1, y2, LIGHT_GREY); };
    // A closed side gets a kerb along its full length.
    if (!(exits & 1)) kerb_h(1, 1, 14);
    if (!(exits & 4)) kerb_h(14, 1, 14);
    if (!(exits & 8)) kerb_v(1, 1, 14);
    if (!(exits & 2)) kerb_v(14, 1, 14);
    // An open side gets two short pieces that lead the kerbs out to the tile edge. With exits 5
    // the side kerbs at columns 1 and 14 run from row 0 to row 15 and meet those of the next tile.
    if (exits & 1) kerb_v(1, 0, 1), kerb_v(14, 0, 1);
    if (exits & 4) kerb_v(1, 14, 15), kerb_v(14, 14, 15);
    if (exits & 8) kerb_h(1, 0, 1), kerb_h(14, 0, 1);
    if (exits & 2) kerb_h(1, 14, 15), kerb_h(14, 14, 15);
    // Centre line on straight stretches; a stop line where a side road meets.
    if (exits == 5) c.fill(7, 3, 2, 4, YELLOW), c.fill(7, 11, 2, 4, YELLOW);
    // Dashes of four with gaps of four: columns 3 to 6 and 11 to 14. The pattern repeats every 8
    // pixels, so it runs on evenly into the next tile.
    if (exits == 10) c.fill(3, 7, 4, 2, YELLOW), c.fill(11, 7, 4, 2, YELLOW);
    // Three or four exits make a junction, which gets a small mark in the middle in place of a
    // centre line.
    if (__builtin_popcount(static_cast<unsigned>(exits)) >= 3) {
        c.set(7, 7, YELLOW);
        c.set(8, 8, YELLOW);
        c.set(7, 8, GREY);
        c.set(8, 7, GREY);
    }
    return c;
}

Canvas draw_road_bridge(bool road_north_south) {
    // Starts from the same straight road as the junction tiles, 5 for north-south and 10 for
    // east-west, so the bridge cell fits into the road on both sides.
    Canvas c = draw_road(road_north_south ? 5 : 10);
    Canvas p(16, 16, T);
    // Pipes carried over the road on a steel bridge, with its shadow.
    p.fill(0, 4, 16, 9, T);
    p.hline(0, 15, 12, BLACK);
    pipe_h(p, 0, 15, 4, LIGHT_GREY);
    pipe_h(p, 0, 15, 8, ORANGE);
    p.hline(0, 15, 3, GREY);
    if (road_north_south) {
        c.fill(0, 13, 16, 2, BLACK);
        // The empty rows of `p` are skipped, so the road stays visible on both sides of the pipes.
        c.blit(p, 0, 0, T);
        c.fill(0, 3, 2, 10, GREY);
        c.fill(14, 3, 2, 10, GREY);
    } else {
        Canvas r = rotate_cw(p);
        c.fill(3, 0, 2, 16, BLACK);
        c.blit(r, 0, 0, T);
        c.fill(3, 0, 10, 2, GREY);
        c.fill(3, 14, 10, 2, GREY);
    }
    return c;
}

// Draws three shapes: 0x3 is the bend, 0xA the straight turned on its side, and any other value
// the north-south straight. The caller must rule out exits that have no picture.
Canvas draw_track(int exits) {
    Canvas c = gravel(16, 16);
    auto ballast = [&](int x, int y) { c.set(x, y, hash2(x, y, 5) % 3 ? GREY : DARK_GREY); };
    if (exits == 0x3) {  // from north to east: a curve round the north-east corner
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Distance from the north-east corner of the tile. The curve is made of rings
                // around that point.
                double dx = x + 0.5 - 16, dy = y + 0.5, d = std::sqrt(dx * dx + dy * dy);
                if (d >= 2.5 && d < 13.5) ballast(x, y);
                // The angle goes from 0 along the north edge to a quarter turn along the east
                // edge. It is scaled to 9 units with a sleeper every 2, which is one per 20
                // degrees.
                double a = std::atan2(dy, -dx);
                if (d >= 2.5 && d < 13.5 && std::fmod(a * 9.0 / 1.5708 + 0.25, 2.0) < 0.55) c.set(x, y, BROWN);
                // The rails lie at distances 4 to 6 and 10 to 12. On the straight, columns 10 and
                // 11 and columns 4 and 5 are just as far from the east edge, so the rails meet.
                // They are set last, over the sleepers.
                if ((d >= 10 && d < 12) || (d >= 4 && d < 6)) c.set(x, y, d < 5 || (d >= 10 && d < 11) ? WHITE : LIGHT_GREY);
            }
        return c;
    }
    for (int y = 0; y < 16; ++y)
        for (int x = 3; x < 13; ++x) ballast(x, y);
    // Sleepers are two rows thick and four apart, which divides 16 and so continues evenly over
    // tile borders. The rails come after them and lie on top.
    for (int y = 1; y < 16; y += 4) c.hline(2, 13, y, BROWN), c.hline(2, 13, y + 1, BROWN);
    for (int y = 0; y < 16; ++y) {
        c.set(4, y, WHITE);
        c.set(5, y, LIGHT_GREY);
        c.set(10, y, WHITE);
        c.set(11, y, LIGHT_GREY);
    }
    return exits == 0xA ? rotate_cw(c) : c;
}

// Takes any exits from 0 to 15. plant.cpp interns the result, so pipe cells with the same exits
// share a tile.
Canvas draw_pipes(int exits) {
    Canvas c = gravel(16, 16);
    // Three pipes side by side (steam in orange lagging, product in steel,
    // cooling water in green) from the centre to the north edge, turned for
    // each exit; where arms meet, the pipes bend round the corner.
    Canvas arm(16, 16, T);
    static const int colours[3] = {LIGHT_GREY, ORANGE, GREEN};
    for (int i = 0; i < 3; ++i) {
        // Each pipe is three pixels wide, one lit, one in its colour and one black, and together
        // they fill columns 4 to 12.
        int x = 4 + i * 3;
        int lit = colours[i] == LIGHT_GREY ? WHITE : colours[i] == ORANGE ? YELLOW : GREEN;
        int mid = colours[i] == LIGHT_GREY ? LIGHT_GREY : colours[i] == ORANGE ? ORANGE : DARK_GREEN;
        // The arm runs past the centre to row 10, so two opposite arms overlap and leave no gap in
        // a straight run.
        arm.vline(x, 0, 10, lit);
        arm.vline(x + 1, 0, 10, mid);
        arm.vline(x + 2, 0, 10, BLACK);
    }
    arm.set(3, 3, DARK_GREY);
    arm.set(13, 3, DARK_GREY);
    Canvas a = arm;
    for (int dir = 0; dir < 4; ++dir) {
        // The arm is turned a quarter to the right after each step, matching the bit order north,
        // east, south, west. Exits 10 have bits 1 and 3 set and get the east and west arms.
        if (exits >> dir & 1) c.blit(a, 0, 0, T);
        a = rotate_cw(a);
    }
    // Where more than a straight run meets, a small manifold joins the pipes.
    if (exits != 5 && exits != 10) {
        // Also drawn for bends, for a single exit and for none at all. It covers the ends of the
        // arms where they cross in the middle.
        c.fill(4, 4, 9, 9, GREY);
        c.frame(4, 4, 9, 9, BLACK);
        c.hline(5, 11, 5, LIGHT_GREY);
        c.vline(5, 5, 11, LIGHT_GREY);
    }
    return c;
}

// Sets each pixel of the tile, so there are no see-through parts and the flame replaces whatever
// tile it stands in for.
Canvas draw_flame(int frame) {
    Canvas c(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Smoke rolling up, flames licking from below; the frame moves both.
            double fx = x + 0.5 - 8, fy = 16 - y;
            // The sway is multiplied by the height further on, so the flame is steady at its foot
            // and swings most at the tip. A new frame moves the wave up by two rows.
            double wave = std::sin((y + frame * 2) * 0.9 + x * 0.5) * 2.2;
            // Positive inside the fire and larger towards its core. In the top row it can be 2.5
            // at most, so the tip gets no hotter than orange.
            double body = 7.5 - std::abs(fx + wave * (fy / 16)) - (fy / 16) * 5;
            // Reading the hash three rows further down for each frame makes the smoke pattern
            // climb by three pixels.
            unsigned h = hash2(x, y + frame * 3, 21);
            int col = (h % 3) ? DARK_GREY : BLACK;
            // These tests must stay in rising order, since a hotter colour overwrites a cooler
            // one. The limits on `fy` keep yellow and white in the lower part.
            if (body > 0) col = RED;
            if (body > 1.6) col = ORANGE;
            if (body > 3.4 && fy < 12) col = YELLOW;
            if (body > 5.0 && fy < 7) col = WHITE;
            // Some pixels just outside the flame turn red, which breaks up its edge.
            if (body <= 0 && body > -1.0 && h % 2) col = RED;
            c.set(x, y, col);
        }
    return c;
}

Canvas draw_traveller() {
    // The river is part of the picture, so its ten tiles (2 across, 5 down) need no ground under
    // them.
    Canvas c(32, 80);
    ground_texture(c, 0, 0, 0);
    // Wake behind the stern (the barge travels south, down the river).
    for (int y = 0; y < 8; ++y)
        for (int x = 6; x < 26; ++x)
            if ((x + y) % 3 == 0 && std::abs(x - 16) < 4 + y) c.set(x, y, WHITE);
    // Hull, pointed at the bow.
    for (int y = 6; y < 78; ++y) {
        // Full width down to row 61, then a rounded taper: at row 74 the half width is 11 * sqrt(4
        // / 16) = 5.5.
        double half = y < 62 ? 11 : 11 * std::sqrt(std::max(0.0, (78 - y) / 16.0));
        int x1 = static_cast<int>(16 - half), x2 = static_cast<int>(16 + half) - 1;
        if (x2 < x1) continue;
        c.hline(x1, x2, y, RED);
        c.set(x1, y, BLACK);
        c.set(x2, y, BLACK);
        // Set in by two pixels, so the red hull shows as an edge around the deck. The first rows
        // are white, under the bridge house.
        if (x2 - x1 > 4) c.hline(x1 + 2, x2 - 2, y, y < 18 ? WHITE : GREY);
    }
    c.hline(6, 25, 6, BLACK);
    // Deck: cargo hatches and a pipe manifold; the bridge house at the stern.
    for (int y = 24; y < 66; y += 9) box(c, 9, y, 14, 6, DARK_GREY, GREY, BLACK);
    // Drawn after the hatches, so the pipe passes over them.
    c.vline(16, 20, 70, ORANGE);
    box(c, 9, 9, 14, 8, WHITE, WHITE, LIGHT_GREY);
    c.fill(11, 11, 10, 2, CYAN);
    c.fill(14, 5, 4, 4, BLACK);
    c.fill(15, 5, 2, 2, RED);
    return c;
}

Canvas draw_convoy_car(bool lead, bool north_south) {
    // Both cars are drawn heading south on their track and turned for the east.
    Canvas c(16, 32);
    // Two track tiles one above the other form the ground, the same picture as the plain
    // north-south track, so the rails run on under the car into the next cells.
    Canvas t = draw_track(5);
    c.blit(t, 0, 0);
    c.blit(t, 0, 16);
    if (lead) {  // a yellow shunting locomotive, cab at the front
        // Body first, then hood, cab, window and front bar, each painted over the one before. The
        // front is at the bottom, as the car heads south.
        box(c, 3, 3, 10, 27, YELLOW, WHITE, ORANGE);
        c.fill(4, 5, 8, 12, ORANGE);
        for (int y = 6; y < 16; y += 2) c.hline(5, 10, y, BROWN);
        box(c, 4, 19, 8, 8, DARK_GREY, GREY, BLACK);
        c.fill(5, 25, 6, 2, CYAN);
        c.fill(3, 28, 10, 2, BLACK);
        for (int x = 4; x < 12; x += 3) c.set(x, 28, YELLOW);
    } else {  // a black rail tank car with its dome
        c.fill(3, 2, 10, 28, BLACK);
        // Each column gets one shade across the width, from 0.06 at column 4 to 0.94 at column 11,
        // which makes the tank look round.
        for (int x = 4; x < 12; ++x) c.vline(x, 3, 28, steel_shade((x - 3.5) / 8, GREY, DARK_GREY, DARK_GREY, BLACK));
        c.disc(8, 15.5, 3, BLACK);
        c.disc(8, 15.5, 2, GREY);
        c.hline(4, 11, 5, WHITE);
        c.fill(5, 27, 6, 1, RED);
    }
    // The left turn is needed because it brings the south end round to the east; a right turn
    // would make the car face west. The result is 32 x 16, and its two tiles then lie side by
    // side.
    return north_south ? c : rotate_ccw(c);
}

}  // namespace bh::assetgen
