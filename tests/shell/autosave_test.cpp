// Autosave: the running scenario in its own file at every simulated midnight
// and on every way out, told once when it fails, and off when the player
// says so.
#include "shell/autosave.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/keymap.h"
#include "menu_fixture.h"
#include "sim/date_text.h"
#include "sim/history.h"
#include "support/recording_writer.h"
#include "system/notice.h"

namespace bh {
namespace {

namespace fs = std::filesystem;
using test::KEY_DOWN_;
using test::KEY_ENTER_;
using test::KEY_ESC_;

class Autosave : public test::MenuTest {
   protected:
    void SetUp() override {
        MenuTest::SetUp();
        autosave_reset();
        saved_hooks_ = shutdown_hooks();
        shutdown_hooks().autosave = &autosave_at_exit;
        notice_set_shower(&message_box);
        // Counts the message boxes shown: an untitled window on top, each
        // time a new one comes up.
        messages_.clear();
        watcher() = [this] {
            const Window* t = win_top();
            if (t && t->title && t->title[0] == '\0' && t != seen_)
                messages_.push_back(content_text(t, 0, 32, (t->x2 - t->x1) / 8));
            seen_ = t;
        };
    }
    void TearDown() override {
        notice_set_shower(nullptr);
        shutdown_hooks() = saved_hooks_;
        autosave_reset();
        MenuTest::TearDown();
    }
    // Runs the clock step by step, as the main loop does, until the simulated
    // time reaches `seconds` (at the default 180 seconds a step).
    static void play_until(std::int64_t seconds) {
        while (sim_clock().sim_seconds < seconds) {
            clock_step();
            autosave_after_tick();
        }
    }
    // What the file lists show of a scenario file: the text after the magic.
    static std::string header_of(const std::string& file) {
        const std::string bytes = test::read_file(file);
        if (bytes.size() < SCENARIO_IMAGE_OFFSET) return "";
        return std::string(bytes.c_str() + SCENARIO_MAGIC_SIZE);
    }
    // A shutdown as Quit does it; answers what was printed on standard error.
    std::string quit() {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_THROW(fatal_error("\nEnd Barrelhaven\n"), HostExit);
        testing::internal::GetCapturedStdout();
        return testing::internal::GetCapturedStderr();
    }

    std::vector<std::string> messages_;
    const Window* seen_ = nullptr;

