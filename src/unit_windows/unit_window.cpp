// The unit window: the unit's picture in the middle, a row per connected input
// on the left and per connected output on the right (a flow bar, pipe stubs
// and the unit at the other end), its shown parameters as bars, and whatever
// its unit-type window routine adds. One drawing routine draws it, hit-tests a
// click on it and refreshes its bars and gauges after every flow step.
#include "unit_windows/unit_window.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "sim/sim_hooks.h"
#include "store/store.h"
#include "system/events.h"
#include "system/fatal.h"
#include "system/keys.h"
#include "system/rules.h"
#include "system/sound.h"
#include "system/trace.h"
#include "ui/controls.h"
#include "ui/fields.h"
#include "ui/help.h"
#include "unit_windows/news_log.h"
#include "units/unit_routines.h"

namespace bh {

namespace {

// Layout of the content, in content pixels.
constexpr int FIRST_ROW = 32;  // top of the first port row
constexpr int ROW_STEP = 32;
constexpr int BAR_WIDTH = 80;
constexpr int IN_NEIGHBOUR_X = 16;
constexpr int IN_BAR_X = 96;
constexpr int CENTRE_X = 192;   // left edge of the unit's picture
constexpr int OUT_BAR_DX = 24;  // from the output column
constexpr int OUT_NEIGHBOUR_DX = 128;
constexpr int BAR_DIVISIONS = 10;
constexpr int TANK_PICTURE_W = 48;
constexpr int TANK_PICTURE_H = 32;
constexpr int FIRST_WINDOW_X = 32;
constexpr int FIRST_WINDOW_Y = 32;
constexpr int FIRST_WINDOW_SIZE = 160;

constexpr int NAME_BYTES = 48;

// What a unit window keeps: the unit it shows, the scenario that unit belongs
// to, and its own copy of the title (the unit's name lives in the store,
// which a load replaces).
struct OpenWindow {
    Window* window = nullptr;
    Ref<Unit> unit{0};
    std::uint32_t generation = 0;
    std::uint32_t token = 0;
    char title[NAME_BYTES] = {};
    // The neighbour boxes its last drawing put up, from the frame's top left
    // corner, so that the name under a still pointer can be told.
    struct Box {
        int x1, y1, x2, y2;
        Ref<Unit> unit;
    };
    std::vector<Box> boxes;
    std::vector<Box> gauges;  // the tanks' gauges, the same way
    struct Bar {
        int x1, y1, x2, y2;
        StreamBar bar;
    };
    std::vector<Bar> bars;  // the streams' flow bars
};

// The flows of a unit's streams as a press found them.
struct HeldFlow {
    Stream* stream;
    double flow, dflow;
};
using HeldFlows = std::vector<HeldFlow>;

// A second press on the same bar this soon after the first, and this near
// it, is a double-click (about half a second, as the desktop's).
constexpr std::uint64_t DOUBLE_CLICK_TICKS = 9;
constexpr int DOUBLE_CLICK_NEAR = 4;
// The typed rate's field stands over the bar's figure ("%7ld" and a space).
constexpr int RATE_FIELD_CHARS = 8;
constexpr int RATE_FIELD_DX = -16;

// The last press on a flow bar, for telling a double-click.
struct BarPress {
    std::uint32_t token = 0;  // the window's
    std::uint32_t generation = 0;
    Ref<Stream> stream{0};
    std::uint64_t tick = 0;
    WinPoint at;
    HeldFlows before;  // the unit's flows before it
};

struct UnitWindows {
    std::vector<std::unique_ptr<OpenWindow>> open;
    UnitWindowSlot table[UNIT_WINDOW_SLOTS] = {};
    std::uint32_t next_token = 1;
    std::unique_ptr<BarPress> press;  // the last press on a flow bar
};
UnitWindows g;

OpenWindow* record_of(const Window* w) {
    if (!w) return nullptr;
    for (const auto& r : g.open)
        if (r->window == w) return r.get();
    return nullptr;
}

bool is_current(const OpenWindow* r) {
    return r && r->generation == store().generation();
}

// Forgets the window: out of the table and the list, closed and queued for
// freeing. The unit is not touched (the caller does that when it may).
void drop_window(Window* w) {
    for (UnitWindowSlot& s : g.table)
        if (s.window == w) {
            s = UnitWindowSlot{};
            break;
        }
    // The record may still be read until the next repaint pass frees it.
    static const char no_title[] = "";
    w->title = no_title;
    w->user_data = nullptr;
    std::erase_if(g.open, [w](const auto& r) { return r->window == w; });
    win_close(w);
    win_free_later(w);
    if (unit_window_hooks().closed) unit_window_hooks().closed();
}

// A number bound for "%7ld" or a pixel count: NaN is 0, and anything beyond
// 32 bits is held at the nearest end.
long clamp_long(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<long>(std::clamp(std::trunc(v), lo, hi));
}

// w × part / range, truncated and held to [0, w]; range must be finite and
// positive.
int scaled(int width, double part, double range) {
    if (!(part > 0)) return 0;
    if (part >= range) return width;
    const int v = static_cast<int>(static_cast<double>(width) * part / range);
    return std::clamp(v, 0, width);
}

int material_colour(Ref<Material> m) {
    const Material* mat = get(m);
    return mat ? mat->colour & 15 : UW_BLACK;
}

int material_uom(Ref<Material> m) {
    const Material* mat = get(m);
    return mat ? mat->uom : 0;
}

const char* material_name(Ref<Material> m) {
    const Material* mat = get(m);
    return mat ? text(mat->name) : "";
}

// A tank's level and capacity (its parameter 0).
struct Fill {
    double level = 0;
    double capacity = 0;
};
Fill tank_fill(Ref<Unit> tank) {
    const std::span<UnitParameter> params = unit_params(tank);
    if (params.empty()) return {};
    return {params[0].value, params[0].high};
}

bool is_tank(Ref<Unit> unit) {
    const Unit* u = get(unit);
    return u && u->kind == KIND_TANK;
}

WinSize centre_picture_size(const Unit* u) {
    if (u->kind == KIND_TANK) return {TANK_PICTURE_W, TANK_PICTURE_H};
    if (u->kind == KIND_MANIFOLD && u->picture == 0) return {16, 0};
    return picture_size(u->picture);
}

// Keeps where a drawing put a tank's gauge (from the frame's top left
// corner), so that the name under a still pointer can be told.
void note_gauge(Window* w, Ref<Unit> tank, int x, int bottom, double capacity) {
    if (paint_mode != PAINT_DRAW) return;
    OpenWindow* rec = record_of(w);
    if (!rec) return;
    const TankIconSize size = tank_icon_size(capacity > 0 ? capacity : 0);
    const int gx = x + w->origin_x - w->x1, gy = bottom - size.height + w->origin_y - w->y1;
    std::erase_if(rec->gauges,
                  [gx, gy](const OpenWindow::Box& b) { return b.x1 == gx && b.y1 == gy; });
    rec->gauges.push_back(OpenWindow::Box{gx, gy, gx + size.width + 1, gy + size.height + 1, tank});
}

// Keeps where a drawing put a stream's flow bar, as note_gauge does.
void note_bar(Window* w, Ref<Stream> stream, Ref<Material> material, int x, int y, int height) {
    if (paint_mode != PAINT_DRAW) return;
    OpenWindow* rec = record_of(w);
    if (!rec) return;
    const int bx = x + w->origin_x - w->x1, by = y + w->origin_y - w->y1;
    std::erase_if(rec->bars, [bx, stream](const OpenWindow::Bar& b) {
        return b.x1 == bx && b.bar.stream == stream;
    });
    rec->bars.push_back(OpenWindow::Bar{bx, by, bx + BAR_WIDTH, by + height, {stream, material}});
}

// The neighbour at the other end of a row: a tank's gauge or another unit's
// box. Answers whether a hit test found it.
bool draw_neighbour(Window* w, Ref<Unit> other, int x, int row_top, int colour, int mode) {
    hit_flag = 0;
    if (is_tank(other)) {
        if (mode & UW_GAUGES) {
            const Fill f = tank_fill(other);
            tank_gauge(w, x, row_top + 32, f.capacity, f.level, colour);
            note_gauge(w, other, x, row_top + 32, f.capacity);
        }
    } else if (mode & UW_FULL) {
        unit_box(w, x, row_top + 4, other);
    }
    return take_hit() != 0;
}

HeldFlows hold_flows(Ref<Unit> unit) {
    HeldFlows held;
    for (const Port& p : unit_ports(unit))
        if (Stream* s = get(p.stream)) held.push_back({s, s->flow, s->dflow});
    return held;
}

void put_back(const HeldFlows& held) {
    for (const HeldFlow& k : held) {
        k.stream->flow = k.flow;
        k.stream->dflow = k.dflow;
    }
}

// What a bar's drag does with the value under the pointer, and a typed rate
// with the value typed: from the unit's flows as the press found them, the
// stream's demand (and flow) take the value and the network follows.
void set_bar_value(Ref<Unit> unit, Ref<Stream> stream, double value, const HeldFlows& held) {
    put_back(held);
    const StreamSetting setting{stream, value};
    set_stream_demands(unit, std::span<const StreamSetting>(&setting, 1));
}

// A refused value sounds two beeps and says why.
void refuse_rate(double capacity, int uom) {
    sound_beep();
    sound_beep();
    char why[80];
    const char* word = uom_word(uom);
    std::snprintf(why, sizeof why, "The rate must be from 0 to %ld%s%s", clamp_long(capacity),
                  *word ? " " : "", word);
    message_box(why);
}

// The rate typed over the bar's figure: Enter sets it as a drag to it would,
// Esc (or a press elsewhere) leaves the rate as it was. A rate the bar cannot
// show is refused.
void type_stream_rate(Window* w, Ref<Unit> unit, Ref<Stream> stream, int bx, int by, int h,
                      int uom) {
    const Stream* s = get(stream);
    if (!s) return;
    const std::int32_t shown = static_cast<std::int32_t>(clamp_long(s->dflow));
    std::int32_t typed = shown;
    win_set_origin(w, ORIGIN_CONTENT);
    paint_mode = PAINT_DRAW;
    hit_flag = 0;
    const int answer = edit_field(w, bx + RATE_FIELD_DX, by + h + 2, RATE_FIELD_CHARS, &shown,
                                  &typed, FIELD_INT32, true);
    // The Esc that ended it stays queued: it must not close the window too.
    if (answer == EDIT_ESCAPE && peek_event(EV_KEY) == EV_KEY && key_code == KEY_ESC)
        take_event(EV_KEY);
    if (answer == EDIT_NEXT) {
        const double capacity = get(stream)->capacity;
        if (typed < 0 || typed > capacity)
            refuse_rate(capacity, uom);
        else
            set_bar_value(unit, stream, typed, hold_flows(unit));
    }
    win_invalidate(w);
}

// Follows the pointer with a stream's bar until the button is released: the
// demand (and the flow) take the pointed value, the network is evaluated and
// the window's bars are drawn again at every move. Under today's rules a
// second press soon after the first one opens a field for the rate.
void drag_stream_bar(Window* w, Ref<Unit> unit, int x, int y, Ref<Stream> stream, int bx, int by,
                     int h, int colour, int uom);

void drag_stream_bar(Window* w, Ref<Unit> unit, int x, int y, Ref<Stream> stream, int bx, int by,
                     int h, int colour, int uom) {
    // Under today's rules every move starts again from the unit's flows as
    // the press found them, so the result depends only on where the bar is
    // let go and not on how many pointer moves the machine delivered on the
    // way (a manifold keeps its outlets' proportions from one evaluation to
    // the next).
    HeldFlows held;
    if (rule_on(RULE_BAR_WHERE_RELEASED)) held = hold_flows(unit);
    if (rule_on(RULE_TYPED_RATES)) {
        const OpenWindow* rec = record_of(w);
        const WinPoint at = win_pointer_pos(w);
        const std::uint64_t now = ticks_seen();
        const BarPress* last = g.press.get();
        if (rec && last && last->token == rec->token && last->generation == store().generation() &&
            last->stream == stream && now - last->tick <= DOUBLE_CLICK_TICKS &&
            std::abs(at.x - last->at.x) <= DOUBLE_CLICK_NEAR &&
            std::abs(at.y - last->at.y) <= DOUBLE_CLICK_NEAR) {
            // The first click of the two moved the rate: it goes back to
            // what it was, which the field then shows.
            put_back(last->before);
            network_evaluate();
            g.press.reset();
            while (button_still_down()) {
            }
            paint_mode = PAINT_DRAW;
            hit_flag = 0;
            unit_window_draw(w, unit, x, y, UW_BARS);
            type_stream_rate(w, unit, stream, bx, by, h, uom);
            paint_mode = PAINT_NONE;
            hit_flag = 0;
            return;
        }
        if (rec)
            g.press.reset(
                new BarPress{rec->token, store().generation(), stream, now, at, hold_flows(unit)});
    }
    do {
        Stream* s = get(stream);
        put_back(held);
        double v = s->dflow;
        bar_control(w, bx, by, BAR_WIDTH, h, 0, s->capacity, &v, s->flow, BAR_DIVISIONS, colour,
                    nullptr, true, true, uom);
        set_bar_value(unit, stream, v, held);
        paint_mode = PAINT_DRAW;
        hit_flag = 0;
        unit_window_draw(w, unit, x, y, UW_BARS);
        paint_mode = PAINT_NONE;
    } while (button_still_down());
    // Only a click (let go where it was pressed) can be a double-click's first.
    if (const BarPress* last = g.press.get()) {
        const WinPoint at = win_pointer_pos(w);
        if (std::abs(at.x - last->at.x) > DOUBLE_CLICK_NEAR ||
            std::abs(at.y - last->at.y) > DOUBLE_CLICK_NEAR)
            g.press.reset();
    }
}

void drag_parameter_bar(Window* w, Ref<Unit> unit, int x, int y, std::size_t index) {
    do {
        UnitParameter& p = unit_params(unit)[index];
        double v = p.value;
        const int bx = p.bar_rect[0], by = p.bar_rect[1] + 8;
        const int changed = bar_control(w, bx, by, p.bar_rect[2] - p.bar_rect[0], 8, p.low, p.high,
                                        &v, p.value, p.divisions, p.colour & 15,
                                        p.caption ? text(p.caption) : nullptr, true, true, 0);
        p.value = v;
        if (changed) {
            network_evaluate();
            paint_mode = PAINT_DRAW;
            hit_flag = 0;
            unit_window_draw(w, unit, x, y, UW_BARS);
        }
        paint_mode = PAINT_NONE;
    } while (button_still_down());
}

void draw_centre(Window* w, const Unit* u, Ref<Unit> unit, int x, WinSize pic, int rows, int mode) {
    const int x0 = x + CENTRE_X;
    if (u->kind == KIND_TANK) {
        if (!(mode & UW_GAUGES)) return;
        const std::span<Port> ports = unit_ports(unit);
        const int colour = ports.empty() ? UW_BLACK : material_colour(ports[0].material);
        const Fill f = tank_fill(unit);
        draw_hline(w, x0, x0 + 48, 60, colour);
        tank_gauge(w, x0, 64, f.capacity, f.level, colour);
        note_gauge(w, unit, x0, 64, f.capacity);
        draw_fill(w, x0 + 16, 18, x0 + 96, 26, UW_BACKGROUND);
        char line[32];
        std::snprintf(line, sizeof line, "Fill:%7ld", clamp_long(f.level));
        draw_text(w, x0 - 24, 18, line, UW_BLACK);
        std::snprintf(line, sizeof line, " Max:%7ld", clamp_long(f.capacity));
        draw_text(w, x0 - 24, 26, line, UW_BLACK);
        return;
    }
    if (!(mode & UW_FULL)) return;
    const int top = u->kind == KIND_MANIFOLD ? 48 : 32;
    if (u->picture != 0) draw_picture(w, x0, top, u->picture);
    draw_sunken(w, x0 - 2, top, x0 + pic.width + 2, 32 + rows);
}

}  // namespace

// ---- Opening and closing ----------------------------------------------------------------

int open_unit_window(Ref<Unit> unit) {
    Unit* u = get(unit);
    if (!u) return 0;
    if (u->window_open == 1) {
        if (Window* w = unit_window_of(unit)) {
            win_to_front(w);
            return 0;
        }
        // Marked open with no window behind it: open one now.
    }
    auto rec = std::make_unique<OpenWindow>();
    rec->unit = unit;
    rec->generation = store().generation();
    rec->token = g.next_token++;
    if (g.next_token == 0) g.next_token = 1;
    std::snprintf(rec->title, sizeof rec->title, "%s", text(u->name));

    Window* w = win_create(UNIT_WINDOW_FLAGS, rec->title, UW_BACKGROUND, unit_window_handler,
                           FIRST_WINDOW_X, FIRST_WINDOW_Y, FIRST_WINDOW_SIZE, FIRST_WINDOW_SIZE);
    rec->window = w;
    for (UnitWindowSlot& s : g.table)
        if (!s.window) {
            s = UnitWindowSlot{w, unit};
            break;
        }
    win_set_data(w, rec.get());
    u->window = rec->token;
    g.open.push_back(std::move(rec));

    // The content size, held so that the whole window stays on the screen
    // below the menu bar.
    const int cw = std::clamp(u->window_rect[2] - u->window_rect[0], 0, screen_width);
    const int ch = std::clamp(u->window_rect[3] - u->window_rect[1], 0,
                              std::max(0, screen_height - 16 - border_top(*w)));
    win_centre(w, cw, ch);
    win_open(w);
    u->window_open = 1;
    return 1;
}

void close_unit_window(Window* w) {
    OpenWindow* rec = record_of(w);
    if (!rec) return;
    if (is_current(rec)) {
        if (Unit* u = get(rec->unit)) {
            u->window = 0;
            u->window_open = 0;
        }
    }
    drop_window(w);
}

void close_all_unit_windows() {
    while (!g.open.empty()) close_unit_window(g.open.back()->window);
}

Window* unit_window_of(Ref<Unit> unit) {
    for (const auto& r : g.open)
        if (r->unit == unit && is_current(r.get())) return r->window;
    return nullptr;
}

Ref<Unit> unit_of_window(const Window* w) {
    const OpenWindow* rec = record_of(w);
    return is_current(rec) ? rec->unit : Ref<Unit>::null();
}

Ref<Unit> find_unit_named(const char* name) {
    const RefineryRecord* root = the_refinery();
    if (!root || !name) return Ref<Unit>::null();
    for (Ref<Unit> u = root->units; u; u = get(u)->next)
        if (std::strcmp(text(get(u)->name), name) == 0) return u;
    return Ref<Unit>::null();
}

void open_unit_window_named(const char* name) {
    const Ref<Unit> unit = find_unit_named(name);
    if (!unit) fatal_error("No unit named \"%s\" in this scenario\n", name);
    open_unit_window(unit);
}

std::span<const UnitWindowSlot, UNIT_WINDOW_SLOTS> unit_window_table() {
    return std::span<const UnitWindowSlot, UNIT_WINDOW_SLOTS>(g.table);
}

void unit_windows_reset() {
    g = UnitWindows{};
}

void refresh_open_unit_windows(int mode) {
    const int saved_mode = paint_mode;
    for (UnitWindowSlot& s : g.table) {
        if (!s.window) continue;
        Window* w = s.window;
        if (!is_current(record_of(w))) {
            // Left over from a replaced scenario: its unit is gone.
            drop_window(w);
            continue;
        }
        win_set_origin(w, ORIGIN_CONTENT);
        paint_mode = PAINT_DRAW;
        hit_flag = 0;
        unit_window_draw(w, s.unit, 0, 0, mode);
    }
    paint_mode = saved_mode;
    hit_flag = 0;
    if (mode != 0 && unit_window_hooks().refreshed) unit_window_hooks().refreshed();
    if (mode != 0 && unit_window_hooks().lists_refreshed) unit_window_hooks().lists_refreshed();
}

// ---- The handler and the drawing ----------------------------------------------------------

int unit_window_handler(Window* w, int message, int a, int b) {
    switch (message) {
        case MSG_CLOSE:
            close_unit_window(w);
            return 0;
        case MSG_DRAW:
        case MSG_CLICK:
        case MSG_REDRAW: {
            const OpenWindow* rec = record_of(w);
            if (!rec) return 0;
            if (!is_current(rec)) {
                drop_window(w);
                return 0;
            }
            win_set_origin(w, ORIGIN_CONTENT);
            unit_window_draw(w, rec->unit, 0, 0, UW_BARS | UW_GAUGES | UW_FULL);
            return 0;
        }
        case MSG_KEY:
            if (key_code == KEY_ESC) {
                close_unit_window(w);
                return 0;
            }
            return win_default_handler(w, message, a, b);
        default:
            return win_default_handler(w, message, a, b);
    }
}

void unit_window_draw(Window* w, Ref<Unit> unit, int x, int y, int mode) {
    const Unit* u = get(unit);
    if (!u || !w) return;
    const WinSize pic = centre_picture_size(u);

    if (const UnitType* row = unit_type_of(unit); row && row->window) {
        row->window(w, unit, x, y, mode);
        if (!record_of(w)) return;  // the routine closed the window
    }

    const std::span<Port> ports = unit_ports(unit);

    // Inputs.
    int r = y + FIRST_ROW;
    int n_in = 0;
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const Port& p = ports[i];
        if (!(p.flags & PF_IN)) continue;
        ++n_in;
        if (!p.stream) continue;
        const Ref<Stream> stream = p.stream;
        const Stream* s = get(stream);
        const Port* sender_port = far_port(&p);
        const Ref<Material> m = sender_port ? sender_port->material : p.material;
        const int colour = material_colour(m);
        const int h = flow_bar_height(s->capacity, m);
        const Ref<Unit> sender = s->source;

        if (mode & UW_BARS) {
            double v = s->dflow;
            hit_flag = 0;
            bar_control(w, x + IN_BAR_X, r + 32 - h, BAR_WIDTH, h, 0, s->capacity, &v, s->flow,
                        BAR_DIVISIONS, colour, nullptr, false, (p.flags & PF_MANUAL) != 0,
                        material_uom(p.material));
            note_bar(w, stream, m, x + IN_BAR_X, r + 32 - h, h);
            if (take_hit() && (p.flags & PF_MANUAL))
                drag_stream_bar(w, unit, x, y, stream, x + IN_BAR_X, r + 32 - h, h, colour,
                                material_uom(p.material));
        }
        const int sender_w =
            is_tank(sender) ? tank_icon_size(tank_fill(sender).capacity).width : 48;
        draw_hline(w, x + IN_NEIGHBOUR_X + sender_w, x + IN_BAR_X, r + 28, colour);
        draw_hline(w, x + IN_BAR_X + BAR_WIDTH, x + CENTRE_X, r + 28, colour);
        if (draw_neighbour(w, sender, x + IN_NEIGHBOUR_X, r, colour, mode)) {
            close_unit_window(w);
            open_unit_window(sender);
            paint_mode = PAINT_NONE;
            hit_flag = 0;
            return;
        }
        if (mode & UW_FULL) draw_text(w, x + IN_BAR_X, r + 24 - h, material_name(m), colour);
        r += ROW_STEP;
    }

