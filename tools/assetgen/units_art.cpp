// The twelve unit pictures and the H2 compressor, as the player sees them on the
// plant and in the unit windows. Each is drawn on its own concrete plot with a
// name plate, so that no two units look alike.
#include <cmath>

#include "draw.h"
#include "plant_art.h"

namespace bh::assetgen {

namespace {

void air_cooler(Canvas& c, int x, int y, int w) {
    box(c, x, y, w, 8, GREY, LIGHT_GREY, DARK_GREY);
    for (int fx = x + 5; fx < x + w - 3; fx += 9) {
        c.disc(fx, y + 4, 3.2, DARK_GREY);
        c.line(fx - 2, y + 2, fx + 2, y + 6, LIGHT_GREY);
        c.line(fx + 2, y + 2, fx - 2, y + 6, LIGHT_GREY);
    }
}

void pumps(Canvas& c, int x, int y, int n) {
    for (int i = 0; i < n; ++i) {
        box(c, x + i * 9, y, 6, 4, BLUE, CYAN, NAVY);
        c.set(x + i * 9 + 6, y + 2, DARK_GREY);
    }
}

// Glowing peep-holes of a fired heater; `phase` picks the flame's brightness.
void heater_windows(Canvas& c, int x, int y, int n, int phase) {
    static const int core[4] = {YELLOW, WHITE, YELLOW, ORANGE};
    static const int rim[4] = {ORANGE, YELLOW, RED, ORANGE};
    for (int i = 0; i < n; ++i) {
        int p = (phase + i) % 4;
        c.fill(x + i * 5, y, 3, 6, rim[p]);
        c.fill(x + i * 5 + 1, y + 1 + (p & 1), 1, 3, core[p]);
    }
}

}  // namespace

Canvas draw_crude_unit(const Font& f, int glow_phase) {
    Canvas c(64, 128);
    pad(c, 0, 0, 64, 128);
    // Furnace first: its stack stands behind the towers.
    stack(c, 52, 10, 6, 50);
    brick_box(c, 40, 60, 21, 34);
    heater_windows(c, 49, 68, 3, glow_phase);
    c.fill(41, 86, 19, 6, DARK_GREY);
    // Transfer line from the furnace into the main column.
    pipe_h(c, 22, 39, 84, LIGHT_GREY);
    // Atmospheric column, tall, with its platforms and ladder.
    vessel(c, 8, 5, 14, 102);
    platforms(c, 8, 14, 24, 96, 18);
    ladder(c, 24, 12, 104);
    // Vacuum column, fatter and shorter, under an air cooler.
    air_cooler(c, 27, 16, 22);
    vessel(c, 30, 30, 16, 60);
    platforms(c, 30, 16, 46, 80, 17);
    pipe_v(c, 35, 25, 29);
    pumps(c, 28, 102, 4);
    sign(c, f, 5, 113, "CRUDE");
    return c;
}

Canvas draw_fcc_unit(const Font& f) {
    Canvas c(64, 128);
    pad(c, 0, 0, 64, 128);
    // Flue gas line and stack above the regenerator.
    stack(c, 42, 6, 6, 40);
    // Regenerator: a fat refractory-lined vessel.
    vessel(c, 30, 44, 28, 52, LIGHT_GREY, GREY, BROWN, DARK_GREY);
    c.hline(31, 56, 60, DARK_GREY);
    c.hline(31, 56, 78, DARK_GREY);
    // Reactor on top of the riser.
    vessel(c, 8, 12, 18, 40);
    platforms(c, 8, 18, 28, 46, 18);
    pipe_v(c, 15, 52, 102, LIGHT_GREY);
    // Catalyst standpipes between regenerator and riser.
    for (int k = 0; k < 3; ++k) {
        c.line(18, 100 - k, 30, 88 - k, k == 1 ? WHITE : GREY);
        c.line(26, 46 - k, 31, 54 - k, k == 1 ? WHITE : GREY);
    }
    c.line(18, 101, 30, 89, BLACK);
    // Main fractionator beside the reactor.
    vessel(c, 6, 62, 8, 44);
    pumps(c, 30, 102, 3);
    sign(c, f, 5, 113, "FCC");
    return c;
}

Canvas draw_hydrocracker(const Font& f) {
    Canvas c(144, 64);
    pad(c, 0, 0, 144, 64);
    // Two heavy-walled reactors.
    for (int x : {8, 32}) {
        vessel(c, x, 4, 18, 46, LIGHT_GREY, GREY, DARK_GREY, BLACK);
        for (int y = 12; y < 46; y += 8) c.hline(x, x + 17, y, DARK_GREY);
    }
    pipe_h(c, 26, 31, 20);
    // Charge heater.
    stack(c, 64, 4, 6, 16);
    brick_box(c, 56, 20, 22, 28);
    heater_windows(c, 60, 30, 3, 0);
    // High-pressure separator and recycle compressor house.
    drum(c, 84, 10, 30, 12);
    pipe_h(c, 78, 84, 28);
    box(c, 84, 32, 30, 16, BLUE, CYAN, NAVY);
    for (int x = 88; x < 112; x += 6) c.fill(x, 36, 3, 3, CYAN);
    // Product fractionator.
    vessel(c, 122, 2, 14, 50);
    platforms(c, 122, 14, 16, 40, 12);
    pipe_h(c, 114, 121, 40);
    sign(c, f, 4, 51, "HYDROCRACKER");
    return c;
}

Canvas draw_alkylation(const Font& f) {
    Canvas c(64, 128);
    pad(c, 0, 0, 64, 128);
    // Deisobutanizer: the tallest column here.
    vessel(c, 44, 4, 14, 100);
    platforms(c, 44, 14, 20, 92, 24);
    ladder(c, 38, 10, 100);
    // Contactors and acid settlers, painted in acid-warning yellow.
    drum(c, 5, 20, 30, 12);
    drum(c, 5, 40, 30, 12);
    drum(c, 5, 62, 30, 10, YELLOW, ORANGE, BROWN, DARK_GREY);
    drum(c, 5, 78, 30, 10, YELLOW, ORANGE, BROWN, DARK_GREY);
    for (int x = 8; x < 34; x += 8) c.vline(x, 33, 39, DARK_GREY);
    pipe_v(c, 36, 24, 86);
    vessel(c, 18, 92, 10, 16);
    pumps(c, 4, 104, 1);
    sign(c, f, 5, 113, "ALKY");
    return c;
}

Canvas draw_hydrofiner(const Font& f, const std::string& name, bool mirrored, int accent) {
    Canvas c(64, 112);
    pad(c, 0, 0, 64, 112);
    int rx = mirrored ? 40 : 8, hx = mirrored ? 6 : 30;
    // Reactor.
    vessel(c, rx, 8, 16, 54);
    platforms(c, rx, 16, 22, 50, 14);
    // Heater and its stack.
    stack(c, hx + 8, 8, 6, 30);
    brick_box(c, hx, 38, 26, 24);
    heater_windows(c, hx + 5, 46, 3, 1);
    // Stripper and separator drum; the accent colour tells the treaters apart.
    vessel(c, mirrored ? 10 : 46, 66, 10, 28, WHITE, LIGHT_GREY, GREY, DARK_GREY);
    drum(c, mirrored ? 24 : 6, 70, 34, 10, WHITE, accent, GREY, DARK_GREY);
    pipe_h(c, 6, 58, 86, accent);
    sign(c, f, 5, 97, name);
    return c;
}

Canvas draw_fcc_feed_hydrofiner(const Font& f) {
    Canvas c(64, 96);
    pad(c, 0, 0, 64, 96);
    vessel(c, 6, 6, 14, 48);
    vessel(c, 24, 6, 14, 48);
    platforms(c, 6, 32, 24, 44, 20);
    stack(c, 50, 6, 6, 16);
    brick_box(c, 42, 22, 18, 30);
    heater_windows(c, 45, 30, 3, 2);
    drum(c, 6, 60, 34, 10, WHITE, BROWN, GREY, DARK_GREY);
    pipe_h(c, 40, 58, 64);
    sign(c, f, 5, 81, "FEED HF");
    return c;
}

Canvas draw_reformer(const Font& f) {
    Canvas c(64, 128);
    pad(c, 0, 0, 64, 128);
    // Three reactors in series, each with its own furnace cell below.
    for (int i = 0; i < 3; ++i) {
        vessel(c, 5 + i * 19, 8, 14, 32);
        pipe_v(c, 10 + i * 19, 41, 47);
    }
    stack(c, 54, 44, 6, 6);
    brick_box(c, 5, 48, 52, 26);
    for (int i = 0; i < 3; ++i) heater_windows(c, 8 + i * 17, 56, 2, i);
    c.vline(22, 49, 72, DARK_GREY);
    c.vline(39, 49, 72, DARK_GREY);
    // Stabiliser and separator.
    vessel(c, 44, 80, 12, 26);
    drum(c, 5, 82, 32, 10);
    air_cooler(c, 5, 96, 32);
    sign(c, f, 5, 113, "REFORMER");
    return c;
}

Canvas draw_blender(const Font& f) {
    Canvas c(96, 80);
    pad(c, 0, 0, 96, 80);
    // Component lines from the left, each with a valve and a meter.
    static const int colours[5] = {ORANGE, YELLOW, BLUE, GREEN, RED};
    for (int i = 0; i < 5; ++i) {
        int y = 8 + i * 9;
        pipe_h(c, 2, 52, y, colours[i]);
        c.fill(14, y - 2, 5, 6, DARK_GREY);   // valve
        c.set(16, y - 3, RED);
        box(c, 26, y - 2, 7, 6, WHITE, WHITE, GREY);  // meter
        c.set(29, y, BLACK);
    }
    // Header and in-line mixer.
    pipe_v(c, 52, 6, 52);
    drum(c, 56, 26, 26, 10);
    pipe_h(c, 82, 94, 30);
    pipe_h(c, 82, 94, 42, RED);
    pipe_v(c, 86, 33, 42);
    // Analyser house.
    box(c, 58, 48, 30, 14, LIGHT_GREY, WHITE, GREY);
    c.fill(62, 52, 6, 5, CYAN);
    c.fill(72, 52, 6, 5, CYAN);
    sign(c, f, 4, 66, "BLENDER");
    return c;
}

Canvas draw_sulfur_plant(const Font& f) {
    Canvas c(64, 128);
    pad(c, 0, 0, 64, 128);
    // Incinerator stack, tall and thin.
    stack(c, 52, 4, 6, 62);
    // Claus furnace and waste heat boiler.
    drum(c, 5, 10, 40, 14, YELLOW, ORANGE, BROWN, DARK_GREY);
    // Three converters.
    for (int i = 0; i < 3; ++i) vessel(c, 6 + i * 15, 34, 10, 24);
    pipe_h(c, 5, 50, 62);
    // The sulfur pit: a yellow crust with steam vents.
    c.fill(5, 70, 54, 28, BLACK);
    for (int y = 71; y < 97; ++y)
        for (int x = 6; x < 58; ++x)
            c.set(x, y, hash2(x, y, 3) % 6 == 0 ? ORANGE : hash2(x, y, 4) % 9 == 0 ? WHITE : YELLOW);
    for (int x = 14; x < 56; x += 14) c.fill(x, 80, 3, 3, DARK_GREY);
    pumps(c, 6, 102, 2);
    sign(c, f, 5, 113, "SULFUR");
    return c;
}

Canvas draw_asphalt_plant(const Font& f) {
    Canvas c(64, 128);
    pad(c, 0, 0, 64, 128);
    // Oxidiser tower.
    vessel(c, 44, 6, 12, 60, GREY, DARK_GREY, DARK_GREY, BLACK);
    platforms(c, 44, 12, 22, 58, 18);
    // Heated asphalt tanks, black with steam coils.
    for (int i = 0; i < 2; ++i) {
        int x = 5 + i * 19;
        vessel(c, x, 14 + i * 8, 16, 46, GREY, DARK_GREY, DARK_GREY, BLACK);
        for (int y = 30 + i * 8; y < 56; y += 6) c.hline(x, x + 15, y, BROWN);
    }
    // Loading bay with a tanker under the arm.
    box(c, 5, 76, 54, 24, DARK_GREY, GREY, BLACK);
    c.fill(9, 82, 36, 12, GREY);
    c.fill(9, 82, 10, 12, RED);
    c.fill(21, 83, 22, 10, LIGHT_GREY);
    pipe_h(c, 44, 56, 70, ORANGE);
    c.vline(48, 72, 84, ORANGE);
    sign(c, f, 5, 113, "ASPHALT");
    return c;
}

Canvas draw_hydrogen_plant(const Font& f) {
    Canvas c(80, 64);
    pad(c, 0, 0, 80, 64);
    // Steam reformer box: rows of catalyst tubes glowing through the casing.
    box(c, 4, 8, 40, 38, BROWN, RED, DARK_GREY);
    for (int x = 8; x < 42; x += 4) {
        c.vline(x, 12, 42, ORANGE);
        c.vline(x + 1, 12, 42, RED);
    }
    c.hline(5, 42, 11, DARK_GREY);
    c.hline(5, 42, 43, DARK_GREY);
    stack(c, 47, 2, 6, 44);
    // Pressure-swing adsorbers in a row.
    for (int i = 0; i < 4; ++i) vessel(c, 57 + (i % 2) * 10, 6 + (i / 2) * 22, 7, 18);
    sign(c, f, 4, 50, "HYDROGEN");
    return c;
}

Canvas draw_h2_compressor(const Font& f) {
    Canvas c(48, 48);
    pad(c, 0, 0, 48, 48);
    // Motor, coupling and two cylinders of a reciprocating compressor.
    box(c, 4, 6, 16, 14, BLUE, CYAN, NAVY);
    for (int y = 8; y < 18; y += 3) c.hline(6, 18, y, NAVY);
    c.fill(21, 11, 4, 4, DARK_GREY);
    drum(c, 26, 5, 18, 8);
    drum(c, 26, 15, 18, 8);
    pipe_v(c, 34, 24, 34);
    pipe_h(c, 4, 44, 34, LIGHT_GREY);
    sign(c, f, 4, 37, "H2");
    return c;
}

}  // namespace bh::assetgen
