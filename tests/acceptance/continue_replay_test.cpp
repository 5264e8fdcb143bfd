// The next start carries on from the scenario last saved or loaded, as the
// player's settings remember it: whole headless runs, told by the autosave
// each run leaves on its way out ("Autosave of NAME, ...").
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/game_run.h"

namespace {

namespace fs = std::filesystem;

using bh::test::read_file;
using bh::test::Screen;
using bh::test::write_file;

class ContinueReplay : public bh::test::GameRunTest {
   protected:
    // The settings file as the game writes it, naming the scenario to carry on from.
    void remember(const std::string& file) {
        write_file(dir / "barhav.opt", "barrelhaven settings 1\nscenario.last=" + file + "\n");
    }
    // A short live run (no recording: a playback would set the settings aside).
    bh::test::RunResult start() {
        fs::remove(dir / "autosave.dat");
        return bh::test::run_game("--headless --no-title --ticks 40 --screenshot shot.png");
    }
    // The short description of the autosave the run left.
    std::string autosave_summary() {
        const std::string a = read_file(dir / "autosave.dat");
        return a.size() > 6 ? std::string(a.c_str() + 6) : std::string();
    }
    bool screen_says(const std::string& text) {
        const Screen s = screen("shot.png");
        for (int y = 16; y + 8 <= s.pic.height; ++y)
            for (int x = 0; x + 8 * static_cast<int>(text.size()) <= s.pic.width; x += 8)
                if (s.shows(x, y, text, 0)) return true;
        return false;
    }
};

TEST_F(ContinueReplay, TheNextStartCarriesOnFromTheScenarioLastSaved) {
    // REFINE.dat by Save As (refine.rec, first rules: its own File > Save
    // writes barhav.dat, and the settings stay as they are while it plays).
    use("refine.rec");
    ASSERT_EQ(
        bh::test::run_game("--headless --no-title --quit-after-playback -P refine.rec").status, 1);
    ASSERT_TRUE(fs::exists(dir / "REFINE.dat"));
    EXPECT_FALSE(fs::exists(dir / "barhav.opt")) << "a playback keeps no settings";
    // Its barhav.dat holds REFINE too (loaded before it was saved): without
    // it the start-up scenario is the default refinery.
    fs::remove(dir / "barhav.dat");

    remember("REFINE.dat");
    const std::string refine = read_file(dir / "REFINE.dat");
    EXPECT_EQ(start().status, 1);
    EXPECT_EQ(autosave_summary().rfind("Autosave of REFINE,", 0), 0u) << autosave_summary();
    EXPECT_EQ(read_file(dir / "REFINE.dat"), refine) << "carrying on writes nothing";

    // A file that is gone since: barhav.dat, as before.
    remember("GONE.dat");
    EXPECT_EQ(start().status, 1);
    EXPECT_EQ(autosave_summary().find("REFINE"), std::string::npos) << autosave_summary();
    EXPECT_FALSE(fs::exists(dir / "GONE.dat"));

    // A name that is no plain scenario name of this folder is never followed.
    fs::create_directories(dir / "sub");
    fs::copy_file(dir / "REFINE.dat", dir / "sub" / "OTHER.dat");
    for (const std::string& name : {"sub/OTHER.dat", "../REFINE.dat", "autosave2.dat"}) {
        SCOPED_TRACE(name);
        remember(name);
        EXPECT_EQ(start().status, 1);
        EXPECT_EQ(autosave_summary().find("REFINE"), std::string::npos) << autosave_summary();
    }
}

TEST_F(ContinueReplay, AScenarioThatCannotBeLoadedIsToldAndLeftAsItIs) {
    const std::string damaged = std::string("OBJDAT") + std::string(200, '\x7f');
    write_file(dir / "BROKEN.dat", damaged);
    remember("BROKEN.dat");
    const bh::test::RunResult r = start();
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(screen_says("Cannot carry on from BROKEN.dat: damaged scenario"));
    EXPECT_EQ(read_file(dir / "BROKEN.dat"), damaged) << "never moved aside nor written";
    EXPECT_FALSE(fs::exists(dir / "BROKEN.bad"));
}

}  // namespace
