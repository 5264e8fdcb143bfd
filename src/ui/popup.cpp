#include "ui/popup.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "system/events.h"
#include "system/fatal.h"
#include "system/keys.h"
#include "system/rules.h"

namespace bh {

namespace {

struct SavedArea {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // screen pixels, x1 and x2 on byte edges
    int size = 0;                        // bytes
    std::uint8_t* data = nullptr;        // into the save buffer; null when put back
};

struct SavedAreaStack {
    std::array<SavedArea, SAVED_AREA_LEVELS> level{};
    int top = -1;        // -1 when empty
    int words_used = 0;  // running total in the buffer, in 16-bit words
    std::array<std::uint8_t, SAVED_AREA_BYTES> buffer{};
};

SavedAreaStack& areas() {
    static SavedAreaStack s;
    return s;
}

[[noreturn]] void saved_area_failure() {
    fatal_error("assertion error %d\r\n", ASSERT_SAVED_AREAS);
}

int text_length(const char* text) {
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

// Row i of the list, plain or highlighted.
void draw_row(Window* w, int x, int y, int width, int left_pad, const PopupItem& item, int i,
              bool highlighted) {
    const int top = y + 16 * i;
    draw_fill(w, x, top + 1, x + width, top + 15, highlighted ? 0 : 15);
    draw_text(w, x + left_pad, top + 4, item.text, highlighted ? 15 : 0);
}

}  // namespace

namespace {

// The screen rectangle an area of w's coordinates saves.
struct ScreenArea {
    int x1, y1, x2, y2, size;
};
ScreenArea screen_area(Window* w, int x1, int y1, int x2, int y2) {
    if (w) {
        x1 += w->origin_x;
        x2 += w->origin_x;
        y1 += w->origin_y;
        y2 += w->origin_y;
    }
    // Only what is on the screen can be saved and put back; whole bytes, so
    // that a list starting inside a byte gets all of its pixels back.
    x1 = std::clamp(x1, 0, screen_width);
    x2 = std::clamp(x2, x1, screen_width);
    y1 = std::clamp(y1, 0, screen_height);
    y2 = std::clamp(y2, y1, screen_height);
    x1 &= ~7;
    x2 = std::min((x2 + 7) & ~7, screen_width);
    return {x1, y1, x2, y2, ((x2 - x1) / 8) * (y2 - y1) * 4};
}

}  // namespace

namespace {

// The lists whose loops run, innermost last, in screen pixels; and whether
// the innermost one waits for the player (no dialog stands over it).
struct ListOnScreen {
    ScreenArea area;
    bool saved;  // its area is on the saved-area stack
};
std::array<ListOnScreen, SAVED_AREA_LEVELS> g_running{};
int g_running_count = 0;
bool g_list_waits = false;

// A list's loop from its first picture to its answer.
class RunningList {
   public:
    RunningList(Window* w, int x, int y, int width, int height, bool saved) {
        if (g_running_count >= SAVED_AREA_LEVELS) saved_area_failure();
        g_running[static_cast<std::size_t>(g_running_count++)] =
            ListOnScreen{screen_area(w, x, y, x + width, y + height), saved};
    }
    ~RunningList() { --g_running_count; }
    RunningList(const RunningList&) = delete;
    RunningList& operator=(const RunningList&) = delete;

    // The list's wait for the player, marked as such for a dialog that a
    // control key opens in it.
    int wait() const {
        const bool before = g_list_waits;
        g_list_waits = true;
        const int kind = wait_event(EV_MOUSE | EV_KEY);
        g_list_waits = before;
        return kind;
    }
};

}  // namespace

namespace {

// The menu bar's titles while one of its menus runs.
struct MenuTitles {
    bool active = false;
    std::array<WinRect, 8> titles{};
    int count = 0;
    int current = -1;
    int asked = -1;
    bool opener_pending = false;
    Window* top = nullptr;  // the top window when the menu opened

