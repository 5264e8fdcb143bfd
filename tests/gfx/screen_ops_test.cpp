// Screen operations, checked by reading the planes back.
#include <functional>

#include "gfx_fixture.h"

namespace bh::test {
namespace {

struct Rect {
    int x1, y1, x2, y2;  // exclusive ends
};

// On a black screen, `act` must paint exactly `painted` in `colour` and leave
// every other pixel black.
struct PaintCase {
    const char* name;
    std::function<void()> act;
    std::vector<Rect> painted;
    int colour;
};

class PaintTable : public GfxTest {
   protected:
    void check(const PaintCase& c) {
        SCOPED_TRACE(c.name);
        std::memset(&display_memory, 0, sizeof display_memory);
        set_clip(0, 0, 640, 480);
        c.act();
        int wrong = 0;
        for (int y = 0; y < 480 && wrong < 5; ++y)
            for (int x = 0; x < 640 && wrong < 5; ++x) {
                bool in = false;
                for (const Rect& r : c.painted)
                    in = in || (x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2);
                const int want = in ? c.colour : 0;
                if (pixel(x, y) != want) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << pixel(x, y)
                                  << ", expected " << want;
                    ++wrong;
                }
            }
    }
};

TEST_F(PaintTable, LinesAndFillsFollowTheirClipRules) {
    const PaintCase cases[] = {
        {"hline across the whole screen stops before pixel 639", [] { scr_hline(0, 640, 7, 5); },
         {{0, 7, 639, 8}}, 5},
        {"hline within a byte", [] { scr_hline(3, 6, 2, 9); }, {{3, 2, 6, 3}}, 9},
        {"hline over several bytes", [] { scr_hline(5, 30, 2, 15); }, {{5, 2, 30, 3}}, 15},
        {"hline cut on the left",
         [] {
             set_clip(10, 0, 640, 480);
             scr_hline(0, 20, 4, 3);
         },
         {{10, 4, 20, 5}}, 3},
        {"hline reaching the clip's right edge ends two short of it",
         [] {
             set_clip(0, 0, 100, 480);
             scr_hline(50, 200, 4, 3);
         },
         {{50, 4, 99, 5}}, 3},
        {"hline on a row outside the clip",
         [] {
             set_clip(0, 10, 640, 20);
             scr_hline(0, 50, 20, 3);
         },
         {}, 3},
        {"hline with a reversed pair draws the same pixels", [] { scr_hline(40, 10, 1, 6); },
         {{10, 1, 40, 2}}, 6},
        {"hline_xor from 100 to 100 changes nothing", [] { scr_hline_xor(100, 100, 3, 15); }, {},
         15},
        {"hline_xor from 120 to 100", [] { scr_hline_xor(120, 100, 3, 12); },
         {{100, 3, 120, 4}}, 12},
        {"vline from 50 up to 10 includes both ends", [] { scr_vline(17, 50, 10, 4); },
         {{17, 10, 18, 51}}, 4},
        {"vline cut to the clip rows",
         [] {
             set_clip(0, 20, 640, 30);
             scr_vline(17, 0, 100, 4);
         },
         {{17, 20, 18, 30}}, 4},
        {"vline in a column outside the clip",
         [] {
             set_clip(20, 0, 640, 480);
             scr_vline(19, 0, 100, 4);
         },
         {}, 4},
        {"fill of width 0", [] { scr_fill(7, 10, 10, 0, 10); }, {}, 7},
        {"fill of negative height", [] { scr_fill(7, 10, 10, 10, -3); }, {}, 7},
        {"fill from x = -5, width 10", [] { scr_fill(7, -5, 10, 10, 3); }, {{0, 10, 5, 13}}, 7},
        {"fill with ragged ends", [] { scr_fill(11, 3, 5, 70, 2); }, {{3, 5, 73, 7}}, 11},
        {"fill cut on all sides",
         [] {
             set_clip(10, 10, 50, 40);
             scr_fill(2, 0, 0, 640, 480);
         },
         {{10, 10, 50, 40}}, 2},
        {"fill_bytes is byte-aligned and unclipped",
         [] {
             set_clip(0, 0, 1, 1);
             scr_fill_bytes(10, 13, 4, 21, 2);
         },
         {{8, 4, 24, 6}}, 10},
        {"fill_bytes past the screen's edges is cut to it",
         [] { scr_fill_bytes(1, -16, 470, 64, 40); }, {{0, 470, 48, 480}}, 1},
        {"clear_screen", [] { clear_screen(); }, {{0, 0, 640, 480}}, 14},
    };
    for (const PaintCase& c : cases) check(c);
}

TEST_F(GfxTest, LinesAndFillsWriteEveryPlaneOfTheColour) {
    scribble();
    scr_fill(0b1010, 0, 0, 16, 1);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(pixel(x, 0), 0b1010);
    scr_hline(0, 8, 0, 0b0101);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(pixel(x, 0), 0b0101);
    EXPECT_EQ(pixel(8, 0), 0b1010);
}

TEST_F(GfxTest, XorDrawingTwiceRestoresTheScreen) {
    scribble();
    const auto before = snapshot();
    for (int pass = 0; pass < 2; ++pass) {
        scr_hline_xor(3, 600, 40, 15);
        scr_hline_xor(77, 9, 41, 6);
        scr_vline_xor(5, 400, 20, 15);
        scr_vline_xor(639, 0, 479, 9);
    }
    EXPECT_TRUE(snapshot() == before);
    const int old = pixel(50, 40);
    scr_hline_xor(3, 600, 40, 15);
    EXPECT_EQ(pixel(50, 40), old ^ 15);
}

// A glyph whose four plane patterns differ, to see each plane written alone.
std::vector<std::uint8_t> plane_glyph() {
    std::vector<std::uint8_t> g(32, 0);
    for (int r = 0; r < 8; ++r) {
        g[0 + r] = 0xF0;  // plane 0: left half
        g[8 + r] = 0x0F;  // plane 1: right half
        g[16 + r] = 0xFF; // plane 2: all
        g[24 + r] = 0x00; // plane 3: none
    }
    return g;
}

TEST_F(GfxTest, GlyphSetsColourBitsOnlyUnderEachPlanesPattern) {
    const auto g = plane_glyph();
    scr_fill(0b1001, 0, 0, 640, 20);
    scr_glyph(16, 4, g.data(), 0b0110);
    // Plane 0 pattern (left half) takes colour bit 0 (0): cleared there.
    // Plane 1 pattern (right half) takes colour bit 1 (1): set there.
    // Plane 2 everywhere takes 1; plane 3 keeps its 1.
    EXPECT_EQ(pixel(16, 4), 0b1100);
    EXPECT_EQ(pixel(23, 11), 0b1111);
    EXPECT_EQ(pixel(15, 4), 0b1001);
    EXPECT_EQ(pixel(16, 12), 0b1001);
}

TEST_F(GfxTest, GlyphPlacementAndClipping) {
    std::vector<std::uint8_t> g(32, 0xFF);
    scr_glyph(13, 0, g.data(), 5);
    EXPECT_EQ(row(0, 6, 18), "00555555550" "0");
    EXPECT_EQ(row(7, 8, 16), "55555555");
    EXPECT_EQ(pixel(8, 8), 0);
    std::memset(&display_memory, 0, sizeof display_memory);
    scr_glyph(636, 20, g.data(), 5);  // the cell would end at 644
    scr_glyph(0, 475, g.data(), 5);   // the cell would end at row 483
    set_clip(10, 0, 640, 480);
    scr_glyph(8, 30, g.data(), 5);    // starts before the clip
    EXPECT_TRUE(snapshot() == std::vector<std::uint8_t>(sizeof display_memory, 0));
}

// A 4 × 4 tile of colour c everywhere except a colour-d pixel in the top-left
// corner, in the tile format (two bytes per plane, rows in half-bytes).
std::vector<std::uint8_t> tile4(int c, int d) {
    std::vector<std::uint8_t> t(8, 0);
    for (int p = 0; p < 4; ++p) {
        int rows[4];
        for (int r = 0; r < 4; ++r) rows[r] = ((c >> p) & 1) ? 0xF : 0x0;
        rows[0] = (rows[0] & 0x7) | (((d >> p) & 1) << 3);
        t[2 * p] = static_cast<std::uint8_t>(rows[0] << 4 | rows[1]);
        t[2 * p + 1] = static_cast<std::uint8_t>(rows[2] << 4 | rows[3]);
    }
    return t;
}

TEST_F(GfxTest, Tile4LandsOnAHalfByte) {
    const auto t = tile4(6, 9);
    struct {
        int x, first;
    } cases[] = {{8, 8}, {9, 12}, {13, 12}, {0, 0}, {4, 4}};
    for (auto c : cases) {
        SCOPED_TRACE(c.x);
        scr_fill(3, 0, 0, 32, 8);
        scr_tile4(c.x, 2, t.data());
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 8; ++y) {
                int want = 3;
                if (x >= c.first && x < c.first + 4 && y >= 2 && y < 6)
                    want = (x == c.first && y == 2) ? 9 : 6;
                ASSERT_EQ(pixel(x, y), want) << x << "," << y;
            }
    }
}