    // Outputs.
    r = y + FIRST_ROW;
    const int X = x + pic.width + CENTRE_X;
    int n_out = 0;
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const Port& p = ports[i];
        if (!(p.flags & PF_OUT)) continue;
        ++n_out;
        if (!p.stream) continue;
        const Ref<Stream> stream = p.stream;
        const Stream* s = get(stream);
        const Ref<Material> m = p.material;
        const int colour = material_colour(m);
        const int h = flow_bar_height(s->capacity, m);
        const Ref<Unit> receiver = s->dest;

        if (mode & UW_FULL) draw_text(w, X + 16, r + 24 - h, material_name(m), colour);
        if (mode & UW_BARS) {
            double v = s->dflow;
            hit_flag = 0;
            bar_control(w, X + OUT_BAR_DX, r + 32 - h, BAR_WIDTH, h, 0, s->capacity, &v, s->flow,
                        BAR_DIVISIONS, colour, nullptr, false, (p.flags & PF_MANUAL) != 0,
                        material_uom(m));
            note_bar(w, stream, m, X + OUT_BAR_DX, r + 32 - h, h);
            if (take_hit() && (p.flags & PF_MANUAL))
                drag_stream_bar(w, unit, x, y, stream, X + OUT_BAR_DX, r + 32 - h, h, colour,
                                material_uom(m));
        }
        draw_hline(w, X, X + OUT_BAR_DX, r + 28, colour);
        draw_hline(w, X + OUT_BAR_DX + BAR_WIDTH, X + OUT_NEIGHBOUR_DX, r + 28, colour);
        if (draw_neighbour(w, receiver, X + OUT_NEIGHBOUR_DX, r, colour, mode)) {
            close_unit_window(w);
            open_unit_window(receiver);
            paint_mode = PAINT_NONE;
            hit_flag = 0;
            return;
        }
        r += ROW_STEP;
    }

    // The unit itself.
    const int rows = std::max(ROW_STEP * std::max(n_in, n_out), pic.height);
    draw_centre(w, u, unit, x, pic, rows, mode);

    // Parameters.
    if (!(mode & UW_BARS)) return;
    const std::span<UnitParameter> params = unit_params(unit);
    for (std::size_t i = 0; i < params.size(); ++i) {
        const UnitParameter& p = params[i];
        if (!(p.flags & PRM_SHOWN)) continue;
        const int x1 = p.bar_rect[0], y1 = p.bar_rect[1];
        draw_text(w, x1, y1, text(p.name), p.colour & 15);
        double v = p.value;
        hit_flag = 0;
        bar_control(w, x1, y1 + 8, p.bar_rect[2] - x1, 8, p.low, p.high, &v, p.value, p.divisions,
                    p.colour & 15, p.caption ? text(p.caption) : nullptr, false,
                    (p.flags & PRM_EDITABLE) != 0, 0);
        if (take_hit() && (p.flags & PRM_EDITABLE)) drag_parameter_bar(w, unit, x, y, i);
    }
}

