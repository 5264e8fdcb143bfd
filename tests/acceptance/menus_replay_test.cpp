// The recordings made under rules version 7 (tests/replays) played headless:
// a menu slides to the title under the pointer and to Left and Right, the
// arrows pass over greyed entries, a question frames the button Enter
// answers, a refused value says why, a name field is entered selected, and
// Save writes the scenario in play and says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/game_run.h"

namespace {

namespace fs = std::filesystem;

using bh::test::read_file;
using bh::test::Screen;

class MenusReplay : public bh::test::GameRunTest {
   protected:
    // Plays `recording` on the 640 x 480 screen or the 640 x 350 one, for
    // `ticks` (0: to its end) and answers the last picture.
    Screen play(const std::string& recording, int ticks, bool small = false) {
        bh::test::write_file("barhav.cfg", small ? "e" : "");
        use(recording);
        const std::string until =
            ticks ? " --ticks " + std::to_string(ticks) : std::string(" --quit-after-playback");
        EXPECT_EQ(bh::test::run_game("--headless --no-title --seed 1 -P " + recording + until +
                                     " --screenshot shot.png")
                      .status,
                  1);
        return screen("shot.png");
    }
    // Whether `text` stands anywhere on the screen, on a character column.
    static bool anywhere(const Screen& s, const std::string& text, int colour) {
        const int n = static_cast<int>(text.size());
        for (int y = 0; y + 8 <= s.pic.height; ++y)
            for (int x = 0; x + 8 * n <= s.pic.width; x += 8)
                if (s.shows(x, y, text, colour)) return true;
        return false;
    }
};

TEST_F(MenusReplay, TheMenusSlideAndTheArrowsPassOverGreyedEntries) {
    for (const bool small : {false, true}) {
        SCOPED_TRACE(small ? "640x350" : "640x480");
        // slide.rec: File clicked, the pointer on Options: Options' menu, Speed current.
        Screen s = play("slide.rec", 60, small);
        EXPECT_TRUE(s.shows(64, 16 + 32 + 4, "Speed", 15));
        EXPECT_FALSE(s.shows(16, 16 + 4, "About Barrelhaven", 15)) << "File's menu came down";
        // left_right.rec: File, Left, Left: the Refinery menu.
        s = play("left_right.rec", 40, small);
        EXPECT_TRUE(s.shows(144, 16 + 4, "Auto-Refine", 15));
        // greyed.rec: File, Down: Load Old is current, Print passed over.
        s = play("greyed.rec", 30, small);
        EXPECT_TRUE(s.shows(16, 16 + 32 + 4, "Load Old", 15));
    }
}

TEST_F(MenusReplay, AQuestionFramesItsSafeButtonAndEnterAnswersIt) {
    const Screen s = play("ask_frame.rec", 90);
    // The buttons' texts stand 16 pixels into them, the frame 2 outside.
    int cx = -1, cy = -1, lx = -1;
    for (int y = 0; y + 8 <= s.pic.height && cx < 0; ++y)
        for (int x = 0; x + 48 <= s.pic.width; x += 8)
            if (s.shows(x, y, "Cancel", 0)) {
                cx = x;
                cy = y;
                break;
            }
    ASSERT_GE(cx, 0);
    for (int x = 0; x + 64 <= s.pic.width; x += 8)
        if (s.shows(x, cy, "Load New", 0)) lx = x;
    ASSERT_GE(lx, 0);
    EXPECT_EQ(s.index(cx - 18, cy + 4), 0) << "Cancel is framed";
    EXPECT_NE(s.index(lx - 18, cy + 4), 0) << "Load New is not";

    // ask_enter.rec: Enter answers Cancel; the refinery stays and is saved.
    const Screen after = play("ask_enter.rec", 0);
    EXPECT_FALSE(anywhere(after, "Cancel", 0));
    EXPECT_TRUE(fs::exists("barhav.dat"));
    EXPECT_FALSE(after.shows(640 - 176, 4, "Jan  1, 1992  12:00am", 15))
        << "no new refinery, back at the first hour";
}

TEST_F(MenusReplay, ARefusedDecimalPointSaysWhy) {
    for (const bool small : {false, true}) {
        SCOPED_TRACE(small ? "640x350" : "640x480");
        const Screen s = play("refused.rec", 60, small);
        EXPECT_TRUE(anywhere(s, "Whole numbers only: no decimal point here.", 0));
    }
}

TEST_F(MenusReplay, SaveAsSelectsTheNameAndSaveWritesTheScenarioInPlay) {
    Screen s = play("saveas_sel.rec", 80);
    EXPECT_TRUE(anywhere(s, "ESCNAME", 15)) << "selected: white on black";
    EXPECT_TRUE(s.shows(640 - 288, 4, "Saved ESCNAME", 0));

    // typed_over.rec: BARHAV typed over the selected ESCNAME.
    play("typed_over.rec", 0);
    const std::string saved = read_file("barhav.dat");
    EXPECT_NE(saved.find(std::string("BARHAV\0", 7)), std::string::npos);
    EXPECT_EQ(saved.find("BARHAVE"), std::string::npos);

    // saved_name.rec: Save As PLANT55, then File > Save writes PLANT55.dat.
    fs::remove("barhav.dat");
    s = play("saved_name.rec", 0);
    EXPECT_TRUE(s.shows(640 - 288, 4, "Saved PLANT55", 0));
    EXPECT_TRUE(fs::exists("PLANT55.dat"));
    EXPECT_FALSE(fs::exists("barhav.dat")) << "Save wrote the scenario in play";

    // saved_bar.rec: File > Save with no scenario named: barhav.dat.
    for (const bool small : {false, true}) {
        SCOPED_TRACE(small ? "640x350" : "640x480");
        fs::remove("PLANT55.dat");
        s = play("saved_bar.rec", 0, small);
        EXPECT_TRUE(s.shows(640 - 288, 4, "Saved barhav", 0));
        EXPECT_TRUE(fs::exists("barhav.dat"));
    }
}

TEST_F(MenusReplay, SaveAsKeepsItsButtonsOnTheShortScreen) {
    // Open on the 640 x 350 screen, every part of the dialog stands above
    // its bottom edge: the Save and Cancel buttons can be reached.
    const Screen s = play("saveas_open_ega.rec", 80, true);
    EXPECT_TRUE(anywhere(s, "Save", 0));
    EXPECT_TRUE(anywhere(s, "Cancel", 0));
    EXPECT_TRUE(anywhere(s, "Scenario Description:", 0));
    // A click on its Save button writes the scenario.
    play("saveas_ega.rec", 0, true);
    EXPECT_TRUE(fs::exists("ESCNAME.dat"));
}

}  // namespace
