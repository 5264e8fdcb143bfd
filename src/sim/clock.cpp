#include "sim/clock.h"

#include "sim/flow_step.h"
#include "sim/history.h"
#include "sim/sim_hooks.h"

namespace bh {

namespace {
SimClock g_clock;
ClockStopped g_stopped = nullptr;

// Days from 1 January 1970 to the first of `month` (0..11) in `year`
// (proleptic Gregorian), the inverse of the civil date below.
std::int64_t days_from_civil(std::int64_t year, int month) {
    const std::int64_t m = month + 1;
    const std::int64_t y = m <= 2 ? year - 1 : year;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5;  // the 1st: day 0
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
}  // namespace

void clock_set_stopped_handler(ClockStopped handler) {
    g_stopped = handler;
}

std::int64_t clock_next_stop(std::int64_t sim_seconds, int pause_at) {
    const UtcTime t = utc_from_seconds(sim_seconds + calendar_base);
    std::int64_t day = 0;
    switch (pause_at) {
        case PAUSE_AT_DAY:
            day = days_from_civil(t.year, t.month) + t.day;  // the next day's first
            break;
        case PAUSE_AT_MONTH:
            day = t.month == 11 ? days_from_civil(std::int64_t{t.year} + 1, 0)
                                : days_from_civil(t.year, t.month + 1);
            break;
        case PAUSE_AT_YEAR:
            day = days_from_civil(std::int64_t{t.year} + 1, 0);
            break;
        default:
            return -1;
    }
    return day * 86400 - calendar_base;
}

SimClock& sim_clock() { return g_clock; }

void clock_reset() { g_clock = SimClock{}; }

void clock_restart_calendar() {
    g_clock.sim_seconds = SimClock{}.sim_seconds;
    clock_update_calendar();
    notify_clock_changed();
}

UtcTime utc_from_seconds(std::int64_t seconds) {
    // Whole days and the second of the day, rounding towards minus infinity.
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    // Integer division rounds towards zero, so -1 second first gives day 0 and rest -1; the
    // correction makes it day -1, second 86399.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Civil date from a day count (1970-01-01 = day 0), counting in 400-year
    // eras that start on 1 March so that the leap day ends each year.
    const std::int64_t z = days + 719468;
    // Traced for day 8035, the start of the simulated calendar: z is 727503, era 4, doe 143115,
    // yoe 391, doy 306 and mp 10, which gives day 1, month 1 and, with the January carry, year
    // 1992.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;                                // 0..146096
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // 0..399
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);        // 0..365
    const std::int64_t mp = (5 * doy + 2) / 153;                              // 0..11, March first
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;                     // 1..12
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    UtcTime t{};
    t.year = static_cast<int>(year);
    t.month = static_cast<int>(month - 1);
    t.day = static_cast<int>(day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

void clock_update_calendar() {
    const UtcTime t = utc_from_seconds(g_clock.sim_seconds + calendar_base);
    g_clock.clock_month = static_cast<std::int16_t>(t.month);
    g_clock.clock_day = static_cast<std::int16_t>(t.day);
    g_clock.clock_year = static_cast<std::int16_t>(t.year);
    g_clock.clock_minute = static_cast<std::int16_t>(t.minute);
    int hour = t.hour;
    if (hour >= 12) {
        g_clock.clock_am = 0;
        if (hour != 12) hour -= 12;
    } else {
        g_clock.clock_am = 1;
        if (hour == 0) hour = 12;
    }
    g_clock.clock_hour = static_cast<std::int16_t>(hour);
}

void clock_step() {
    const std::int64_t before = g_clock.sim_seconds;
    std::int16_t seconds = g_clock.seconds_per_step;
    // A stop at a date is kept to the second, whatever the speed: the step
    // that would pass it ends on it, so the last hour before it is simulated
    // and nothing after it.
    bool stop = false;
    if (g_clock.pause_at != PAUSE_AT_NONE) {
        const std::int64_t end = clock_next_stop(before, g_clock.pause_at);
        if (end - before <= seconds) {
            seconds = static_cast<std::int16_t>(end - before);
            stop = true;
        }
    }
    g_clock.sim_seconds += seconds;
    clock_update_calendar();
    flow_step(seconds);
    history_after_step(before, g_clock.sim_seconds);
    notify_clock_changed();
    if (stop) {
        g_clock.clock_paused = 1;
        if (g_stopped) g_stopped();
    }
}

void clock_tick() {
    if (g_clock.clock_paused != 0) return;
    if (g_clock.steps_per_tick > 0) {
        // The windows are drawn once for the whole tick, not once a step.
        refresh_hold();
        for (int i = 0; i < g_clock.steps_per_tick && g_clock.clock_paused == 0; ++i) clock_step();
        refresh_release();
        return;
    }
    if (--g_clock.tick_countdown != 0) return;
    g_clock.tick_countdown = g_clock.ticks_per_step;
    if (--g_clock.step_subcount == 0) {
        g_clock.step_subcount = 9;
        ++g_clock.tick_countdown;
    }
    clock_step();
}

}  // namespace bh
