#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "gfx/draw.h"
#include "views/views_fixture.h"

namespace bh {
namespace {

// Plain ground (tile 3) over columns 12..23 and rows 28..43, in sight of the
// edit view as it opens (columns 10..35, rows 27..45).
class PlacementTest : public test::ViewsTest {
   protected:
    void SetUp() override {
        ViewsTest::SetUp();
        for (int r = 28; r < 44; ++r)
            for (int c = 12; c < 24; ++c) plant_map[r * 100 + c] = 3;
        // The map view keeps what it shows now.
        win_to_front(map_view);
        map_image_valid = 0;
        win_invalidate(map_view);
        win_update();
        win_to_front(edit_view);
        win_update();
    }
    static std::vector<std::uint16_t> tiles() {
        return std::vector<std::uint16_t>(std::begin(plant_map), std::end(plant_map));
    }
    static std::string map_image() {
        std::string s;
        for (int p = 0; p < 4; ++p)
            s.append(reinterpret_cast<const char*>(display_memory.plane[p] + MAP_IMAGE_OFFSET),
                     MAP_IMAGE_ROW_BYTES * MAP_IMAGE_HEIGHT);
        return s;
    }
    // The crude unit's picture (4 × 8 tiles) at column c, row r.
    static bool crude_at(int c, int r) {
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 4; ++j)
                if (plant_map[(r + i) * 100 + c + j] != 159 + 4 * i + j) return false;
        return true;
    }
};

TEST_F(PlacementTest, RefusedUnlessTheWholeFootprintIsOnePlainGround) {
    plant_map[40 * 100 + 14] = 4;  // one cell of other ground
    plant_map[28 * 100 + 22] = 11;
    struct Case {
        const char* name;
        int x, y;
    };
    const Case cases[] = {
        {"mixed ground", 12 * 16, 33 * 16},
        {"not ground", 20 * 16, 28 * 16},
        {"over the right edge", 1600 - 32, 30 * 16},
        {"over the bottom edge", 14 * 16, 1280 - 64},
        {"off the left and top", -20, -20},
        {"far off", 30000, -30000},
    };
    const auto before = tiles();
    const std::string image = map_image();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(place_picture(1, c.x, c.y));
        EXPECT_EQ(tiles(), before);
        EXPECT_EQ(map_image(), image);
    }
}

TEST_F(PlacementTest, OnPlainGroundThePictureGoesToTheNearestTileOfTheMapAndMapImage) {
    struct Case {
        int x, y;
        int c, r;
    };
    const Case cases[] = {{16 * 16 + 7, 28 * 16 - 8, 16, 28}, {13 * 16 - 8, 36 * 16 + 7, 13, 36}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.c);
        ASSERT_TRUE(place_picture(1, k.x, k.y));
        EXPECT_TRUE(crude_at(k.c, k.r));
    }
    EXPECT_EQ(plant_map[28 * 100 + 15], 3);
    EXPECT_EQ(plant_map[28 * 100 + 20], 3);
    // The kept map picture now matches the tiles: drawing them afresh and
    // keeping that gives the same bytes.
    const std::string placed = map_image();
    win_to_front(map_view);
    map_image_valid = 0;
    win_invalidate(map_view);
    win_update();
    EXPECT_EQ(map_image(), placed);
    // And the edit view shows it as a repaint does.
    win_to_front(edit_view);
    win_update();
    const std::string shown = screen_bytes(EDIT_X, EDIT_Y, EDIT_X + 416, EDIT_Y + 304);
    ASSERT_TRUE(place_picture(4, 20 * 16, 28 * 16));
    EXPECT_NE(screen_bytes(EDIT_X, EDIT_Y, EDIT_X + 416, EDIT_Y + 304), shown);
    const std::string after = screen_bytes(EDIT_X, EDIT_Y, EDIT_X + 416, EDIT_Y + 304);
    win_invalidate(edit_view);
    win_update();
    EXPECT_EQ(screen_bytes(EDIT_X, EDIT_Y, EDIT_X + 416, EDIT_Y + 304), after);
}

TEST_F(PlacementTest, TheToolFollowsThePointerAndPlacesAtThePress) {
    // Hold the button on the tool, release on " Crude Unit " in the list,
    // then move and press where the picture's middle goes.
    const WinPoint target = on_edit(16 * 16 + 32, 31 * 16 + 64);
    press(120, 216);
    move(200, 212, 1);
    release(200, 212);
    move(target.x - 40, target.y, 0);
    move(target.x, target.y, 0);
    press(target.x, target.y);
    release(target.x, target.y);
    run_script();
    EXPECT_TRUE(crude_at(16, 31));
    EXPECT_EQ(saved_area_levels(), 0) << "the list's area was put back";
    EXPECT_EQ(win_top(), edit_view);
    // A press outside the picture places nothing.
    const auto before = tiles();
    press(120, 216);
    move(200, 212, 1);
    release(200, 212);
    move(140, 300, 0);
    press(140, 300);
    release(140, 300);
    run_script();
    EXPECT_EQ(tiles(), before);
}

}  // namespace
}  // namespace bh
