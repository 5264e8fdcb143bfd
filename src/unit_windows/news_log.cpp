// The news list and its "News" window. A line comes with its date when an
// accident starts or a tank runs over or empty; the window (if open) repaints
// then, never on a timer tick. A click on a line opens the report or the
// tank's window; the button at the top says whether accident reports still
// open over the player's work at Ultra and Max.
#include "unit_windows/news_log.h"

#include <algorithm>
#include <string>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "sim/clock.h"
#include "sim/date_text.h"
#include "sim/tanks.h"
#include "system/events.h"
#include "system/keys.h"
#include "ui/controls.h"
#include "unit_windows/unit_window.h"

namespace bh {

namespace {

constexpr const char* TITLE = "News";
constexpr int FLAGS = WF_CLOSE_BOX | WF_TITLE_BAR | WF_FILL | WF_TITLE_TEXT | WF_VSCROLL;
constexpr int COLOUR = 12;
constexpr int TEXT_COLOUR = 0;
constexpr int DATE_COLOUR = 1;
constexpr int CHAR_WIDTH = 8;
constexpr int WIDTH = 512;
constexpr int TITLE_HEIGHT = 16;

// The top row: the reports' button and what it means.
constexpr int BUTTON_X = 8, BUTTON_Y = 4, BUTTON_STEPS = 5;
constexpr const char* BUTTON_LABEL = "POP UP";
constexpr int BUTTON_TEXT_X = 96, BUTTON_TEXT_Y = 8;
constexpr const char* BUTTON_TEXT = "Accident reports open at Ultra and Max";
constexpr int RULE_Y = 24;

// The lines.
constexpr int FIRST_ROW_Y = 28;
constexpr int ROW_STEP = 16;
constexpr int BOTTOM_MARGIN = 8;
constexpr int MOST_ROWS = 16;
constexpr int DATE_X = 8;
constexpr int TEXT_X = 112;
constexpr std::size_t TEXT_CHARS = (WIDTH - TEXT_X) / CHAR_WIDTH;
constexpr const char* EMPTY_TEXT = "No news yet";

struct NewsLog {
    std::deque<NewsItem> items;
    int unseen = 0;
    bool pop_up = false;
    Window* window = nullptr;
    RowScroll scroll;
};
NewsLog g;

std::string today() {
    const SimClock& c = sim_clock();
    DateParts d;
    d.month = c.clock_month;
    d.day = c.clock_day;
    d.year = c.clock_year;
    return date_text(d);
}

void open_unit_named(const NewsItem& item) {
    if (const Ref<Unit> unit = find_unit_named(item.unit_name.c_str())) open_unit_window(unit);
}

int room_for_rows() {
    const int room = screen_height - MENU_BAR_HEIGHT - TITLE_HEIGHT - FIRST_ROW_Y - BOTTOM_MARGIN;
    return std::clamp(room / ROW_STEP, 1, MOST_ROWS);
}

void changed() {
    if (news_hooks().changed) news_hooks().changed();
}

void paint(Window* w) {
    win_set_origin(w, ORIGIN_CONTENT);
    const bool drawing = paint_mode == PAINT_DRAW;
    hit_flag = 0;
    if (unit_button(w, BUTTON_X, BUTTON_Y, BUTTON_STEPS, BUTTON_LABEL, TEXT_COLOUR, g.pop_up)) {
        g.pop_up = !g.pop_up;
        win_invalidate_content(w);
        return;
    }
    if (drawing) {
        draw_text(w, BUTTON_TEXT_X, BUTTON_TEXT_Y, BUTTON_TEXT, TEXT_COLOUR);
        draw_hline(w, 0, WIDTH, RULE_Y, TEXT_COLOUR);
    }
    RowScroll& s = g.scroll;
    s.rows = static_cast<int>(g.items.size());
    s.first = std::clamp(s.first, 0, row_scroll_last(s));
    for (int i = s.first, y = FIRST_ROW_Y; i < s.first + s.shown; ++i, y += ROW_STEP) {
        const bool there = i < s.rows;
        if (drawing) {
            draw_fill(w, 0, y, WIDTH, y + ROW_STEP - 1, COLOUR);
            if (!there) {
                if (i == 0) draw_text(w, TEXT_X, y + 4, EMPTY_TEXT, TEXT_COLOUR);
                continue;
            }
            const NewsItem& item = g.items[static_cast<std::size_t>(i)];
            draw_text(w, DATE_X, y + 4, item.date.c_str(), DATE_COLOUR);
            draw_text(w, TEXT_X, y + 4, item.text.substr(0, TEXT_CHARS).c_str(), TEXT_COLOUR);
        } else if (there) {
            draw_fill(w, 0, y, WIDTH, y + ROW_STEP - 1, COLOUR);
            if (take_hit()) {
                news_open_item(static_cast<std::size_t>(i));
                return;
            }
        }
    }
    if (drawing) win_set_scrollbar(w, false, row_scroll_thumb(s), true);
}

int handler(Window* w, int message, int a, int b) {
    switch (message) {
        case MSG_DRAW:
        case MSG_CLICK:
        case MSG_REDRAW:
            paint(w);
            return 0;
        case MSG_CLOSE:
            // Freed at the next repaint: the next Windows > News makes another.
            if (w == g.window) g.window = nullptr;
            return win_default_handler(w, message, a, b);
        case MSG_SCROLL_UP:
        case MSG_SCROLL_DOWN:
        case MSG_VSCROLL_SET:
        case MSG_KEY:
            // The wheel, the scroll bar and the arrow keys scroll a list that
            // does not fit.
            if (row_list_message(w, message, a, g.scroll)) return 0;
            return win_default_handler(w, message, a, b);
        default:
            return win_default_handler(w, message, a, b);
    }
}

void add(NewsItem item) {
    g.items.push_front(std::move(item));
    if (g.items.size() > NEWS_MOST_ITEMS) g.items.pop_back();
    if (g.window && win_is_open(g.window)) {
        // A list scrolled down keeps the lines it shows in place.
        if (g.scroll.first > 0) ++g.scroll.first;
        win_invalidate_content(g.window);
    } else {
        ++g.unseen;
    }
    changed();
}

}  // namespace

void news_add(const std::string& text, NewsOpener open, int arg) {
    NewsItem item;
    item.date = today();
    item.text = text;
    item.open = open;
    item.arg = arg;
    add(std::move(item));
}

void news_tank_alarm(Ref<Unit> tank, int status) {
    const Unit* u = get(tank);
    if (!u || (status != TANK_OVERFLOW && status != TANK_EMPTY)) return;
    NewsItem item;
    item.date = today();
    item.unit_name = text(u->name);
    item.text = (status == TANK_OVERFLOW ? "Overflow - " : "Empty - ") + item.unit_name;
    add(std::move(item));
}

const std::deque<NewsItem>& news_items() {
    return g.items;
}

int news_unseen() {
    return g.unseen;
}

void news_open_item(std::size_t index) {
    if (index >= g.items.size()) return;
    // A copy: what it opens may add a line (and move the list) first.
    const NewsItem item = g.items[index];
    if (item.open)
        item.open(item.arg);
    else
        open_unit_named(item);
}

bool news_reports_pop_up() {
    return g.pop_up;
}

void news_set_reports_pop_up(bool on) {
    g.pop_up = on;
    if (g.window) win_invalidate_content(g.window);
}

void news_window_open() {
    if (!g.window) {
        g.window = win_create(FLAGS, TITLE, COLOUR, &handler, 16, 32, 160, 160);
        g.scroll = RowScroll{};
    }
    g.scroll.shown = room_for_rows();
    const int height = FIRST_ROW_Y + ROW_STEP * g.scroll.shown + BOTTOM_MARGIN;
    win_set_margins(g.window, 0, 0, 0, 0);
    win_set_content_size(g.window, WIDTH, height);
    if (win_is_open(g.window)) {
        win_to_front(g.window);
    } else {
        win_centre(g.window, WIDTH, height);
        win_open(g.window);
    }
    win_invalidate(g.window);
    g.unseen = 0;
    changed();
}

Window* news_window() {
    return g.window;
}

NewsHooks& news_hooks() {
    static NewsHooks hooks;
    return hooks;
}

void news_log_reset() {
    g = NewsLog{};
}

}  // namespace bh
