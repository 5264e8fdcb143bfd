// External events: when accidents come, what they draw and put back, and the
// "Accident Report" windows.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <tuple>

#include "anim_fixture.h"
#include "base/random.h"
#include "record/recorder.h"
#include "sim/clock.h"
#include "support/recording_writer.h"
#include "system/rules.h"
#include "system/sound.h"
#include "unit_windows/news_log.h"

namespace bh::test {
namespace {

class Accidents : public AnimTest {
   protected:
    void TearDown() override {
        recorder_reset();
        AnimTest::TearDown();
    }
    // The step at which the next accident starts (its first step), running
    // the event routine alone; -1 when none starts within `limit` steps.
    static int steps_to_next_accident(int limit) {
        for (int i = 1; i <= limit; ++i) {
            const bool resting = event_state().steps_left == ACCIDENT_STEPS;
            event_step();
            if (resting && event_state().steps_left == ACCIDENT_STEPS - 1) return i;
        }
        return -1;
    }
    static void close_reports() {
        while (event_state().report_open && win_top()) win_send(win_top(), MSG_CLOSE, 0, 0);
        win_update();
    }
    static bool flame(int tile) { return tile >= 821 && tile <= 828; }
    // Report windows on the stack (a closed one leaves it at the next repaint).
    static int reports_on_screen() {
        win_update();
        int reports = 0;
        for (Window* w = background_window; w; w = w->next)
            if (w->title && std::strcmp(w->title, "Accident Report") == 0)
                ++reports;
        return reports;
    }
    static int colour_of_tile16(unsigned tile, int x, int y) {
        const std::uint8_t* t = picture_tiles16.tile(tile, 128);
        int c = 0;
        for (int p = 0; p < 4; ++p)
            if ((t[32 * p + 2 * y + x / 8] >> (7 - x % 8)) & 1) c |= 1 << p;
        return c;
    }
};

TEST_F(Accidents, FirstAccidentIsTheCrudeUnitFireAfter540TimerEvents) {
    menu_settings().speed_choice = SPEED_CHOICE_NORMAL;
    anim_defaults();  // the count at 9
    events_on();
    for (int i = 0; i < 539; ++i) anim_tick();
    EXPECT_EQ(event_state().report_open, 0);
    EXPECT_FALSE(flame(cell(896, 560)));
    anim_tick();
    EXPECT_EQ(event_state().report_open, 1);
    EXPECT_STREQ(ticker_pending, "Fire has broken out in the Crude Unit");
    EXPECT_TRUE(flame(cell(896, 560)));
    EXPECT_TRUE(flame(cell(912, 560)));
    win_update();
    EXPECT_STREQ(top_title(), "Accident Report");
}

// The alarm sounds at an accident's first step, also when the report of an
// earlier one is still open; Options > Sound > Off silences it.
TEST_F(Accidents, AnAccidentSoundsTheAlarmOnceAtItsStart) {
    auto alarm_tones = [&] {
        int n = 0;
        for (const HeadlessHost::Beep& b : machine.beeps())
            n += (b.hz == ALARM_HIGH_HZ || b.hz == ALARM_LOW_HZ) && b.ms == ALARM_TONE_MS;
        return n;
    };
    menu_settings().speed_choice = SPEED_CHOICE_NORMAL;  // at Ultra a report waits
    events_on();
    event_state().countdown = 1;
    event_step();
    EXPECT_EQ(event_state().report_open, 1);
    EXPECT_EQ(alarm_tones(), 2 * ALARM_PAIRS);
    EXPECT_EQ(machine.beeps().size(), 6u) << "three falling pairs, nothing else";
    EXPECT_EQ(machine.beeps()[0].hz, ALARM_HIGH_HZ);
    EXPECT_EQ(machine.beeps()[1].hz, ALARM_LOW_HZ);
    for (int i = 0; i < ACCIDENT_STEPS - 1; ++i) event_step();
    EXPECT_EQ(alarm_tones(), 2 * ALARM_PAIRS) << "once for the whole accident";

    event_state().countdown = 1;  // the next one, its report still open
    event_step();
    EXPECT_EQ(alarm_tones(), 4 * ALARM_PAIRS);
    for (int i = 0; i < ACCIDENT_STEPS - 1; ++i) event_step();

    sound_set_on(false);
    event_state().countdown = 1;
    event_step();
    EXPECT_EQ(alarm_tones(), 4 * ALARM_PAIRS) << "sound off is silence";
}

// At Max speed a timer tick runs many simulated steps and the pictures stand
// still; under today's rules the accidents keep to simulated time all the
// same: one event step a simulated step, so the same accidents come at the
// same simulated moments as at Normal speed. Under older rules none came.
TEST_F(Accidents, AtMaxTheyKeepToSimulatedTime) {
    constexpr int STEPS = 97 * 60;
    auto run = [&](bool at_max, int rules) {
        set_rules_version(rules);
        const std::size_t beeps = machine.beeps().size();
        random_seed(11);
        events_on();
        if (at_max) {
            menu_settings().speed_choice = SPEED_CHOICE_MAX;
            sim_clock().steps_per_tick = 97;
            for (int i = 0; i < STEPS / 97; ++i) anim_tick();
        } else {
            for (int i = 0; i < STEPS; ++i) event_step();
        }
        const EventState s = event_state();
        close_reports();
        rules_reset();
        return std::tuple{s.countdown, s.event, s.steps_left, s.flame_phase,
                          machine.beeps().size() - beeps};
    };
    const auto normal = run(false, RULES_NEWEST);
    EXPECT_GT(std::get<4>(normal), 2u * ALARM_PAIRS) << "more than one accident in the span";
    EXPECT_EQ(run(true, RULES_NEWEST), normal);
    // A whole Max tick (six simulated days, several accidents) sounds one
    // alarm, not one an accident.
    random_seed(11);
    events_on();
    menu_settings().speed_choice = SPEED_CHOICE_MAX;
    sim_clock().steps_per_tick = MAX_STEPS_PER_TICK;
    const std::size_t before = machine.beeps().size();
    for (int i = 0; i < 3; ++i) anim_tick();
    EXPECT_EQ(machine.beeps().size() - before, 3u * 2 * ALARM_PAIRS);
    close_reports();
    const auto old = run(true, 1);
    EXPECT_EQ(std::get<0>(old), 60) << "under older rules Max held the accidents";
    EXPECT_EQ(std::get<4>(old), 0u);
}

TEST_F(Accidents, DuringPlaybackTheyComeInAFixedOrder180StepsApart) {
    write_file(dir / "p.rec", RecordingBytes().key('x', 65535).bytes());
    ASSERT_TRUE(start_playback("p.rec"));
    events_on();
    int at = 0;
    for (int n = 0; n < 6; ++n) {
        at += steps_to_next_accident(1000);
        // The accident's first step: crude unit fire, tank fire, catalyst.
        EXPECT_EQ(event_state().event, n % 3) << n;
        EXPECT_EQ(at, 60 + n * (49 + 180)) << n;
        close_reports();
    }
}

TEST_F(Accidents, WithoutPlaybackWaitsAndOrderAreRandom) {
    std::set<int> kinds, orders;
    for (std::uint32_t seed : {3u, 9u, 27u, 81u}) {
        random_seed(seed);
        events_on();
        int order = 0;
        for (int n = 0; n < 6; ++n) {
            const int wait = steps_to_next_accident(1000);
            if (n > 0) {
                // 49 more steps of the one before, then 60 to 659.
                EXPECT_GE(wait, 49 + 60);
                EXPECT_LE(wait, 49 + 659);
            } else {
                EXPECT_EQ(wait, 60);  // the crude unit fire opens every run
                EXPECT_EQ(event_state().event, 0);
            }
            kinds.insert(event_state().event);
            order = order * 3 + event_state().event;
            close_reports();
        }
        orders.insert(order);
        events_off();
    }
    EXPECT_EQ(kinds.size(), 3u);
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(Accidents, CatalystReleaseReportsButDrawsNothing) {
    menu_settings().speed_choice = SPEED_CHOICE_NORMAL;  // at Ultra a report waits
    win_to_front(map_view);
    win_update();
    events_on();
    event_state().event = 2;
    event_state().restore_picture = 0;
    event_state().restore_picture_small = 0;
    event_state().countdown = 1;
    const std::string map_before = screen_bytes(MAP_X, MAP_Y, MAP_X + 400, MAP_Y + 320);
    event_step();
    EXPECT_EQ(event_state().report_open, 1);
    EXPECT_STREQ(ticker_pending, "FCC Catalyst has been accidently released");
    for (int i = 0; i < 49; ++i) event_step();
    EXPECT_EQ(event_state().steps_left, ACCIDENT_STEPS);  // over
    EXPECT_EQ(ticker_pending, nullptr);
    EXPECT_TRUE(changed_cells().empty());
    EXPECT_EQ(map_image_bytes(), loaded_map_image);
    EXPECT_EQ(screen_bytes(MAP_X, MAP_Y, MAP_X + 400, MAP_Y + 320), map_before);
}

// At Ultra and Max under today's rules a report waits in the news list (the
// ticker still tells of it) unless the player asks for them all; at the other
// speeds, and under older rules, it opens as it did. Either way the accident
// has its news line, and the line opens its report.
TEST_F(Accidents, AtUltraAndMaxAReportWaitsInTheNewsList) {
    struct Case {
        const char* what;
        int speed;
        bool pop_up;
        bool older_rules;
        bool opens;
    };
    const Case cases[] = {
        {"Normal", SPEED_CHOICE_NORMAL, false, false, true},
        {"Slow", SPEED_CHOICE_SLOW, false, false, true},
        {"Ultra", SPEED_CHOICE_ULTRA, false, false, false},
        {"Max", SPEED_CHOICE_MAX, false, false, false},
        {"Ultra, asked for", SPEED_CHOICE_ULTRA, true, false, true},
        {"Ultra, older rules", SPEED_CHOICE_ULTRA, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        news_log_reset();
        close_reports();
        news_set_reports_pop_up(c.pop_up);
        if (c.older_rules) set_rules_version(RULE_ROWS[RULE_QUIET_REPORTS].version - 1);
        menu_settings().speed_choice = c.speed;
        ticker_pending = nullptr;
        events_on();
        event_state().countdown = 1;
        event_step();
        EXPECT_EQ(event_state().report_open, c.opens ? 1 : 0);
        EXPECT_EQ(reports_on_screen(), c.opens ? 1 : 0);
        EXPECT_STREQ(ticker_pending, "Fire has broken out in the Crude Unit");
        if (c.older_rules) {
            EXPECT_TRUE(news_items().empty());
        } else {
            ASSERT_EQ(news_items().size(), 1u);
            EXPECT_EQ(news_items()[0].text, "Fire has broken out in the Crude Unit");
            close_reports();
            news_open_item(0);
            EXPECT_EQ(event_state().report_open, 1) << "the line opens its report";
            EXPECT_EQ(reports_on_screen(), 1);
        }
        for (int i = 0; i < ACCIDENT_STEPS - 1; ++i) event_step();
        rules_reset();
    }
    news_set_reports_pop_up(false);
    news_log_reset();
}

TEST_F(Accidents, OneReportAtATimeHoweverItCloses) {
    struct Way {
        const char* what;
        int key;  // 0: a click on the close box
    };
    const Way ways[] = {{"Esc", 27}, {"Shift-F10", 0x5D00}, {"close box", 0}};
    for (const Way& way : ways) {
        ASSERT_EQ(report_crude_fire(), 1) << way.what;
        win_update();
        EXPECT_EQ(reports_on_screen(), 1) << way.what;
        if (way.key)
            key(way.key);
        else
            click(win_top()->x1 + 8, win_top()->y1 + 8);
        EXPECT_EQ(event_state().report_open, 0) << way.what;
        EXPECT_EQ(reports_on_screen(), 0) << way.what;
        EXPECT_STRNE(top_title(), "Accident Report") << way.what;
    }
    EXPECT_EQ(report_tank_fire(), 1);
}

// A report left open behind another window does not hide the next accident:
// the next report takes its place, in front, with its ticker message.
TEST_F(Accidents, ALaterAccidentsReportReplacesOneLeftOpenBehindAWindow) {
    menu_settings().speed_choice = SPEED_CHOICE_NORMAL;  // at Ultra a report waits
    ASSERT_EQ(report_catalyst(), 1);
    win_update();
    win_to_front(map_view);
    win_update();
    ASSERT_STRNE(top_title(), "Accident Report");
    ticker_pending = nullptr;
    events_on();
    event_state().countdown = 1;  // the crude unit fire, now
    event_step();
    win_update();
    EXPECT_TRUE(flame(cell(896, 560)));
    EXPECT_STREQ(ticker_pending, "Fire has broken out in the Crude Unit");
    EXPECT_EQ(reports_on_screen(), 1);
    EXPECT_STREQ(top_title(), "Accident Report");
    EXPECT_EQ(event_state().report_open, 1);
    // It closes as any report does, and the one after opens again.
    key(27);
    EXPECT_EQ(event_state().report_open, 0);
    EXPECT_EQ(reports_on_screen(), 0);
    EXPECT_EQ(report_tank_fire(), 1);
}

TEST_F(Accidents, FlamesBurnInBothViewsAndTheUnitComesBack) {
    // The crude unit in the part of the edit view that the map view leaves
    // in sight, and on the map view.
    scroll_edit(544, 464);
    win_to_front(map_view);
    win_update();
    events_on();
    event_state().countdown = 1;
    event_step();
    close_reports();
    event_step();
    shot("events_flames_both_views.png");
    // Tiles 821 to 828 cycle over the two cells, one apart.
    for (int i = 0; i < 10; ++i) {
        const int a = cell(896, 560), b = cell(912, 560);
        ASSERT_TRUE(flame(a) && flame(b));
        EXPECT_EQ(b - 821, (a - 821 + 1) % 8);
        event_step();
    }
    EXPECT_NE(map_image_bytes(), loaded_map_image);
    for (int i = 0; i < 38; ++i) event_step();
    EXPECT_EQ(event_state().steps_left, ACCIDENT_STEPS);
    EXPECT_TRUE(changed_cells().empty());
    EXPECT_EQ(map_image_bytes(), loaded_map_image);
}

// "On" chosen while the tank fire burns puts the tank back first.
TEST_F(Accidents, SwitchingOnDuringATankFireLeavesNoFlame) {
    events_on();
    event_state().event = 1;
    event_state().restore_picture = 127;
    event_state().restore_picture_small = 128;
    event_state().countdown = 1;
    for (int i = 0; i < 5; ++i) event_step();
    ASSERT_TRUE(flame(cell(400, 480)));
    events_on();
    for (int i = 0; i < plant::MAP_CELLS; ++i) ASSERT_FALSE(flame(plant_map[i])) << "cell " << i;
    EXPECT_TRUE(changed_cells().empty());
    EXPECT_EQ(map_image_bytes(), loaded_map_image);
    EXPECT_EQ(event_state().event, 0);
    EXPECT_EQ(event_state().countdown, 60);
    EXPECT_EQ(menu_settings().external_events, 1);

    // "Off" likewise.
    event_state().countdown = 1;
    event_step();
    ASSERT_TRUE(flame(cell(896, 560)));
    events_off();
    EXPECT_TRUE(changed_cells().empty());
    EXPECT_EQ(menu_settings().external_events, 0);
}

TEST_F(Accidents, ReportsShowEveryLineAndPicture) {
    struct Expect {
        int (*open)();
        int width, height;
        bool flames;
        std::vector<std::pair<int, const char*>> some_lines;  // y at x 32 (or 80 for y < 40)
        const char* shot;
    };
    const Expect reports[] = {
        {&report_crude_fire,
         448,
         256,
         true,
         {{20, "Type:   Hot Oil Pump Leak and Fire"},
          {36, "Where:  Crude Unit"},
          {84, "        seal and sprays hot oil which ignites"},
          {132, "Cost:   Cleanup and repair $10000"},
          {212, "        repaired and restarted."}},
         "events_report_crude_fire.png"},
        {&report_tank_fire,
         448,
         272,
         true,
         {{20, "Type:   Gasoline Product Tank Fire"},
          {68, "Text:   Lightening struck a gasoline product tank"},
          {132, "Cost:   $20,000 - $40,000"},
          {228, "        in service."}},
         "events_report_tank_fire.png"},
        {&report_catalyst,
         448,
         368,
         false,
         {{20, "Type:   FCC Unit Regenerator Upset"},
          {36, "Where:  FCC Unit"},
          {100, "        values (backpressure control value)"},
          {212, "Cost:   Replacement catalyst"},
          {324, "        as a non-toxic sludge."}},
         "events_report_catalyst.png"},
    };
    for (const Expect& e : reports) {
        ASSERT_EQ(e.open(), 1);
        win_update();
        Window* w = win_top();
        ASSERT_STREQ(w->title, "Accident Report");
        EXPECT_EQ(w->flags, 0x301);
        EXPECT_EQ(w->colour, 12);
        win_set_origin(w, 2);
        const WinSize c = win_content_size(w);
        EXPECT_EQ(c.width, e.width);
        EXPECT_EQ(c.height, e.height);
        EXPECT_EQ(w->x1, (640 - e.width) / 2 / 16 * 16) << "centred";
        const int ox = w->origin_x, oy = w->origin_y;
        for (const auto& [y, text] : e.some_lines)
            EXPECT_TRUE(shows(ox + (y < 40 ? 80 : 32), oy + y, text, 0)) << text;
        // The flame picture four times, or the report's own colour there.
        int flame_pixels = 0, plain_pixels = 0;
        for (int y = 16; y < 48; ++y)
            for (int x = 16; x < 48; ++x) {
                flame_pixels += pixel(ox + x, oy + y) == colour_of_tile16(821, x % 16, y % 16);
                plain_pixels += pixel(ox + x, oy + y) == 12;
            }
        if (e.flames)
            EXPECT_EQ(flame_pixels, 32 * 32);
        else
            EXPECT_EQ(plain_pixels, 32 * 32);
        shot(e.shot);
        key(27);
    }
}

}  // namespace
}  // namespace bh::test
