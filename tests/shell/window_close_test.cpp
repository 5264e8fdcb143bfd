// Closing the window: with autosave on the way out keeps the work and nothing
// is asked; with it off, changed work is asked about as Quit asks, and a
// second close while the question is up ends the game. The request is never
// recorded.
#include <gtest/gtest.h>

#include <string>

#include "host/keymap.h"
#include "menu_fixture.h"

namespace bh {
namespace {

class WindowClose : public test::MenuTest {
   protected:
    void SetUp() override {
        MenuTest::SetUp();
        control_hooks().window_close = &window_close_request;
        machine.set_exit_throws(true);
    }
    void TearDown() override {
        control_hooks().window_close = nullptr;
        menu_settings().autosave = 1;
        MenuTest::TearDown();
    }
    void close_window() { machine.push_key(BIOS_WINDOW_CLOSE); }
    // Runs what is queued; answers whether the game ended.
    bool ended() {
        ::testing::internal::CaptureStdout();
        bool exited = false;
        std::string failure;
        try {
            run();
        } catch (const HostExit&) {
            exited = true;
        } catch (const std::exception& e) {
            failure = e.what();
        }
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(failure, "");
        if (exited) {
            EXPECT_EQ(out, "\nEnd Barrelhaven\n");
            // Quitting put the machine back: take the timer and the mouse again.
            timer_install();
            mouse_install();
            recorder_install();
            while (!machine.script_empty()) machine.idle();
        }
        return exited;
    }
};

TEST_F(WindowClose, AsksAsQuitDoesOnlyWhenAutosaveIsOffAndWorkChanged) {
    struct Case {
        const char* what;
        int autosave;
        bool changed;
        bool asked;
    };
    const Case cases[] = {
        {"autosave on, changed", 1, true, false},
        {"autosave off, as saved", 0, false, false},
        {"autosave off, changed", 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        new_scenario();
        sim_clock().clock_paused = 1;
        scenario_mark_saved();
        if (c.changed) the_refinery()->auto_refine = 0;
        menu_settings().autosave = c.autosave;
        std::string asked;
        look_once([] { return top_is(""); },
                  [&] {
                      asked = content_text(win_top(), 0, 32, (win_top()->x2 - win_top()->x1) / 8);
                      shoot("window_close_question.png");
                  });
        close_window();
        if (!c.asked) {
            EXPECT_TRUE(ended());
            EXPECT_EQ(asked, "");
            continue;
        }
        click_ask_button("The refinery has changed since it was saved.\nQuit without saving it?",
                         {"Quit", "Cancel"}, 1);
        EXPECT_FALSE(ended()) << "the game runs on";
        EXPECT_NE(asked.find("The refinery has changed since it was saved."), std::string::npos)
            << asked;
        // Asked again, and this time a second close while it is up.
        close_window();
        close_window();
        EXPECT_TRUE(ended());
    }
}

TEST_F(WindowClose, TheRequestIsNotRecorded) {
    menu_settings().autosave = 0;
    sim_clock().clock_paused = 1;
    scenario_mark_saved();
    key(18);  // Ctrl-R
    type("close");
    key(test::KEY_ENTER_);
    key('a');
    close_window();  // nothing changed: ends at once
    EXPECT_TRUE(ended());
    recorder_shutdown();
    EXPECT_EQ(test::read_file("close.rec").find(std::string("\x00\xfe", 2)), std::string::npos);
    EXPECT_FALSE(test::read_file("close.rec").empty());
}

}  // namespace
}  // namespace bh