// ---- Controls -------------------------------------------------------------------------------

int bar_control(Window* w, int x, int y, int width, int height, double low, double high,
                double* value, double shown, int divisions, int colour, const char* caption,
                bool interactive, bool marker, int uom) {
    const double range = high - low;
    // No range or no width: an empty bar that the pointer cannot move.
    const bool live = width > 0 && std::isfinite(range) && range > 0;

    if (interactive) {
        paint_mode = PAINT_DRAW;
        hit_flag = 0;
        if (!live || !value) return 0;
        const int px = std::clamp(win_pointer_pos(w).x, x, x + width);
        const double v = low + static_cast<double>(px - x) * range / width;
        const bool changed = v != *value;
        *value = v;
        if (!changed) return 0;
    }

    const int f = live ? scaled(width, shown - low, range) : 0;
    draw_fill(w, x, y, x + f, y + height, colour);
    if (f < width) draw_fill(w, x + f, y + 1, x + width, y + height - 1, UW_WHITE);
    draw_fill(w, x, y + height, x + width, y + height + 2, UW_BACKGROUND);
    draw_frame(w, x, y, x + width, y + height, colour);

    if (divisions > 2) {
        const int step = width / divisions;
        if (step > 0)
            for (int tx = x + step - 1; tx < x + width - 1; tx += step)
                draw_vline(w, tx, y + height, y + height + 2, colour);
    }

    draw_fill(w, x - 8, y + height + 2, x + width, y + height + 10, UW_BACKGROUND);
    if (caption) {
        draw_text(w, x - 16, y + height + 2, caption, colour);
    } else {
        char line[40];
        std::snprintf(line, sizeof line, "%7ld %s", clamp_long(shown), uom_word(uom));
        draw_text(w, x + width - 96, y + height + 2, line, colour);
    }

    draw_fill(w, x - 4, y, x, y + height + 2, UW_BACKGROUND);
    draw_fill(w, x + width, y, x + width + 8, y + height + 2, UW_BACKGROUND);

    if (marker && value) {
        const int mx = live ? scaled(width, *value - low, range) : 0;
        const int c = *value > shown ? UW_RED : UW_BLACK;
        draw_frame(w, x + mx - 4, y, x + mx + 4, y + height + 2, c);
        // On a bar of the marker's own colour (the crude's black, a red
        // cut) a white frame inside it keeps the marker in sight.
        if (c == (colour & 15) && height > 2)
            draw_frame(w, x + mx - 3, y + 1, x + mx + 3, y + height + 1, UW_WHITE);
    }
    return 1;
}

