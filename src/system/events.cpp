#include "system/events.h"

#include <algorithm>

#include "host/host.h"
#include "system/fatal.h"
#include "system/keys.h"
#include "system/notice.h"

namespace bh {

int mouse_events = 0;
int mouse_buttons = 0;
int mouse_x = 0;
int mouse_y = 0;
int key_code = 0;
int key_count = 0;
int wheel_x = 0;
int wheel_y = 0;
int wheel_dx = 0;
int wheel_dy = 0;
int main_event_mask = EV_MOUSE | EV_KEY;
bool double_click_on = false;
bool ticks_on = false;
int record_ticks = 0;
int pointer_x = 0;
int pointer_y = 0;

namespace {

InputEvent g_ring[RING_SIZE];
int g_write = 0;
int g_read = 0;

// A left press held back while we wait to see whether a second one follows.
struct HeldPress {
    bool held = false;
    int countdown = 0;
    InputEvent event{};
} g_held;

// Entries posted by the playback feeder move the drawn pointer when taken.
bool g_from_playback[RING_SIZE];

int g_hide_count = 1;
bool g_mouse_installed = false;
TimerHandler g_old_timer = nullptr;
bool g_timer_installed = false;
std::uint64_t g_ticks_seen = 0;
std::uint64_t g_tick_limit = 0;

constexpr int next(int i) { return (i + 1) & (RING_SIZE - 1); }
bool ring_full() { return next(g_write) == g_read; }

bool post(const InputEvent& e, bool from_playback) {
    if (ring_full()) return false;
    g_ring[g_write] = e;
    g_from_playback[g_write] = from_playback;
    g_write = next(g_write);
    return true;
}

void move_drawn_pointer(int x, int y) {
    pointer_x = x;
    pointer_y = y;
    if (g_hide_count == 0) {
        PointerPainter& p = pointer_painter();
        if (p.restore) p.restore();
        if (p.save) p.save();
        if (p.draw) p.draw();
    }
}

void post_held_press() {
    g_held.held = false;
    move_drawn_pointer(g_held.event.x, g_held.event.y);
    post(g_held.event, false);
}

// Keyboard poll: a waiting key becomes an entry unless the ring is full, in
// which case it stays in the keyboard buffer for the next poll.
void poll_keyboard() {
    if (!has_host() || ring_full() || !host().key_waiting()) return;
    const std::uint16_t raw = host().read_key();
    InputEvent e{};
    e.kind = EV_KEY;
    e.what = static_cast<std::int16_t>((raw & 0xFF) ? (raw & 0xFF) : (raw & 0xFF00));
    e.state = 1;
    post(e, false);
}

bool playing() { return control_hooks().playing && control_hooks().playing(); }
bool recording() { return control_hooks().recording && control_hooks().recording(); }

void check_tick_limit() {
    if (g_tick_limit != 0 && g_ticks_seen >= g_tick_limit) {
        g_tick_limit = 0;
        fatal_error("\nEnd Barrelhaven\n");
    }
}

void set_switches(int mask) {
    double_click_on = (mask & EV_DOUBLE) != 0;
    ticks_on = (mask & EV_TICK) != 0;
}

// Runs the producers until the ring holds an entry at `read` (the shared read
// index, or peek's private copy); blocks in the host only when nothing at all
// is queued. The switches are set from the wait's mask on every turn: a
// control key or a played note may have run a dialog whose own waits, or the
// activation of the window below it, changed them (a wait for ticks would
// then get none).
void wait_for_entry(const int& read, int mask) {
    for (;;) {
        poll_keyboard();
        // Playback feeds the next entry once this wait has seen every entry
        // queued: a peek that passes over one its mask leaves (a wheel notch
        // in a text field) waits for the next, as it would for the player's.
        if (playing() && read == g_write && control_hooks().playback_feed)
            control_hooks().playback_feed();
        set_switches(mask);
        if (read != g_write) return;
        // Only a wait on the shared read index may open a dialog here: a peek
        // keeps its own index, which the dialog's waits would leave behind.
        if (&read == &g_read && notice_waiting()) {
            notice_show_next();
            set_switches(mask);
            if (read != g_write) return;
        }
        if (control_hooks().before_idle) control_hooks().before_idle();
        // Ticks that reach no one need not come on time: only counted, they
        // may come in a bunch when the host next wakes. A tick limit and a
        // playback need them on time.
        host().ticks_needed(ticks_on || g_tick_limit != 0 || playing());
        host().idle();
        check_tick_limit();
    }
}

void take_mouse(int mask, const InputEvent& first, bool from_playback) {
    InputEvent e = first;
    if (from_playback) cursor_move_to(e.x, e.y);
    // A run of like entries collapses into its last one; a press never merges
    // with a move because their condition bits differ.
    while (g_read != g_write && g_ring[g_read].kind == e.kind && g_ring[g_read].what == e.what) {
        e = g_ring[g_read];
        const bool fp = g_from_playback[g_read];
        g_read = next(g_read);
        if (fp) cursor_move_to(e.x, e.y);
    }
    if (mask & (EV_MOUSE | EV_DOUBLE)) {
        mouse_events = e.what;
        mouse_buttons = e.state;
        mouse_x = e.x;
        mouse_y = e.y;
    }
    if (recording() && control_hooks().record_event) control_hooks().record_event(e);
}

}  // namespace

namespace {

// Takes the entry at the read index (with the run of like entries merged into
// it) and acts on it as a wait does. Answers the kind when it is handed over,
// else 0.
int take_one(int mask) {
    const InputEvent e = g_ring[g_read];
    const bool from_playback = g_from_playback[g_read];
    g_read = next(g_read);
    switch (e.kind) {
        case EV_MOUSE:
        case EV_DOUBLE:
            take_mouse(mask, e, from_playback);
            return (mask & (EV_MOUSE | EV_DOUBLE)) ? e.kind : 0;
        case EV_KEY: {
            const int code = static_cast<std::uint16_t>(e.what);
            ControlHooks& h = control_hooks();
            // A close request is the machine's, not the game's input: it is
            // never recorded.
            if (recording() && code != KEY_CTRL_R && code != KEY_CTRL_P && code != KEY_CTRL_C &&
                code != KEY_CTRL_N && code != KEY_WINDOW_CLOSE && code != KEY_PAGE_HIDDEN &&
                h.record_event)
                h.record_event(e);
            if (code == KEY_CTRL_R) {
                if (h.record_toggle) h.record_toggle();
            } else if (code == KEY_CTRL_P) {
                if (!playing() && h.playback_start) h.playback_start();
            } else if (code == KEY_CTRL_C && playing()) {
                if (h.playback_stop) h.playback_stop();
            } else if (code == KEY_CTRL_N && recording()) {
                if (h.record_note) h.record_note();
            } else if (code == KEY_CTRL_X) {
                fatal_error("\nEnd %s\n", PROGRAM_NAME);
            } else if (code == KEY_PAGE_HIDDEN) {
                if (h.page_hidden) h.page_hidden();
            } else if (code == KEY_WINDOW_CLOSE) {
                if (!h.window_close) fatal_error("\nEnd %s\n", PROGRAM_NAME);
                h.window_close();
            } else if (code == KEY_CTRL_L) {
                if (h.log_entry) h.log_entry();
            } else if (mask & EV_KEY) {
                key_code = code;
                key_count = e.state;
                return EV_KEY;
            }
            return 0;
        }
        case EV_TICK:
            while (g_read != g_write && g_ring[g_read].kind == EV_TICK) g_read = next(g_read);
            return (mask & EV_TICK) ? EV_TICK : 0;
        case EV_WHEEL:
            if (from_playback) cursor_move_to(e.x, e.y);
            // Recorded wherever it is consumed, as a key is: played back, the
            // same wait takes it, or drops it, again.
            if (recording() && control_hooks().record_event) control_hooks().record_event(e);
            if (!(mask & EV_WHEEL)) return 0;
            wheel_x = e.x;
            wheel_y = e.y;
            wheel_dx = e.dx;
            wheel_dy = e.dy;
            return EV_WHEEL;
        default:
            return 0;
    }
}

}  // namespace

int wait_event(int mask) {
    for (;;) {
        wait_for_entry(g_read, mask);
        if (const int kind = take_one(mask)) return kind;
    }
}

int take_event(int mask) {
    set_switches(mask);
    while (g_read != g_write) {
        // The entries peek_event stops at; the ones it passes over are dropped.
        const int kind = g_ring[g_read].kind;
        const bool peek_stops = (kind == EV_MOUSE && (mask & EV_MOUSE)) ||
                                (kind == EV_KEY && (mask & EV_KEY)) ||
                                (kind == EV_TICK && (mask & EV_TICK)) ||
                                (kind == EV_WHEEL && (mask & EV_WHEEL));
        const int taken = take_one(mask);
        if (peek_stops) return taken;
    }
    return 0;
}

int peek_event(int mask) {
    set_switches(mask);
    int read = g_read;
    for (;;) {
        wait_for_entry(read, mask);
        const InputEvent e = g_ring[read];
        read = next(read);
        switch (e.kind) {
            case EV_MOUSE: {
                InputEvent last = e;
                while (read != g_write && g_ring[read].kind == e.kind &&
                       g_ring[read].what == e.what) {
                    last = g_ring[read];
                    read = next(read);
                }
                if (mask & EV_MOUSE) {
                    mouse_events = last.what;
                    mouse_buttons = last.state;
                    mouse_x = last.x;
                    mouse_y = last.y;
                    return EV_MOUSE;
                }
                break;
            }
            case EV_KEY:
                if (mask & EV_KEY) {
                    key_code = static_cast<std::uint16_t>(e.what);
                    key_count = e.state;
                    return EV_KEY;
                }
                break;
            case EV_TICK:
                while (read != g_write && g_ring[read].kind == EV_TICK) read = next(read);
                if (mask & EV_TICK) return EV_TICK;
                break;
            case EV_WHEEL:
                if (mask & EV_WHEEL) {
                    wheel_x = e.x;
                    wheel_y = e.y;
                    wheel_dx = e.dx;
                    wheel_dy = e.dy;
                    return EV_WHEEL;
                }
                break;
            default:
                break;
        }
    }
}

int event_pending(int mask) {
    set_switches(mask);
    auto any = [&] {
        for (int i = g_read; i != g_write; i = next(i))
            if (g_ring[i].kind & mask) return true;
        return false;
    };
    if (any()) return 1;
    // Every queued entry was looked at and none is wanted (a key queued while
    // an arrow is held for the mouse's release): playback feeds the next, as
    // the player's mouse would post it behind them.
    if (playing() && control_hooks().playback_feed) control_hooks().playback_feed();
    return any() ? 1 : 0;
}

void idle_once() {
    const int before = ring_count();
    poll_keyboard();
    if (playing() && g_read == g_write && control_hooks().playback_feed)
        control_hooks().playback_feed();
    // A producer brought something: let the caller look at it first. Entries
    // already waiting do not count, or an unread key would stop time for good.
    if (ring_count() != before) return;
    if (control_hooks().before_idle) control_hooks().before_idle();
    // A polling loop lets time pass between its looks.
    host().ticks_needed(true);
    host().idle();
    check_tick_limit();
}

void set_event_mask(int mask) {
    set_switches(mask);
    main_event_mask = mask;
}

void wait_ticks(int n) {
    for (int i = 0; i <= n; ++i) wait_event(EV_TICK);
}

void mouse_event_handler(int condition, int buttons, int x, int y, int mickey_x, int mickey_y) {
    InputEvent e{};
    e.kind = EV_MOUSE;
    e.what = static_cast<std::int16_t>(condition);
    e.state = static_cast<std::int16_t>(buttons);
    e.x = static_cast<std::int16_t>(x);
    e.y = static_cast<std::int16_t>(y);
    e.dx = static_cast<std::int16_t>(mickey_x);
    e.dy = static_cast<std::int16_t>(mickey_y);
    if (double_click_on) {
        if (g_held.held) {
            if (!(condition & MC_LEFT_PRESSED)) return;  // lost while a press is held back
            g_held.held = false;
            e.kind = EV_DOUBLE;
        } else if (condition & MC_LEFT_PRESSED) {
            g_held.event = e;
            g_held.held = true;
            g_held.countdown = 4;
            return;
        }
    }
    move_drawn_pointer(x, y);
    post(e, false);
}

void mouse_wheel_handler(int x, int y, int dx, int dy) {
    // More than any wheel turns between two looks; and what a recording holds.
    constexpr int MAX_NOTCHES = 1000;
    dx = std::clamp(dx, -MAX_NOTCHES, MAX_NOTCHES);
    dy = std::clamp(dy, -MAX_NOTCHES, MAX_NOTCHES);
    if (dx == 0 && dy == 0) return;
    InputEvent e{};
    e.kind = EV_WHEEL;
    e.x = static_cast<std::int16_t>(x);
    e.y = static_cast<std::int16_t>(y);
    e.dx = static_cast<std::int16_t>(dx);
    e.dy = static_cast<std::int16_t>(dy);
    post(e, false);
}

void timer_tick_handler() {
    ++record_ticks;
    ++g_ticks_seen;
    if (ticks_on) {
        if (g_held.held && --g_held.countdown <= 0) post_held_press();
        InputEvent e{};
        e.kind = EV_TICK;
        post(e, false);
    }
    if (g_old_timer) g_old_timer();
}

bool post_event(const InputEvent& e) { return post(e, true); }

int ring_count() { return (g_write - g_read) & (RING_SIZE - 1); }

void timer_install() {
    g_old_timer = host().timer_set_handler(&timer_tick_handler);
    g_timer_installed = true;
    shutdown_hooks().timer_remove = &timer_remove;
}

void timer_remove() {
    if (!g_timer_installed) return;
    host().timer_set_handler(g_old_timer);
    g_timer_installed = false;
}

void mouse_install() {
    g_mouse_installed = false;
    host().mouse_reset();
    host().mouse_set_handler(0x7F, &mouse_event_handler);
    host().mouse_set_wheel_handler(&mouse_wheel_handler);
    mouse_full_range();
    g_mouse_installed = true;
    int buttons = 0;
    host().mouse_get_state(pointer_x, pointer_y, buttons);
    mouse_x = pointer_x;
    mouse_y = pointer_y;
    g_hide_count = 1;
    shutdown_hooks().mouse_shutdown = &mouse_shutdown;
}

void mouse_start() {
    mouse_install();
    cursor_show();
}

void mouse_shutdown() {
    if (!g_mouse_installed) return;
    cursor_hide();
    host().mouse_reset();
}

void mouse_set_pos(int x, int y) { host().mouse_set_pos(x, y); }

void mouse_set_range(int x_min, int x_max, int y_min, int y_max) {
    host().mouse_set_range(x_min, x_max, y_min, y_max);
}

namespace {
int g_screen_width = 640;
int g_screen_height = 480;
int g_saved_video_mode = -1;
}  // namespace

void mouse_full_range() { mouse_set_range(1, g_screen_width - 10, 1, g_screen_height - 8); }

void mouse_set_screen_size(int width, int height) {
    g_screen_width = width;
    g_screen_height = height;
}

void set_video_mode(int mode) {
    if (g_saved_video_mode < 0) {
        g_saved_video_mode = host().get_video_mode();
        shutdown_hooks().restore_video_mode = &restore_video_mode;
    }
    host().set_video_mode(mode);
}

void restore_video_mode() {
    if (g_saved_video_mode >= 0) host().set_video_mode(g_saved_video_mode);
}

PointerPainter& pointer_painter() {
    static PointerPainter p;
    return p;
}

void cursor_hide() {
    if (g_hide_count == 0 && pointer_painter().restore) pointer_painter().restore();
    ++g_hide_count;
}

void cursor_show() {
    if (g_hide_count == 0) return;
    if (--g_hide_count == 0) {
        if (pointer_painter().save) pointer_painter().save();
        if (pointer_painter().draw) pointer_painter().draw();
    }
}

int cursor_hide_count() { return g_hide_count; }

void cursor_move_to(int x, int y) { move_drawn_pointer(x, y); }

ControlHooks& control_hooks() {
    static ControlHooks h;
    return h;
}

void set_tick_limit(std::uint64_t ticks) { g_tick_limit = ticks == 0 ? 0 : g_ticks_seen + ticks; }

std::uint64_t ticks_seen() { return g_ticks_seen; }

void events_reset() {
    g_write = g_read = 0;
    g_held = HeldPress{};
    mouse_events = mouse_buttons = mouse_x = mouse_y = 0;
    key_code = key_count = 0;
    wheel_x = wheel_y = wheel_dx = wheel_dy = 0;
    main_event_mask = EV_MOUSE | EV_KEY;
    double_click_on = ticks_on = false;
    record_ticks = 0;
    pointer_x = pointer_y = 0;
    g_hide_count = 1;
    g_mouse_installed = false;
    g_old_timer = nullptr;
    g_timer_installed = false;
    g_ticks_seen = 0;
    g_tick_limit = 0;
    g_saved_video_mode = -1;
    g_screen_width = 640;
    g_screen_height = 480;
    control_hooks() = ControlHooks{};
    pointer_painter() = PointerPainter{};
}

}  // namespace bh
