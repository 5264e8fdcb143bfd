// Plays the recordings of tests/replays with the real executable, headless,
// and looks at the files and the picture the runs leave.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/game_run.h"
#include "support/recording_writer.h"

namespace {

namespace fs = std::filesystem;

using bh::test::RunResult;

// Every run is bounded in time, so a run that never ends fails instead of
// hanging the suite (status 124).
RunResult run(const std::string& args) { return bh::test::run_game(args); }

class Replay : public bh::test::GameRunTest {
   protected:
    RunResult play(const std::string& recording, const std::string& more = "") {
        return run("--headless --no-title -P " + recording + " --quit-after-playback" + more);
    }
    static bool is_png(const fs::path& p) {
        const std::string s = bh::test::read_file(p);
        return s.size() > 8 && s.substr(1, 3) == "PNG";
    }
};

// The header of each entry: the simulated date and time, "BARHAV.LOG"
// right-aligned in 18 columns, the real date and time in the next 29.
constexpr std::size_t kHeader = 21 + 18 + 29;

// The log with the real date and time of every header blanked out.
std::string without_real_dates(std::string log) {
    for (std::size_t at = 0; (at = log.find("BARHAV.LOG", at)) != std::string::npos; at += 10)
        log.replace(at + 10, 29, 29, '*');
    return log;
}

TEST_F(Replay, ALogEntryIsWrittenAndTheProgramEndsAfterThePlayback) {
    use("log_entry.rec");
    // No tick limit: --quit-after-playback alone ends the run.
    const RunResult r = play("log_entry.rec", " --screenshot shot.png");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");
    const std::string log = bh::test::read_file(dir / "barhav.log");
    ASSERT_GT(log.size(), 2 + kHeader);
    // Ctrl-L came 10 ticks in: one step of 180 simulated seconds had run.
    EXPECT_EQ(without_real_dates(log), "\r\nJan  1, 1992  12:03am        BARHAV.LOG" +
                                           std::string(29, '*') +
                                           "\r\n\r\n   Pump P-101 tripped at 02:10.\r\n\r\n"
                                           "   Restarted on the spare; no flaring.\r\n");
    const std::string real = log.substr(2 + 39, 29);
    EXPECT_EQ(real.substr(0, 8), "        ");
    EXPECT_TRUE(real.ends_with("am") || real.ends_with("pm")) << real;
    EXPECT_FALSE(fs::exists(dir / "barhav.bak"));
    EXPECT_TRUE(is_png(dir / "shot.png"));
}

TEST_F(Replay, ARecordingMadeDuringPlaybackPlaysTheSameEntryAgain) {
    use("during_play.rec");
    const RunResult first = play("during_play.rec");
    EXPECT_EQ(first.status, 1);
    EXPECT_EQ(first.out, "\nEnd Barrelhaven\n");
    const std::string log1 = bh::test::read_file(dir / "barhav.log");
    ASSERT_NE(log1.find("   Shift change: all units normal.\r\n"), std::string::npos) << log1;

    // The recording holds Ctrl-L, the typed keys and Esc, with the spacing of
    // the playback (2 ticks a key is written as 1), not delay 0 everywhere.
    // during_play.rec says nothing of its rules, and neither need the
    // records made while it plays: they were made under the same first rules.
    const std::string again = bh::test::read_file(dir / "again.rec");
    ASSERT_EQ(again.size(), 8u * (1 + 31 + 1));
    auto word = [&](std::size_t record, int i) {
        const std::size_t at = record * 8 + 2 * static_cast<std::size_t>(i);
        return static_cast<unsigned char>(again[at]) | static_cast<unsigned char>(again[at + 1])
                                                           << 8;
    };
    EXPECT_EQ(word(0, 0), 0x102);
    EXPECT_EQ(word(0, 1), 12);  // Ctrl-L first, delay 0
    EXPECT_EQ(word(0, 3), 0);
    EXPECT_EQ(word(1, 1), 'S');
    EXPECT_EQ(word(5, 3), 1);
    EXPECT_EQ(word(32, 1), 27);  // Esc
    EXPECT_EQ(word(32, 3), 3);

    const RunResult second = play("again.rec");
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.out, "\nEnd Barrelhaven\n");
    EXPECT_EQ(bh::test::read_file(dir / "barhav.bak"), log1);
    const std::string log2 = bh::test::read_file(dir / "barhav.log");
    // The same entry; only the dates differ (the second run starts at once).
    ASSERT_EQ(log2.size(), log1.size());
    EXPECT_EQ(log2.substr(2 + kHeader), log1.substr(2 + kHeader));
    EXPECT_EQ(log2.substr(2 + 21, 18), "        BARHAV.LOG");
}

