// Recordings made under today's rules (tests/replays, written by
// make_replays.py) played headless with the real executable: lists left open
// by a click, the wheel, number fields, messages, Save As and the questions
// before work is thrown away; and the same input in recordings that say
// nothing of their rules, which keep the meaning it had when they were made.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "record/record_reader.h"
#include "sim/default_refinery.h"
#include "sim/model.h"
#include "sim/scenario_file.h"
#include "store/store.h"
#include "support/game_run.h"
#include "support/recording_writer.h"
#include "system/rules.h"
#include "units/unit_routines.h"

namespace {

namespace fs = std::filesystem;

using bh::test::RunResult;
using bh::test::Screen;

class TodayReplay : public bh::test::GameRunTest {
   protected:
    void TearDown() override {
        bh::unit_types_clear();
        GameRunTest::TearDown();
    }
    // Plays `recording` (with `more` options) to its end, or to a tick limit.
    RunResult play(const std::string& recording, const std::string& more = "") {
        use(recording);
        return bh::test::run_game("--headless --no-title --seed 1 -P " + recording +
                                  " --quit-after-playback " + more);
    }
    // Looks at the scenario a run saved: `look` gets its root.
    static void saved(const fs::path& file, const std::function<void(const bh::RefineryRecord&)>& look) {
        bh::unit_types_clear();
        bh::register_unit_routines();
        bh::new_scenario();
        ASSERT_EQ(bh::obj_load(file.string().c_str()), 1) << file;
        ASSERT_NE(bh::the_refinery(), nullptr);
        look(*bh::the_refinery());
    }
    static int auto_refine(const fs::path& file) {
        int on = -1;
        saved(file, [&](const bh::RefineryRecord& r) { on = r.auto_refine; });
        return on;
    }
    // Whether `text` stands at (x, y) in `colour` anywhere on row y, searched
    // from x in steps of 8 to the screen's edge.
    static bool row_shows(const Screen& s, int x, int y, const std::string& text, int colour) {
        for (; x + 8 * static_cast<int>(text.size()) <= 640; x += 8)
            if (s.shows(x, y, text, colour)) return true;
        return false;
    }
};

// A click on a menu title leaves its list open; a click on an entry picks it,
// and a sub-list opened so works the same way; NEXT CRUDE's list too. The
// clicks open the crude unit's window from Windows > Unit, choose the medium
// crude, and save.
TEST_F(TodayReplay, ListsLeftOpenByAClickPickTheEntryClicked) {
    const RunResult open = play("click_lists.rec", "--ticks 12 --screenshot menu.png");
    EXPECT_EQ(open.status, 1);
    const Screen menu = screen("menu.png");
    // The Windows menu at (208, 16), its first entry current, the rest black.
    EXPECT_TRUE(menu.shows(216, 20, "Map", 15));
    EXPECT_TRUE(menu.shows(216, 36, "Edit", 0));
    EXPECT_TRUE(menu.shows(216, 52, "Unit", 0));

    const RunResult next = play("click_lists.rec", "--ticks 42 --screenshot next_crude.png");
    EXPECT_EQ(next.status, 1);
    const Screen list = screen("next_crude.png");
    // NEXT CRUDE's list beside its button, the crude window's content at (96, 96).
    EXPECT_TRUE(list.shows(96 + 72, 96 + 4, "NEXT CRUDE", 0));
    EXPECT_TRUE(list.shows(256, 100, " Light ", 15));
    EXPECT_TRUE(list.shows(264, 116, "Medium", 0));

    const RunResult r = play("click_lists.rec");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");
    ASSERT_TRUE(fs::exists(dir / "barhav.dat")) << "File > Save, by two clicks";
    saved(dir / "barhav.dat", [](const bh::RefineryRecord& root) {
        EXPECT_EQ(root.next_crude, bh::list_items(root.crudes)[1]) << "the medium crude";
    });
}

// The same clicks in a recording that does not say it was made today play
// as they did before: a click on a title opens its list and closes it, so
// nothing is chosen and nothing saved.
TEST_F(TodayReplay, AnOldRecordingsClicksOnTitlesStillOnlyFlashTheirLists) {
    const RunResult r = play("clicks_first.rec", "--ticks 400 --screenshot shot.png");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(fs::exists(dir / "barhav.dat"));
    const Screen s = screen("shot.png");
    EXPECT_FALSE(s.shows(96 + 72, 96 + 4, "NEXT CRUDE", 0)) << "no crude unit window";
}

// The gasoline blender's RECIPE list stays open after a click on RECIPE; a
// click on R32 picks it.
TEST_F(TodayReplay, TheRecipeListStaysOpenAfterAClick) {
    const RunResult open = play("recipe_click.rec",
                                "--open-unit 'Gasoline Blender' --ticks 12 --screenshot recipes.png");
    EXPECT_EQ(open.status, 1);
    const Screen s = screen("recipes.png");
    EXPECT_TRUE(s.shows(136, 116, "R117", 15));
    EXPECT_TRUE(s.shows(136, 132, "R32", 0));
    EXPECT_TRUE(s.shows(136, 164, "New Recipe", 0));

    const RunResult r = play("recipe_click.rec", "--open-unit 'Gasoline Blender'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");
    saved(dir / "barhav.dat", [](const bh::RefineryRecord& root) {
        EXPECT_STREQ(bh::text(bh::get(root.working_recipe)->name), "R32");
        EXPECT_TRUE(root.selected_recipe == bh::list_items(root.gasoline_recipes)[1]);
    });
}

// The wheel over the edit view scrolls it as its arrows do: 3 notches down
// and 4 to the right give the very picture of 3 clicks on the down arrow and
// 4 on the right arrow (the plant stands still in both runs).
TEST_F(TodayReplay, TheWheelScrollsTheEditViewAsItsArrowsDo) {
    const RunResult before = play("wheel.rec", "--ticks 24 --screenshot before.png");
    EXPECT_EQ(before.status, 1);
    const RunResult wheel = play("wheel.rec", "--ticks 200 --screenshot wheel.png");
    EXPECT_EQ(wheel.status, 1);
    const RunResult arrows = play("arrows.rec", "--ticks 200 --screenshot arrows.png");
    EXPECT_EQ(arrows.status, 1);
    const bh::test::Picture w = bh::test::read_png(dir / "wheel.png");
    const bh::test::Picture a = bh::test::read_png(dir / "arrows.png");
    const bh::test::Picture b = bh::test::read_png(dir / "before.png");
    ASSERT_EQ(w.pixels.size(), 640u * 480u);
    EXPECT_TRUE(w.pixels == a.pixels) << "the wheel and the arrows scroll alike";
    EXPECT_FALSE(w.pixels == b.pixels) << "the wheel scrolled the view";
}

// A number field is entered with its value selected: "30" typed over
// Labor's request of 17263 stores 30. Under the first rules the same keys
// overwrite its first two characters.
TEST_F(TodayReplay, TypingOverASelectedNumberReplacesIt) {
    struct Case {
        const char* recording;
        std::int32_t labor;
    };
    for (const Case& c : {Case{"number_field.rec", 30}, Case{"number_first.rec", 30263}}) {
        SCOPED_TRACE(c.recording);
        fs::remove(dir / "barhav.dat");
        const RunResult r = play(c.recording);
        EXPECT_EQ(r.status, 1);
        saved(dir / "barhav.dat", [&](const bh::RefineryRecord& root) {
            EXPECT_EQ(root.budget_requested[0], c.labor);
        });
    }
}

// Enter closes a message: after the refusal of a name, the next Ctrl-R
// records as in rec_refused.rec, where Esc closed it.
TEST_F(TodayReplay, EnterClosesAMessage) {
    const RunResult r = play("message_enter.rec");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");
    EXPECT_TRUE(fs::exists(dir / "kept.rec"));
    EXPECT_NE(bh::test::read_file(dir / "barhav.log").find("Kept."), std::string::npos);
}

// Save As left with Esc, the close box or Cancel writes nothing; "Save"
// writes; a name that exists is replaced only when the player says Yes.
TEST_F(TodayReplay, SaveAsCanBeLeftAndAsksBeforeReplacing) {
    const RunResult asked =
        play("save_as_keep.rec", "--ticks 245 --screenshot replace.png");
    EXPECT_EQ(asked.status, 1);
    EXPECT_TRUE(row_shows(screen("replace.png"), 208, 176 + 32, "Replace KEEP.dat?", 0));

    struct Case {
        const char* recording;
        int auto_refine;  // in KEEP.dat: 1 as first saved, 0 as replaced
    };
    for (const Case& c : {Case{"save_as_keep.rec", 1}, Case{"save_as_replace.rec", 0}}) {
        SCOPED_TRACE(c.recording);
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".dat") fs::remove(e.path());
        const RunResult r = play(c.recording);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");
        // Beside the autosave the way out writes.
        int dat_files = 0;
        for (const auto& e : fs::directory_iterator(dir))
            dat_files += e.path().extension() == ".dat" && e.path().filename() != "autosave.dat";
        EXPECT_EQ(dat_files, 1) << "only KEEP.dat";
        EXPECT_EQ(auto_refine(dir / "KEEP.dat"), c.auto_refine);
    }
}

