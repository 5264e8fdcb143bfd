// Save As, Load Old and the Scenario window: which files they write and read,
// and what the player sees and is told.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "menu_fixture.h"
#include "sim/default_refinery.h"
#include "sim/history.h"
#include "sim/scenario_changes.h"
#include "support/file_nodes.h"
#include "support/platform.h"
#include "system/rules.h"
#include "system/settings.h"

namespace bh {
namespace {

namespace fs = std::filesystem;
using test::KEY_DOWN_;
using test::KEY_ENTER_;
using test::KEY_ESC_;
constexpr int KEY_DEL = 0x5300;

class ScenarioDialogs : public test::MenuTest {
   protected:
    // File > Save As (a row lower when the menu lists Challenges).
    void open_save_as() {
        keys({0x2100, test::GREYED_DOWN_, KEY_DOWN_, KEY_DOWN_, KEY_DOWN_, KEY_DOWN_});
        if (rule_on(RULE_CHALLENGES_ENTRY)) key(KEY_DOWN_);
        key(KEY_ENTER_);
    }
    // File > Save (the row above Save As).
    void file_save() {
        keys({0x2100, test::GREYED_DOWN_, KEY_DOWN_, KEY_DOWN_, KEY_DOWN_});
        if (rule_on(RULE_CHALLENGES_ENTRY)) key(KEY_DOWN_);
        key(KEY_ENTER_);
    }
    // Save As under `name`, its texts as they are.
    void save_as_named(const std::string& name) {
        open_save_as();
        enter_name(name);
        click_save();
    }
    // File > Load Old.
    void open_load_old() { keys({0x2100, test::GREYED_DOWN_, KEY_DOWN_, KEY_ENTER_}); }
    // The dialog's buttons: its frame centred at (80, 64), its content from
    // (80, 80), the buttons on content row 312, "Save" from x 144, "Cancel"
    // from x 240.
    void click_save() { click(80 + 144 + 16, 80 + 312 + 8); }
    void click_cancel() { click(80 + 240 + 16, 80 + 312 + 8); }
    // Nothing unsaved, and a clock that does not move: Load Old goes
    // without a question.
    static void all_saved() {
        sim_clock().clock_paused = 1;
        scenario_mark_saved();
    }
    // The name field is edited first: clear it, then type the name.
    void enter_name(const std::string& name) {
        for (int i = 0; i < 8; ++i) key(KEY_DEL);
        type(name);
    }
    // A scenario file of the current refinery under `file`, with `summary`.
    static void write_scenario(const std::string& file, const std::string& summary = "",
                               const std::string& line2 = "") {
        RefineryRecord* r = the_refinery();
        const std::string old_summary(r->scenario_summary, sizeof r->scenario_summary);
        const std::string old_text(r->scenario_text, sizeof r->scenario_text);
        std::memset(r->scenario_summary, 0, sizeof r->scenario_summary);
        std::memcpy(r->scenario_summary, summary.data(), std::min<std::size_t>(summary.size(), 79));
        std::memset(r->scenario_text, 0, sizeof r->scenario_text);
        std::memcpy(r->scenario_text + 2 * SCENARIO_LINE_BYTES, line2.data(),
                    std::min<std::size_t>(line2.size(), 50));
        std::string why;
        ASSERT_TRUE(obj_save_checked(file.c_str(), &why)) << why;
        std::memcpy(r->scenario_summary, old_summary.data(), old_summary.size());
        std::memcpy(r->scenario_text, old_text.data(), old_text.size());
    }
    static std::set<std::string> files_here() {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(".")) out.insert(e.path().filename().string());
        return out;
    }
    static std::string message_text() {
        const Window* t = win_top();
        return t ? content_text(t, 0, 32, (t->x2 - t->x1) / 8) : "";
    }
    static bool message_up() { return top_is("") && win_top()->handler != nullptr; }
};

// Save As names: a good one writes NAME.dat and nothing else; a refused one
// writes nothing, says why, and keeps the dialog open; so does an empty one,
// asking for a name.
TEST_F(ScenarioDialogs, SaveAsChecksTheNameBeforeWritingAnything) {
    struct Case {
        const char* typed;
        const char* file;  // null: refused; "": no name, nothing written
        const char* why = "only letters, digits, - and _";  // the refusal says
    };
    const Case cases[] = {
        {"REFINE", "REFINE.dat"},
        {" ab  ", "ab.dat"},
        {"a-b_9", "a-b_9.dat"},
        {"../x", nullptr},
        {"a/b", nullptr},
        {"a b", nullptr},
        {"a.b", nullptr},
        {"", ""},
        {"   ", ""},
        // The next autosave would write over it.
        {"AutoSave", nullptr, "The name autosave is the game's own"},
        {"autosave3", nullptr, "The name autosave is the game's own"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.typed + "\"");
        const std::set<std::string> before = files_here();
        std::string told;
        look_once(message_up, [&] { told = message_text(); });
        open_save_as();
        enter_name(c.typed);
        click_save();
        if (!c.file || !*c.file) {
            key(KEY_ESC_);  // dismisses the message; the dialog is still up
            key(KEY_ESC_);  // and leaves without writing
        }
        machine.push_ticks(1);
        run();
        EXPECT_FALSE(top_is("Save As"));
        std::set<std::string> added;
        for (const std::string& f : files_here())
            if (!before.count(f)) added.insert(f);
        if (!c.file) {
            EXPECT_NE(told.find(c.why), std::string::npos) << told;
            EXPECT_TRUE(added.empty());
        } else if (!*c.file) {
            EXPECT_NE(told.find("Type a name for the scenario first."), std::string::npos) << told;
            EXPECT_TRUE(added.empty());
        } else {
            EXPECT_TRUE(told.empty()) << told;
            // The scenario and its history beside it.
            EXPECT_EQ(added, (std::set<std::string>{c.file, history_file_name(c.file)}));
            EXPECT_EQ(test::read_file(c.file), scenario_bytes());
            EXPECT_STREQ(the_refinery()->scenario_name,
                         std::string(c.file).substr(0, std::strlen(c.file) - 4).c_str());
            fs::remove(c.file);
        }
    }
    EXPECT_FALSE(fs::exists("../x.dat"));
}

// Esc, the close box and "Cancel" leave Save As without writing; under the
// first rules (a recording made before) closing it with a name writes, as it
// did then, and there is no "Cancel".
TEST_F(ScenarioDialogs, SaveAsIsLeftWithoutWritingButUnderTheFirstRulesClosingWrites) {
    enum Leave { ESC, CLOSE_BOX, CANCEL };
    struct Case {
        const char* name;
        int rules;
        Leave leave;
        bool written;
    };
    const Case cases[] = {
        {"Esc", RULES_NEWEST, ESC, false},
        {"the close box", RULES_NEWEST, CLOSE_BOX, false},
        {"Cancel", RULES_NEWEST, CANCEL, false},
        {"first rules: Esc", RULES_FIRST, ESC, true},
        {"first rules: the close box", RULES_FIRST, CLOSE_BOX, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_rules_version(c.rules);
        open_save_as();
        enter_name("LEFT");
        if (c.leave == ESC) key(KEY_ESC_);
        if (c.leave == CLOSE_BOX) click(80 + 4, 64 + 4);
        if (c.leave == CANCEL) click_cancel();
        machine.push_ticks(1);
        run();
        EXPECT_FALSE(top_is("Save As"));
        EXPECT_EQ(fs::exists("LEFT.dat"), c.written);
        fs::remove("LEFT.dat");
    }
    set_rules_version(RULES_NEWEST);
}

TEST_F(ScenarioDialogs, SaveAsWritesTheDescriptionsAndLoadOldListsThem) {
    open_save_as();
    enter_name("REFINE");
    key(KEY_ENTER_);
    type("A refinery without its auto-refine");
    key(KEY_ENTER_);
    type("First line");
    click_save();
    machine.push_ticks(1);
    run();
    const std::string bytes = test::read_file("REFINE.dat");
    ASSERT_GT(bytes.size(), 86u);
    EXPECT_EQ(bytes.substr(0, 6), "OBJDAT");
    EXPECT_STREQ(bytes.c_str() + 6, "A refinery without its auto-refine");
    EXPECT_STREQ(the_refinery()->scenario_text, "First line");
    const std::vector<ScenarioFileEntry> list = scenario_file_list();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].file, "REFINE.dat");
    char want[LOAD_OLD_TEXT_BYTES];
    std::snprintf(want, sizeof want, "%-12s%-50s", "REFINE", "A refinery without its auto-refine");
    EXPECT_STREQ(list[0].text, want);
}