// A name outside the current folder is refused with a message box and no
// file anywhere; the next Ctrl-R, with a plain name, records as before.
TEST_F(Replay, ARecordingNameOutsideThisFolderIsRefusedAndThePlayerCanTryAgain) {
    use("rec_refused.rec");
    // Stopped while the refusal is shown: the box stands over the plant.
    const RunResult shown =
        run("--headless --no-title -P rec_refused.rec --ticks 20 --screenshot refused.png");
    EXPECT_EQ(shown.status, 1);
    const bh::test::Screen pic = screen("refused.png");
    bool found = false;
    for (int y = 0; y < 480 && !found; ++y)
        for (int x = 0; x < 640 && !found; x += 8)
            found = pic.shows(x, y, "A recording name may hold only letters", 0);
    EXPECT_TRUE(found) << "the refusal's message box";

    const RunResult r = play("rec_refused.rec");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");
    EXPECT_FALSE(fs::exists(dir.parent_path() / "x.rec"));
    EXPECT_FALSE(fs::exists(dir.parent_path() / "x"));
    EXPECT_FALSE(fs::exists(dir / "x.rec"));
    // kept.rec starts with Ctrl-L: the log entry, not the refused attempt.
    // (Made while rec_refused.rec plays, under its first rules: no rules record.)
    const std::string kept = bh::test::read_file(dir / "kept.rec");
    ASSERT_GE(kept.size(), 8u);
    EXPECT_EQ(static_cast<unsigned char>(kept[2]), 12);
    EXPECT_NE(bh::test::read_file(dir / "barhav.log").find("Kept."), std::string::npos);
}

TEST_F(Replay, ANoteIsShownOverThePlant) {
    use("note.rec");
    // Stopped while the note is up.
    const RunResult r = run("--headless --no-title -P note.rec --ticks 60 --screenshot note.png");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");
    EXPECT_TRUE(is_png(dir / "note.png"));
}

class DamagedReplay : public Replay, public testing::WithParamInterface<const char*> {};

TEST_P(DamagedReplay, EndsCleanly) {
    use(GetParam());
    const RunResult r = play(GetParam(), " --screenshot shot.png");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");
    EXPECT_TRUE(is_png(dir / "shot.png"));
}

INSTANTIATE_TEST_SUITE_P(Recordings, DamagedReplay,
                         testing::Values("bad_empty.rec", "bad_one_byte.rec", "bad_cut_short.rec",
                                         "bad_tags.rec", "bad_note_cut.rec", "bad_fixed_cut.rec",
                                         "bad_long_note.rec", "bad_far.rec"));

TEST_F(Replay, ARecordingThatCannotBeOpenedIsNamedAndTheGameRunsOn) {
    const RunResult r = run("--headless --no-title -P nothere.rec --ticks 30");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("\"nothere.rec\""), std::string::npos) << r.out;
    EXPECT_TRUE(r.out.ends_with("\nEnd Barrelhaven\n")) << r.out;
    // It ran to its tick limit, and with --quit-after-playback it ends at once.
    const RunResult q = play("nothere.rec");
    EXPECT_EQ(q.status, 1);
    EXPECT_TRUE(q.out.ends_with("\nEnd Barrelhaven\n")) << q.out;
}

TEST_F(Replay, TheTickLimitStillBoundsARunLeftInADialog) {
    // The recording opens the log entry and ends there: the dialog waits for
    // the player, and the tick limit ends the run.
    bh::test::write_file(dir / "open.rec", std::string("\x02\x01\x0c\x00\x01\x00\x02\x00", 8));
    const RunResult r = play("open.rec", " --ticks 200");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");
    EXPECT_FALSE(fs::exists(dir / "barhav.log"));
}

}  // namespace
