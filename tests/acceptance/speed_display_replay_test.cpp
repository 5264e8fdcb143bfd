// Recordings made under rules version 10 (tests/replays, written by
// make_replays.py) played headless on both displays: the speed list's stops
// at a date, a Max run paused at a month's end, Options > Display, and the
// names of the clock, a tank and a stream under a still pointer; and --scale cut to
// the screen the headless machine reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_run.h"

namespace {

using bh::test::Screen;

class SpeedDisplayReplay : public bh::test::GameRunTest {
   protected:
    // Whether `text` stands in `colour` anywhere on the screen (steps of 8
    // across, 1 down).
    static bool anywhere(const Screen& s, const std::string& text, int colour) {
        for (int y = 0; y + 8 <= s.pic.height; ++y)
            for (int x = 0; x + 8 * static_cast<int>(text.size()) <= 640; x += 8)
                if (s.shows(x, y, text, colour)) return true;
        return false;
    }
};

struct Case {
    const char* recording;
    const char* options;                             // how the run ends, and what opens first
    std::vector<std::pair<std::string, int>> shown;  // texts and their colours
    std::vector<std::string> not_shown;              // in black
};

TEST_F(SpeedDisplayReplay, EachRecordingEndsShowingWhatItChoseOnBothScreens) {
    const Case cases[] = {
        {"pause_list.rec",
         "--ticks 60",
         {{"\x7fNormal", 15},
          {"Pause at Day's End", 0},
          {"\x7fPause at Month's End", 0},
          {"Pause at Year's End", 0}},
         {}},
        // Six days a tick, and the clock still stops on the month's last second.
        {"pause_month.rec",
         "--quit-after-playback",
         {{"Feb  1, 1992  12:00am", 15}, {" Pause ", 0}},
         {}},
        {"display_list.rec",
         "--ticks 40",
         {{"Window 640 x 480", 15}, {"\x7fWindow 1280 x 960", 0}, {"Full Screen", 0}},
         {"Window 1920 x 1440"}},
        {"tip_clock.rec",
         "--quit-after-playback",
         {{"Wednesday, 1 January 1992; Normal speed", 0}},
         {}},
        {"tip_tank.rec",
         "--quit-after-playback --open-unit \"Crude Unit\"",
         {{"Crude Tank: 0 of 1250000 (0%)", 0}},
         {}},
        {"tip_stream.rec",
         "--quit-after-playback --open-unit \"Crude Unit\"",
         {{"crude, Crude Tank to Crude Unit: 0 of 100000 BPOD", 0}},
         {}},
    };
    for (const Case& c : cases) {
        for (const bool small : {false, true}) {
            SCOPED_TRACE(std::string(c.recording) + (small ? " 640x350" : " 640x480"));
            bh::test::write_file("barhav.cfg", small ? "e" : "");
            use(c.recording);
            EXPECT_EQ(bh::test::run_game(std::string("--headless --no-title --seed 1 -P ") +
                                         c.recording + " " + c.options + " --screenshot shot.png")
                          .status,
                      1);
            const Screen s = screen("shot.png");
            ASSERT_EQ(s.pic.height, small ? 350 : 480);
            for (const auto& [text, colour] : c.shown)
                EXPECT_TRUE(anywhere(s, text, colour)) << text;
            for (const std::string& text : c.not_shown) EXPECT_FALSE(anywhere(s, text, 0)) << text;
        }
    }
}

// The headless machine stands on a 1920 × 1080 desktop: scale 2 is the most.
TEST_F(SpeedDisplayReplay, AScaleLargerThanTheScreenIsCutWithAMessage) {
    const bh::test::RunResult big =
        bh::test::run_game("--headless --no-title --seed 1 --scale 5 --ticks 2");
    EXPECT_EQ(big.status, 1);
    EXPECT_NE(big.out.find("barrelhaven: --scale 5 does not fit the screen (1920 x 1080); "
                           "the window takes scale 2\n"),
              std::string::npos)
        << big.out;
    const bh::test::RunResult fits =
        bh::test::run_game("--headless --no-title --seed 1 --scale 2 --ticks 2");
    EXPECT_EQ(fits.out.find("does not fit"), std::string::npos) << fits.out;
}

}  // namespace
