// The saves with the real executable, headless: start-up offers newer play
// kept in an autosave before anything can replace it, and a game that ends
// at that question replaces no autosave it did not write; Load Old shows
// many files a page at a time under today's rules and the first 23 under
// the rules before, as a recording made then expects.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include "record/record_reader.h"
#include "sim/default_refinery.h"
#include "sim/scenario_file.h"
#include "support/game_run.h"
#include "support/recording_writer.h"
#include "system/rules.h"
#include "units/unit_routines.h"

namespace {

namespace fs = std::filesystem;

constexpr int ALT_F = 0x2100, ALT_P = 0x1900, DOWN = 0x5000, ENTER = 13;

class SaveUnitReplay : public bh::test::GameRunTest {
   protected:
    // Whether `text` stands anywhere on the screenshot in `colour`.
    bool shows_anywhere(const std::string& png, const std::string& text, int colour) const {
        const bh::test::Screen s = screen(png);
        for (int y = 0; y + 8 <= s.pic.height; ++y)
            for (int x = 0; x + 8 <= s.pic.width; x += 8)
                if (s.shows(x, y, text, colour)) return true;
        return false;
    }
    static void written_hours_ago(const fs::path& file, int hours) {
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(hours));
    }
};

// Six years played after the last Save, then the game killed: the next start
// asks before it plays on from barhav.dat, and ended there it keeps the
// autosave that holds those years.
TEST_F(SaveUnitReplay, StartUpOffersTheNewerAutosave) {
    bh::unit_types_clear();
    bh::register_unit_routines();
    bh::new_scenario();
    bh::obj_save("barhav.dat");
    bh::unit_types_clear();
    const bh::test::RunResult years = bh::test::run_game(
        "--batch --scenario barhav.dat --speed ultra --days 2186 --save autosave.dat --json");
    ASSERT_EQ(years.status, 0) << years.out;
    written_hours_ago(dir / "barhav.dat", 48);
    written_hours_ago(dir / "autosave.dat", 1);
    const std::string autosave = bh::test::read_file(dir / "autosave.dat");
    const std::string autosave_history = bh::test::read_file(dir / "autosave.hst");

    const bh::test::RunResult r =
        bh::test::run_game("--headless --no-title --ticks 40 --screenshot offer.png");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(
        shows_anywhere("offer.png", "Newer play than barhav.dat is kept in autosave.dat:", 0));
    EXPECT_TRUE(shows_anywhere("offer.png", "Carry On", 0));
    EXPECT_EQ(bh::test::read_file(dir / "autosave.dat"), autosave) << "the years are kept";
    EXPECT_EQ(bh::test::read_file(dir / "autosave.hst"), autosave_history);
    EXPECT_TRUE(fs::exists(dir / "autosave2.dat")) << "the way out wrote the next slot";

    // Played from the start, a recording's first key never meets the question.
    bh::test::RecordingBytes rec;
    rec.rules(bh::rules_word({bh::RULES_NEWEST, true})).key(ALT_P, 5);
    bh::test::write_file(dir / "pause.rec", rec.bytes());
    written_hours_ago(dir / "autosave2.dat", 2);
    bh::test::run_game("--headless --no-title -P pause.rec --ticks 40 --screenshot played.png");
    EXPECT_FALSE(shows_anywhere("played.png", "Carry On", 0));
}

// 30 scenarios and an autosave. Under today's rules the 23rd row of Load Old
// is the way to the next page, where the tenth row is the autosave; under
// the rules before pages it is the 23rd file. File > Save then writes what
// was loaded to barhav.dat.
TEST_F(SaveUnitReplay, LoadOldInPagesAndAsBefore) {
    bh::unit_types_clear();
    bh::register_unit_routines();
    bh::new_scenario();
    for (int i = 0; i <= 30; ++i) {
        const std::string name =
            i == 30 ? "autosave" : "f" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        std::memset(bh::the_refinery()->scenario_summary, 0,
                    sizeof bh::the_refinery()->scenario_summary);
        std::memcpy(bh::the_refinery()->scenario_summary, name.data(), name.size());
        bh::obj_save((name + ".dat").c_str());
    }
    bh::unit_types_clear();
    struct Case {
        int rules;
        const char* loaded;
    };
    for (const Case c :
         {Case{bh::RULE_ROWS[bh::RULE_LOAD_OLD_PAGES].version, "autosave"}, Case{1, "f22"}}) {
        SCOPED_TRACE(c.rules);
        fs::remove(dir / "barhav.dat");
        bh::test::RecordingBytes rec;
        rec.rules(bh::rules_word({c.rules, true}))
            .key(ALT_P, 5)
            .key(ALT_F, 2)
            .key(DOWN, 2)
            .key(DOWN, 2)
            .key(ENTER, 2);
        for (int i = 0; i < 22; ++i) rec.key(DOWN, 1);
        rec.key(ENTER, 2);
        if (c.rules >= bh::RULE_ROWS[bh::RULE_LOAD_OLD_PAGES].version) {
            for (int i = 0; i < 9; ++i) rec.key(DOWN, 1);
            rec.key(ENTER, 2);
        }
        rec.key(ALT_F, 5);
        for (int i = 0; i < 4; ++i) rec.key(DOWN, 2);
        rec.key(ENTER, 2);
        bh::test::write_file(dir / "pages.rec", rec.bytes());
        bh::test::run_game(
            "--headless --no-title -P pages.rec --quit-after-playback --ticks 600 --screenshot "
            "pages.png");
        ASSERT_TRUE(fs::exists(dir / "barhav.dat"));
        EXPECT_STREQ(bh::test::read_file(dir / "barhav.dat").c_str() + 6, c.loaded);
    }
}

}  // namespace
