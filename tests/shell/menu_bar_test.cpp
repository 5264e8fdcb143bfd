// The menu bar: its look, its titles and keys, and the commands of its menus.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "menu_fixture.h"
#include "sim/date_text.h"
#include "sim/history.h"
#include "sim/report_figures.h"
#include "sim/sim_hooks.h"
#include "support/recording_writer.h"
#include "system/rules.h"
#include "system/sound.h"
#include "unit_windows/news_log.h"

namespace bh {
namespace {

using test::KEY_DOWN_;
using test::KEY_ENTER_;
using test::KEY_ESC_;

// The File menu's row of an entry that stood at `row` under the first
// rules: Challenges (when its rule is on) stands after Load New.
int file_row(int row) {
    return row >= 4 && rule_on(RULE_CHALLENGES_ENTRY) ? row + 1 : row;
}

class MenuBar : public test::MenuTest {
   protected:
    // Whether the menu row `row` of a list at (x, y) with 8 pixels of space
    // shows `text` in `colour`.
    static bool row_shows(int x, int y, int row, const std::string& text, int colour = 0) {
        return shows(x + 8, y + 16 * row + 4, text, colour);
    }
    // Opens a menu with its Alt key, runs `look` while it is up, then Esc.
    void with_menu_open(int alt_key, std::function<bool()> ready, std::function<void()> look) {
        bool looked = false;
        look_once(ready, [&] {
            look();
            looked = true;
        });
        key(alt_key);
        key(KEY_ESC_);
        run();
        EXPECT_TRUE(looked);
    }
    static bool saved() { return saved_area_levels() > 0; }
    static std::string date_now() {
        char t[DATE_TEXT_BYTES];
        format_date_time(t, sizeof t);
        return t;
    }
};

TEST_F(MenuBar, TheBarShowsTheTitlesTheStatusBoxAndTheDate) {
    for (auto [x, text] : std::vector<std::pair<int, std::string>>{{8, " File "},
                                                                   {56, " Options "},
                                                                   {128, " Refinery "},
                                                                   {208, " Windows "},
                                                                   {280, " Pause "}})
        EXPECT_TRUE(shows(x, 4, text, 15)) << text;
    EXPECT_EQ(pixel(2, 8), 8);
    EXPECT_EQ(pixel(400, 8), 8) << "grey between the titles and the clock";
    EXPECT_EQ(pixel(640 - 288 + 3, 1), 8) << "the status box is grey while nothing records";
    EXPECT_TRUE(shows(640 - 176, 4, "Jan  1, 1992  12:00am", 15));
    EXPECT_EQ(pixel(639, 8), 8) << "one grey cell after the date";
}

TEST_F(MenuBar, TheClockHookRedrawsTheDateOnly) {
    sim_clock().sim_seconds = 9 * 3600 + 5 * 60;
    clock_update_calendar();
    sim_hooks().clock_changed();
    EXPECT_TRUE(screen_window->state & WS_REDRAW_CONTENT);
    EXPECT_FALSE(screen_window->state & WS_REPAINT);
    set_pixel(60, 8, 3);  // under " Options ": a content redraw leaves it alone
    win_update();
    EXPECT_TRUE(shows(640 - 176, 4, "Jan  1, 1992   9:05am", 15));
    EXPECT_EQ(pixel(639, 8), 8);
    EXPECT_EQ(pixel(60, 8), 3);
}

TEST_F(MenuBar, TheStatusBoxFollowsRecordingAndPlayback) {
    // Recording, started from the File menu.
    keys({0x2100, test::GREYED_DOWN_, KEY_DOWN_, KEY_DOWN_, KEY_DOWN_, KEY_DOWN_, KEY_DOWN_,
          KEY_DOWN_, KEY_ENTER_});
    type("take.rec");
    key(KEY_ENTER_);
    machine.push_ticks(1);
    run();
    ASSERT_TRUE(is_recording());
    EXPECT_TRUE(shows(640 - 288, 4, "Recording", 0));
    EXPECT_EQ(pixel(640 - 217, 1), 15);
    stop_recording();
    win_update();
    EXPECT_EQ(pixel(640 - 288 + 1, 1), 8);

    // Playback of a file that waits a long time before its one move.
    test::write_file("play.rec", test::RecordingBytes().move(100, 100, 3000).bytes());
    ASSERT_TRUE(start_playback("play.rec"));
    win_update();
    EXPECT_TRUE(shows(640 - 288, 4, "Playback", 0));
    EXPECT_EQ(pixel(640 - 225, 1), 15);
    EXPECT_EQ(pixel(640 - 223, 1), 8) << "the Playback box is a cell narrower";
    stop_playback();
}

TEST_F(MenuBar, MoneyLineFitsBeforeTheClock) {
    struct Case {
        double cash, profit;
        const char* line;
    };
    const Case cases[] = {
        {10e6, 0, "$10.0M +0/d"},
        {10e6, 99000, "$10.0M +99k/d"},  // the decimals go first
        {10e6, 412000, "$10.0M +412k"},  // none to give up: the "/d" goes
        {169.4e6, 99000, "$169M +99k/d"},
        {-1.5e6, -412000, "-$1.50M -412k"},  // then the "/d"
        {87, -5, "$87 -5/d"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(money_line(c.cash, c.profit), c.line);
    }
}

// Under today's rules the status box shows the cash and the day's profit
// while it shows nothing else; the first rules left it grey, and so does the
// end of a playback made under them.
TEST_F(MenuBar, TheStatusBoxShowsTheMoneyUnderTodaysRules) {
    const std::string line = money_line(history_cash(history()), profit_per_day());
    win_invalidate(screen_window);
    win_update();
    EXPECT_TRUE(shows(640 - 288, 4, line, 15)) << line;
    EXPECT_EQ(line, "$10.0M +0/d");

    set_rules_version(4);
    win_invalidate(screen_window);
    win_update();
    EXPECT_FALSE(shows(640 - 288, 4, line, 15));
    rules_reset();

    test::write_file("old.rec", test::RecordingBytes().rules(1 | 3 << 2).move(100, 100, 2).bytes());
    ASSERT_TRUE(start_playback("old.rec"));
    machine.push_ticks(10);
    run();
    ASSERT_FALSE(is_playing());
    win_invalidate(screen_window);
    win_update();
    EXPECT_FALSE(shows(640 - 288, 4, line, 15)) << "a version 4 recording's last picture";
    recorder_reset();
    win_invalidate(screen_window);
    win_update();
    EXPECT_TRUE(shows(640 - 288, 4, line, 15));
}

// Today a click on the money reaches the Money window's command; not the
// clock or the grey before it, and under older rules the box takes no click.
TEST_F(MenuBar, AClickOnTheMoneyOpensMoneyUnderTodaysRules) {
    static int opened = 0;
    opened = 0;
    menu_hooks().money = [] { ++opened; };
    win_invalidate(screen_window);
    win_update();
    for (const int x : {640 - 288, 640 - 180}) click(x, 8);
    run();
    EXPECT_EQ(opened, 2);
    click(640 - 176 + 8, 8);  // the clock
    click(640 - 290, 8);      // the grey before the box
    run();
    EXPECT_EQ(opened, 2);
    set_rules_version(8);
    click(640 - 288, 8);
    run();
    EXPECT_EQ(opened, 2);
    rules_reset();
    menu_hooks().money = nullptr;
}

struct TitleCase {
    int key;
    int title_x;
    int menu_x;
    const char* first;
};

TEST_F(MenuBar, AnAltKeyOpensTheSameMenuAsAClickOnItsTitle) {
    const TitleCase cases[] = {
        {0x2100, 8, 8, "About Barrelhaven"},
        {0x1800, 56, 56, "Auto-Bulldoze"},
        {0x1300, 128, 128, " Auto-Refine"},
        {0x1100, 208, 208, "Map"},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.first);
        for (bool by_key : {true, false}) {
            bool looked = false;
            look_once(saved, [&] {
                // The first entry is the current one (white on black) unless
                // it is disabled (colour 12).
                const bool disabled = std::strcmp(c.first, "Auto-Bulldoze") == 0;
                std::string first = c.first;
                if (first == " Auto-Refine") first[0] = 127;  // Auto-Refine is on
                EXPECT_TRUE(row_shows(c.menu_x, 16, 0, first, disabled ? 12 : 15));
                EXPECT_EQ(pixel(c.title_x + 1, 1), 15) << "the title shows pressed";
                looked = true;
            });
            if (by_key)
                key(c.key);
            else
                machine.push_mouse(MC_LEFT_PRESSED, 1, c.title_x + 4, 4);
            key(KEY_ESC_);
            run();
            EXPECT_TRUE(looked) << (by_key ? "key" : "click");
            EXPECT_EQ(saved_area_levels(), 0);
            EXPECT_EQ(pixel(c.title_x + 1, 1), 8) << "the title is plain again";
        }
    }
}

// Which File entries are enabled, and the recording entry's text, in each
// state of the recorder.
TEST_F(MenuBar, TheFileMenuEnablesTheRecordingEntriesByTheRecorderState) {
    struct Case {
        const char* name;
        int state;  // 0 idle, 1 recording, 2 playing
        const char* recording_text;
        int recording_colour, play_colour;
    };
    const Case cases[] = {
        {"idle", 0, "Make Recording    Ctrl-R", 0, 0},
        {"recording", 1, "Quit Recording    Ctrl-R", 0, 12},
        {"playing", 2, "Make Recording    Ctrl-R", 12, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.state == 1) {
            key(0x12);  // Ctrl-R
            type("r.rec");
            key(KEY_ENTER_);
            machine.push_ticks(1);
            run();
            ASSERT_TRUE(is_recording());
        } else if (c.state == 2) {
            test::write_file("p.rec", test::RecordingBytes().move(100, 100, 3000).bytes());
            ASSERT_TRUE(start_playback("p.rec"));
        }
        with_menu_open(0x2100, saved, [&] {
            EXPECT_TRUE(row_shows(8, 16, 1, "Print", 12));
            EXPECT_TRUE(row_shows(8, 16, 2, "Load Old", 0));
            // A playback plays under its own rules: this one's are the first.
            EXPECT_EQ(row_shows(8, 16, 4, "Challenges", 0), rule_on(RULE_CHALLENGES_ENTRY));
            EXPECT_TRUE(row_shows(8, 16, file_row(5), "Save As", 0));
            EXPECT_TRUE(row_shows(8, 16, file_row(6), c.recording_text, c.recording_colour));
            EXPECT_TRUE(row_shows(8, 16, file_row(7), "Play Recording    Ctrl-P", c.play_colour));
            EXPECT_TRUE(row_shows(8, 16, file_row(8), "Quit              Ctrl-X", 0));
        });
        if (is_recording()) stop_recording();
        if (is_playing()) stop_playback();
    }
}

// Speed list: each entry's speed choice and seconds per step, and where the
// check mark stands.
TEST_F(MenuBar, TheSpeedListSetsTheSpeedAndMarksTheOneInForce) {
    struct Case {
        int row;
        int choice;
        int seconds;
        int steps_per_tick;
    };
    const Case cases[] = {{1, 1, 1440, 0},
                          {2, 2, 720, 0},
                          {3, 18, 72, 0},
                          {4, SPEED_CHOICE_MAX, 180, MAX_STEPS_PER_TICK},
                          {0, 9, 180, 0}};
    int marked = 0;  // Normal at start
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        bool looked = false;
        look_once([] { return saved_area_levels() == 2; },
                  [&] {
                      for (int r = 0; r < 6; ++r) {
                          const int colour = r == 0 ? 15 : 0;  // the first row is current
                          EXPECT_EQ(char_at(200, 48 + 16 * r + 4, colour) == 127, r == marked)
                              << "row " << r;
                      }
                      looked = true;
                  });
        // Options > Speed, then the row.
        keys({0x1800, KEY_ENTER_});
        for (int i = 0; i < c.row; ++i) key(KEY_DOWN_);
        key(KEY_ENTER_);
        run();
        EXPECT_TRUE(looked);
        EXPECT_EQ(menu_settings().speed_choice, c.choice);
        EXPECT_EQ(sim_clock().seconds_per_step, c.seconds);
        EXPECT_EQ(sim_clock().steps_per_tick, c.steps_per_tick);
        EXPECT_EQ(sim_clock().clock_paused, 0);
        EXPECT_EQ(saved_area_levels(), 0);
        marked = c.row;
    }
}

// A recording made before Max existed took Pause as the fifth row: under the
// first rules it still does, and no row offers Max.
TEST_F(MenuBar, UnderTheFirstRulesTheSpeedListIsTheOldOne) {
    set_rules_version(RULES_FIRST);
    bool looked = false;
    look_once([] { return saved_area_levels() == 2; },
              [&] {
                  EXPECT_TRUE(shows(200, 48 + 16 * 4 + 4, " Pause", 0));
                  looked = true;
              });
    keys({0x1800, KEY_ENTER_, KEY_DOWN_, KEY_DOWN_, KEY_DOWN_, KEY_DOWN_, KEY_ENTER_});
    run();
    set_rules_version(RULES_NEWEST);
    EXPECT_TRUE(looked);
    EXPECT_EQ(menu_settings().paused, 1);
    EXPECT_NE(menu_settings().speed_choice, SPEED_CHOICE_MAX);
    EXPECT_EQ(sim_clock().steps_per_tick, 0);
}

// Under today's rules a speed picked while paused also resumes; under older
// ones the game stayed paused at the new speed.
TEST_F(MenuBar, PickingASpeedWhilePausedResumesUnderTodaysRules) {
    for (const int version : {RULES_NEWEST, 1}) {
        SCOPED_TRACE(version);
        set_rules_version(version);
        key(0x1900);  // Alt-P
        run();
        ASSERT_EQ(sim_clock().clock_paused, 1);
        keys({0x1800, KEY_ENTER_, KEY_DOWN_, KEY_ENTER_});  // Speed > Ultra
        run();
        EXPECT_EQ(sim_clock().seconds_per_step, 1440);
        const int paused = version == RULES_NEWEST ? 0 : 1;
        EXPECT_EQ(menu_settings().paused, paused);
        EXPECT_EQ(sim_clock().clock_paused, paused);
        if (paused) key(0x1900);
        run();
    }
    rules_reset();
}

// Options > Speed > " Pause" and the " Pause " title (and Alt-P) toggle the
// same flag; the clock follows it, also after a cancelled Speed list.
TEST_F(MenuBar, BothWaysOfPausingToggleOneFlag) {
    auto speed_pause = [&] { keys({0x1800, KEY_ENTER_, 0x4800, KEY_ENTER_}); };
    auto title = [&] { click(284, 4); };
    auto alt_p = [&] { key(0x1900); };
    const std::vector<std::pair<std::function<void()>, std::function<void()>>> orders = {
        {speed_pause, title}, {title, speed_pause}, {alt_p, speed_pause}, {speed_pause, alt_p}};
    for (const auto& [first, second] : orders) {
        first();
        run();
        EXPECT_EQ(menu_settings().paused, 1);
        EXPECT_EQ(sim_clock().clock_paused, 1);
        EXPECT_TRUE(shows(280, 4, " Pause ", 0)) << "the title looks pressed while paused";
        // A cancelled Speed list leaves the pause as it is.
        keys({0x1800, KEY_ENTER_, KEY_ESC_});
        run();
        EXPECT_EQ(sim_clock().clock_paused, 1);
        second();
        run();
        EXPECT_EQ(menu_settings().paused, 0);
        EXPECT_EQ(sim_clock().clock_paused, 0);
        EXPECT_TRUE(shows(280, 4, " Pause ", 15));
    }
}

// Options > Animation: " On" sets the flag; " Off" goes to the animation's
// own command once the Options list is put back. Sound stays disabled.
int g_anim_off_levels = -1;
TEST_F(MenuBar, AnimationOnSetsTheFlagAndOffReachesItsCommand) {
    bool looked = false;
    look_once([] { return saved_area_levels() == 1; },
              [&] {
                  EXPECT_TRUE(row_shows(56, 16, 1, "Sound", 12));
                  looked = true;
              });
    menu_hooks().anim_off = [] {
        g_anim_off_levels = saved_area_levels();
        menu_settings().animation = 0;
    };
    keys({0x1800, test::GREYED_DOWN_, KEY_DOWN_, KEY_ENTER_, KEY_DOWN_,
          KEY_ENTER_});  // Animation > Off
    run();
    EXPECT_TRUE(looked);
    EXPECT_EQ(g_anim_off_levels, 0);
    EXPECT_EQ(menu_settings().animation, 0);
    keys({0x1800, test::GREYED_DOWN_, KEY_DOWN_, KEY_ENTER_, KEY_ENTER_});  // Animation > On
    run();
    EXPECT_EQ(menu_settings().animation, 1);
    EXPECT_EQ(saved_area_levels(), 0);
}

// With a sound output the Sound entry is enabled, and the first entry that
// can be chosen; its list switches the beeps and alarms: Off is silence.
TEST_F(MenuBar, WithSoundTheSoundListSwitchesItOnAndOff) {
    menu_settings().sound_available = 1;
    auto beeps_now = [&] {
        const std::size_t before = machine.beeps().size();
        sound_beep();
        sound_alarm();
        return machine.beeps().size() - before;
    };
    bool looked = false;
    look_once([] { return saved_area_levels() == 2; },
              [&] {
                  EXPECT_TRUE(row_shows(56, 16, 1, "Sound", 15)) << "enabled and current";
                  EXPECT_TRUE(row_shows(192, 32, 0, "\x7fOn", 15));
                  EXPECT_TRUE(row_shows(192, 32, 1, " Off", 0));
                  shoot("menu_options_sound.png");
                  looked = true;
              });
    keys({0x1800, KEY_ENTER_, KEY_DOWN_, KEY_ENTER_});  // Sound > Off
    run();
    EXPECT_TRUE(looked);
    EXPECT_EQ(menu_settings().sound, 0);
    EXPECT_EQ(beeps_now(), 0u);
    // Sound opened again: " Off", in force, is ticked, as the other lists do.
    bool ticked = false;
    look_once([] { return saved_area_levels() == 2; },
              [&] {
                  EXPECT_TRUE(row_shows(192, 32, 0, " On", 15));
                  EXPECT_TRUE(row_shows(192, 32, 1, "\x7fOff", 0));
                  shoot("menu_sound_off_ticked.png");
                  ticked = true;
              });
    keys({0x1800, KEY_ENTER_, KEY_ENTER_});  // Sound > On
    run();
    EXPECT_TRUE(ticked);
    EXPECT_EQ(menu_settings().sound, 1);
    EXPECT_EQ(beeps_now(), 1u + 2 * ALARM_PAIRS);
    EXPECT_EQ(saved_area_levels(), 0);
}

TEST_F(MenuBar, AutoRefineTogglesTheRecordAndRepaintsEveryWindow) {
    const int start = the_refinery()->auto_refine;
    for (int expected : {start ? 0 : 1, start}) {
        const int before = the_refinery()->auto_refine;
        bool looked = false;
        look_once(saved, [&] {
            EXPECT_EQ(char_at(136, 20, 15) == 127, before != 0) << "the mark shows the state";
            looked = true;
        });
        pick(128, 140, 16 + 8);
        run();
        EXPECT_TRUE(looked);
        EXPECT_EQ(the_refinery()->auto_refine, expected);
        EXPECT_EQ(saved_area_levels(), 0);
    }
}

// Commands whose windows come later: each slot gets its place, and while it
// is null the menu only puts back what it saved.
struct Called {
    int which = -1;
    int x = 0, y = 0, extra = 0;
    int levels_saved = 0;
};
Called g_called;
void note0(int which) {
    g_called = Called{which, 0, 0, 0, saved_area_levels()};
}

TEST_F(MenuBar, RefineryCommandsReachTheirSlotsAndNullSlotsOnlyRestore) {
    struct Case {
        const char* name;
        std::vector<int> keys;  // after Alt-R
        int which;
        int x, y, extra;
        int levels_saved;  // when the slot runs
    };
    const Case cases[] = {
        {"sales forecast", {KEY_DOWN_, KEY_ENTER_}, 1, 0, 0, 0, 0},
        {"product specifications", {KEY_DOWN_, KEY_DOWN_, KEY_ENTER_}, 2, 0, 0, 0, 0},
        {"feedstock", {KEY_DOWN_, KEY_DOWN_, KEY_DOWN_, KEY_ENTER_}, 3, 0, 0, 0, 0},
        {"crude selection",
         {KEY_DOWN_, KEY_DOWN_, KEY_DOWN_, KEY_DOWN_, KEY_ENTER_, KEY_ENTER_},
         4,
         400,
         80,
         2,
         2},
        {"blender recipes",
         {KEY_DOWN_, KEY_DOWN_, KEY_DOWN_, KEY_DOWN_, KEY_ENTER_, KEY_DOWN_, KEY_ENTER_},
         5,
         0,
         0,
         0,
         2},
        {"evaluation", {0x4800, 0x4800, 0x4800, KEY_ENTER_}, 6, 280, 96, 2, 1},
        {"budget", {0x4800, 0x4800, KEY_ENTER_}, 7, 280, 112, 2, 1},
        {"events on", {0x4800, KEY_ENTER_, KEY_ENTER_}, 8, 0, 0, 0, 0},
        {"events off", {0x4800, KEY_ENTER_, KEY_DOWN_, KEY_ENTER_}, 9, 0, 0, 0, 0},
    };
    MenuHooks& h = menu_hooks();
    for (bool filled : {true, false}) {
        if (filled) {
            h.sales_forecast = [] { note0(1); };
            h.product_specifications = [] { note0(2); };
            h.feedstock_supply = [] { note0(3); };
            h.crude_selection = [](Window*, int x, int y, int f) {
                g_called = Called{4, x, y, f, saved_area_levels()};
            };
            h.blender_recipes = [] { note0(5); };
            h.evaluation = [](Window*, int x, int y, int l) {
                g_called = Called{6, x, y, l, saved_area_levels()};
            };
            h.budget = [](Window*, int x, int y, int l) {
                g_called = Called{7, x, y, l, saved_area_levels()};
            };
            h.events_on = [] { note0(8); };
            h.events_off = [] { note0(9); };
        } else {
            h = MenuHooks{};
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (filled ? " (filled)" : " (null)"));
            g_called = Called{};
            const std::vector<std::uint8_t> before = snapshot();
            key(0x1300);
            for (int k : c.keys) key(k);
            run();
            EXPECT_EQ(saved_area_levels(), 0);
            EXPECT_TRUE(snapshot() == before) << "the screen is as it was";
            if (!filled) {
                EXPECT_EQ(g_called.which, -1);
                continue;
            }
            EXPECT_EQ(g_called.which, c.which);
            EXPECT_EQ(g_called.x, c.x);
            EXPECT_EQ(g_called.y, c.y);
            EXPECT_EQ(g_called.extra, c.extra);
            EXPECT_EQ(g_called.levels_saved, c.levels_saved);
        }
    }
}

