// The "Tank Status" window: opens by itself when a tank runs over or empty
// without automatic selling or buying, lists the overflowing tanks under
// "Emergency" and the empty ones under "Urgent", and closes by itself when
// the last listed tank is back to normal. It has no close box and ignores Esc
// and Shift-F10, so only the tank status list decides when it goes.
#include "gfx/draw.h"
#include "sim/tanks.h"
#include "unit_windows/unit_window.h"
#include "ui/controls.h"

namespace bh {

Window* tank_status_window = nullptr;

namespace {

constexpr const char* TITLE = "Tank Status";
constexpr int FIRST_X = 16, FIRST_Y = 16, FIRST_SIZE = 16;
constexpr int COLOUR = 12;

constexpr int FIRST_LINE = 8;
constexpr int LINE_STEP = 16;
constexpr int HEADING_X = 8;
constexpr int LABEL_X = 24;
constexpr int NAME_X = 104;
constexpr int TEXT_COLOUR = 0;

struct Group {
    int status;
    const char* heading;
    int heading_colour;
    const char* label;
};
// Drawn in this order.
constexpr Group GROUPS[] = {
    {TANK_OVERFLOW, "Emergency", 3, "Overflow -"},
    {TANK_EMPTY, "Urgent", 4, "Empty    -"},
};

void draw_list(Window* w) {
    const TankStatusList& list = tank_status_list();
    int y = FIRST_LINE;
    for (const Group& g : GROUPS) {
        bool first = true;
        for (int i = 0; i < list.count; ++i) {
            const TankStatusEntry& e = list.entries[i];
            if (e.status != g.status) continue;
            if (first) {
                draw_text(w, HEADING_X, y, g.heading, g.heading_colour);
                y += LINE_STEP;
                first = false;
            }
            const Unit* tank = get(e.tank);
            draw_text(w, LABEL_X, y, g.label, TEXT_COLOUR);
            draw_text(w, NAME_X, y, tank ? text(tank->name) : "", TEXT_COLOUR);
            y += LINE_STEP;
        }
    }
}

}  // namespace

void tank_status_show() {
    if (!tank_status_window) {
        tank_status_window = win_create(TANK_STATUS_FLAGS, TITLE, COLOUR, tank_status_handler,
                                        FIRST_X, FIRST_Y, FIRST_SIZE, FIRST_SIZE);
        win_centre(tank_status_window, TANK_STATUS_WIDTH, TANK_STATUS_HEIGHT);
        win_open(tank_status_window);
    } else {
        win_to_front(tank_status_window);
    }
    tank_status_update();
}

void tank_status_update() {
    if (!tank_status_window) return;
    if (tank_status_list().count == 0) {
        Window* w = tank_status_window;
        tank_status_window = nullptr;
        win_close(w);
        win_free_later(w);
    } else {
        win_invalidate(tank_status_window);
    }
}

int tank_status_handler(Window* w, int message, int a, int b) {
    switch (message) {
        case MSG_DRAW:
        case MSG_CLICK:
        case MSG_REDRAW:
            // A list emptied behind the window's back (a new scenario) closes it.
            if (w == tank_status_window && tank_status_list().count == 0) {
                tank_status_update();
                return 0;
            }
            win_set_origin(w, ORIGIN_CONTENT);
            draw_list(w);
            return 0;
        case MSG_CLOSE:
            // Esc and Shift-F10 arrive here: the window goes only by itself.
            return 0;
        default:
            return win_default_handler(w, message, a, b);
    }
}

void tank_status_window_reset() {
    tank_status_window = nullptr;
}

}  // namespace bh
