// The simulation clock: timer ticks become simulation steps, and steps move
// the simulated calendar forward from 1 January 1992, 00:00 UTC.
//
// The clock lives outside the scenario: it is set once at start-up, is not
// saved, and loading or replacing a scenario leaves it where it stands.
#pragma once

#include <cstdint>

namespace bh {

// Seconds from 1 January 1970 to 1 January 1992, 00:00 UTC.
inline constexpr std::int64_t calendar_base = 694224000;

// Seconds per step of the Options menu's four speeds.
inline constexpr std::int16_t SPEED_NORMAL = 180;
inline constexpr std::int16_t SPEED_ULTRA = 1440;
inline constexpr std::int16_t SPEED_FAST = 720;
inline constexpr std::int16_t SPEED_SLOW = 72;

// Max speed: the steps of Normal speed, but a fixed number of them on every
// timer tick instead of one every nine ticks. The count is fixed, not
// measured against the wall clock, so that a recording made at Max plays back
// step for step on any machine. 2880 steps are six simulated days a tick (a
// year in about 61 ticks, under four seconds); on the machine it was measured
// on they take about 1.5 ms of the tick's 55, so a machine fifteen times
// slower still spends no more than half a tick on them.
// The fuzz build sets a smaller count of its own (fuzz/CMakeLists.txt says why).
#ifndef BH_MAX_STEPS_PER_TICK
#define BH_MAX_STEPS_PER_TICK 2880
#endif
inline constexpr std::int16_t MAX_STEPS_PER_TICK = BH_MAX_STEPS_PER_TICK;

struct SimClock {
    std::int16_t ticks_per_step = 9;   // timer ticks between two steps
    std::int16_t tick_countdown = 9;   // ticks left until the next step
    std::int16_t step_subcount = 9;    // steps left until one step is a tick longer
    // Simulated seconds since the start of the calendar. Kept in 64 bits so the
    // calendar neither wraps after 68 simulated years nor stops in 2038.
    std::int64_t sim_seconds = 0;
    std::int16_t seconds_per_step = SPEED_NORMAL;
    std::int16_t clock_paused = 0;     // non-zero while the simulation is paused
    std::int16_t clock_month = 0;      // 0 = January
    std::int16_t clock_day = 1;
    std::int16_t clock_year = 1992;
    std::int16_t clock_hour = 12;      // 1..12
    std::int16_t clock_minute = 0;
    std::int16_t clock_am = 1;         // 1 before noon, 0 from noon
    // Steps run on every tick at Max speed; 0 for the speeds that count ticks.
    std::int16_t steps_per_tick = 0;
    // Where the clock stops by itself (PAUSE_AT_*): the step that reaches the
    // end of the day, month or year is cut short there and the clock pauses.
    std::int16_t pause_at = 0;
};

// The dates a fast run may stop at by itself.
enum : std::int16_t { PAUSE_AT_NONE, PAUSE_AT_DAY, PAUSE_AT_MONTH, PAUSE_AT_YEAR };

// The first end of a day, month or year (`pause_at`) after `sim_seconds`:
// the simulated seconds of the midnight that begins the next one. For
// PAUSE_AT_NONE, -1.
std::int64_t clock_next_stop(std::int64_t sim_seconds, int pause_at);

// The one clock of the program.
SimClock& sim_clock();

// Puts the clock back to its start-up values (start-up and tests).
void clock_reset();

// Called by the main loop for every timer event: counts ticks and, when a
// step is due, advances the calendar and runs the flow step. At Max speed
// every tick runs `steps_per_tick` steps and the screens that follow them are
// told once, after the last.
void clock_tick();

// Called when the clock paused itself at the date `pause_at` chose (the
// screens that show the pause follow it); may be null.
using ClockStopped = void (*)();
void clock_set_stopped_handler(ClockStopped handler);

// Advances the calendar by one step without waiting for ticks: what
// `clock_tick` does when its countdown runs out (steps 4 to 8). Batch runs
// use it to run the simulation exactly as the timer would.
void clock_step();

// Recomputes the calendar fields from `sim_seconds`.
void clock_update_calendar();

// The calendar back at its first moment, 1 January 1992, 12:00am (a new
// refinery); the speed, the pause and the tick counts stay as they are.
void clock_restart_calendar();

// A UTC calendar date from seconds since 1 January 1970 (proleptic Gregorian,
// any 64-bit value).
struct UtcTime {
    int year;    // e.g. 1992
    int month;   // 0..11
    int day;     // 1..31
    int hour;    // 0..23
    int minute;  // 0..59
    int second;  // 0..59
};
UtcTime utc_from_seconds(std::int64_t seconds);

}  // namespace bh