int flow_bar_height(double capacity, Ref<Material> material) {
    double c = capacity;
    switch (material_uom(material)) {
        case UOM_GAL:
            c = c / 42;
            break;
        case UOM_TON:
            trace('d', "%ld tons=", clamp_long(c));
            c = c * 2000 / 336;
            trace('d', "%ld flow\r\n", clamp_long(c));
            break;
        default:
            break;
    }
    struct Step {
        double at_least;
        int height;
    };
    static constexpr Step steps[] = {{96000, 16}, {84375, 15}, {73500, 14},
                                     {63375, 13}, {50000, 12}, {20000, 9},
                                     {10000, 7},  {5000, 5},   {2000, 4}};
    for (const Step& s : steps)
        if (c >= s.at_least) return s.height;
    return 3;
}

TankIconSize tank_icon_size(double capacity) {
    struct Step {
        double up_to;
        TankIconSize size;
    };
    static constexpr Step steps[] = {
        {5000, {16, 10}},   {10000, {16, 16}},  {20000, {20, 16}},  {30000, {24, 17}},
        {50000, {25, 28}},  {75000, {30, 28}},  {100000, {35, 28}}, {150000, {42, 28}},
        {200000, {48, 28}}, {250000, {56, 28}},
    };
    for (const Step& s : steps)
        if (capacity <= s.up_to) return s.size;
    return {60, 28};
}

