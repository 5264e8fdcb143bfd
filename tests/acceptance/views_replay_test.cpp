// Plays views.rec (tests/replays) with the real executable and reads the
// screenshot it leaves: the crude unit's window on top, and the edit view
// showing the plant at the scroll the drag on the map view gave it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/game_run.h"
#include "support/recording_writer.h"

namespace {

namespace fs = std::filesystem;

// The exit status of a bounded run of the game.
int run(const std::string& args) { return bh::test::run_game(args).status; }

class ViewsReplay : public bh::test::GameRunTest {
   protected:
    void SetUp() override {
        GameRunTest::SetUp();
        use("views.rec");
        palette_ = bh::test::read_file(dir / "barhav.pal");
        tiles_ = bh::test::read_file(dir / "barhav16.til");
        map_ = bh::test::read_file(dir / "barhav.tbl");
        font_ = bh::test::read_file(dir / "barhav.fnt");
    }

    std::uint32_t rgb(int c) const {
        auto v = [&](int i) {
            return static_cast<std::uint32_t>((palette_[static_cast<std::size_t>(3 * c + i)] & 63) * 255 / 63);
        };
        return v(0) << 16 | v(1) << 8 | v(2);
    }
    // The colour of picture pixel (x, y) of the plant, from the tile map and tiles.
    int plant_colour(int x, int y) const {
        const auto cell = static_cast<std::size_t>(2 * (y / 16 * 100 + x / 16));
        const unsigned tile = static_cast<unsigned char>(map_[cell]) |
                              static_cast<unsigned char>(map_[cell + 1]) << 8;
        int c = 0;
        for (int p = 0; p < 4; ++p) {
            const std::size_t at = 128 * tile + 32 * p + 2 * (y % 16) + (x % 16) / 8;
            if ((static_cast<unsigned char>(tiles_[at]) >> (7 - x % 8)) & 1) c |= 1 << p;
        }
        return c;
    }
    // Whether `text` stands in colour 0 at (x, y) of the picture.
    bool shows(const bh::test::Picture& pic, int x, int y, const std::string& text) const {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto* g = font_.data() + 32 * (text[i] - 32);
            for (int r = 0; r < 8; ++r)
                for (int b = 0; b < 8; ++b) {
                    const bool ink = pic.at(x + 8 * static_cast<int>(i) + b, y + r) == rgb(0);
                    if (ink != (((static_cast<unsigned char>(g[r]) >> (7 - b)) & 1) != 0)) return false;
                }
        }
        return true;
    }
    bool shows_in_row(const bh::test::Picture& pic, int y, const std::string& text) const {
        for (int x = 0; x + 8 * static_cast<int>(text.size()) <= pic.width; ++x)
            if (shows(pic, x, y, text)) return true;
        return false;
    }

    std::string palette_, tiles_, map_, font_;
};

TEST_F(ViewsReplay, ScrollDragAndTwoOpeningsOfTheCrudeUnit) {
    EXPECT_EQ(run("--headless --no-title -P views.rec --quit-after-playback --screenshot shot.png"), 1);
    const bh::test::Picture pic = bh::test::read_png(dir / "shot.png");
    ASSERT_EQ(pic.width, 640);
    ASSERT_EQ(pic.pixels.size(), 640u * 480u);
    // The crude unit's window is on top (centred: its title bar from y 80).
    EXPECT_TRUE(shows_in_row(pic, 84, "Crude Unit"));
    EXPECT_TRUE(shows_in_row(pic, 36, "Barrelhaven Map"));
    // The edit view's picture at scroll (800, 320), where the unit window
    // leaves it in sight: the column right of the window and the row below it.
    constexpr int sx = 800, sy = 320, left = 176, top = 112;
    int compared = 0, differing = 0;
    auto compare = [&](int x, int y) {
        ++compared;
        if (pic.at(x, y) != rgb(plant_colour(sx + x - left, sy + y - top))) ++differing;
    };
    for (int y = 112; y < 400; ++y)
        for (int x = 544; x < 592; ++x) compare(x, y);
    for (int y = 400; y < 416; ++y)
        for (int x = 352; x < 592; ++x) compare(x, y);
    EXPECT_EQ(differing, 0) << "of " << compared;
}

// Under today's rules the edit view opens on the Crude Unit: a click where
// its picture stands there opens its window. (views.rec, made under the
// first rules, finds the views where they opened then.)
TEST_F(ViewsReplay, TodayTheFirstViewShowsTheCrudeUnit) {
    use("opening_click.rec");
    EXPECT_EQ(run("--headless --no-title -P opening_click.rec --ticks 30 --screenshot shot.png"),
              1);
    const bh::test::Picture pic = bh::test::read_png(dir / "shot.png");
    EXPECT_TRUE(shows_in_row(pic, 84, "Crude Unit"));
    EXPECT_TRUE(shows_in_row(pic, 100, "NEXT CRUDE"));
}

// The map raised, the Jet group's button pressed (the crude unit carries
// jet), and, in the second run, the crude unit's window opened and the map
// raised again: the map shows the same outlines both times, the crude
// unit's one outline kept (the group's and the open window's XOR frames no
// longer cancel); without the group the map looks otherwise.
TEST_F(ViewsReplay, AnOpenedUnitOfTheOutlinedGroupKeepsItsOutline) {
    auto map_after = [&](bool group, bool open) {
        bh::test::RecordingBytes r;
        r.rules(bh::test::rules_word_of(3)).move(300, 300, 3);
        r.mouse(2, 1, 40, 370, 3).mouse(4, 0, 40, 370, 1);  // the map's margin raises it
        if (group) r.mouse(2, 1, 56, 200, 5).mouse(4, 0, 56, 200, 1);  // "Jet"
        if (open) {
            // Windows > Unit > the first unit, the Crude Unit; the map raised.
            r.key(0x1100, 5).key(0x5000, 2).key(0x5000, 2).key(13, 2).key(13, 2);
            r.mouse(2, 1, 40, 370, 5).mouse(4, 0, 40, 370, 1);
        }
        r.move(600, 460, 5);
        bh::test::write_file("map.rec", r.bytes());
        EXPECT_EQ(run("--headless --no-title -P map.rec --ticks 40 --screenshot shot.png"), 1);
        const bh::test::Picture pic = bh::test::read_png(dir / "shot.png");
        std::string map;
        for (int y = 64; y < 64 + 320; ++y)
            for (int x = 96; x < 96 + 400; ++x) map += std::to_string(pic.at(x, y)) + ",";
        return map;
    };
    const std::string grouped = map_after(true, false);
    EXPECT_EQ(map_after(true, true), grouped);
    EXPECT_NE(map_after(false, false), grouped);
}

}  // namespace
