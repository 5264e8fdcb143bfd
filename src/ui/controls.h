// The default window handler and the standard controls: scroll bars and their
// thumbs, text buttons, pictures and picture buttons.
//
// Every control draws itself through the primitives, so in hit-test mode the
// same call answers whether it was clicked instead of drawing.
#pragma once

#include "gfx/assets.h"
#include "ui/window.h"

namespace bh {

// Frame tiles of "barhav.til", by index.
enum : int {
    TILE_CLOSE_BOX = 0,
    TILE_TITLE_BAR = 1,
    TILE_ZOOM_BOX = 2,
    TILE_SIZE_BOX = 3,
    TILE_UP_ARROW = 4,
    TILE_VTRACK = 5,
    TILE_DOWN_ARROW = 7,
    TILE_LEFT_ARROW = 8,
    TILE_HTRACK = 9,
    TILE_RIGHT_ARROW = 11,
};

// Moves, closes, zooms, resizes and scrolls; Esc and Shift-F10 close, F10
// zooms; any other key comes back as the result.
int win_default_handler(Window* w, int message, int a, int b);

// Draws (or hit-tests, as paint_mode says) the thumb of a scroll bar at the
// stored position; leaves the window in origin mode 0.
void draw_thumb(Window* w, bool horizontal);
// Stores a thumb position (0..10000) and, with redraw, moves the drawn thumb.
void win_set_scrollbar(Window* w, bool horizontal, int position, bool redraw);
// Sends a scroll message again and again while the left button is held.
void win_repeat_scroll(Window* w, int message);
// Follows the pointer with a thumb between low and high (window pixels).
void win_drag_thumb(Window* w, bool horizontal, int low, int high);

// A list of rows of which a window shows only some, under its vertical scroll
// bar (WF_VSCROLL): `first` is the first row shown.
struct RowScroll {
    int first = 0;
    int rows = 0;   // in the whole list
    int shown = 0;  // the window has room for
};
// The last first row there is; 0 when every row is shown.
int row_scroll_last(const RowScroll& s);
// The thumb position (0..10000) that goes with s.first.
int row_scroll_thumb(const RowScroll& s);
// Understands the vertical scroll messages: the arrows move one row, the
// thumb places the first row in proportion, and the thumb is drawn where the
// row it settled on puts it. True when the message was one of them; the
// caller redraws its rows when `first` changed.
bool row_scroll_message(Window* w, int message, int a, RowScroll& s);
// A list window's scrolling: the messages above and the Up and Down keys
// (which scroll as the bar's arrows do). True when `message` was one of
// them; the window's content (the whole window when `whole`) is repainted
// when the first row moved.
bool row_list_message(Window* w, int message, int a, RowScroll& s, bool whole = false);

// A line of text in a white box with a black frame, drawn straight onto the
// screen over every window (a name under the pointer, why a value was
// refused); what it covers is saved first when `save_under` says so.
void draw_screen_note(int x1, int y1, int x2, int y2, const char* text, bool save_under);

// A text button; 1 when clicked (it then shows pressed in the other look).
int draw_text_button(Window* w, int x, int y, const char* text, bool inverted, int text_colour,
                     int background, int inverted_text_colour, int inverted_background);

// The tile sets the picture table draws from ("barhav16.til", "barhav4.til").
extern TileSet picture_tiles16;
extern TileSet picture_tiles4;
// Draws entry `index` (1..128) of the picture table; in hit-test mode every
// tile tests the pointer. Unknown entries draw nothing.
void draw_picture(Window* w, int x, int y, int index);
// Width and height of entry `index`; 0 × 0 for entries outside the table.
WinSize picture_size(int index);
// 1 when clicked (it then shows in the other look).
int draw_picture_button(Window* w, int x, int y, int picture, int pressed_picture, bool pressed);
// 0 when the next mouse event is a left release, else 1.
int button_still_down();

}  // namespace bh
