// The "Tank Status" window: opens by itself when a tank runs over or empty
// without automatic selling or buying, lists the overflowing tanks under
// "Emergency" and the empty ones under "Urgent", and closes by itself when
// the last listed tank is back to normal. It has no close box and ignores Esc
// and Shift-F10, so only the tank status list decides when it goes.
//
// It grows with its list, as far as the screen below the menu bar allows;
// a list longer than that scrolls under a scroll bar, so every listed tank
// can be seen at 640 x 350 as well.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "sim/tanks.h"
#include "system/events.h"
#include "system/keys.h"
#include "system/rules.h"
#include "ui/controls.h"
#include "unit_windows/unit_window.h"

namespace bh {

Window* tank_status_window = nullptr;

namespace {

constexpr const char* TITLE = "Tank Status";
constexpr int FIRST_X = 16, FIRST_Y = 16, FIRST_SIZE = 16;
constexpr int COLOUR = 12;

constexpr int TITLE_HEIGHT = 16;
constexpr int FIRST_LINE = 8;
constexpr int LINE_STEP = 16;
constexpr int HEADING_X = 8;
constexpr int LABEL_X = 24;
constexpr int NAME_X = 104;
constexpr int CHAR_WIDTH = 8;
constexpr int TEXT_COLOUR = 0;

struct Group {
    int status;
    const char* heading;
    int heading_colour;
    const char* label;
};
// Drawn in this order.
constexpr Group GROUPS[] = {
    {TANK_OVERFLOW, "Emergency", TANK_STATUS_EMERGENCY_COLOUR, "Overflow -"},
    {TANK_EMPTY, "Urgent", TANK_STATUS_URGENT_COLOUR, "Empty    -"},
};

// One line of the window: a group's heading, or a listed tank.
struct Line {
    const Group* group;
    Ref<Unit> tank;  // null for the heading
};

std::vector<Line> lines() {
    const TankStatusList& list = tank_status_list();
    std::vector<Line> out;
    for (const Group& g : GROUPS) {
        bool first = true;
        for (int i = 0; i < list.count; ++i) {
            const TankStatusEntry& e = list.entries[i];
            if (e.status != g.status) continue;
            if (first) {
                out.push_back(Line{&g, Ref<Unit>::null()});
                first = false;
            }
            out.push_back(Line{&g, e.tank});
        }
    }
    return out;
}

// The lines the window shows when it scrolls: what the screen below the menu
// bar holds under the title, with the list's margins above and below.
int room_for_lines() {
    const int room = screen_height - MENU_BAR_HEIGHT - TITLE_HEIGHT - 2 * FIRST_LINE;
    return std::max(room / LINE_STEP, 1);
}

RowScroll g_scroll;

void draw_list(Window* w) {
    const std::vector<Line> all = lines();
    const int first = std::clamp(g_scroll.first, 0, static_cast<int>(all.size()));
    const int end = std::min(static_cast<int>(all.size()),
                             g_scroll.shown > 0 ? first + g_scroll.shown : static_cast<int>(all.size()));
    int y = FIRST_LINE;
    for (int i = first; i < end; ++i, y += LINE_STEP) {
        const Line& l = all[static_cast<std::size_t>(i)];
        if (!l.tank) {
            draw_text(w, HEADING_X, y, l.group->heading, l.group->heading_colour);
            continue;
        }
        const Unit* tank = get(l.tank);
        draw_text(w, LABEL_X, y, l.group->label, TEXT_COLOUR);
        draw_text(w, NAME_X, y, tank ? text(tank->name) : "", TEXT_COLOUR);
    }
}

// Sizes the window for its list: at least as the list first opened it, as
// tall as its lines need, and with a scroll bar once they need more than the
// screen has room for. The window keeps its place unless that would carry it
// off the screen or over the menu bar.
void fit_window(Window* w) {
    const int n = static_cast<int>(lines().size());
    const int room = room_for_lines();
    const bool scrolls = n > room;
    g_scroll.rows = n;
    g_scroll.shown = scrolls ? room : n;
    g_scroll.first = std::clamp(g_scroll.first, 0, row_scroll_last(g_scroll));

    const std::uint16_t flags =
        static_cast<std::uint16_t>(scrolls ? TANK_STATUS_FLAGS | WF_VSCROLL : TANK_STATUS_FLAGS);
    const int height = std::max(TANK_STATUS_HEIGHT, LINE_STEP * g_scroll.shown + 2 * FIRST_LINE);
    // Wide enough for the longest name with a margin, so that no name runs
    // into the frame's edge.
    int width = TANK_STATUS_WIDTH;
    for (const Line& l : lines())
        if (const Unit* tank = get(l.tank))
            width = std::max(width, (NAME_X + CHAR_WIDTH * (static_cast<int>(std::strlen(text(tank->name))) + 1) + 15) & ~15);
    width = std::min(width, screen_width - (scrolls ? 16 : 0));
    const WinSize now = win_content_size(w);
    if (w->flags != flags || now.width != width || now.height != height) {
        w->flags = flags;
        win_set_content_size(w, width, height);
        const WinSize s = win_size(w);
        const int x = std::max(0, std::min<int>(w->x1, (screen_width - s.width) & ~15));
        const int y = std::max(MENU_BAR_HEIGHT, std::min<int>(w->y1, (screen_height - s.height) & ~15));
        if (x != w->x1 || y != w->y1) win_move(w, x, y);
    }
    win_set_scrollbar(w, false, row_scroll_thumb(g_scroll), false);
}

// The window the player is working in, when it is not the plant's picture:
// a new alarm does not come up over it.
Window* window_being_worked() {
    if (!rule_on(RULE_TANK_STATUS_BEHIND)) return nullptr;
    Window* top = win_top();
    if (!top || top == tank_status_window || top == background_window) return nullptr;
    if (unit_window_hooks().is_plant_view && unit_window_hooks().is_plant_view(top)) return nullptr;
    return top;
}

}  // namespace

void tank_status_show() {
    Window* worked = window_being_worked();
    if (!tank_status_window) {
        tank_status_window = win_create(TANK_STATUS_FLAGS, TITLE, COLOUR, tank_status_handler,
                                        FIRST_X, FIRST_Y, FIRST_SIZE, FIRST_SIZE);
        win_centre(tank_status_window, TANK_STATUS_WIDTH, TANK_STATUS_HEIGHT);
        g_scroll = RowScroll{};
        fit_window(tank_status_window);
        if (worked)
            win_open_below(tank_status_window, worked);
        else
            win_open(tank_status_window);
    } else if (!worked) {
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
        fit_window(tank_status_window);
        win_invalidate(tank_status_window);
    }
}

Ref<Unit> tank_status_tank_at(int sx, int sy) {
    Window* w = tank_status_window;
    if (!w) return Ref<Unit>::null();
    const int saved_mode = w->origin_mode;
    win_set_origin(w, ORIGIN_CONTENT);
    const bool inside = sx >= w->clip_x1 && sx < w->clip_x2 && sy >= w->clip_y1 && sy < w->clip_y2;
    const int x = sx - w->origin_x, y = sy - w->origin_y;
    win_set_origin(w, saved_mode);
    if (!inside || y < FIRST_LINE || x < LABEL_X) return Ref<Unit>::null();
    const std::vector<Line> all = lines();
    const int shown = g_scroll.shown > 0 ? g_scroll.shown : static_cast<int>(all.size());
    const int row = (y - FIRST_LINE) / LINE_STEP;
    const int i = std::clamp(g_scroll.first, 0, static_cast<int>(all.size())) + row;
    if (row >= shown || i >= static_cast<int>(all.size())) return Ref<Unit>::null();
    return all[static_cast<std::size_t>(i)].tank;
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
        case MSG_SCROLL_UP:
        case MSG_SCROLL_DOWN:
        case MSG_VSCROLL_SET:
        case MSG_KEY:
            // The wheel, the scroll bar and the arrow keys scroll a list that
            // does not fit.
            if (row_list_message(w, message, a, g_scroll, true)) return 0;
            return win_default_handler(w, message, a, b);
        default:
            return win_default_handler(w, message, a, b);
    }
}

void tank_status_window_reset() {
    tank_status_window = nullptr;
    g_scroll = RowScroll{};
}

}  // namespace bh
