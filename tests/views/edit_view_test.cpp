#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gfx/draw.h"
#include "unit_windows/unit_window.h"
#include "views/views_fixture.h"
#include "sim/default_refinery.h"

namespace bh {
namespace {

using test::ViewsTest;

constexpr int CONTENT_W = 416, CONTENT_H = 304;  // the edit view's picture as it opens

TEST_F(ViewsTest, StartUpLeavesTheEditViewOnTopOverTheMap) {
    EXPECT_EQ(win_top(), edit_view);
    EXPECT_EQ(win_below(edit_view), map_view);
    const WinRect e = win_get_rect(edit_view), m = win_get_rect(map_view);
    EXPECT_EQ((std::array{e.x1, e.y1, e.x2, e.y2}), (std::array{112, 80, 608, 448}));
    EXPECT_EQ((std::array{m.x1, m.y1, m.x2, m.y2}), (std::array{16, 32, 512, 400}));
    EXPECT_EQ(edit_scroll().x, 160);
    EXPECT_EQ(edit_scroll().y, 432);
    EXPECT_EQ(edit_view->hscroll_pos, 1000);
    EXPECT_EQ(edit_view->vscroll_pos, 3375);
    EXPECT_STREQ(edit_view->title, "Barrelhaven Edit");
    EXPECT_STREQ(map_view->title, "Barrelhaven Map");
    // The map view was on top for the first repaint and kept its picture.
    EXPECT_EQ(map_image_valid, 1);
}

TEST_F(ViewsTest, UnitsFindTheirPictureOnTheTileMap) {
    // The first cell holding the picture's first tile, row by row.
    std::fill(std::begin(plant_map), std::end(plant_map), std::uint16_t{3});
    plant_map[7 * 100 + 5] = 159;
    plant_map[3 * 100 + 9] = 159;
    const Ref<Unit> crude = unit("Crude Unit");
    locate_unit(crude);
    EXPECT_EQ((std::array{rect(crude, 0), rect(crude, 1), rect(crude, 2), rect(crude, 3)}),
              (std::array{144, 48, 144 + 64, 48 + 128}));
    // A picture that is nowhere on the map leaves the rectangle as it was.
    const Ref<Unit> fcc = unit("FCC Unit");
    const std::array before{rect(fcc, 0), rect(fcc, 1), rect(fcc, 2), rect(fcc, 3)};
    locate_unit(fcc);
    EXPECT_EQ((std::array{rect(fcc, 0), rect(fcc, 1), rect(fcc, 2), rect(fcc, 3)}), before);
}

TEST_F(ViewsTest, AMissingOrShortTileMapGivesPlainGroundAndNoClickableUnits) {
    for (const int size : {-1, 100, 15999}) {
        SCOPED_TRACE(size);
        std::filesystem::remove(dir / PLANT_MAP_FILE);
        if (size >= 0) test::write_file(dir / PLANT_MAP_FILE, std::string(size, '\x07'));
        EXPECT_FALSE(load_plant_map());
        EXPECT_TRUE(std::all_of(std::begin(plant_map), std::end(plant_map),
                                [](std::uint16_t t) { return t == 11; }));
        new_scenario();
        EXPECT_EQ(rect(unit("Crude Unit"), 2), 0);
        EXPECT_FALSE(unit_at(0, 0, 1));
        EXPECT_FALSE(unit_at(0, 0, 4));
    }
}

struct ScrollCase {
    const char* name;
    int x, y;     // scroll before
    int message;
    int to_x, to_y;
};

TEST_F(ViewsTest, ScrollArrowsMoveOneTileAndStopAtThePicturesEdges) {
    const ScrollCase cases[] = {
        {"left at the left edge", 0, 432, MSG_SCROLL_LEFT, 0, 432},
        {"left", 160, 432, MSG_SCROLL_LEFT, 144, 432},
        {"right to the right edge", 1600 - CONTENT_W - 16, 432, MSG_SCROLL_RIGHT,
         1600 - CONTENT_W, 432},
        {"right at the right edge", 1600 - CONTENT_W, 432, MSG_SCROLL_RIGHT, 1600 - CONTENT_W, 432},
        {"up at the top", 160, 0, MSG_SCROLL_UP, 160, 0},
        {"up", 160, 432, MSG_SCROLL_UP, 160, 416},
        {"down to the bottom", 160, 1280 - CONTENT_H - 16, MSG_SCROLL_DOWN, 160,
         1280 - CONTENT_H},
        {"down at the bottom", 160, 1280 - CONTENT_H, MSG_SCROLL_DOWN, 160, 1280 - CONTENT_H},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        scroll_edit(c.x, c.y);
        win_send(edit_view, c.message, 0, 0);
        EXPECT_EQ(edit_scroll().x, c.to_x);
        EXPECT_EQ(edit_scroll().y, c.to_y);
        const bool horizontal = c.message == MSG_SCROLL_LEFT || c.message == MSG_SCROLL_RIGHT;
        if (horizontal && c.to_x != c.x) {
            EXPECT_EQ(edit_view->hscroll_pos, c.to_x / 16 * 10000 / 74);
        }
        if (!horizontal && c.to_y != c.y) {
            EXPECT_EQ(edit_view->vscroll_pos, c.to_y / 16 * 10000 / 61);
        }
    }
}

TEST_F(ViewsTest, OneTileScrollShowsWhatAFullRedrawShows) {
    // The crude unit's window is open, so its frame lies on the picture too.
    scroll_edit(800, 480);
    ASSERT_EQ(open_unit_window(unit("Crude Unit")), 1);
    win_update();
    win_to_front(edit_view);
    win_update();
    for (const int message : {MSG_SCROLL_RIGHT, MSG_SCROLL_DOWN, MSG_SCROLL_LEFT, MSG_SCROLL_UP,
                              MSG_SCROLL_LEFT}) {
        SCOPED_TRACE(message);
        win_send(edit_view, message, 0, 0);
        const std::string moved = screen_bytes(EDIT_X, EDIT_Y, EDIT_X + CONTENT_W, EDIT_Y + CONTENT_H);
        win_invalidate(edit_view);
        win_update();
        EXPECT_EQ(screen_bytes(EDIT_X, EDIT_Y, EDIT_X + CONTENT_W, EDIT_Y + CONTENT_H), moved);
    }
    // The still-visible part is moved on the screen, not drawn again: a mark
    // on it moves along with the picture.
    set_pixel(EDIT_X + 100, EDIT_Y + 100, pixel(EDIT_X + 100, EDIT_Y + 100) ^ 5);
    const int marked = pixel(EDIT_X + 100, EDIT_Y + 100);
    win_send(edit_view, MSG_SCROLL_RIGHT, 0, 0);
    EXPECT_EQ(pixel(EDIT_X + 84, EDIT_Y + 100), marked);
}

TEST_F(ViewsTest, ThumbsScrollInWholeTiles) {
    win_send(edit_view, MSG_HSCROLL_SET, 5000, 0);
    EXPECT_EQ(edit_scroll().x, 5000 * 74 / 10000 * 16);
    EXPECT_EQ(edit_view->hscroll_pos, 5000);
    win_send(edit_view, MSG_VSCROLL_SET, 10000, 0);
    EXPECT_EQ(edit_scroll().y, 1280 - CONTENT_H);
    win_send(edit_view, MSG_HSCROLL_SET, 0, 0);
    EXPECT_EQ(edit_scroll().x, 0);
    // The map view's outline follows at its next repaint.
    win_update();
    EXPECT_EQ(viewport_rect.x1, 0);
    EXPECT_EQ(viewport_rect.y1, (1280 - CONTENT_H) / 4);
}

struct ResizeCase {
    const char* name;
    int x, y;  // scroll before
    int width, height;
    int to_x, to_y;
    int hthumb, vthumb;
};

TEST_F(ViewsTest, ResizeKeepsThePictureInViewAndTheThumbsInStep) {
    const ResizeCase cases[] = {
        // Content 2000 - 16 - 64 wide: more than the picture, so scroll 0.
        {"wider than the picture", 160, 432, 2000, 368, 0, 432, 0, 27 * 10000 / 61},
        {"larger at the far corner", 1184, 976, 640, 464, 1600 - 560, 1280 - 400, 10000, 10000},
        {"the smallest", 160, 432, 10, 10, 160, 432, 10 * 10000 / 100, 27 * 10000 / 79},
    };
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        edit_view_open(false);
        scroll_edit(c.x, c.y);
        win_send(edit_view, MSG_RESIZE, c.width, c.height);
        EXPECT_EQ(edit_scroll().x, c.to_x);
        EXPECT_EQ(edit_scroll().y, c.to_y);
        EXPECT_EQ(edit_view->hscroll_pos, c.hthumb);
        EXPECT_EQ(edit_view->vscroll_pos, c.vthumb);
        win_update();
    }
    EXPECT_EQ(win_size(edit_view).width, 80);
}

TEST_F(ViewsTest, ZoomKeepsTheViewInsideThePictureOnEitherDisplay) {
    for (const int type : {DISPLAY_VGA, DISPLAY_EGAHI}) {
        SCOPED_TRACE(type);
        windows_reset();
        views_reset();
        display_type = static_cast<std::uint8_t>(type);
        init_screen();
        windows_init(nullptr);
        views_rebuild();
        win_to_front(edit_view);
        scroll_edit(1184, 976);
        win_send(edit_view, MSG_ZOOM, 0, 0);
        win_update();
        const WinSize c = win_content_size(edit_view);
        EXPECT_EQ(win_size(edit_view).width, screen_width);
        EXPECT_LE(edit_scroll().x + c.width, 1600);
        EXPECT_LE(edit_scroll().y + c.height, 1280);
        EXPECT_EQ(edit_scroll().x % 16, 0);
        EXPECT_EQ(edit_scroll().y % 16, 0);
        // Every step from the zoomed view stays on the picture.
        for (int i = 0; i < 40; ++i) win_send(edit_view, MSG_SCROLL_DOWN, 0, 0);
        EXPECT_LE(edit_scroll().y + c.height, 1280);
        win_send(edit_view, MSG_VSCROLL_SET, 10000, 0);
        EXPECT_EQ(edit_scroll().y + c.height, 1280);
    }
}

TEST_F(ViewsTest, EscLeavesTheEditViewOpenAndCloseForgetsTheOutline) {
    key(27);
    EXPECT_TRUE(win_is_open(edit_view));
    EXPECT_GT(viewport_rect.x2, 0);
    win_send(edit_view, MSG_CLOSE, 0, 0);
    win_update();
    EXPECT_FALSE(win_is_open(edit_view));
    EXPECT_EQ(viewport_rect.x2, 0);
    // The record stays: the Windows menu opens it again as it was.
    edit_view_show();
    win_update();
    EXPECT_EQ(win_top(), edit_view);
    EXPECT_GT(viewport_rect.x2, 0);
}

TEST_F(ViewsTest, AClickOnAUnitOpensItsWindowAndFramesItOnce) {
    // The unit's top edge along the bottom of the view, below where its
    // window opens (centred, down to y 400).
    const Ref<Unit> crude = unit("Crude Unit");
    scroll_edit(800, 272);
    const WinPoint edge = on_edit(rect(crude, 0) + 8, rect(crude, 1) + 1);
    ASSERT_GE(edge.y, 400);
    const int plain = pixel(edge.x, edge.y);
    const WinPoint on_unit = on_edit(rect(crude, 0) + 32, rect(crude, 1) + 8);
    click(on_unit.x, on_unit.y);
    EXPECT_EQ(get(crude)->window_open, 1);
    EXPECT_STREQ(top_title(), "Crude Unit");
    EXPECT_EQ(pixel(edge.x, edge.y), plain ^ 15);
    // Raised by a click on its status strip, the edit view shows the frame again.
    click(300, 425);
    ASSERT_EQ(win_top(), edit_view);
    EXPECT_EQ(pixel(edge.x, edge.y), plain ^ 15);
    // A second click on the unit only raises its window: no second frame.
    click(on_unit.x, on_unit.y);
    EXPECT_STREQ(top_title(), "Crude Unit");
    EXPECT_EQ(pixel(edge.x, edge.y), plain ^ 15);
    // Closing the window repaints the view without the frame.
    win_send(win_top(), MSG_CLOSE, 0, 0);
    win_update();
    EXPECT_EQ(get(crude)->window_open, 0);
    EXPECT_EQ(pixel(edge.x, edge.y), plain);
    // A click that meets no unit does nothing.
    const WinPoint ground = on_edit(800 + 8, 272 + 8);
    click(ground.x, ground.y);
    EXPECT_EQ(win_top(), edit_view);
}

TEST_F(ViewsTest, InspectionModeOpensTheFormInsteadOfTheUnitWindow) {
    const Ref<Unit> crude = unit("Crude Unit");
    scroll_edit(800, 480);
    click(152, 248);  // the inspection tool
    ASSERT_TRUE(inspection_mode());
    EXPECT_EQ(edit_view->pointer_image, &cursor_shapes[2]);
    const WinPoint middle = on_edit(rect(crude, 0) + 32, rect(crude, 1) + 64);
    for (int i = 0; i < 2; ++i) {
        click(middle.x, middle.y);
        EXPECT_STREQ(top_title(), "Inspection");
        click(300, 425);  // back to the edit view
    }
    EXPECT_EQ(get(crude)->window_open, 0);
    EXPECT_STREQ(inspection_status(), "Crude Unit");
    // The name stands centred in the status strip: (480 - 80) / 2 inside.
    EXPECT_TRUE(shows(112 + 200, 96 + 336 - 12, "Crude Unit", 0));
    int forms = 0;
    for (Window* w = win_top(); w; w = win_below(w))
        if (std::string(w->title ? w->title : "") == "Inspection") ++forms;
    EXPECT_EQ(forms, 2);
    // Closing either form empties the strip.
    for (Window* w = win_top(); w; w = win_below(w))
        if (std::string(w->title ? w->title : "") == "Inspection") {
            win_send(w, MSG_CLOSE, 0, 0);
            break;
        }
    win_update();
    EXPECT_STREQ(inspection_status(), "");
    EXPECT_FALSE(shows(112 + 200, 96 + 336 - 12, "Crude Unit", 0));
    win_to_front(edit_view);
    win_update();
    click(152, 248);
    EXPECT_FALSE(inspection_mode());
    EXPECT_EQ(edit_view->pointer_image, &cursor_shapes[0]);
}

TEST_F(ViewsTest, TheTickerShowsAMessageAndScrollsALongOne) {
    const WinSize inner = win_inner_size(edit_view);
    auto tick = [] { win_send(edit_view, MSG_TICK, 0, 0); };
    ticker_pending = "Fire has broken out in the Crude Unit";
    tick();
    EXPECT_EQ(ticker_pending, nullptr);
    EXPECT_TRUE(shows(112 + 8, 96 + 4, "Fire has broken out in the Crude Unit", 0));
    for (int i = 0; i < 11; ++i) tick();
    EXPECT_TRUE(shows(112 + 8, 96 + 4, "Fire", 0));
    tick();  // twelve ticks after it was complete
    EXPECT_FALSE(shows(112 + 8, 96 + 4, "Fire", 0));
    // A message longer than the strip moves on by one character a tick.
    const std::string text(120, 'a');
    std::string long_text = text;
    for (int i = 0; i < 120; ++i) long_text[static_cast<std::size_t>(i)] = static_cast<char>('A' + i % 26);
    ticker_pending = long_text.c_str();
    const int fits = (inner.width - 8 - 8) / 8;
    tick();
    EXPECT_TRUE(shows(112 + 8, 96 + 4, long_text.substr(0, static_cast<std::size_t>(fits)), 0));
    tick();
    EXPECT_TRUE(shows(112 + 8, 96 + 4, long_text.substr(1, static_cast<std::size_t>(fits)), 0));
}

TEST_F(ViewsTest, ToolsThatDoNothingShowThePlaceholderBoxAndPopBackUp) {
    static bool seen;
    seen = false;
    control_hooks().before_idle = [] {
        Window* top = win_top();
        if (top && top->flags & WF_MODAL && top->title && top->title[0] == 0) {
            const WinPoint at{top->x1 + 32, top->y1 + 16 + 36};
            seen = test::UiTest::shows(at.x, at.y, "This button is not implemented", 0);
        }
    };
    press(120, 120);  // the first tool
    release(120, 120);
    machine.push_key(27);
    run_script();
    EXPECT_TRUE(seen);
    EXPECT_EQ(win_top(), edit_view);
    // Drawn released again: the normal picture, as a fresh repaint shows it.
    const std::string after = screen_bytes(112, 112, 144, 144);
    win_invalidate(edit_view);
    win_update();
    EXPECT_EQ(screen_bytes(112, 112, 144, 144), after);
}

TEST_F(ViewsTest, BudgetAndReportToolsCallTheirListsAtTheirPlaces) {
    static int calls[2][4];
    menu_hooks().budget = [](Window* w, int x, int y, int levels) {
        calls[0][0] = w == edit_view, calls[0][1] = x, calls[0][2] = y, calls[0][3] = levels;
    };
    menu_hooks().evaluation = [](Window* w, int x, int y, int levels) {
        calls[1][0] = w == edit_view, calls[1][1] = x, calls[1][2] = y, calls[1][3] = levels;
    };
    click(120, 96 + 208 + 8);
    click(120, 96 + 224 + 8);
    EXPECT_EQ((std::array{calls[0][0], calls[0][1], calls[0][2], calls[0][3]}),
              (std::array{1, 64, 208, 1}));
    EXPECT_EQ((std::array{calls[1][0], calls[1][1], calls[1][2], calls[1][3]}),
              (std::array{1, 64, 224, 1}));
    // With no list installed the tools do nothing at all.
    menu_hooks() = MenuHooks{};
    click(120, 96 + 224 + 8);
    EXPECT_EQ(win_top(), edit_view);
}

}  // namespace
}  // namespace bh