// Up from the Operating Plan list's first entry reaches the Advisor, its
// last; a recording made before there was one never could, and under the
// first rules still cannot.
TEST_F(MenuBar, TheAdvisorIsTheLastPlanEntryUnderTodaysRulesOnly) {
    static int opened = 0;
    menu_hooks().advisor = [] { ++opened; };
    for (const int rules : {RULES_NEWEST, RULES_FIRST}) {
        opened = 0;
        set_rules_version(rules);
        keys({0x1300, KEY_DOWN_, KEY_DOWN_, KEY_DOWN_, KEY_DOWN_, KEY_ENTER_, 0x4800, KEY_ENTER_});
        run();
        EXPECT_EQ(opened, rules == RULES_NEWEST ? 1 : 0);
        EXPECT_EQ(saved_area_levels(), 0);
    }
    set_rules_version(RULES_NEWEST);
}

TEST_F(MenuBar, TheUnitListOpensTheFirstUnitShowingThatPicture) {
    // Entry k opens the first unit whose picture is k + 1.
    std::vector<Ref<Unit>> first(14);
    for (Ref<Unit> u = the_refinery()->units; u; u = get(u)->next) {
        const int p = get(u)->picture;
        if (p >= 1 && p <= 13 && !first[static_cast<std::size_t>(p)])
            first[static_cast<std::size_t>(p)] = u;
    }
    auto choose = [&](int k) {
        keys({0x1100, KEY_DOWN_, KEY_DOWN_, KEY_ENTER_});
        for (int i = 0; i < k; ++i) key(KEY_DOWN_);
        key(KEY_ENTER_);
        run();
    };
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        const Window* top_before = win_top();
        choose(k);
        const Ref<Unit> want = first[static_cast<std::size_t>(k + 1)];
        if (want) {
            ASSERT_TRUE(win_top()->title);
            EXPECT_STREQ(win_top()->title, text(get(want)->name));
        } else {
            EXPECT_EQ(win_top(), top_before);
        }
        EXPECT_EQ(saved_area_levels(), 0);
        close_all_unit_windows();
        win_update();
    }
    // With no unit showing the sulfur plant's picture, its entry does nothing.
    for (Ref<Unit> u = the_refinery()->units; u; u = get(u)->next)
        if (get(u)->picture == 10) get(u)->picture = 99;
    const Window* top_before = win_top();
    choose(9);
    EXPECT_EQ(win_top(), top_before);
}

