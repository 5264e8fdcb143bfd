// Live input recorded and played back: the mouse wheel in the main loop (the
// edit view scrolls a tile a notch, and the playback gives the picture the
// live run gave), and a menu worked by clicks or by press, drag and release.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "gfx/display.h"
#include "menu_fixture.h"

namespace bh {
namespace {

class LiveAndPlayedBack : public test::MenuTest {
   protected:
    // The edit view's scroll and the pixels of its frame.
    struct Seen {
        int x, y;
        std::vector<std::uint8_t> pixels;
        bool operator==(const Seen&) const = default;
    };
    static Seen seen() {
        win_update();
        Seen s{edit_view->scroll[2][0], edit_view->scroll[2][1], {}};
        for (int y = edit_view->y1; y < edit_view->y2; ++y)
            for (int x = edit_view->x1; x < edit_view->x2; ++x)
                s.pixels.push_back(static_cast<std::uint8_t>(pixel(x, y)));
        return s;
    }
    // Over the plant in the edit view, which stands on top at start.
    static constexpr int PX = 400, PY = 250;
};

TEST_F(LiveAndPlayedBack, TheEditViewScrollsATileANotchAndThePlaybackShowsTheLiveRunsPicture) {
    sim_clock().clock_paused = 1;
    // The plant still: the view opens on the Crude Unit, whose pictures move.
    menu_settings().animation = 0;
    const Seen start = seen();
    key(18);  // Ctrl-R: the recording's name, then the turns
    type("turns");
    key(test::KEY_ENTER_);
    machine.push_mouse(MC_MOVED, 0, PX, PY);
    machine.push_ticks(3);
    machine.push_wheel(0, 3);
    machine.push_ticks(2);
    machine.push_wheel(4, 0);
    machine.push_wheel(0, -1);
    machine.push_ticks(2);
    key(18);
    run();
    EXPECT_FALSE(is_recording());
    const Seen live = seen();
    EXPECT_EQ(live.x - start.x, 4 * 16) << "4 notches right, a tile each";
    EXPECT_EQ(live.y - start.y, 2 * 16) << "3 down and 1 up";
    EXPECT_FALSE(live.pixels == start.pixels);

    // The same views afresh, the recording played into them.
    views_rebuild();
    win_to_front(edit_view);
    ASSERT_EQ(seen().x, start.x);
    ASSERT_TRUE(start_playback("turns.rec"));
    while (is_playing()) main_loop_turn();
    EXPECT_TRUE(seen() == live) << "the played turns scroll the view as the live ones did";
}

// Over a window without scroll bars (the map view) the wheel does nothing.
TEST_F(LiveAndPlayedBack, OverTheMapViewTheWheelDoesNothing) {
    sim_clock().clock_paused = 1;
    win_to_front(map_view);
    const int mx = (map_view->x1 + map_view->x2) / 2, my = (map_view->y1 + map_view->y2) / 2;
    const Seen before = seen();
    machine.push_mouse(MC_MOVED, 0, mx, my);
    machine.push_wheel(3, 3);
    run();
    EXPECT_EQ(seen().x, before.x);
    EXPECT_EQ(seen().y, before.y);
}

// Refinery > Auto-Refine worked either way, recorded, and played back into a
// fresh scenario: the playback does what the live run did.
TEST_F(LiveAndPlayedBack, AMenuWorkedByClicksOrByADragPlaysBackAsItWasWorked) {
    struct Case {
        const char* name;
        std::vector<std::array<int, 4>> mouse;  // condition, buttons, x, y
    };
    constexpr int TX = 140, TY = 8, EX = 150, EY = 24;  // the title, the first entry
    const Case cases[] = {
        {"two clicks",
         {{MC_LEFT_PRESSED, 1, TX, TY}, {MC_LEFT_RELEASED, 0, TX, TY}, {MC_MOVED, 0, EX, EY},
          {MC_LEFT_PRESSED, 1, EX, EY}, {MC_LEFT_RELEASED, 0, EX, EY}}},
        {"press, drag, release",
         {{MC_LEFT_PRESSED, 1, TX, TY}, {MC_MOVED, 1, EX, EY}, {MC_LEFT_RELEASED, 0, EX, EY}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        new_scenario();
        ASSERT_EQ(the_refinery()->auto_refine, 1);
        key(18);
        type("menu");
        key(test::KEY_ENTER_);
        for (const auto& m : c.mouse) machine.push_mouse(m[0], m[1], m[2], m[3]);
        key(18);
        run();
        EXPECT_EQ(the_refinery()->auto_refine, 0) << "live";

        new_scenario();
        ASSERT_TRUE(start_playback("menu.rec"));
        while (is_playing()) main_loop_turn();
        EXPECT_EQ(the_refinery()->auto_refine, 0) << "played back";
        std::filesystem::remove("menu.rec");
    }
}

// A wheel notch inside a dialog that takes no wheel (Save As's fields): the
// live run drops it where the field takes the next key, and the playback
// takes it there too and plays on to the end (File > Save writes).
TEST_F(LiveAndPlayedBack, AWheelNotchInsideADialogPlaysOn) {
    sim_clock().clock_paused = 1;
    key(18);
    type("dialog");
    key(test::KEY_ENTER_);
    keys({0x2100, test::GREYED_DOWN_, test::KEY_DOWN_, test::KEY_DOWN_, test::KEY_DOWN_,
          test::KEY_DOWN_, test::KEY_DOWN_, test::KEY_ENTER_});
    type("AB");
    machine.push_wheel(0, 1);
    type("CD");
    key(test::KEY_ESC_);
    keys({0x2100, test::GREYED_DOWN_, test::KEY_DOWN_, test::KEY_DOWN_, test::KEY_DOWN_,
          test::KEY_DOWN_, test::KEY_ENTER_});  // File > Save
    key(18);
    run();
    ASSERT_TRUE(std::filesystem::exists(DEFAULT_SCENARIO_FILE)) << "live";
    std::filesystem::remove(DEFAULT_SCENARIO_FILE);

    ASSERT_TRUE(start_playback("dialog.rec"));
    int turns = 0;
    while (is_playing() && ++turns < 100000) main_loop_turn();
    EXPECT_FALSE(is_playing()) << "the playback stopped advancing";
    EXPECT_TRUE(std::filesystem::exists(DEFAULT_SCENARIO_FILE)) << "played back to its end";
}

// A key pressed while a scroll arrow is held: the arrow's loop waits for the
// mouse alone, and the playback feeds the release behind the key as the
// player's mouse posted it (it used to stop there for good).
TEST_F(LiveAndPlayedBack, AKeyWhileAnArrowIsHeldPlaysOn) {
    sim_clock().clock_paused = 1;
    key(18);
    type("arrow");
    key(test::KEY_ENTER_);
    // The edit view's right arrow, at the end of its bottom scroll bar.
    machine.push_mouse(MC_MOVED, 0, 580, 440);
    machine.push_mouse(MC_LEFT_PRESSED, 1, 580, 440);
    machine.push_ticks(3);
    key('a');
    machine.push_ticks(3);
    machine.push_mouse(MC_LEFT_RELEASED, 0, 580, 440);
    key(18);
    const Seen start = seen();
    run();
    ASSERT_GT(seen().x, start.x) << "live, the arrow scrolled";

    views_rebuild();
    win_to_front(edit_view);
    ASSERT_TRUE(start_playback("arrow.rec"));
    int turns = 0;
    while (is_playing() && ++turns < 100000) main_loop_turn();
    EXPECT_FALSE(is_playing()) << "the playback stopped advancing";
    // How far a held arrow repeats follows the host's pace, live and played.
    EXPECT_GT(seen().x, start.x) << "played back, the arrow scrolled";
}

}  // namespace
}  // namespace bh
