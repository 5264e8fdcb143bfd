#include "shell/first_start.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "record/recorder.h"
#include "sim/model.h"
#include "store/store.h"
#include "ui/controls.h"
#include "ui/window.h"
#include "views/views.h"

namespace bh {

namespace {

// The note's look is that of a recording's notes: a box on the dialog fill.
constexpr int NOTE_FLAGS = WF_FILL | WF_TITLE_TEXT;
constexpr const char* NOTE_TITLE = "Getting started";
constexpr int NOTE_COLOUR = 12;
constexpr int TEXT_COLOUR = 0;
constexpr int HINT_COLOUR = 13;
// The first line points at the Crude Unit, on the side the note leaves it.
constexpr const char* POINT_LEFT = "<- the Crude Unit (CRUDE)";
constexpr const char* POINT_RIGHT = "   the Crude Unit (CRUDE) ->";
constexpr std::array<const char*, 5> NOTE_LINES = {
    "The refinery stands idle.",
    "Click the Crude Unit to open it,",
    "then drag its crude feed marker",
    "to the right: crude flows, tanks",
    "fill, the reports come alive.",
};
constexpr const char* CLOSE_LINE = "(click this note to close it)";
constexpr int LINE_HEIGHT = 16;
constexpr int NOTE_WIDTH = 36 * 8;
constexpr int NOTE_HEIGHT = (static_cast<int>(NOTE_LINES.size()) + 4) * LINE_HEIGHT + 16;

Window* g_note = nullptr;
const char* g_pointer = nullptr;  // the pointing line, none when no view shows the unit
// The scenario the note was opened over: another one loaded takes it away.
std::uint32_t g_generation = 0;

int note_handler(Window* w, int message, int a, int b) {
    switch (message) {
        case MSG_DRAW:
        case MSG_REDRAW: {
            win_set_origin(w, ORIGIN_CONTENT);
            const int first = g_pointer ? 2 : 0;
            if (g_pointer) draw_text(w, 16, 8, g_pointer, TEXT_COLOUR);
            for (std::size_t i = 0; i < NOTE_LINES.size(); ++i)
                draw_text(w, 16, 8 + LINE_HEIGHT * (first + static_cast<int>(i)), NOTE_LINES[i],
                          TEXT_COLOUR);
            draw_text(w, 16, 8 + LINE_HEIGHT * (first + static_cast<int>(NOTE_LINES.size()) + 1),
                      CLOSE_LINE, HINT_COLOUR);
            hit_flag = 0;
            return 0;
        }
        case MSG_CLICK:
            // Anywhere on the note closes it.
            hit_flag = 0;
            win_send(w, MSG_CLOSE, 0, 0);
            return 0;
        case MSG_CLOSE:
            if (w == g_note) g_note = nullptr;
            return win_default_handler(w, message, a, b);
        default:
            return win_default_handler(w, message, a, b);
    }
}

// Where the Crude Unit's picture is on the screen: in the edit view when it
// shows it, else on the map view; false when neither does.
bool crude_unit_on_screen(WinRect& out) {
    const RefineryRecord* root = the_refinery();
    const Unit* u = root ? get(root->unit_refs[UREF_CRUDE_UNIT]) : nullptr;
    if (!u) return false;
    struct ViewScale {
        Window* view;
        int scale;
    };
    for (const ViewScale v : {ViewScale{edit_view, 1}, ViewScale{map_view, 4}}) {
        if (!v.view || !win_is_open(v.view)) continue;
        const int saved = v.view->origin_mode;
        win_set_origin(v.view, ORIGIN_CONTENT);
        const WinRect r{v.view->origin_x + u->map_rect[0] / v.scale, v.view->origin_y + u->map_rect[1] / v.scale,
                        v.view->origin_x + u->map_rect[2] / v.scale, v.view->origin_y + u->map_rect[3] / v.scale};
        const bool seen = r.x1 >= v.view->clip_x1 && r.x2 <= v.view->clip_x2 && r.y1 >= v.view->clip_y1 &&
                          r.y2 <= v.view->clip_y2;
        win_set_origin(v.view, saved);
        if (seen) {
            out = r;
            return true;
        }
    }
    return false;
}

}  // namespace

void first_start_note_open() {
    if (g_note) return;
    Window* w = win_create(NOTE_FLAGS, NOTE_TITLE, NOTE_COLOUR, &note_handler, 0, 0, 16, 16);
    win_set_margins(w, 0, 0, 0, 0);
    win_set_content_size(w, NOTE_WIDTH, NOTE_HEIGHT);
    const WinSize s = win_size(w);
    // Right of the unit, or left of it when there is no room; the screen's
    // middle when no view shows it.
    WinRect unit{};
    int x = (screen_width - s.width) / 2, y = (screen_height - s.height) / 2;
    g_pointer = nullptr;
    if (crude_unit_on_screen(unit)) {
        const bool right = unit.x2 + 16 + s.width <= screen_width;
        x = right ? unit.x2 + 16 : unit.x1 - 16 - s.width;
        y = unit.y1;
        g_pointer = right ? POINT_LEFT : POINT_RIGHT;
    }
    // On the 16-pixel grid, as every window: the views repaint what a window
    // uncovers in whole tiles, and a window between tiles left strips of
    // another part of the plant above and below it.
    x = std::clamp(x, 0, std::max(0, screen_width - s.width)) & ~15;
    y = std::max(16, std::clamp(y, 16, std::max(16, screen_height - s.height)) & ~15);
    win_move(w, x, y);
    g_note = w;
    g_generation = store().generation();
    win_open(w);
}

Window* first_start_note() { return g_note; }

void first_start_note_check() {
    if (!g_note) return;
    // Its work is done once crude flows; another scenario loaded is not the
    // idle refinery it speaks of.
    const RefineryRecord* root = the_refinery();
    const Ref<Unit> crude_unit = root ? root->unit_refs[UREF_CRUDE_UNIT] : Ref<Unit>::null();
    const std::span<Port> ports = crude_unit ? unit_ports(crude_unit) : std::span<Port>{};
    const Stream* feed = ports.empty() ? nullptr : get(ports[0].stream);
    const bool runs = feed && feed->flow > 0;
    if (is_recording() || is_playing() || runs || store().generation() != g_generation)
        win_send(g_note, MSG_CLOSE, 0, 0);
}

void first_start_reset() { g_note = nullptr; }

}  // namespace bh
