// The window record.
//
// A window is a plain record: a frame rectangle on the screen, the parts of its
// frame, an owner-supplied handler, and what the drawing primitives need to draw
// it clipped behind the windows above it (its origin, its clip rectangle and its
// list of visible rectangles). Open windows form one stack, linked from the
// bottom up through `next`.
#pragma once

#include <cstdint>

#include "gfx/canvas.h"

namespace bh {

struct CursorShape;  // gfx/display.h
struct Window;

// (window, message, a, b) -> result.
using WindowHandler = int (*)(Window* w, int message, int a, int b);

// Window flags.
enum : std::uint16_t {
    WF_CLOSE_BOX = 0x001,
    WF_SIZE_BOX = 0x002,
    WF_HSCROLL = 0x008,
    WF_VSCROLL = 0x010,
    WF_TITLE_BAR = 0x020,
    WF_ZOOM_BOX = 0x040,
    WF_PINNED = 0x080,
    WF_FILL = 0x100,
    WF_TITLE_TEXT = 0x200,
    WF_MODAL = 0x400,
    WF_NO_BEVEL = 0x800,
};

// The frame of a dialog and of most windows: a close box, a filled content and
// the title centred in the top border.
inline constexpr std::uint16_t WF_DIALOG = WF_CLOSE_BOX | WF_FILL | WF_TITLE_TEXT;

// Which flags give a window a 16-pixel border on each side (the left has none).
inline constexpr std::uint16_t WF_TOP_BORDER = 0x261;
inline constexpr std::uint16_t WF_RIGHT_BORDER = 0x52;
inline constexpr std::uint16_t WF_BOTTOM_BORDER = 0x0A;

// Bits of `state`.
enum : std::uint16_t {
    WS_OPEN = 1,
    WS_REPAINT = 2,
    WS_REDRAW_CONTENT = 4,
    WS_EDITING = 8,
};

struct Window : Canvas {
    std::uint16_t flags = 0;
    const char* title = nullptr;  // never copied: the creator keeps it alive
    std::uint8_t colour = 0;      // content fill colour when WF_FILL is set
    // Frame rectangle on the screen, x2 and y2 exclusive.
    std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Frame rectangle saved by the zoom.
    std::int16_t saved_x1 = 0, saved_y1 = 0, saved_x2 = 0, saved_y2 = 0;
    std::int16_t margin_left = 0, margin_top = 0, margin_right = 0, margin_bottom = 0;
    WindowHandler handler = nullptr;  // null: the default handler
    std::int16_t origin_mode = 0;  // ORIGIN_*
    std::int16_t scroll[3][2] = {};  // scroll offset (x, y) of each origin mode
    // The canvas's clip rectangle is that of the current origin mode; its
    // origin is what every drawing primitive adds to window coordinates.
    std::int16_t hscroll_pos = 0, vscroll_pos = 0;  // 0 to 10000
    void* user_data = nullptr;
    const CursorShape* pointer_image = nullptr;
    std::uint16_t state = 0;           // WS_* bits
    Window* next = nullptr;            // the window just above; null for the top one
    std::int16_t result = 0;           // the result of a modal run
};

inline int border_left(const Window&) { return 0; }
inline int border_top(const Window& w) { return (w.flags & WF_TOP_BORDER) ? 16 : 0; }
inline int border_right(const Window& w) { return (w.flags & WF_RIGHT_BORDER) ? 16 : 0; }
inline int border_bottom(const Window& w) { return (w.flags & WF_BOTTOM_BORDER) ? 16 : 0; }

// ---- Messages ------------------------------------------------------------------

// Sent with win_send (w, message, a, b). A handler passes every message it does
// not handle on to win_default_handler.
enum : int {
    MSG_MOVE = 1,          // a, b: the new frame position
    MSG_CLOSE = 2,         // close box, Esc, Shift-F10
    MSG_ZOOM = 3,          // zoom box, F10
    MSG_RESIZE = 4,        // a, b: the new frame size
    MSG_SCROLL_LEFT = 5,
    MSG_SCROLL_RIGHT = 6,
    MSG_SCROLL_UP = 7,
    MSG_SCROLL_DOWN = 8,
    MSG_DRAW = 9,          // paint the content (paint_mode is draw)
    MSG_CLICK = 10,        // hit-test the content (paint_mode is hit-test)
    MSG_ACTIVATE = 11,     // opened, or became the top window after a close
    MSG_TICK = 12,
    MSG_KEY = 13,          // the key is in key_code
    MSG_REDRAW = 14,       // redraw the changing content (paint_mode is draw)
    MSG_HSCROLL_SET = 15,  // a: thumb position 0..10000
    MSG_VSCROLL_SET = 16,
};

// ---- Plain geometry values -------------------------------------------------------

struct WinSize {
    int width = 0, height = 0;
};
struct WinPoint {
    int x = 0, y = 0;
};
// x2 and y2 exclusive.
struct WinRect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
struct WinMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The menu bar's height at the top of the screen: no window goes above it.
inline constexpr int MENU_BAR_HEIGHT = 16;

// ---- The stack ---------------------------------------------------------------------

// The menu bar's window: never on the stack, it receives the clicks outside
// every window and is repainted before the stack.
extern Window* screen_window;
// The first window on the stack, the screen background below the menu bar.
extern Window* background_window;
// The content rectangle (bounds included) of the top window: the main loop
// shows the top window's own pointer image only inside it.
extern WinRect active_area;

// Allocates a closed record. The frame is rounded down to the 16-pixel grid.
Window* win_create(int flags, const char* title, int colour, WindowHandler handler, int x, int y,
                   int width, int height);
void win_open(Window* w);
void win_close(Window* w);
void win_to_front(Window* w);
// Opens the window (or moves an open one) just below `above`, which keeps
// the top; without `above` on the stack, as win_open.
void win_open_below(Window* w, Window* above);
// Frees the record at the next repaint pass (never while it is modal or open).
void win_free_later(Window* w);
int win_is_open(const Window* w);
Window* win_top();
Window* win_below(const Window* w);
// The topmost window whose frame holds the point, else screen_window.
Window* win_at(int x, int y);
int win_run_modal(Window* w);
void win_set_result(Window* w, int value);
// Calls the window's handler, or the default handler when it has none.
int win_send(Window* w, int message, int a, int b);
// Routes a delivered event (EV_MOUSE, EV_KEY, EV_TICK, EV_WHEEL) to the windows.
void dispatch_input(int kind);
// Turns the scroll bars of a window by wheel notches (right, down), through
// the messages of their arrows; a window without scroll bars takes nothing.
void win_wheel(Window* w, int dx, int dy);

// ---- Geometry ------------------------------------------------------------------------

void win_move(Window* w, int x, int y);
void win_resize(Window* w, int width, int height);
WinSize win_size(const Window* w);
WinSize win_inner_size(const Window* w);
WinSize win_content_size(const Window* w);
void win_set_content_size(Window* w, int cw, int ch);
void win_set_inner_size(Window* w, int iw, int ih);
void win_centre(Window* w, int cw, int ch);
WinRect win_get_rect(const Window* w);
void win_set_rect(Window* w, const WinRect& r);
void win_set_margins(Window* w, int left, int top, int right, int bottom);
WinMargins win_get_margins(const Window* w);
// Where a window's coordinates start and what they are clipped to.
enum : int {
    ORIGIN_FRAME = 0,    // the whole frame
    ORIGIN_BORDERS = 1,  // inside the borders
    ORIGIN_CONTENT = 2,  // inside the borders and the margins
};
void win_set_origin(Window* w, int mode);
WinPoint win_get_scroll(const Window* w);
void win_set_scroll(Window* w, int x, int y);
// The pointer in the window's current coordinates.
WinPoint win_pointer_pos(const Window* w);
// Confines the pointer to a rectangle in the window's current origin mode
// (scroll offset not applied); release_pointer gives it the whole screen back.
void win_confine_pointer(Window* w, int x1, int y1, int x2, int y2);
void release_pointer();
void win_set_cursor(Window* w, const CursorShape* shape);
void* win_get_data(const Window* w);
void win_set_data(Window* w, void* data);

// Frees the window's old list of visible rectangles and returns its new one
// (null for a null window or one wholly covered): its frame less the frames of
// the windows above it. The caller stores it in the window's clip_list.
ClipRect* makeclist(Window* w);

// ---- Repaint -------------------------------------------------------------------------

void win_invalidate(Window* w);          // full repaint
void win_invalidate_content(Window* w);  // content redraw (MSG_REDRAW)
void win_invalidate_all();               // every window on the stack
// The repaint pass: screen_window, then the stack from the bottom up, then the
// records waiting to be freed.
void win_update();
// Frame and content, drawn or hit-tested as paint_mode says.
void win_paint(Window* w);
void win_redraw_content(Window* w);

// Moving and resizing by dragging (a press on the title bar or the size box),
// with an XOR outline until the release.
void win_drag_move(Window* w);
void win_drag_resize(Window* w);

// Creates screen_window (with `screen_handler`) and opens background_window.
void windows_init(WindowHandler screen_handler);
// Frees every record and empties the stack (tests, start-up).
void windows_reset();

}  // namespace bh
