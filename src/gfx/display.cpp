#include "gfx/display.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "host/host.h"
#include "system/fatal.h"
#include "system/trace.h"
#include "system/events.h"

namespace bh {

DisplayMemory display_memory;
std::uint8_t display_type = DISPLAY_VGA;
int screen_width = 640;
int screen_height = 480;
int row_bytes = 80;

// Byte offset of each screen row within a plane. Like the tables below it holds zeros until
// init_screen fills it, so drawing earlier would land in row 0. The extra entry gives the end of
// the last row.
std::uint16_t row_offset[SCREEN_AREA_ROWS + 1];
std::uint8_t byte_column[641];
std::uint8_t pixel_bit[640];
std::uint8_t left_mask[640];
std::uint8_t right_mask[640];

DrawClip draw_clip;
// All four fields zero means the pointer is not drawn; meets_pointer and cursor_restore both test
// for that.
CursorRect cursor_rect;

// The 16 colours of the EGA/VGA 16-colour modes at power-on.
const std::uint8_t default_palette[48] = {
    0,  0,  0,  0,  0,  42, 0,  42, 0,  0,  42, 42, 42, 0,  0,  42, 0,  42, 42, 21, 0,  42, 42, 42,
    21, 21, 21, 21, 21, 63, 21, 63, 21, 21, 63, 63, 63, 21, 21, 63, 21, 63, 63, 63, 21, 63, 63, 63,
};
// The current colours as red, green and blue triples of 0 to 63. A change must be followed by
// build_argb, because presentation reads g_argb and not this table.
std::uint8_t palette[48];

namespace {

// Set by drawing and cleared by present_display. It starts true so that the first presentation is
// not skipped.
bool g_dirty = true;
std::uint32_t g_argb[16];
// The frame handed to the host, and the visible rows of the four planes as
// they were last presented, plane by plane: presenting compares against them
// to find the rows that changed. Both are wholly written at the first
// presentation of a display, so they are made without being cleared.
std::unique_ptr<std::uint32_t[]> g_frame;
// Holds colour indices as plane bits, not colours, so a palette change cannot be seen by comparing
// against it; that is why g_all_changed exists.
std::unique_ptr<std::uint8_t[]> g_shown;
// 0 until the first presentation; a value other than screen_height makes present_display allocate
// both buffers anew.
int g_shown_rows = 0;
// Every row must be shown again (a new palette, a new display).
bool g_all_changed = true;

struct TypeInfo {
    const char* name;
    int width, height, row_bytes, bios_mode;
};
// Indexed by display_type, with entry 0 unused. init_screen replaces the two 320 × 200 types by
// VGA before it takes sizes from here.
constexpr TypeInfo TYPES[5] = {
    {nullptr, 0, 0, 0, 0},          {"EGAHI", 640, 350, 80, 0x10}, {"EGA", 320, 200, 40, 0x12},
    {"VGA", 640, 480, 80, 0x12},    {"TANDY", 320, 200, 40, 0x12},
};

// Scales 6-bit levels to 8 bits, so 63 becomes 255, 42 becomes 170 and 21 becomes 85; the default
// colour 6 (42, 21, 0) gives 0xFFAA5500. Levels above 63 would spill into the neighbouring
// channel, which set_palette prevents by masking.
void build_argb() {
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t r = palette[3 * i] * 255u / 63u;
        const std::uint32_t g = palette[3 * i + 1] * 255u / 63u;
        const std::uint32_t b = palette[3 * i + 2] * 255u / 63u;
        g_argb[i] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
}

std::uint8_t* plane(int p) { return display_memory.plane[p]; }

// --- Clipping and the pointer ---

struct Box {
    int x1, y1, x2, y2;
};

// The clip rectangle, kept inside the screen area so that no clipped operation
// can reach past a row's end or into map_image.
Box clip_box() {
    return Box{std::max<int>(draw_clip.x1, 0), std::max<int>(draw_clip.y1, 0),
               std::min<int>(draw_clip.x2, 640), std::min<int>(draw_clip.y2, SCREEN_AREA_ROWS)};
}

// For shapes that are drawn whole or not at all: one pixel outside the clip box rejects the shape.
// The right and bottom limits are exclusive, so an 8-pixel glyph at x = 632 still fits a box
// ending at 640.
bool inside_clip(int x, int y, int w, int h) {
    const Box c = clip_box();
    return x >= c.x1 && x + w <= c.x2 && y >= c.y1 && y + h <= c.y2;
}

// The comparisons include the edges, so a rectangle that merely touches the pointer's counts as
// meeting it. The cost is a needless hide and show; missing a real overlap would let
// cursor_restore put old background over new drawing.
bool meets_pointer(int x1, int y1, int x2, int y2) {
    const CursorRect& r = cursor_rect;
    if (r.x1 == 0 && r.x2 == 0 && r.y1 == 0 && r.y2 == 0) return false;
    return x1 <= r.x2 && x2 >= r.x1 && y1 <= r.y2 && y2 >= r.y1;
}

// The watched overlay's rectangle, and whether a drawing met it since.
struct Watch {
    bool active = false;
    bool touched = false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
Watch g_watch;

void note_drawing(int x1, int y1, int x2, int y2) {
    if (g_watch.active && x1 <= g_watch.x2 && x2 >= g_watch.x1 && y1 <= g_watch.y2 &&
        y2 >= g_watch.y1)
        g_watch.touched = true;
}

// Takes the pointer off the screen for the life of an operation whose
// rectangle meets it (or always, for the operations that always hide it).
// Every drawing passes here, so it also tells the watched overlay.
class PointerGuard {
   public:
    PointerGuard(int x1, int y1, int x2, int y2) : hidden_(meets_pointer(x1, y1, x2, y2)) {
        note_drawing(x1, y1, x2, y2);
        if (hidden_) cursor_hide();
    }
    // Operations without one rectangle may reach the overlay anywhere.
    explicit PointerGuard(bool always) : hidden_(always) {
        if (g_watch.active) g_watch.touched = true;
        if (hidden_) cursor_hide();
    }
    ~PointerGuard() {
        if (hidden_) cursor_show();
    }
    PointerGuard(const PointerGuard&) = delete;
    PointerGuard& operator=(const PointerGuard&) = delete;

