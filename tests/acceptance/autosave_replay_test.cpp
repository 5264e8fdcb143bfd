// Autosave with the real executable, headless: an hour of play (a recording,
// then the game on its own to a tick limit) is in autosave.dat, which the
// batch front end loads; Options > Autosave > Off leaves no file; a run that
// ends while its recording plays writes none.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "record/record_reader.h"
#include "support/game_run.h"
#include "support/recording_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr int CTRL_X = 24, ALT_O = 0x1800, ALT_P = 0x1900, DOWN = 0x5000, ENTER = 13;

class AutosaveReplay : public bh::test::GameRunTest {};

// The number after `"name": "NAME", "level": ` in batch JSON, as printed.
std::string level_of(const std::string& json, const std::string& name) {
    const std::string key = "{\"name\": \"" + name + "\", \"level\": ";
    const std::size_t at = json.find(key);
    if (at == std::string::npos) return "";
    const std::size_t from = at + key.size();
    return json.substr(from, json.find(',', from) - from);
}

// crude_feed_drag.rec sets the crude unit's feed to 60000 barrels a day; the
// game runs on once it has played, and the tick limit at 190 ticks (1:00am)
// ends it. autosave.dat says so and when, and holds that hour: the crude tank
// has given 2500 barrels, and the batch run goes on from there.
TEST_F(AutosaveReplay, AnHourAfterARecordingLeavesItForTheBatchRun) {
    use("crude_feed_drag.rec");
    const bh::test::RunResult r = bh::test::run_game(
        "--headless --no-title --open-unit 'Crude Unit' -P crude_feed_drag.rec --ticks 190 "
        "--screenshot shot.png");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");
    EXPECT_FALSE(fs::exists(dir / "barhav.dat")) << "never over the player's file";
    const std::string saved = bh::test::read_file(dir / "autosave.dat");
    ASSERT_GT(saved.size(), 86u);
    EXPECT_STREQ(saved.c_str() + 6, "Autosave, Jan  1, 1992   1:00am");

    const bh::test::RunResult now =
        bh::test::run_game("--batch --scenario autosave.dat --steps 0 --json");
    EXPECT_EQ(now.status, 0) << now.out;
    EXPECT_EQ(level_of(now.out, "Crude Tank"), "1247500");
    EXPECT_NE(level_of(now.out, "Jet A Tank"), "0") << "the products made in that hour";
    const bh::test::RunResult later =
        bh::test::run_game("--batch --scenario autosave.dat --steps 20 --json");
    EXPECT_EQ(level_of(later.out, "Crude Tank"), "1245000");
}

// A recording's own Ctrl-X, a tick limit reached while it plays and the end
// of a --quit-after-playback run write no autosave: the refinery is the
// recording's, and the player's autosave stays as it was.
TEST_F(AutosaveReplay, PlaybackWritesNone) {
    use("crude_feed_drag.rec");
    std::string rec = bh::test::read_file(dir / "crude_feed_drag.rec");
    rec += bh::test::RecordingBytes().key(CTRL_X, 182).bytes();
    bh::test::write_file(dir / "hour.rec", rec);
    const std::string runs[] = {
        "--headless --no-title --open-unit 'Crude Unit' -P hour.rec",
        "--headless --no-title --open-unit 'Crude Unit' -P hour.rec --ticks 100",
        "--headless --no-title --open-unit 'Crude Unit' -P crude_feed_drag.rec "
        "--quit-after-playback",
    };
    bh::test::write_file(dir / "autosave.dat", "the player's own");
    for (const std::string& run : runs) {
        SCOPED_TRACE(run);
        EXPECT_EQ(bh::test::run_game(run).status, 1);
        EXPECT_EQ(bh::test::read_file(dir / "autosave.dat"), "the player's own");
        for (const char* other : {"autosave2.dat", "autosave3.dat", "autosave.hst", "barhav.dat"})
            EXPECT_FALSE(fs::exists(dir / other)) << other;
    }
}

