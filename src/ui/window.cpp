// The window stack: records, geometry, restacking, the repaint pass, the modal
// loop, routing of input, and moving and resizing by dragging.
#include "ui/window.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "gfx/screen.h"
#include "system/fatal.h"
#include "ui/controls.h"
#include "ui/popup.h"
#include "system/events.h"

namespace bh {

Window* screen_window = nullptr;
Window* background_window = nullptr;
WinRect active_area;

namespace {

Window* g_bottom = nullptr;  // the list head: the bottom window of the stack
// Closed records waiting for the next repaint pass. The list grows as needed,
// so a burst of closes can never overflow it or leak a record.
//
// Both lists outlive the program's exit (they are never destroyed): the
// program ends through exit() with its windows still open, and a record that
// only these lists point to must stay reachable, not turn into a leak when the
// static destructors run.
std::vector<Window*>& g_free_later = *new std::vector<Window*>;
// Every record alive, so that a reset frees them all and a stale pointer is
// never followed.
std::vector<Window*>& g_live = *new std::vector<Window*>;

bool on_stack(const Window* w) {
    for (const Window* s = g_bottom; s; s = s->next)
        if (s == w) return true;
    return false;
}

bool alive(const Window* w) { return std::find(g_live.begin(), g_live.end(), w) != g_live.end(); }

void set_pointer_image(const CursorShape* shape) {
    if (!shape || shape == cursor_shape) return;
    cursor_hide();
    cursor_shape = shape;
    cursor_show();
}

void free_record(Window* w) {
    free_clip_list(w->clip_list);
    w->clip_list = nullptr;
    g_live.erase(std::remove(g_live.begin(), g_live.end(), w), g_live.end());
    delete w;
}

ClipRect frame_of(const Window* w) {
    ClipRect r;
    r.x1 = w->x1;
    r.y1 = w->y1;
    r.x2 = w->x2;
    r.y2 = w->y2;
    return r;
}

// Rebuilds every visible-rectangle list of the stack and marks what must be
// repainted: every window, or only the top one after an open.
void restack(bool mark_all) {
    Window* top = nullptr;
    for (Window* w = g_bottom; w; w = w->next) {
        w->clip_list = makeclist(w);
        if (mark_all) w->state |= WS_REPAINT;
        top = w;
    }
    if (top) {
        if (!mark_all) top->state |= WS_REPAINT;
        active_area = WinRect{top->x1 + border_left(*top) + top->margin_left,
                              top->y1 + border_top(*top) + top->margin_top,
                              top->x2 - border_right(*top) - top->margin_right,
                              top->y2 - border_bottom(*top) - top->margin_bottom};
    }
    set_pointer_image(&cursor_shapes[0]);
}

// After a frame change: the clip rectangle follows the frame, and the stack
// follows when the window is on it (a closed window being set up needs no
// repaint of the others).
void frame_changed(Window* w) {
    win_set_origin(w, w->origin_mode);
    if (w->state & WS_OPEN) restack(true);
}

void unlink(Window* w) {
    if (g_bottom == w) {
        g_bottom = w->next;
    } else {
        for (Window* s = g_bottom; s; s = s->next)
            if (s->next == w) {
                s->next = w->next;
                break;
            }
    }
    w->next = nullptr;
}

std::int16_t i16(int v) { return static_cast<std::int16_t>(v); }

// The XOR outline of a drag, on the whole screen.
void xor_outline(int x1, int y1, int x2, int y2) {
    draw_hline_xor(screen_window, x1, x2, y1, 15);
    draw_hline_xor(screen_window, x1, x2, y2, 15);
    draw_vline_xor(screen_window, x1, y1, y2, 15);
    draw_vline_xor(screen_window, x2, y1, y2, 15);
}

bool left_released(int kind) {
    return (kind == EV_MOUSE || kind == EV_DOUBLE) && (mouse_events & MC_LEFT_RELEASED);
}

}  // namespace

ClipRect* makeclist(Window* w) {
    if (!w) return nullptr;
    free_clip_list(w->clip_list);
    w->clip_list = nullptr;
    std::vector<ClipRect> covers;
    for (const Window* above = w->next; above; above = above->next) covers.push_back(frame_of(above));
    return makeclist(frame_of(w), covers);
}

// ---- Creation and the stack ---------------------------------------------------------

Window* win_create(int flags, const char* title, int colour, WindowHandler handler, int x, int y,
                   int width, int height) {
    Window* w = new (std::nothrow) Window{};
    // Running out of memory for a window record ends the program the way every
    // other exhausted allocation does, with the machine put back.
    if (!w) fatal_error("Not enough memory for a window\n");
    w->flags = static_cast<std::uint16_t>(flags);
    w->title = title;
    w->colour = static_cast<std::uint8_t>(colour);
    w->handler = handler;
    w->x1 = i16(x & ~15);
    w->y1 = i16(y & ~15);
    w->x2 = i16((x + width) & ~15);
    w->y2 = i16((y + height) & ~15);
    win_set_origin(w, ORIGIN_FRAME);
    g_live.push_back(w);
    return w;
}

void win_open(Window* w) {
    if (!w) return;
    if (!(w->state & WS_OPEN) || !on_stack(w)) {
        w->next = nullptr;
        if (!g_bottom) {
            g_bottom = w;
        } else {
            Window* top = g_bottom;
            while (top->next) top = top->next;
            top->next = w;
        }
        w->state |= WS_OPEN;
        restack(false);
    }
    win_send(w, MSG_ACTIVATE, 0, 0);
}

void win_close(Window* w) {
    if (!w) return;
    w->state &= static_cast<std::uint16_t>(~WS_OPEN);
    if (on_stack(w)) {
        unlink(w);
        free_clip_list(w->clip_list);
        w->clip_list = nullptr;
        restack(true);
    }
    if (Window* top = win_top()) win_send(top, MSG_ACTIVATE, 0, 0);
}

void win_to_front(Window* w) {
    if (!w) return;
    if (on_stack(w)) unlink(w);
    w->state &= static_cast<std::uint16_t>(~WS_OPEN);
    win_open(w);
}

void win_open_below(Window* w, Window* above) {
    if (!w) return;
    if (!above || above == w || !on_stack(above)) {
        win_open(w);
        return;
    }
    if (on_stack(w)) unlink(w);
    if (g_bottom == above) {
        g_bottom = w;
    } else {
        for (Window* s = g_bottom; s; s = s->next)
            if (s->next == above) {
                s->next = w;
                break;
            }
    }
    w->next = above;
    w->state |= WS_OPEN | WS_REPAINT;
    restack(false);
}

void win_free_later(Window* w) {
    if (!w || w == screen_window || w == background_window) return;
    if (std::find(g_free_later.begin(), g_free_later.end(), w) == g_free_later.end())
        g_free_later.push_back(w);
}

int win_is_open(const Window* w) { return w && (w->state & WS_OPEN) ? 1 : 0; }

Window* win_top() {
    Window* w = g_bottom;
    while (w && w->next) w = w->next;
    return w;
}

Window* win_below(const Window* w) {
    for (Window* s = g_bottom; s; s = s->next)
        if (s->next == w && w) return s;
    return nullptr;
}

Window* win_at(int x, int y) {
    for (Window* w = win_top(); w; w = win_below(w))
        if (w->x1 <= x && x < w->x2 && w->y1 <= y && y < w->y2) return w;
    return screen_window;
}

int win_send(Window* w, int message, int a, int b) {
    if (!w) return 0;
    return w->handler ? w->handler(w, message, a, b) : win_default_handler(w, message, a, b);
}

void dispatch_input(int kind) {
    Window* top = win_top();
    switch (kind) {
        case EV_MOUSE: {
            Window* p = win_at(mouse_x, mouse_y);
            if (!p) return;
            if (p == top || p == screen_window) {
                paint_mode = PAINT_HIT_TEST;
                hit_flag = 0;
                win_paint(p);
            } else if (!(p->flags & WF_PINNED)) {
                win_to_front(p);  // the click only raises the window
            }
            break;
        }
        case EV_KEY:
            if (top) win_send(top, MSG_KEY, 0, 0);
            break;
        case EV_TICK:
            if (top) win_send(top, MSG_TICK, 0, 0);
            break;
        case EV_WHEEL:
            win_wheel(win_at(wheel_x, wheel_y), wheel_dx, wheel_dy);
            break;
        default:
            break;
    }
}

void win_wheel(Window* w, int dx, int dy) {
    if (!w || w == screen_window) return;
    const bool vertical = (w->flags & WF_VSCROLL) != 0;
    const bool horizontal = (w->flags & WF_HSCROLL) != 0;
    // A window that scrolls only sideways takes the wheel's turns sideways.
    if (horizontal && !vertical) {
        dx += dy;
        dy = 0;
    }
    if (!vertical) dy = 0;
    if (!horizontal) dx = 0;
    auto turn = [w](int notches, int back, int on) {
        for (int i = 0; i < std::abs(notches); ++i) {
            // What a click on the arrow sends, one notch at a time.
            paint_mode = PAINT_DRAW;
            hit_flag = 0;
            win_send(w, notches < 0 ? back : on, 0, 0);
            win_update();
        }
    };
    turn(dy, MSG_SCROLL_UP, MSG_SCROLL_DOWN);
    turn(dx, MSG_SCROLL_LEFT, MSG_SCROLL_RIGHT);
    paint_mode = PAINT_NONE;
    hit_flag = 0;
}

namespace {

// The lists' pictures kept while a dialog stands over them.
struct ListKeeper {
    ListPictures lists;
    Window* dialog;
    ListKeeper* outer;
};
ListKeeper* g_keeper = nullptr;

}  // namespace

int win_run_modal(Window* w) {
    if (!w) return 0;
    if (w->state & WS_OPEN) return w->result;
    Window* caller = win_top();
    const int caller_mode = caller ? caller->origin_mode : 0;
    const int caller_paint_mode = paint_mode;

    // Lists waiting for the player under this dialog come back whole after it.
    ListKeeper keeper{{}, w, g_keeper};
    const bool waited = list_waits();
    bool keeps = waited;
    if (!keeps && g_keeper && !win_is_open(g_keeper->dialog)) {
        // The dialog over the lists has gone and another follows it (the
        // notice after a log entry is written): the lists show again first.
        win_update();
        put_back_list_pictures(g_keeper->lists);
        keeps = true;
    }
    if (keeps) {
        keeper.lists = take_list_pictures();
        set_list_waits(false);
        g_keeper = &keeper;
    }
    win_open(w);
    w->flags |= WF_MODAL;
    while (w->state & WS_OPEN) {
        win_update();
        // A dialog that finished while it was drawn (a prompt's field is edited
        // from its drawing code) must not take one more event meant for the
        // window below.
        if (!(w->state & WS_OPEN)) break;
        const int kind = wait_event(EV_MOUSE | EV_KEY | EV_TICK | EV_WHEEL);
        if (kind == EV_MOUSE || kind == EV_DOUBLE) {
            if ((mouse_events & MC_LEFT_PRESSED) && win_at(mouse_x, mouse_y) == w)
                dispatch_input(EV_MOUSE);
        } else if (kind == EV_KEY) {
            if (key_count == 1) dispatch_input(EV_KEY);
        } else if (kind == EV_TICK) {
            dispatch_input(EV_TICK);
        } else if (kind == EV_WHEEL) {
            if (win_at(wheel_x, wheel_y) == w) dispatch_input(EV_WHEEL);
        }
    }
    const int result = w->result;
    w->flags &= static_cast<std::uint16_t>(~WF_MODAL);
    win_update();
    if (keeps) {
        put_back_list_pictures(keeper.lists);
        g_keeper = keeper.outer;
        set_list_waits(waited);
    }
    // The caller may have been closed and freed while the dialog ran.
    if (caller && alive(caller)) win_set_origin(caller, caller_mode);
    paint_mode = caller_paint_mode;
    hit_flag = 0;
    return result;
}

void win_set_result(Window* w, int value) {
    if (w) w->result = i16(value);
}

// ---- Geometry -------------------------------------------------------------------------

void win_move(Window* w, int x, int y) {
    if (!w) return;
    const int width = w->x2 - w->x1, height = w->y2 - w->y1;
    w->x1 = i16(x);
    w->y1 = i16(y);
    w->x2 = i16(x + width);
    w->y2 = i16(y + height);
    frame_changed(w);
}

void win_resize(Window* w, int width, int height) {
    if (!w) return;
    w->x2 = i16((w->x1 + width) & ~15);
    w->y2 = i16((w->y1 + height) & ~15);
    frame_changed(w);
}

WinSize win_size(const Window* w) { return w ? WinSize{w->x2 - w->x1, w->y2 - w->y1} : WinSize{}; }

WinSize win_inner_size(const Window* w) {
    if (!w) return {};
    const WinSize s = win_size(w);
    return {s.width - border_left(*w) - border_right(*w),
            s.height - border_top(*w) - border_bottom(*w)};
}

WinSize win_content_size(const Window* w) {
    if (!w) return {};
    const WinSize s = win_inner_size(w);
    return {s.width - w->margin_left - w->margin_right,
            s.height - w->margin_top - w->margin_bottom};
}

void win_set_inner_size(Window* w, int iw, int ih) {
    if (!w) return;
    w->x2 = i16((w->x1 + iw + border_left(*w) + border_right(*w)) & ~15);
    w->y2 = i16((w->y1 + ih + border_top(*w) + border_bottom(*w)) & ~15);
    frame_changed(w);
}

void win_set_content_size(Window* w, int cw, int ch) {
    if (!w) return;
    win_set_inner_size(w, cw + w->margin_left + w->margin_right,
                       ch + w->margin_top + w->margin_bottom);
}

void win_centre(Window* w, int cw, int ch) {
    if (!w) return;
    win_move(w, 0, 0);
    win_set_content_size(w, cw, ch);
    // A dialog larger than the screen starts at its left edge, and none
    // covers the menu bar: one too tall for the room below the bar starts
    // just under it.
    const int x = std::max(0, (screen_width - cw) / 2) & ~15;
    const int y = std::max(MENU_BAR_HEIGHT, std::max(0, (screen_height - ch) / 2) & ~15);
    win_move(w, x, y);
}

WinRect win_get_rect(const Window* w) { return w ? WinRect{w->x1, w->y1, w->x2, w->y2} : WinRect{}; }

void win_set_rect(Window* w, const WinRect& r) {
    if (!w) return;
    w->x1 = i16(r.x1);
    w->y1 = i16(r.y1);
    w->x2 = i16(r.x2);
    w->y2 = i16(r.y2);
    frame_changed(w);
}

void win_set_margins(Window* w, int left, int top, int right, int bottom) {
    if (!w) return;
    w->margin_left = i16(left);
    w->margin_top = i16(top);
    w->margin_right = i16(right);
    w->margin_bottom = i16(bottom);
    win_set_origin(w, w->origin_mode);
}

WinMargins win_get_margins(const Window* w) {
    return w ? WinMargins{w->margin_left, w->margin_top, w->margin_right, w->margin_bottom}
             : WinMargins{};
}

void win_set_origin(Window* w, int mode) {
    if (!w) return;
    mode = std::clamp(mode, 0, 2);
    w->origin_mode = i16(mode);
    int x1 = w->x1, y1 = w->y1, x2 = w->x2, y2 = w->y2;
    if (mode >= 1) {
        x1 += border_left(*w);
        y1 += border_top(*w);
        x2 -= border_right(*w);
        y2 -= border_bottom(*w);
    }
    if (mode == 2) {
        x1 += w->margin_left;
        y1 += w->margin_top;
        x2 -= w->margin_right;
        y2 -= w->margin_bottom;
    }
    w->clip_x1 = i16(x1);
    w->clip_y1 = i16(y1);
    w->clip_x2 = i16(x2);
    w->clip_y2 = i16(y2);
    w->origin_x = i16(x1 - w->scroll[mode][0]);
    w->origin_y = i16(y1 - w->scroll[mode][1]);
}

WinPoint win_get_scroll(const Window* w) {
    if (!w) return {};
    const int m = std::clamp<int>(w->origin_mode, 0, 2);
    return {w->scroll[m][0], w->scroll[m][1]};
}

void win_set_scroll(Window* w, int x, int y) {
    if (!w) return;
    const int m = std::clamp<int>(w->origin_mode, 0, 2);
    w->scroll[m][0] = i16(x);
    w->scroll[m][1] = i16(y);
    win_set_origin(w, m);
    if (m == 2)
        win_invalidate_content(w);
    else
        win_invalidate(w);
}

WinPoint win_pointer_pos(const Window* w) {
    if (!w) return {mouse_x, mouse_y};
    return {mouse_x - w->origin_x, mouse_y - w->origin_y};
}

void win_confine_pointer(Window* w, int x1, int y1, int x2, int y2) {
    const int bx = w ? w->clip_x1 : 0, by = w ? w->clip_y1 : 0;
    mouse_set_range(bx + x1, bx + x2, by + y1, by + y2);
}

void release_pointer() { mouse_full_range(); }

void win_set_cursor(Window* w, const CursorShape* shape) {
    if (w) w->pointer_image = shape;
    set_pointer_image(shape);
}

void* win_get_data(const Window* w) { return w ? w->user_data : nullptr; }

void win_set_data(Window* w, void* data) {
    if (w) w->user_data = data;
}

// ---- Repaint --------------------------------------------------------------------------

void win_invalidate(Window* w) {
    if (w) w->state |= WS_REPAINT;
}

void win_invalidate_content(Window* w) {
    if (w) w->state |= WS_REDRAW_CONTENT;
}

void win_invalidate_all() {
    for (Window* w = g_bottom; w; w = w->next) w->state |= WS_REPAINT;
}

namespace {
void repaint(Window* w) {
    if (!(w->state & (WS_REPAINT | WS_REDRAW_CONTENT))) return;
    paint_mode = PAINT_DRAW;
    hit_flag = 0;
    if (w->state & WS_REPAINT)
        win_paint(w);
    else
        win_redraw_content(w);
    w->state &= static_cast<std::uint16_t>(~(WS_REPAINT | WS_REDRAW_CONTENT));
}
}  // namespace

void win_update() {
    if (screen_window) repaint(screen_window);
    for (Window* w = g_bottom; w;) {
        Window* above = w->next;
        repaint(w);
        // A handler that closed its own window while painting leaves the
        // stack; go on from the window above, which is still on it.
        w = on_stack(above) ? above : nullptr;
    }
    std::vector<Window*> keep;
    for (Window* w : g_free_later) {
        if (!alive(w)) continue;
        if (w->flags & WF_MODAL)
            keep.push_back(w);  // its modal loop still reads it
        else if (!(w->state & WS_OPEN))
            free_record(w);
        // A record opened again since it was queued is in use: it is not freed.
    }
    g_free_later = std::move(keep);
}

void win_redraw_content(Window* w) {
    if (!w) return;
    win_send(w, MSG_REDRAW, 0, 0);
    w->state &= static_cast<std::uint16_t>(~WS_REDRAW_CONTENT);
}

// ---- Dragging ---------------------------------------------------------------------------

void win_drag_move(Window* w) {
    if (!w) return;
    paint_mode = PAINT_DRAW;
    const int width = w->x2 - w->x1, height = w->y2 - w->y1;
    const int press_x = mouse_x, press_y = mouse_y;
    const int gx = press_x - w->x1, gy = press_y - w->y1;
    // The frame stays on the screen, with its top below the menu bar.
    mouse_set_range(gx, screen_width - (w->x2 - press_x) - 1, gy + 16,
                    screen_height - (w->y2 - press_y) - 1);
    int nx = 0, ny = 0;
    for (;;) {
        nx = mouse_x - gx;
        ny = mouse_y - gy;
        xor_outline(nx, ny, nx + width, ny + height);
        const int kind = wait_event(EV_MOUSE);
        xor_outline(nx, ny, nx + width, ny + height);
        if (left_released(kind)) break;
    }
    mouse_full_range();
    nx = (mouse_x - gx + 10) & ~15;
    ny = (mouse_y - gy + 10) & ~15;
    // The pointer may have been outside the range when the drag began.
    nx = std::clamp(nx, 0, std::max(0, (screen_width - width) & ~15));
    ny = std::clamp(ny, 16, std::max(16, (screen_height - height) & ~15));
    const int old_x = w->x1, old_y = w->y1;
    win_send(w, MSG_MOVE, nx, ny);
    draw_clip = DrawClip{0, 0, static_cast<std::int16_t>(screen_width),
                         static_cast<std::int16_t>(screen_height)};
    scr_copy(old_x, old_y, w->x1, w->y1, width, height);
}

void win_drag_resize(Window* w) {
    if (!w) return;
    paint_mode = PAINT_DRAW;
    int cx = 0, cy = 0;
    for (;;) {
        if (mouse_x >= w->x1) cx = mouse_x;
        if (mouse_y >= w->y1) cy = mouse_y;
        xor_outline(w->x1, w->y1, cx, cy);
        const int kind = wait_event(EV_MOUSE);
        xor_outline(w->x1, w->y1, cx, cy);
        if (left_released(kind)) break;
    }
    win_send(w, MSG_RESIZE, ((cx + 10) & ~15) - w->x1, ((cy + 10) & ~15) - w->y1);
}

// ---- The two root windows -----------------------------------------------------------------

void windows_init(WindowHandler screen_handler) {
    screen_window = win_create(WF_PINNED | WF_NO_BEVEL, "Screen", 14, screen_handler, 0, 0,
                               screen_width, screen_height);
    // Never on the stack: its one visible rectangle is the whole screen.
    screen_window->clip_list = new ClipRect{0, 0, i16(screen_width), i16(screen_height)};
    screen_window->state |= WS_REPAINT;
    background_window = win_create(WF_PINNED | WF_FILL | WF_NO_BEVEL, "Background", 14, nullptr,
                                   0, 16, screen_width, screen_height - 16);
    win_open(background_window);
}

void windows_reset() {
    for (Window* w : std::vector<Window*>(g_live)) free_record(w);
    g_live.clear();
    g_free_later.clear();
    g_bottom = nullptr;
    screen_window = nullptr;
    background_window = nullptr;
    active_area = WinRect{};
    g_keeper = nullptr;
}

}  // namespace bh