// Texts read from a file may lack their zero: the dialog shows at most the
// field's characters, and what it saves is what it showed.
TEST_F(ScenarioDialogs, SaveAsTakesTextsOnlyUpToTheirFields) {
    RefineryRecord* r = the_refinery();
    std::memset(r->scenario_name, 'N', sizeof r->scenario_name);
    std::memset(r->scenario_summary, 'S', sizeof r->scenario_summary);
    std::memset(r->scenario_text, 'T', sizeof r->scenario_text);
    bool looked = false;
    look_once([] { return top_is("Save As"); },
              [&] {
                  const Window* w = win_top();
                  // The name field, entered first, has its text selected
                  // (white on black).
                  EXPECT_EQ(text_at(w->x1 + 136, w->y1 + border_top(*w) + 16, 9, 15), "NNNNNNNN ");
                  shoot("save_as.png");
                  looked = true;
              });
    open_save_as();
    click_save();
    machine.push_ticks(1);
    run();
    EXPECT_TRUE(looked);
    ASSERT_TRUE(fs::exists("NNNNNNNN.dat"));
    EXPECT_EQ(std::string(r->scenario_name, 14), std::string(8, 'N') + std::string(6, '\0'));
    EXPECT_EQ(std::string(r->scenario_summary, 80), std::string(50, 'S') + std::string(30, '\0'));
    for (int i = 0; i < SCENARIO_LINES; ++i)
        EXPECT_EQ(std::string(r->scenario_text + SCENARIO_LINE_BYTES * i, SCENARIO_LINE_BYTES),
                  std::string(50, 'T') + '\0');
}

