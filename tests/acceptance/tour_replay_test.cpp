// The tour as a player sees it: played from the data files (it is not in the
// player's folder) from start to end, over a refinery the player saved. It
// must end on the Trends window it opens, and leave the player's save alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "sim/default_refinery.h"
#include "sim/scenario_file.h"
#include "support/game_run.h"
#include "units/unit_routines.h"

namespace {

using bh::test::Screen;

class TourReplay : public bh::test::GameRunTest {};

TEST_F(TourReplay, PlaysFromTheDataFilesToTheTrendsWindowAndSavesNothingOverThePlayers) {
    bh::unit_types_clear();
    bh::register_unit_routines();
    bh::new_scenario();
    bh::obj_save("barhav.dat");
    bh::unit_types_clear();
    const std::string saved = bh::test::read_file(dir / "barhav.dat");
    ASSERT_FALSE(std::filesystem::exists(dir / "tour.rec"));
    // The player's autosave beside it: the tour passes a simulated midnight.
    std::filesystem::copy_file(dir / "barhav.dat", dir / "autosave.dat");
    std::filesystem::copy_file(dir / "barhav.hst", dir / "autosave.hst");
    const std::string autosave = bh::test::read_file(dir / "autosave.dat");
    const std::string autosave_history = bh::test::read_file(dir / "autosave.hst");

    // On both displays: its clicks land in the windows wherever they stand.
    struct Display {
        const char* cfg;
        int height, top;  // the screen's rows; where the Trends window's content starts
    };
    for (const Display d : {Display{"v", 480, 96}, Display{"e", 350, 48}}) {
        SCOPED_TRACE(d.cfg);
        bh::test::write_file("barhav.cfg", d.cfg);
        // The data places as a player has them: here, then the game's own folder.
        const bh::test::RunResult r = bh::test::run_without_data_path(
            BH_GAME_EXE,
            "--headless --no-title -P tour.rec --quit-after-playback --screenshot end.png");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");
        EXPECT_EQ(bh::test::read_file(dir / "barhav.dat"), saved)
            << "the tour never saves over the player's file";
        EXPECT_EQ(bh::test::read_file(dir / "autosave.dat"), autosave)
            << "nor over the player's autosave";
        EXPECT_EQ(bh::test::read_file(dir / "autosave.hst"), autosave_history);
        for (const char* other : {"autosave2.dat", "autosave3.dat", "autosave2.hst", "autosave3.hst"})
            EXPECT_FALSE(std::filesystem::exists(dir / other)) << other;

        // The Trends window: "Margin" was clicked on and shows, "Day" looks
        // pressed and "Week" no longer does.
        const Screen s = screen("end.png");
        ASSERT_EQ(s.pic.height, d.height);
        const int top = d.top, legend_x = 16 + 592 - 152;
        EXPECT_TRUE(s.shows(legend_x + 16, top + 28, "Margin", 0));
        EXPECT_TRUE(s.shows(legend_x + 16, top + 40, "Crude Run", 0));
        EXPECT_NE(s.index(16 + 8, top + 4), s.index(16 + 64, top + 4));
        // The crude the tour set flowing has a day of history: the crude
        // run's black line stands in the plot.
        int black = 0;
        for (int y = top + 40; y < std::min(top + 250, d.height); ++y)
            for (int x = 16 + 64; x < legend_x - 16; ++x) black += s.index(x, y) == 0 ? 1 : 0;
        EXPECT_GT(black, 100);
        // Playback over, the menu bar no longer says so.
        EXPECT_FALSE(s.shows(352, 4, "Playback", 0));
    }
}

}  // namespace
