// The "Units", "Tanks" and "Streams" lists the map view's first three
// buttons open: a row per process unit, tank or stream with its rate, its
// capacity and how it stands (a tank also with the days until it runs full
// or empty at its present rate). A click on a heading sorts by that column
// (again: the other way round), the wheel and the scroll bar move the rows,
// and a click on a row opens the unit's window (a stream's: the unit it
// leaves). The rows are read from the plant at every paint, so a list never
// names a unit of a scenario that has been replaced; the flow step marks the
// open lists for a repaint once a step, the animation ticks never do.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "sim/tanks.h"
#include "system/events.h"
#include "system/keys.h"
#include "ui/controls.h"
#include "unit_windows/unit_window.h"
#include "views/views.h"

namespace bh {

namespace {

constexpr int LIST_FLAGS = WF_CLOSE_BOX | WF_TITLE_BAR | WF_FILL | WF_TITLE_TEXT | WF_VSCROLL;
constexpr int LIST_COLOUR = 12;
constexpr int TEXT_COLOUR = 0;
constexpr int SORTED_COLOUR = 4;  // the heading the rows are sorted by
constexpr int RULE_COLOUR = 0;
constexpr int CHAR_WIDTH = 8;
constexpr int HEADING_Y = 4;
constexpr int FIRST_ROW_Y = 24;
constexpr int ROW_STEP = 16;
constexpr int BOTTOM_MARGIN = 8;  // with the rows, a height of whole 16-pixel steps
constexpr int TITLE_HEIGHT = 16;
constexpr int MOST_ROWS = 16;  // a taller list scrolls even on the big screen
constexpr int MAX_COLUMNS = 6;

struct Column {
    const char* heading;
    int x;
    int chars;
    bool number;  // right-aligned, sorted largest first
};

struct ListLayout {
    const char* title;
    int columns;
    Column column[MAX_COLUMNS];
    int width;
};

constexpr ListLayout LAYOUTS[PLANT_LIST_COUNT] = {
    {"Units",
     4,
     {{"Unit", 8, 22, false},
      {"Rate", 192, 8, true},
      {"Capacity", 272, 8, true},
      {"Status", 352, 8, false}},
     432},
    {"Tanks",
     6,
     {{"Tank", 8, 18, false},
      {"Level", 160, 8, true},
      {"Capacity", 232, 8, true},
      {"Rate", 304, 8, true},
      {"Days", 384, 9, false},
      {"Status", 464, 8, false}},
     544},
    {"Streams",
     6,
     {{"Stream", 8, 12, false},
      {"From", 112, 14, false},
      {"To", 232, 14, false},
      {"Rate", 352, 8, true},
      {"Capacity", 424, 8, true},
      {"Status", 504, 8, false}},
     576},
};

struct ListState {
    Window* window = nullptr;
    int sort_column = 0;
    bool reversed = false;
    RowScroll scroll;
};
ListState g_lists[PLANT_LIST_COUNT];

std::string whole(double v) {
    if (!std::isfinite(v)) return "-";
    char s[32];
    std::snprintf(s, sizeof s, "%.0f", v);
    return s;
}

const char* unit_name(Ref<Unit> u) {
    const Unit* unit = get(u);
    return unit ? text(unit->name) : "";
}
// A stream's end by its short name; a tank, which has none, by its name.
const char* end_name(Ref<Unit> u) {
    const Unit* unit = get(u);
    if (!unit) return "";
    const char* abbrev = text(unit->abbrev);
    return abbrev && *abbrev ? abbrev : text(unit->name);
}

// How a rate stands against its capacity.
const char* rate_status(double rate, double capacity) {
    if (!(rate > 0)) return "Idle";
    if (capacity > 0 && rate >= capacity * 0.999) return "Full";
    return "Running";
}

// A process unit's capacity: what its feed, the first stream it takes in, can carry.
double feed_capacity(Ref<Unit> u) {
    for (const Port& p : unit_ports(u)) {
        if (!(p.flags & PF_IN)) continue;
        if (const Stream* s = get(p.stream)) return s->capacity;
    }
    return 0;
}

// Flows in less flows out: what a tank gains a day.
double tank_net_rate(Ref<Unit> tank) {
    double net = 0;
    for (const Port& p : unit_ports(tank)) {
        const Stream* s = get(p.stream);
        if (!s) continue;
        if (p.flags & PF_IN) net += s->flow;
        else if (p.flags & PF_OUT) net -= s->flow;
    }
    return net;
}

const char* tank_status_word(Ref<Unit> tank) {
    const TankStatusList& list = tank_status_list();
    for (int i = 0; i < list.count; ++i) {
        if (!(list.entries[i].tank == tank)) continue;
        return list.entries[i].status == TANK_OVERFLOW ? "Overflow" : "Empty";
    }
    const Unit* t = get(tank);
    const std::uint16_t flags = t ? t->flags : 0;
    if (flags & UF_AUTOSELL) return "Autosell";
    if (flags & UF_AUTOBUY) return "Autobuy";
    return "Normal";
}

Ref<Material> stream_material(Ref<Stream> s) {
    const Stream* stream = get(s);
    if (!stream) return Ref<Material>::null();
    for (Ref<Unit> end : {stream->source, stream->dest})
        for (const Port& p : unit_ports(end))
            if (p.stream == s) return p.material;
    return Ref<Material>::null();
}

}  // namespace

int text_order(const std::string& a, const std::string& b) {
    // Letters whatever their case: "iC4 Tank" between "HSR" and "Jet A".
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::vector<PlantListRow> plant_list_rows(int list) {
    std::vector<PlantListRow> rows;
    const RefineryRecord* root = the_refinery();
    if (!root || list < 0 || list >= PLANT_LIST_COUNT) return rows;
    constexpr double NONE = std::numeric_limits<double>::infinity();
    if (list == PLANT_LIST_STREAMS) {
        for (Ref<Stream> r = root->streams; r; r = get(r)->next) {
            const Stream* s = get(r);
            const Material* m = get(stream_material(r));
            const double flow = s->flow, capacity = s->capacity;
            PlantListRow row;
            row.unit = s->source ? s->source : s->dest;
            row.cells = {m ? text(m->name) : "", end_name(s->source), end_name(s->dest),
                         whole(flow), whole(capacity), rate_status(flow, capacity)};
            row.keys = {0, 0, 0, flow, capacity, 0};
            rows.push_back(std::move(row));
        }
        return rows;
    }
    for (Ref<Unit> r = root->units; r; r = get(r)->next) {
        const Unit* u = get(r);
        if (list == PLANT_LIST_UNITS && u->kind == KIND_PROCESS) {
            const double rate = u->throughput, capacity = feed_capacity(r);
            PlantListRow row;
            row.unit = r;
            row.cells = {unit_name(r), whole(rate), whole(capacity), rate_status(rate, capacity)};
            row.keys = {0, rate, capacity, 0};
            rows.push_back(std::move(row));
        } else if (list == PLANT_LIST_TANKS && u->kind == KIND_TANK) {
            const std::span<UnitParameter> params = unit_params(r);
            const double level = params.empty() ? 0 : params[0].value;
            const double low = params.empty() ? 0 : params[0].low;
            const double high = params.empty() ? 0 : params[0].high;
            const double net = tank_net_rate(r);
            // Days until the tank runs full (rising) or down to its low
            // level (falling) at today's rate.
            double days = NONE;
            std::string when = "-";
            if (net > 0) {
                days = std::max(0.0, (high - level) / net);
                when = whole(std::floor(days)) + " full";
            } else if (net < 0) {
                days = std::max(0.0, (level - low) / -net);
                when = whole(std::floor(days)) + " empty";
            }
            PlantListRow row;
            row.unit = r;
            row.cells = {unit_name(r), whole(level),    whole(high),
                         whole(net),   when,            tank_status_word(r)};
            row.keys = {0, level, high, net, days, 0};
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

void plant_list_sort(std::vector<PlantListRow>& rows, int list, int column, bool reversed) {
    if (list < 0 || list >= PLANT_LIST_COUNT) return;
    const ListLayout& layout = LAYOUTS[list];
    if (column < 0 || column >= layout.columns) return;
    const bool number = layout.column[column].number;
    const auto c = static_cast<std::size_t>(column);
    // Numbers largest first, texts from A; a second click turns either round.
    // Days read soonest first, the rows with none at the end.
    const bool days = list == PLANT_LIST_TANKS && column == 4;
    std::stable_sort(rows.begin(), rows.end(),
                     [c, number, days, reversed](const PlantListRow& a, const PlantListRow& b) {
                         bool before;
                         bool after;
                         if (number || days) {
                             const bool high_first = number && !days;
                             before = high_first ? a.keys[c] > b.keys[c] : a.keys[c] < b.keys[c];
                             after = high_first ? b.keys[c] > a.keys[c] : b.keys[c] < a.keys[c];
                         } else {
                             const int cmp = text_order(a.cells[c], b.cells[c]);
                             before = cmp < 0;
                             after = cmp > 0;
                         }
                         return reversed ? after : before;
                     });
}

namespace {

int list_of(const Window* w) {
    for (int i = 0; i < PLANT_LIST_COUNT; ++i)
        if (g_lists[i].window == w) return i;
    return -1;
}

// As many rows as the screen below the menu bar holds, and never more than
// MOST_ROWS.
int room_for_rows() {
    const int room = screen_height - MENU_BAR_HEIGHT - TITLE_HEIGHT - FIRST_ROW_Y - BOTTOM_MARGIN;
    return std::clamp(room / ROW_STEP, 1, MOST_ROWS);
}

void draw_cell(Window* w, const Column& c, int y, const std::string& s, int colour) {
    const int n = std::min(static_cast<int>(s.size()), c.chars);
    const int x = c.number ? c.x + CHAR_WIDTH * (c.chars - n) : c.x;
    draw_textn(w, x, y, s.c_str(), n, colour);
}

// Draws the list, or in a hit test finds what was clicked: a heading sorts,
// a row opens its unit's window. The same rectangles serve both.
void paint(Window* w, int list) {
    ListState& st = g_lists[list];
    const ListLayout& layout = LAYOUTS[list];
    win_set_origin(w, ORIGIN_CONTENT);
    const bool drawing = paint_mode == PAINT_DRAW;
    hit_flag = 0;
    std::vector<PlantListRow> rows = plant_list_rows(list);
    plant_list_sort(rows, list, st.sort_column, st.reversed);
    st.scroll.rows = static_cast<int>(rows.size());
    st.scroll.first = std::clamp(st.scroll.first, 0, row_scroll_last(st.scroll));

    for (int c = 0; c < layout.columns; ++c) {
        const Column& col = layout.column[c];
        const int x2 = col.x + CHAR_WIDTH * col.chars;
        if (drawing) {
            draw_fill(w, col.x, HEADING_Y, x2, HEADING_Y + ROW_STEP - 2, LIST_COLOUR);
            draw_cell(w, col, HEADING_Y, col.heading,
                      c == st.sort_column ? SORTED_COLOUR : TEXT_COLOUR);
        } else {
            draw_fill(w, col.x, HEADING_Y, x2, HEADING_Y + ROW_STEP - 2, LIST_COLOUR);
            if (take_hit()) {
                if (st.sort_column == c) st.reversed = !st.reversed;
                else st.reversed = false;
                st.sort_column = c;
                win_invalidate_content(w);
                return;
            }
        }
    }
    if (drawing) draw_hline(w, 0, layout.width, FIRST_ROW_Y - 4, RULE_COLOUR);

    const int end = std::min(st.scroll.rows, st.scroll.first + st.scroll.shown);
    for (int i = st.scroll.first, y = FIRST_ROW_Y; i < st.scroll.first + st.scroll.shown;
         ++i, y += ROW_STEP) {
        if (drawing) {
            draw_fill(w, 0, y, layout.width, y + ROW_STEP - 1, LIST_COLOUR);
            if (i >= end) continue;
            const PlantListRow& row = rows[static_cast<std::size_t>(i)];
            for (int c = 0; c < layout.columns; ++c)
                draw_cell(w, layout.column[c], y, row.cells[static_cast<std::size_t>(c)],
                          TEXT_COLOUR);
        } else if (i < end) {
            draw_fill(w, 0, y, layout.width, y + ROW_STEP - 1, LIST_COLOUR);
            if (take_hit()) {
                const Ref<Unit> unit = rows[static_cast<std::size_t>(i)].unit;
                if (unit) open_unit_window(unit);
                return;
            }
        }
    }
    if (drawing) win_set_scrollbar(w, false, row_scroll_thumb(st.scroll), true);
}

int list_handler(Window* w, int message, int a, int b) {
    const int list = list_of(w);
    if (list < 0) return win_default_handler(w, message, a, b);
    ListState& st = g_lists[list];
    switch (message) {
        case MSG_DRAW:
        case MSG_CLICK:
        case MSG_REDRAW:
            paint(w, list);
            return 0;
        case MSG_CLOSE:
            // Closing frees the window at the next repaint: the list forgets
            // it, and its button makes a new one.
            st.window = nullptr;
            return win_default_handler(w, message, a, b);
        case MSG_SCROLL_UP:
        case MSG_SCROLL_DOWN:
        case MSG_VSCROLL_SET:
        case MSG_KEY:
            // The wheel, the scroll bar and the arrow keys scroll a list that
            // does not fit.
            if (row_list_message(w, message, a, st.scroll)) return 0;
            return win_default_handler(w, message, a, b);
        default:
            return win_default_handler(w, message, a, b);
    }
}

}  // namespace

void plant_list_open(int list) {
    if (list < 0 || list >= PLANT_LIST_COUNT) return;
    ListState& st = g_lists[list];
    const ListLayout& layout = LAYOUTS[list];
    if (!st.window) {
        st.window = win_create(LIST_FLAGS, layout.title, LIST_COLOUR, &list_handler, 16, 32, 160, 160);
        st.scroll = RowScroll{};
    }
    st.scroll.shown = room_for_rows();
    const int height = FIRST_ROW_Y + ROW_STEP * st.scroll.shown + BOTTOM_MARGIN;
    win_set_margins(st.window, 0, 0, 0, 0);
    win_set_content_size(st.window, layout.width, height);
    if (win_is_open(st.window)) {
        win_to_front(st.window);
    } else {
        win_centre(st.window, layout.width, height);
        win_open(st.window);
    }
    win_invalidate(st.window);
}

Window* plant_list_window(int list) {
    return list >= 0 && list < PLANT_LIST_COUNT ? g_lists[list].window : nullptr;
}

void plant_lists_changed() {
    for (const ListState& st : g_lists)
        if (st.window && win_is_open(st.window)) win_invalidate_content(st.window);
}

void plant_lists_reset() {
    for (ListState& st : g_lists) st = ListState{};
}

}  // namespace bh