// A failed write: the player is told which file and why, the old file stays,
// the dialog stays open, the record keeps its texts, and play goes on.
TEST_F(ScenarioDialogs, AFailedSaveAsKeepsTheOldFileAndTheDialog) {
    if (bh::test::ON_WINDOWS) GTEST_SKIP() << bh::test::NO_SIZE_LIMIT;
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"a directory where the file goes", [] { fs::create_directory("DIR.dat"); }, "DIR.dat",
         "Cannot save DIR.dat: "},
        {"a write error over an existing file (its replacing agreed)",
         [] { test::write_file("OLD.dat", "the old file"); }, "OLD.dat",
         "Cannot save OLD.dat: write error: File too large"},
        {"a file the player made read-only",
         [] {
             test::write_file("RDO.dat", "kept as it is");
             fs::permissions("RDO.dat", fs::perms::owner_read);
         },
         "RDO.dat", "Cannot save RDO.dat: the file is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // Writes past 100 bytes fail, as on a full disk.
        std::optional<test::FileSizeLimit> full;
        full.emplace(100);
        const std::string old_bytes = fs::is_regular_file(c.file) ? test::read_file(c.file) : "";
        const std::string name_before = the_refinery()->scenario_name;
        // Seen while the program waits: the message, then the dialog again.
        std::string told;
        bool dialog_stayed = false;
        watcher() = [&] {
            // The question before the old file is replaced is not the message.
            if (told.empty() && message_up() && message_text().find("Replace") == std::string::npos)
                told = message_text();
            if (!told.empty() && !dialog_stayed && top_is("Save As")) {
                dialog_stayed = true;
                EXPECT_EQ(the_refinery()->scenario_name, name_before);
                if (!old_bytes.empty()) {
                    EXPECT_EQ(test::read_file(c.file), old_bytes);
                }
            }
        };
        open_save_as();
        enter_name(std::string(c.file).substr(0, 3));
        click_save();
        if (fs::is_regular_file(c.file))
            click_ask_button(std::string("Replace ") + c.file + "?", {"Yes", "No"}, 0);
        key(KEY_ESC_);  // the message
        key(KEY_ESC_);  // leaves the dialog without writing
        machine.push_ticks(1);
        run();
        full.reset();
        watcher() = nullptr;
        EXPECT_TRUE(dialog_stayed);
        EXPECT_NE(told.find(c.reason), std::string::npos) << told;
        EXPECT_FALSE(top_is("Save As"));
    }
    const auto seconds = sim_clock().sim_seconds;
    for (int i = 0; i < 20; ++i) main_loop_turn();
    EXPECT_GT(sim_clock().sim_seconds, seconds);
}

