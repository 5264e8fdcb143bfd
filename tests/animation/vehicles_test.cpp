// The helicopter and the truck: their moves, turns and restarts on the real
// tile map, the sprites they draw, and the cells they draw again.
#include <gtest/gtest.h>

#include <set>

#include "anim_fixture.h"

namespace bh::test {
namespace {

class Vehicles : public AnimTest {
   protected:
    static void chop_step() {
        helicopter_state().countdown = 1;
        helicopter_step();
    }
    static bool road(int tile) { return tile >= 19 && tile <= 31; }
};

TEST_F(Vehicles, HelicopterWrapsAroundThePicture) {
    struct Case {
        int x, y, heading, to_x, to_y;
    };
    const Case cases[] = {
        {1600, 500, 2, 0, 500},                             // right edge: 1604 continues from 0
        {1596, 500, 2, 1600, 500}, {0, 500, 6, 1600, 500},  // left edge
        {500, 1280, 4, 500, 0},                             // bottom
        {500, 0, 0, 500, 1280},                             // top
        {1600, 1280, 3, 0, 0},                              // both at once
    };
    for (const Case& c : cases) {
        helicopter_state() = HelicopterState{};
        helicopter_state().x = c.x;
        helicopter_state().y = c.y;
        helicopter_state().heading = c.heading;
        helicopter_state().heading_time = 100;
        chop_step();
        EXPECT_EQ(helicopter_state().x, c.to_x) << c.x << ", " << c.y;
        EXPECT_EQ(helicopter_state().y, c.to_y) << c.x << ", " << c.y;
    }
}

TEST_F(Vehicles, HelicopterTurnsAnEighthAtMostAfter8To39Steps) {
    std::set<int> times, turns;
    for (int i = 0; i < 20000; ++i) {
        const HelicopterState before = helicopter_state();
        chop_step();
        const HelicopterState& now = helicopter_state();
        if (before.heading_time == 1) {
            const int turn = (now.heading - before.heading + 8) % 8;
            ASSERT_TRUE(turn == 0 || turn == 1 || turn == 7) << turn;
            ASSERT_GE(now.heading_time, 8);
            ASSERT_LE(now.heading_time, 39);
            times.insert(now.heading_time);
            turns.insert(turn);
        } else {
            ASSERT_EQ(now.heading, before.heading);
            ASSERT_EQ(now.heading_time, before.heading_time - 1);
        }
    }
    EXPECT_EQ(times.size(), 32u);  // every time from 8 to 39 comes up
    EXPECT_EQ(turns.size(), 3u);
}

TEST_F(Vehicles, HelicopterDrawsInBothViewsAndTakesItsOldPlaceAway) {
    win_to_front(map_view);
    win_update();
    // Over the map view's picture, away from the viewport outline.
    helicopter_state().x = 1300;
    helicopter_state().y = 1000;
    helicopter_state().heading = 2;
    helicopter_state().heading_time = 100;
    const std::string before = screen_bytes(MAP_X, MAP_Y, MAP_X + 400, MAP_Y + 320);
    chop_step();
    const std::string drawn = screen_bytes(MAP_X, MAP_Y, MAP_X + 400, MAP_Y + 320);
    EXPECT_NE(drawn, before);
    shot("events_helicopter_map_view.png");
    for (int i = 0; i < 10; ++i) chop_step();
    // Moved on 40 pixels (10 on the map): the first place is clean again, so
    // only the cells under the sprite differ from the map's copy.
    win_invalidate_content(map_view);
    win_update();
    EXPECT_EQ(screen_bytes(MAP_X, MAP_Y, MAP_X + 400, MAP_Y + 320), before);
    EXPECT_TRUE(changed_cells().empty());
    EXPECT_EQ(map_image_bytes(), loaded_map_image);

    chop_step();
    helicopter_stop();  // the map view repaints from its copy
    win_update();
    EXPECT_EQ(screen_bytes(MAP_X, MAP_Y, MAP_X + 400, MAP_Y + 320), before);
}

TEST_F(Vehicles, TruckStartsAgain60StepsAfterLeavingTheRoads) {
    struct Case {
        int x, y, heading;
        const char* what;
    };
    const Case cases[] = {
        {0, 512, plant::WEST, "the left edge"},
        {960, 0, plant::NORTH, "the top edge"},
        {1584, 512, plant::EAST, "the right edge"},
        {960, 512, plant::NORTH, "plain ground ahead"},
    };
    for (const Case& c : cases) {
        truck_state() = TruckState{};
        truck_state().countdown = 1;
        truck_state().x = c.x;
        truck_state().y = c.y;
        truck_state().heading = c.heading;
        std::uint16_t& ahead = plant_map[(512 - 2) / 16 * 100 + 960 / 16];
        const std::uint16_t kept = ahead;
        if (c.heading == plant::NORTH && c.y == 512) ahead = plant::TILE_PLAIN_GROUND;
        truck_step();
        ahead = kept;
        EXPECT_EQ(truck_state().x, 960) << c.what;
        EXPECT_EQ(truck_state().y, 512) << c.what;
        EXPECT_EQ(truck_state().heading, plant::NORTH) << c.what;
        for (int i = 1; i < 60; ++i) truck_step();
        EXPECT_EQ(truck_state().y, 512) << c.what;
        truck_step();
        EXPECT_EQ(truck_state().y, 510) << c.what << ": moves at the 60th step";
    }
}

// Two cells of tile 30 one after the other: a choice at the first only. The
// choice takes one random number, so the generator shows how many were taken.
TEST_F(Vehicles, TruckChoosesOncePerJunction) {
    truck_state().countdown = 1;
    truck_state().x = 320;
    truck_state().y = 800;
    truck_state().heading = plant::EAST;
    truck_state().last_class = 8;  // came along an east-west road
    for (int c = 20; c < 30; ++c) plant_map[50 * 100 + c] = 28;
    plant_map[50 * 100 + 22] = 30;
    plant_map[50 * 100 + 23] = 30;
    random_seed(5);
    random15();  // the one draw the choice takes
    const int second = random15();
    random_seed(5);
    int choices = 0, last = truck_state().last_class;
    for (int i = 0; i < 20; ++i) {  // 40 pixels: into the second junction
        truck_step();
        if (truck_state().last_class != last) ++choices;
        last = truck_state().last_class;
        if (truck_state().heading != plant::EAST) break;
    }
    EXPECT_EQ(choices, 1);
    EXPECT_EQ(random15(), second);
}

// Entering tile 24 heading south, the table turns north with a delay of 0:
// the turn happens at once, not 65535 steps later.
TEST_F(Vehicles, TruckTurnsAtOnceWhenTheDelayIsZero) {
    ASSERT_EQ(plant::junction_table[4].delay[plant::SOUTH][plant::NORTH], 0);
    truck_state().countdown = 1;
    truck_state().x = 320;
    truck_state().y = 784;
    truck_state().heading = plant::SOUTH;
    plant_map[50 * 100 + 20] = 24;
    truck_step();  // the leading point (320, 801) lies in the junction cell
    EXPECT_EQ(truck_state().heading, plant::NORTH);
    EXPECT_EQ(truck_state().turning, 0);
}

TEST_F(Vehicles, TruckNeverLeavesTheRoads) {
    for (std::uint32_t seed : {1u, 77u, 4242u}) {
        truck_state() = TruckState{};
        random_seed(seed);
        int drawn = 0, restarts = 0;
        std::set<int> cells;
        for (int i = 0; i < 100000; ++i) {
            truck_step();
            const TruckState& t = truck_state();
            if (t.countdown == 60) ++restarts;
            if (t.countdown != 1) continue;
            ++drawn;
            cells.insert(t.y / 16 * 100 + t.x / 16);
            // Every cell under the 16 × 16 sprite is road.
            for (int y : {t.y, t.y + 15})
                for (int x : {t.x, t.x + 15})
                    ASSERT_TRUE(road(cell(x, y)))
                        << "seed " << seed << " step " << i << " at " << t.x << ", " << t.y
                        << " heading " << t.heading << " tile " << cell(x, y);
        }
        EXPECT_GT(drawn, 90000) << seed;
        EXPECT_GT(cells.size(), 100u) << seed << ": it goes places";
    }
    EXPECT_TRUE(changed_cells().empty());
}

TEST_F(Vehicles, TruckDrawsOnTheRoadAndCleansUpBehindIt) {
    // The truck's start lies in the edit view at this scroll.
    scroll_edit(800, 400);
    const std::string before = screen_bytes(EDIT_X, EDIT_Y, EDIT_X + 416, EDIT_Y + 304);
    for (int i = 0; i < 9 + 40; ++i) truck_step();
    shot("events_truck_on_road.png");
    EXPECT_NE(screen_bytes(EDIT_X, EDIT_Y, EDIT_X + 416, EDIT_Y + 304), before);
    truck_stop();
    EXPECT_EQ(screen_bytes(EDIT_X, EDIT_Y, EDIT_X + 416, EDIT_Y + 304), before);
}

// The edit view scrolls by moving its pixels: the sprites come off first,
// so no copy of them is left behind.
TEST_F(Vehicles, AScrollLeavesNoCopyOfTheSprites) {
    scroll_edit(800, 400);
    helicopter_state().x = 1000;
    helicopter_state().y = 560;
    helicopter_state().heading_time = 100;
    for (int i = 0; i < 9 + 4; ++i) {
        truck_step();
        helicopter_step();
    }
    const std::string with_sprites = screen_bytes(EDIT_X, EDIT_Y, EDIT_X + 416, EDIT_Y + 304);
    win_send(edit_view, MSG_SCROLL_RIGHT, 0, 0);
    const std::string scrolled = screen_bytes(EDIT_X, EDIT_Y, EDIT_X + 416, EDIT_Y + 304);
    win_invalidate_content(edit_view);
    win_update();
    EXPECT_EQ(scrolled, screen_bytes(EDIT_X, EDIT_Y, EDIT_X + 416, EDIT_Y + 304));
    EXPECT_NE(scrolled, with_sprites);
}

TEST_F(Vehicles, TruckWithoutItsSpriteFileMovesUnseen) {
    std::filesystem::remove(dir / "bhtruck.spr");
    load_sprites();
    EXPECT_EQ(sprite_headers[SPRITE_TRUCK].data, nullptr);
    EXPECT_NE(sprite_headers[SPRITE_CHOP].data, nullptr);
    scroll_edit(800, 400);
    const std::string before = screen_bytes(EDIT_X, EDIT_Y, EDIT_X + 416, EDIT_Y + 304);
    for (int i = 0; i < 40; ++i) truck_step();
    EXPECT_LT(truck_state().y, 512);
    EXPECT_EQ(screen_bytes(EDIT_X, EDIT_Y, EDIT_X + 416, EDIT_Y + 304), before);
}

// Drawing the cells under their old places again, the vehicles keep the
// outlines of units with open windows whole (the sprites are left out here,
// so the view must look exactly like a repaint).
TEST_F(Vehicles, VehiclesKeepOpenUnitOutlinesWhole) {
    for (const char* f : {"bhchop.spr", "bhchop4.spr", "bhtruck.spr"})
        std::filesystem::remove(dir / f);
    load_sprites();
    const Ref<Unit> crude = unit("Crude Unit");
    get(crude)->window_open = 1;
    const int left = rect(crude, 0), top = rect(crude, 1);
    scroll_edit(left - 160, top - 64);
    win_invalidate(edit_view);
    win_update();
    const std::string framed = screen_bytes(EDIT_X, EDIT_Y, EDIT_X + 416, EDIT_Y + 304);
    helicopter_state().x = left - 40;
    helicopter_state().y = top + 20;
    helicopter_state().heading = 2;
    helicopter_state().heading_time = 100;
    truck_state().countdown = 1;
    truck_state().x = left - 16;
    truck_state().y = top + 40;
    for (int i = 0; i < 20; ++i) {
        chop_step();
        truck_state().countdown = 1;
        truck_step();
    }
    helicopter_stop();
    truck_stop();
    EXPECT_EQ(screen_bytes(EDIT_X, EDIT_Y, EDIT_X + 416, EDIT_Y + 304), framed);
    get(crude)->window_open = 0;
}

// Near the right and bottom edges the cells under the vehicles' old places
// reach past the map: they are skipped, and nothing is drawn outside the views.
TEST_F(Vehicles, CellsPastTheMapAreSkipped) {
    win_to_front(map_view);
    win_update();
    const std::string outside =
        screen_bytes(0, 0, 640, MAP_Y) + screen_bytes(MAP_X + 400, MAP_Y, 640, 480);
    for (const auto& [x, y, heading] :
         {std::tuple{1596, 1000, 2}, {1000, 1276, 4}, {1596, 1276, 3}}) {
        helicopter_state() = HelicopterState{};
        helicopter_state().x = x;
        helicopter_state().y = y;
        helicopter_state().heading = heading;
        helicopter_state().heading_time = 100;
        chop_step();
        chop_step();
        truck_state() = TruckState{};
        truck_state().countdown = 1;
        truck_state().x = x - 12;
        truck_state().y = y - 12;
        truck_state().heading = heading == 3 ? 1 : heading / 2;
        truck_step();
        truck_step();
    }
    EXPECT_TRUE(changed_cells().empty());
    EXPECT_EQ(map_image_bytes(), loaded_map_image);
    EXPECT_EQ(screen_bytes(0, 0, 640, MAP_Y) + screen_bytes(MAP_X + 400, MAP_Y, 640, 480), outside);
}

}  // namespace
}  // namespace bh::test
