// Plays a recording that works the menus and the scenario dialogs with the
// real executable, headless, and looks at the scenario files it leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/game_run.h"
#include "support/recording_writer.h"

namespace {

namespace fs = std::filesystem;

class MenuReplay : public bh::test::GameRunTest {};

// In a scenario file: the root is the first object, right after the 86
// bytes of magic and summary, behind its 12-byte header.
constexpr std::size_t kRoot = 86 + 12;
constexpr std::size_t kAutoRefine = 44;
constexpr std::size_t kName = 338;
constexpr std::size_t kText = 352;
constexpr std::size_t kSummary = 864;

std::int16_t i16_at(const std::string& s, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(s[at]) |
                                     static_cast<unsigned char>(s[at + 1]) << 8);
}

TEST_F(MenuReplay, AutoRefineOffSavedAsRefineAndLoadedBack) {
    use("refine.rec");
    const bh::test::RunResult r = bh::test::run_game(
        "--headless --no-title -P refine.rec --quit-after-playback --screenshot shot.png");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");

    const std::string saved = bh::test::read_file(dir / "REFINE.dat");
    ASSERT_GT(saved.size(), kRoot + kSummary + 80);
    EXPECT_EQ(saved.substr(0, 6), "OBJDAT");
    EXPECT_STREQ(saved.c_str() + 6, "Auto-Refine off");
    EXPECT_EQ(i16_at(saved, kRoot + kAutoRefine), 0);
    EXPECT_STREQ(saved.c_str() + kRoot + kName, "REFINE");
    EXPECT_STREQ(saved.c_str() + kRoot + kSummary, "Auto-Refine off");
    EXPECT_STREQ(saved.c_str() + kRoot + kText, "Saved by the replay test.");

    // Load New had switched Auto-Refine on again; what Save wrote after Load
    // Old is the loaded scenario.
    const std::string again = bh::test::read_file(dir / "barhav.dat");
    ASSERT_GT(again.size(), kRoot + kSummary + 80);
    EXPECT_EQ(i16_at(again, kRoot + kAutoRefine), 0);
    EXPECT_STREQ(again.c_str() + kRoot + kName, "REFINE");
    EXPECT_EQ(again.substr(0, 86), saved.substr(0, 86));
    EXPECT_FALSE(fs::exists(dir / "REFINE.dat.tmp"));

    const bh::test::Picture pic = bh::test::read_png(dir / "shot.png");
    ASSERT_EQ(pic.width, 640);
}

// Save As with the start-up file's name in capitals writes the start-up
// file, which the next start loads: no save is out of the game's reach.
TEST_F(MenuReplay, SaveAsTheStartupNameInAnyCaseWritesTheStartupFile) {
    bh::test::RecordingBytes rec;
    rec.key(0x2100, 5);
    for (int i = 0; i < 5; ++i) rec.key(0x5000, 2);
    rec.key(13, 2).keys("BARHAV", 2).key(13, 2).keys("Saved in capitals", 2).key(13, 2);
    rec.keys("One line.", 2).key(27, 3);
    bh::test::write_file(dir / "caps.rec", rec.bytes());
    const bh::test::RunResult r = bh::test::run_game(
        "--headless --no-title -P caps.rec --quit-after-playback --screenshot shot.png");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");
    // One scenario of the player's: the autosave beside it is the game's own.
    int dat_files = 0;
    for (const auto& e : fs::directory_iterator(dir))
        dat_files += e.path().extension() == ".dat" && e.path().filename() != "autosave.dat";
    EXPECT_EQ(dat_files, 1);
    const std::string saved = bh::test::read_file(dir / "barhav.dat");
    ASSERT_GT(saved.size(), kRoot + kSummary + 80);
    EXPECT_STREQ(saved.c_str() + 6, "Saved in capitals");
    EXPECT_STREQ(saved.c_str() + kRoot + kName, "BARHAV");
}

// Days run at Max, then Load New (its question answered with L): the new
// refinery's clock starts on 1 January 1992.
TEST_F(MenuReplay, LoadNewStartsOnTheFirstDay) {
    use("load_new_date.rec");
    const bh::test::RunResult r = bh::test::run_game(
        "--headless --no-title -P load_new_date.rec --ticks 150 --screenshot shot.png");
    EXPECT_EQ(r.status, 1);
    const bh::test::Screen s = screen("shot.png");
    const std::string date = "Jan  1, 1992  12:00am";
    EXPECT_TRUE(s.shows(640 - 8 * static_cast<int>(date.size()) - 8, 4, date, 15) ||
                s.shows(640 - 8 * static_cast<int>(date.size()), 4, date, 15));
}

// Paused, then a speed picked: the clock runs again (40 ticks at Ultra are
// four steps of 24 minutes).
TEST_F(MenuReplay, PickingASpeedWhilePausedResumes) {
    use("speed_resumes.rec");
    const bh::test::RunResult r = bh::test::run_game(
        "--headless --no-title -P speed_resumes.rec --quit-after-playback --screenshot shot.png");
    EXPECT_EQ(r.status, 1);
    const bh::test::Screen s = screen("shot.png");
    const std::string start = "Jan  1, 1992  12:00am";
    bool still = false;
    for (int x = 400; x < 640 - 8 * static_cast<int>(start.size()) + 1; ++x)
        still = still || s.shows(x, 4, start, 15);
    EXPECT_FALSE(still) << "the clock ran";
    EXPECT_TRUE(s.shows(280, 4, " Pause ", 15)) << "the Pause title is not pressed";
}

// Sound > Off, then the Sound list again: " Off" carries the tick.
TEST_F(MenuReplay, TheSoundListTicksOff) {
    use("sound_off_tick.rec");
    const bh::test::RunResult r = bh::test::run_game(
        "--headless --no-title -P sound_off_tick.rec --ticks 40 --screenshot shot.png");
    EXPECT_EQ(r.status, 1);
    const bh::test::Screen s = screen("shot.png");
    bool ticked = false;  // the list's second row, at y 48
    for (int x = 184; x < 208; ++x) ticked = ticked || s.shows(x, 48 + 4, "\x7fOff", 0);
    EXPECT_TRUE(ticked);
}

}  // namespace
