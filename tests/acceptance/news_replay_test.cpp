// rate_typed.rec, rate_refused.rec, rate_escape.rec and news_year.rec
// (tests/replays, made under rules version 8) played headless on both
// displays: a rate typed on the crude unit's feed bar, accepted, refused or
// left with Esc; and the News window after a simulated year at Ultra with
// external events on.
#include <gtest/gtest.h>

#include <string>

#include "support/game_run.h"

namespace {

using bh::test::Screen;

class NewsReplay : public bh::test::GameRunTest {
   protected:
    // Whether `text` stands anywhere below the menu bar in `colour`.
    static bool anywhere(const Screen& s, const std::string& text, int colour) {
        const int n = static_cast<int>(text.size());
        for (int y = 16; y + 8 <= s.pic.height; ++y)
            for (int x = 0; x + 8 * n <= 640; ++x)
                if (s.shows(x, y, text, colour)) return true;
        return false;
    }
    Screen play(const std::string& recording, bool small, const std::string& how) {
        bh::test::write_file("barhav.cfg", small ? "e" : "v");
        use(recording);
        EXPECT_EQ(
            bh::test::run_game("--headless --no-title --seed 1 --open-unit \"Crude Unit\" -P " +
                               recording + " " + how + " --screenshot shot.png")
                .status,
            1);
        Screen s = screen("shot.png");
        EXPECT_EQ(s.pic.height, small ? 350 : 480);
        return s;
    }
};

TEST_F(NewsReplay, ATypedRateIsSetRefusedOrLeft) {
    struct Case {
        const char* recording;
        const char* how;
        std::string shown;
        int colour;
    };
    const Case cases[] = {
        {"rate_typed.rec", "--quit-after-playback", "  50000 BPOD", 0},
        {"rate_escape.rec", "--quit-after-playback", "      0 BPOD", 0},
        // The message stays up: the run ends on its tick count.
        {"rate_refused.rec", "--ticks 200", "The rate must be from 0 to 100000 BPOD", 0},
    };
    for (const Case& c : cases)
        for (const bool small : {false, true}) {
            SCOPED_TRACE(std::string(c.recording) + (small ? " 640x350" : " 640x480"));
            EXPECT_TRUE(anywhere(play(c.recording, small, c.how), c.shown, c.colour));
        }
}

TEST_F(NewsReplay, AYearAtUltraFillsTheNewsWindowNewestFirst) {
    for (const bool small : {false, true}) {
        SCOPED_TRACE(small ? "640x350" : "640x480");
        const Screen s = play("news_year.rec", small, "--quit-after-playback");
        EXPECT_TRUE(anywhere(s, "POP UP", 0));
        // The newest line is the year's last day's; no report came up over it.
        EXPECT_TRUE(anywhere(s, "Dec 31, 1992", 1));
        EXPECT_TRUE(anywhere(s, "Fire has broken out in the Crude Unit", 0));
        EXPECT_FALSE(anywhere(s, "Where:  Crude Unit", 0));
    }
}

}  // namespace
