#include "shell/tooltip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>

#include "gfx/clip_list.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "record/recorder.h"
#include "shell/menu_bar.h"
#include "sim/model.h"
#include "system/events.h"
#include "system/rules.h"
#include "ui/controls.h"
#include "ui/window.h"
#include "unit_windows/unit_window.h"
#include "views/views.h"

namespace bh {

namespace {

constexpr int POINTER_SIZE = 16;
constexpr int GAP = 2;

struct TooltipState {
    // Set by a move of the pointer, cleared by any other input: a name waits
    // for the pointer to be brought somewhere and left there, not for where
    // start-up put it or for a rest after a click, a key or the wheel.
    bool armed = false;
    int x = -1, y = -1;  // where the pointer rests
    int still = 0;       // ticks it has rested there
    std::string text;    // shown when not empty
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
TooltipState st;

// Under today's rules; and a playback made before them leaves the screen as
// those rules drew it.
bool tooltips_on() {
    return rule_drawn(RULE_TOOLTIPS);
}

// Under the rules that brought the clock's and the tanks' names.
bool more_tooltips_on() {
    return rule_drawn(RULE_MORE_TOOLTIPS);
}

// A tank's name and how full it is: "Crude Oil Tank: 41250 of 75000 (55%)".
std::string tank_tip(Ref<Unit> tank) {
    const Unit* u = get(tank);
    if (!u) return {};
    const std::span<UnitParameter> params = unit_params(tank);
    if (params.empty()) return text(u->name);
    const double level = params[0].value, capacity = params[0].high;
    char figures[80];
    if (capacity > 0 && std::isfinite(level) && std::isfinite(capacity))
        std::snprintf(figures, sizeof figures, ": %.0f of %.0f (%.0f%%)", level, capacity,
                      100.0 * std::clamp(level / capacity, 0.0, 1.0));
    else
        std::snprintf(figures, sizeof figures, ": %.0f", std::isfinite(level) ? level : 0.0);
    return text(u->name) + std::string(figures);
}

// A stream by its material and its ends, and its flow: "LSR gaso, Crude Unit
// to LSR Tank: 2500 of 30000 BPOD".
std::string stream_tip(const StreamBar& bar) {
    const Stream* s = get(bar.stream);
    if (!s) return {};
    const Material* m = get(bar.material);
    const int uom = m ? m->uom : 0;
    const Ref<Unit> source = s->source, dest = s->dest;
    const double flow = s->flow, capacity = s->capacity;
    const Unit* from = get(source);
    const Unit* to = get(dest);
    char figures[80];
    std::snprintf(figures, sizeof figures, ": %.0f of %.0f", std::isfinite(flow) ? flow : 0.0,
                  std::isfinite(capacity) ? capacity : 0.0);
    const std::string word = uom_word(uom);
    return std::string(m ? text(m->name) : "stream") + ", " + (from ? text(from->name) : "?") +
           " to " + (to ? text(to->name) : "?") + figures + (word.empty() ? "" : " " + word);
}

// The name of what lies under the pointer: a unit window's neighbour box, or
// a unit's picture in the edit view or the map, in the top window (under
// today's rules in any window); the clock, a tank's gauge or a Tank Status
// line.
std::string name_under(int x, int y) {
    Window* w = win_at(x, y);
    const bool more = more_tooltips_on();
    if (!w || (!more && w != win_top())) return {};
    if (more) {
        if (w == screen_window) return menu_bar_tip(x, y);
        Ref<Unit> tank = tank_gauge_at(w, x, y);
        if (!tank && w == tank_status_window) tank = tank_status_tank_at(x, y);
        if (tank) return tank_tip(tank);
        const StreamBar bar = stream_bar_at(w, x, y);
        if (bar.stream) return stream_tip(bar);
    }
    Ref<Unit> unit = neighbour_box_at(w, x, y);
    if (!unit) unit = plant_unit_under(w, x, y);
    const Unit* u = get(unit);
    return u ? text(u->name) : "";
}

// Drawn straight onto the screen, over every window: below the pointer, or
// above it where the screen ends, never over it.
void draw_tooltip() {
    draw_screen_note(st.x1, st.y1, st.x2, st.y2, st.text.c_str(), false);
    // Drawn again only once something else is drawn over it.
    overlay_watch(st.x1, st.y1, st.x2 - 1, st.y2 - 1);
}

void show(const std::string& name) {
    st.text = name;
    // Text stands on whole 8-pixel cells: the box does too, a cell wider
    // than its name on either side.
    const int width = 8 * static_cast<int>(name.size()) + 16, height = 16;
    const int x = std::clamp(st.x & ~7, 0, std::max(0, screen_width - width));
    int y = st.y + POINTER_SIZE + GAP;
    if (y + height > screen_height) y = st.y - GAP - height;
    y = std::max(y, MENU_BAR_HEIGHT);
    st.x1 = x;
    st.y1 = y;
    st.x2 = x + width;
    st.y2 = y + height;
    draw_tooltip();
}

}  // namespace

void tooltip_pointer_moved() {
    st.armed = true;
    // A move to where the pointer already rests is no move.
    if (mouse_x == st.x && mouse_y == st.y) return;
    tooltip_hide();
    st.x = mouse_x;
    st.y = mouse_y;
    st.still = 0;
}

void tooltip_input() {
    tooltip_hide();
    st.armed = false;
    st.still = 0;
}

void tooltip_tick() {
    if (!st.armed) return;
    if (mouse_x != st.x || mouse_y != st.y) {
        tooltip_hide();
        st.x = mouse_x;
        st.y = mouse_y;
        st.still = 0;
        return;
    }
    if (st.still < TOOLTIP_DELAY_TICKS) ++st.still;
    if (st.still < TOOLTIP_DELAY_TICKS || !tooltips_on()) return;
    const std::string name = name_under(st.x, st.y);
    if (name != st.text) tooltip_hide();
    // Drawn again when a window's refresh painted over it.
    if (!name.empty() && (name != st.text || overlay_touched())) show(name);
}

void tooltip_hide() {
    if (st.text.empty()) return;
    st.text.clear();
    overlay_unwatch();
    // What it covered is painted again by the windows below it.
    win_invalidate_all();
}

const std::string& tooltip_text() { return st.text; }

void tooltip_reset() {
    st = TooltipState{};
    overlay_unwatch();
}

}  // namespace bh
