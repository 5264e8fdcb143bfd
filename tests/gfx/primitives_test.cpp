// Window-level primitives: drawing through visible rectangles, and hit tests.
#include <memory>

#include "gfx_fixture.h"
#include "views/tile_map.h"

namespace bh::test {
namespace {

class PrimitivesTest : public GfxTest {
   protected:
    void SetUp() override {
        GfxTest::SetUp();
        // A font whose every printable glyph is a solid 8 × 8 block, except the
        // space, which is empty.
        font_bytes_.assign(FONT_BYTES, 0xFF);
        std::fill(font_bytes_.begin(), font_bytes_.begin() + 32, std::uint8_t{0});
        font = font_bytes_.data();
        paint_mode = PAINT_DRAW;
    }
    void TearDown() override {
        font = nullptr;  // not ours to free
        for (Window* w : windows_) free_clip_list(w->clip_list);
        GfxTest::TearDown();
    }
    // An open window whose origin and clip rectangle are its frame.
    Window* window(int x1, int y1, int x2, int y2) {
        auto* w = new Window;
        owned_.emplace_back(w);
        w->x1 = static_cast<std::int16_t>(x1);
        w->y1 = static_cast<std::int16_t>(y1);
        w->x2 = static_cast<std::int16_t>(x2);
        w->y2 = static_cast<std::int16_t>(y2);
        w->origin_x = w->clip_x1 = w->x1;
        w->origin_y = w->clip_y1 = w->y1;
        w->clip_x2 = w->x2;
        w->clip_y2 = w->y2;
        if (!windows_.empty()) windows_.back()->next = w;
        windows_.push_back(w);
        for (Window* each : windows_) each->clip_list = makeclist(each);
        return w;
    }
    static void mouse_at(int x, int y) {
        mouse_x = x;
        mouse_y = y;
    }
    std::vector<std::uint8_t> font_bytes_;
    std::vector<Window*> windows_;
    std::vector<std::unique_ptr<Window>> owned_;
};

TEST_F(PrimitivesTest, HitTestModeDrawsNothingExceptCopies) {
    Window* w = window(0, 16, 320, 240);
    std::vector<std::uint8_t> t16(128 * 4, 0xFF);
    const TileSet tiles{t16.data(), static_cast<std::uint32_t>(t16.size())};
    std::vector<std::uint8_t> spr(64, 0xFF);
    SpriteHeader sh{4, 1, 16, 0xFF, 1, spr.data(), 64};
    scribble();
    const auto before = snapshot();
    paint_mode = PAINT_HIT_TEST;
    draw_hline(w, 0, 100, 5, 3);
    draw_vline(w, 4, 0, 100, 3);
    draw_fill(w, 0, 0, 100, 100, 3);
    draw_text(w, 0, 0, "Hi", 3);
    draw_textn(w, 0, 0, "Hi", 1, 3);
    draw_tile16(w, 16, 16, 1, tiles);
    draw_sprite(w, 40, 40, &sh, spr.data());
    draw_panel(w, 0, 0, 50, 50, 12);
    draw_xor_frame(w, 0, 0, 50, 50, 2);
    EXPECT_TRUE(snapshot() == before);
    draw_copy(w, 0, 0, 16, 8, 32, 0);
    EXPECT_EQ(row(16, 32, 48), row(16, 0, 16));
    EXPECT_FALSE(snapshot() == before);
}

TEST_F(PrimitivesTest, FillHitTestIsInScreenCoordinatesOfTheTranslatedRectangle) {
    Window* w = window(96, 48, 320, 240);
    w->origin_x = 100;
    w->origin_y = 50;
    struct {
        int mx, my, mode, hit;
    } cases[] = {{105, 55, PAINT_HIT_TEST, 1}, {110, 55, PAINT_HIT_TEST, 0},
                 {100, 50, PAINT_HIT_TEST, 1}, {109, 59, PAINT_HIT_TEST, 1},
                 {105, 60, PAINT_HIT_TEST, 0}, {105, 55, PAINT_DRAW, 0},
                 {105, 55, PAINT_DRAW | PAINT_HIT_TEST, 1}, {105, 55, 0, 0}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.mx << "," << c.my << " mode " << c.mode);
        std::memset(&display_memory, 0, sizeof display_memory);
        hit_flag = 0;
        paint_mode = c.mode;
        mouse_at(c.mx, c.my);
        draw_fill(w, 0, 0, 10, 10, 7);
        EXPECT_EQ(take_hit(), c.hit);
        EXPECT_EQ(hit_flag, 0);
        EXPECT_EQ(pixel(105, 55), (c.mode & PAINT_DRAW) ? 7 : 0);
    }
}

TEST_F(PrimitivesTest, HitTestIsNotCutToTheWindow) {
    Window* w = window(0, 16, 64, 64);
    paint_mode = PAINT_HIT_TEST;
    mouse_at(150, 20);
    draw_fill(w, 140, 0, 160, 10, 7);
    EXPECT_EQ(take_hit(), 1);
    EXPECT_EQ(take_hit(), 0);
}

TEST_F(PrimitivesTest, TextPlacementAndHitRectangle) {
    Window* w = window(16, 32, 320, 240);
    draw_text(w, 3, 0, "AB", 9);
    // Glyph cells at byte columns: screen x 16 and 24.
    EXPECT_EQ(row(32, 8, 40), std::string(8, '0') + std::string(16, '9') + std::string(8, '0'));
    EXPECT_EQ(row(39, 16, 32), std::string(16, '9'));
    EXPECT_EQ(pixel(16, 40), 0);
    paint_mode = PAINT_HIT_TEST;
    struct {
        int x, y, hit;
    } probes[] = {{19, 32, 1}, {34, 39, 1}, {35, 32, 0}, {18, 32, 0}, {19, 40, 0}, {19, 31, 0}};
    for (auto p : probes) {
        mouse_at(p.x, p.y);
        hit_flag = 0;
        draw_text(w, 3, 0, "AB", 9);
        EXPECT_EQ(take_hit(), p.hit) << p.x << "," << p.y;
    }
    // draw_textn tests the whole text's width, whatever it draws.
    mouse_at(40, 34);
    hit_flag = 0;
    draw_textn(w, 0, 0, "ABCD", 1, 9);
    EXPECT_EQ(take_hit(), 1);
}

TEST_F(PrimitivesTest, TextIsCutAfterTheLastWholeCharacterAndTakesOnlyPrintables) {
    Window* w = window(0, 16, 320, 240);
    w->clip_x2 = 44;  // room for five whole cells and half of the sixth
    draw_text(w, 0, 0, "ABCDEFGH", 4);
    EXPECT_EQ(row(16, 0, 48), std::string(40, '4') + std::string(8, '0'));
    w->clip_x2 = 320;
    draw_text(w, 0, 8, "A\x01" "B\x80" "C \x7F", 5);
    EXPECT_EQ(row(24, 0, 64), "55555555" "00000000" "55555555" "00000000" "55555555" "00000000"
                              "55555555" "00000000");
    draw_textn(w, 0, 40, "ABCDEF", 2, 6);
    EXPECT_EQ(row(56, 0, 24), std::string(16, '6') + std::string(8, '0'));
    font = nullptr;  // no font loaded: text draws nothing
    draw_text(w, 0, 100, "A", 6);
    EXPECT_EQ(pixel(0, 116), 0);
}

TEST_F(PrimitivesTest, EmptyRectanglesDrawNothing) {
    Window* w = window(0, 16, 320, 240);
    const auto before = snapshot();
    draw_panel(w, 10, 10, 10, 50, 12);
    draw_well(w, 10, 50, 60, 50, 12);
    draw_box(w, 20, 10, 10, 50, 12);
    draw_fill(w, 10, 10, 10, 50, 12);
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(PrimitivesTest, FramesAndBevels) {
    Window* w = window(0, 16, 320, 240);
    scr_fill(12, 0, 0, 640, 480);
    draw_frame(w, 0, 0, 10, 5, 0);
    EXPECT_EQ(row(16, 0, 11), "0000000000c");
    EXPECT_EQ(row(17, 0, 11), "0cccccccc0c");
    EXPECT_EQ(row(20, 0, 11), "0000000000c");
    EXPECT_EQ(row(21, 0, 11), "ccccccccccc");

    draw_panel(w, 20, 0, 26, 5, 12);
    const char* raised[] = {"fffff0", "fcccd0", "fcccd0", "fdddd0", "000000"};
    for (int r = 0; r < 5; ++r) EXPECT_EQ(row(16 + r, 20, 26), raised[r]) << r;

    draw_well(w, 40, 0, 46, 5, 12);
    const char* sunken[] = {"00000f", "0dddcf", "0dcccf", "0dcccf", "ffffff"};
    for (int r = 0; r < 5; ++r) EXPECT_EQ(row(16 + r, 40, 46), sunken[r]) << r;

    draw_box(w, 60, 0, 64, 3, 7);
    EXPECT_EQ(row(16, 60, 64), "0000");
    EXPECT_EQ(row(17, 60, 64), "0770");
}

TEST_F(PrimitivesTest, XorFrameKeepsItsLeftCornersAndUndoesItself) {
    Window* w = window(0, 16, 320, 240);
    scribble();
    const auto before = snapshot();
    const int corner = pixel(10, 26), edge = pixel(11, 26), right_corner = pixel(50, 26);
    draw_xor_frame(w, 10, 10, 50, 40, 2);
    EXPECT_EQ(pixel(10, 26), corner);  // XORed by a horizontal and a vertical piece
    EXPECT_EQ(pixel(11, 26), edge ^ 15);
    EXPECT_EQ(pixel(50, 26), right_corner ^ 15);
    draw_xor_frame(w, 10, 10, 50, 40, 2);
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(PrimitivesTest, DrawingSkipsTheWindowAboveAndCutsPerVisibleRectangle) {
    Window* below = window(0, 16, 320, 240);
    window(96, 48, 224, 128);  // on top, in the middle
    // A fill spanning the covered part lands on both sides of it only.
    draw_fill(below, 0, 64, 320, 72, 5);
    EXPECT_EQ(row(80, 0, 320), std::string(96, '5') + std::string(128, '0') + std::string(96, '5'));
    // A text straddling the cover is drawn per whole glyph on each side.
    draw_text(below, 88, 40, "ABC", 6);
    EXPECT_EQ(row(56, 80, 120), std::string(8, '0') + std::string(8, '6') + std::string(24, '0'));
    // A tile across the border between two visible rectangles is drawn in neither.
    std::vector<std::uint8_t> t16(128, 0xFF);
    const TileSet tiles{t16.data(), 128};
    draw_tile16(below, 16, 24, 0, tiles);  // rows 40..55: crosses y 48, the strip above ends there
    EXPECT_EQ(pixel(20, 40), 0);
    EXPECT_EQ(pixel(20, 50), 0);
    draw_tile16(below, 16, 40, 0, tiles);  // rows 56..71: inside the left strip
    EXPECT_EQ(pixel(20, 60), 15);
    // A window with no visible rectangle draws nothing.
    free_clip_list(below->clip_list);
    below->clip_list = nullptr;
    draw_fill(below, 0, 0, 320, 200, 9);
    EXPECT_EQ(pixel(0, 20), 0);
}

TEST_F(PrimitivesTest, TileNumbersPastTheLoadedSetDrawNothing) {
    Window* w = window(0, 16, 320, 240);
    std::vector<std::uint8_t> t(8 * 3 + 5, 0xFF);  // three 4 × 4 tiles and a torn fourth
    const TileSet tiles{t.data(), static_cast<std::uint32_t>(t.size())};
    draw_tile4(w, 0, 0, 2, tiles);
    draw_tile4(w, 8, 0, 3, tiles);
    draw_tile4(w, 16, 0, 60000, tiles);
    draw_tile8(w, 24, 0, 1, TileSet{});
    EXPECT_EQ(row(16, 0, 32), "ffff" + std::string(28, '0'));
}

class TileMapTest : public PrimitivesTest {
   protected:
    void SetUp() override {
        PrimitivesTest::SetUp();
        // Tile n is colour n % 16 all over.
        tiles_.resize(128 * 16);
        for (int n = 0; n < 16; ++n)
            for (int p = 0; p < 4; ++p)
                for (int i = 0; i < 32; ++i)
                    tiles_[static_cast<std::size_t>(128 * n + 32 * p + i)] = ((n >> p) & 1) ? 0xFF : 0x00;
        set = TileSet{tiles_.data(), static_cast<std::uint32_t>(tiles_.size())};
        // A 20 × 10 map: tile (c + r) % 15 + 1.
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 20; ++c) map.push_back(static_cast<std::uint16_t>((c + r) % 15 + 1));
    }
    std::vector<std::uint8_t> tiles_;
    TileSet set;
    std::vector<std::uint16_t> map;
};

TEST_F(TileMapTest, DrawsOnlyWholeTilesOfTheContentAtTheScrollOffset) {
    // Frame 112 × 96 with a close box (top border 16) and a right margin of 12:
    // content 100 × 80.
    Window* w = window(0, 16, 112, 112);
    w->flags = WF_CLOSE_BOX;  // a top border of 16
    w->margin_right = 12;     // content 100 × 80
    w->origin_mode = 2;
    w->scroll[2][0] = 32;     // scrolled two tiles right, one down
    w->scroll[2][1] = 16;
    w->origin_x = static_cast<std::int16_t>(0 - 32);
    w->origin_y = static_cast<std::int16_t>(32 - 16);
    w->clip_x1 = 0;
    w->clip_y1 = 32;
    w->clip_x2 = 100;
    w->clip_y2 = 112;
    draw_tile_map(w, map.data(), set, 16, 20, 10);
    // Columns 2 to (32 + 100) / 16 - 1 = 7 and rows 1 to (16 + 80) / 16 - 1 = 5;
    // map (2, 1) shows at screen (0, 32). Column 8 would be partly visible
    // (screen x 96 to 111 against a clip ending at 100): left out.
    for (int r = 1; r <= 5; ++r)
        for (int c = 2; c <= 8; ++c) {
            const int sx = c * 16 - 32, sy = r * 16 + 16;
            const int want = c <= 7 ? (c + r) % 15 + 1 : 0;
            EXPECT_EQ(pixel(sx + 3, sy + 3), want) << c << "," << r;
        }
}

TEST_F(TileMapTest, ContentWidth100DrawsColumnsZeroToFive) {
    Window* w = window(0, 16, 112, 64);
    w->margin_right = 12;  // content 100 wide
    draw_tile_map(w, map.data(), set, 16, 20, 10);
    EXPECT_EQ(pixel(95, 20), 6);
    EXPECT_EQ(pixel(96, 20), 0);
    EXPECT_EQ(pixel(100, 20), 0);
}

TEST_F(TileMapTest, HitStopsAtTheTileAndNamesItsIndex) {
    Window* w = window(0, 16, 320, 176);
    paint_mode = PAINT_HIT_TEST;
    hit_flag = 0;
    mouse_at(16 * 3 + 5, 16 + 16 * 2 + 1);
    draw_tile_map(w, map.data(), set, 16, 20, 10);
    EXPECT_EQ(hit_flag, 1);
    EXPECT_EQ(hit_tile_index, 2 * 20 + 3);
    hit_flag = 0;
    mouse_at(600, 400);  // outside every tile
    hit_tile_index = -1;
    draw_tile_map(w, map.data(), set, 16, 20, 10);
    EXPECT_EQ(hit_flag, 0);
    EXPECT_EQ(hit_tile_index, -1);
}

TEST_F(TileMapTest, PlacesOutsideTheMapAndOddSizesDrawNothing) {
    Window* w = window(0, 16, 320, 240);
    w->scroll[0][0] = -32;  // scrolled past the map's left edge
    w->origin_x = 32;
    draw_tile_map(w, map.data(), set, 16, 20, 10);
    EXPECT_EQ(pixel(16, 20), 0);
    EXPECT_EQ(pixel(32 + 3, 20), 1);  // map (0, 0)
    std::memset(&display_memory, 0, sizeof display_memory);
    draw_tile_map(w, map.data(), set, 12, 20, 10);
    EXPECT_TRUE(snapshot() == std::vector<std::uint8_t>(sizeof display_memory, 0));
    // Map smaller than the window: rows past the map are skipped.
    w->scroll[0][0] = 0;
    w->origin_x = 0;
    draw_tile_map(w, map.data(), set, 16, 20, 2);
    EXPECT_EQ(pixel(3, 16 + 16 + 3), 2);
    EXPECT_EQ(pixel(3, 16 + 32 + 3), 0);
}

TEST_F(PrimitivesTest, SpriteThroughTheWindow) {
    Window* w = window(0, 16, 320, 240);
    // One byte wide, two rows; every plane's data 0xFF under a 0x3C mask.
    std::vector<std::uint8_t> s(16, 0);
    for (int i = 0; i < 8; ++i) s[static_cast<std::size_t>(i)] = 0xFF;
    for (int i = 8; i < 16; ++i) s[static_cast<std::size_t>(i)] = 0x3C;
    SpriteHeader h{2, 1, 8, 0xFF, 1, s.data(), 16};
    draw_sprite(w, 5, 0, &h, s.data());
    EXPECT_EQ(row(16, 0, 16), "0000000ffff00000");
    EXPECT_EQ(row(17, 0, 16), "0000000ffff00000");
    paint_mode = PAINT_HIT_TEST;
    mouse_at(12, 17);
    draw_sprite(w, 5, 0, &h, s.data());
    EXPECT_EQ(take_hit(), 1);
    mouse_at(13, 17);
    draw_sprite(w, 5, 0, &h, s.data());
    EXPECT_EQ(take_hit(), 0);
}

TEST_F(PrimitivesTest, SpriteFramesPastTheEndOfTheirFileDrawNothing) {
    Window* w = window(0, 16, 320, 240);
    // Two frames of one byte by two rows; the masks follow 16 bytes on.
    std::vector<std::uint8_t> file(16 + 8 + 7, 0xFF);  // the last mask byte is missing
    SpriteHeader h{2, 1, 16, 0xFF, 1, file.data(), static_cast<std::uint32_t>(file.size())};
    draw_sprite(w, 0, 0, &h, file.data());  // frame 0: data 0..7, masks 16..23
    EXPECT_EQ(pixel(0, 16), 15);
    draw_sprite(w, 16, 0, &h, file.data() + 8);  // frame 1: masks 24..31, one short
    EXPECT_EQ(pixel(16, 16), 0);
    paint_mode = PAINT_HIT_TEST;
    mouse_at(17, 17);
    draw_sprite(w, 16, 0, &h, file.data() + 8);  // still answers a click
    EXPECT_EQ(take_hit(), 1);
}

}  // namespace
}  // namespace bh::test
