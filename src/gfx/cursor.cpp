// The mouse pointer, drawn by the program into display memory.
//
// The pointer handler restores the background under the old position, saves the
// background under the new one and draws the shape there. The save buffer holds
// 3 bytes (24 pixels) of 16 rows of each plane: a 16-pixel shape at any x
// touches at most three bytes of a row.
#include <algorithm>
#include <cstdint>

#include "gfx/display.h"
#include "system/events.h"

namespace bh {

namespace {

// Pictures of the shapes: X colour 15, o colour 0, . not covered.
constexpr CursorShape make_shape(const char* const (&rows)[16]) {
    CursorShape s{32, 2, 16, {}};
    for (int r = 0; r < 16; ++r)
        for (int x = 0; x < 16; ++x) {
            const char c = rows[r][x];
            const int bit = 0x80 >> (x % 8);
            const int i = 2 * r + x / 8;
            if (c != '.') s.bytes[i] = static_cast<std::uint8_t>(s.bytes[i] | bit);
            if (c == 'X') s.bytes[32 + i] = static_cast<std::uint8_t>(s.bytes[32 + i] | bit);
        }
    return s;
}

constexpr const char* ARROW[16] = {
    "oo..............", "oXo.............", "oXXo............", "oXXXo...........",
    "oXXXXo..........", "oXXXXXo.........", "oXXXXXXo........", "oXXXXXXXo.......",
    "oXXXXXXXXo......", "oXXXXXXXXXo.....", "oXXXXXXooo......", "oXXXoXXXo.......",
    "oXXoooXXXo......", "oXo...oXXXo.....", ".o.....ooo......", "................",
};
constexpr const char* HAND[16] = {
    "................", ".......ooo......", ".....oooXooo....", ".....oXoXoXo....",
    ".....oXoXoXo....", "...oooXoXoXooo..", "..oXooXoXoXoXo..", "..oXooXoXoXoXo..",
    "..oXooXoXoXoXo..", "..oXooXoXoXoXo..", "..oXXXXXXXXoXo..", "..oXXXXXXXXXXo..",
    "..ooXXXXXXXXXo..", "...oXXXXXXXXoo..", "....oXXXXXXoo...", ".....oXXXXoo....",
};
constexpr const char* INSPECT[16] = {
    "....oXXXXXo.....", "...oXXXXXXXo....", "..oXXXXXXXXXo...", "..oXXXXXXXXXo...",
    ".oXXXXXoXXXXXo..", ".oXXXXoXoXXXXo..", "oXXXXoXXXoXXXXo.", "oXXXXXoXoXXXXXo.",
    "oXXXXoXoXoXXXXo.", "oXXXXXoXoXXXXXo.", "oXXXXXXoXXXXXXo.", "XXXXXXXXXXXXXXXo",
    ".ooXXXXXXXXXooo.", ".oXoooooooooXo..", "..oXXXXXXXXXo...", "...ooooooooo....",
};

constexpr int SAVE_ROWS = 16;
constexpr int SAVE_BYTES = 3;
std::uint8_t g_save[4 * SAVE_ROWS * SAVE_BYTES];
int g_save_row = 0;  // screen row and byte column of the buffer's top-left byte
int g_save_col = 0;

// Whether byte `col` of screen row `row` may be touched by the pointer: the rows
// of the screen area only, and never past a row's end into the next row.
bool pointer_byte(int row, int col) {
    return row >= 0 && row < SCREEN_AREA_ROWS && col >= 0 && col < ROW_BYTES;
}

}  // namespace

const CursorShape cursor_shapes[3] = {make_shape(ARROW), make_shape(HAND), make_shape(INSPECT)};
const CursorShape* cursor_shape = &cursor_shapes[0];

void cursor_save() {
    const int x1 = pointer_x & ~7;
    cursor_rect = CursorRect{static_cast<std::int16_t>(x1), static_cast<std::int16_t>(x1 + 24),
                             static_cast<std::int16_t>(pointer_y),
                             static_cast<std::int16_t>(pointer_y + 16)};
    g_save_row = pointer_y;
    g_save_col = pointer_x >> 3;
    for (int p = 0; p < 4; ++p)
        for (int r = 0; r < SAVE_ROWS; ++r)
            for (int b = 0; b < SAVE_BYTES; ++b) {
                const int row = g_save_row + r, col = g_save_col + b;
                g_save[(p * SAVE_ROWS + r) * SAVE_BYTES + b] =
                    pointer_byte(row, col) ? display_memory.plane[p][row * ROW_BYTES + col] : 0;
            }
}

void cursor_draw() {
    const CursorShape* shape = cursor_shape ? cursor_shape : &cursor_shapes[0];
    // The save buffer covers at most 16 rows of a 16-pixel shape.
    const int w = std::min<int>(shape->width, 2);
    const int h = std::min<int>(shape->height, 16);
    if (shape->image_offset + w * h > static_cast<int>(sizeof shape->bytes)) return;
    const std::uint8_t* mask = shape->bytes;
    const std::uint8_t* image = shape->bytes + shape->image_offset;
    // Rows from 480 down belong to map_image and are never drawn.
    const int rows = pointer_y + h >= SCREEN_AREA_ROWS ? SCREEN_AREA_ROWS - pointer_y : h;
    const int s = pointer_x & 7;
    const int col = pointer_x >> 3;
    for (int r = 0; r < rows; ++r) {
        const int row = pointer_y + r;
        unsigned carry_m = 0, carry_i = 0;  // every row starts afresh
        for (int k = 0; k <= w; ++k) {
            const unsigned m_in = k < w ? mask[r * w + k] : 0u;
            const unsigned i_in = k < w ? image[r * w + k] : 0u;
            const auto m = static_cast<std::uint8_t>(((carry_m << 8) | m_in) >> s);
            const auto im = static_cast<std::uint8_t>(((carry_i << 8) | i_in) >> s);
            carry_m = m_in;
            carry_i = i_in;
            if (!pointer_byte(row, col + k)) continue;
            const int off = row * ROW_BYTES + col + k;
            for (int p = 0; p < 4; ++p) {
                std::uint8_t& b = display_memory.plane[p][off];
                b = static_cast<std::uint8_t>((b & ~m) | (im & m));
            }
        }
    }
    mark_display_dirty();
}

void cursor_restore() {
    if (cursor_rect.x1 == 0 && cursor_rect.x2 == 0 && cursor_rect.y1 == 0 && cursor_rect.y2 == 0)
        return;  // not drawn: nothing to put back
    for (int p = 0; p < 4; ++p)
        for (int r = 0; r < SAVE_ROWS; ++r)
            for (int b = 0; b < SAVE_BYTES; ++b) {
                const int row = g_save_row + r, col = g_save_col + b;
                if (pointer_byte(row, col))
                    display_memory.plane[p][row * ROW_BYTES + col] =
                        g_save[(p * SAVE_ROWS + r) * SAVE_BYTES + b];
            }
    cursor_rect = CursorRect{};
    mark_display_dirty();
}

}  // namespace bh