// Under today's rules Windows > News follows Unit; under older ones that row
// is the greyed Close, as it was. An unseen line puts a red mark after the
// titles, and a click on the mark opens the list too.
TEST_F(MenuBar, NewsIsAWindowsEntryAndAnUnseenLineIsMarked) {
    auto marked = [] {
        for (int y = 0; y < 16; ++y)
            for (int x = 336; x < 352; ++x)
                if (pixel(x, y) == 4) return true;
        return false;
    };
    for (const int rules : {RULES_NEWEST, RULE_ROWS[RULE_NEWS_LOG].version - 1}) {
        SCOPED_TRACE(rules);
        set_rules_version(rules);
        pick(208, 220, 16 + 16 * 3 + 8);
        run();
        EXPECT_EQ(window_titled("News") != nullptr, rules == RULES_NEWEST);
        EXPECT_EQ(saved_area_levels(), 0);
        if (Window* w = window_titled("News")) win_send(w, MSG_CLOSE, 0, 0);
        win_update();
    }
    set_rules_version(RULES_NEWEST);
    news_hooks().changed = &menu_bar_clock_changed;  // as start-up does
    EXPECT_FALSE(marked());
    news_add("Fire has broken out in the Crude Unit", nullptr, 0);
    win_update();
    EXPECT_TRUE(marked());
    click(344, 8);
    run();
    EXPECT_TRUE(top_is("News"));
    EXPECT_FALSE(marked());
    news_hooks() = NewsHooks{};
}

