// Tool buttons of the edit view, product buttons of the map view, and the
// pictures of the help, report and planning windows.
#include <cmath>

#include "plant_art.h"

namespace bh::assetgen {

namespace {

// A button face: raised when up, sunk and darker when pressed.
void button_face(Canvas& c, bool pressed) {
    c.fill(0, 0, c.w, c.h, pressed ? GREY : LIGHT_GREY);
    // Swapping the light and dark edges is what makes the same rectangle look raised or sunk. The
    // lower and right edges are drawn last, so the top right and bottom left corners take the lo
    // colour.
    int hi = pressed ? DARK_GREY : WHITE, lo = pressed ? LIGHT_GREY : DARK_GREY;
    c.hline(0, c.w - 1, 0, hi);
    c.vline(0, 0, c.h - 1, hi);
    c.hline(0, c.w - 1, c.h - 1, lo);
    c.vline(c.w - 1, 0, c.h - 1, lo);
    // A second, softer shadow inside the dark edge. A pressed face is already filled with GREY, so
    // the lines would not show there.
    if (!pressed) {
        c.hline(1, c.w - 2, c.h - 2, GREY);
        c.vline(c.w - 2, 1, c.h - 2, GREY);
    }
}

// Icons for the ten square tools, 22 x 22, drawn at (ox, oy).
void tool_icon(Canvas& c, int index, int ox, int oy, const Font& f) {
    // An index with no case draws nothing, which leaves the bare button face.
    switch (index) {
        case 0: {  // pipe: an elbow with a flange
            // Four one-pixel strips shade each arm from a white edge to a black one. The
            // horizontal arm runs on to ox + 12, the last column of the vertical arm, so the
            // corner is filled.
            for (int k = 0; k < 4; ++k) {
                c.hline(ox + 2, ox + 12, oy + 13 + k, k == 0 ? WHITE : k == 3 ? BLACK : GREY);
                c.vline(ox + 9 + k, oy + 2, oy + 13, k == 0 ? WHITE : k == 3 ? BLACK : GREY);
            }
            // Each flange is 8 long on a 4-pixel pipe, so it stands out 2 pixels on both sides:
            // columns 7 to 14 around 9 to 12.
            c.fill(ox + 7, oy + 2, 8, 2, BLACK);
            c.fill(ox + 2, oy + 11, 2, 8, BLACK);
            break;
        }
        case 1: {  // tank
            Canvas t = draw_tank(22, 22, LIGHT_GREY, BLUE, false);
            c.blit(t, ox, oy, 255);
            break;
        }
        case 2: {  // road
            c.fill(ox + 6, oy, 10, 22, DARK_GREY);
            c.vline(ox + 6, oy, oy + 21, BLACK);
            c.vline(ox + 15, oy, oy + 21, BLACK);
            // Dashes start at rows 1, 7, 13 and 19; the last one ends on row 21, the bottom of the
            // icon.
            for (int y = 1; y < 22; y += 6) c.fill(ox + 10, oy + y, 2, 3, YELLOW);
            break;
        }
        case 3: {  // demolish: a wrecking ball
            c.line(ox + 2, oy + 2, ox + 14, oy + 2, BLACK);
            c.line(ox + 14, oy + 2, ox + 14, oy + 10, BLACK);
            // With radius 5 the ball's top is at oy + 10, just where the cable ends.
            c.disc(ox + 14, oy + 15, 5, BLACK);
            c.disc(ox + 13, oy + 14, 3, GREY);
            c.fill(ox, oy + 19, 8, 3, BROWN);
            break;
        }
        case 4: {  // zoom: a magnifying glass with a plus
            c.disc(ox + 9, oy + 9, 7, BLACK);
            // The smaller disc leaves a black rim about 1.5 pixels wide around the glass.
            c.disc(ox + 9, oy + 9, 5.5, CYAN);
            c.hline(ox + 6, ox + 11, oy + 8, BLACK);
            c.vline(ox + 8, oy + 6, oy + 11, BLACK);
            for (int k = 0; k < 3; ++k) c.line(ox + 14 + k, oy + 14, ox + 20 + k, oy + 20, BROWN);
            break;
        }
        case 5: {  // information
            c.disc(ox + 11, oy + 11, 10, BLUE);
            c.fill(ox + 10, oy + 4, 3, 3, WHITE);
            c.fill(ox + 10, oy + 9, 3, 9, WHITE);
            c.hline(ox + 8, ox + 14, oy + 17, WHITE);
            break;
        }
        case 6: {  // place a unit: a column with a plus
            vessel(c, ox + 3, oy + 2, 8, 19);
            c.fill(ox + 14, oy + 9, 8, 2, RED);
            c.fill(ox + 17, oy + 6, 2, 8, RED);
            break;
        }
        case 7: {  // streams: a valve
            c.fill(ox, oy + 10, 22, 4, GREY);
            c.hline(ox, ox + 21, oy + 10, WHITE);
            c.line(ox + 6, oy + 6, ox + 16, oy + 17, BLACK);
            c.line(ox + 16, oy + 6, ox + 6, oy + 17, BLACK);
            c.vline(ox + 11, oy + 2, oy + 11, BLACK);
            c.fill(ox + 6, oy + 1, 11, 2, RED);
            break;
        }
        case 8: {  // prices: a dollar sign
            // At scale 2 the 8-pixel glyph is 16 wide, so an offset of 3 centres it in 22.
            draw_text(c, f, ox + 3, oy + 3, "$", DARK_GREEN, 2);
            break;
        }
        case 9: {  // inspection: the inspector's hard hat
            c.ellipse(ox + 11, oy + 13, 9, 8, BLACK);
            c.ellipse(ox + 11, oy + 13, 8, 7, YELLOW);
            // Covers the lower half of both ellipses so that only the dome remains. The brim lies
            // in the same rows and has to be drawn after this.
            c.fill(ox, oy + 14, 22, 8, LIGHT_GREY);
            c.fill(ox + 1, oy + 14, 20, 3, BLACK);
            c.fill(ox + 2, oy + 15, 18, 1, ORANGE);
            c.vline(ox + 11, oy + 6, oy + 13, ORANGE);
            c.set(ox + 7, oy + 9, WHITE);
            c.set(ox + 8, oy + 8, WHITE);
            break;
        }
        default:
            break;
    }
}

}  // namespace

// The index counts from entry 25: 0 to 9 give a 32 x 32 icon button, 10 to 13 a 64 x 16 word
// button. It must not exceed 13, the last slot of the word table.
Canvas draw_tool_button(int index, bool pressed, const Font& f) {
    // Entries 25..34 are square icons, 35..38 are words.
    static const char* const words[4] = {"Orders", "Staff", "Budgets", "Reports"};
    if (index < 10) {
        Canvas c(32, 32);
        button_face(c, pressed);
        // The 22-pixel icon has a margin of 5 in 32. The bool adds 1 when pressed, moving the
        // picture right and down with the sunk face.
        tool_icon(c, index, 5 + pressed, 5 + pressed, f);
        return c;
    }
    Canvas c(64, 16);
    button_face(c, pressed);
    std::string w = words[index - 10];
    // Centres the word at 8 pixels a letter: "Orders" takes 48 of 64 and starts at x = 8.
    draw_text(c, f, (64 - 8 * static_cast<int>(w.size())) / 2 + pressed, 4 + pressed, w, BLACK);
    return c;
}

// The index, 0 to 17, picks from both tables, so labels and chips must be kept in the same order.
Canvas draw_map_button(int index, bool pressed, const Font& f) {
    static const char* const labels[18] = {"Units", "Tanks", "Streams", "C2-gas", "C3-C4", "Lt Gaso",
                                           "Hvy Gaso", "Jet", "Diesel", "LGO", "HCO", "Alkylate",
                                           "Reformate", "Residuum", "H2", "iC4", "Sulfur", "Legend"};
    // A colour bar for the product groups, in the colour of their materials.
    static const int chip[18] = {-1, -1, -1, GREY, ORANGE, BLUE, BLUE, GREY, ORANGE, DARK_GREEN,
                                 DARK_GREEN, BLUE, BLUE, BLACK, ORANGE, ORANGE, YELLOW, -1};
    Canvas c(80, 16);
    button_face(c, pressed);
    std::string l = labels[index];
    // A chip of -1 means no bar. When pressed, the top moves down by 1 and the height shrinks by
    // 1, so the bar ends on row 13 in both states.
    if (chip[index] >= 0) c.fill(2 + pressed, 2 + pressed, 3, 12 - pressed, chip[index]);
    // The 72 pixels from x = 6 hold nine letters, exactly the length of "Reformate". A longer
    // label would run left into the colour bar.
    int x = 6 + (72 - 8 * static_cast<int>(l.size())) / 2 + pressed;
    draw_text(c, f, x, 4 + pressed, l, pressed ? WHITE : BLACK);
    return c;
}

// Chosen by entry number, not by a running index. An entry without a case returns the plain light
// grey square.
Canvas draw_report_picture(int entry, const Font& f) {
    Canvas c(32, 32, LIGHT_GREY);
    switch (entry) {
        case 112: {  // a clipboard with a report
            box(c, 5, 3, 22, 27, WHITE, WHITE, GREY);
            // The clip overlaps the top edge of the sheet, so it comes after the box.
            c.fill(11, 1, 10, 4, DARK_GREY);
            for (int y = 10; y < 26; y += 4) c.hline(9, 23, y, y == 10 ? RED : GREY);
            break;
        }
        case 114: {  // the Barrelhaven barrel
            vessel(c, 7, 3, 18, 26, YELLOW, ORANGE, BROWN, DARK_GREY);
            // The hoops span columns 7 to 24, the full width of the barrel, and leave rows 12 to
            // 19 between them free for the letter.
            c.hline(7, 24, 10, DARK_GREY);
            c.hline(7, 24, 22, DARK_GREY);
            draw_text(c, f, 11, 12, "B", BLACK);
            c.ellipse(26, 25, 2.5, 3.5, BLACK);
            break;
        }
        case 115: {  // a distillation column under a flare
            vessel(c, 11, 6, 10, 24);
            // The column fills x = 11 to 20, so these platforms stick out 3 pixels on each side.
            c.hline(8, 23, 14, ORANGE);
            c.hline(8, 23, 22, ORANGE);
            c.fill(25, 8, 2, 22, GREY);
            c.ellipse(26, 5, 2, 3.5, ORANGE);
            c.set(26, 5, YELLOW);
            c.hline(2, 29, 30, BLACK);
            break;
        }
        case 116: {  // the inspector's hard hat over a checklist
            box(c, 6, 14, 20, 16, WHITE, WHITE, GREY);
            // Three rows, at y = 18, 22 and 26, each with a three-pixel tick to the left of its
            // line.
            for (int y = 18; y < 28; y += 4) {
                c.hline(13, 23, y, GREY);
                c.set(9, y - 1, DARK_GREEN);
                c.set(10, y, DARK_GREEN);
                c.set(11, y - 2, DARK_GREEN);
            }
            c.ellipse(16, 10, 10, 8, BLACK);
            c.ellipse(16, 10, 9, 7, YELLOW);
            c.fill(3, 10, 26, 3, BLACK);
            c.fill(4, 11, 24, 1, ORANGE);
            break;
        }
        case 125: {  // a sales chart going up
            box(c, 3, 3, 26, 26, WHITE, WHITE, GREY);
            // Top plus height is always 24, so the bars share a baseline while their heights grow
            // 3, 7, 11, 15. A step of 5 with a width of 4 leaves a one-pixel gap.
            for (int i = 0; i < 4; ++i) c.fill(7 + i * 5, 24 - i * 4 - 3, 4, i * 4 + 3, i == 3 ? RED : BLUE);
            c.line(6, 20, 25, 6, BLACK);
            break;
        }
        default:
            break;
    }
    return c;
}

}  // namespace bh::assetgen