void tank_gauge(Window* w, int x, int bottom, double capacity, double level, int colour) {
    // A tank that holds nothing (the natural gas tank: capacity 0; or a
    // capacity that is not a number) still shows an empty gauge of the
    // smallest size: a tank must be seen, and opened, from its neighbour.
    const bool holds = capacity > 0;
    const TankIconSize size = tank_icon_size(holds ? capacity : 0);
    const int h = size.height;
    const int f = holds ? scaled(h, level, capacity) : 0;
    draw_frame(w, x, bottom - h, x + size.width, bottom, colour);
    // White down to the filled part (the frame's bottom row when empty), so
    // no row keeps the picture of a higher level.
    const int white_end = f > 0 ? bottom - f : bottom - 1;
    if (bottom - h + 1 < white_end)
        draw_fill(w, x + 1, bottom - h + 1, x + size.width - 1, white_end, UW_WHITE);
    if (f > 0) draw_fill(w, x + 1, bottom - f, x + size.width - 1, bottom, colour);
}

void unit_box(Window* w, int x, int y, Ref<Unit> unit) {
    if (paint_mode == PAINT_DRAW) {
        if (OpenWindow* rec = record_of(w)) {
            const int bx = x + w->origin_x - w->x1, by = y + w->origin_y - w->y1;
            const auto same = [bx, by](const OpenWindow::Box& b) { return b.x1 == bx && b.y1 == by; };
            std::erase_if(rec->boxes, same);
            rec->boxes.push_back(OpenWindow::Box{bx, by, bx + 48, by + 28, unit});
        }
    }
    draw_panel(w, x, y, x + 48, y + 28, UW_BACKGROUND);
    draw_sunken(w, x, y, x + 48, y + 28);
    const Unit* u = get(unit);
    draw_text(w, x + 16, y + 16, u ? text(u->abbrev) : "", UW_BLACK);
}

