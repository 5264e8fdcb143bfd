// External events: from time to time, while they are switched on, a fire at
// the crude unit, a fire at a gasoline product tank or a release of FCC
// catalyst. Each is announced by an "Accident Report" window and a message
// in the edit view's ticker; a fire burns on the plant picture for 50
// animation steps. Nothing in the simulation changes: the costs the reports
// name are text only.
#include "animation/anim_routines.h"
#include "animation/animation.h"
#include "base/random.h"
#include "record/recorder.h"
#include "system/rules.h"
#include "system/sound.h"
#include "ui/controls.h"
#include "ui/menu_hooks.h"
#include "ui/window.h"
#include "unit_windows/news_log.h"
#include "views/views.h"

namespace bh {

namespace {

using plant::TILE_SIZE;

EventState st;

constexpr int START_WAIT = 60;    // steps after switching on before the first accident
constexpr int REPLAY_WAIT = 180;  // steps between accidents while recording or playing
// While `event_steps` runs a tick's steps: whether its alarm sounded.
bool g_in_steps = false;
bool g_alarm_heard = false;
constexpr int EVENT_COUNT = 3;

// ---- The report windows ----

constexpr int REPORT_FLAGS = WF_CLOSE_BOX | WF_FILL | WF_TITLE_TEXT;  // 0x301
static_assert(REPORT_FLAGS == 0x301);
constexpr const char* REPORT_TITLE = "Accident Report";
// The report window on the screen, while `report_open` is set.
Window* g_report = nullptr;
constexpr int REPORT_COLOUR = 12;
constexpr int REPORT_X = 96, REPORT_Y = 112;
constexpr int TEXT_COLOUR = 0;

struct Line {
    int x, y;
    const char* text;
};

constexpr Line CRUDE_FIRE_LINES[] = {
    {80, 20, "Type:   Hot Oil Pump Leak and Fire"},
    {80, 36, "Where:  Crude Unit"},
    {32, 68, "Text:   Crude Unit heavy oil pump blows"},
    {32, 84, "        seal and sprays hot oil which ignites"},
    {32, 100, "        causing a fire."},
    {32, 132, "Cost:   Cleanup and repair $10000"},
    {32, 148, "Action: Refinery fire crew uses water fog"},
    {32, 164, "        to allow operators to isolate pump"},
    {32, 180, "        and stop flow of hot oil.  Unit is"},
    {32, 196, "        cleaned up, inspected for damage,"},
    {32, 212, "        repaired and restarted."},
};

constexpr Line TANK_FIRE_LINES[] = {
    {80, 20, "Type:   Gasoline Product Tank Fire"},
    {80, 36, "Where:  Gasoline Product Tank"},
    {32, 68, "Text:   Lightening struck a gasoline product tank"},
    {32, 84, "        setting off a fire around the floating"},
    {32, 100, "        roof seal."},
    {32, 132, "Cost:   $20,000 - $40,000"},
    {32, 148, "Action: Refinery fire crew hooks up foam truck"},
    {32, 164, "        to tank foam header and puts out fire."},
    {32, 180, "        Product in tank is transfered to"},
    {32, 196, "        another tank.  The tank roof is cleaned"},
    {32, 212, "        up and repaired and the tank is put back"},
    {32, 228, "        in service."},
};

constexpr Line CATALYST_LINES[] = {
    {80, 20, "Type:   FCC Unit Regenerator Upset"},
    {80, 36, "Where:  FCC Unit"},
    {32, 68, "Text:   A control instrument failure causes"},
    {32, 84, "        FCC Unit regenerator flue gas slide"},
    {32, 100, "        values (backpressure control value)"},
    {32, 116, "        to open causing regenerated FCC"},
    {32, 132, "        catalyst cloud to be carried over"},
    {32, 148, "        the refinery site downwind from the"},
    {32, 164, "        FCC Unit.  Catalyst is not toxic"},
    {32, 180, "        but is abrasive."},
    {32, 212, "Cost:   Replacement catalyst"},
    {32, 228, "Action: Operators get unit back on control."},
    {32, 244, "        Vehicles and buildings under dust  "},
    {32, 260, "        cloud have to be washed down along"},
    {32, 276, "        with roads and affected areas."},
    {32, 292, "        Catalyst washed into sewer and drain"},
    {32, 308, "        system is recovered and disposed of"},
    {32, 324, "        as a non-toxic sludge."},
};

// The flame picture, four times, at the top left of the fire reports.
constexpr plant::Point FLAME_PLACES[] = {{16, 16}, {16, 32}, {32, 16}, {32, 32}};

struct Report {
    int width, height;  // content size
    bool flames;
    const Line* lines;
    int line_count;
    const char* ticker;
};

template <std::size_t N>
constexpr Report report(int w, int h, bool flames, const Line (&lines)[N], const char* ticker) {
    return Report{w, h, flames, lines, static_cast<int>(N), ticker};
}

const Report REPORTS[EVENT_COUNT] = {
    report(448, 256, true, CRUDE_FIRE_LINES, "Fire has broken out in the Crude Unit"),
    report(448, 272, true, TANK_FIRE_LINES, "Fire has broken out a Gasoline Product Tank"),
    report(448, 368, false, CATALYST_LINES, "FCC Catalyst has been accidently released"),
};

void draw_report(Window* w, const Report& r) {
    win_set_origin(w, ORIGIN_CONTENT);
    hit_flag = 0;
    if (r.flames)
        for (const plant::Point& p : FLAME_PLACES) draw_picture(w, p.x, p.y, plant::PIC_FLAME);
    for (int i = 0; i < r.line_count; ++i)
        draw_text(w, r.lines[i].x, r.lines[i].y, r.lines[i].text, TEXT_COLOUR);
}

int report_handler(Window* w, int message, int a, int b, const Report& r) {
    switch (message) {
        case MSG_DRAW:
        case MSG_CLICK:
        case MSG_REDRAW:
            draw_report(w, r);
            return 0;
        case MSG_CLOSE:
            // Every way of closing (close box, Esc, Shift-F10) comes here.
            st.report_open = 0;
            if (w == g_report) g_report = nullptr;
            return win_default_handler(w, message, a, b);
        default:
            return win_default_handler(w, message, a, b);
    }
}

int crude_fire_handler(Window* w, int m, int a, int b) {
    return report_handler(w, m, a, b, REPORTS[0]);
}
int tank_fire_handler(Window* w, int m, int a, int b) {
    return report_handler(w, m, a, b, REPORTS[1]);
}
int catalyst_handler(Window* w, int m, int a, int b) {
    return report_handler(w, m, a, b, REPORTS[2]);
}

// A report left open, perhaps behind other windows, must not hide the next
// accident: the next report takes its place, in front of every window.
int open_report(int which, WindowHandler handler) {
    if (st.report_open && g_report) win_send(g_report, MSG_CLOSE, 0, 0);
    if (st.report_open) return 0;
    const Report& r = REPORTS[which];
    Window* w = win_create(REPORT_FLAGS, REPORT_TITLE, REPORT_COLOUR, handler, REPORT_X, REPORT_Y,
                           160, 160);
    win_set_margins(w, 0, 0, 0, 0);
    win_centre(w, r.width, r.height);
    st.report_open = 1;
    g_report = w;
    win_open(w);
    ticker_pending = r.ticker;
    return 1;
}

constexpr WindowHandler REPORT_HANDLERS[EVENT_COUNT] = {&crude_fire_handler, &tank_fire_handler,
                                                        &catalyst_handler};

// A line of the news list opens its accident's report, over whatever is
// open: the player asked for it.
void open_from_news(int which) {
    if (which >= 0 && which < EVENT_COUNT) open_report(which, REPORT_HANDLERS[which]);
}

// At the fast speeds a report would come over the player's work again and
// again: it waits in the news list, unless the player wants them all.
bool report_waits() {
    if (!rule_on(RULE_QUIET_REPORTS) || news_reports_pop_up()) return false;
    const int speed = menu_settings().speed_choice;
    return speed == SPEED_CHOICE_ULTRA || speed == SPEED_CHOICE_MAX;
}

// The accident's first step: its line in the news list, and its report.
void announce(int which) {
    if (rule_on(RULE_NEWS_LOG)) news_add(REPORTS[which].ticker, &open_from_news, which);
    if (report_waits()) {
        // The ticker tells of it as a report would, without the window.
        if (!st.report_open) ticker_pending = REPORTS[which].ticker;
        return;
    }
    open_report(which, REPORT_HANDLERS[which]);
}

// ---- The plant picture ----

void set_restore_pictures() {
    st.restore_picture = plant::event_cells[st.event].restore_picture;
    st.restore_picture_small = plant::event_cells[st.event].restore_picture_small;
}

int random_below(int n) {
    return static_cast<int>(std::int32_t{random15()} * n / 32768);
}

}  // namespace

EventState& event_state() {
    return st;
}

int report_crude_fire() {
    return open_report(0, &crude_fire_handler);
}
int report_tank_fire() {
    return open_report(1, &tank_fire_handler);
}
int report_catalyst() {
    return open_report(2, &catalyst_handler);
}

void event_step() {
    if (--st.countdown != 0) return;
    AnimFrame frame;
    const plant::EventCells& e = plant::event_cells[st.event];
    if (e.flames) {
        st.flame_phase = (st.flame_phase + 1) % plant::FLAME_FRAMES;
        for (int i = 0; i < 2; ++i)
            put_cell(e.cells[i].x / TILE_SIZE, e.cells[i].y / TILE_SIZE,
                     static_cast<unsigned>(plant::TILE_FLAME_FIRST +
                                           (i + st.flame_phase) % plant::FLAME_FRAMES));
    }
    if (st.steps_left == ACCIDENT_STEPS) {
        // Heard even when a report is already open and no new one comes;
        // once for the steps of one timer tick at Max speed, not a din.
        if (!g_alarm_heard) sound_alarm();
        if (g_in_steps) g_alarm_heard = true;
        announce(st.event >= 0 && st.event < EVENT_COUNT ? st.event : EVENT_COUNT - 1);
    }
    if (--st.steps_left == 0)
        event_stop();
    else
        st.countdown = 1;
    anim_changed = 1;
}

void event_steps(int n) {
    g_in_steps = true;
    g_alarm_heard = false;
    struct Done {
        ~Done() { g_in_steps = g_alarm_heard = false; }
    } done;
    while (n > 0) {
        if (st.countdown > n) {
            st.countdown -= n;
            return;
        }
        // Up to the step that acts: each one before it only counts down.
        n -= st.countdown;
        st.countdown = 1;
        event_step();
    }
}

void event_stop() {
    AnimFrame frame;
    st.steps_left = ACCIDENT_STEPS;
    const plant::EventCells& e = plant::event_cells[st.event];
    if (e.flames && st.restore_picture > 0) {
        const unsigned first = plant::picture_table[st.restore_picture].first_tile;
        for (int i = 0; i < 2; ++i)
            put_cell(e.cells[i].x / TILE_SIZE, e.cells[i].y / TILE_SIZE,
                     first + static_cast<unsigned>(i));
    }
    if (is_recording() || is_playing()) {
        // A recording and its playback see the same accidents.
        st.countdown = REPLAY_WAIT;
        st.event = (st.event + 1) % EVENT_COUNT;
    } else {
        st.countdown = 60 + random_below(600);
        st.event = random_below(EVENT_COUNT);
    }
    set_restore_pictures();
    ticker_pending = nullptr;
    anim_changed = 1;
}

void event_start() {
    st.countdown = START_WAIT;
    st.flame_phase = 0;
    st.event = 0;
    set_restore_pictures();
}

void accidents_reset() {
    st = EventState{};
    g_report = nullptr;
}

}  // namespace bh
