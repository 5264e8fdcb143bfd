// Recording the player's input: what goes into the file, and when nothing does.
#include <filesystem>
#include <string>

#include "record/record_fixture.h"

namespace bh::test {
namespace {

using Recording = RecordTest;

TEST_F(Recording, FirstRecordHasDelayZeroAndKeysCountOneTickLess) {
    start_recording_as("t.rec");
    ASSERT_TRUE(is_recording());
    machine.push_ticks(3);
    machine.push_mouse(MC_MOVED, 0, 100, 120);
    machine.push_ticks(5);
    type("a");
    machine.push_ticks(2);
    machine.push_mouse(MC_LEFT_PRESSED, 1, 100, 120);
    key(KEY_CTRL_R);
    run_script();
    EXPECT_FALSE(is_recording());
    const std::string expected = recorded()
                                     .move(100, 120, 0)         // 8 bytes, first: delay 0
                                     .key('a', 4)               // 5 ticks on: 4
                                     .mouse(2, 1, 100, 120, 2)  // 12 bytes
                                     .bytes();
    EXPECT_EQ(file("t.rec"), expected);
}

// A recording begins with the rules and menus it is made under, so that its
// playback shows the same on any machine; under the first rules without
// sound there is nothing to say.
TEST_F(Recording, TheFirstRecordSaysWhatTheGameOffers) {
    struct Case {
        int sound_available;
        int rules;
        int bits;  // -1: no rules record
    };
    const Case cases[] = {{0, RULES_NEWEST, rules_word({RULES_NEWEST, false})},
                          {1, RULES_NEWEST, rules_word({RULES_NEWEST, true})},
                          {0, 1, rules_word({1, false})},
                          {1, RULES_FIRST, RULES_SOUND},
                          {0, RULES_FIRST, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        menu_settings().sound_available = c.sound_available;
        set_rules_version(c.rules);
        std::filesystem::remove("t.rec");
        start_recording_as("t.rec");
        type("a");
        key(KEY_CTRL_R);
        run_script();
        RecordingBytes expected;
        if (c.bits >= 0) expected.rules(c.bits);
        EXPECT_EQ(file("t.rec"), expected.key('a', 0).bytes());
    }
    set_rules_version(RULES_NEWEST);
    menu_settings().sound_available = 0;
}

TEST_F(Recording, ControlKeysOfTheRecorderAreNeverWrittenButLogAndQuitAre) {
    start_recording_as("t.rec");
    key(KEY_CTRL_C);  // not playing: an ordinary key, but never written
    key(KEY_CTRL_N);  // opens the note entry; Esc leaves it without a note
    key(KEY_ESCAPE);
    key(KEY_CTRL_P);  // the play prompt; its Esc is consumed while recording
    key(KEY_ESCAPE);
    key(KEY_CTRL_L);  // the log entry, left at once
    key(KEY_ESCAPE);
    key(KEY_CTRL_X);
    testing::internal::CaptureStdout();
    EXPECT_THROW(run_script(), HostExit);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nEnd Barrelhaven\n");
    // Ctrl-X ended the program in the middle of a recording; the file holds
    // every record, the Ctrl-X itself included.
    const std::string expected = recorded()
                                     .key(KEY_ESCAPE, 0)
                                     .key(KEY_CTRL_L, 0)
                                     .key(KEY_ESCAPE, 0)
                                     .key(KEY_CTRL_X, 0)
                                     .bytes();
    EXPECT_EQ(file("t.rec"), expected);
}

TEST_F(Recording, AThreeLineNoteIsAHeaderAndThreeWholeLines) {
    start_recording_as("t.rec");
    type("a");
    machine.push_ticks(7);
    key(KEY_CTRL_N);
    type("one");
    key(KEY_ENTER);
    type("two");
    key(KEY_CTRL_N);  // inside the note: no second note window
    key(KEY_ENTER);
    type("three");
    key(KEY_ESCAPE);
    machine.push_mouse(MC_MOVED, 0, 300, 200);
    machine.push_mouse(MC_LEFT_PRESSED, 1, 300, 200);
    type("k");
    key(KEY_CTRL_R);
    run_script();
    const std::string data = file("t.rec");
    ASSERT_EQ(data.size(), 4u + 8u + 16u + 156u + 8u);
    EXPECT_EQ(data.substr(0, 4), recorded().bytes());
    // The box is ((5 + 1) / 2 + 4) × 16 = 112 by (2 + 4) × 16 = 96 pixels,
    // centred on the press and placed on the 16-pixel grid; the delay is the
    // time up to Ctrl-N.
    EXPECT_EQ(data.substr(12, 16), words({0x20, 240, 160, 156, 0, 0, 7, 0}));
    std::string text(156, '\0');
    text.replace(0, 3, "one");
    text.replace(52, 3, "two");
    text.replace(104, 5, "three");
    EXPECT_EQ(data.substr(28, 156), text);
    // The key after the note counts from the note, the typing not included.
    EXPECT_EQ(data.substr(184), RecordingBytes().key('k', 0).bytes());
}

TEST_F(Recording, ANoteLeftEmptyWritesNothingAndKeepsTheTimeBeforeIt) {
    start_recording_as("t.rec");
    type("a");
    machine.push_ticks(6);
    key(KEY_CTRL_N);
    key(KEY_ESCAPE);
    machine.push_ticks(3);
    type("b");
    key(KEY_CTRL_R);
    run_script();
    EXPECT_EQ(file("t.rec"), recorded().key('a', 0).key('b', 8).bytes());
}

TEST_F(Recording, NothingCapturedLeavesNoFile) {
    start_recording_as("t.rec");
    ASSERT_TRUE(std::filesystem::exists("t.rec"));
    machine.push_ticks(20);
    key(KEY_CTRL_R);
    run_script();
    EXPECT_FALSE(is_recording());
    EXPECT_FALSE(std::filesystem::exists("t.rec"));
}

TEST_F(Recording, ARefusedOverwriteKeepsTheOldFile) {
    write_file("old.rec", "keep me");
    key(KEY_CTRL_R);
    type("old.rec");
    key(KEY_ENTER);
    key(KEY_ESCAPE);  // the question "Overwrite?" answered with Esc
    run_script();
    EXPECT_FALSE(is_recording());
    EXPECT_EQ(file("old.rec"), "keep me");
}

TEST_F(Recording, ATwentyCharacterNameIsRefusedNotCut) {
    key(KEY_CTRL_R);
    type("abcdefghijklmnop.rec");  // 20 characters: the prompt takes them all
    key(KEY_ENTER);
    key(KEY_ESCAPE);  // the message that tells why
    run_script();
    EXPECT_FALSE(is_recording());
    EXPECT_FALSE(std::filesystem::exists("abcdefghijklmnop.rec"));
    EXPECT_FALSE(std::filesystem::exists("abcdefghijklmnop.re"));
}

TEST_F(Recording, ACancelledPromptStartsNothing) {
    key(KEY_CTRL_R);
    type("x.rec");
    key(KEY_ESCAPE);
    run_script();
    EXPECT_FALSE(is_recording());
    EXPECT_FALSE(std::filesystem::exists("x.rec"));
}

TEST_F(Recording, CtrlRInsideItsOwnPromptDoesNotOpenAnother) {
    key(KEY_CTRL_R);
    type("ab");
    key(KEY_CTRL_R);
    type("c.rec");
    key(KEY_ENTER);
    type("z");
    key(KEY_CTRL_R);
    run_script();
    EXPECT_FALSE(is_recording());
    EXPECT_EQ(file("abc.rec"), recorded().key('z', 0).bytes());
}

TEST_F(Recording, DelaysStopAt65535) {
    start_recording_as("t.rec");
    type("a");
    machine.push_ticks(70000);
    type("b");
    machine.push_ticks(70000);
    machine.push_mouse(MC_MOVED, 0, 10, 20);
    key(KEY_CTRL_R);
    run_script();
    EXPECT_EQ(file("t.rec"),
              recorded().key('a', 0).key('b', 65535).move(10, 20, 65535).bytes());
}

TEST_F(Recording, QuitClosesTheRecordingWithItsRecords) {
    start_recording_as("t.rec");
    type("ab");
    run_script();
    testing::internal::CaptureStdout();
    EXPECT_THROW(fatal_error("\nEnd Barrelhaven\n"), HostExit);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(is_recording());
    EXPECT_EQ(file("t.rec"), recorded().key('a', 0).key('b', 0).bytes());
}

TEST_F(Recording, QuitWithNothingRecordedLeavesNoFile) {
    start_recording_as("t.rec");
    testing::internal::CaptureStdout();
    EXPECT_THROW(fatal_error("\nEnd Barrelhaven\n"), HostExit);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(std::filesystem::exists("t.rec"));
}

TEST_F(Recording, StartAndStopMarkTheMenuBarForRepaint) {
    win_update();
    ASSERT_EQ(screen_window->state & WS_REPAINT, 0);
    start_recording_as("t.rec");
    EXPECT_NE(screen_window->state & WS_REPAINT, 0);
    win_update();
    key(KEY_CTRL_R);
    run_script();
    EXPECT_NE(screen_window->state & WS_REPAINT, 0);
}

}  // namespace
}  // namespace bh::test
