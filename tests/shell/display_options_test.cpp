// The window's scale and full screen: capped to the screen the host reports,
// remembered in the player's settings, chosen from Options > Display, and
// left alone by a playback.
#include "shell/display_options.h"

#include <gtest/gtest.h>

#include <string>

#include "menu_fixture.h"
#include "support/recording_writer.h"
#include "system/rules.h"
#include "system/settings.h"

namespace bh {
namespace {

using test::KEY_DOWN_;
using test::KEY_ENTER_;
using test::KEY_ESC_;

class DisplayOptions : public test::MenuTest {
   protected:
    void SetUp() override {
        MenuTest::SetUp();
        ASSERT_TRUE(settings_load(SETTINGS_FILE));
    }
    void TearDown() override {
        rules_reset();
        MenuTest::TearDown();
    }
    // Options > Display (the list opens on Speed, and Down passes over the
    // greyed entries: Animation, Autosave, Display), then `downs` rows.
    void display_row(int downs) {
        keys({0x1800, KEY_DOWN_, KEY_DOWN_, KEY_DOWN_, KEY_ENTER_});
        for (int i = 0; i < downs; ++i) key(KEY_DOWN_);
        key(KEY_ENTER_);
        run();
    }
};

TEST_F(DisplayOptions, TheLargestScaleIsWhatTheDesktopHoldsWithRoomForTheFrame) {
    struct Case {
        int w, h, scale;
    };
    const Case cases[] = {{1920, 1080, 2}, {1280, 1024, 1}, {3840, 2160, 4}, {2592, 2000, 4},
                          {2591, 2000, 3}, {640, 480, 1},   {300, 200, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        machine.set_desktop_size(c.w, c.h);
        EXPECT_EQ(display_max_scale(), c.scale);
    }
}

// The command line's scale is for this run, cut to the screen with a reason;
// without one the remembered scale is used (cut silently), else the largest.
TEST_F(DisplayOptions, StartUpCapsTheScaleAndTakesTheRememberedChoices) {
    struct Case {
        int command_line;
        int remembered;  // 0: none
        int scale;
    };
    const Case cases[] = {{5, 0, 2}, {1, 2, 1}, {0, 1, 1}, {0, 9, 2}, {0, 0, 2}, {2, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.command_line) + " " + std::to_string(c.remembered));
        settings_reset();
        ASSERT_TRUE(settings_load(SETTINGS_FILE));
        if (c.remembered) ASSERT_TRUE(setting_put_int(SCALE_SETTING, c.remembered));
        machine.set_window_scale(1);
        display_start(c.command_line, false);
        EXPECT_EQ(machine.window_scale(), c.scale);
        EXPECT_FALSE(machine.fullscreen());
    }
    EXPECT_EQ(display_scale_cut(5, 2),
              "--scale 5 does not fit the screen (1920 x 1080); the window takes scale 2");
    EXPECT_EQ(display_scale_cut(2, 2), "");

    ASSERT_TRUE(setting_put_int(FULLSCREEN_SETTING, 1));
    display_start(0, false);
    EXPECT_TRUE(machine.fullscreen());
    machine.set_fullscreen(false);
    settings_reset();
    display_start(0, true);
    EXPECT_TRUE(machine.fullscreen()) << "--fullscreen";
}

// The list shows the sizes the screen holds and Full Screen, the one in force
// ticked; a pick changes the window and is remembered for the next start.
TEST_F(DisplayOptions, OptionsDisplayChangesTheWindowAndRemembersIt) {
    machine.set_window_scale(2);
    bool looked = false;
    look_once([] { return saved_area_levels() == 2; },
              [&] {
                  EXPECT_TRUE(shows(200, 116, " Window 640 x 480", 15));
                  EXPECT_TRUE(shows(200, 132, "\x7fWindow 1280 x 960", 0));
                  EXPECT_TRUE(shows(200, 148, " Full Screen", 0));
                  EXPECT_FALSE(shows(200, 164, " Window 1920 x 1440", 0));
                  shoot("display_list.png");
                  looked = true;
              });
    display_row(0);  // Window 640 x 480
    EXPECT_TRUE(looked);
    EXPECT_EQ(machine.window_scale(), 1);
    EXPECT_EQ(setting_int(SCALE_SETTING, 0, 0, 16), 1);

    display_row(2);  // Full Screen
    EXPECT_TRUE(machine.fullscreen());
    EXPECT_EQ(setting_int(FULLSCREEN_SETTING, 0, 0, 1), 1);
    display_row(2);  // picked again: back to the window
    EXPECT_FALSE(machine.fullscreen());
    EXPECT_EQ(setting_int(FULLSCREEN_SETTING, 1, 0, 1), 0);

    display_row(2);
    display_row(1);  // a scale leaves full screen
    EXPECT_FALSE(machine.fullscreen());
    EXPECT_EQ(machine.window_scale(), 2);
    EXPECT_EQ(setting_int(SCALE_SETTING, 0, 0, 16), 2);
    EXPECT_EQ(setting_int(FULLSCREEN_SETTING, 1, 0, 1), 0);

    // The file the next start reads holds them.
    settings_reset();
    ASSERT_TRUE(settings_load(SETTINGS_FILE));
    EXPECT_EQ(setting_int(SCALE_SETTING, 0, 0, 16), 2);
}

// A recording made before the entry plays the old Options list: Down from
// Autosave wraps to Speed, and no Display list opens.
TEST_F(DisplayOptions, OlderRulesHaveNoDisplayEntry) {
    set_rules_version(6);
    machine.set_window_scale(2);
    bool looked = false;
    look_once([] { return saved_area_levels() == 1; },
              [&] {
                  EXPECT_FALSE(shows(64, 116, "Display", 0));
                  looked = true;
              });
    keys({0x1800, KEY_ESC_});
    run();
    EXPECT_TRUE(looked);
    EXPECT_EQ(machine.window_scale(), 2);
}

// A recording that picks a size plays its menus as made, but the player's
// window stays as the player has it, and nothing is remembered.
TEST_F(DisplayOptions, APlaybackLeavesThePlayersWindowAndSettingsAlone) {
    machine.set_window_scale(2);
    test::write_file("d.rec", test::RecordingBytes()
                                  .rules(test::rules_word_of(RULES_NEWEST))
                                  .key(0x1800, 2)
                                  .key(KEY_DOWN_, 2)
                                  .key(KEY_DOWN_, 2)
                                  .key(KEY_DOWN_, 2)
                                  .key(KEY_DOWN_, 2)
                                  .key(KEY_ENTER_, 2)
                                  .key(KEY_ENTER_, 2)
                                  .bytes());
    settings_freeze(true);  // as start-up does for a playback
    ASSERT_TRUE(start_playback("d.rec"));
    machine.push_ticks(40);
    run();
    settings_freeze(false);
    EXPECT_FALSE(is_playing());
    EXPECT_EQ(machine.window_scale(), 2);
    EXPECT_EQ(setting_int(SCALE_SETTING, 0, 0, 16), 0);
    EXPECT_FALSE(std::filesystem::exists(SETTINGS_FILE));
}

}  // namespace
}  // namespace bh