TEST_F(MenuBar, MapAndEditRaiseTheirViews) {
    const std::string unit = open_a_unit_window();
    pick(208, 220, 16 + 8);
    run();
    EXPECT_TRUE(top_is("Barrelhaven Map"));
    pick(208, 220, 32 + 8);
    run();
    EXPECT_TRUE(top_is("Barrelhaven Edit"));
    EXPECT_EQ(saved_area_levels(), 0);
}

TEST_F(MenuBar, LoadNewBuildsAFreshScenarioAndRebuildsTheViews) {
    const std::string fresh = scenario_bytes();
    the_refinery()->auto_refine = 0;
    std::strcpy(the_refinery()->scenario_name, "OLD");
    ASSERT_NE(scenario_bytes(), fresh);
    const std::string unit = open_a_unit_window();
    pick(8, 20, 16 + 16 * 3 + 8);
    // The changed refinery is thrown away only when the player says so.
    click_ask_button(
        "The refinery has changed since it was saved.\nStart a new refinery without saving it?",
        {"Load New", "Cancel"}, 0);
    run();
    EXPECT_TRUE(scenario_bytes() == fresh);
    EXPECT_FALSE(window_titled(unit)) << "the unit windows close first";
    EXPECT_TRUE(top_is("Barrelhaven Edit")) << "the views are made afresh";
    EXPECT_TRUE(window_titled("Barrelhaven Map"));
}

