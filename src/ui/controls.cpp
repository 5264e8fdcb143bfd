// Scroll bars and their thumbs, text buttons, pictures and picture buttons.
//
// Each control draws through the primitives, so the same call hit-tests it when
// paint_mode says so; a control that was hit shows itself pressed at once by
// drawing again in the other look.
#include "ui/controls.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "gfx/clip_list.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "system/events.h"
#include "system/keys.h"
#include "ui/popup.h"
#include "gfx/picture_table.h"

namespace bh {

TileSet picture_tiles16;
TileSet picture_tiles4;

namespace {

constexpr int THUMB_COLOUR = 12;
constexpr int POSITION_MAX = 10000;

int clamp_position(int position) { return std::clamp(position, 0, POSITION_MAX); }

// How far the thumb's top-left corner travels along its track.
int thumb_travel(const Window& w, bool horizontal) {
    const WinSize s = win_size(&w);
    const int travel = horizontal ? s.width - 64 : s.height - (border_bottom(w) ? 80 : 64);
    return std::max(travel, 0);
}

// The thumb's offset along the track for a position (32-bit product, as the
// travel times 10000 does not fit in 16 bits).
int thumb_offset(const Window& w, bool horizontal, int position) {
    const std::int32_t travel = thumb_travel(w, horizontal);
    return static_cast<int>(travel * clamp_position(position) / POSITION_MAX);
}

void draw_text_look(Window* w, int x, int y, const char* text, int text_colour, int background) {
    const int length = static_cast<int>(std::strlen(text));
    draw_fill(w, x, y, x + 8 * length, y + 16, background);
    draw_text(w, x, y + 4, text, text_colour);
}

void draw_button_look(Window* w, int x, int y, int picture, int pressed_picture, bool pressed) {
    if (!pressed)
        draw_picture(w, x, y, picture);
    else if (pressed_picture != 0)
        draw_picture(w, x, y, pressed_picture);
}

}  // namespace

void draw_thumb(Window* w, bool horizontal) {
    if (!w) return;
    win_set_origin(w, ORIGIN_FRAME);
    const WinSize s = win_size(w);
    if (horizontal) {
        const int t = thumb_offset(*w, true, w->hscroll_pos);
        draw_panel(w, t + 16, s.height - 15, t + 32, s.height - 1, THUMB_COLOUR);
    } else {
        const int t = thumb_offset(*w, false, w->vscroll_pos);
        draw_panel(w, s.width - 15, t + 32, s.width - 1, t + 48, THUMB_COLOUR);
    }
}

void win_set_scrollbar(Window* w, bool horizontal, int position, bool redraw) {
    if (!w) return;
    position = clamp_position(position);
    // A window without that scroll bar only keeps the number: drawing a thumb
    // there would paint over its content.
    const bool has_bar = (w->flags & (horizontal ? WF_HSCROLL : WF_VSCROLL)) != 0;
    if (redraw && has_bar) {
        win_set_origin(w, ORIGIN_FRAME);
        paint_mode = PAINT_DRAW;
        hit_flag = 0;
        const WinSize s = win_size(w);
        const int t = thumb_offset(*w, horizontal, horizontal ? w->hscroll_pos : w->vscroll_pos);
        const int u = t & ~15;
        // The old thumb spans one track tile when it sits on the tile grid, else two.
        if (horizontal) {
            draw_tile16(w, u + 16, s.height - 16, TILE_HTRACK, window_tiles);
            if (t != u) draw_tile16(w, u + 32, s.height - 16, TILE_HTRACK, window_tiles);
        } else {
            draw_tile16(w, s.width - 16, u + 32, TILE_VTRACK, window_tiles);
            if (t != u) draw_tile16(w, s.width - 16, u + 48, TILE_VTRACK, window_tiles);
        }
    }
    (horizontal ? w->hscroll_pos : w->vscroll_pos) = static_cast<std::int16_t>(position);
    if (!(redraw && has_bar)) return;
    draw_thumb(w, horizontal);
    // A full paint draws the frame's bevel over the bar; put the bevel's edge
    // back over the track, so a moved thumb looks as a repaint would draw it.
    if (!(w->flags & WF_NO_BEVEL)) {
        const WinSize s = win_size(w);
        // (A horizontal line stops before its end point; a vertical one reaches it.)
        if (horizontal) {
            draw_hline(w, 16, s.width - 32, s.height - 1, 0);
            draw_hline(w, 16, s.width - 32, s.height - 2, 13);
        } else {
            const int track_end = s.height - (border_bottom(*w) ? 32 : 16);
            draw_vline(w, s.width - 1, 32, track_end - 1, 0);
            draw_vline(w, s.width - 2, 32, track_end - 1, 13);
        }
    }
}

void win_repeat_scroll(Window* w, int message) {
    // The main loop's mask is put back at the end: leaving it at mouse only
    // would keep keys and ticks from the windows until the next activation.
    const int saved_mask = main_event_mask;
    set_event_mask(0);
    // One tick of delay before the repeat starts. A release inside that tick
    // (a plain click on the arrow) scrolls once; were the release swallowed
    // here, the repeat would run on until the next click.
    bool released = false;
    for (;;) {
        const int kind = wait_event(EV_TICK | EV_MOUSE);
        if (kind == EV_TICK) break;
        if (kind == EV_MOUSE && (mouse_events & MC_LEFT_RELEASED)) {
            released = true;
            break;
        }
    }
    set_event_mask(EV_MOUSE);
    for (;;) {
        win_send(w, message, 0, 0);
        win_update();
        if (released) break;
        if (event_pending(EV_MOUSE)) {
            if (wait_event(EV_MOUSE) == EV_MOUSE && (mouse_events & MC_LEFT_RELEASED)) break;
        } else {
            // Nothing from the mouse yet: let time pass, so a held arrow repeats at
            // the pace of the host instead of spinning, and the release can arrive.
            idle_once();
        }
    }
    set_event_mask(saved_mask);
    win_set_origin(w, ORIGIN_FRAME);
    paint_mode = PAINT_HIT_TEST;
    hit_flag = 0;
}

void win_drag_thumb(Window* w, bool horizontal, int low, int high) {
    for (;;) {
        win_set_origin(w, ORIGIN_FRAME);
        paint_mode = PAINT_DRAW;
        hit_flag = 0;
        if (wait_event(EV_MOUSE) != EV_MOUSE) continue;
        if (mouse_events & MC_LEFT_RELEASED) break;
        if (!(mouse_events & MC_MOVED)) continue;
        const WinPoint p = win_pointer_pos(w);
        const int v = horizontal ? p.x : p.y;
        if (v < low || v > high) continue;
        // A track with no room to travel (an 80-pixel window with a bottom
        // border) has one place only: the start.
        const std::int32_t span = high - low;
        const int position = span > 0 ? static_cast<int>(std::int32_t{POSITION_MAX} * (v - low) / span) : 0;
        const int stored = horizontal ? w->hscroll_pos : w->vscroll_pos;
        if (position != stored)
            win_send(w, horizontal ? MSG_HSCROLL_SET : MSG_VSCROLL_SET, position, 0);
        win_update();
    }
    win_set_origin(w, ORIGIN_FRAME);
    paint_mode = PAINT_HIT_TEST;
    hit_flag = 0;
}

int row_scroll_last(const RowScroll& s) {
    return std::max(s.rows - s.shown, 0);
}

int row_scroll_thumb(const RowScroll& s) {
    const int last = row_scroll_last(s);
    if (last == 0) return 0;
    const std::int32_t first = std::clamp(s.first, 0, last);
    return static_cast<int>(POSITION_MAX * first / last);
}

bool row_scroll_message(Window* w, int message, int a, RowScroll& s) {
    const int last = row_scroll_last(s);
    switch (message) {
        case MSG_SCROLL_UP:
            s.first = std::clamp(s.first - 1, 0, last);
            break;
        case MSG_SCROLL_DOWN:
            s.first = std::clamp(s.first + 1, 0, last);
            break;
        case MSG_VSCROLL_SET:
            // The nearest row to where the thumb was let go.
            s.first = static_cast<int>(
                (std::int32_t{clamp_position(a)} * last + POSITION_MAX / 2) / POSITION_MAX);
            break;
        default:
            return false;
    }
    win_set_scrollbar(w, false, row_scroll_thumb(s), true);
    return true;
}

bool row_list_message(Window* w, int message, int a, RowScroll& s, bool whole) {
    if (message == MSG_KEY) {
        if (key_code != KEY_UP && key_code != KEY_DOWN) return false;
        win_send(w, key_code == KEY_UP ? MSG_SCROLL_UP : MSG_SCROLL_DOWN, 0, 0);
        return true;
    }
    const int before = s.first;
    if (!row_scroll_message(w, message, a, s)) return false;
    if (s.first != before) {
        if (whole)
            win_invalidate(w);
        else
            win_invalidate_content(w);
    }
    return true;
}

void draw_screen_note(int x1, int y1, int x2, int y2, const char* text, bool save_under) {
    constexpr int NOTE_FILL = 15, NOTE_INK = 0;  // the pop-up lists' white, black
    ClipRect whole;
    whole.x2 = static_cast<std::int16_t>(screen_width);
    whole.y2 = static_cast<std::int16_t>(screen_height);
    Canvas c;
    c.clip_x2 = whole.x2;
    c.clip_y2 = whole.y2;
    c.clip_list = &whole;
    const int saved_mode = paint_mode;
    paint_mode = PAINT_DRAW;
    cursor_hide();
    if (save_under) save_area(nullptr, x1, y1, x2, y2);
    draw_fill(&c, x1, y1, x2, y2, NOTE_FILL);
    draw_frame(&c, x1, y1, x2, y2, NOTE_INK);
    draw_text(&c, x1 + 8, y1 + 4, text, NOTE_INK);
    cursor_show();
    paint_mode = saved_mode;
    hit_flag = 0;
}

int draw_text_button(Window* w, int x, int y, const char* text, bool inverted, int text_colour,
                     int background, int inverted_text_colour, int inverted_background) {
    if (!text) text = "";
    hit_flag = 0;
    if (inverted)
        draw_text_look(w, x, y, text, inverted_text_colour, inverted_background);
    else
        draw_text_look(w, x, y, text, text_colour, background);
    if (!take_hit()) return 0;
    // Show it pressed: the other look, drawn for real.
    const int saved_mode = paint_mode;
    paint_mode = PAINT_DRAW;
    if (inverted)
        draw_text_look(w, x, y, text, text_colour, background);
    else
        draw_text_look(w, x, y, text, inverted_text_colour, inverted_background);
    paint_mode = saved_mode;
    hit_flag = 0;
    return 1;
}

void draw_picture(Window* w, int x, int y, int index) {
    if (index < 1 || index >= plant::PICTURE_COUNT) return;
    const plant::PictureEntry& e = plant::picture_table[index];
    if (e.size != 16 && e.size != 4) return;
    const int size = e.size;
    const int rows = e.height / size;
    const int columns = e.width / size;
    unsigned tile = e.first_tile;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c, ++tile) {
            if (size == 16)
                draw_tile16(w, x + 16 * c, y + 16 * r, tile, picture_tiles16);
            else
                draw_tile4(w, x + 4 * c, y + 4 * r, tile, picture_tiles4);
        }
}

WinSize picture_size(int index) {
    if (index < 1 || index >= plant::PICTURE_COUNT) return {};
    const plant::PictureEntry& e = plant::picture_table[index];
    return {e.width, e.height};
}

int draw_picture_button(Window* w, int x, int y, int picture, int pressed_picture, bool pressed) {
    hit_flag = 0;
    draw_button_look(w, x, y, picture, pressed_picture, pressed);
    if (!take_hit()) return 0;
    const int saved_mode = paint_mode;
    paint_mode = PAINT_DRAW;
    draw_button_look(w, x, y, picture, pressed_picture, !pressed);
    paint_mode = saved_mode;
    hit_flag = 0;
    return 1;
}

int button_still_down() {
    wait_event(EV_MOUSE);
    return (mouse_events & MC_LEFT_RELEASED) ? 0 : 1;
}

}  // namespace bh
