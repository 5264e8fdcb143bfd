// Plays events_on.rec (tests/replays: Refinery > External Events > On) with
// the real executable past the first accident: the screenshot shows the crude
// unit fire's report, and a second run with the same seed draws the same
// picture, vehicles and all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/game_run.h"

namespace {

namespace fs = std::filesystem;

// The exit status of a bounded run of the game.
int run(const std::string& args) { return bh::test::run_game(args).status; }

class EventsReplay : public bh::test::GameRunTest {
   protected:
    void SetUp() override {
        GameRunTest::SetUp();
        use("events_on.rec");
        palette_ = bh::test::read_file(dir / "barhav.pal");
        font_ = bh::test::read_file(dir / "barhav.fnt");
    }

    std::uint32_t rgb(int c) const {
        auto v = [&](int i) {
            return static_cast<std::uint32_t>((palette_[static_cast<std::size_t>(3 * c + i)] & 63) *
                                              255 / 63);
        };
        return v(0) << 16 | v(1) << 8 | v(2);
    }
    // Whether `text` stands in colour `colour` at (x, y) of the picture.
    bool shows(const bh::test::Picture& pic, int x, int y, const std::string& text,
               int colour) const {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto* g = font_.data() + 32 * (text[i] - 32);
            for (int r = 0; r < 8; ++r)
                for (int b = 0; b < 8; ++b) {
                    const bool ink = pic.at(x + 8 * static_cast<int>(i) + b, y + r) == rgb(colour);
                    if (ink != (((static_cast<unsigned char>(g[r]) >> (7 - b)) & 1) != 0))
                        return false;
                }
        }
        return true;
    }
    bool shows_in_row(const bh::test::Picture& pic, int y, const std::string& text,
                      int colour) const {
        for (int x = 0; x + 8 * static_cast<int>(text.size()) <= pic.width; ++x)
            if (shows(pic, x, y, text, colour)) return true;
        return false;
    }

    std::string palette_, font_;
};

TEST_F(EventsReplay, TheCrudeUnitFireIsReportedAndTheRunRepeats) {
    // Events go on about 30 ticks in; the fire starts 540 ticks later.
    const std::string args = "--headless --no-title -P events_on.rec --seed 5 --ticks ";
    EXPECT_EQ(run(args + "500 --screenshot before.png"), 1);
    EXPECT_EQ(run(args + "700 --screenshot first.png"), 1);
    EXPECT_EQ(run(args + "700 --screenshot second.png"), 1);
    const bh::test::Picture before = bh::test::read_png(dir / "before.png");
    const bh::test::Picture first = bh::test::read_png(dir / "first.png");
    const bh::test::Picture second = bh::test::read_png(dir / "second.png");
    ASSERT_EQ(first.width, 640);
    ASSERT_EQ(first.pixels.size(), 640u * 480u);

    EXPECT_FALSE(shows_in_row(before, 116, "Accident Report", 0));
    // The report (448 × 256 content, centred: frame at (96, 112)).
    EXPECT_TRUE(shows_in_row(first, 116, "Accident Report", 0));
    EXPECT_TRUE(shows(first, 96 + 80, 128 + 20, "Type:   Hot Oil Pump Leak and Fire", 0));
    EXPECT_TRUE(shows(first, 96 + 32, 128 + 212, "        repaired and restarted.", 0));

    EXPECT_EQ(first.pixels, second.pixels) << "the same seed draws the same picture";
}

// External events on, then Max speed: the accidents keep to simulated time,
// and a report is on the screen a few ticks later.
TEST_F(EventsReplay, AccidentsComeAtMaxSpeed) {
    use("events_max.rec");
    EXPECT_EQ(bh::test::run_game("--headless --no-title --seed 5 -P events_max.rec --ticks 60 "
                                 "--screenshot shot.png")
                  .status,
              1);
    const bh::test::Picture pic = bh::test::read_png(dir / "shot.png");
    bool shown = false;
    for (int y = 16; y < 200 && !shown; ++y) shown = shows_in_row(pic, y, "Accident Report", 0);
    EXPECT_TRUE(shown);
}

}  // namespace