TEST_F(GfxTest, OpaqueTilesReplaceAllPlanesInTheirFormats) {
    std::vector<std::uint8_t> t8(32), t16(128);
    for (int p = 0; p < 4; ++p)
        for (int r = 0; r < 8; ++r) t8[8 * p + r] = static_cast<std::uint8_t>(p == 1 ? 0x80 >> r : 0);
    for (int p = 0; p < 4; ++p)
        for (int r = 0; r < 16; ++r) {
            t16[32 * p + 2 * r] = p == 3 ? 0xFF : 0x00;       // left 8 pixels colour 8
            t16[32 * p + 2 * r + 1] = p == 0 ? 0x01 : 0x00;   // pixel 15 colour 1
        }
    scribble();
    scr_tile8(19, 0, t8.data());  // byte-aligned: pixels 16 to 23
    for (int r = 0; r < 8; ++r)
        for (int x = 16; x < 24; ++x) EXPECT_EQ(pixel(x, r), x - 16 == r ? 2 : 0);
    scr_tile16(32, 40, t16.data());
    EXPECT_EQ(row(40, 32, 48), "8888888800000001");
    EXPECT_EQ(row(55, 32, 48), "8888888800000001");
}

TEST_F(GfxTest, TilesAndSpritesStickingOutOfTheClipAreNotDrawnAtAll) {
    std::vector<std::uint8_t> t16(128, 0xFF), t8(32, 0xFF), t4(8, 0xFF);
    std::vector<std::uint8_t> sprite(4 * 2 * 4 * 2, 0xFF);
    set_clip(16, 16, 64, 64);
    scr_tile16(49, 16, t16.data());  // right edge at 65
    scr_tile16(16, 49, t16.data());
    scr_tile16(15, 16, t16.data());
    scr_tile8(57, 16, t8.data());
    scr_tile4(61, 16, t4.data());
    scr_sprite(49, 16, 4, 2, 32, 0xFF, 1, sprite.data());
    scr_sprite(16, 61, 4, 2, 32, 0xFF, 1, sprite.data());
    EXPECT_TRUE(snapshot() == std::vector<std::uint8_t>(sizeof display_memory, 0));
    scr_tile16(48, 48, t16.data());  // fits exactly
    EXPECT_EQ(pixel(63, 63), 15);
}