// Under today's rules the new refinery starts on 1 January 1992; under
// older ones it carried on at the old one's date.
TEST_F(MenuBar, LoadNewStartsOnTheFirstDayUnderTodaysRules) {
    for (const int version : {RULES_NEWEST, 1}) {
        SCOPED_TRACE(version);
        set_rules_version(version);
        sim_clock().sim_seconds = 3 * 365 * 86400;
        clock_update_calendar();
        scenario_mark_saved();
        pick(8, 20, 16 + 16 * 3 + 8);
        run();
        EXPECT_EQ(sim_clock().sim_seconds, version == RULES_NEWEST ? 0 : 3 * 365 * 86400);
        EXPECT_EQ(sim_clock().clock_year, version == RULES_NEWEST ? 1992 : 1994);
    }
    rules_reset();
}

TEST_F(MenuBar, SaveWritesBarhavDat) {
    const std::string unit = open_a_unit_window();
    pick(8, 20, 16 + 16 * file_row(4) + 8);
    run();
    EXPECT_EQ(test::read_file("barhav.dat"), scenario_bytes());
    EXPECT_FALSE(window_titled(unit)) << "the unit windows close first";
}

TEST_F(MenuBar, AFailedSaveIsReportedAndPlayGoesOn) {
    std::filesystem::create_directory("barhav.dat");
    bool told = false;
    look_once(
        [] { return win_top() && win_top()->handler && top_is(""); },
        [&] {
            const Window* t = win_top();
            told = content_text(t, 0, 32, (t->x2 - t->x1) / 8).find("Cannot save barhav.dat: ") !=
                   std::string::npos;
            shoot("save_failed.png");
        });
    pick(8, 20, 16 + 16 * file_row(4) + 8);
    key(KEY_ESC_);
    run();
    EXPECT_TRUE(told);
    EXPECT_TRUE(std::filesystem::is_directory("barhav.dat"));
    // The game runs on: the clock still steps.
    const auto seconds = sim_clock().sim_seconds;
    machine.push_ticks(20);
    run();
    for (int i = 0; i < 20; ++i) main_loop_turn();
    EXPECT_GT(sim_clock().sim_seconds, seconds);
}