// Options > Autosave > Off (the recording was made on a machine with sound,
// so Sound is the first entry), then the tick limit: nothing is written.
TEST_F(AutosaveReplay, OffLeavesNoFile) {
    bh::test::RecordingBytes rec;
    rec.rules(bh::rules_word({1, true}));
    rec.key(ALT_O, 5);
    for (int i = 0; i < 4; ++i) rec.key(DOWN, 2);
    rec.key(ENTER, 2).key(DOWN, 2).key(ENTER, 2);
    bh::test::write_file(dir / "off.rec", rec.bytes());
    const bh::test::RunResult r =
        bh::test::run_game("--headless --no-title -P off.rec --ticks 60 --screenshot shot.png");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(fs::exists(dir / "autosave.dat"));

    // The same without the Off: the way out writes it.
    bh::test::RecordingBytes on;
    on.rules(bh::rules_word({1, true}));
    bh::test::write_file(dir / "on.rec", on.bytes());
    bh::test::run_game("--headless --no-title -P on.rec --ticks 60 --screenshot shot.png");
    EXPECT_TRUE(fs::exists(dir / "autosave.dat"));
}

// File > Load Old lists the autosave like any scenario, after the player's
// own, and loads it.
TEST_F(AutosaveReplay, LoadOldListsAndLoadsIt) {
    use("crude_feed_drag.rec");
    bh::test::run_game(
        "--headless --no-title --open-unit 'Crude Unit' -P crude_feed_drag.rec --ticks 190");
    ASSERT_TRUE(fs::exists(dir / "autosave.dat"));
    // Every run writes one on its way out: the one of the hour, with its
    // history, is kept aside.
    fs::copy_file(dir / "autosave.dat", dir / "hour.keep");
    fs::copy_file(dir / "autosave.hst", dir / "hour.keep.hst");

    // Paused (Alt-P), File > Load Old, the list's first entry, then File >
    // Save: barhav.dat holds what autosave.dat held.
    bh::test::RecordingBytes load;
    load.key(ALT_P, 5).key(0x2100, 5).key(DOWN, 2).key(DOWN, 2).key(ENTER, 2);
    bh::test::write_file(dir / "list.rec", load.bytes());
    bh::test::run_game("--headless --no-title -P list.rec --ticks 40 --screenshot list.png");
    const bh::test::Screen list = screen("list.png");
    bool listed = false;
    for (int y = 0; y < 480 && !listed; ++y)
        for (int x = 0; x < 640 && !listed; x += 8)
            listed = list.shows(x, y, "autosave    Autosave, Jan  1, 1992   1:00am", 15);
    EXPECT_TRUE(listed) << "the only scenario, current";

    load.key(ENTER, 5).key(0x2100, 5);
    for (int i = 0; i < 4; ++i) load.key(DOWN, 2);
    load.key(ENTER, 2);
    bh::test::write_file(dir / "load.rec", load.bytes());
    // Removed first: GCC 12's copy_file cannot replace a file on Windows.
    fs::remove(dir / "autosave.dat");
    fs::remove(dir / "autosave.hst");
    fs::copy_file(dir / "hour.keep", dir / "autosave.dat");
    fs::copy_file(dir / "hour.keep.hst", dir / "autosave.hst");
    bh::test::run_game("--headless --no-title -P load.rec --quit-after-playback --ticks 200");
    ASSERT_TRUE(fs::exists(dir / "barhav.dat"));
    // The tanks as the hour left them.
    const std::string loaded =
        bh::test::run_game("--batch --scenario barhav.dat --steps 0 --json").out;
    const std::string hour = bh::test::run_game("--batch --scenario hour.keep --steps 0 --json").out;
    EXPECT_EQ(level_of(loaded, "Crude Tank"), "1247500") << "paused since the load";
    const auto tanks = [](const std::string& json) {
        const std::size_t from = json.find("\"tanks\"");
        return json.substr(from, json.find(']', from) - from);
    };
    EXPECT_EQ(tanks(loaded), tanks(hour));
}

}  // namespace
