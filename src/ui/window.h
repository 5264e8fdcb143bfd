// The window record.
//
// A window is a plain record: a frame rectangle on the screen, the parts of its
// frame, an owner-supplied handler, and what the drawing primitives need to draw
// it clipped behind the windows above it (its origin, its clip rectangle and its
// list of visible rectangles). Open windows form one stack, linked from the
// bottom up through `next`.
#pragma once

#include <cstdint>

namespace bh {

struct ClipRect;     // gfx/clip_list.h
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

struct Window {
    std::uint16_t flags = 0;
    const char* title = nullptr;  // never copied: the creator keeps it alive
    std::uint8_t colour = 0;      // content fill colour when WF_FILL is set
    // Frame rectangle on the screen, x2 and y2 exclusive.
    std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Frame rectangle saved by the zoom.
    std::int16_t saved_x1 = 0, saved_y1 = 0, saved_x2 = 0, saved_y2 = 0;
    std::int16_t margin_left = 0, margin_top = 0, margin_right = 0, margin_bottom = 0;
    WindowHandler handler = nullptr;  // null: the default handler
    // 0 whole frame, 1 inside the borders, 2 inside the borders and margins.
    std::int16_t origin_mode = 0;
    std::int16_t scroll[3][2] = {};  // scroll offset (x, y) of each origin mode
    // The rectangle of the current origin mode, screen coordinates, x2/y2 exclusive.
    std::int16_t clip_x1 = 0, clip_y1 = 0, clip_x2 = 0, clip_y2 = 0;
    // What every drawing primitive adds to window coordinates.
    std::int16_t origin_x = 0, origin_y = 0;
    std::int16_t hscroll_pos = 0, vscroll_pos = 0;  // 0 to 10000
    void* user_data = nullptr;
    const CursorShape* pointer_image = nullptr;
    std::uint16_t state = 0;           // WS_* bits
    ClipRect* clip_list = nullptr;     // visible rectangles, rebuilt by makeclist
    Window* next = nullptr;            // the window just above; null for the top one
    std::int16_t result = 0;           // the result of a modal run
};

inline int border_left(const Window&) { return 0; }
inline int border_top(const Window& w) { return (w.flags & WF_TOP_BORDER) ? 16 : 0; }
inline int border_right(const Window& w) { return (w.flags & WF_RIGHT_BORDER) ? 16 : 0; }
inline int border_bottom(const Window& w) { return (w.flags & WF_BOTTOM_BORDER) ? 16 : 0; }

}  // namespace bh
