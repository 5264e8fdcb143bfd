// The input event ring and its producers.
//
// All input reaches the program through one ring of 32 entries (31 usable).
// The mouse handler and the timer tick handler post into it when the host calls
// them; the keyboard poll posts inside the wait. `wait_event` takes entries in
// order, merges runs of moves and ticks, handles the control keys wherever the
// program waits, and hands the first accepted entry over through the
// current-event globals.
#pragma once

#include <cstdint>

namespace bh {

enum : int { EV_MOUSE = 1, EV_DOUBLE = 2, EV_KEY = 4, EV_TICK = 8 };
// A turn of the mouse wheel: x, y where the pointer stood, dx notches to the
// right, dy notches towards the player (down). Only the waits that ask for it
// get it; every other wait drops it, as it drops any kind it does not want.
// (16 and 32 are the kinds a played note is staged as.)
inline constexpr int EV_WHEEL = 64;

// Mouse condition bits (`what` of a mouse entry).
enum : int {
    MC_MOVED = 1,
    MC_LEFT_PRESSED = 2,
    MC_LEFT_RELEASED = 4,
    MC_RIGHT_PRESSED = 8,
    MC_RIGHT_RELEASED = 16,
    MC_MIDDLE_PRESSED = 32,
    MC_MIDDLE_RELEASED = 64,
};

// Buttons held (`state` of a mouse entry).
enum : int { MB_LEFT = 1, MB_RIGHT = 2, MB_MIDDLE = 4 };

struct InputEvent {
    std::int16_t kind;
    std::int16_t what;
    std::int16_t state;
    std::int16_t x;
    std::int16_t y;
    std::int16_t dx;
    std::int16_t dy;
    std::int16_t spare;
};
static_assert(sizeof(InputEvent) == 16);

inline constexpr int RING_SIZE = 32;

// Current-event globals, written when an entry is handed over.
extern int mouse_events;
extern int mouse_buttons;
extern int mouse_x;
extern int mouse_y;
extern int key_code;
extern int key_count;

// The last wheel entry handed over: where the pointer stood and the notches.
extern int wheel_x;
extern int wheel_y;
extern int wheel_dx;
extern int wheel_dy;

extern int main_event_mask;   // the main loop's mask, initially EV_MOUSE | EV_KEY
extern bool double_click_on;  // set by every wait from its mask
extern bool ticks_on;
extern int record_ticks;      // ticks since the last recorded event
extern int pointer_x;         // where the pointer is drawn
extern int pointer_y;

int wait_event(int mask);
int peek_event(int mask);
// Takes the entry that peek_event (mask) has just shown, and nothing after it:
// queued entries the mask does not accept go as wait_event would drop them, and
// a control key acts as in wait_event. Never waits. Answers the kind handed
// over, or 0 when the entry was a control key (or the ring held none).
int take_event(int mask);
int event_pending(int mask);
void set_event_mask(int mask);
void wait_ticks(int n);
// One turn of the producers for a loop that polls (event_pending) instead of
// waiting: polls the keyboard and feeds playback, and when that brought nothing
// new, shows the screen and lets the host idle once, so time passes and due
// ticks and mouse events are delivered. Never blocks longer than one host idle.
void idle_once();

// Producers (called by the host through the installed handlers).
void mouse_event_handler(int condition, int buttons, int x, int y, int mickey_x, int mickey_y);
// A wheel turned by (dx, dy) notches with the pointer at (x, y).
void mouse_wheel_handler(int x, int y, int dx, int dy);
void timer_tick_handler();
// Posts an entry from the main context (keyboard poll, playback); false when full.
bool post_event(const InputEvent& e);
int ring_count();

// Timer, mouse and video hooks on the host.
void timer_install();
void timer_remove();
void mouse_install();
void mouse_start();
void mouse_shutdown();
void mouse_set_pos(int x, int y);
void mouse_set_range(int x_min, int x_max, int y_min, int y_max);
void mouse_full_range();
// The screen the pointer is confined to by mouse_full_range (set by init_screen).
void mouse_set_screen_size(int width, int height);
void set_video_mode(int mode);
void restore_video_mode();

// Pointer bookkeeping. Drawing the pointer belongs to the screen model, which
// plugs its save / draw / restore routines in here.
struct PointerPainter {
    void (*restore)() = nullptr;
    void (*save)() = nullptr;
    void (*draw)() = nullptr;
};
PointerPainter& pointer_painter();
void cursor_hide();
void cursor_show();
int cursor_hide_count();
void cursor_move_to(int x, int y);

// What the control keys do. The recording, playback and log features plug in
// here; until they do, the keys do nothing.
struct ControlHooks {
    bool (*recording)() = nullptr;         // is recording on?
    bool (*playing)() = nullptr;           // is playback running?
    void (*record_toggle)() = nullptr;     // Ctrl-R
    void (*playback_start)() = nullptr;    // Ctrl-P
    void (*playback_stop)() = nullptr;     // Ctrl-C during playback
    void (*record_note)() = nullptr;       // Ctrl-N while recording
    void (*log_entry)() = nullptr;         // Ctrl-L
    // The window's close request; without one it ends the program as Ctrl-X.
    void (*window_close)() = nullptr;
    // The browser hides or leaves the page: the work is kept now.
    void (*page_hidden)() = nullptr;
    void (*record_event)(const InputEvent&) = nullptr;
    // Playback feeder: posts the next recorded entry when its time has come;
    // answers whether it posted a mouse entry.
    bool (*playback_feed)() = nullptr;
    // Called before the program blocks in a wait (the screen is presented here).
    void (*before_idle)() = nullptr;
};
ControlHooks& control_hooks();

// After this many timer ticks the program ends as Quit does (0 = never).
void set_tick_limit(std::uint64_t ticks);
std::uint64_t ticks_seen();

// Empties the ring and resets every switch (tests, start-up).
void events_reset();

}  // namespace bh