// What Load Old lists, and in which order.
TEST_F(ScenarioDialogs, LoadOldListsScenarioFilesByName) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::vector<std::string> listed;  // the file names, in order
    };
    auto many = [] {
        for (int i = 23; i >= 0; --i)
            write_scenario("f" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".dat");
    };
    std::vector<std::string> all24;
    for (int i = 0; i < 24; ++i)
        all24.push_back("f" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".dat");
    const Case cases[] = {
        {"24 files: every one, by name", many, all24},
        {"barhav.dat in any case is never listed",
         [] {
             write_scenario("barhav.dat");
             write_scenario("BarHav.DAT");
             write_scenario("b.dat");
         },
         {"b.dat"}},
        {"only files that begin with OBJDAT",
         [] {
             test::write_file("notobj.dat", "OBJDA");
             test::write_file("wrong.dat", std::string("XBJDAT") + std::string(200, 'x'));
             write_scenario("good.DAT");
         },
         {"good.DAT"}},
        {"no directories or pipes named .dat",
         [] {
             fs::create_directory("dir.dat");
             if (!test::ON_WINDOWS) {
                 ASSERT_TRUE(test::make_fifo("pipe.dat"));
             }
             write_scenario("z.dat");
         },
         {"z.dat"}},
        {"the autosave after the player's own scenarios",
         [] {
             write_scenario("autosave.dat");
             write_scenario("b.dat");
             write_scenario("Zed.dat");
         },
         {"Zed.dat", "b.dat", "autosave.dat"}},
        {"the autosaves newest first",
         [] {
             const auto now = fs::file_time_type::clock::now();
             for (const char* f : {"autosave.dat", "autosave2.dat", "autosave3.dat", "a.dat"})
                 write_scenario(f);
             fs::last_write_time("autosave.dat", now - std::chrono::minutes(30));
             fs::last_write_time("autosave2.dat", now - std::chrono::minutes(90));
             fs::last_write_time("autosave3.dat", now - std::chrono::minutes(10));
         },
         {"a.dat", "autosave3.dat", "autosave.dat", "autosave2.dat"}},
        {"other extensions are not listed",
         [] {
             write_scenario("x.data");
             write_scenario("x.dat.bak");
             write_scenario("y.dat");
         },
         {"y.dat"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
        c.prepare();
        std::vector<std::string> got;
        for (const ScenarioFileEntry& e : scenario_file_list()) got.push_back(e.file);
        EXPECT_EQ(got, c.listed);
    }
}

// More files than a page holds: a page of them with rows for the pages
// before and after, every file reached; under the rules before pages the
// list is the first 23, as then.
TEST_F(ScenarioDialogs, LoadOldShowsManyFilesAPageAtATime) {
    for (int i = 0; i < 30; ++i) {
        const std::string name = "f" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        write_scenario(name + ".dat", name);
    }
    write_scenario("autosave.dat", "the autosave");
    ASSERT_EQ(load_old_page_rows(), 23);
    all_saved();
    int looks = 0;
    watcher() = [&] {
        // The first look, and the last (the second page, its autosave chosen).
        if (top_is("Load Old")) shoot(looks++ == 0 ? "load_old_page1.png" : "load_old_page2.png");
    };
    open_load_old();
    // The second page: the row for the page after is the last, below f20 and
    // the row for the page before.
    for (int i = 0; i < 20; ++i) key(KEY_DOWN_);
    key(test::GREYED_DOWN_);  // the row for the page before, greyed on the first
    key(KEY_DOWN_);
    key(KEY_ENTER_);
    // On it, the tenth row: the autosave, after f21 to f29.
    for (int i = 0; i < 9; ++i) key(KEY_DOWN_);
    key(KEY_ENTER_);
    run();
    watcher() = nullptr;
    EXPECT_STREQ(the_refinery()->scenario_summary, "the autosave") << "on the second page";

    set_rules_version(1);
    EXPECT_EQ(scenario_file_list().size(), 23u);
    set_rules_version(RULES_NEWEST);
    EXPECT_EQ(scenario_file_list().size(), 31u);
    EXPECT_EQ(scenario_file_list().back().file, "autosave.dat");
}

// Save As names its file as a case-blind system would: the start-up name in
// any case is the start-up file, a name already saved in another case is
// that file; so every file written is reached by start-up or by Load Old.
TEST_F(ScenarioDialogs, SaveAsFileNamesIgnoreCase) {
    for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    write_scenario("refine.dat");
    struct Case {
        const char* name;
        const char* file;
    };
    const Case cases[] = {{"BARHAV", "barhav.dat"}, {"BarHav", "barhav.dat"},
                          {"barhav", "barhav.dat"}, {"REFINE", "refine.dat"},
                          {"Refine", "refine.dat"}, {"New_1", "New_1.dat"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = scenario_file_for_name(c.name);
        EXPECT_EQ(file, c.file);
        write_scenario(file);
        bool reached = file == "barhav.dat";
        for (const ScenarioFileEntry& e : scenario_file_list()) reached = reached || e.file == file;
        EXPECT_TRUE(reached);
    }
}

TEST_F(ScenarioDialogs, LoadOldShowsElevenCharactersOfALongNameAndFiftyOfTheDescription) {
    write_scenario("averyveryverylongname.dat", std::string(70, 'd'));
    const std::vector<ScenarioFileEntry> list = scenario_file_list();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(std::string(list[0].text), "averyveryve " + std::string(50, 'd'));
}

// Each entry loads exactly its own file, even when names share their first
// eight characters.
TEST_F(ScenarioDialogs, LoadOldLoadsTheChosenFile) {
    the_refinery()->auto_refine = 1;
    write_scenario("scenario1.dat", "one");
    the_refinery()->auto_refine = 0;
    write_scenario("scenario2.dat", "two");
    write_scenario("scenario.dat", "plain");
    new_scenario();
    all_saved();
    const std::string unit = open_a_unit_window();
    bool looked = false;
    look_once([] { return top_is("Load Old"); },
              [&] {
                  const Window* w = win_top();
                  EXPECT_EQ(content_text(w, 32, 32, 39), "File Name    Short Scenario Description");
                  shoot("load_old.png");
                  looked = true;
              });
    open_load_old();
    keys({KEY_DOWN_, KEY_DOWN_, KEY_ENTER_});
    run();
    EXPECT_TRUE(looked);
    EXPECT_EQ(scenario_bytes().substr(86), test::read_file("scenario2.dat").substr(86));
    EXPECT_FALSE(window_titled(unit)) << "the unit windows close first";
    EXPECT_TRUE(top_is("Barrelhaven Edit"));
    EXPECT_TRUE(window_titled("Barrelhaven Map"));
}

TEST_F(ScenarioDialogs, ADamagedFileIsRefusedAndTheScenarioStays) {
    write_scenario("AAA_BAD.dat");
    std::string bytes = test::read_file("AAA_BAD.dat");
    bytes[86 + 4] = 99;  // the root's type
    test::write_file("AAA_BAD.dat", bytes);
    the_refinery()->auto_refine = 0;
    all_saved();  // the store must not move on by itself
    const std::string before = scenario_bytes();
    std::string told;
    look_once(message_up, [&] {
        told = message_text();
        shoot("load_failed.png");
    });
    open_load_old();
    key(KEY_ENTER_);
    key(KEY_ESC_);
    machine.push_ticks(1);
    run();
    EXPECT_NE(told.find("Cannot load AAA_BAD.dat: damaged scenario"), std::string::npos) << told;
    EXPECT_TRUE(scenario_bytes() == before);
    EXPECT_TRUE(top_is("Barrelhaven Edit"));
}

// A history beside another save of the same name: the scenario loads, the
// history is kept aside, and the player is told what it means.
TEST_F(ScenarioDialogs, LoadOldTellsOfAHistoryThatIsNotTheScenarios) {
    write_scenario("AAA.dat", "the old one");
    const std::string old_scenario = test::read_file("AAA.dat");
    write_scenario("AAA.dat", "the new one");
    test::write_file("AAA.dat", old_scenario);  // a kill between the two renames
    const std::string stale = test::read_file("AAA.hst");
    all_saved();
    std::string told;
    look_once(message_up, [&] {
        told = message_text();
        shoot("history_refused.png");
    });
    open_load_old();
    key(KEY_ENTER_);
    key(KEY_ENTER_);
    machine.push_ticks(1);
    run();
    EXPECT_NE(told.find("The Trends history and the date of AAA.dat could not be read."),
              std::string::npos)
        << told;
    EXPECT_EQ(scenario_bytes().substr(86), old_scenario.substr(86));
    EXPECT_EQ(test::read_file("AAA.hst.bad"), stale);
    EXPECT_TRUE(history().hourly().empty());
}

TEST_F(ScenarioDialogs, WithoutFilesTheListSaysSoAndACancelStillRebuildsTheViews) {
    write_scenario("barhav.dat");
    const std::string unit = open_a_unit_window();
    sim_clock().clock_paused = 1;  // the store must not move on by itself
    const std::string before = scenario_bytes();
    bool looked = false;
    look_once([] { return top_is("Load Old"); },
              [&] {
                  const Window* w = win_top();
                  EXPECT_EQ(content_text(w, 40, 52, 16) == "No Files To Load" ||
                                text_at(w->x1 + 40, w->y1 + 16 + 52, 16, 12) == "No Files To Load",
                            true);
                  looked = true;
              });
    open_load_old();
    key(KEY_ENTER_);
    run();
    EXPECT_TRUE(looked);
    EXPECT_FALSE(top_is("Load Old"));
    EXPECT_TRUE(scenario_bytes() == before);
    EXPECT_TRUE(top_is("Barrelhaven Edit")) << "the views are made afresh";
    EXPECT_TRUE(window_titled(unit)) << "nothing was loaded: the unit window stays";
}

// The Scenario window follows a load only when the long description has text.
TEST_F(ScenarioDialogs, TheScenarioWindowShowsALongDescription) {
    struct Case {
        const char* line2;
        bool shown;
    };
    for (const Case& c : {Case{"Crude runs short in March.", true}, Case{"", false}}) {
        SCOPED_TRACE(c.line2);
        for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
        write_scenario("story.dat", "A story", c.line2);
        all_saved();
        bool seen = false;
        look_once([] { return top_is("Scenario"); },
                  [&] {
                      const Window* w = win_top();
                      EXPECT_EQ(w->y2 - w->y1, 16 * (2 + 4) + 16);
                      EXPECT_EQ(content_text(w, 32, 64, 26), "Crude runs short in March.");
                      shoot("scenario.png");
                      seen = true;
                  });
        open_load_old();
        key(KEY_ENTER_);
        if (c.shown) key(KEY_ESC_);
        machine.push_ticks(1);
        run();
        EXPECT_EQ(seen, c.shown);
        EXPECT_FALSE(top_is("Scenario"));
    }
}

// Save writes the scenario in play: the one loaded or last saved as, named
// in the status box; "barhav.dat" when none was. The settings keep it for
// the next start.
TEST_F(ScenarioDialogs, SaveWritesTheScenarioInPlayAndSaysSo) {
    all_saved();
    std::string note;
    look_once([] { return !menu_status_note_shown().empty(); },
              [&] {
                  note = menu_status_note_shown();
                  EXPECT_TRUE(shows(640 - 288, 4, "Saved barhav", 0)) << "in the status box";
                  shoot("saved_barhav.png");
              });
    file_save();
    machine.push_ticks(1);
    run();
    EXPECT_EQ(note, "Saved barhav");
    EXPECT_TRUE(fs::exists("barhav.dat"));
    // It goes after its few seconds.
    machine.push_ticks(STATUS_NOTE_TICKS + 1);
    run();
    EXPECT_EQ(menu_status_note_shown(), "");

    // Saved as REFINE: Save writes REFINE.dat from then on.
    fs::remove("barhav.dat");
    save_as_named("REFINE");
    machine.push_ticks(1);
    run();
    EXPECT_EQ(menu_status_note_shown(), "Saved REFINE");
    EXPECT_EQ(setting_text(LAST_SCENARIO_SETTING, ""), "REFINE.dat");
    fs::remove("REFINE.dat");
    the_refinery()->scenario_summary[0] = 'Z';
    file_save();
    machine.push_ticks(1);
    run();
    EXPECT_TRUE(fs::exists("REFINE.dat"));
    EXPECT_FALSE(fs::exists("barhav.dat")) << "nothing but the scenario in play is written";
    EXPECT_EQ(test::read_file("REFINE.dat")[6], 'Z');
    EXPECT_EQ(menu_status_note_shown(), "Saved REFINE");
}

TEST_F(ScenarioDialogs, WhatWasLoadedIsWhatSaveWrites) {
    write_scenario("other.dat", "other");
    write_scenario("autosave.dat", "the autosave");
    all_saved();
    struct Case {
        const char* name;
        std::function<void()> before;  // brings the scenario in play
        const char* written;           // the file Save then writes
        const char* remembered;        // for the next start
    };
    const Case cases[] = {
        {"Load Old other.dat",
         [&] {
             open_load_old();
             key(KEY_ENTER_);
         },
         "other.dat", "other.dat"},
        // Load New: a refinery of no file.
        {"Load New",
         [&] {
             keys({0x2100, test::GREYED_DOWN_, KEY_DOWN_, KEY_DOWN_, KEY_ENTER_});
         },
         "barhav.dat", ""},
        // The autosave is listed after the player's own files: the game's own
        // file is never written by Save.
        {"Load Old autosave.dat",
         [&] {
             open_load_old();
             keys({KEY_DOWN_, KEY_ENTER_});
         },
         "barhav.dat", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        machine.push_ticks(1);
        run();
        all_saved();
        const std::string other = test::read_file("other.dat");
        const std::string autosave = test::read_file("autosave.dat");
        fs::remove("barhav.dat");
        the_refinery()->scenario_summary[1] = 'Q';
        file_save();
        machine.push_ticks(1);
        run();
        all_saved();
        EXPECT_EQ(test::read_file(c.written).substr(7, 1), "Q");
        if (std::string(c.written) != "other.dat") EXPECT_EQ(test::read_file("other.dat"), other);
        EXPECT_EQ(test::read_file("autosave.dat"), autosave) << "an autosave is never saved over";
        EXPECT_EQ(setting_text(LAST_SCENARIO_SETTING, "none"), c.remembered);
    }
}

TEST_F(ScenarioDialogs, UnderOlderRulesSaveWritesBarhavAndSaysNothing) {
    all_saved();
    save_as_named("REFINE");
    machine.push_ticks(1);
    run();
    set_rules_version(RULE_ROWS[RULE_SAVE_SCENARIO_IN_PLAY].version - 1);
    fs::remove("barhav.dat");
    file_save();
    machine.push_ticks(1);
    run();
    EXPECT_TRUE(fs::exists("barhav.dat"));
    EXPECT_EQ(menu_status_note_shown(), "Saved REFINE") << "only the note of the Save As before";
    machine.push_ticks(STATUS_NOTE_TICKS + 1);
    run();
    fs::remove("barhav.dat");
    file_save();
    machine.push_ticks(1);
    run();
    EXPECT_TRUE(fs::exists("barhav.dat"));
    EXPECT_EQ(menu_status_note_shown(), "");
    set_rules_version(RULES_NEWEST);
}

}  // namespace
}  // namespace bh
