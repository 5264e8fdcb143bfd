// The pointer: save, draw and restore in display memory.
#include "gfx_fixture.h"

namespace bh::test {
namespace {

// The three shapes as a player sees them: X white, o black, . not covered.
const char* const SHAPES[3][16] = {
    {"oo..............", "oXo.............", "oXXo............", "oXXXo...........",
     "oXXXXo..........", "oXXXXXo.........", "oXXXXXXo........", "oXXXXXXXo.......",
     "oXXXXXXXXo......", "oXXXXXXXXXo.....", "oXXXXXXooo......", "oXXXoXXXo.......",
     "oXXoooXXXo......", "oXo...oXXXo.....", ".o.....ooo......", "................"},
    {"................", ".......ooo......", ".....oooXooo....", ".....oXoXoXo....",
     ".....oXoXoXo....", "...oooXoXoXooo..", "..oXooXoXoXoXo..", "..oXooXoXoXoXo..",
     "..oXooXoXoXoXo..", "..oXooXoXoXoXo..", "..oXXXXXXXXoXo..", "..oXXXXXXXXXXo..",
     "..ooXXXXXXXXXo..", "...oXXXXXXXXoo..", "....oXXXXXXoo...", ".....oXXXXoo...."},
    {"....oXXXXXo.....", "...oXXXXXXXo....", "..oXXXXXXXXXo...", "..oXXXXXXXXXo...",
     ".oXXXXXoXXXXXo..", ".oXXXXoXoXXXXo..", "oXXXXoXXXoXXXXo.", "oXXXXXoXoXXXXXo.",
     "oXXXXoXoXoXXXXo.", "oXXXXXoXoXXXXXo.", "oXXXXXXoXXXXXXo.", "XXXXXXXXXXXXXXXo",
     ".ooXXXXXXXXXooo.", ".oXoooooooooXo..", "..oXXXXXXXXXo...", "...ooooooooo...."},
};

// What a shape row looks like drawn on a background of colour 6.
std::string on_background(const char* picture, int from, int count) {
    // X becomes f, o becomes 0 and an uncovered pixel keeps the background's 6, so "oXo." gives
    // "0f06".
    std::string s;
    for (int i = from; i < from + count; ++i) s += picture[i] == 'X' ? 'f' : picture[i] == 'o' ? '0' : '6';
    return s;
}

class PointerTest : public GfxTest {
   protected:
    // The position passes through globals, as neither cursor call takes arguments. Saving must
    // come first, or the saved background would already contain the pointer.
    void draw_at(int x, int y) {
        pointer_x = x;
        pointer_y = y;
        cursor_save();
        cursor_draw();
    }
};

TEST_F(PointerTest, EachShapeIsDrawnAsPicturedAndRestoredExactly) {
    for (int shape = 0; shape < 3; ++shape) {
        for (int x : {96, 101}) {  // byte-aligned and shifted
            SCOPED_TRACE(testing::Message() << "shape " << shape << " x " << x);
            scr_fill(6, 0, 0, 640, 480);
            const auto before = snapshot();
            cursor_shape = &cursor_shapes[shape];
            draw_at(x, 50);
            EXPECT_EQ(cursor_rect.x1, x & ~7);
            // A 16-pixel shape shifted by up to 7 pixels spans at most 23, so three bytes hold it.
            // Both positions give 96 to 120, as 101 & ~7 is 96.
            EXPECT_EQ(cursor_rect.x2, (x & ~7) + 24);
            EXPECT_EQ(cursor_rect.y1, 50);
            EXPECT_EQ(cursor_rect.y2, 66);
            for (int r = 0; r < 16; ++r)
                EXPECT_EQ(row(50 + r, x, x + 16), on_background(SHAPES[shape][r], 0, 16)) << r;
            // For x = 101, pixels 96 to 100 are inside the saved rectangle but left of the shape,
            // so they must still show 6.
            EXPECT_EQ(row(50, x - 8, x), std::string(8, '6'));
            EXPECT_EQ(row(66, x, x + 16), std::string(16, '6'));
            cursor_restore();
            EXPECT_TRUE(snapshot() == before);
            EXPECT_EQ(cursor_rect.x2, 0);
        }
    }
}

TEST_F(PointerTest, RightEdgeIsCutWithoutWrappingIntoTheNextRow) {
    scribble();
    const auto before = snapshot();
    // The shape starts in byte 78 and needs three bytes, but the row ends with byte 79. An uncut
    // third byte would land in byte 0 of the next row.
    draw_at(630, 200);
    for (int r = 0; r < 16; ++r)
        for (int i = 0; i < 10; ++i) {
            // The arrow is expected though the test never selects it, so it must be the current
            // shape on entry.
            const char c = SHAPES[0][r][i];
            if (c != '.') {
                EXPECT_EQ(pixel(630 + i, 200 + r), c == 'X' ? 15 : 0) << r << "," << i;
            }
        }
    // Nothing outside columns 624..639 of rows 200..215 changed.
    const auto after = snapshot();
    // This must run before cursor_restore(), which could put back wrongly written bytes and hide
    // them.
    for (int p = 0; p < 4; ++p)
        for (int i = 0; i < 65536; ++i) {
            const int y = i / 80, b = i % 80;
            if (y >= 200 && y < 216 && b >= 78) continue;
            ASSERT_EQ(after[static_cast<std::size_t>(p * 65536 + i)],
                      before[static_cast<std::size_t>(p * 65536 + i)])
                << "plane " << p << " row " << y << " byte " << b;
        }
    cursor_restore();
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(PointerTest, RowsFrom480DownAreNeverTouched) {
    scribble();
    const auto before = snapshot();
    // Rows 472 to 479 take the shape's first eight rows; the rest would fall on 480 to 487, where
    // map_image begins.
    draw_at(300, 472);
    EXPECT_EQ(pixel(301, 473), 15);  // arrow row 1
    EXPECT_EQ(pixel(300, 479), 0);   // arrow row 7: "oXXXXXXXo"
    EXPECT_EQ(pixel(307, 479), 15);
    for (int p = 0; p < 4; ++p)
        for (int i = 480 * 80; i < 65536; ++i)
            ASSERT_EQ(display_memory.plane[p][i], before[static_cast<std::size_t>(p * 65536 + i)]);
    cursor_restore();
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(PointerTest, On350RowDisplayThePointerReachesTheHiddenRowsHarmlessly) {
    display_type = DISPLAY_EGAHI;
    init_screen();
    ASSERT_EQ(screen_height, 350);
    scribble();
    const auto before = snapshot();
    // Rows 342 to 357 straddle the display's end at 350, yet the whole shape is expected in
    // memory: the cut is at 480, not at screen_height.
    draw_at(100, 342);
    EXPECT_EQ(pixel(101, 355), 15);  // row 13 of the arrow: "oXo..."
    EXPECT_EQ(pixel(100, 355), 0);
    cursor_restore();
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(PointerTest, OperationsUnderTheShownPointerLeaveNoStaleBackground) {
    scr_fill(6, 0, 0, 640, 480);
    pointer_x = 200;
    pointer_y = 100;
    cursor_show();  // hide count 1 -> 0: saved and drawn
    ASSERT_EQ(cursor_hide_count(), 0);
    ASSERT_EQ(pixel(201, 101), 15);
    set_clip(0, 0, 640, 480);
    // The fill covers the whole pointer, so the background saved earlier is out of date. Without
    // the hide and redraw, cursor_hide() would bring back colour 6.
    scr_fill(3, 190, 90, 40, 40);       // meets the pointer: hidden around the fill
    scr_hline(0, 400, 105, 9);          // likewise
    EXPECT_EQ(pixel(201, 101), 15);     // drawn again on top
    EXPECT_EQ(pixel(200, 100), 0);
    cursor_hide();
    EXPECT_EQ(pixel(201, 101), 3);
    // The arrow leaves this corner uncovered, but the saved bytes (200 to 223) include it, so a
    // stale background would show here too.
    EXPECT_EQ(pixel(215, 115), 3);
    EXPECT_EQ(pixel(210, 105), 9);
    EXPECT_EQ(pixel(189, 105), 9);
    EXPECT_EQ(cursor_rect.x2, 0);
}

}  // namespace
}  // namespace bh::test