// A sprite of `w` bytes by `h` rows, every data and mask bit set; the masks
// follow the data of each plane at `mask_offset` = 4 × w × h.
std::vector<std::uint8_t> full_sprite(int w, int h, std::uint8_t data, std::uint8_t mask) {
    std::vector<std::uint8_t> s(static_cast<std::size_t>(8 * w * h), 0);
    for (int i = 0; i < 4 * w * h; ++i) {
        s[static_cast<std::size_t>(i)] = data;
        s[static_cast<std::size_t>(4 * w * h + i)] = mask;
    }
    return s;
}

TEST_F(GfxTest, SpriteAtOddXTouchesOnlyItsValidPixels) {
    const auto s = full_sprite(2, 3, 0xFF, 0xFF);
    scr_fill(4, 0, 0, 640, 10);
    scr_sprite(3, 1, 3, 2, 4 * 2 * 3, 0x80, 1, s.data());
    EXPECT_EQ(row(1, 0, 24), "444" + std::string(9, 'f') + std::string(12, '4'));
    EXPECT_EQ(row(1, 0, 24), row(3, 0, 24));
    EXPECT_EQ(row(0, 0, 24), std::string(24, '4'));
    EXPECT_EQ(row(4, 0, 24), std::string(24, '4'));
    // 9 source pixels: 3 to 11.
    EXPECT_EQ(row(2, 3, 12), "fffffffff");
    EXPECT_EQ(pixel(12, 2), 4);
}