   private:
    ShutdownHooks saved_hooks_;
};

constexpr std::int64_t DAY = 86400;

// Nothing before midnight; at midnight the scenario as it stands, under its
// own name, with a short description that says so and when; barhav.dat and
// the scenario's own description are not touched.
TEST_F(Autosave, AtMidnightTheScenarioGoesToItsOwnFile) {
    const std::string summary(the_refinery()->scenario_summary, SCENARIO_SUMMARY_SIZE);
    play_until(DAY - 180);
    EXPECT_FALSE(fs::exists(AUTOSAVE_FILE)) << "11:57pm: not yet";
    play_until(DAY);
    ASSERT_TRUE(fs::exists(AUTOSAVE_FILE));
    EXPECT_EQ(header_of(AUTOSAVE_FILE), "Autosave, Jan  2, 1992  12:00am");
    const std::string bytes = test::read_file(AUTOSAVE_FILE);
    EXPECT_EQ(bytes.substr(SCENARIO_IMAGE_OFFSET), scenario_bytes().substr(SCENARIO_IMAGE_OFFSET));
    EXPECT_FALSE(fs::exists(DEFAULT_SCENARIO_FILE));
    EXPECT_EQ(std::string(the_refinery()->scenario_summary, SCENARIO_SUMMARY_SIZE), summary);
    // Its history beside it, as with any save.
    EXPECT_TRUE(fs::is_regular_file(history_file_name(AUTOSAVE_FILE)));
    std::string why;
    EXPECT_EQ(obj_load_checked(AUTOSAVE_FILE, &why), 1) << why;

    // The next midnight writes the next slot, and names the scenario it holds.
    std::strcpy(the_refinery()->scenario_name, "REFINE");
    play_until(2 * DAY - 180);
    EXPECT_FALSE(fs::exists("autosave2.dat"));
    play_until(2 * DAY);
    EXPECT_EQ(header_of(AUTOSAVE_FILE), "Autosave, Jan  2, 1992  12:00am");
    EXPECT_EQ(header_of("autosave2.dat"), "Autosave of REFINE, Jan  3, 1992  12:00am");
    EXPECT_TRUE(messages_.empty());
}

// Every midnight is saved at the speeds that take longer than the spacing
// over a day; at Max (six days a tick) a save comes once the spacing has
// passed, so writing never takes every tick.
TEST_F(Autosave, AtMaxSpeedTheSavesKeepTheirSpacing) {
    struct Case {
        const char* speed;
        std::int64_t seconds_per_tick;
        int ticks;
        int saves;
    };
    const Case cases[] = {
        {"Ultra: a day in 540 ticks", 160, 5 * 540, 5},
        {"Max: six days a tick", 6 * DAY, 3 * AUTOSAVE_SPACING_TICKS, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        autosave_reset();
        sim_clock().sim_seconds = 0;
        int saves = 0;
        for (int t = 0; t < c.ticks; ++t) {
            sim_clock().sim_seconds += c.seconds_per_tick;
            autosave_after_tick();
            if (fs::exists(AUTOSAVE_FILE)) {
                ++saves;
                fs::remove(AUTOSAVE_FILE);
            }
        }
        EXPECT_EQ(saves, c.saves);
    }
}

// Quit, Ctrl-X and a tick limit all end through the fatal-error routine,
// which saves on the way out; with Autosave off nothing is written, at
// midnight or at the end.
TEST_F(Autosave, EveryWayOutSavesUnlessItIsOff) {
    struct Case {
        const char* way;
        int autosave;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"Quit", 1, [] { fatal_error("\nEnd Barrelhaven\n"); }},
        {"Ctrl-X", 1,
         [this] {
             machine.push_key(24);
             for (;;) wait_event(EV_KEY);
         }},
        {"a tick limit", 1,
         [] {
             timer_install();  // the ticks are counted from here
             set_tick_limit(3);
             for (;;) wait_event(EV_TICK);
         }},
        {"Quit with Autosave off", 0, [] { fatal_error("\nEnd Barrelhaven\n"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        fs::remove(AUTOSAVE_FILE);
        shutdown_hooks().autosave = &autosave_at_exit;
        menu_settings().autosave = c.autosave;
        play_until(sim_clock().sim_seconds + DAY);
        EXPECT_EQ(fs::exists(AUTOSAVE_FILE), c.autosave == 1) << "the midnight";
        fs::remove(AUTOSAVE_FILE);
        play_until(sim_clock().sim_seconds + 3600);
        testing::internal::CaptureStdout();
        EXPECT_THROW(c.end(), HostExit);
        testing::internal::GetCapturedStdout();
        timer_remove();
        EXPECT_EQ(fs::exists(AUTOSAVE_FILE), c.autosave == 1) << "the way out";
        if (c.autosave) {
            EXPECT_EQ(header_of(AUTOSAVE_FILE), autosave_summary()) << "now";
        }
    }
}

// A fatal error that leaves the store damaged writes nothing: the autosave
// of the night before stays, and standard error says why.
TEST_F(Autosave, ADamagedStoreKeepsTheAutosaveBefore) {
    play_until(DAY);
    const std::string before = test::read_file(AUTOSAVE_FILE);
    ASSERT_FALSE(before.empty());
    // Every slot full, so that the next write would replace this one.
    for (int slot = 1; slot < AUTOSAVE_SLOTS; ++slot)
        fs::copy_file(AUTOSAVE_FILE, autosave_slot_file(slot));
    fs::last_write_time(AUTOSAVE_FILE, fs::file_time_type::clock::now() - std::chrono::hours(1));
    ASSERT_EQ(autosave_next_file(), AUTOSAVE_FILE);
    // The root's header claims a type no object has.
    std::uint8_t* type = store().base() + 4;
    const std::uint8_t kept = *type;
    *type = 99;
    const std::string said = quit();
    *type = kept;
    EXPECT_EQ(test::read_file(AUTOSAVE_FILE), before);
    EXPECT_NE(said.find("cannot autosave to autosave.dat: the scenario is damaged"),
              std::string::npos)
        << said;
}

// A failed autosave is told once, not every night; once one succeeds again,
// a new failure is told again.
TEST_F(Autosave, AFailedAutosaveIsToldOnce) {
    // Nothing can be written in any slot.
    for (int slot = 0; slot < AUTOSAVE_SLOTS; ++slot)
        fs::create_directory(autosave_slot_file(slot));
    for (int night = 1; night <= 3; ++night) {
        play_until(night * DAY);
        // The message's OK, the first night only: a message on a later night
        // would wait for it for ever, and the test would stall.
        if (night == 1) key(KEY_ESC_);
        machine.push_ticks(2);
        run();
    }
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("Autosave to autosave.dat failed: not a regular file"),
              std::string::npos)
        << messages_[0];
    // The game ran on: the clock passed three midnights.
    EXPECT_GE(sim_clock().sim_seconds, 3 * DAY);

    for (int slot = 0; slot < AUTOSAVE_SLOTS; ++slot) fs::remove(autosave_slot_file(slot));
    play_until(4 * DAY);
    EXPECT_TRUE(fs::is_regular_file(AUTOSAVE_FILE));
    fs::remove(AUTOSAVE_FILE);
    for (int slot = 0; slot < AUTOSAVE_SLOTS; ++slot)
        fs::create_directory(autosave_slot_file(slot));
    play_until(5 * DAY);
    key(KEY_ESC_);
    machine.push_ticks(2);
    run();
    EXPECT_EQ(messages_.size(), 2u);
}

// Sets when `file` was written, `minutes` before now: file times are
// coarser than the writes of a test, so the test says which came first.
void written_minutes_ago(const std::string& file, int minutes) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::minutes(minutes));
}

// Three slots, the oldest replaced first; the slot that was newest when the
// session began is never written by it, however many midnights pass.
TEST_F(Autosave, TheSlotsRotateAndTheLastSessionsPlayIsKept) {
    int age = 100;
    std::vector<std::string> written;
    for (int night = 1; night <= 4; ++night) {
        play_until(night * DAY);
        const std::vector<std::string> newest = autosave_files_newest_first();
        ASSERT_FALSE(newest.empty());
        written.push_back(newest.front());
        written_minutes_ago(newest.front(), age--);
    }
    EXPECT_EQ(written, (std::vector<std::string>{"autosave.dat", "autosave2.dat", "autosave3.dat",
                                                 "autosave.dat"}));
    EXPECT_EQ(header_of("autosave.dat"), "Autosave, Jan  5, 1992  12:00am");
    EXPECT_EQ(autosave_files_newest_first(),
              (std::vector<std::string>{"autosave.dat", "autosave3.dat", "autosave2.dat"}));

    // A new session: autosave.dat holds the last play of the one before.
    const std::string kept = test::read_file("autosave.dat");
    autosave_reset();
    for (int night = 5; night <= 9; ++night) {
        play_until(night * DAY);
        const std::string newest = autosave_files_newest_first().front();
        EXPECT_NE(newest, "autosave.dat");
        written_minutes_ago(newest, age--);
    }
    EXPECT_EQ(test::read_file("autosave.dat"), kept);
    EXPECT_EQ(header_of(autosave_files_newest_first().front()), "Autosave, Jan 10, 1992  12:00am");
}

// Play newer than the scenario loaded at start-up is offered back; carrying
// on takes its plant and its date, "No" keeps what was loaded, and the same
// play a moment later asks nothing.
TEST_F(Autosave, StartUpOffersNewerPlayBack) {
    ASSERT_TRUE(obj_save_checked(DEFAULT_SCENARIO_FILE, nullptr));
    written_minutes_ago(DEFAULT_SCENARIO_FILE, 60);
    const std::string loaded = scenario_bytes();
    // Six years without a Save, then the way out's autosave.
    sim_clock().sim_seconds = 6 * 365 * DAY - 3 * DAY;
    clock_update_calendar();
    std::strcpy(the_refinery()->scenario_name, "SIXYEARS");
    ASSERT_TRUE(autosave_now());
    const std::string six_years = scenario_bytes();
    const std::int64_t then = sim_clock().sim_seconds;

    struct Case {
        const char* what;
        int button;  // of the question, from 0
        bool carried_on;
    };
    const Case cases[] = {{"Carry On", 0, true}, {"No", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(obj_load_checked(DEFAULT_SCENARIO_FILE, nullptr), 1);
        sim_clock().sim_seconds = 0;
        std::string asked;
        look_once([] { return top_is(""); },
                  [&] {
                      asked = content_text(win_top(), 0, 32, (win_top()->x2 - win_top()->x1) / 8);
                      shoot(std::string("autosave_offer_") + c.what + ".png");
                  });
        click_ask_button(
            "Newer play than barhav.dat is kept in autosave.dat:\n"
            "Autosave of SIXYEARS, Dec 27, 1997  12:00am. Carry on from it?",
            {"Carry On", "No"}, c.button);
        EXPECT_EQ(autosave_offer_newer(DEFAULT_SCENARIO_FILE), c.carried_on);
        EXPECT_NE(asked.find("Newer play than barhav.dat is kept in autosave.dat:"),
                  std::string::npos)
            << asked;
        EXPECT_EQ(scenario_bytes().substr(SCENARIO_IMAGE_OFFSET),
                  (c.carried_on ? six_years : loaded).substr(SCENARIO_IMAGE_OFFSET));
        EXPECT_EQ(sim_clock().sim_seconds, c.carried_on ? then : 0);
        if (c.carried_on) {
            win_invalidate(screen_window);
            win_update();
            shoot("autosave_carried_on.png");
        }
    }
    char date[DATE_TEXT_BYTES];
    sim_clock().sim_seconds = then;
    clock_update_calendar();
    format_date(date, sizeof date);
    EXPECT_STREQ(date, "Dec 27, 1997");

    // Saved, then the way out a few minutes later: nothing to offer.
    ASSERT_TRUE(obj_save_checked(DEFAULT_SCENARIO_FILE, nullptr));
    written_minutes_ago(DEFAULT_SCENARIO_FILE, 5);
    sim_clock().sim_seconds += 600;
    ASSERT_TRUE(autosave_now());
    sim_clock().sim_seconds -= 600;
    key(KEY_ESC_);  // an answer for a question that must not come
    EXPECT_FALSE(autosave_offer_newer(DEFAULT_SCENARIO_FILE));
    EXPECT_FALSE(machine.script_empty()) << "nothing was asked";
    run();
}

// The browser hiding or leaving the page saves at once (the page may not
// come back), unless autosave is off or a recording plays; the request is
// never recorded.
TEST_F(Autosave, TheBrowserHidingThePageSavesNow) {
    control_hooks().page_hidden = &autosave_page_hidden;
    play_until(3600);
    menu_settings().autosave = 0;
    machine.push_key(BIOS_PAGE_HIDDEN);
    run();
    EXPECT_FALSE(fs::exists(AUTOSAVE_FILE)) << "off";
    menu_settings().autosave = 1;
    test::write_file("p.rec", test::RecordingBytes().key('x', 0).key('y', 400).bytes());
    ASSERT_TRUE(start_playback("p.rec"));
    machine.push_key(BIOS_PAGE_HIDDEN);
    machine.push_ticks(3);
    run();
    EXPECT_FALSE(fs::exists(AUTOSAVE_FILE)) << "a recording plays";
    stop_playback();

    key(18);  // Ctrl-R
    type("hide");
    key(KEY_ENTER_);
    machine.push_key(BIOS_PAGE_HIDDEN);
    key(18);
    run();
    EXPECT_EQ(header_of(AUTOSAVE_FILE), autosave_summary());
    EXPECT_FALSE(fs::exists("hide.rec")) << "nothing of it recorded: no file";
    control_hooks().page_hidden = nullptr;
}

// Options > Autosave lists On and Off, marked by the setting.
TEST_F(Autosave, TheOptionsMenuTurnsItOffAndOn) {
    bool looked = false;
    look_once([] { return saved_area_levels() == 2; },
              [&] {
                  EXPECT_TRUE(shows(64, 16 + 16 * 5 + 4, "Autosave", 15));
                  EXPECT_TRUE(shows(200, 100, "\x7fOn", 15));
                  shoot("menu_options_autosave.png");
                  looked = true;
              });
    // From Speed, the first entry that can be chosen: three down (two
    // since the arrows pass over Game Complexity).
    keys({0x1800, test::GREYED_DOWN_, KEY_DOWN_, KEY_DOWN_, KEY_ENTER_, KEY_DOWN_, KEY_ENTER_});
    run();
    EXPECT_TRUE(looked);
    EXPECT_EQ(menu_settings().autosave, 0);
    play_until(DAY);
    EXPECT_FALSE(fs::exists(AUTOSAVE_FILE));
    keys({0x1800, test::GREYED_DOWN_, KEY_DOWN_, KEY_DOWN_, KEY_ENTER_, KEY_ENTER_});
    run();
    EXPECT_EQ(menu_settings().autosave, 1);
    play_until(2 * DAY);
    EXPECT_TRUE(fs::exists(AUTOSAVE_FILE));
    EXPECT_EQ(saved_area_levels(), 0);
}

}  // namespace
}  // namespace bh
