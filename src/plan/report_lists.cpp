// The report list and the budget list, and the start-up wiring of the report
// windows into the menus and the simulation.
#include <algorithm>
#include <cstring>

#include "gfx/display.h"
#include "plan/reports.h"
#include "sim/sim_hooks.h"
#include "system/events.h"
#include "system/rules.h"
#include "ui/menu_hooks.h"
#include "ui/popup.h"
#include "unit_windows/unit_window.h"

namespace bh {

namespace {

constexpr const char* TRENDS_ENTRY = "Trends";

// The first `count` of `names` (all of them by default) as a list.
template <std::size_t N>
int choose(Window* w, int x, int y, int levels, const std::array<const char*, N>& names,
           std::size_t count = N) {
    PopupItem items[N];
    int longest = 0;
    for (std::size_t i = 0; i < count; ++i) {
        items[i].text = names[i];
        longest = std::max(longest, static_cast<int>(std::strlen(names[i])));
    }
    const WinPoint at = fit_on_screen(w, x, y, 8 * longest, 16 * static_cast<int>(count));
    return popup_list(w, at.x, at.y, levels, items, static_cast<int>(count), 0, 0);
}

}  // namespace

WinPoint fit_on_screen(const Window* w, int x, int y, int width, int height) {
    if (!w) return {x, y};
    // The list is drawn in w, so it shows only where w's area is on the
    // screen; keep it inside that, its left and top edges first when it is
    // larger.
    const int left = std::max(0, static_cast<int>(w->clip_x1));
    const int top = std::max(0, static_cast<int>(w->clip_y1));
    const int right = std::min(screen_width, static_cast<int>(w->clip_x2));
    const int bottom = std::min(screen_height, static_cast<int>(w->clip_y2));
    const int sx = x + w->origin_x, sy = y + w->origin_y;
    const int fx = std::max(left, std::min(sx, right - width));
    const int fy = std::max(top, std::min(sy, bottom - height));
    return {fx - w->origin_x, fy - w->origin_y};
}

void report_list(Window* w, int x, int y, int levels) {
    // The reports, then the history's plots.
    std::array<const char*, REPORT_COUNT + 1> names{};
    std::copy(REPORT_NAMES.begin(), REPORT_NAMES.end(), names.begin());
    names[REPORT_COUNT] = TRENDS_ENTRY;
    // A recording made before Trends existed played this list without it: Up
    // from the first entry still reaches the last report.
    const int choice =
        choose(w, x, y, levels, names,
               rule_on(RULE_TRENDS_ENTRY) ? names.size() : std::size_t{REPORT_COUNT});
    if (choice == REPORT_COUNT) trends_open();
    else if (choice >= 0) open_report(choice);
    win_invalidate(w);
}

void budget_list(Window* w, int x, int y, int levels) {
    const int choice = choose(w, x, y, levels, BUDGET_NAMES);
    if (choice >= 0) open_budget(choice);
    win_invalidate(w);
}

void register_plan_windows() {
    menu_hooks().evaluation = &report_list;
    menu_hooks().advisor = &advisor_open;
    menu_hooks().money = &money_open;
    menu_hooks().budget = &budget_list;
    unit_window_hooks().refreshed = &product_balance_changed;
    sim_hooks().history_changed = &trends_changed;
}

}  // namespace bh
