// External events: from time to time, while they are switched on, a fire at
// the crude unit, a fire at a gasoline product tank or a release of FCC
// catalyst. Each is announced by an "Accident Report" window and a message
// in the edit view's ticker; a fire burns on the plant picture for 50
// animation steps. Nothing in the simulation changes: the costs the reports
// name are text only.
//
// A challenge's fire is another matter: the simulation shuts the unit down
// for days and tells the screen through its hook; here it gets its report
// and burns on the picture until the simulation says it is out.
#include <string>
#include <vector>

#include "animation/anim_routines.h"
#include "animation/animation.h"
#include "base/random.h"
#include "record/recorder.h"
#include "sim/model.h"
#include "sim/sim_hooks.h"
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

// The report of the last challenge fire: its lines are made for its unit.
std::vector<std::string> g_fire_texts;
std::vector<Line> g_fire_lines;
std::string g_fire_ticker;
Report g_fire_report{};

int challenge_fire_handler(Window* w, int m, int a, int b) {
    return report_handler(w, m, a, b, g_fire_report);
}

// A report left open, perhaps behind other windows, must not hide the next
// accident: the next report takes its place, in front of every window.
int open_report(const Report& r, WindowHandler handler) {
    if (st.report_open && g_report) win_send(g_report, MSG_CLOSE, 0, 0);
    if (st.report_open) return 0;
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
    if (which >= 0 && which < EVENT_COUNT) open_report(REPORTS[which], REPORT_HANDLERS[which]);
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
    open_report(REPORTS[which], REPORT_HANDLERS[which]);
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
    return open_report(REPORTS[0], &crude_fire_handler);
}
int report_tank_fire() {
    return open_report(REPORTS[1], &tank_fire_handler);
}
int report_catalyst() {
    return open_report(REPORTS[2], &catalyst_handler);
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

// ---- A challenge's fire ----

namespace {

struct Burning {
    Ref<Unit> unit;
    plant::Point cells[2];  // picture pixels
    unsigned kept[2];       // the tiles the flames cover
    int phase = 0;
};
std::vector<Burning> g_burning;

// The two cells a unit's fire burns on: the crude unit's are the game's own
// fire's; another unit's the first two of the picture it was found at.
bool fire_cells(Ref<Unit> u, plant::Point (&cells)[2]) {
    const RefineryRecord* root = the_refinery();
    if (root && u == root->unit_refs[UREF_CRUDE_UNIT]) {
        cells[0] = plant::event_cells[0].cells[0];
        cells[1] = plant::event_cells[0].cells[1];
        return true;
    }
    const Unit* p = get(u);
    if (!p || (p->map_rect[2] <= p->map_rect[0] && p->map_rect[3] <= p->map_rect[1])) return false;
    const int x = p->map_rect[0] / TILE_SIZE * TILE_SIZE,
              y = p->map_rect[1] / TILE_SIZE * TILE_SIZE;
    cells[0] = {x, y};
    cells[1] = {x + TILE_SIZE, y};
    return true;
}

unsigned tile_at(const plant::Point& p) {
    const int c = p.x / TILE_SIZE, r = p.y / TILE_SIZE;
    if (c < 0 || r < 0 || c >= plant::MAP_COLUMNS || r * plant::MAP_COLUMNS + c >= plant::MAP_CELLS)
        return 0;
    return plant_map[r * plant::MAP_COLUMNS + c];
}

void draw_flames(Burning& b) {
    for (int i = 0; i < 2; ++i)
        put_cell(
            b.cells[i].x / TILE_SIZE, b.cells[i].y / TILE_SIZE,
            static_cast<unsigned>(plant::TILE_FLAME_FIRST + (i + b.phase) % plant::FLAME_FRAMES));
}

// A challenge fire's line in the news list opens the report of the last
// fire (the report's lines are made for one unit at a time).
void open_fire_from_news(int) {
    open_report(g_fire_report, &challenge_fire_handler);
}

void fire_report(Ref<Unit> u, int days) {
    const RefineryRecord* root = the_refinery();
    const std::string name = get(u) && get(u)->name ? text(get(u)->name) : "unit";
    const std::string down = "        Down for " + std::to_string(days) +
                             (days == 1 ? " day" : " days") + " while it is repaired.";
    g_fire_texts.clear();
    g_fire_lines.clear();
    int height = 0;
    if (root && u == root->unit_refs[UREF_CRUDE_UNIT]) {
        // The game's own crude unit fire, and how long the unit is down.
        for (const Line& l : CRUDE_FIRE_LINES) g_fire_texts.emplace_back(l.text);
        g_fire_texts.push_back(down);
        for (std::size_t i = 0; i < std::size(CRUDE_FIRE_LINES); ++i)
            g_fire_lines.push_back({CRUDE_FIRE_LINES[i].x, CRUDE_FIRE_LINES[i].y, nullptr});
        g_fire_lines.push_back({32, 228, nullptr});
        height = 272;
    } else {
        g_fire_texts = {"Type:   Fire",
                        "Where:  " + name,
                        "Text:   Fire has broken out in the " + name + ".",
                        "Action: Refinery fire crew puts the fire out.",
                        "        Operators stop the unit's feed; it is",
                        "        cleaned up, inspected, repaired and",
                        "        restarted.",
                        down};
        const int ys[] = {20, 36, 68, 100, 116, 132, 148, 164};
        for (int i = 0; i < 8; ++i) g_fire_lines.push_back({i < 2 ? 80 : 32, ys[i], nullptr});
        height = 208;
    }
    for (std::size_t i = 0; i < g_fire_lines.size(); ++i)
        g_fire_lines[i].text = g_fire_texts[i].c_str();
    g_fire_ticker = "Fire has broken out in the " + name;
    g_fire_report = Report{448,
                           height,
                           true,
                           g_fire_lines.data(),
                           static_cast<int>(g_fire_lines.size()),
                           g_fire_ticker.c_str()};
    if (rule_on(RULE_NEWS_LOG)) news_add(g_fire_ticker, &open_fire_from_news, 0);
    if (report_waits()) {
        if (!st.report_open) ticker_pending = g_fire_report.ticker;
        return;
    }
    open_report(g_fire_report, &challenge_fire_handler);
}

void unit_fire(Ref<Unit> u, int burning, int days) {
    AnimFrame frame;
    for (auto it = g_burning.begin(); it != g_burning.end(); ++it) {
        if (it->unit != u) continue;
        if (burning) return;  // already burning
        for (int i = 0; i < 2; ++i)
            put_cell(it->cells[i].x / TILE_SIZE, it->cells[i].y / TILE_SIZE, it->kept[i]);
        g_burning.erase(it);
        ticker_pending = nullptr;
        anim_changed = 1;
        return;
    }
    if (!burning) return;
    sound_alarm();
    Burning b;
    b.unit = u;
    if (fire_cells(u, b.cells)) {
        for (int i = 0; i < 2; ++i) b.kept[i] = tile_at(b.cells[i]);
        draw_flames(b);
        g_burning.push_back(b);
    }
    fire_report(u, days);
    anim_changed = 1;
}

}  // namespace

void challenge_fires_install() {
    sim_hooks().unit_fire = &unit_fire;
}

void challenge_fires_step() {
    if (g_burning.empty()) return;
    AnimFrame frame;
    for (Burning& b : g_burning) {
        b.phase = (b.phase + 1) % plant::FLAME_FRAMES;
        draw_flames(b);
    }
    anim_changed = 1;
}

int challenge_fires_burning() {
    return static_cast<int>(g_burning.size());
}

void accidents_reset() {
    st = EventState{};
    g_report = nullptr;
    g_burning.clear();
}

}  // namespace bh