TEST_F(MenuBar, QuitEndsTheProgram) {
    pick(8, 20, 16 + 16 * file_row(8) + 8);
    machine.set_exit_throws(true);
    ::testing::internal::CaptureStdout();
    EXPECT_THROW(run(), HostExit);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\nEnd Barrelhaven\n");
}

// Quit, Load New and Load Old ask once before they throw away a scenario
// that changed since it was saved or loaded (anything a save would write, or
// the clock moved on), and go on only when told; a scenario as saved, or one
// whose only change is an open unit window, goes without a question; and
// under the first rules nothing is asked.
TEST_F(MenuBar, ThrowingAwayChangedWorkAsksFirst) {
    enum Answer { NOT_ASKED, GO, CANCEL };
    struct Case {
        const char* name;
        int row;  // of the File menu
        std::function<void()> change;
        int rules;
        Answer answer;
        bool thrown_away;
    };
    const auto store_change = [] { the_refinery()->auto_refine = 0; };
    const auto clock_change = [] { sim_clock().sim_seconds += 180; };
    const auto window_only = [] { open_a_unit_window(); };
    const auto nothing = [] {};
    constexpr int QUIT = 8, LOAD_NEW = 3, LOAD_OLD = 2;
    const Case cases[] = {
        {"Quit, nothing changed", QUIT, nothing, RULES_NEWEST, NOT_ASKED, true},
        {"Quit, only a unit window open", QUIT, window_only, RULES_NEWEST, NOT_ASKED, true},
        {"Quit, the store changed, Cancel", QUIT, store_change, RULES_NEWEST, CANCEL, false},
        {"Quit, the clock moved on, Cancel", QUIT, clock_change, RULES_NEWEST, CANCEL, false},
        {"Quit, the store changed, Quit", QUIT, store_change, RULES_NEWEST, GO, true},
        {"Quit, first rules", QUIT, store_change, RULES_FIRST, NOT_ASKED, true},
        {"Load New, Cancel", LOAD_NEW, store_change, RULES_NEWEST, CANCEL, false},
        {"Load New, Load New", LOAD_NEW, store_change, RULES_NEWEST, GO, true},
        {"Load New, first rules", LOAD_NEW, store_change, RULES_FIRST, NOT_ASKED, true},
        {"Load Old, Cancel", LOAD_OLD, store_change, RULES_NEWEST, CANCEL, false},
        {"Load Old, Load Old", LOAD_OLD, store_change, RULES_NEWEST, GO, true},
        {"Load Old, nothing changed", LOAD_OLD, nothing, RULES_NEWEST, NOT_ASKED, true},
    };
    const std::string question = "The refinery has changed since it was saved.\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        new_scenario();
        the_refinery()->scenario_summary[0] = 'S';  // tells other.dat from the running one
        ASSERT_TRUE(obj_save_checked("other.dat", nullptr));
        new_scenario();
        views_rebuild();
        sim_clock().clock_paused = 1;  // only the case moves the clock
        scenario_mark_saved();
        c.change();
        set_rules_version(c.rules);
        const std::string before = scenario_bytes();

        pick(8, 20, 16 + 16 * file_row(c.row) + 8);
        if (c.row == LOAD_OLD) key(KEY_ENTER_);  // other.dat, the only file listed
        if (c.answer != NOT_ASKED) {
            const int button = c.answer == GO ? 0 : 1;
            if (c.row == QUIT)
                click_ask_button(question + "Quit? Autosave keeps it in autosave.dat.",
                                 {"Quit", "Cancel"}, button);
            else if (c.row == LOAD_NEW)
                click_ask_button(question + "Start a new refinery without saving it?",
                                 {"Load New", "Cancel"}, button);
            else
                click_ask_button(question + "Load other.dat without saving it?",
                                 {"Load Old", "Cancel"}, button);
        }
        bool quit = false;
        std::string stalled;
        testing::internal::CaptureStdout();
        try {
            run();
        } catch (const HostExit&) {
            quit = true;
        } catch (const HeadlessStall& e) {
            stalled = e.what();
        }
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(stalled, "") << "a question that was not to be asked waits";
        set_rules_version(RULES_NEWEST);
        if (quit) {
            // Quitting put the machine back: take the timer and the mouse again.
            timer_install();
            mouse_install();
            recorder_install();
            while (!machine.script_empty()) machine.idle();
        }
        if (c.row == QUIT) {
            EXPECT_EQ(quit, c.thrown_away);
        } else {
            EXPECT_FALSE(quit);
            EXPECT_EQ(scenario_bytes() != before, c.thrown_away);
        }
        close_all_unit_windows();
        while (win_top() && win_top() != edit_view && win_top() != map_view &&
               win_top() != background_window)
            win_close(win_top());
        std::filesystem::remove("other.dat");
    }
}

