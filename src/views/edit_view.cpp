// "Barrelhaven Edit": the plant picture at full size, scrolled in whole tiles,
// with the tool column on its left, the ticker along its top and the status
// strip along its bottom.
//
// The frame parts and the tools are drawn in origin mode 1 (inside the
// borders), the picture in origin mode 2 (inside the margins, scrolled). One
// piece of code draws and hit-tests them, as the paint mode says.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gfx/clip_list.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "unit_windows/unit_window.h"
#include "ui/controls.h"
#include "system/events.h"
#include "ui/menu_hooks.h"
#include "ui/popup.h"
#include "views/view_parts.h"
#include "views/tile_map.h"
#include "views/views.h"
#include "system/keys.h"
#include "system/rules.h"

namespace bh {

Window* edit_view = nullptr;
// Whoever sets this must keep the text alive until the next tick, when run_ticker copies it and
// sets the pointer back to null. A second message set before that tick replaces the first.
const char* ticker_pending = nullptr;
// Optional hook, called just before scroll_picture_to moves pixels on the screen. It may change
// the origin and paint modes, since the caller sets both again after it.
void (*edit_view_before_move)() = nullptr;

namespace {

using plant::MAP_COLUMNS;
using plant::MAP_ROWS;
using plant::PICTURE_HEIGHT;
using plant::PICTURE_WIDTH;
using plant::TILE_SIZE;

constexpr int EDIT_FLAGS = WF_CLOSE_BOX | WF_SIZE_BOX | WF_HSCROLL | WF_VSCROLL | WF_TITLE_BAR |
                           WF_ZOOM_BOX | WF_TITLE_TEXT;
constexpr const char* EDIT_TITLE = "Barrelhaven Edit";
constexpr int EDIT_COLOUR = 9;
constexpr int EDIT_X = 112, EDIT_Y = 80;
// The margins hold the tool column on the left and a 16-pixel strip at top and bottom. TOOL_COLUMN
// and the 16s in the drawing code repeat these sizes, so they must change together.
constexpr int MARGIN_LEFT = 64, MARGIN_TOP = 16, MARGIN_RIGHT = 0, MARGIN_BOTTOM = 16;
constexpr int CONTENT_WIDTH = 416, CONTENT_HEIGHT = 304;
constexpr int START_SCROLL_X = 160, START_SCROLL_Y = 432;
// Each thumb is the start scroll's share of the whole picture on a scale of 10000: 160 of 1600
// pixels gives 1000, and 432 of 1280 gives 3375.
constexpr int START_HTHUMB = 1000, START_VTHUMB = 3375;
constexpr int MIN_SIZE = 80;

constexpr int STRIP_COLOUR = 12;
constexpr int TEXT_COLOUR = 0;
constexpr int LINE_COLOUR = 0;
constexpr int LIGHT_COLOUR = 15;
constexpr int TOOL_COLUMN = 64;     // width of the tool column
// The last button starts at y = 224 and is 16 pixels high, hence 240. Below it frame_parts fills
// the column with the strip colour.
constexpr int TOOLS_BOTTOM = 240;   // where the tool buttons end

constexpr int TICKER_BYTES = 120;
constexpr int TICKER_HOLD = 12;     // ticks a complete message stays
constexpr int STATUS_BYTES = 64;

enum class ToolAction { NONE, PLACE, INSPECT, BUDGETS, REPORTS };

struct Tool {
    int x, y;
    int picture, pressed;
    ToolAction action;
};

// The pressed picture is the released one plus 35. The first ten buttons stand in pairs, 32 pixels
// apart both ways; the last four are stacked 16 pixels apart.
constexpr Tool TOOLS[] = {
    {0, 16, 25, 60, ToolAction::NONE},     {32, 16, 26, 61, ToolAction::NONE},
    {0, 48, 27, 62, ToolAction::NONE},     {32, 48, 28, 63, ToolAction::NONE},
    {0, 80, 29, 64, ToolAction::NONE},     {32, 80, 30, 65, ToolAction::NONE},
    {0, 112, 31, 66, ToolAction::PLACE},   {32, 112, 32, 67, ToolAction::NONE},
    {0, 144, 33, 68, ToolAction::NONE},    {32, 144, 34, 69, ToolAction::INSPECT},
    {0, 176, 35, 70, ToolAction::NONE},    {0, 192, 36, 71, ToolAction::NONE},
    {0, 208, 37, 72, ToolAction::BUDGETS}, {0, 224, 38, 73, ToolAction::REPORTS},
};

// Where the placement list, the budget list and the report list open (origin mode 1).
constexpr int PLACE_LIST_X = 64, PLACE_LIST_Y = 112;
constexpr int BUDGET_LIST_X = 64, BUDGET_LIST_Y = 208;
constexpr int REPORT_LIST_X = 64, REPORT_LIST_Y = 224;

// State of the one edit view. It outlives a close and reopen of the window; edit_view_forget
// resets it.
struct EditState {
    bool inspecting = false;
    // Name of the unit last inspected, empty when there is none to show.
    char status[STATUS_BYTES + 1] = {};
    char ticker[TICKER_BYTES + 1] = {};
    int ticker_length = 0;
    // Index of the first character shown. When it equals ticker_length the message has run out,
    // and the next due tick clears the strip.
    int ticker_start = 0;
    // Ticks until the ticker acts again; 0 means it rests until a new message comes.
    int ticker_countdown = 0;
};
EditState st;

// Rounds down for negative values too, where plain division would round towards zero: -1 and -16
// give tile -1, -17 gives -2. place_picture relies on this to refuse spots off the left and top
// edges.
int floor_tile(int v) { return v >= 0 ? v / TILE_SIZE : -((-v + TILE_SIZE - 1) / TILE_SIZE); }

// The thumbs for the scroll (x, y) in picture pixels.
void set_thumbs(Window* w, int x, int y, bool horizontal, bool vertical, bool redraw) {
    // The visible size is counted in whole tiles, so the thumbs must be set after a change of
    // window size, not before it.
    const WinSize c = win_content_size(w);
    if (horizontal)
        win_set_scrollbar(w, true, thumb_for(x / TILE_SIZE, MAP_COLUMNS, c.width / TILE_SIZE),
                          redraw);
    if (vertical)
        win_set_scrollbar(w, false, thumb_for(y / TILE_SIZE, MAP_ROWS, c.height / TILE_SIZE),
                          redraw);
}

// ---- Strips ------------------------------------------------------------------------

void draw_light_line(Window* w, int height) { draw_vline(w, 0, 0, height, LIGHT_COLOUR); }

// Origin mode 1, draw mode.
void clear_status_strip(Window* w) {
    const WinSize s = win_inner_size(w);
    // The fill starts one row below the dark line that frame_parts draws at height - 16, so the
    // line survives. It does cover column 0, which is why the light edge is drawn again after it.
    draw_fill(w, 0, s.height - 16 + 1, s.width, s.height, STRIP_COLOUR);
    draw_light_line(w, s.height);
}

void write_status(Window* w) {
    const WinSize s = win_inner_size(w);
    clear_status_strip(w);
    const int length = static_cast<int>(std::strlen(st.status));
    // Centres the text at 8 pixels a character: in a strip 480 pixels wide, a 10-character name
    // starts at (480 - 80) / 2 = 200.
    draw_text(w, (s.width - 8 * length) / 2, s.height - 16 + 4, st.status, TEXT_COLOUR);
}

void clear_top_strip(Window* w) {
    const WinSize s = win_inner_size(w);
    // Stops short of row 15, where frame_parts draws the dark line under the ticker.
    draw_fill(w, 0, 0, s.width, 15, STRIP_COLOUR);
    draw_light_line(w, s.height);
}

// ---- The picture ----------------------------------------------------------------------

// Draws the tile cells that fall in [x1, x2) × [y1, y2) of the picture (origin
// mode 2, draw mode), cut to that rectangle.
void draw_picture_area(Window* w, int x1, int y1, int x2, int y2) {
    const std::int16_t cx1 = w->clip_x1, cy1 = w->clip_y1, cx2 = w->clip_x2, cy2 = w->clip_y2;
    // The clip is in screen pixels, so the picture coordinates are shifted by the origin. Taking
    // the max and min with the old clip can narrow it but never widen it past the window's
    // content.
    w->clip_x1 = static_cast<std::int16_t>(std::max<int>(cx1, x1 + w->origin_x));
    w->clip_y1 = static_cast<std::int16_t>(std::max<int>(cy1, y1 + w->origin_y));
    w->clip_x2 = static_cast<std::int16_t>(std::min<int>(cx2, x2 + w->origin_x));
    w->clip_y2 = static_cast<std::int16_t>(std::min<int>(cy2, y2 + w->origin_y));
    // x2 and y2 are exclusive, hence the - 1: the area 160 to 176 touches tile 10 alone. The
    // bounds 0 and MAP_COLUMNS - 1 keep the index inside plant_map.
    const int c0 = std::max(floor_tile(x1), 0), c1 = std::min(floor_tile(x2 - 1), MAP_COLUMNS - 1);
    const int r0 = std::max(floor_tile(y1), 0), r1 = std::min(floor_tile(y2 - 1), MAP_ROWS - 1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            draw_tile16(w, c * TILE_SIZE, r * TILE_SIZE, plant_map[r * MAP_COLUMNS + c],
                        picture_tiles16);
    // The clip belongs to the window and later drawing uses it, so it goes back to what it was.
    w->clip_x1 = cx1;
    w->clip_y1 = cy1;
    w->clip_x2 = cx2;
    w->clip_y2 = cy2;
}

// Whether one visible rectangle holds the whole content area (nothing lies
// over the picture), so that its pixels can be moved on the screen.
bool content_unobscured(const Window* w) {
    for (const ClipRect* r = w->clip_list; r; r = r->next)
        if (r->x1 <= w->clip_x1 && r->y1 <= w->clip_y1 && r->x2 >= w->clip_x2 &&
            r->y2 >= w->clip_y2)
            return true;
    // Several rectangles that cover the content only between them also end here; that costs a full
    // redraw but never a wrong picture.
    return false;
}

void draw_picture_part(Window* w, int message);

// Shows the picture at a new scroll position. When the view is on top and
// the step is smaller than the view, the still-visible part is moved on the
// screen and only the uncovered strips are drawn; the frames of open units
// are taken off before the move and drawn again after it, so the result is
// the same as a full redraw.
void scroll_picture_to(Window* w, int x, int y) {
    win_set_origin(w, ORIGIN_CONTENT);
    const int old_x = w->scroll[2][0], old_y = w->scroll[2][1];
    // Without a change of position nothing is drawn, not even the frames.
    if (x == old_x && y == old_y) return;
    const int dx = x - old_x, dy = y - old_y;
    const int cw = w->clip_x2 - w->clip_x1, ch = w->clip_y2 - w->clip_y1;
    // A step as large as the view leaves no pixels worth keeping, and pixels under another window
    // cannot be copied from the screen, so both cases take the full redraw.
    const bool move = win_top() == w && content_unobscured(w) && std::abs(dx) < cw &&
                      std::abs(dy) < ch;
    paint_mode = PAINT_DRAW;
    hit_flag = 0;
    if (move && edit_view_before_move) {
        edit_view_before_move();
        win_set_origin(w, ORIGIN_CONTENT);
        paint_mode = PAINT_DRAW;
        hit_flag = 0;
    }
    // The frames must come off while the old scroll is still set: XOR erases a frame only at the
    // very place where it was drawn.
    if (move) xor_open_unit_frames(w, 1);
    w->scroll[2][0] = static_cast<std::int16_t>(x);
    w->scroll[2][1] = static_cast<std::int16_t>(y);
    // The origin depends on the scroll, so it is set again before anything is drawn at the new
    // position.
    win_set_origin(w, ORIGIN_CONTENT);
    if (!move) {
        // This redraws the tiles and then the frames and the status strip, so nothing is left to
        // do.
        draw_picture_part(w, MSG_REDRAW);
        return;
    }
    const int sx = w->clip_x1, sy = w->clip_y1;
    // For dx = 16 in a view 416 wide, columns 16 to 415 move to 0 to 399; the strip from x + 400
    // to x + 416 is then drawn from the tiles. A negative step swaps the offsets of source and
    // target.
    scr_copy(sx + std::max(dx, 0), sy + std::max(dy, 0), sx + std::max(-dx, 0),
             sy + std::max(-dy, 0), cw - std::abs(dx), ch - std::abs(dy));
    if (dx > 0) draw_picture_area(w, x + cw - dx, y, x + cw, y + ch);
    if (dx < 0) draw_picture_area(w, x, y, x - dx, y + ch);
    if (dy > 0) draw_picture_area(w, x, y + ch - dy, x + cw, y + ch);
    if (dy < 0) draw_picture_area(w, x, y, x + cw, y - dy);
    // Puts the frames back at the new scroll, across both the moved part and the fresh strips,
    // which hold bare tiles until now.
    xor_open_unit_frames(w, 1);
}

// ---- Unit placement -----------------------------------------------------------------------

bool inside_content(const Window* w, int x, int y) {
    // Takes screen coordinates, as the clip does, not picture coordinates. The right and bottom
    // edges are outside.
    return x >= w->clip_x1 && x < w->clip_x2 && y >= w->clip_y1 && y < w->clip_y2;
}

// Follows the pointer with the picture's outline until a left press, then
// places the picture there.
void run_placement(Window* w, int picture) {
    // picture must be a valid index of the table; the range check in place_picture comes only
    // after the outline has been followed.
    const plant::PictureEntry& e = plant::picture_table[picture];
    win_set_origin(w, ORIGIN_CONTENT);
    paint_mode = PAINT_DRAW;
    hit_flag = 0;
    WinPoint p = win_pointer_pos(w);
    // The outline is centred on the pointer: for a picture of 64 × 48 and the pointer at (200,
    // 100) its corner is (168, 76).
    int x = p.x - e.width / 2, y = p.y - e.height / 2;
    draw_xor_frame(w, x, y, x + e.width, y + e.height, 2);
    for (;;) {
        const int kind = wait_event(EV_MOUSE);
        // A dialog run by a control key inside the wait may have changed them.
        win_set_origin(w, ORIGIN_CONTENT);
        paint_mode = PAINT_DRAW;
        hit_flag = 0;
        if (kind != EV_MOUSE && kind != EV_DOUBLE) continue;
        if (mouse_events & MC_LEFT_PRESSED) break;
        if (!(mouse_events & MC_MOVED)) continue;
        cursor_hide();
        // The second XOR at the old corner takes the outline away, so x and y may change only
        // after it.
        draw_xor_frame(w, x, y, x + e.width, y + e.height, 2);
        p = win_pointer_pos(w);
        x = p.x - e.width / 2;
        y = p.y - e.height / 2;
        draw_xor_frame(w, x, y, x + e.width, y + e.height, 2);
        cursor_show();
    }
    // Takes the last outline off before the picture is placed, or it would remain on the screen.
    draw_xor_frame(w, x, y, x + e.width, y + e.height, 2);
    // A press outside the picture places nothing.
    if (inside_content(w, mouse_x, mouse_y)) place_picture(picture, x, y);
}

// ---- Tools ----------------------------------------------------------------------------------

void draw_tool_released(Window* w, const Tool& t) {
    // The tool that ran may have left any origin and paint mode, so both are set here. Buttons at
    // x = 0 cover the light edge of the frame, so it is drawn again.
    win_set_origin(w, ORIGIN_BORDERS);
    paint_mode = PAINT_DRAW;
    hit_flag = 0;
    draw_picture(w, t.x, t.y, t.picture);
    draw_light_line(w, win_inner_size(w).height);
}

void toggle_inspection(Window* w) {
    st.inspecting = !st.inspecting;
    const int shape = st.inspecting ? 2 : 0;
    // The shape is set for the window and also shown at once, so the change does not wait for the
    // pointer to move.
    win_set_cursor(w, &cursor_shapes[shape]);
    show_pointer_shape(shape);
    // The name from an earlier inspection is dropped whichever way the mode changes.
    st.status[0] = 0;
    win_set_origin(w, ORIGIN_BORDERS);
    paint_mode = PAINT_DRAW;
    clear_status_strip(w);
}

void run_tool(Window* w, const Tool& t) {
    switch (t.action) {
        case ToolAction::NONE:
            placeholder_box();
            draw_tool_released(w, t);
            break;
        case ToolAction::PLACE: {
            const int choice = popup_strings(
                w, PLACE_LIST_X, PLACE_LIST_Y, 1,
                {" Crude Unit ", " FCC Unit ", " Hydrocracker ", " Alkylation Plant ",
                 " Jet Hydrofiner ", " Diesel Hydrofiner ", " FCC Feed Hydrofiner ",
                 " Catalytic Reformer ", " Gasoline Blender ", " Sulfur Plant ",
                 " Asphalt Plant ", " Hydrogen Plant "});
            // Choices count from 0 and pictures from 1, so " Crude Unit " is picture 1. The names
            // must stay in the order of picture_table. A negative choice means none was made.
            if (choice >= 0) run_placement(w, choice + 1);
            draw_tool_released(w, t);
            break;
        }
        case ToolAction::INSPECT:
            toggle_inspection(w);
            // The button is not drawn released here: its look shows the mode, as frame_parts draws
            // it down while inspecting.
            break;
        case ToolAction::BUDGETS:
            // With no hook set, the button simply comes up again.
            if (menu_hooks().budget) menu_hooks().budget(w, BUDGET_LIST_X, BUDGET_LIST_Y, 1);
            draw_tool_released(w, t);
            break;
        case ToolAction::REPORTS:
            if (menu_hooks().evaluation)
                menu_hooks().evaluation(w, REPORT_LIST_X, REPORT_LIST_Y, 1);
            draw_tool_released(w, t);
            break;
    }
    // Turns painting and hit-testing off, so that nothing after the tool acts on the same click
    // again.
    paint_mode = PAINT_NONE;
    hit_flag = 0;
}

// Frame parts and tools (origin mode 1). Answers whether a tool took the click.
bool frame_parts(Window* w) {
    win_set_origin(w, ORIGIN_BORDERS);
    const WinSize s = win_inner_size(w);
    draw_fill(w, 0, 0, s.width, 16, STRIP_COLOUR);
    draw_hline(w, 0, s.width, 15, LINE_COLOUR);
    draw_hline(w, TOOL_COLUMN, s.width, s.height - 16, LINE_COLOUR);
    for (const Tool& t : TOOLS) {
        // Inspection is the one tool that stays down between clicks.
        const bool down = t.action == ToolAction::INSPECT && st.inspecting;
        if (draw_picture_button(w, t.x, t.y, t.picture, t.pressed, down)) {
            run_tool(w, t);
            // Leaves at once, since the tool has changed the origin and paint modes; the handler
            // then skips the picture as well.
            return true;
        }
    }
    draw_fill(w, 0, TOOLS_BOTTOM, TOOL_COLUMN, s.height, STRIP_COLOUR);
    draw_vline(w, TOOL_COLUMN - 1, 16, s.height - 16, LINE_COLOUR);
    draw_light_line(w, s.height);
    // A click on a strip or line must not count as a hit on the picture, which is tested next.
    hit_flag = 0;
    return false;
}

// A press on the picture: the unit under the pointer opens its window, or, in
// inspection mode, its inspection form.
void click_picture(Window* w) {
    const WinPoint p = win_pointer_pos(w);
    // The scale is 1 because this view is at full size; the map view passes 4.
    const Ref<Unit> unit = unit_at(p.x, p.y, 1);
    if (!unit) return;
    if (st.inspecting) {
        std::strncpy(st.status, text(get(unit)->name), STATUS_BYTES);
        // strncpy adds no final zero when the name has 64 characters or more.
        st.status[STATUS_BYTES] = 0;
        win_set_origin(w, ORIGIN_BORDERS);
        paint_mode = PAINT_DRAW;
        write_status(w);
        inspection_open();
    } else if (open_unit_window(unit) == 1) {
        // The frame is drawn only for a result of 1, because XOR over a frame already on the
        // screen would remove it.
        win_set_origin(w, ORIGIN_CONTENT);
        paint_mode = PAINT_DRAW;
        hit_flag = 0;
        xor_unit_frame(w, *get(unit), 1);
    }
    paint_mode = PAINT_NONE;
    hit_flag = 0;
}

void draw_picture_part(Window* w, int message) {
    win_set_origin(w, ORIGIN_CONTENT);
    hit_flag = 0;
    draw_tile_map(w, plant_map, picture_tiles16, TILE_SIZE, MAP_COLUMNS, MAP_ROWS);
    // On a click the tile map serves as the hit area. Returning here leaves the frames alone,
    // since another XOR would take away those on show.
    if (message == MSG_CLICK) {
        if (take_hit()) click_picture(w);
        return;
    }
    // The frames go on after the tiles, which have just covered any that were there.
    xor_open_unit_frames(w, 1);
    win_set_origin(w, ORIGIN_BORDERS);
    if (st.inspecting && st.status[0])
        write_status(w);
    else
        clear_status_strip(w);
    hit_flag = 0;
}

// ---- Ticker ---------------------------------------------------------------------------------

void draw_ticker(Window* w) {
    const WinSize s = win_inner_size(w);
    clear_top_strip(w);
    int shown = 0;
    // One character every 8 pixels, with 8 left free at each side: a strip 480 wide holds 58. A
    // message of 60 is drawn from characters 0, 1 and 2 on successive ticks, and its end is then
    // in view.
    for (int x = 8; st.ticker_start + shown < st.ticker_length && x < s.width - 8; x += 8) {
        draw_textn(w, x, 4, st.ticker + st.ticker_start + shown, 1, TEXT_COLOUR);
        ++shown;
    }
    if (st.ticker_start + shown < st.ticker_length) {
        ++st.ticker_start;  // the text moves on by one character a tick
    } else {
        // Marks the message as finished and holds it for 12 ticks; run_ticker then finds no text
        // left and clears the strip.
        st.ticker_start = st.ticker_length;
        st.ticker_countdown = TICKER_HOLD;
    }
}

void run_ticker(Window* w) {
    if (ticker_pending) {
        std::memset(st.ticker, 0, sizeof st.ticker);
        // The buffer is one byte longer than TICKER_BYTES and was just zeroed, so a message cut at
        // 120 characters still ends in a zero.
        std::strncpy(st.ticker, ticker_pending, TICKER_BYTES);
        st.ticker_length = static_cast<int>(std::strlen(st.ticker));
        st.ticker_start = 0;
        // A count of 1 makes the new message appear on this same tick, in place of whatever was
        // running.
        st.ticker_countdown = 1;
        ticker_pending = nullptr;
    }
    if (st.ticker_countdown <= 0) return;
    const bool due = st.ticker_countdown-- == 1;
    if (!due) return;
    // A tick can come while other code is waiting for events, so the paint mode is put back
    // afterwards. The origin mode is not, and such code must set its own again.
    const int saved_mode = paint_mode;
    win_set_origin(w, ORIGIN_BORDERS);
    paint_mode = PAINT_DRAW;
    hit_flag = 0;
    if (st.ticker_start < st.ticker_length) {
        // Must come before draw_ticker, which replaces the 1 with the longer hold once the end of
        // the text is in view.
        st.ticker_countdown = 1;
        draw_ticker(w);
    } else {
        clear_top_strip(w);
    }
    paint_mode = saved_mode;
    hit_flag = 0;
}

// ---- Messages -------------------------------------------------------------------------------

void zoom(Window* w, int a, int b) {
    const WinSize s = win_size(w);
    // The scroll is adjusted only when the window does not already fill the screen below the top
    // 16 rows.
    if (s.width != screen_width || s.height != screen_height - 16) {
        win_set_origin(w, ORIGIN_CONTENT);
        int x = w->scroll[2][0], y = w->scroll[2][1];
        const int zoomed_width = screen_width - MARGIN_LEFT - w->margin_right;
        const int zoomed_height = screen_height - 16 - w->margin_bottom;
        // Pulls the scroll back so that the larger view ends at the picture's edge: with a screen
        // 640 wide the view shows 576 pixels, so x is at most 1600 - 576 = 1024.
        if (x + zoomed_width > PICTURE_WIDTH) x = PICTURE_WIDTH - zoomed_width;
        if (y + zoomed_height - 48 > PICTURE_HEIGHT) y = PICTURE_HEIGHT + 48 - zoomed_height;
        // The picture is drawn in whole tiles, so the scroll stays on them.
        w->scroll[2][0] = static_cast<std::int16_t>(std::max(x, 0) & ~(TILE_SIZE - 1));
        w->scroll[2][1] = static_cast<std::int16_t>(std::max(y, 0) & ~(TILE_SIZE - 1));
        win_set_origin(w, ORIGIN_CONTENT);
    }
    win_default_handler(w, MSG_ZOOM, a, b);
    // Comes after the zoom, because the thumbs depend on the new content size.
    set_thumbs(w, w->scroll[2][0], w->scroll[2][1], true, true, false);
}

void resize(Window* w, int width, int height) {
    win_resize(w, width <= MIN_SIZE ? MIN_SIZE : width, height <= MIN_SIZE ? MIN_SIZE : height);
    win_set_origin(w, ORIGIN_CONTENT);
    const WinSize c = win_content_size(w);
    const int cols = c.width / TILE_SIZE, rows = c.height / TILE_SIZE;
    // The last scroll that still fills the view is the map's tiles less the visible ones: with 30
    // columns visible, tile 74 goes back to 70. The max with 0 covers a view larger than the map.
    const int tx = std::max(std::min(w->scroll[2][0] / TILE_SIZE, MAP_COLUMNS - cols), 0);
    const int ty = std::max(std::min(w->scroll[2][1] / TILE_SIZE, MAP_ROWS - rows), 0);
    win_set_scroll(w, tx * TILE_SIZE, ty * TILE_SIZE);
    // The map view outlines what this view shows, so it has to be drawn again after any change of
    // size or scroll.
    win_invalidate_content(map_view);
    set_thumbs(w, tx * TILE_SIZE, ty * TILE_SIZE, true, true, false);
}

void scroll_step(Window* w, int message) {
    win_set_origin(w, ORIGIN_CONTENT);
    const WinSize c = win_content_size(w);
    int x = w->scroll[2][0], y = w->scroll[2][1];
    switch (message) {
        case MSG_SCROLL_LEFT:
            if (x < 1) return;
            x = std::max(x - TILE_SIZE, 0);
            break;
        case MSG_SCROLL_RIGHT:
            // Refuses a step that would pass the edge: a view 416 wide can step from x = 1168 to
            // 1184, where it ends at 1600, and no further.
            if (x + c.width + TILE_SIZE > PICTURE_WIDTH) return;
            x += TILE_SIZE;
            break;
        case MSG_SCROLL_UP:
            if (y < 1) return;
            y = std::max(y - TILE_SIZE, 0);
            break;
        // MSG_SCROLL_DOWN, the last of the four messages the handler sends here.
        default:
            if (y + c.height + TILE_SIZE > PICTURE_HEIGHT) return;
            y += TILE_SIZE;
            break;
    }
    win_invalidate_content(map_view);
    const bool horizontal = message == MSG_SCROLL_LEFT || message == MSG_SCROLL_RIGHT;
    set_thumbs(w, x, y, horizontal, !horizontal, true);
    scroll_picture_to(w, x, y);
}

void scroll_set(Window* w, bool horizontal, int position) {
    win_set_origin(w, ORIGIN_CONTENT);
    const WinSize c = win_content_size(w);
    position = std::clamp(position, 0, 10000);
    const std::int32_t span = horizontal ? MAP_COLUMNS - c.width / TILE_SIZE
                                         : MAP_ROWS - c.height / TILE_SIZE;
    // Position 10000 stands for the last full view: with 26 of 100 columns visible the span is 74,
    // so 5000 gives tile 37, or 592 pixels. A view as large as the map stays at 0.
    const int tiles = span > 0 ? static_cast<int>(position * span / 10000) : 0;
    int x = w->scroll[2][0], y = w->scroll[2][1];
    (horizontal ? x : y) = tiles * TILE_SIZE;
    win_invalidate_content(map_view);
    // The thumb stays where it was put, although the picture moves to a whole tile.
    win_set_scrollbar(w, horizontal, position, true);
    scroll_picture_to(w, x, y);
}

}  // namespace

int edit_view_handler(Window* w, int message, int a, int b) {
    switch (message) {
        case MSG_CLOSE:
            // An empty rectangle keeps the map view from taking a press for a drag of an outline
            // that no longer stands for anything.
            viewport_rect = ViewportRect{};
            win_close(w);
            return 0;
        case MSG_ZOOM:
            zoom(w, a, b);
            return 0;
        case MSG_RESIZE:
            resize(w, a, b);
            return 0;
        case MSG_SCROLL_LEFT:
        case MSG_SCROLL_RIGHT:
        case MSG_SCROLL_UP:
        case MSG_SCROLL_DOWN:
            scroll_step(w, message);
            return 0;
        case MSG_HSCROLL_SET:
        case MSG_VSCROLL_SET:
            scroll_set(w, message == MSG_HSCROLL_SET, a);
            return 0;
        case MSG_DRAW:
        case MSG_CLICK:
            // When a tool took the click, the picture must not see it too.
            if (frame_parts(w)) return 0;
            draw_picture_part(w, message);
            return 0;
        case MSG_REDRAW:
            draw_picture_part(w, message);
            return 0;
        case MSG_ACTIVATE:
            // Ticks are asked for as well, because the ticker runs on them.
            set_event_mask(EV_MOUSE | EV_KEY | EV_TICK);
            return 0;
        case MSG_TICK:
            run_ticker(w);
            return 0;
        case MSG_KEY:
            if (key_code == KEY_ESC) return 0;  // the plant view is never closed by Esc
            return win_default_handler(w, message, a, b);
        default:
            return win_default_handler(w, message, a, b);
    }
}

void edit_view_open(bool create) {
    // The map view's outline of the visible area follows the view.
    win_invalidate_content(map_view);
    if (create || !edit_view) {
        edit_view = win_create(EDIT_FLAGS, EDIT_TITLE, EDIT_COLOUR, &edit_view_handler, EDIT_X,
                               EDIT_Y, 160, 160);
    } else {
        win_move(edit_view, EDIT_X, EDIT_Y);
    }
    Window* w = edit_view;
    win_set_margins(w, MARGIN_LEFT, MARGIN_TOP, MARGIN_RIGHT, MARGIN_BOTTOM);
    win_set_content_size(w, CONTENT_WIDTH, CONTENT_HEIGHT);
    win_set_origin(w, ORIGIN_CONTENT);
    const RefineryRecord* root = the_refinery();
    // Without a refinery or a Crude Unit the view opens at the fixed start position below.
    const Unit* crude_unit = root ? get(root->unit_refs[UREF_CRUDE_UNIT]) : nullptr;
    if (rule_on(RULE_VIEW_OPENS_ON_CRUDE_UNIT) && crude_unit && crude_unit->picture) {
        // The Crude Unit in the middle of the view, in whole tiles, the view
        // inside the picture.
        const int cx = (crude_unit->map_rect[0] + crude_unit->map_rect[2]) / 2;
        const int cy = (crude_unit->map_rect[1] + crude_unit->map_rect[3]) / 2;
        // A centre at 700 gives 700 - 208 = 492, cut down to 480, a whole tile; a centre at 100
        // would give -108 and is held at 0. The mask works because TILE_SIZE is a power of two.
        const int x = std::clamp(cx - CONTENT_WIDTH / 2, 0, PICTURE_WIDTH - CONTENT_WIDTH) & ~(TILE_SIZE - 1);
        const int y = std::clamp(cy - CONTENT_HEIGHT / 2, 0, PICTURE_HEIGHT - CONTENT_HEIGHT) & ~(TILE_SIZE - 1);
        win_set_scroll(w, x, y);
        set_thumbs(w, x, y, true, true, false);
    } else {
        win_set_scroll(w, START_SCROLL_X, START_SCROLL_Y);
        win_set_scrollbar(w, true, START_HTHUMB, false);
        win_set_scrollbar(w, false, START_VTHUMB, false);
    }
    win_open(w);
}

bool inspection_mode() { return st.inspecting; }
const char* inspection_status() { return st.status; }
// Empties the text only; the strip keeps its pixels until it is next drawn.
void inspection_status_clear() { st.status[0] = 0; }

// Answers whether the picture was placed. All checks come before the first write, so a refusal
// leaves the plant unchanged.
bool place_picture(int picture, int x, int y) {
    if (picture < plant::UNIT_PICTURE_FIRST || picture > plant::UNIT_PICTURE_LAST) return false;
    const plant::PictureEntry& e = plant::picture_table[picture];
    // The top-left corner goes to the nearest tile.
    const int c = floor_tile(x + TILE_SIZE / 2), r = floor_tile(y + TILE_SIZE / 2);
    const int cols = e.width / TILE_SIZE, rows = e.height / TILE_SIZE;
    if (c < 0 || r < 0 || c + cols > MAP_COLUMNS || r + rows > MAP_ROWS) return false;
    // The tile under the top-left corner sets the rule: it must be a ground tile, and the whole
    // area must hold that same one. Other pictures or a mix of grounds therefore refuse the spot.
    const std::uint16_t ground = plant_map[r * MAP_COLUMNS + c];
    if (std::find(std::begin(plant::GROUND_TILES), std::end(plant::GROUND_TILES), ground) ==
        std::end(plant::GROUND_TILES))
        return false;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            if (plant_map[(r + i) * MAP_COLUMNS + c + j] != ground) return false;
    // The picture's tiles are numbered row by row from first_tile, so tile must advance in the
    // same order as the two loops.
    unsigned tile = e.first_tile;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j, ++tile) {
            plant_map[(r + i) * MAP_COLUMNS + c + j] = static_cast<std::uint16_t>(tile);
            // The small tile is written along with the plant map, so the map's picture keeps in
            // step.
            map_tile4(4 * (c + j), 4 * (r + i), picture_tiles4.tile(tile, 8));
        }
    if (edit_view) {
        // The caller may be in the middle of work in another origin mode, so the window's mode is
        // put back after drawing.
        const int saved_mode = edit_view->origin_mode;
        win_set_origin(edit_view, ORIGIN_CONTENT);
        paint_mode = PAINT_DRAW;
        hit_flag = 0;
        draw_picture(edit_view, c * TILE_SIZE, r * TILE_SIZE, picture);
        win_set_origin(edit_view, saved_mode);
    }
    paint_mode = PAINT_DRAW;
    hit_flag = 0;
    // Done whether or not the edit view exists, since the plant itself has changed.
    win_redraw_content(map_view);
    paint_mode = PAINT_NONE;
    hit_flag = 0;
    return true;
}

// Clears the inspection and ticker state but keeps the window, which edit_view_open can use again.
void edit_view_forget() {
    st = EditState{};
    ticker_pending = nullptr;
}

}  // namespace bh
