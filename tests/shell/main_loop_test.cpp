// The main loop's routing: which events reach which window.
#include <gtest/gtest.h>

#include <vector>

#include "shell/startup.h"
#include "ui/ui_fixture.h"

namespace bh {
namespace {

// key is key_code as it stood when a MSG_KEY came in, and 0 for other messages.
struct Seen {
    Window* w;
    int message;
    int key;
};
std::vector<Seen> g_seen;

// Returning 0 leaves a key free to go on, which is how the Alt key test sees one key at the screen
// window and then at the top one. Other messages are noted and still get the default handling.
int noting_handler(Window* w, int message, int a, int b) {
    g_seen.push_back({w, message, message == MSG_KEY ? key_code : 0});
    if (message == MSG_KEY) return 0;  // keys are only noted, never close anything
    return win_default_handler(w, message, a, b);
}

class MainLoop : public test::UiTest {
   protected:
    void SetUp() override {
        UiTest::SetUp();
        windows_reset();
        windows_init(&noting_handler);
        // The window spans 160 to 320 both ways with its top 16 rows outside the content, so 200,
        // 200 is over the content and 100, 100 is off the window.
        top = win_create(0x301, "Top", 12, noting_handler, 160, 160, 160, 160);
        win_open(top);
        // Cleared last, so that messages noted while the window is made and opened do not count in
        // a test.
        g_seen.clear();
    }
    // Runs main-loop turns until the script is used up.
    void run_script() {
        while (!machine.script_empty()) main_loop_turn();
    }
    static std::vector<Seen> seen(int message) {
        std::vector<Seen> out;
        for (const Seen& s : g_seen)
            if (s.message == message) out.push_back(s);
        return out;
    }
    Window* top = nullptr;
};

TEST_F(MainLoop, AnAltKeyReachesTheMenuBarFirstThenTheTopWindow) {
    machine.push_key(0x2100);  // Alt-F
    machine.push_key('a');
    run_script();
    // run_script stops once the script is empty; one more turn gives an event already taken from
    // it the chance to be routed.
    main_loop_turn();
    const auto keys = seen(MSG_KEY);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].w, screen_window);
    EXPECT_EQ(keys[0].key, 0x2100);
    EXPECT_EQ(keys[1].w, top);
    EXPECT_EQ(keys[1].key, 0x2100);
    EXPECT_EQ(keys[2].w, top);
    EXPECT_EQ(keys[2].key, 'a');
}

TEST_F(MainLoop, OnlyALeftPressReachesAWindow) {
    // The right press is over the window's content, so it is the kind of event, not the place,
    // that keeps it from the window.
    machine.push_mouse(MC_RIGHT_PRESSED, 2, 200, 200);
    machine.push_mouse(MC_RIGHT_RELEASED, 0, 200, 200);
    machine.push_mouse(MC_MOVED, 0, 210, 210);
    machine.push_mouse(MC_LEFT_RELEASED, 0, 210, 210);
    run_script();
    main_loop_turn();
    EXPECT_TRUE(seen(MSG_CLICK).empty());
    machine.push_mouse(MC_LEFT_PRESSED, 1, 200, 200);
    run_script();
    main_loop_turn();
    ASSERT_EQ(seen(MSG_CLICK).size(), 1u);
    EXPECT_EQ(seen(MSG_CLICK)[0].w, top);
}

TEST_F(MainLoop, TicksReachTheTopWindowOnlyWhenTheMaskAsks) {
    set_event_mask(EV_MOUSE | EV_KEY);
    for (int i = 0; i < 5; ++i) main_loop_turn();
    EXPECT_TRUE(seen(MSG_TICK).empty());
    set_event_mask(EV_MOUSE | EV_KEY | EV_TICK);
    // No input is scripted, so the five turns give one tick message apiece.
    for (int i = 0; i < 5; ++i) main_loop_turn();
    EXPECT_EQ(seen(MSG_TICK).size(), 5u);
    EXPECT_EQ(seen(MSG_TICK)[0].w, top);
}

TEST_F(MainLoop, ThePointerTakesTheTopWindowsImageOnlyOverItsContent) {
    win_set_cursor(top, &cursor_shapes[1]);
    // Starting from shape 0 shows that the change to shape 1 comes from the loop.
    cursor_shape = &cursor_shapes[0];
    machine.push_mouse(MC_MOVED, 0, 200, 200);  // content: 160..320 × 176..320
    run_script();
    main_loop_turn();
    EXPECT_EQ(cursor_shape, &cursor_shapes[1]);
    machine.push_mouse(MC_MOVED, 0, 100, 100);
    run_script();
    main_loop_turn();
    EXPECT_EQ(cursor_shape, &cursor_shapes[0]);
}

}  // namespace
}  // namespace bh