// The Quit question says what becomes of the work: with autosave on it goes
// to autosave.dat on the way out; with autosave off it is lost.
TEST_F(MenuBar, TheQuitQuestionSaysWhatBecomesOfTheWork) {
    for (const int autosave : {1, 0}) {
        SCOPED_TRACE(autosave);
        menu_settings().autosave = autosave;
        sim_clock().sim_seconds += 180;  // the work changed
        bool looked = false;
        look_once(
            [] { return win_top() && win_top()->flags & WF_MODAL; },
            [&] {
                const Window* q = win_top();
                const std::string second = autosave ? "Quit? Autosave keeps it in autosave.dat."
                                                    : "Quit without saving it?";
                EXPECT_EQ(content_text(q, ((416 / 8 - static_cast<int>(second.size())) / 2) * 8, 44,
                                       static_cast<int>(second.size())),
                          second);
                looked = true;
            });
        pick(8, 20, 16 + 16 * file_row(8) + 8);  // Quit
        key(KEY_ESC_);
        run();
        EXPECT_TRUE(looked);
    }
    menu_settings().autosave = 1;
}

TEST_F(MenuBar, AboutShowsItsLines) {
    bool looked = false;
    look_once([] { return top_is("About Barrelhaven"); },
              [&] {
                  const Window* w = win_top();
                  EXPECT_EQ(w->x2 - w->x1, 480);
                  EXPECT_EQ(w->y2 - w->y1, 144 + 16);
                  // Text stands on whole bytes: centred x values are taken down to 8.
                  EXPECT_EQ(content_text(w, ((480 - 88) / 2) & ~7, 20, 11), "Barrelhaven");
                  EXPECT_EQ(content_text(w, ((480 - 344) / 2) & ~7, 68, 43),
                            "Created for DRAVOLT by the people at KELPO.");
                  EXPECT_EQ(content_text(w, 24, 100, 54),
                            "This is a prototype game.  Not all parts are complete.");
                  shoot("about.png");
                  looked = true;
              });
    keys({0x2100, KEY_ENTER_, KEY_ESC_});
    run();
    EXPECT_TRUE(looked);
    EXPECT_FALSE(top_is("About Barrelhaven"));
}

}  // namespace
}  // namespace bh