// File > Quit asks before the changed refinery is thrown away, and not once
// it is saved; a recording that does not say it was made today quits at the
// first Quit, as it did when it was made.
TEST_F(TodayReplay, QuitAsksOnlyAboutWorkNotSavedAndNotInOldRecordings) {
    const RunResult shown = play("quit_ask.rec", "--ticks 42 --screenshot quit.png");
    EXPECT_EQ(shown.status, 1);
    const Screen q = screen("quit.png");
    EXPECT_TRUE(row_shows(q, 0, 176 + 32, "The refinery has changed since it was saved.", 0));
    // Autosave is on: the work goes to autosave.dat on the way out.
    EXPECT_TRUE(row_shows(q, 0, 176 + 44, "Quit? Autosave keeps it in autosave.dat.", 0));

    const RunResult r = play("quit_ask.rec");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");
    ASSERT_TRUE(fs::exists(dir / "barhav.dat")) << "the first Quit was cancelled, then saved";
    EXPECT_EQ(auto_refine(dir / "barhav.dat"), 0);

    fs::remove(dir / "barhav.dat");
    const RunResult old = play("quit_first.rec");
    EXPECT_EQ(old.status, 1);
    EXPECT_EQ(old.out, "\nEnd Barrelhaven\n");
    EXPECT_FALSE(fs::exists(dir / "barhav.dat")) << "the first Quit ended the run";
}

