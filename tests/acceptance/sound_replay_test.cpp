// Sound, played with the real executable headless: the headless machine
// counts the beeps a player would hear (BARRELHAVEN_BEEP_COUNT prints them
// when the run ends), and it has a sound output, so the Options menu's Sound
// entry is enabled, except while a recording made before there was one plays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "record/record_reader.h"
#include "support/game_run.h"
#include "support/platform.h"
#include "support/recording_writer.h"

namespace {

constexpr int ALT_O = 0x1800, ALT_R = 0x1300, UP = 0x4800, DOWN = 0x5000, DEL = 0x5300;
constexpr int ENTER = 13, TAB = 9;

class SoundReplay : public bh::test::GameRunTest {
   protected:
    // Plays `rec` with `options`; answers what the run printed.
    std::string play(const bh::test::RecordingBytes& rec, const std::string& options) {
        bh::test::write_file(dir / "s.rec", rec.bytes());
        bh::test::set_env("BARRELHAVEN_BEEP_COUNT", "1");
        const bh::test::RunResult r =
            bh::test::run_game("--headless --no-title -P s.rec --screenshot shot.png " + options);
        bh::test::unset_env("BARRELHAVEN_BEEP_COUNT");
        EXPECT_EQ(r.status, 1);
        return r.out;
    }
};

// The crude assay's refusal of a cut that takes the total past 100 was two
// bell characters on a console; it is two beeps now, and the console stays
// quiet.
TEST_F(SoundReplay, ARefusedCutPercentageSoundsTwoBeeps) {
    bh::test::RecordingBytes rec;
    // Refinery > Operating Plan > Crude Selection, the first crude: its assay.
    rec.key(ALT_R, 5);
    for (int i = 0; i < 4; ++i) rec.key(UP, 2);
    rec.key(ENTER, 2).key(ENTER, 2).key(ENTER, 4);
    for (int i = 0; i < 3; ++i) rec.key(TAB, 4);  // to the first cut, 1.40
    for (int i = 0; i < 6; ++i) rec.key(DEL, 2);
    rec.keys("50", 2).key(TAB, 3);  // 148.60 in all: refused
    const std::string out = play(rec, "--ticks 120");
    EXPECT_EQ(out, "\nEnd Barrelhaven\nbarrelhaven: 2 beeps: 880 Hz 90 ms, 880 Hz 90 ms\n");
    // The cut keeps its value, its field edited again.
    const bh::test::Screen s = screen("shot.png");
    bool kept = false;
    for (int y = 0; y < 480 && !kept; ++y)
        for (int x = 0; x < 640 && !kept; x += 8) kept = s.shows(x, y, "1.40", 0);
    EXPECT_TRUE(kept);
}

// The crude unit fire of events_on.rec sounds the alarm: three falling pairs.
TEST_F(SoundReplay, AnAccidentSoundsTheAlarm) {
    use("events_on.rec");
    bh::test::set_env("BARRELHAVEN_BEEP_COUNT", "1");
    const bh::test::RunResult r = bh::test::run_game(
        "--headless --no-title --seed 5 -P events_on.rec --ticks 700 --screenshot shot.png");
    bh::test::unset_env("BARRELHAVEN_BEEP_COUNT");
    EXPECT_EQ(r.out,
              "\nEnd Barrelhaven\nbarrelhaven: 6 beeps: 1175 Hz 140 ms, 784 Hz 140 ms, "
              "1175 Hz 140 ms, 784 Hz 140 ms, 1175 Hz 140 ms, 784 Hz 140 ms\n");
}

// Alt-O and Enter: a recording made before recordings said what the menus
// offered picks Speed, as it did then, with the Sound entry disabled; one
// made on a machine with sound (as this one) picks Sound, enabled.
TEST_F(SoundReplay, OptionsOpensAsTheRecordingSawIt) {
    struct Case {
        const char* what;
        int rules;  // -1: no rules record
        int x, y;   // where the list's first row stands
        const char* first;
        int sound_colour;  // of "Sound" in the Options list
    };
    const Case cases[] = {
        {"made before rules records", -1, 200, 52, "\x7fNormal", 12},
        {"made today with sound", bh::rules_word({1, true}), 200, 36, "\x7fOn", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bh::test::RecordingBytes rec;
        if (c.rules >= 0) rec.rules(c.rules);
        rec.key(ALT_O, 5).key(ENTER, 3);
        play(rec, "--ticks 30");
        const bh::test::Screen s = screen("shot.png");
        EXPECT_TRUE(s.shows(c.x, c.y, c.first, 15));
        EXPECT_TRUE(s.shows(64, 36, "Sound", c.sound_colour));
    }
}

// Sound > Off is silence: the refusal after it sounds nothing.
TEST_F(SoundReplay, SoundOffIsSilence) {
    bh::test::RecordingBytes rec;
    rec.rules(bh::rules_word({1, true}));
    rec.key(ALT_O, 5).key(ENTER, 3).key(DOWN, 2).key(ENTER, 2);
    rec.key(ALT_R, 5);
    for (int i = 0; i < 4; ++i) rec.key(UP, 2);
    rec.key(ENTER, 2).key(ENTER, 2).key(ENTER, 4);
    for (int i = 0; i < 3; ++i) rec.key(TAB, 4);
    for (int i = 0; i < 6; ++i) rec.key(DEL, 2);
    rec.keys("50", 2).key(TAB, 3);
    EXPECT_EQ(play(rec, "--ticks 160"), "\nEnd Barrelhaven\nbarrelhaven: 0 beeps\n");
}

}  // namespace
