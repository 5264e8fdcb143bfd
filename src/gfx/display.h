// The screen model: 16-colour planar display memory and the screen operations.
//
// Display memory is four bit planes of 65536 bytes kept in ordinary memory. The
// colour index of a pixel (0 to 15) has its bit p in plane p; within a byte bit 7
// is the leftmost of 8 pixels. The visible screen is `screen_height` rows of 80
// bytes from offset 0; the off-screen `map_image` (400 × 320 pixels, rows of 50
// bytes) starts at byte 38400. Every screen operation is defined by the bits it
// changes here, and `present_display` shows the visible rows through the palette.
//
// All coordinates are screen pixels; colours are 0 to 15. The clipped operations
// cut to `draw_clip`; the unclipped ones never write outside the 480 rows of the
// screen area (or, for the map operations, outside `map_image`), whatever they
// are given.
#pragma once

#include <cstdint>

namespace bh {

inline constexpr int PLANE_BYTES = 65536;
inline constexpr int ROW_BYTES = 80;
// Rows the screen operations may address; below them lies map_image.
inline constexpr int SCREEN_AREA_ROWS = 480;
inline constexpr int MAP_IMAGE_OFFSET = 38400;
inline constexpr int MAP_IMAGE_WIDTH = 400;
inline constexpr int MAP_IMAGE_HEIGHT = 320;
inline constexpr int MAP_IMAGE_ROW_BYTES = 50;

struct DisplayMemory {
    std::uint8_t plane[4][PLANE_BYTES];
};
extern DisplayMemory display_memory;

enum : std::uint8_t {
    DISPLAY_EGAHI = 1,  // 640 × 350
    DISPLAY_EGA = 2,    // 320 × 200, run as VGA
    DISPLAY_VGA = 3,    // 640 × 480
    DISPLAY_TANDY = 4,  // 320 × 200, run as VGA
};
extern std::uint8_t display_type;  // 3 unless the configuration says otherwise
extern int screen_width;
extern int screen_height;
extern int row_bytes;

// Look-up tables built by init_screen.
extern std::uint16_t row_offset[SCREEN_AREA_ROWS + 1];  // 80 × y
extern std::uint8_t byte_column[641];                   // x / 8
extern std::uint8_t pixel_bit[640];                     // 0x80 >> x mod 8
extern std::uint8_t left_mask[640];                     // pixels from x to the end of its byte
extern std::uint8_t right_mask[640];                    // pixels of its byte before x

// The current clip rectangle of the clipped operations (x2, y2 exclusive).
struct DrawClip {
    std::int16_t x1 = 0, y1 = 0, x2 = 640, y2 = 480;
};
extern DrawClip draw_clip;

// Palette: 16 entries of red, green, blue, 0 to 63 each.
extern std::uint8_t palette[48];
// The colours the display shows before a palette is loaded.
extern const std::uint8_t default_palette[48];

// --- Pointer shapes and state ---
struct CursorShape {
    std::uint16_t image_offset;  // bytes from the first mask byte to the first image byte
    std::uint16_t width;         // bytes per row
    std::uint16_t height;        // rows
    std::uint8_t bytes[64];      // mask rows, then image rows at image_offset
};
static_assert(sizeof(CursorShape) == 70);
// 0 the arrow, 1 the hand (map view), 2 the inspection pointer (edit view).
extern const CursorShape cursor_shapes[3];
extern const CursorShape* cursor_shape;  // the current pointer image

// Screen area covered by the drawn pointer; all zero while it is not drawn.
struct CursorRect {
    std::int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};
extern CursorRect cursor_rect;

// --- Operations ---
// Sets the display up for `display_type`: sizes, tables, video mode, a cleared
// display memory, the default palette, the clip rectangle and the pointer hooks.
void init_screen();
void set_palette(const std::uint8_t* rgb48);

void scr_hline(int x1, int x2, int y, int colour);
void scr_hline_xor(int x1, int x2, int y, int colour);
void scr_vline(int x, int y1, int y2, int colour);
void scr_vline_xor(int x, int y1, int y2, int colour);
void scr_fill(int colour, int x, int y, int width, int height);
void scr_fill_bytes(int colour, int x, int y, int width, int height);
void scr_glyph(int x, int y, const std::uint8_t* glyph, int colour);
void scr_tile4(int x, int y, const std::uint8_t* tile);
void scr_tile8(int x, int y, const std::uint8_t* tile);
void scr_tile16(int x, int y, const std::uint8_t* tile);
void map_tile4(int x, int y, const std::uint8_t* tile);
void scr_sprite(int x, int y, int height, int width, int mask_offset, std::uint8_t last_mask,
                std::uint8_t flag, const std::uint8_t* data);
void scr_copy(int from_x, int from_y, int to_x, int to_y, int width, int height);
void vram_copy(int offset, int x, int y, int width, int height, int stride, int to_map);
void scr_put_rows(const std::uint8_t* rows, int count, int y);
void scr_put_image(const std::uint8_t* image, int x, int y, int width, int height, int stride);
void scr_get_image(std::uint8_t* image, int x, int y, int width, int height);

void cursor_restore();
void cursor_save();
void cursor_draw();

// Fills the whole 640 × 480 screen area with colour 14, the screen background
// (the end of the title wait).
void clear_screen();

// --- Presentation ---
// Converts the visible rows through the palette into `out` (640 × screen_height
// pixels of 0xAARRGGBB).
void display_to_argb(std::uint32_t* out);
// The same for rows `first` to `last` − 1 only, into their places in `out`.
void display_rows_to_argb(std::uint32_t* out, int first, int last);
// Shows the display through the host when display memory or the palette changed
// since the last call: only the band of rows that differ from the frame shown
// last is converted and handed over, and nothing when no visible row differs.
void present_display();
bool display_dirty();
void mark_display_dirty();

// An overlay drawn over every window (the name under a still pointer) needs
// drawing again only when something was drawn where it stands: its owner
// watches its rectangle (screen pixels, both corners inside) from the moment
// it has drawn it, and asks whether any drawing met it since. Without a
// watch, touched is always true.
void overlay_watch(int x1, int y1, int x2, int y2);
void overlay_unwatch();
bool overlay_touched();

}  // namespace bh