   private:
    bool hidden_;
};

// --- Pixel writes ---

// Writes `mask` pixels of byte `off` in every plane: colour's bit p into plane p,
// or XORs it in.
inline void put_masked(int off, std::uint8_t mask, int colour, bool x0r) {
    for (int p = 0; p < 4; ++p) {
        std::uint8_t& b = display_memory.plane[p][off];
        const bool bit = (colour >> p) & 1;
        if (x0r) {
            // Planes whose colour bit is 0 stay as they are, so XORing the same pixels with the
            // same colour twice brings the old picture back.
            if (bit) b = static_cast<std::uint8_t>(b ^ mask);
        } else {
            b = static_cast<std::uint8_t>(bit ? (b | mask) : (b & ~mask));
        }
    }
}

// Pixels xa to xb - 1 of row y (all inside the screen area).
void span(int y, int xa, int xb, int colour, bool x0r) {
    // xb is exclusive. For xa = 5 and xb = 18, the head mask 0x07 covers pixels 5 to 7, one whole
    // byte covers 8 to 15 and the tail mask 0xC0 covers 16 and 17, which makes 13 pixels.
    if (xa >= xb) return;
    const int off = row_offset[y];
    const int first = xa >> 3;
    const int last = (xb - 1) >> 3;
    const std::uint8_t head = left_mask[xa];
    // right_mask holds the pixels before the given one, so the last pixel's own bit has to be
    // added.
    const std::uint8_t tail = static_cast<std::uint8_t>(right_mask[xb - 1] | pixel_bit[xb - 1]);
    // Both ends in one byte: only pixels in both masks may change. Pixels 2 to 4 give 0x3F & 0xF8
    // = 0x38. Two separate writes would also touch neighbours, and in XOR mode would flip the
    // shared pixels twice.
    if (first == last) {
        put_masked(off + first, static_cast<std::uint8_t>(head & tail), colour, x0r);
        return;
    }
    put_masked(off + first, head, colour, x0r);
    const int middle = last - first - 1;
    if (middle > 0) {
        for (int p = 0; p < 4; ++p) {
            std::uint8_t* d = plane(p) + off + first + 1;
            const bool bit = (colour >> p) & 1;
            if (x0r) {
                if (bit)
                    for (int k = 0; k < middle; ++k) d[k] = static_cast<std::uint8_t>(~d[k]);
            } else {
                std::memset(d, bit ? 0xFF : 0x00, static_cast<std::size_t>(middle));
            }
        }
    }
    put_masked(off + last, tail, colour, x0r);
}

// The ends may come in either order. The larger x is exclusive here because span leaves out its
// end, whereas vline draws both of its ends.
void hline(int x1, int x2, int y, int colour, bool x0r) {
    if (x1 > x2) std::swap(x1, x2);
    const Box c = clip_box();
    if (y < c.y1 || y >= c.y2 || x2 < c.x1 || x1 >= c.x2) return;
    PointerGuard guard(x1, y, x2, y);
    if (x1 < c.x1) x1 = c.x1;
    // A line that reaches the right edge stops two pixels short of it; the
    // window frames are drawn with that in mind.
    if (x2 >= c.x2) x2 = c.x2 - 1;
    // With a clip edge of 640, an x2 of 700 has become 639 by now, so the last pixel drawn is 638.
    span(y, x1, x2, colour, x0r);
    g_dirty = true;
}

void vline(int x, int y1, int y2, int colour, bool x0r) {
    if (y1 > y2) std::swap(y1, y2);
    const Box c = clip_box();
    if (x < c.x1 || x >= c.x2 || y2 < c.y1 || y1 >= c.y2) return;
    y1 = std::max(y1, c.y1);
    y2 = std::min(y2, c.y2 - 1);
    PointerGuard guard(x, y1, x, y2);
    const int col = x >> 3;
    // The pixel keeps its bit position all the way down, so one mask serves each row and only the
    // row offset changes.
    for (int y = y1; y <= y2; ++y) put_masked(row_offset[y] + col, pixel_bit[x], colour, x0r);
    g_dirty = true;
}

// Byte-aligned rectangles of the unclipped operations, cut to the screen area.
struct ByteRect {
    int col, row, cols, rows;  // empty when cols or rows is <= 0
};
// The low three bits of x and width are dropped: x = 13 with width 20 becomes column 1 and 2
// columns. Parts left of or above the screen shorten the rectangle, so x = -16 with width 40
// becomes column 0 and 3 columns. Callers must test for an empty result, and those with a source
// image must skip the columns and rows cut off here.
ByteRect screen_bytes(int x, int y, int width, int height) {
    int col = x >> 3, cols = width >> 3, row = y, rows = height;
    if (col < 0) {
        cols += col;
        col = 0;
    }
    if (row < 0) {
        rows += row;
        row = 0;
    }
    cols = std::min(cols, ROW_BYTES - col);
    rows = std::min(rows, SCREEN_AREA_ROWS - row);
    return ByteRect{col, row, cols, rows};
}

void put_nibble(std::uint8_t& b, bool right_half, int nibble) {
    b = right_half ? static_cast<std::uint8_t>((b & 0xF0) | (nibble & 0x0F))
                   : static_cast<std::uint8_t>((b & 0x0F) | ((nibble & 0x0F) << 4));
}

// A 4 × 4 tile into the byte at `off` of each plane and the three below it,
// `row_step` bytes apart.
void tile4_at(int off, int row_step, bool right_half, const std::uint8_t* tile) {
    // Each plane has two bytes, each holding two rows of four pixels with the upper row in the
    // high nibble. A byte of 0xA5 puts 0xA in one row and 0x5 in the next; put_nibble masks off
    // the high half, so the second needs no shift.
    for (int p = 0; p < 4; ++p) {
        const std::uint8_t* t = tile + 2 * p;
        std::uint8_t* d = plane(p) + off;
        put_nibble(d[0], right_half, t[0] >> 4);
        put_nibble(d[row_step], right_half, t[0]);
        put_nibble(d[2 * row_step], right_half, t[1] >> 4);
        put_nibble(d[3 * row_step], right_half, t[1]);
    }
}

// At exit the last picture is shown before the video mode goes back, so that
// a screenshot taken as the program ends holds what display memory held.
void present_then_restore_video_mode() {
    present_display();
    restore_video_mode();
}

}  // namespace

// --- Set-up ---

void init_screen() {
    // The range test protects the table lookup, since display_type may still hold an unknown value
    // here.
    if (display_type >= 1 && display_type <= 4)
        trace('d', "%s\r\n", TYPES[display_type].name);
    if (display_type == DISPLAY_EGA || display_type == DISPLAY_TANDY) {
        // The 320 × 200 displays were never finished: nothing is drawn for them
        // and no font is loaded. Run the full 640 × 480 display instead.
        std::printf("The %s display (320 x 200) is not supported: running as VGA\n",
                    TYPES[display_type].name);
        std::fflush(stdout);
        display_type = DISPLAY_VGA;
    } else if (display_type != DISPLAY_EGAHI && display_type != DISPLAY_VGA) {
        std::printf("Error unrecognized video mode in init_screen\n");
        std::fflush(stdout);
        display_type = DISPLAY_VGA;
    }
    // By this point display_type is EGAHI or VGA, so the sizes below describe a 640-pixel display
    // of 350 or 480 rows.
    const TypeInfo& t = TYPES[display_type];
    screen_width = t.width;
    screen_height = t.height;
    row_bytes = t.row_bytes;

    for (int y = 0; y <= SCREEN_AREA_ROWS; ++y) row_offset[y] = static_cast<std::uint16_t>(80 * y);
    for (int x = 0; x <= 640; ++x) byte_column[x] = static_cast<std::uint8_t>(x / 8);
    for (int x = 0; x < 640; ++x) {
        pixel_bit[x] = static_cast<std::uint8_t>(0x80 >> (x % 8));
        left_mask[x] = static_cast<std::uint8_t>(0xFF >> (x % 8));
        right_mask[x] = static_cast<std::uint8_t>(~left_mask[x]);
    }

    // Setting a mode clears display memory and loads the default colours.
    if (has_host()) {
        set_video_mode(t.bios_mode);
        shutdown_hooks().restore_video_mode = &present_then_restore_video_mode;
    }
    // This clears the map image as well as the screen, since both live in the same planes.
    std::memset(&display_memory, 0, sizeof display_memory);
    std::memcpy(palette, default_palette, sizeof palette);
    build_argb();
    draw_clip = DrawClip{0, 0, static_cast<std::int16_t>(screen_width),
                         static_cast<std::int16_t>(screen_height)};
    // The background saved under the pointer belongs to the picture just erased; a zero rectangle
    // stops cursor_restore from putting it back.
    cursor_rect = CursorRect{};
    cursor_shape = &cursor_shapes[0];
    mouse_set_screen_size(screen_width, screen_height);
    PointerPainter& painter = pointer_painter();
    painter.restore = &cursor_restore;
    painter.save = &cursor_save;
    painter.draw = &cursor_draw;
    g_dirty = true;
    g_all_changed = true;
}

void set_palette(const std::uint8_t* rgb48) {
    if (!rgb48) return;
    // The colour registers hold 6 bits.
    for (int i = 0; i < 48; ++i) palette[i] = static_cast<std::uint8_t>(rgb48[i] & 63);
    build_argb();
    g_dirty = true;
    // The planes have not changed, so the row comparison would find nothing to show; this forces
    // the whole frame out.
    g_all_changed = true;
}

// --- Lines and fills ---

void scr_hline(int x1, int x2, int y, int colour) { hline(x1, x2, y, colour, false); }

void scr_hline_xor(int x1, int x2, int y, int colour) {
    // hline would draw nothing for equal ends but could still hide the pointer and mark the
    // display dirty.
    if (x1 == x2) return;
    hline(x1, x2, y, colour, true);
}

void scr_vline(int x, int y1, int y2, int colour) { vline(x, y1, y2, colour, false); }
void scr_vline_xor(int x, int y1, int y2, int colour) { vline(x, y1, y2, colour, true); }

void scr_fill(int colour, int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const Box c = clip_box();
    if (x >= c.x2 || x + width <= c.x1 || y >= c.y2 || y + height <= c.y1) return;
    const int xa = std::max(x, c.x1), xb = std::min(x + width, c.x2);
    const int ya = std::max(y, c.y1), yb = std::min(y + height, c.y2);
    // The guard gets the rectangle already cut to the clip box, so a pointer over a clipped-off
    // part is left alone.
    PointerGuard guard(xa, ya, xb, yb);
    for (int row = ya; row < yb; ++row) span(row, xa, xb, colour, false);
    g_dirty = true;
}

// Ignores draw_clip: only the screen area limits it, and x and width work in whole bytes.
void scr_fill_bytes(int colour, int x, int y, int width, int height) {
    const ByteRect r = screen_bytes(x, y, width, height);
    PointerGuard guard(true);
    if (r.cols <= 0 || r.rows <= 0) return;
    for (int p = 0; p < 4; ++p) {
        const int v = ((colour >> p) & 1) ? 0xFF : 0x00;
        for (int row = r.row; row < r.row + r.rows; ++row)
            std::memset(plane(p) + row_offset[row] + r.col, v, static_cast<std::size_t>(r.cols));
    }
    g_dirty = true;
}

void clear_screen() { scr_fill_bytes(14, 0, 0, 640, 480); }

// --- Glyphs, tiles, sprites ---

void scr_glyph(int x, int y, const std::uint8_t* glyph, int colour) {
    if (!glyph || !inside_clip(x, y, 8, 8)) return;
    const int col = x >> 3;
    PointerGuard guard(col * 8, y, col * 8 + 8, y + 8);
    for (int p = 0; p < 4; ++p) {
        const bool bit = (colour >> p) & 1;
        std::uint8_t* d = plane(p) + row_offset[y] + col;
        for (int r = 0; r < 8; ++r) {
            const std::uint8_t m = glyph[8 * p + r];
            std::uint8_t& b = d[r * ROW_BYTES];
            b = static_cast<std::uint8_t>(bit ? (b | m) : (b & ~m));
        }
    }
    g_dirty = true;
}

void scr_tile4(int x, int y, const std::uint8_t* tile) {
    if (!tile || !inside_clip(x, y, 4, 4)) return;
    // Tiles sit on 4-pixel steps: an x that is not a multiple of 8 selects the right half of its
    // byte. For example, x = 13 draws at pixel 12.
    const bool right = (x & 7) != 0;
    const int px = (x & ~7) + (right ? 4 : 0);
    PointerGuard guard(px, y, px + 4, y + 4);
    tile4_at(row_offset[y] + (x >> 3), ROW_BYTES, right, tile);
    g_dirty = true;
}

// Opaque, unlike scr_glyph: the 8 bytes of each plane replace what was there.
void scr_tile8(int x, int y, const std::uint8_t* tile) {
    if (!tile || !inside_clip(x, y, 8, 8)) return;
    const int col = x >> 3;
    PointerGuard guard(col * 8, y, col * 8 + 8, y + 8);
    for (int p = 0; p < 4; ++p) {
        std::uint8_t* d = plane(p) + row_offset[y] + col;
        for (int r = 0; r < 8; ++r) d[r * ROW_BYTES] = tile[8 * p + r];
    }
    g_dirty = true;
}

void scr_tile16(int x, int y, const std::uint8_t* tile) {
    if (!tile || !inside_clip(x, y, 16, 16)) return;
    const int col = x >> 3;
    PointerGuard guard(col * 8, y, col * 8 + 16, y + 16);
    for (int p = 0; p < 4; ++p) {
        std::uint8_t* d = plane(p) + row_offset[y] + col;
        // Each plane takes 32 bytes, two for each of the 16 rows, which makes the 128 bytes of a
        // large tile.
        const std::uint8_t* s = tile + 32 * p;
        for (int r = 0; r < 16; ++r) {
            d[r * ROW_BYTES] = s[2 * r];
            d[r * ROW_BYTES + 1] = s[2 * r + 1];
        }
    }
    g_dirty = true;
}

void map_tile4(int x, int y, const std::uint8_t* tile) {
    // Coordinates are those of the map image, not the screen, so neither the clip box nor the
    // pointer matters. The limit on y leaves room for the tile's four rows.
    if (!tile || x < 0 || x >= MAP_IMAGE_WIDTH || y < 0 || y > MAP_IMAGE_HEIGHT - 4) return;
    tile4_at(MAP_IMAGE_OFFSET + MAP_IMAGE_ROW_BYTES * y + (x >> 3), MAP_IMAGE_ROW_BYTES,
             (x & 7) != 0, tile);
}

void scr_sprite(int x, int y, int height, int width, int mask_offset, std::uint8_t last_mask,
                std::uint8_t /*flag*/, const std::uint8_t* data) {
    if (!data || height <= 0 || width <= 0 || !inside_clip(x, y, 8 * width, height)) return;
    const int s = x & 7;
    const int col = x >> 3;
    // A shifted sprite spills into one more byte. That byte stays within the row: inside_clip has
    // shown that x + 8 × width is within 640, and x is then not a multiple of 8.
    const int out_bytes = s ? width + 1 : width;
    PointerGuard guard(col * 8, y, col * 8 + 8 * out_bytes, y + height);
    for (int p = 0; p < 4; ++p) {
        const std::uint8_t* plane_rows = data + static_cast<std::size_t>(p) * width * height;
        for (int r = 0; r < height; ++r) {
            const std::uint8_t* src = plane_rows + r * width;
            // The mask for a byte lies mask_offset bytes after it, counted from each plane's own
            // data, so the planes can have masks of their own.
            const std::uint8_t* msk = src + mask_offset;
            std::uint8_t* d = plane(p) + row_offset[y + r] + col;
            unsigned carry_d = 0, carry_m = 0;
            for (int k = 0; k < out_bytes; ++k) {
                unsigned sd = 0, sm = 0;
                if (k < width) {
                    sd = src[k];
                    sm = msk[k];
                    // Removes mask bits from the last source byte, so a sprite whose width is not
                    // a multiple of 8 leaves the pixels beyond it untouched.
                    if (k == width - 1) sm &= last_mask;
                }
                // The previous byte supplies the bits shifted in from the left. With a shift of 3,
                // a single byte 0xFF comes out as 0x1F and then, from the carry, 0xE0. The bits
                // above the low eight are dropped through m.
                const unsigned od = ((carry_d << 8) | sd) >> s;
                const unsigned om = ((carry_m << 8) | sm) >> s;
                carry_d = sd;
                carry_m = sm;
                const std::uint8_t m = static_cast<std::uint8_t>(om);
                d[k] = static_cast<std::uint8_t>((d[k] & ~m) | (od & m));
            }
        }
    }
    g_dirty = true;
}

// --- Copies and images ---

void scr_copy(int from_x, int from_y, int to_x, int to_y, int width, int height) {
    const int fc = from_x >> 3, tc = to_x >> 3;
    int cols = width >> 3;
    // The source matters as well as the target: a pointer left over the source would be copied as
    // part of the picture.
    PointerGuard guard(meets_pointer(fc * 8, from_y, fc * 8 + cols * 8, from_y + height) ||
                       meets_pointer(tc * 8, to_y, tc * 8 + cols * 8, to_y + height));
    // Keep both rectangles inside the screen area, cutting them alike.
    int k0 = std::max({0, -fc, -tc});
    // k0 and k1 bound the byte columns valid in both rectangles. Copying 40 pixels from x = 0 to x
    // = -16 gives k0 = 2 and k1 = 5, so source columns 2 to 4 land in columns 0 to 2.
    int k1 = std::min({cols, ROW_BYTES - fc, ROW_BYTES - tc});
    int r0 = std::max({0, -from_y, -to_y});
    int r1 = std::min({height, SCREEN_AREA_ROWS - from_y, SCREEN_AREA_ROWS - to_y});
    if (k0 >= k1 || r0 >= r1) return;
    const std::size_t n = static_cast<std::size_t>(k1 - k0);
    // Top to bottom when the copy moves up (or left on the same rows), else
    // bottom to top, so an overlapping copy reads each row before it is written.
    const bool downwards = from_y > to_y || (from_y == to_y && from_x >= to_x);
    for (int i = 0; i < r1 - r0; ++i) {
        const int r = downwards ? r0 + i : r1 - 1 - i;
        // memmove covers source and target overlapping within one row; the row order chosen above
        // covers overlap between rows.
        for (int p = 0; p < 4; ++p)
            std::memmove(plane(p) + row_offset[to_y + r] + tc + k0,
                         plane(p) + row_offset[from_y + r] + fc + k0, n);
    }
    g_dirty = true;
}

// offset is the byte position of the rectangle's top-left corner in the map image, and stride is
// the image's row length in pixels. A non-zero to_map saves the screen there; zero brings it back.
void vram_copy(int offset, int x, int y, int width, int height, int stride, int to_map) {
    const ByteRect r = screen_bytes(x, y, width, height);
    PointerGuard guard(r.col * 8, r.row, (r.col + r.cols) * 8, r.row + r.rows);
    if (r.cols <= 0 || r.rows <= 0) return;
    const int step = stride >> 3;
    // Cutting at the left or top must move the map position along too. For x = -16 the screen
    // starts at column 0, so the first 2 map columns are skipped.
    const int skip_cols = r.col - (x >> 3);
    const int skip_rows = r.row - y;
    for (int i = 0; i < r.rows; ++i) {
        const int screen_off = row_offset[r.row + i] + r.col;
        const long map_off =
            MAP_IMAGE_OFFSET + static_cast<long>(offset) + static_cast<long>(skip_rows + i) * step +
            skip_cols;
        for (int k = 0; k < r.cols; ++k) {
            const long m = map_off + k;
            // Checked byte by byte, because offset and stride come from the caller: a position
            // before the map image would hit the screen and one past the plane would leave the
            // array.
            if (m < MAP_IMAGE_OFFSET || m >= PLANE_BYTES) continue;
            for (int p = 0; p < 4; ++p) {
                if (to_map)
                    plane(p)[m] = plane(p)[screen_off + k];
                else
                    plane(p)[screen_off + k] = plane(p)[m];
            }
        }
    }
    if (!to_map) g_dirty = true;
}

void scr_put_rows(const std::uint8_t* rows, int count, int y) {
    PointerGuard guard(true);
    if (!rows) return;
    for (int i = 0; i < count; ++i) {
        const int row = y + i;
        if (row < 0 || row >= SCREEN_AREA_ROWS) continue;
        // A source row is 320 bytes, 80 for each plane in turn. Rows off the screen are skipped
        // without shifting the others, since the source position follows i.
        const std::uint8_t* src = rows + static_cast<std::size_t>(i) * 320;
        for (int p = 0; p < 4; ++p) std::memcpy(plane(p) + row_offset[row], src + 80 * p, 80);
    }
    g_dirty = true;
}

void scr_put_image(const std::uint8_t* image, int x, int y, int width, int height, int stride) {
    if (!image) return;
    const ByteRect r = screen_bytes(x, y, width, height);
    PointerGuard guard(r.col * 8, r.row, (r.col + r.cols) * 8, r.row + r.rows);
    if (r.cols <= 0 || r.rows <= 0) return;
    const int step = stride >> 3;
    const int skip_cols = r.col - (x >> 3);
    const int skip_rows = r.row - y;
    for (int i = 0; i < r.rows; ++i)
        for (int p = 0; p < 4; ++p) {
            // Each image row holds four strips of stride / 8 bytes, one per plane. With 10-byte
            // strips, plane 1 of row 2 starts at (2 × 4 + 1) × 10 = 90. The stride may exceed the
            // width, so part of a wider image can be drawn.
            const std::uint8_t* src =
                image + (static_cast<std::size_t>(skip_rows + i) * 4 + p) * step + skip_cols;
            std::memcpy(plane(p) + row_offset[r.row + i] + r.col, src,
                        static_cast<std::size_t>(r.cols));
        }
    g_dirty = true;
}

void scr_get_image(std::uint8_t* image, int x, int y, int width, int height) {
    if (!image) return;
    const ByteRect r = screen_bytes(x, y, width, height);
    PointerGuard guard(r.col * 8, r.row, (r.col + r.cols) * 8, r.row + r.rows);
    if (r.cols <= 0 || r.rows <= 0) return;
    // The strips are as wide as the rectangle, so scr_put_image can put the result back when its
    // stride equals this width. The buffer needs 4 × strip bytes per row.
    const int strip = width >> 3;
    const int skip_cols = r.col - (x >> 3);
    const int skip_rows = r.row - y;
    for (int i = 0; i < r.rows; ++i)
        for (int p = 0; p < 4; ++p) {
            // Parts of the rectangle outside the screen are not written, so those bytes of the
            // buffer keep their old contents.
            std::uint8_t* dst =
                image + (static_cast<std::size_t>(skip_rows + i) * 4 + p) * strip + skip_cols;
            std::memcpy(dst, plane(p) + row_offset[r.row + i] + r.col,
                        static_cast<std::size_t>(r.cols));
        }
}

// --- Presentation ---

void display_rows_to_argb(std::uint32_t* out, int first, int last) {
    // spread[v] puts bit 7 - i of v into byte i, so four planes combine into
    // eight colour indices at once.
    static const auto spread = [] {
        std::vector<std::uint64_t> t(256);
        for (int v = 0; v < 256; ++v) {
            std::uint64_t s = 0;
            for (int i = 0; i < 8; ++i)
                if (v & (0x80 >> i)) s |= std::uint64_t{1} << (8 * i);
            // For example, 0x81 has its leftmost and rightmost pixels set and becomes
            // 0x0100000000000001.
            t[static_cast<std::size_t>(v)] = s;
        }
        return t;
    }();
    first = std::max(first, 0);
    last = std::min(last, screen_height);
    const std::uint8_t* p0 = plane(0);
    const std::uint8_t* p1 = plane(1);
    const std::uint8_t* p2 = plane(2);
    const std::uint8_t* p3 = plane(3);
    for (int i = first * ROW_BYTES; i < last * ROW_BYTES; ++i) {
        // Each of the eight bytes now holds one pixel's index: a pixel set in planes 0 and 2 only
        // gets 1 + 4 = 5.
        const std::uint64_t idx = spread[p0[i]] | (spread[p1[i]] << 1) | (spread[p2[i]] << 2) |
                                  (spread[p3[i]] << 3);
        // The position counts from the top of the display, not from `first`, so `out` must point
        // to a whole frame even when a few rows are converted.
        std::uint32_t* o = out + 8 * i;
        for (int k = 0; k < 8; ++k) o[k] = g_argb[(idx >> (8 * k)) & 0xF];
    }
}

void display_to_argb(std::uint32_t* out) { display_rows_to_argb(out, 0, screen_height); }

namespace {
// Taken while the program starts, before main: the start-up time is measured
// from here to the first frame shown.
const auto g_program_start = std::chrono::steady_clock::now();
bool g_first_frame_shown = false;
}  // namespace

void overlay_watch(int x1, int y1, int x2, int y2) {
    g_watch = Watch{true, false, x1, y1, x2, y2};
}

void overlay_unwatch() {
    g_watch = Watch{};
}

bool overlay_touched() {
    return !g_watch.active || g_watch.touched;
}

void present_display() {
    // Returning here leaves g_dirty set, so what was drawn meanwhile is shown once the host wants
    // frames again.
    if (!g_dirty || !has_host() || !host().frames_wanted()) return;
    g_dirty = false;
    // Only the rows that differ from the frame shown last are converted and
    // handed over: most frames change a clock, a pointer or a few vehicles.
    const std::size_t plane_bytes = static_cast<std::size_t>(screen_height) * ROW_BYTES;
    int top = 0, bottom = screen_height;
    if (g_all_changed || g_shown_rows != screen_height) {
        g_all_changed = false;
        if (g_shown_rows != screen_height) {
            // The new blocks hold no defined contents, which is sound only because top and bottom
            // still span the whole display on this path, so both are filled below before they are
            // read.
            g_shown.reset(new std::uint8_t[4 * plane_bytes]);
            g_frame.reset(new std::uint32_t[static_cast<std::size_t>(640) * screen_height]);
            g_shown_rows = screen_height;
        }
    } else {
        // A row counts as changed when any one of its four planes differs. The scans below work
        // inwards from both ends, so unchanged rows between two changed ones are sent too.
        auto row_changed = [&](int y) {
            for (int p = 0; p < 4; ++p)
                if (std::memcmp(plane(p) + static_cast<std::size_t>(y) * ROW_BYTES,
                                g_shown.get() + p * plane_bytes + static_cast<std::size_t>(y) * ROW_BYTES,
                                ROW_BYTES) != 0)
                    return true;
            return false;
        };
        while (top < bottom && !row_changed(top)) ++top;
        while (bottom > top && !row_changed(bottom - 1)) --bottom;
        // Drawing that left every visible pixel as it was shows nothing new.
        if (top == bottom) return;
    }
    // Only the band needs copying, since the rows outside it were found equal. Leaving this out
    // would make later comparisons use an outdated picture.
    for (int p = 0; p < 4; ++p)
        std::memcpy(g_shown.get() + p * plane_bytes + static_cast<std::size_t>(top) * ROW_BYTES,
                    plane(p) + static_cast<std::size_t>(top) * ROW_BYTES,
                    static_cast<std::size_t>(bottom - top) * ROW_BYTES);
    display_rows_to_argb(g_frame.get(), top, bottom);
    // Rows outside top to bottom still hold their pixels from earlier presentations, so the buffer
    // is a complete frame.
    host().present(Frame{g_frame.get(), 640, screen_height, 480, top, bottom});
    if (!g_first_frame_shown) {
        g_first_frame_shown = true;
        if (std::getenv("BARRELHAVEN_STARTUP_TIME")) {
            const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - g_program_start)
                                .count();
            std::fprintf(stderr, "barrelhaven: first frame after %.1f ms\n",
                         static_cast<double>(us) / 1000.0);
        }
    }
}

bool display_dirty() { return g_dirty; }
// For code that writes display memory directly, such as the pointer drawing; without it
// present_display would return early and the change would stay unseen.
void mark_display_dirty() { g_dirty = true; }

}  // namespace bh