TEST_F(GfxTest, SpriteWritesEachPlaneThroughItsOwnMask) {
    // One byte wide, one row. Plane p data 0xFF; mask lets plane 0 write its
    // left half only and plane 2 its right half only; planes 1 and 3 not at all.
    std::vector<std::uint8_t> s(8, 0);
    for (int p = 0; p < 4; ++p) s[static_cast<std::size_t>(p)] = 0xFF;
    s[4 + 0] = 0xF0;
    s[4 + 2] = 0x0F;
    scr_fill(0b1010, 0, 0, 32, 1);
    scr_sprite(8, 0, 1, 1, 4, 0xFF, 1, s.data());
    EXPECT_EQ(row(0, 8, 16), "bbbbeeee");
    scr_sprite(4, 0, 1, 1, 4, 0xFF, 1, s.data());  // the same shifted by 4
    EXPECT_EQ(row(0, 0, 16), "aaaabbbbffffeeee");
}

TEST_F(GfxTest, SpriteShiftedByZeroMatchesByteCopy) {
    // A diagonal sprite drawn at x = 16 and at x = 21 shows the same pixels,
    // five pixels apart.
    std::vector<std::uint8_t> s(8 * 2 * 8, 0);
    for (int p = 0; p < 4; ++p)
        for (int r = 0; r < 8; ++r) {
            const std::size_t at = static_cast<std::size_t>(p * 16 + r * 2);
            s[at] = static_cast<std::uint8_t>(0x80 >> r);
            s[at + 1] = p == 0 ? 0xAA : 0x00;
            s[at + 64] = static_cast<std::uint8_t>(0xC0 >> r);  // masks
            s[at + 65] = 0xFF;
        }
    scr_sprite(16, 0, 8, 2, 64, 0xFF, 1, s.data());
    scr_sprite(101, 0, 8, 2, 64, 0xFF, 1, s.data());
    for (int r = 0; r < 8; ++r) EXPECT_EQ(row(r, 16, 40), row(r, 101, 125)) << r;
    EXPECT_EQ(row(0, 16, 32), "f000000010101010");
    EXPECT_EQ(row(1, 16, 32), "0f00000010101010");
}

