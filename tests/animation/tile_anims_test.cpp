// The tick, the traveller, the convoy, the flickers and viewport_touch, on
// the real tile map with both views open.
#include <gtest/gtest.h>

#include "anim_fixture.h"

namespace bh::test {
namespace {

using plant::traveller_path;

class TileAnims : public AnimTest {
   protected:
    // Whether the traveller's footprint at path position p (1..80) shows in
    // the tile map (rows inside the map only).
    static bool traveller_at(int p) {
        const plant::Point at = traveller_path[p - 1];
        int tile = plant::TILE_TRAVELLER_FIRST;
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 2; ++j, ++tile)
                if (at.y / 16 + i < plant::MAP_ROWS && cell(at.x + 16 * j, at.y + 16 * i) != tile)
                    return false;
        return true;
    }
};

TEST_F(TileAnims, TravellerTimetable) {
    struct Case {
        int steps;     // animation steps since the start
        int position;  // 0: off the picture
    };
    // First at step 60, then every 3 steps, 60 steps at position 41, gone
    // after position 80, and back at the top 60 steps later.
    const Case cases[] = {{59, 0},   {60, 1},   {62, 1},   {63, 2},  {180, 41}, {239, 41},
                          {240, 42}, {354, 80}, {356, 80}, {357, 0}, {416, 0},  {417, 1}};
    int done = 0;
    for (const Case& c : cases) {
        steps(c.steps - done);
        done = c.steps;
        EXPECT_EQ(traveller_state().step, c.position) << "after " << c.steps << " steps";
        if (c.position > 0) {
            EXPECT_TRUE(traveller_at(c.position)) << c.position;
        }
    }
}

TEST_F(TileAnims, TravellerLeavesOnlyWaterBehindAndDrawsOnlyInsideTheMap) {
    for (int i = 0; i < 354; ++i) traveller_step();
    // Position 80: its top row is the map's last row.
    ASSERT_EQ(traveller_state().step, 80);
    const std::vector<int> changed = changed_cells();
    EXPECT_EQ(changed, (std::vector<int>{79 * 100 + 3, 79 * 100 + 4}));
    for (int i = 0; i < 3; ++i) traveller_step();
    EXPECT_EQ(traveller_state().step, 0);
    EXPECT_TRUE(changed_cells().empty());
    EXPECT_EQ(map_image_bytes(), loaded_map_image);
}

TEST_F(TileAnims, SlowSpeedMovesTheTravellerEvery54TimerEvents) {
    menu_settings().speed_choice = 1;
    steps(61);  // position 2 after one more step
    ASSERT_EQ(traveller_state().step, 1);
    menu_settings().speed_choice = 18;
    // The running count (1 at Ultra) ends first; then 18 events a step.
    int events = 0;
    while (traveller_state().step == 1) {
        anim_tick();
        ++events;
    }
    ASSERT_EQ(traveller_state().step, 2);
    events = 0;
    while (traveller_state().step == 2) {
        anim_tick();
        ++events;
    }
    EXPECT_EQ(events, 54);
}

TEST_F(TileAnims, PauseFreezesEveryCountdown) {
    steps(100);
    const TravellerState t = traveller_state();
    const ConvoyState c = convoy_state();
    const HelicopterState h = helicopter_state();
    const int tick = anim_countdown();
    menu_settings().speed_choice = 9;
    menu_settings().paused = 1;
    for (int i = 0; i < 500; ++i) anim_tick();
    EXPECT_EQ(anim_countdown(), tick);
    EXPECT_EQ(traveller_state().step, t.step);
    EXPECT_EQ(traveller_state().countdown, t.countdown);
    EXPECT_EQ(convoy_state().step, c.step);
    EXPECT_EQ(convoy_state().countdown, c.countdown);
    EXPECT_EQ(helicopter_state().x, h.x);
    EXPECT_EQ(helicopter_state().heading_time, h.heading_time);
    menu_settings().paused = 0;
    menu_settings().speed_choice = 1;
    steps(1);
    EXPECT_NE(helicopter_state().x + 10000 * helicopter_state().y, h.x + 10000 * h.y);
}

TEST_F(TileAnims, AnimationOffRemovesTheTravellerEverywhereAndItStartsAgain) {
    // The edit view shows the left edge of the site, where the traveller runs.
    scroll_edit(0, 432);
    const std::string edit_before = screen_bytes(EDIT_X, EDIT_Y, EDIT_X + 160, EDIT_Y + 300);
    steps(60 + 29 * 3);
    ASSERT_EQ(traveller_state().step, 30);
    EXPECT_NE(screen_bytes(EDIT_X, EDIT_Y, EDIT_X + 160, EDIT_Y + 300), edit_before);
    EXPECT_NE(map_image_bytes(), loaded_map_image);

    anim_off();
    EXPECT_EQ(menu_settings().animation, 0);
    EXPECT_EQ(traveller_state().step, 0);
    for (int i : changed_cells()) EXPECT_TRUE(flicker_cell(i)) << "cell " << i;
    // map_image holds no flicker, so it is as it was; the map view repaints
    // from it.
    EXPECT_EQ(map_image_bytes(), loaded_map_image);
    win_update();
    // The edit view: the traveller's cells are water again (the flickers lie
    // far to the right of what it shows).
    EXPECT_EQ(screen_bytes(EDIT_X, EDIT_Y, EDIT_X + 160, EDIT_Y + 300), edit_before);

    steps(100);  // nothing moves while the animation is off
    EXPECT_EQ(traveller_state().step, 0);
    menu_settings().animation = 1;  // Options > Animation " On"
    steps(59);
    EXPECT_EQ(traveller_state().step, 0);
    steps(1);
    EXPECT_EQ(traveller_state().step, 1);
    EXPECT_TRUE(traveller_at(1));
}

TEST_F(TileAnims, ConvoyRunAndStopLeaveTheTrackAsLoaded) {
    // A whole run: 28 positions and the step that takes the cars off.
    for (int i = 0; i < 20 + 27 * 2 + 20; ++i) convoy_step();
    ASSERT_EQ(convoy_state().step, 0);
    EXPECT_TRUE(changed_cells().empty());

    // Stopped at every position of a run, the track comes back whole.
    for (int stop_at = 1; stop_at <= plant::CONVOY_STEPS; ++stop_at) {
        convoy_state() = ConvoyState{};
        convoy_state().countdown = 1;
        for (int n = 0; n < stop_at; ++n) {
            convoy_step();
            convoy_state().countdown = 1;
        }
        ASSERT_EQ(convoy_state().step, stop_at);
        EXPECT_FALSE(changed_cells().empty());
        convoy_stop();
        EXPECT_EQ(convoy_state().step, 0);
        EXPECT_EQ(convoy_state().countdown, 20);
        EXPECT_TRUE(changed_cells().empty()) << "stopped at " << stop_at;
    }
    EXPECT_EQ(map_image_bytes(), loaded_map_image);
}

TEST_F(TileAnims, ConvoyCarsStandTwoCellsApart) {
    convoy_state().countdown = 1;
    convoy_step();
    convoy_state().countdown = 1;
    convoy_step();
    convoy_state().countdown = 1;
    convoy_step();  // entry 3: A at (544, 64), B at (544, 32)
    EXPECT_EQ(cell(544, 64), 729);
    EXPECT_EQ(cell(544, 80), 730);
    EXPECT_EQ(cell(544, 32), 727);
    EXPECT_EQ(cell(544, 48), 728);
    EXPECT_EQ(convoy_state().countdown, 2);
}

TEST_F(TileAnims, FlickersCycleFourFramesInTheEditViewOnly) {
    for (int phase = 1; phase <= 8; ++phase) {
        flicker_a_step();
        flicker_b_step();
        const int p = phase % 4;
        EXPECT_EQ(cell(672, 864), 1019 + p);
        EXPECT_EQ(cell(704, 864), 1019 + (1 + p) % 4);
        EXPECT_EQ(cell(928, 864), 1144 + 2 * p);
        EXPECT_EQ(cell(944, 864), 1144 + 2 * p + 1);
        EXPECT_EQ(cell(768, 432), 1028 + p);
    }
    EXPECT_EQ(map_image_bytes(), loaded_map_image);
}

// viewport_touch on the map view with an outline at (100, 80)-(200, 150),
// 2 thick: whether one call changes the screen.
TEST_F(TileAnims, ViewportTouchDrawsOnlyWhenTheSquareMeetsTheOutline) {
    win_to_front(map_view);
    win_update();
    struct Case {
        int x, y, size;
        bool draws;
        const char* what;
    };
    const Case cases[] = {
        {50, 100, 12, false, "left of it"},
        {89, 100, 10, false, "one pixel left of it"},
        {88, 100, 12, true, "touching its left edge"},
        {201, 100, 12, false, "right of it"},
        {150, 60, 12, false, "above it"},
        {150, 151, 4, false, "below it"},
        {101, 82, 12, true, "on its inner pixel"},
        {102, 82, 12, false, "just inside"},
        {140, 137, 12, true, "reaching its bottom edge"},
        {140, 100, 12, false, "well inside"},
        {183, 130, 16, true, "across its corner"},
        {120, 146, 4, true, "across its bottom"},
    };
    const ViewportRect r{100, 80, 200, 150};
    win_set_origin(map_view, 2);
    paint_mode = PAINT_DRAW;
    for (const Case& c : cases) {
        const std::string before = screen_bytes(MAP_X, MAP_Y, MAP_X + 400, MAP_Y + 320);
        viewport_touch(map_view, c.x, c.y, c.size, 2, r);
        const std::string after = screen_bytes(MAP_X, MAP_Y, MAP_X + 400, MAP_Y + 320);
        EXPECT_EQ(after != before, c.draws) << c.what;
        if (after != before) viewport_touch(map_view, c.x, c.y, c.size, 2, r);
        EXPECT_EQ(screen_bytes(MAP_X, MAP_Y, MAP_X + 400, MAP_Y + 320), before) << c.what;
    }
    // No outline shown (the edit view closed): nothing to keep.
    viewport_touch(map_view, 0, 0, 12, 2, ViewportRect{});
    paint_mode = 0;
}

// A tile drawn across an XOR outline (the map's viewport outline, an open
// unit's frame) leaves the outline as a repaint of the view draws it.
TEST_F(TileAnims, TilesDrawnAcrossOutlinesLeaveThemWhole) {
    const Ref<Unit> crude = unit("Crude Unit");
    get(crude)->window_open = 1;
    scroll_edit(800, 432);
    win_to_front(map_view);
    win_invalidate(map_view);
    win_update();
    ASSERT_GT(viewport_rect.x2, viewport_rect.x1);
    const int cx = rect(crude, 0) / 16, cy = rect(crude, 1) / 16;
    {
        AnimFrame frame;
        put_cell(viewport_rect.x1 / 4, viewport_rect.y1 / 4 + 3, 5);
        put_cell(cx, cy, 5);
    }
    const std::string map_drawn = screen_bytes(MAP_X, MAP_Y, MAP_X + 400, MAP_Y + 320);
    win_invalidate_content(map_view);
    win_update();
    EXPECT_EQ(screen_bytes(MAP_X, MAP_Y, MAP_X + 400, MAP_Y + 320), map_drawn);

    // The edit view on top: a tile on the unit's corner and the flicker on
    // its right edge.
    win_to_front(edit_view);
    win_update();
    {
        AnimFrame frame;
        put_cell(cx, cy + 1, 6);
    }
    flicker_b_step();
    const std::string edit_drawn = screen_bytes(EDIT_X, EDIT_Y, EDIT_X + 416, EDIT_Y + 304);
    win_invalidate_content(edit_view);
    win_update();
    EXPECT_EQ(screen_bytes(EDIT_X, EDIT_Y, EDIT_X + 416, EDIT_Y + 304), edit_drawn);
    get(crude)->window_open = 0;
}

}  // namespace
}  // namespace bh::test