namespace bh {
namespace {

// Every menu and the lists that open from it, as the player sees them (with
// BH_SHOTS_DIR set the pictures are written there), with their places checked.
TEST_F(MenuBar, EachMenuAndItsListsStandWhereTheyBelong) {
    struct Case {
        const char* shot;
        std::vector<int> keys;  // the last list is up after these
        int x, y;               // where its text starts
        const char* text;       // its first row (current, so white)
    };
    const Case cases[] = {
        {"menu_file.png", {0x2100}, 16, 20, "About Barrelhaven"},
        {"menu_options.png", {0x1800}, 64, 52, "Speed"},
        {"menu_options_speed.png", {0x1800, KEY_ENTER_}, 200, 52, "\x7fNormal"},
        {"menu_options_animation.png",
         {0x1800, test::GREYED_DOWN_, KEY_DOWN_, KEY_ENTER_},
         200,
         84,
         "\x7fOn"},
        {"menu_options_autosave.png",
         {0x1800, test::GREYED_DOWN_, KEY_DOWN_, KEY_DOWN_, KEY_ENTER_},
         200,
         100,
         "\x7fOn"},
        {"menu_refinery.png",
         {0x1300},
         136,
         20,
         "\x7f"
         "Auto-Refine"},
        {"menu_refinery_plan.png",
         {0x1300, 0x4800, 0x4800, 0x4800, 0x4800, KEY_ENTER_},
         288,
         84,
         "Crude Selection"},
        {"menu_refinery_events.png", {0x1300, 0x4800, KEY_ENTER_}, 288, 132, " On"},
        {"menu_windows.png", {0x1100}, 216, 20, "Map"},
        {"menu_windows_unit.png",
         {0x1100, KEY_DOWN_, KEY_DOWN_, KEY_ENTER_},
         288,
         52,
         " Crude Unit "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        const int depth = static_cast<int>(std::count(c.keys.begin(), c.keys.end(), KEY_ENTER_));
        bool looked = false;
        look_once([&] { return saved_area_levels() > depth; },
                  [&] {
                      EXPECT_TRUE(shows(c.x, c.y, c.text, 15));
                      shoot(c.shot);
                      looked = true;
                  });
        for (int k : c.keys) key(k);
        for (int i = 0; i <= depth; ++i) key(KEY_ESC_);
        run();
        EXPECT_TRUE(looked);
        EXPECT_EQ(saved_area_levels(), 0);
    }
}

// Under today's rules the stops at a date stand between Max and Pause; one is
// ticked beside the speed while it waits ahead, and picked again it goes.
TEST_F(MenuBar, TheSpeedListOffersToPauseAtTheEndOfADayMonthOrYear) {
    struct Case {
        int row;
        std::int16_t pause_at;
    };
    const Case cases[] = {
        {5, PAUSE_AT_DAY}, {6, PAUSE_AT_MONTH}, {7, PAUSE_AT_YEAR}, {7, PAUSE_AT_NONE}};
    int ticked = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        bool looked = false;
        look_once(
            [] { return saved_area_levels() == 2; },
            [&] {
                EXPECT_TRUE(row_shows(200, 48, 5, "Pause at Day's End", 0));
                EXPECT_TRUE(row_shows(200, 48, 6, "Pause at Month's End", 0));
                EXPECT_TRUE(row_shows(200, 48, 7, "Pause at Year's End", 0));
                EXPECT_TRUE(row_shows(192, 48, 8, " Pause", 0));
                for (int r = 0; r < 9; ++r) {
                    const int colour = r == 0 ? 15 : 0;
                    EXPECT_EQ(char_at(200, 48 + 16 * r + 4, colour) == 127, r == 0 || r == ticked)
                        << "row " << r;
                }
                if (c.row == 6) shoot("speed_pause_at.png");
                looked = true;
            });
        keys({0x1800, KEY_ENTER_});
        for (int i = 0; i < c.row; ++i) key(KEY_DOWN_);
        key(KEY_ENTER_);
        run();
        EXPECT_TRUE(looked);
        EXPECT_EQ(sim_clock().pause_at, c.pause_at);
        EXPECT_EQ(menu_settings().speed_choice, SPEED_CHOICE_NORMAL) << "the speed stays";
        EXPECT_EQ(menu_settings().paused, 0);
        ticked = c.pause_at == PAUSE_AT_NONE ? -1 : c.row;
    }
    // Up from Normal still reaches Pause.
    keys({0x1800, KEY_ENTER_, 0x4800, KEY_ENTER_});
    run();
    EXPECT_EQ(menu_settings().paused, 1);
}

TEST_F(MenuBar, OlderRulesHaveNoStopsAtADate) {
    set_rules_version(6);
    keys({0x1800, KEY_ENTER_, KEY_DOWN_, KEY_DOWN_, KEY_DOWN_, KEY_DOWN_, KEY_DOWN_, KEY_ENTER_});
    run();
    rules_reset();
    EXPECT_EQ(menu_settings().paused, 1) << "the sixth row is Pause";
    EXPECT_EQ(sim_clock().pause_at, PAUSE_AT_NONE);
}

// The clock stopping itself at the date pauses the game as Pause does: the
// title shows pressed, and Pause (or a speed) resumes it.
TEST_F(MenuBar, AClockStoppedAtADateIsPausedAsPauseDoes) {
    clock_set_stopped_handler(&menu_bar_clock_stopped);
    sim_clock().pause_at = PAUSE_AT_DAY;
    machine.push_ticks(5000);  // past the 480 steps of a day at Normal speed
    run();
    EXPECT_EQ(sim_clock().sim_seconds, 86400);
    EXPECT_EQ(menu_settings().paused, 1);
    EXPECT_EQ(date_now(), "Jan  2, 1992  12:00am");
    EXPECT_TRUE(shows(280, 4, " Pause ", 0)) << "pressed: black on white";
    key(0x1900);  // Alt-P
    machine.push_ticks(20);
    run();
    EXPECT_EQ(menu_settings().paused, 0);
    EXPECT_GT(sim_clock().sim_seconds, 86400);
    clock_set_stopped_handler(nullptr);
}

// The clock's name under a still pointer: the full date and the speed, the
// pause and a stop waiting ahead; nothing off the clock.
TEST_F(MenuBar, TheClocksNameIsTheFullDateAndTheSpeed) {
    const int x = 640 - 176 + 8, y = 8;
    EXPECT_EQ(menu_bar_tip(x, y), "Wednesday, 1 January 1992; Normal speed");
    EXPECT_EQ(menu_bar_tip(640 - 176 - 1, y), "");
    EXPECT_EQ(menu_bar_tip(x, 16), "");
    EXPECT_EQ(menu_bar_tip(639, 15), "Wednesday, 1 January 1992; Normal speed");
    sim_clock().sim_seconds = 59 * 86400 + 7200;  // 29 February 1992
    clock_update_calendar();
    menu_settings().speed_choice = SPEED_CHOICE_MAX;
    sim_clock().pause_at = PAUSE_AT_MONTH;
    EXPECT_EQ(menu_bar_tip(x, y),
              "Saturday, 29 February 1992; Max speed, pausing at the month's end");
    menu_settings().paused = 1;
    EXPECT_EQ(menu_bar_tip(x, y),
              "Saturday, 29 February 1992; paused (Max speed, to the month's end)");
    sim_clock().pause_at = PAUSE_AT_NONE;
    menu_settings().speed_choice = SPEED_CHOICE_ULTRA;
    EXPECT_EQ(menu_bar_tip(x, y), "Saturday, 29 February 1992; paused (Ultra speed)");
}

}  // namespace
}  // namespace bh