TEST_F(GfxTest, OverlappingCopiesMatchCopiesFromAnUntouchedSource) {
    struct {
        int fx, fy, tx, ty, w, h;
    } cases[] = {
        {16, 10, 16, 11, 64, 40},   // one row down onto itself
        {16, 11, 16, 10, 64, 40},   // one row up
        {16, 10, 24, 10, 64, 5},    // one byte right on the same rows
        {24, 10, 16, 10, 64, 5},    // one byte left
        {0, 100, 40, 90, 200, 50},  // up and right
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.fx << "," << c.fy << " -> " << c.tx << "," << c.ty);
        scribble();
        const auto source = snapshot();
        scr_copy(c.fx, c.fy, c.tx, c.ty, c.w, c.h);
        for (int p = 0; p < 4; ++p)
            for (int y = 0; y < 480; ++y)
                for (int b = 0; b < 80; ++b) {
                    const int col = b - c.tx / 8, r = y - c.ty;
                    std::uint8_t want = source[static_cast<std::size_t>(p * 65536 + y * 80 + b)];
                    if (col >= 0 && col < c.w / 8 && r >= 0 && r < c.h)
                        want = source[static_cast<std::size_t>(
                            p * 65536 + (c.fy + r) * 80 + c.fx / 8 + col)];
                    ASSERT_EQ(display_memory.plane[p][y * 80 + b], want) << p << " " << y << " " << b;
                }
    }
}

TEST_F(GfxTest, MapImageTransfers) {
    const auto t = tile4(7, 7);
    map_tile4(9, 3, t.data());
    // Row 3 of map_image, byte 1, right half.
    const int off = 38400 + 50 * 3 + 1;
    for (int p = 0; p < 3; ++p) EXPECT_EQ(display_memory.plane[p][off], 0x0F) << p;
    EXPECT_EQ(display_memory.plane[3][off], 0x00);
    EXPECT_EQ(display_memory.plane[0][off + 150], 0x0F);
    map_tile4(400, 0, t.data());  // outside map_image: nothing
    map_tile4(0, 317, t.data());
    EXPECT_EQ(display_memory.plane[0][38400 + 50 * 317], 0);

    // The map picture's (8, 3) shown at screen (80, 200): offset 50 × 3 + 1.
    vram_copy(50 * 3 + 1, 80, 200, 16, 4, 400, 0);
    EXPECT_EQ(row(200, 80, 96), "0000777700000000");
    EXPECT_EQ(row(203, 80, 96), "0000777700000000");
    EXPECT_EQ(pixel(84, 204), 0);
    // And back: the screen at (0, 0) into map row 100.
    scr_fill(9, 0, 0, 16, 2);
    vram_copy(50 * 100, 0, 0, 16, 2, 400, 1);
    EXPECT_EQ(display_memory.plane[0][38400 + 5000], 0xFF);
    EXPECT_EQ(display_memory.plane[3][38400 + 5051], 0xFF);
    EXPECT_EQ(display_memory.plane[1][38400 + 5051], 0x00);
}

TEST_F(GfxTest, PlanarImagesRoundTrip) {
    scribble();
    // get_image: 4 × width / 8 bytes a row, plane strips back to back.
    std::vector<std::uint8_t> img(4 * 3 * 5);
    scr_get_image(img.data(), 83, 7, 24, 5);
    for (int r = 0; r < 5; ++r)
        for (int p = 0; p < 4; ++p)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(img[static_cast<std::size_t>(r * 12 + p * 3 + k)],
                          display_memory.plane[p][(7 + r) * 80 + 10 + k]);
    // put_image with a wider stride takes 3 bytes of every 4-byte strip.
    std::vector<std::uint8_t> src(4 * 4 * 2);
    for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<std::uint8_t>(i + 1);
    scr_put_image(src.data(), 160, 300, 24, 2, 32);
    for (int r = 0; r < 2; ++r)
        for (int p = 0; p < 4; ++p)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(display_memory.plane[p][(300 + r) * 80 + 20 + k], (r * 4 + p) * 4 + k + 1);
    // put_rows: 320-byte rows, plane by plane.
    std::vector<std::uint8_t> rows(320 * 2);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<std::uint8_t>(i * 3);
    scr_put_rows(rows.data(), 2, 478);
    EXPECT_EQ(display_memory.plane[2][479 * 80 + 5], static_cast<std::uint8_t>((320 + 165) * 3));
    scr_put_rows(rows.data(), 2, 479);  // row 480 is map_image: not written
    EXPECT_EQ(display_memory.plane[0][480 * 80], scribble_byte(0, 480 * 80));
}

}  // namespace
}  // namespace bh::test
