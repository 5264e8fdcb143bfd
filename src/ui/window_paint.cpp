// Painting a window's frame, and understanding a click on it, with one piece
// of code: in draw mode the frame parts are drawn, in hit-test mode the same
// calls only answer whether the pointer lies in them. Then the content goes to
// the window's handler as MSG_DRAW or MSG_CLICK. Also the default handler.
#include <cstring>

#include "gfx/screen.h"
#include "system/trace.h"
#include "ui/controls.h"
#include "system/events.h"
#include "ui/window.h"
#include "system/keys.h"

namespace bh {

namespace {

void frame_tile(Window* w, int x, int y, int tile) {
    draw_tile16(w, x, y, static_cast<unsigned>(tile), window_tiles);
}

// The title, centred in the bar and cut to whole characters that fit.
void draw_title(Window* w, int bar_start, int bar_end) {
    // A null title leaves the bar blank.
    if (!w->title) return;
    const int bar = bar_end - bar_start;
    if (bar <= 0) return;
    int len = static_cast<int>(std::strlen(w->title));
    // Characters are 8 pixels wide, so a bar of 100 pixels holds at most 12 of them.
    if (len * 8 > bar) len = bar / 8;
    // The left gap is rounded down to a multiple of 8. With a bar from 16 to 240 and five
    // characters, the gap is (224 - 40) / 2 = 92, cut to 88, and the text starts at x = 104.
    const int x = bar_start + (((bar - len * 8) / 2) & ~7);
    draw_textn(w, x, 4, w->title, len, 0);
}

// The arrows scroll the content, whose offsets are those of origin mode 2.
void scroll_by(Window* w, int dx, int dy) {
    // The offset changes only in the record, so the current origin mode is set again to bring the
    // canvas's origin up to date before the redraw is asked for.
    w->scroll[2][0] = static_cast<std::int16_t>(w->scroll[2][0] + dx);
    w->scroll[2][1] = static_cast<std::int16_t>(w->scroll[2][1] + dy);
    win_set_origin(w, w->origin_mode);
    win_invalidate_content(w);
}

}  // namespace

// Each part is followed by its own take_hit, and the first hit acts and returns. The return
// matters: the action may have moved, resized or closed the window, so W and H no longer hold, and
// the content must not receive the same click.
void win_paint(Window* w) {
    if (!w) return;
    const int W = w->x2 - w->x1, H = w->y2 - w->y1;
    const int top = border_top(*w), right = border_right(*w), bottom = border_bottom(*w);
    const bool vscroll = (w->flags & WF_VSCROLL) != 0;
    const bool hscroll = (w->flags & WF_HSCROLL) != 0;

    win_set_origin(w, ORIGIN_FRAME);
    if (w->flags & WF_FILL)
        draw_fill(w, border_left(*w) + w->margin_left, top + w->margin_top,
                  W - w->margin_right - right, H - w->margin_bottom - bottom, w->colour);
    // The fill takes part in hit-testing too. Its hit is dropped here, or a click on the content
    // would pass for one on the close box.
    hit_flag = 0;

    if (w->flags & WF_CLOSE_BOX) {
        frame_tile(w, 0, 0, TILE_CLOSE_BOX);
        if (take_hit()) {
            win_send(w, MSG_CLOSE, 0, 0);
            return;
        }
    }
    if (w->flags & WF_SIZE_BOX) {
        frame_tile(w, W - 16, H - 16, TILE_SIZE_BOX);
        if (take_hit()) {
            win_drag_resize(w);
            return;
        }
    }
    if (w->flags & WF_ZOOM_BOX) {
        frame_tile(w, W - 16, 0, TILE_ZOOM_BOX);
        if (take_hit()) {
            win_send(w, MSG_ZOOM, 0, 0);
            return;
        }
    }
    if (top == 16) {
        const int bar_start = (w->flags & WF_CLOSE_BOX) ? 16 : 0;
        const int bar_end = (w->flags & WF_ZOOM_BOX) ? W - 16 : W;
        // The tiles share one test after the loop: a hit on whichever tile lies under the pointer
        // counts as a press on the bar. The corner boxes are left out because they were tested
        // above.
        for (int x = bar_start; x < bar_end; x += 16) frame_tile(w, x, 0, TILE_TITLE_BAR);
        if (take_hit()) {
            trace('d', "move\r\n");
            win_drag_move(w);
            return;
        }
        if (w->flags & WF_TITLE_TEXT) draw_title(w, bar_start, bar_end);
    }
    hit_flag = 0;

    if (right == 16) {
        // The track stops where the down arrow begins. With H = 208, a bottom border and a scroll
        // bar, end is 176, which is also the arrow's H - 32; without the bottom border both are
        // 192.
        const int end = H - (bottom ? 16 : 0) - (vscroll ? 16 : 0);
        for (int y = vscroll ? 32 : 16; y < end; y += 16) frame_tile(w, W - 16, y, TILE_VTRACK);
        // Hits on the bare track are dropped, so a press beside the thumb is not mistaken for one
        // on the up arrow.
        hit_flag = 0;
        if (vscroll) {
            frame_tile(w, W - 16, 16, TILE_UP_ARROW);
            if (take_hit()) {
                win_repeat_scroll(w, MSG_SCROLL_UP);
                return;
            }
            frame_tile(w, W - 16, bottom ? H - 32 : H - 16, TILE_DOWN_ARROW);
            if (take_hit()) {
                win_repeat_scroll(w, MSG_SCROLL_DOWN);
                return;
            }
            draw_thumb(w, false);
            if (take_hit()) {
                // The thumb travels from just below the up arrow to 16 pixels above the down
                // arrow: 32 to 160 when H is 208 and there is a bottom border.
                win_drag_thumb(w, false, 32, bottom ? H - 48 : H - 32);
                return;
            }
        }
    }
    if (bottom == 16) {
        // The last 16 pixels are left to the size box's corner, and with a scroll bar the 16
        // before them to the right arrow.
        for (int x = hscroll ? 16 : 0; x < (hscroll ? W - 32 : W - 16); x += 16)
            frame_tile(w, x, H - 16, TILE_HTRACK);
        hit_flag = 0;
        if (hscroll) {
            frame_tile(w, 0, H - 16, TILE_LEFT_ARROW);
            if (take_hit()) {
                win_repeat_scroll(w, MSG_SCROLL_LEFT);
                return;
            }
            frame_tile(w, W - 32, H - 16, TILE_RIGHT_ARROW);
            if (take_hit()) {
                win_repeat_scroll(w, MSG_SCROLL_RIGHT);
                return;
            }
            draw_thumb(w, true);
            if (take_hit()) {
                win_drag_thumb(w, true, 16, W - 48);
                return;
            }
        }
    }
    if (!(w->flags & WF_NO_BEVEL)) draw_raised(w, 0, 0, W, H);

    win_send(w, (paint_mode & PAINT_DRAW) ? MSG_DRAW : MSG_CLICK, 0, 0);

    // The content must never cover the bevel of a window without scroll bars.
    win_set_origin(w, ORIGIN_FRAME);
    // The handler may have left another origin mode behind, which is why the frame's was set again
    // before this second bevel.
    if (!(w->flags & WF_PINNED) && !bottom && !right) draw_raised(w, 0, 0, W, H);
}

int win_default_handler(Window* w, int message, int a, int b) {
    if (!w) return 0;
    switch (message) {
        case MSG_MOVE:
            win_move(w, a, b);
            return 0;
        // The record outlives this call until the next repaint pass, so callers still holding the
        // pointer, such as win_paint, can return through it.
        case MSG_CLOSE:
            win_close(w);
            win_free_later(w);
            return 0;
        case MSG_ZOOM: {
            const WinSize s = win_size(w);
            // Size alone tells whether the window is zoomed. On a 640 by 480 screen, a window of
            // 640 by 464 goes back to its saved rectangle and one of another size is saved and
            // enlarged.
            if (s.width == screen_width && s.height == screen_height - 16) {
                win_move(w, w->saved_x1, w->saved_y1);
                win_resize(w, w->saved_x2 - w->saved_x1, w->saved_y2 - w->saved_y1);
            } else {
                // The frame must be saved before win_move and win_resize change it.
                w->saved_x1 = w->x1;
                w->saved_y1 = w->y1;
                w->saved_x2 = w->x2;
                w->saved_y2 = w->y2;
                win_move(w, 0, 16);
                win_resize(w, screen_width, screen_height - 16);
            }
            return 0;
        }
        case MSG_RESIZE:
            // Neither side goes below 80 pixels: a request for 50 by 200 gives 80 by 200.
            win_resize(w, a <= 80 ? 80 : a, b <= 80 ? 80 : b);
            return 0;
        case MSG_SCROLL_LEFT:
        case MSG_SCROLL_RIGHT:
        case MSG_SCROLL_UP:
        case MSG_SCROLL_DOWN: {
            const int dx = message == MSG_SCROLL_LEFT ? -16 : message == MSG_SCROLL_RIGHT ? 16 : 0;
            const int dy = message == MSG_SCROLL_UP ? -16 : message == MSG_SCROLL_DOWN ? 16 : 0;
            scroll_by(w, dx, dy);
            return 0;
        }
        case MSG_ACTIVATE:
            set_event_mask(EV_MOUSE | EV_KEY);
            return 0;
        case MSG_KEY:
            switch (key_code) {
                case KEY_ESC:
                case KEY_SHIFT_F10:
                    // Sent as a message rather than closing directly, so that the window's own
                    // handler can take MSG_CLOSE first.
                    win_send(w, MSG_CLOSE, 0, 0);
                    return 0;
                case KEY_F10:
                    win_send(w, MSG_ZOOM, 0, 0);
                    return 0;
                default:
                    // An unused key goes back to the sender as the result, while the keys handled
                    // above give 0.
                    return key_code;
            }
        case MSG_HSCROLL_SET:
            win_set_scrollbar(w, true, a, true);
            return 0;
        case MSG_VSCROLL_SET:
            win_set_scrollbar(w, false, a, true);
            return 0;
        // MSG_DRAW, MSG_CLICK, MSG_REDRAW and MSG_TICK end here, so a window without a handler
        // shows just its frame and fill.
        default:
            (void)b;
            return 0;
    }
}

}  // namespace bh
