// A fresh 640 × 480 screen for every test, with helpers to read and write
// pixels straight in the planes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/screen.h"
#include "support/test_host.h"
#include "system/events.h"
#include "ui/window.h"

namespace bh::test {

class GfxTest : public HostTest {
   protected:
    void SetUp() override {
        HostTest::SetUp();
        assets_reset();
        draw_reset();
        display_type = DISPLAY_VGA;
        init_screen();
    }
    void TearDown() override {
        assets_reset();
        HostTest::TearDown();
    }

    static int pixel(int x, int y) {
        const int off = y * 80 + x / 8;
        const int bit = 7 - x % 8;
        int c = 0;
        for (int p = 0; p < 4; ++p) c |= ((display_memory.plane[p][off] >> bit) & 1) << p;
        return c;
    }
    static void set_pixel(int x, int y, int colour) {
        const int off = y * 80 + x / 8;
        const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
        for (int p = 0; p < 4; ++p) {
            std::uint8_t& b = display_memory.plane[p][off];
            b = static_cast<std::uint8_t>(((colour >> p) & 1) ? (b | bit) : (b & ~bit));
        }
    }
    // Fills the screen area with a pattern no operation makes by chance.
    static std::uint8_t scribble_byte(int p, int i) {
        return static_cast<std::uint8_t>((i * 7 + p * 61) ^ (i >> 5));
    }
    static void scribble() {
        for (int p = 0; p < 4; ++p)
            for (int i = 0; i < 65536; ++i) display_memory.plane[p][i] = scribble_byte(p, i);
    }
    static std::vector<std::uint8_t> snapshot() {
        const auto* b = reinterpret_cast<const std::uint8_t*>(&display_memory);
        return std::vector<std::uint8_t>(b, b + sizeof display_memory);
    }
    // Pixels of row y from x1 to x2 - 1 as one character per colour ('0'..'9',
    // 'a'..'f').
    static std::string row(int y, int x1, int x2) {
        std::string s;
        for (int x = x1; x < x2; ++x) s += "0123456789abcdef"[pixel(x, y)];
        return s;
    }
    static void set_clip(int x1, int y1, int x2, int y2) {
        draw_clip = DrawClip{static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
                             static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2)};
    }
};

}  // namespace bh::test