    int title_at(int x, int y) const {
        for (int i = 0; i < count; ++i) {
            const WinRect& r = titles[static_cast<std::size_t>(i)];
            if (x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2) return i;
        }
        return -1;
    }
};
MenuTitles g_menu_titles;

// The bar's titles when this list is one of its menu's chain under today's
// rules: a dialog opened from a menu has its own lists, which stay out of it.
MenuTitles* menu_chain() {
    MenuTitles& m = g_menu_titles;
    if (!m.active || m.count <= 0 || !rule_on(RULE_MENUS_SLIDE) || win_top() != m.top)
        return nullptr;
    return &m;
}

}  // namespace

void menu_titles_begin(const WinRect* titles, int count, int current) {
    MenuTitles& m = g_menu_titles;
    m = MenuTitles{};
    m.count = std::clamp(count, 0, static_cast<int>(m.titles.size()));
    for (int i = 0; i < m.count; ++i) m.titles[static_cast<std::size_t>(i)] = titles[i];
    m.current = current;
    m.top = win_top();
    m.active = true;
}

void menu_titles_end() {
    g_menu_titles = MenuTitles{};
}

int menu_title_asked() {
    return g_menu_titles.active ? g_menu_titles.asked : -1;
}

void menu_title_opened(int title) {
    g_menu_titles.current = title;
    g_menu_titles.asked = -1;
    g_menu_titles.opener_pending = true;
}

bool list_waits() { return g_list_waits; }

void set_list_waits(bool waits) { g_list_waits = waits; }

ListPictures take_list_pictures() {
    ListPictures kept;
    // Every list on the screen: those whose areas are saved (a menu left up
    // under its sub-list among them), then those that saved none.
    auto keep = [&](const ScreenArea& a) {
        if (a.size <= 0) return;
        ListPictures::Picture pic{a.x1, a.y1, a.x2, a.y2, std::vector<std::uint8_t>(
                                                              static_cast<std::size_t>(a.size))};
        scr_get_image(pic.bytes.data(), a.x1, a.y1, a.x2 - a.x1, a.y2 - a.y1);
        kept.pictures.push_back(std::move(pic));
    };
    const SavedAreaStack& s = areas();
    for (int i = 0; i <= s.top; ++i) {
        const SavedArea& a = s.level[static_cast<std::size_t>(i)];
        keep(ScreenArea{a.x1, a.y1, a.x2, a.y2, a.size});
    }
    for (int i = 0; i < g_running_count; ++i) {
        const ListOnScreen& l = g_running[static_cast<std::size_t>(i)];
        if (!l.saved) keep(l.area);
    }
    return kept;
}

void put_back_list_pictures(const ListPictures& kept) {
    for (const ListPictures::Picture& p : kept.pictures)
        scr_put_image(p.bytes.data(), p.x1, p.y1, p.x2 - p.x1, p.y2 - p.y1, p.x2 - p.x1);
}

int saved_area_bytes_free() {
    const SavedAreaStack& s = areas();
    if (s.top + 1 >= SAVED_AREA_LEVELS) return 0;
    return SAVED_AREA_BYTES - 2 * s.words_used;
}

int saved_area_size(Window* w, int x1, int y1, int x2, int y2) {
    return screen_area(w, x1, y1, x2, y2).size;
}

void save_area(Window* w, int x1, int y1, int x2, int y2) {
    SavedAreaStack& s = areas();
    if (s.top + 1 >= SAVED_AREA_LEVELS) saved_area_failure();
    const ScreenArea r = screen_area(w, x1, y1, x2, y2);
    x1 = r.x1;
    y1 = r.y1;
    x2 = r.x2;
    y2 = r.y2;
    const int size = r.size;
    if (s.words_used + size / 2 > SAVED_AREA_BYTES / 2) saved_area_failure();
    SavedArea& a = s.level[static_cast<std::size_t>(++s.top)];
    a = SavedArea{x1, y1, x2, y2, size, s.buffer.data() + 2 * s.words_used};
    s.words_used += size / 2;
    if (size > 0) scr_get_image(a.data, x1, y1, x2 - x1, y2 - y1);
}

int restore_areas(int n) {
    SavedAreaStack& s = areas();
    int size = 0;
    for (int i = 0; i < n && s.top >= 0; ++i) {
        SavedArea& a = s.level[static_cast<std::size_t>(s.top)];
        if (a.size > 0 && a.data)
            scr_put_image(a.data, a.x1, a.y1, a.x2 - a.x1, a.y2 - a.y1, a.x2 - a.x1);
        size = a.size;
        a.data = nullptr;
        s.words_used -= a.size / 2;
        --s.top;
    }
    return size;
}

void restore_all_areas() {
    restore_areas(SAVED_AREA_LEVELS);
}

int saved_area_levels() {
    return areas().top + 1;
}

void popup_reset() {
    g_menu_titles = MenuTitles{};
    g_running_count = 0;
    g_list_waits = false;
    SavedAreaStack& s = areas();
    s.level.fill(SavedArea{});
    s.top = -1;
    s.words_used = 0;
}

int popup_list(Window* w, int x, int y, int levels, const PopupItem* items, int count, int left_pad,
               int right_pad) {
    if (!items || count < 0) count = 0;
    MenuTitles* chain = menu_chain();
    // Another menu was asked for: the rest of this menu's chain comes down
    // without showing, and the bar puts back what the lists covered.
    if (chain && chain->asked >= 0) {
        paint_mode = PAINT_NONE;
        hit_flag = 0;
        return -1;
    }
    paint_mode = PAINT_DRAW;
    hit_flag = 0;

    int longest = 0;
    for (int i = 0; i < count; ++i) longest = std::max(longest, text_length(items[i].text));
    const int width = left_pad + 8 * longest + right_pad;
    const int height = 16 * count;
    if (levels >= 0) save_area(w, x, y, x + width, y + height);
    const RunningList running(w, x, y, width, height, levels >= 0);

    draw_fill(w, x, y, x + width, y + height, 15);
    int current = -1;
    for (int i = 0; i < count; ++i) {
        draw_fill(w, x, y + 16 * i, x + width, y + 16 * i + 16, 15);
        draw_text(w, x + left_pad, y + 16 * i + 4, items[i].text, items[i].disabled ? 12 : 0);
        if (current < 0 && !items[i].disabled) current = i;
    }
    auto enabled = [&](int i) { return i >= 0 && i < count && !items[i].disabled; };
    // The arrows' next entry. Under today's rules they pass over greyed
    // entries (and stay where they are when none is enabled).
    const bool skip_greyed = rule_on(RULE_ARROWS_SKIP_GREYED);
    auto step = [&](int from, int by) {
        if (!skip_greyed) {
            const int to = from + by;
            return to < 0 ? count - 1 : to >= count ? 0 : to;
        }
        int i = from;
        for (int n = 0; n < count; ++n) {
            i = ((i + by) % count + count) % count;
            if (enabled(i)) return i;
        }
        return from;
    };

    // Opened by a press on a title or a button, the list follows the press:
    // the release picks the entry under it, anywhere else it ends the list.
    // Under today's rules a release on the opener itself, before the pointer
    // has left it, is a click: the list stays open and waits, as one opened
    // with the button up does (from the keys, or an entry of a list before
    // it), for a click on an entry, or outside to cancel.
    HitRect opener = last_hit_rect();
    if (chain && chain->opener_pending) {
        const WinRect& t = chain->titles[static_cast<std::size_t>(chain->current)];
        opener = HitRect{t.x1, t.y1, t.x2, t.y2};
    }
    if (chain) chain->opener_pending = false;
    bool on_opener = rule_on(RULE_CLICK_OPENS_LISTS) && (mouse_buttons & MB_LEFT) &&
                     opener.holds(mouse_x, mouse_y);

    int previous = -1;
    int answer = -1;
    for (;;) {
        if (enabled(previous)) draw_row(w, x, y, width, left_pad, items[previous], previous, false);
        if (enabled(current)) draw_row(w, x, y, width, left_pad, items[current], current, true);
        draw_vline(w, x, y, y + height - 1, 0);
        draw_vline(w, x + width - 1, y, y + height - 1, 0);
        draw_hline(w, x, x + width, y, 0);
        draw_hline(w, x, x + width, y + height - 1, 0);

        // Wait until something changes what is shown, or the list ends.
        bool done = false;
        int next = current;
        while (!done && next == current) {
            const int kind = running.wait();
            if (kind == EV_MOUSE) {
                const WinPoint p = win_pointer_pos(w);
                const bool inside = p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
                const int row = inside ? (p.y - y) / 16 : -1;
                if (on_opener && !opener.holds(mouse_x, mouse_y)) on_opener = false;
                const int title = chain && !inside && (mouse_events & (MC_MOVED | MC_LEFT_PRESSED))
                                      ? chain->title_at(mouse_x, mouse_y)
                                      : -1;
                if (mouse_events & MC_LEFT_RELEASED) {
                    if (on_opener && !inside) {
                        on_opener = false;  // a click: the list stays open
                    } else {
                        answer = row;
                        done = true;
                    }
                } else if (title >= 0 && title != chain->current) {
                    chain->asked = title;
                    answer = -1;
                    done = true;
                } else if ((mouse_events & MC_MOVED) && inside) {
                    next = row;
                }
            } else if (kind == EV_KEY && key_count == 1) {
                if (key_code == KEY_ENTER) {
                    answer = current;
                    done = true;
                } else if (key_code == KEY_ESC) {
                    answer = -1;
                    done = true;
                } else if (key_code == KEY_UP && count > 0) {
                    next = step(current, -1);
                } else if (key_code == KEY_DOWN && count > 0) {
                    next = step(current, 1);
                } else if ((key_code == KEY_LEFT || key_code == KEY_RIGHT) && chain) {
                    const int by = key_code == KEY_LEFT ? -1 : 1;
                    chain->asked =
                        ((chain->current + by) % chain->count + chain->count) % chain->count;
                    answer = -1;
                    done = true;
                }
            }
        }
        if (done) break;
        previous = current;
        current = next;
    }

    if (screen_window) win_invalidate(screen_window);
    if (levels > 0) restore_areas(levels);
    paint_mode = PAINT_NONE;
    hit_flag = 0;
    return enabled(answer) ? answer : -1;
}

int popup_strings(Window* w, int x, int y, int levels, std::initializer_list<const char*> texts) {
    std::array<PopupItem, POPUP_STRINGS_MAX> items{};
    int count = 0;
    for (const char* t : texts) {
        if (!t || !*t) break;
        if (count >= POPUP_STRINGS_MAX) saved_area_failure();
        items[static_cast<std::size_t>(count++)] = PopupItem{t, 0};
    }
    return popup_list(w, x, y, levels, items.data(), count, 0, 0);
}

}  // namespace bh
