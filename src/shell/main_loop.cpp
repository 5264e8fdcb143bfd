/*
 * Takes events one at a time and routes them, both on the title screen and in play. Each turn of
 * play first settles the first-start note and the windows, then waits for one event. The event's
 * details lie in shared globals such as mouse_events and key_code, which the handlers read.
 */
#include "animation/animation.h"
#include "gfx/display.h"
#include "shell/autosave.h"
#include "shell/first_start.h"
#include "shell/startup.h"
#include "shell/tooltip.h"
#include "sim/clock.h"
#include "system/events.h"
#include "system/keys.h"
#include "ui/window.h"

namespace bh {

// True only for T outside playback; a left press or another key gives false. Ticks are asked for
// only in playback, where TITLE_PLAYBACK_TICKS of them end the wait without input.
bool title_wait(bool playback) {
    const int mask = playback ? (EV_MOUSE | EV_KEY | EV_TICK) : (EV_MOUSE | EV_KEY);
    int ticks = 0;
    for (;;) {
        const int kind = wait_event(mask);
        if ((kind == EV_MOUSE || kind == EV_DOUBLE) && (mouse_events & MC_LEFT_PRESSED))
            return false;
        if (kind == EV_KEY && key_count == 1) {
            const int c = key_code & 0xFF;
            return !playback && (c == 't' || c == 'T');
        }
        if (kind == EV_TICK && ++ticks >= TITLE_PLAYBACK_TICKS) return false;
    }
}

namespace {

bool is_menu_key(int code) {
    return code == KEY_ALT_F || code == KEY_ALT_O || code == KEY_ALT_R || code == KEY_ALT_W ||
           code == KEY_ALT_P;
}

// Inside the top window's content the pointer takes the window's own image.
void choose_pointer_image() {
    const bool inside = mouse_x >= active_area.x1 && mouse_x <= active_area.x2 &&
                        mouse_y >= active_area.y1 && mouse_y <= active_area.y2;
    const CursorShape* shape = nullptr;
    if (!inside)
        shape = &cursor_shapes[0];
    else if (Window* top = win_top(); top && top->pointer_image)
        shape = top->pointer_image;
    // Null means the pointer is inside but the top window has no image of its own: the current one
    // stays.
    if (shape && shape != cursor_shape) {
        cursor_hide();
        cursor_shape = shape;
        cursor_show();
    }
}

}  // namespace

void main_loop_turn() {
    // Comes before the wait, so a note that is due to go is closed before this turn's input.
    first_start_note_check();
    win_update();
    // Ticks are always asked for, since the clock and autosave live on them; windows get them only
    // if main_event_mask has EV_TICK.
    const int kind = wait_event(main_event_mask | EV_TICK | EV_WHEEL);
    // A name under the pointer goes before anything the input does.
    if (kind == EV_KEY || kind == EV_WHEEL ||
        ((kind == EV_MOUSE || kind == EV_DOUBLE) && (mouse_events & ~MC_MOVED)))
        tooltip_input();
    else if (kind == EV_MOUSE && (mouse_events & MC_MOVED))
        tooltip_pointer_moved();
    switch (kind) {
        case EV_MOUSE:
        case EV_DOUBLE:
            choose_pointer_image();
            if (mouse_events & MC_LEFT_PRESSED) dispatch_input(EV_MOUSE);
            break;
        case EV_KEY:
            if (key_count != 1) break;
            // The same key goes on to dispatch_input afterwards, which is why menu_bar_handler
            // puts key_code and key_count back.
            if (is_menu_key(key_code)) win_send(screen_window, MSG_KEY, 0, 0);
            dispatch_input(EV_KEY);
            break;
        case EV_TICK:
            clock_tick();
            autosave_after_tick();
            anim_tick();
            if (main_event_mask & EV_TICK) dispatch_input(EV_TICK);
            tooltip_tick();
            break;
        case EV_WHEEL:
            // The window under the pointer scrolls, on top or not.
            dispatch_input(EV_WHEEL);
            break;
        default:
            break;
    }
}

}  // namespace bh
