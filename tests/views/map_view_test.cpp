#include <gtest/gtest.h>

#include <array>
#include <string>

#include "gfx/draw.h"
#include "unit_windows/unit_window.h"
#include "views/views_fixture.h"

namespace bh {
namespace {

class MapViewTest : public test::ViewsTest {
   protected:
    void raise_map() {
        win_to_front(map_view);
        win_update();
    }
    // Button i of the column on the screen.
    static WinPoint button(int i) { return {56, 48 + (i < 3 ? 16 * (i + 1) : 32 + 16 * i) + 8}; }
    // A pixel on the left edge of the unit's outline on the map, clear of its
    // corners.
    static WinPoint outline_pixel(Ref<Unit> u) {
        return {MAP_X + rect(u, 0) / 4, MAP_Y + rect(u, 1) / 4 + 8};
    }
    static int at(WinPoint p) { return pixel(p.x, p.y); }
};

TEST_F(MapViewTest, TheMapIsKeptOffScreenOnceItWasOnTopAndRepaintsFromTheCopy) {
    map_image_valid = 0;
    win_invalidate(map_view);
    win_update();
    EXPECT_EQ(map_image_valid, 0) << "not on top: drawn from the tiles, not kept";
    raise_map();
    ASSERT_EQ(map_image_valid, 1);
    // The kept picture is the content as drawn (the outline of the edit view
    // is drawn after the copy is taken).
    for (int y : {0, 100, 319})
        for (int b : {0, 20, 49})
            for (int p = 0; p < 4; ++p)
                if (y < viewport_rect.y1 || y > viewport_rect.y2) {
                    EXPECT_EQ(map_image_byte(p, 50 * y + b),
                              display_memory.plane[p][(MAP_Y + y) * 80 + MAP_X / 8 + b]);
                }
    // Repaints copy: a mark in the kept picture shows on the screen.
    display_memory.plane[0][MAP_IMAGE_OFFSET + 50 * 2 + 3] ^= 0xFF;
    win_invalidate(map_view);
    win_update();
    EXPECT_EQ(display_memory.plane[0][(MAP_Y + 2) * 80 + MAP_X / 8 + 3],
              display_memory.plane[0][MAP_IMAGE_OFFSET + 50 * 2 + 3]);
}

TEST_F(MapViewTest, GroupButtonsOutlineEachUnitOfTheirMaterialsOnce) {
    const Ref<Unit> jet_hf = unit("Jet Hydrofiner"), diesel_hf = unit("Diesel Hydrofiner");
    const Ref<Unit> hydrocracker = unit("Hydrocracker"), crude = unit("Crude Unit");
    const Ref<Unit> sulfur = unit("Sulfur Plant");
    raise_map();
    const std::array units{jet_hf, diesel_hf, hydrocracker, crude, sulfur};
    std::array<int, 5> plain{};
    for (std::size_t i = 0; i < units.size(); ++i) plain[i] = at(outline_pixel(units[i]));
    auto outlined = [&] {
        std::array<int, 5> o{};
        for (std::size_t i = 0; i < units.size(); ++i)
            o[i] = at(outline_pixel(units[i])) == (plain[i] ^ 15) ? 1 : at(outline_pixel(units[i])) == plain[i] ? 0 : -1;
        return o;
    };
    struct Step {
        const char* name;
        int button;
        int selected;
        std::array<int, 5> outlined;  // jet HF, diesel HF, hydrocracker, crude, sulfur
    };
    // The jet hydrofiner carries "jet" and "SR jet": outlined once all the same.
    const Step steps[] = {
        {"jet on", 7, 7, {1, 0, 1, 1, 0}},
        {"jet off", 7, -1, {0, 0, 0, 0, 0}},
        {"jet on again", 7, 7, {1, 0, 1, 1, 0}},
        {"diesel releases jet", 8, 8, {0, 1, 1, 1, 0}},
        {"sulfur", 16, 16, {0, 0, 0, 0, 1}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        click(button(s.button).x, button(s.button).y);
        EXPECT_EQ(selected_group(), s.selected);
        EXPECT_EQ(outlined(), s.outlined);
        for (int b = 3; b < MAP_BUTTONS; ++b) EXPECT_EQ(map_button_state(b), b == s.selected ? 1 : 0);
        // A full repaint shows the same.
        win_invalidate(map_view);
        win_update();
        EXPECT_EQ(outlined(), s.outlined);
    }
}

// A unit of the outlined group whose window is open keeps one outline: the
// group's and the open window's XOR frames never cancel, on the click that
// opens it, at a repaint, or when the group is let go.
TEST_F(MapViewTest, AUnitOfTheOutlinedGroupWithItsWindowOpenStaysOutlined) {
    const Ref<Unit> crude = unit("Crude Unit"), jet_hf = unit("Jet Hydrofiner");
    raise_map();
    const WinPoint edge = outline_pixel(crude), jet_edge = outline_pixel(jet_hf);
    const int plain = at(edge), jet_plain = at(jet_edge);
    const WinPoint margin{40, 370};
    click(button(7).x, button(7).y);  // jet: the crude unit is of the group
    ASSERT_EQ(at(edge), plain ^ 15);
    click(MAP_X + rect(crude, 0) / 4 + 8, MAP_Y + rect(crude, 1) / 4 + 16);
    ASSERT_EQ(get(crude)->window_open, 1);
    click(margin.x, margin.y);
    ASSERT_EQ(win_top(), map_view);
    shoot("map_group_and_open_window.png");
    EXPECT_EQ(at(edge), plain ^ 15) << "opened from the map";
    win_invalidate(map_view);
    win_update();
    EXPECT_EQ(at(edge), plain ^ 15) << "repainted";
    EXPECT_EQ(at(jet_edge), jet_plain ^ 15);
    click(button(7).x, button(7).y);  // the group let go
    EXPECT_EQ(at(edge), plain ^ 15) << "its window is still open";
    EXPECT_EQ(at(jet_edge), jet_plain);
}

TEST_F(MapViewTest, TheFirstThreeButtonsShowThePlaceholderAndPopBackUp) {
    // Today's rules open lists from them instead (plant_lists_test.cpp).
    set_rules_version(4);
    static int boxes;
    boxes = 0;
    control_hooks().before_idle = [] {
        Window* top = win_top();
        if (top && top->flags & WF_MODAL &&
            test::UiTest::shows(top->x1 + 32, top->y1 + 16 + 36, "This button is not implemented", 0))
            ++boxes;
    };
    raise_map();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int before = boxes;
        press(button(i).x, button(i).y);
        release(button(i).x, button(i).y);
        machine.push_key(27);
        run_script();
        EXPECT_GT(boxes, before);
        EXPECT_EQ(map_button_state(i), 0);
        EXPECT_EQ(win_top(), map_view);
        EXPECT_EQ(selected_group(), -1);
        const std::string shown = screen_bytes(16, button(i).y - 8, 96, button(i).y + 8);
        win_invalidate(map_view);
        win_update();
        EXPECT_EQ(screen_bytes(16, button(i).y - 8, 96, button(i).y + 8), shown) << "drawn up";
    }
}

TEST_F(MapViewTest, AClickOnAUnitOpensItsWindowOnceAndOutlinesItOnce) {
    const Ref<Unit> crude = unit("Crude Unit");
    raise_map();
    const WinPoint edge = outline_pixel(crude);
    const int plain = at(edge);
    const WinPoint on_unit{MAP_X + rect(crude, 0) / 4 + 8, MAP_Y + rect(crude, 1) / 4 + 16};
    click(on_unit.x, on_unit.y);
    EXPECT_EQ(get(crude)->window_open, 1);
    EXPECT_STREQ(top_title(), "Crude Unit");
    const WinPoint margin{40, 370};  // the map's left margin, below the buttons
    click(margin.x, margin.y);
    ASSERT_EQ(win_top(), map_view);
    EXPECT_EQ(at(edge), plain ^ 15);
    click(on_unit.x, on_unit.y);  // raises the window, no second outline
    EXPECT_STREQ(top_title(), "Crude Unit");
    click(margin.x, margin.y);
    EXPECT_EQ(at(edge), plain ^ 15);
    // Clicks on the map view that meet nothing leave the outlines as they are.
    click(margin.x, margin.y);
    const WinPoint empty{MAP_X + 380, MAP_Y + 300};
    click(empty.x, empty.y);
    EXPECT_EQ(win_top(), map_view);
    EXPECT_EQ(at(edge), plain ^ 15);
}

TEST_F(MapViewTest, DraggingTheOutlineScrollsTheEditViewInWholeTiles) {
    raise_map();
    const ViewportRect start = viewport_rect;
    ASSERT_EQ((std::array{start.x1, start.y1, start.x2, start.y2}),
              (std::array<std::int16_t, 4>{40, 108, 144, 184}));
    auto content = [](int x, int y) { return WinPoint{MAP_X + x, MAP_Y + y}; };
    struct Move {
        int x, y;               // pointer in content pixels
        int x1, y1;             // the outline after it
        int scroll_x, scroll_y;  // the edit view's scroll after it
    };
    const Move moves[] = {
        {61, 130, 40, 108, 160, 432},  // within the same 4 pixels: nothing
        {64, 130, 20, 98, 80, 400},    // centred on the pointer's middle
        {66, 130, 20, 98, 80, 400},
        {68, 130, 24, 98, 96, 400},    // 4 pixels on: one tile on
        {68, 135, 24, 102, 96, 416},
        {1000, 1000, 296, 242, 1184, 976},  // held on the map
        {0, 0, 0, 0, 0, 0},
    };
    const WinPoint grab = content(60, 130);
    press(grab.x, grab.y);
    for (const Move& m : moves) {
        const WinPoint p = content(m.x, m.y);
        move(p.x, p.y, 1);
    }
    release(grab.x, grab.y);
    std::vector<std::array<int, 4>> seen;
    static std::vector<std::array<int, 4>>* log;
    log = &seen;
    control_hooks().before_idle = [] {
        if (!edit_view) return;
        log->push_back({viewport_rect.x1, viewport_rect.y1, edit_view->scroll[2][0],
                        edit_view->scroll[2][1]});
    };
    run_script();
    control_hooks().before_idle = nullptr;
    // One wait before the press, one after it, then one after each move.
    ASSERT_GE(seen.size(), std::size(moves) + 2);
    for (std::size_t i = 0; i < std::size(moves); ++i) {
        SCOPED_TRACE(i);
        const Move& m = moves[i];
        EXPECT_EQ(seen[i + 2], (std::array{m.x1, m.y1, m.scroll_x, m.scroll_y}));
    }
    for (const auto& s : seen) {
        EXPECT_GE(s[0], 0);
        EXPECT_LE(s[0] + 104, 400);
        EXPECT_GE(s[1], 0);
        EXPECT_LE(s[1] + 76, 320);
    }
    EXPECT_EQ(edit_scroll().x, 0);
    EXPECT_EQ(cursor_shape, &cursor_shapes[0]);
    EXPECT_EQ(edit_view->hscroll_pos, 0);
    EXPECT_EQ(edit_view->vscroll_pos, 0);
}

// The name under a still pointer asks which unit's picture lies under a
// screen point: on the map at a quarter of the size, in the edit view at full
// size and its scroll.
TEST_F(MapViewTest, TheUnitUnderAScreenPointOfEitherView) {
    const Ref<Unit> crude = unit("Crude Unit");
    const int cx = (rect(crude, 0) + rect(crude, 2)) / 2,
              cy = (rect(crude, 1) + rect(crude, 3)) / 2;
    raise_map();
    EXPECT_EQ(plant_unit_under(map_view, MAP_X + cx / 4, MAP_Y + cy / 4), crude);
    EXPECT_FALSE(plant_unit_under(map_view, 40, MAP_Y + cy / 4)) << "the button column";
    win_to_front(edit_view);
    win_update();
    scroll_edit(rect(crude, 0) / 16 * 16, rect(crude, 1) / 16 * 16);
    const WinPoint p = on_edit(rect(crude, 0) + 8, rect(crude, 1) + 8);
    EXPECT_EQ(plant_unit_under(edit_view, p.x, p.y), crude) << p.x << "," << p.y;
    EXPECT_FALSE(plant_unit_under(win_top() == edit_view ? map_view : edit_view, -5, -5));
}

TEST_F(MapViewTest, EscAndF10DoNothingInTheMap) {
    raise_map();
    const WinRect before = win_get_rect(map_view);
    key(27);
    key(0x4400);
    EXPECT_TRUE(win_is_open(map_view));
    EXPECT_EQ(win_top(), map_view);
    const WinRect after = win_get_rect(map_view);
    EXPECT_EQ((std::array{after.x1, after.y1, after.x2, after.y2}),
              (std::array{before.x1, before.y1, before.x2, before.y2}));
}

TEST_F(MapViewTest, ClosedViewsComeBackThroughTheWindowsMenuAndARebuild) {
    win_send(map_view, MSG_CLOSE, 0, 0);
    win_update();
    EXPECT_FALSE(win_is_open(map_view));
    map_view_show();
    win_update();
    EXPECT_EQ(win_top(), map_view);
    edit_view_show();
    win_update();
    EXPECT_EQ(win_top(), edit_view);
    // A rebuild puts both back in their places, the edit view on top.
    win_move(map_view, 160, 160);
    win_send(edit_view, MSG_HSCROLL_SET, 10000, 0);
    set_rules_version(1);
    views_rebuild();
    rules_reset();
    win_update();
    EXPECT_EQ(win_get_rect(map_view).x1, 16);
    EXPECT_EQ(win_get_rect(map_view).y1, 32);
    EXPECT_EQ(win_top(), edit_view);
    EXPECT_EQ(edit_scroll().x, 160);
    EXPECT_EQ(edit_scroll().y, 432);
}

// Under today's rules the edit view opens (and comes back at a rebuild) with
// the Crude Unit whole in the middle of its picture, on whole tiles.
TEST_F(MapViewTest, TodayTheEditViewOpensOnTheCrudeUnit) {
    win_send(edit_view, MSG_HSCROLL_SET, 10000, 0);
    views_rebuild();
    win_update();
    const Unit* cu = get(the_refinery()->unit_refs[UREF_CRUDE_UNIT]);
    const WinPoint at = edit_scroll();
    EXPECT_EQ(at.x % 16, 0);
    EXPECT_EQ(at.y % 16, 0);
    const WinSize c = win_content_size(edit_view);
    EXPECT_GE(cu->map_rect[0], at.x);
    EXPECT_LE(cu->map_rect[2], at.x + c.width);
    EXPECT_GE(cu->map_rect[1], at.y);
    EXPECT_LE(cu->map_rect[3], at.y + c.height);
    const int mid_x = (cu->map_rect[0] + cu->map_rect[2]) / 2 - at.x;
    EXPECT_NEAR(mid_x, c.width / 2, 16);
}

}  // namespace
}  // namespace bh
