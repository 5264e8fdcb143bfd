// The simulation clock: the tick rhythm, the calendar and pausing.
#include <vector>

#include "sim/history.h"
#include "sim/refinery_fixture.h"
#include "sim/sim_hooks.h"

namespace bh::test {
namespace {

using ClockTest = RefineryTest;

int g_steps = 0;
void count_step() { ++g_steps; }

TEST_F(ClockTest, FirstStepAfterNineTicks) {
    for (int i = 0; i < 8; ++i) clock_tick();
    EXPECT_EQ(sim_clock().sim_seconds, 0);
    clock_tick();
    const SimClock& c = sim_clock();
    EXPECT_EQ(c.sim_seconds, 180);
    EXPECT_EQ(c.clock_year, 1992);
    EXPECT_EQ(c.clock_month, 0);
    EXPECT_EQ(c.clock_day, 1);
    EXPECT_EQ(c.clock_hour, 12);
    EXPECT_EQ(c.clock_minute, 3);
    EXPECT_EQ(c.clock_am, 1);
}

TEST_F(ClockTest, EveryNinthIntervalIsTenTicks) {
    sim_hooks().clock_changed = count_step;
    g_steps = 0;
    std::vector<int> step_ticks;
    for (int tick = 1; tick <= 173; ++tick) {
        const int before = g_steps;
        clock_tick();
        if (g_steps != before) step_ticks.push_back(tick);
    }
    const std::vector<int> expected = {9,   18,  27,  36,  45,  54,  63,  72,  81, 91,
                                       100, 109, 118, 127, 136, 145, 154, 163, 173};
    EXPECT_EQ(step_ticks, expected);
}

TEST_F(ClockTest, PauseStopsBeforeAnyCount) {
    for (int i = 0; i < 5; ++i) clock_tick();
    sim_clock().clock_paused = 1;
    for (int i = 0; i < 100; ++i) clock_tick();
    EXPECT_EQ(sim_clock().tick_countdown, 4);
    EXPECT_EQ(sim_clock().sim_seconds, 0);
    sim_clock().clock_paused = 0;
    for (int i = 0; i < 4; ++i) clock_tick();
    EXPECT_EQ(sim_clock().sim_seconds, 180);  // resumes where it stood
}

TEST_F(ClockTest, SpeedSetsSecondsPerStep) {
    sim_clock().seconds_per_step = SPEED_ULTRA;
    for (int i = 0; i < 9; ++i) clock_tick();
    EXPECT_EQ(sim_clock().sim_seconds, 1440);
    EXPECT_EQ(sim_clock().clock_minute, 24);
}

TEST_F(ClockTest, TwelveHourFields) {
    struct Case {
        std::int64_t seconds;  // since the start of the calendar
        int month, day, year, hour, minute, am;
    };
    const Case cases[] = {
        {0, 0, 1, 1992, 12, 0, 1},                        // midnight
        {9 * 3600 + 5 * 60, 0, 1, 1992, 9, 5, 1},         // 9:05am
        {12 * 3600, 0, 1, 1992, 12, 0, 0},                // noon
        {13 * 3600 + 59 * 60, 0, 1, 1992, 1, 59, 0},      // 1:59pm
        {23 * 3600 + 59 * 60, 0, 1, 1992, 11, 59, 0},     // 11:59pm
        {59LL * 86400, 1, 29, 1992, 12, 0, 1},            // 1992 is a leap year
        {60LL * 86400, 2, 1, 1992, 12, 0, 1},
        {366LL * 86400 - 60, 11, 31, 1992, 11, 59, 0},
        {366LL * 86400, 0, 1, 1993, 12, 0, 1},
        {(2038LL - 1992) * 365 * 86400 + 12 * 86400, 0, 1, 2038, 12, 0, 1},  // past 2038
    };
    for (const Case& c : cases) {
        sim_clock().sim_seconds = c.seconds;
        clock_update_calendar();
        const SimClock& k = sim_clock();
        EXPECT_EQ(k.clock_month, c.month) << c.seconds;
        EXPECT_EQ(k.clock_day, c.day) << c.seconds;
        EXPECT_EQ(k.clock_year, c.year) << c.seconds;
        EXPECT_EQ(k.clock_hour, c.hour) << c.seconds;
        EXPECT_EQ(k.clock_minute, c.minute) << c.seconds;
        EXPECT_EQ(k.clock_am, c.am) << c.seconds;
    }
}

TEST_F(ClockTest, UtcConversionAgreesWithKnownDates) {
    const UtcTime epoch = utc_from_seconds(0);
    EXPECT_EQ(epoch.year, 1970);
    EXPECT_EQ(epoch.month, 0);
    EXPECT_EQ(epoch.day, 1);
    const UtcTime base = utc_from_seconds(calendar_base);
    EXPECT_EQ(base.year, 1992);
    EXPECT_EQ(base.month, 0);
    EXPECT_EQ(base.day, 1);
    EXPECT_EQ(base.hour, 0);
    const UtcTime y2k = utc_from_seconds(951782400);  // 29 February 2000
    EXPECT_EQ(y2k.year, 2000);
    EXPECT_EQ(y2k.month, 1);
    EXPECT_EQ(y2k.day, 29);
    const UtcTime before = utc_from_seconds(-1);
    EXPECT_EQ(before.year, 1969);
    EXPECT_EQ(before.month, 11);
    EXPECT_EQ(before.day, 31);
    EXPECT_EQ(before.second, 59);
}

TEST_F(ClockTest, StepRunsTheFlowStepAndTellsTheMenuBar) {
    sim_hooks().clock_changed = count_step;
    g_steps = 0;
    const Ref<Unit> crude_tank = unit("Crude Tank");
    set_demand(crude_tank, 1, 8640);
    for (int i = 0; i < 9; ++i) clock_tick();
    EXPECT_EQ(g_steps, 1);
    // The empty tank bought its fill and delivered 180 s of its demand.
    EXPECT_DOUBLE_EQ(level(crude_tank), 1250000 - 18);
}

int g_refreshes = 0;
int g_refresh_modes = 0;
void count_refresh(int mode) {
    ++g_refreshes;
    g_refresh_modes |= mode;
}

// At Max speed every tick runs the same fixed number of steps (so a recording
// plays back step for step), and the windows and the menu bar hear of them
// once a tick, with every kind of change the steps made.
TEST_F(ClockTest, MaxSpeedRunsAFixedCountOfStepsEveryTickAndRefreshesOnce) {
    sim_hooks().clock_changed = count_step;
    sim_hooks().refresh_unit_windows = count_refresh;
    g_steps = g_refreshes = g_refresh_modes = 0;
    sim_clock().steps_per_tick = MAX_STEPS_PER_TICK;
    set_demand(unit("Crude Tank"), 1, 8640);  // the first step buys: a flow changes
    for (int tick = 1; tick <= 3; ++tick) {
        clock_tick();
        EXPECT_EQ(sim_clock().sim_seconds, std::int64_t{tick} * MAX_STEPS_PER_TICK * SPEED_NORMAL);
        EXPECT_EQ(g_steps, tick);
        EXPECT_EQ(g_refreshes, tick);
    }
    EXPECT_EQ(g_refresh_modes, REFRESH_ALL);
    // Paused, a tick runs nothing.
    sim_clock().clock_paused = 1;
    clock_tick();
    EXPECT_EQ(sim_clock().sim_seconds, 3 * MAX_STEPS_PER_TICK * SPEED_NORMAL);
    // Back to a counting speed, steps come every nine ticks again.
    sim_clock().clock_paused = 0;
    sim_clock().steps_per_tick = 0;
    const std::int64_t before = sim_clock().sim_seconds;
    for (int i = 0; i < 8; ++i) clock_tick();
    EXPECT_EQ(sim_clock().sim_seconds, before);
    clock_tick();
    EXPECT_EQ(sim_clock().sim_seconds, before + SPEED_NORMAL);
    EXPECT_EQ(g_refreshes, 4);
}

// Seconds from the calendar's start to midnight at the start of a day.
constexpr std::int64_t DAY = 86400;

TEST_F(ClockTest, TheNextStopIsTheFirstEndOfADayMonthOrYearAfterNow) {
    struct Case {
        std::int64_t now;
        int pause_at;
        std::int64_t stop;
    };
    const Case cases[] = {
        {0, PAUSE_AT_DAY, DAY},
        {0, PAUSE_AT_MONTH, 31 * DAY},
        {0, PAUSE_AT_YEAR, 366 * DAY},  // 1992 is a leap year
        {DAY, PAUSE_AT_DAY, 2 * DAY},   // on a boundary: the next one
        {45 * DAY + 3600, PAUSE_AT_MONTH, (31 + 29) * DAY},
        {365 * DAY + 43200, PAUSE_AT_MONTH, 366 * DAY},  // 31 December 1992 at noon
        {365 * DAY + 43200, PAUSE_AT_YEAR, 366 * DAY},
        {366 * DAY, PAUSE_AT_YEAR, (366 + 365) * DAY},
        {DAY - 1, PAUSE_AT_DAY, DAY},
        {1234, PAUSE_AT_NONE, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.now) + " " + std::to_string(c.pause_at));
        EXPECT_EQ(clock_next_stop(c.now, c.pause_at), c.stop);
    }
}

int g_stops = 0;
void count_stop() {
    ++g_stops;
}

// Whatever the speed and wherever its steps fell, the clock stops on the
// boundary itself: the step that would pass it is cut short there, the hour
// before it is sampled, and the clock pauses and says so once.
TEST_F(ClockTest, AStopAtADateEndsOnTheBoundaryAtEverySpeed) {
    struct Speed {
        std::int16_t seconds;
        std::int16_t steps_per_tick;
    };
    const Speed speeds[] = {
        {SPEED_NORMAL, 0}, {SPEED_ULTRA, 0}, {SPEED_SLOW, 0}, {SPEED_NORMAL, MAX_STEPS_PER_TICK}};
    for (const int pause_at : {PAUSE_AT_DAY, PAUSE_AT_MONTH, PAUSE_AT_YEAR}) {
        for (const Speed& sp : speeds) {
            SCOPED_TRACE(std::to_string(pause_at) + " " + std::to_string(sp.seconds) + "/" +
                         std::to_string(sp.steps_per_tick));
            clock_reset();
            history().clear();
            clock_set_stopped_handler(&count_stop);
            g_stops = 0;
            // Seven Normal steps first, so Ultra's steps no longer fall on midnight.
            for (int i = 0; i < 7; ++i) clock_step();
            sim_clock().seconds_per_step = sp.seconds;
            sim_clock().steps_per_tick = sp.steps_per_tick;
            sim_clock().pause_at = static_cast<std::int16_t>(pause_at);
            const std::int64_t stop = clock_next_stop(sim_clock().sim_seconds, pause_at);
            for (int tick = 0; tick < 10'000'000 && sim_clock().clock_paused == 0; ++tick)
                clock_tick();
            EXPECT_EQ(sim_clock().sim_seconds, stop);
            EXPECT_EQ(sim_clock().clock_paused, 1);
            EXPECT_EQ(g_stops, 1);
            EXPECT_EQ(sim_clock().clock_hour, 12);
            EXPECT_EQ(sim_clock().clock_minute, 0);
            EXPECT_EQ(sim_clock().clock_am, 1);
            ASSERT_FALSE(history().hourly().empty());
            EXPECT_EQ(history().hourly().back().hour, stop / 3600) << "the last hour is sampled";
            // Paused, nothing more runs.
            for (int tick = 0; tick < 50; ++tick) clock_tick();
            EXPECT_EQ(sim_clock().sim_seconds, stop);
        }
    }
    clock_set_stopped_handler(nullptr);
}

// The choice stands: resumed, the clock runs to the next end and stops again;
// taken off, it runs on.
TEST_F(ClockTest, AResumedClockStopsAtTheNextEndUntilTheChoiceIsTakenOff) {
    clock_set_stopped_handler(&count_stop);
    g_stops = 0;
    sim_clock().steps_per_tick = MAX_STEPS_PER_TICK;
    sim_clock().pause_at = PAUSE_AT_MONTH;
    for (const std::int64_t end : {31 * DAY, 60 * DAY, 91 * DAY}) {
        while (sim_clock().clock_paused == 0) clock_tick();
        EXPECT_EQ(sim_clock().sim_seconds, end);
        sim_clock().clock_paused = 0;
    }
    EXPECT_EQ(g_stops, 3);
    sim_clock().pause_at = PAUSE_AT_NONE;
    for (int tick = 0; tick < 20; ++tick) clock_tick();
    EXPECT_EQ(sim_clock().clock_paused, 0);
    EXPECT_EQ(sim_clock().sim_seconds, 91 * DAY + 20LL * MAX_STEPS_PER_TICK * SPEED_NORMAL);
    clock_set_stopped_handler(nullptr);
}

}  // namespace
}  // namespace bh::test