namespace {

// The first of the places a unit window's last drawing put up (`places` of
// its record) that holds screen point (sx, sy), or null.
template <typename Place>
const Place* place_at(const Window* w, std::vector<Place> OpenWindow::*places, int sx, int sy) {
    const OpenWindow* rec = record_of(w);
    if (!rec || !is_current(rec)) return nullptr;
    const int x = sx - w->x1, y = sy - w->y1;
    for (const Place& p : rec->*places)
        if (x >= p.x1 && x < p.x2 && y >= p.y1 && y < p.y2) return &p;
    return nullptr;
}

}  // namespace

Ref<Unit> neighbour_box_at(const Window* w, int sx, int sy) {
    const OpenWindow::Box* b = place_at(w, &OpenWindow::boxes, sx, sy);
    return b ? b->unit : Ref<Unit>::null();
}

Ref<Unit> tank_gauge_at(const Window* w, int sx, int sy) {
    const OpenWindow::Box* b = place_at(w, &OpenWindow::gauges, sx, sy);
    return b ? b->unit : Ref<Unit>::null();
}

StreamBar stream_bar_at(const Window* w, int sx, int sy) {
    const OpenWindow::Bar* b = place_at(w, &OpenWindow::bars, sx, sy);
    return b ? b->bar : StreamBar{};
}