// File > Load New asks too, and goes on when told to: the new refinery has
// Auto-Refine on again.
TEST_F(TodayReplay, LoadNewAsksAndGoesOnWhenTold) {
    const RunResult shown = play("load_new_ask.rec", "--ticks 32 --screenshot asked.png");
    EXPECT_EQ(shown.status, 1);
    EXPECT_TRUE(row_shows(screen("asked.png"), 0, 176 + 44,
                          "Start a new refinery without saving it?", 0));

    const RunResult r = play("load_new_ask.rec");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");
    EXPECT_EQ(auto_refine(dir / "barhav.dat"), 1);
}

// A control key's dialog while a list is open: the File menu, Ctrl-L, a line,
// Esc. The list stays whole under the log's notice and after it, and its
// keys go on working: Down twice passes the disabled Print to Load Old.
TEST_F(TodayReplay, AListStaysWholeUnderAControlKeysDialog) {
    struct Case {
        int ticks;
        const char* current;  // the row shown white on black
        int row;
    };
    for (const Case& c : {Case{30, "About Barrelhaven", 0}, Case{50, "Load Old", 2}}) {
        SCOPED_TRACE(c.ticks);
        const RunResult r =
            play("list_ctrl_l.rec", "--ticks " + std::to_string(c.ticks) + " --screenshot l.png");
        EXPECT_EQ(r.status, 1);
        const Screen s = screen("l.png");
        const char* rows[] = {"About Barrelhaven", "Print", "Load Old", "Load New", "Save",
                              "Save As", "Make Recording", "Play Recording", "Quit"};
        for (int i = 0; i < 9; ++i) {
            const int colour = i == c.row ? 15 : (i == 1 || i == 6 || i == 7) ? 12 : 0;
            EXPECT_TRUE(s.shows(16, 20 + 16 * i, rows[i], colour)) << rows[i];
        }
        EXPECT_TRUE(s.shows(16, 20 + 16 * c.row, c.current, 15));
    }
    EXPECT_NE(bh::test::read_file(dir / "barhav.log").find("   x\r\n"), std::string::npos);
}

}  // namespace

namespace {

// A recording made by a newer Barrelhaven, under input rules this one does
// not know: its keys are not played under rules they were not made under
// (the first, F10 then Enter, would open the File menu and pick Load New).
// Standard error says why at once; the screen, at the game's next quiet moment.
TEST_F(TodayReplay, ARecordingUnderNewerRulesIsRefusedWithAMessage) {
    constexpr int F10 = 0x4400, ENTER = 13;
    const int newer = bh::rules_word({bh::RULES_NEWEST + 1, false});
    bh::test::write_file(dir / "newer.rec",
                         bh::test::RecordingBytes().rules(newer).key(F10, 5).key(ENTER, 5).bytes());
    const std::string why = "made under input rules version " +
                            std::to_string(bh::RULES_NEWEST + 1) +
                            "; this Barrelhaven knows up to " + std::to_string(bh::RULES_NEWEST);
    const RunResult r = bh::test::run_game(
        "--headless --no-title --seed 1 -P newer.rec --ticks 40 "
        "--screenshot shot.png");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("barrelhaven: cannot play newer.rec: " + why + "\n"), std::string::npos)
        << r.out;
    const Screen s = screen("shot.png");
    bool told = false, reason = false, menu = false;
    for (int y = 0; y < 480; ++y) {
        told = told || row_shows(s, 0, y, "Cannot play newer.rec:", 0);
        reason = reason || row_shows(s, 0, y, why + ".", 0);
        menu = menu || row_shows(s, 0, y, "Load New", 0);
    }
    EXPECT_TRUE(told && reason) << "the message box";
    EXPECT_FALSE(menu) << "the recording's keys were not played";
}

// Ctrl-R with a name of 20 characters: the same message as one of 16 says
// why, and nothing is recorded.
TEST_F(TodayReplay, ATooLongRecordingNameIsTold) {
    use("rec_long_name.rec");
    const RunResult r = bh::test::run_game(
        "--headless --no-title -P rec_long_name.rec --ticks 60 --screenshot shot.png");
    EXPECT_EQ(r.status, 1);
    const Screen s = screen("shot.png");
    const std::string told = "A recording name may have at most 15 characters.";
    bool shown = false;
    for (int x = 0; x + 8 * static_cast<int>(told.size()) <= 640 && !shown; ++x)
        for (int y = 160; y < 260 && !shown; ++y) shown = s.shows(x, y, told, 0);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(std::filesystem::exists(dir / "abcdefghijklmnopqrst.rec"));
}

}  // namespace
