// Start-up with files that are damaged or missing, in whole headless runs:
// what the player is told, what is kept, and what the screen shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/game_run.h"
#include "support/recording_writer.h"

namespace {

namespace fs = std::filesystem;

using bh::test::read_file;
using bh::test::RecordingBytes;
using bh::test::Screen;
using bh::test::write_file;

class StartupReplay : public bh::test::GameRunTest {};

// File > Save from the keyboard.
RecordingBytes& file_save(RecordingBytes& r) {
    r.key(0x2100, 5);
    for (int i = 0; i < 4; ++i) r.key(0x5000, 2);
    return r.key(13, 2);
}

// A "barhav.dat" that is a scenario's beginning and then rubbish: the default
// refinery runs, the player is told once, and the file is kept aside before
// File > Save writes a new one.
TEST_F(StartupReplay, ADamagedStartupScenarioIsToldAndKeptAside) {
    const std::string damaged = std::string("OBJDAT") + std::string(200, '\x7f');
    write_file(dir / "barhav.dat", damaged);

    const bh::test::RunResult r =
        bh::test::run_game("--headless --no-title --ticks 40 --screenshot shot.png");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("cannot load barhav.dat: damaged scenario"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("It is kept as barhav.bad."), std::string::npos) << r.out;
    EXPECT_NE(read_file(dir / "db.log").find("cannot load barhav.dat"), std::string::npos);
    EXPECT_EQ(read_file(dir / "barhav.bad"), damaged);
    EXPECT_FALSE(fs::exists(dir / "barhav.dat"));
    const Screen s = screen("shot.png");
    ASSERT_EQ(s.pic.width, 640);
    bool told = false, kept = false;
    for (int y = 0; y < 480 && !(told && kept); ++y) {
        for (int x = 0; x < 640; x += 8) {
            told = told || s.shows(x, y, "Cannot load barhav.dat: damaged", 0);
            kept = kept || s.shows(x, y, "It is kept as barhav.bad", 0);
        }
    }
    EXPECT_TRUE(told);
    EXPECT_TRUE(kept);

    // Again, with a second damaged file, and a recording played from the
    // start (made without the message, which it does not see): the first
    // file kept stays as it was, File > Save writes the running refinery.
    write_file(dir / "barhav.dat", "not a scenario");
    RecordingBytes rec;
    file_save(rec);
    write_file(dir / "save.rec", rec.bytes());
    const bh::test::RunResult again = bh::test::run_game(
        "--headless --no-title -P save.rec --quit-after-playback --screenshot shot2.png");
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(read_file(dir / "barhav.bad"), damaged);
    EXPECT_EQ(read_file(dir / "barhav1.bad"), "not a scenario");
    EXPECT_EQ(read_file(dir / "barhav.dat").substr(0, 6), "OBJDAT");
}

// No "barhav.dat" at all is no problem: nothing is said and nothing is kept.
TEST_F(StartupReplay, AMissingStartupScenarioIsNoProblem) {
    const bh::test::RunResult r =
        bh::test::run_game("--headless --no-title --ticks 20 --screenshot shot.png");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.find("cannot load"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir / "barhav.bad"));
}