int unit_button(Window* w, int x, int y, int n, const char* label, int colour, bool pressed) {
    hit_flag = 0;
    if (pressed)
        draw_well(w, x, y, x + 16 * n, y + 16, UW_BACKGROUND);
    else
        draw_panel(w, x, y, x + 16 * n, y + 16, UW_BACKGROUND);
    draw_text(w, x + 8, y + 4, label, colour);
    return take_hit();
}

void unit_window_changed(Window* w, Ref<Unit> unit, int x, int y) {
    network_evaluate();
    paint_mode = PAINT_DRAW;
    hit_flag = 0;
    unit_window_draw(w, unit, x, y, UW_BARS | UW_GAUGES | UW_FULL);
    paint_mode = PAINT_NONE;
    hit_flag = 0;
}

void unit_help_routine(Window* w, Ref<Unit> unit, int x, int y, int mode) {
    if (!(mode & UW_FULL)) return;
    if (!unit_button(w, x, y, 3, "HELP", UW_BLACK, false)) return;
    char topic[NAME_BYTES];
    const Unit* u = get(unit);
    std::snprintf(topic, sizeof topic, "%s", u ? text(u->name) : "");
    show_help(topic);
    // The help window took events of its own: the pointer is no longer where
    // the click was, so the rest of this pass neither draws nor tests.
    paint_mode = PAINT_NONE;
    hit_flag = 0;
}

// ---- Start-up ---------------------------------------------------------------------------

namespace {

void refresh_hook(int mode) {
    refresh_open_unit_windows(mode);
}

void tank_alarm_news(Ref<Unit> tank, int status) {
    if (rule_on(RULE_NEWS_LOG)) news_tank_alarm(tank, status);
}

}  // namespace

UnitWindowHooks& unit_window_hooks() {
    static UnitWindowHooks hooks;
    return hooks;
}

void register_unit_windows() {
    sim_hooks().refresh_unit_windows = &refresh_hook;
    sim_hooks().tank_status_show = &tank_status_show;
    sim_hooks().tank_status_update = &tank_status_update;
    // A tank listed under "Emergency" is heard as well as seen.
    sim_hooks().tank_emergency = &sound_alarm;
    sim_hooks().tank_alarm = &tank_alarm_news;
    const std::span<UnitType, UNIT_TYPE_COUNT> rows = unit_types();
    for (int row = UT_REFORMER; row < UNIT_TYPE_COUNT; ++row) {
        UnitType& t = rows[static_cast<std::size_t>(row)];
        if (t.window) continue;
        t.window = row == UT_TANK ? &tank_window_routine : &unit_help_routine;
    }
}

}  // namespace bh
