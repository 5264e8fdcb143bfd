// The tank's part of its unit window: buttons for automatic buying, buying
// now, automatic selling, selling now and, on the tanks that offer it, the
// automatic flow switch.
#include <cstdint>

#include "gfx/draw.h"
#include "sim/tanks.h"
#include "unit_windows/unit_window.h"

namespace bh {

namespace {

constexpr int BUTTON_STEPS = 5;  // 80 pixels
constexpr int LABEL_COLOUR = 0;

enum Button : int { NONE, AUTOBUY, BUY, AUTOSELL, SELL, AUTOFLOW };

struct ButtonPlace {
    int x, y;
    const char* label;
};
// In the order a click tests them.
constexpr ButtonPlace AUTOBUY_AT{0, 0, "AUTOBUY"};
constexpr ButtonPlace BUY_AT{0, 16, "BUY"};
constexpr ButtonPlace AUTOSELL_AT{80, 0, "AUTOSELL"};
constexpr ButtonPlace SELL_AT{80, 16, "SELL"};
constexpr ButtonPlace AUTOFLOW_AT{176, 0, "AUTOFLOW"};

int button(Window* w, int x, int y, const ButtonPlace& b, bool pressed) {
    return unit_button(w, x + b.x, y + b.y, BUTTON_STEPS, b.label, LABEL_COLOUR, pressed);
}

std::uint16_t flags_of(Ref<Unit> tank) {
    const Unit* u = get(tank);
    return u ? u->flags : 0;
}

// Draws (or tests, in order) the buttons; answers the first one hit.
Button tank_buttons(Window* w, Ref<Unit> tank, int x, int y) {
    const std::uint16_t f = flags_of(tank);
    if (button(w, x, y, AUTOBUY_AT, (f & UF_AUTOBUY) != 0)) return AUTOBUY;
    if (button(w, x, y, BUY_AT, false)) return BUY;
    if (button(w, x, y, AUTOSELL_AT, (f & UF_AUTOSELL) != 0)) return AUTOSELL;
    if (button(w, x, y, SELL_AT, false)) return SELL;
    if ((f & UF_HAS_AUTOFLOW) && autoflow_button(w, tank, x + AUTOFLOW_AT.x, y + AUTOFLOW_AT.y))
        return AUTOFLOW;
    return NONE;
}

void toggle(Ref<Unit> tank, std::uint16_t flag) {
    Unit* u = get(tank);
    u->flags = static_cast<std::uint16_t>(u->flags ^ flag);
}

// The buttons again in draw mode, so their pressed look follows the flags.
void redraw_buttons(Window* w, Ref<Unit> tank, int x, int y) {
    paint_mode = PAINT_DRAW;
    hit_flag = 0;
    tank_buttons(w, tank, x, y);
}

}  // namespace

void tank_window_routine(Window* w, Ref<Unit> tank, int x, int y, int mode) {
    if (!(mode & UW_FULL) || !get(tank)) return;
    switch (tank_buttons(w, tank, x, y)) {
        case AUTOBUY:
            toggle(tank, UF_AUTOBUY);
            redraw_buttons(w, tank, x, y);
            break;
        case BUY:
            // A purchase of the crude tank changes the crude charged: the
            // crude unit's cuts follow at once, not at the next changed flow.
            tank_buy(tank);
            network_evaluate();
            refresh_unit_windows(REFRESH_ALL);
            break;
        case AUTOSELL:
            toggle(tank, UF_AUTOSELL);
            redraw_buttons(w, tank, x, y);
            break;
        case SELL:
            tank_sell(tank);
            break;
        case AUTOFLOW:
            network_evaluate();
            paint_mode = PAINT_DRAW;
            hit_flag = 0;
            unit_window_draw(w, tank, x, y, UW_BARS);
            redraw_buttons(w, tank, x, y);
            break;
        case NONE:
            break;
    }
}

int autoflow_button(Window* w, Ref<Unit> unit, int x, int y) {
    const bool on = (flags_of(unit) & UF_AUTOFLOW) != 0;
    if (!unit_button(w, x, y, BUTTON_STEPS, AUTOFLOW_AT.label, LABEL_COLOUR, on)) return 0;
    const UnitType* row = unit_type_of(unit);
    if (!row || !row->autoflow) return 0;
    row->autoflow(unit, on ? 0 : 1);
    return 1;
}

}  // namespace bh