// Without the plant's tile files the game runs on: each missing file is told
// on standard error and in the trace log (as a missing "barhav.cfg" is), and
// the views show black cells where the tiles would be, not what lay beneath.
TEST_F(StartupReplay, MissingPlantTilesAreToldAndLeaveNoStalePixels) {
    for (const char* f : {"barhav16.til", "barhav4.til"}) fs::remove(dir / f);
    fs::create_directory(dir / "empty");
    // Only the run's folder and an empty one: not the build's own data files.
    const bh::test::RunResult r = bh::test::run_with_data_path(
        BH_GAME_EXE, "--headless --no-title --ticks 40 --screenshot shot.png", "empty");
    EXPECT_EQ(r.status, 1);
    const std::string log = read_file(dir / "db.log");
    for (const char* f : {"barhav16.til", "barhav4.til"}) {
        SCOPED_TRACE(f);
        const std::string told = std::string(f) + " is in none of: the current directory, empty";
        EXPECT_NE(r.out.find("barrelhaven: " + told), std::string::npos) << r.out;
        EXPECT_NE(log.find(told), std::string::npos) << log;
    }
    EXPECT_EQ(r.out.find("barhav.tbl"), std::string::npos) << "only what is missing is told";

    // The edit view's picture: every pixel black.
    const Screen s = screen("shot.png");
    ASSERT_EQ(s.pic.width, 640);
    int other = 0;
    for (int y = 120; y < 320; ++y)
        for (int x = 200; x < 580; ++x) other += s.index(x, y) != 0;
    EXPECT_EQ(other, 0);

    // A short file is told with the length it must have.
    write_file(dir / "barhav16.til", std::string(128, '\0'));
    const bh::test::RunResult shorter =
        bh::test::run_with_data_path(BH_GAME_EXE, "--headless --no-title --ticks 10", "empty");
    EXPECT_NE(shorter.out.find("barrelhaven: barhav16.til is shorter than "), std::string::npos)
        << shorter.out;
}

// An install made anywhere (or moved): the game in DIR/bin finds its data in
// DIR/share/barrelhaven when started from an empty folder elsewhere. Without
// its data it stops at once, and writes no screenshot of a screen it never
// showed.
TEST_F(StartupReplay, AnInstallFindsItsDataBesideItsBinFolder) {
    const fs::path inst = dir / "inst";
    fs::create_directories(inst / "bin");
    fs::create_directories(inst / "share" / "barrelhaven");
    const std::string game = bh::test::copy_game_to(inst / "bin").string();
    fs::create_directory(dir / "elsewhere");
    fs::current_path(dir / "elsewhere");
    const bh::test::RunResult without =
        bh::test::run_without_data_path(game, "--headless --ticks 40 --screenshot x.png");
    EXPECT_EQ(without.status, 1);
    EXPECT_NE(without.out.find("Error in opening barhav.cfg"), std::string::npos) << without.out;
    EXPECT_NE(without.out.find("no screenshot"), std::string::npos) << without.out;
    EXPECT_FALSE(fs::exists("x.png"));

    for (const char* f : {"barhav.cfg", "barhav.pal", "barhav.fnt", "barhav.ttl", "barhav.til",
                          "barhav16.til", "barhav4.til", "barhav.tbl", "bhchop.spr",
                          "bhchop4.spr", "bhtruck.spr", "barhav.hlp"})
        fs::copy_file(dir / f, inst / "share" / "barrelhaven" / f);
    const bh::test::RunResult with =
        bh::test::run_without_data_path(game, "--headless --ticks 40 --screenshot x.png");
    fs::current_path(dir);
    EXPECT_EQ(with.status, 1);
    EXPECT_EQ(with.out, "\nEnd Barrelhaven\n");
    // The title picture: its top line is the title's, not a black screen.
    const Screen s = screen("elsewhere/x.png");
    ASSERT_EQ(s.pic.width, 640);
    int black = 0;
    for (int x = 0; x < 640; ++x) black += s.pic.at(x, 100) == 0;
    EXPECT_LT(black, 600);
}

// The title picture says how to begin and how to take the tour, where both
// displays show it (the 640 x 350 one shows the picture's top 350 rows).
TEST_F(StartupReplay, TheTitleSaysHowToTakeTheTour) {
    const std::string hint = "Click to begin, or press T to take the tour";
    for (const char* display : {"v", "e"}) {
        SCOPED_TRACE(display);
        write_file("barhav.cfg", display);
        const auto r = bh::test::run_game("--headless --ticks 5 --screenshot title.png");
        EXPECT_EQ(r.status, 1);
        const Screen s = screen("title.png");
        EXPECT_TRUE(s.shows((640 - 8 * static_cast<int>(hint.size())) / 2, 132, hint, 15));
    }
}

}  // namespace
