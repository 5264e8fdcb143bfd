// The map's Units, Tanks and Streams lists played headless from recordings
// made under rules version 6 (tests/replays, written by make_replays.py):
// each list opened from its map button and sorted by a click on a heading,
// on the large screen and the small one.
#include <gtest/gtest.h>

#include <string>

#include "support/game_run.h"

namespace {

using bh::test::Screen;

class ListsReplay : public bh::test::GameRunTest {
   protected:
    // Where `text` stands in `colour` on the screen, searched in steps of 8
    // across and 1 down; {-1, -1} when nowhere.
    static std::pair<int, int> find(const Screen& s, const std::string& text, int colour) {
        for (int y = 0; y + 8 <= s.pic.height; ++y)
            for (int x = 0; x + 8 * static_cast<int>(text.size()) <= 640; x += 8)
                if (s.shows(x, y, text, colour)) return {x, y};
        return {-1, -1};
    }
};

struct ListCase {
    const char* recording;
    const char* title;
    const char* sorted_heading;  // drawn red
    const char* first_row;       // the first row's first cell, drawn black
};

constexpr ListCase CASES[] = {
    {"lu_cap.rec", "Units", "Capacity", "Crude Unit"},
    {"lu_name.rec", "Units", "Unit", "Sulfur Plant"},
    {"lt_cap.rec", "Tanks", "Capacity", "Crude Tank"},
    {"lt_name.rec", "Tanks", "Tank", "VGO Tank"},
    {"ls_cap.rec", "Streams", "Capacity", "prem gaso"},
    {"ls_name.rec", "Streams", "Stream", "VGO"},
};

TEST_F(ListsReplay, EachListSortsByTheClickedHeadingOnBothScreens) {
    for (const bool small : {false, true}) {
        for (const ListCase& c : CASES) {
            SCOPED_TRACE(std::string(c.recording) + (small ? " 640x350" : " 640x480"));
            bh::test::write_file("barhav.cfg", small ? "e" : "");
            use(c.recording);
            EXPECT_EQ(
                bh::test::run_game(std::string("--headless --no-title --seed 1 -P ") + c.recording +
                                   " --quit-after-playback --screenshot shot.png")
                    .status,
                1);
            const Screen s = screen("shot.png");
            ASSERT_EQ(s.pic.height, small ? 350 : 480);
            const auto heading = find(s, c.sorted_heading, 4);
            ASSERT_GE(heading.second, 0) << "the sorted heading in red";
            // The first row stands two lines below the headings, at the
            // left of the list.
            bool first = false;
            for (int x = 0; x + 8 <= 640 && !first; x += 8)
                first = s.shows(x, heading.second + 20, c.first_row, 0);
            EXPECT_TRUE(first) << c.first_row << " first";
            const auto title = find(s, c.title, 0);
            EXPECT_GE(title.second, 0);
            EXPECT_LT(title.second, heading.second);
        }
    }
}

// With the crude unit running at Max for a while, the Tanks list sorted by
// Days: the first tank shown runs full or empty soonest, the tanks that do
// neither come last.
TEST_F(ListsReplay, TheTanksSortedByDays) {
    use("lt_days.rec");
    EXPECT_EQ(bh::test::run_game("--headless --no-title --seed 1 --open-unit \"Crude Unit\" -P "
                                 "lt_days.rec --quit-after-playback --screenshot shot.png")
                  .status,
              1);
    const Screen s = screen("shot.png");
    const auto heading = find(s, "Days", 4);
    ASSERT_GE(heading.second, 0);
    const int first_row = heading.second + 20;
    EXPECT_TRUE(s.shows(heading.first, first_row, "0", 0)) << "the soonest first";
    EXPECT_TRUE(s.shows(heading.first, first_row + 16 * 15, "-", 0)) << "none last";
}

// The same run carried on past the recording's end: the status box, free of
// "Playback", shows the cash and the day's profit (the crude unit fed at
// 60 000 BPOD since 1 January 1992).
TEST_F(ListsReplay, TheStatusBoxShowsTheMoneyOnceThePlaybackEnds) {
    use("lt_days.rec");
    EXPECT_EQ(bh::test::run_game("--headless --no-title --seed 1 --open-unit \"Crude Unit\" -P "
                                 "lt_days.rec --ticks 300 --screenshot shot.png")
                  .status,
              1);
    const Screen s = screen("shot.png");
    EXPECT_TRUE(s.shows(640 - 288, 4, "$169M +99k/d", 15));
}

}  // namespace
