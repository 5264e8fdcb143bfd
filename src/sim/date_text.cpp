/*
 * Turns date fields into fixed-form text. The simulation clock's split fields and a C library
 * calendar time both become DateParts and pass through the same two text functions, so simulated
 * and machine dates look alike. Texts bound for a caller's buffer are cut to size in one place.
 * The weekday form stands apart: it works from the simulated seconds it is given and does not read
 * the clock's current state.
 */
#include "sim/date_text.h"

#include <cstdio>
#include <cstring>

#include "base/os.h"
#include "sim/clock.h"

namespace bh {

namespace {

const char* const MONTHS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

const char* month_name(int month) {
    // % keeps the sign in C++, so 12 is added before the second remainder: -1 gives 11, Dec, and
    // 12 gives 0, Jan.
    return MONTHS[((month % 12) + 12) % 12];
}

DateParts sim_parts() {
    const SimClock& c = sim_clock();
    DateParts d;
    d.month = c.clock_month;
    d.day = c.clock_day;
    d.year = c.clock_year;
    d.hour = c.clock_hour;
    d.minute = c.clock_minute;
    d.am = c.clock_am != 0;
    return d;
}

void copy_out(const std::string& s, char* text, std::size_t size) {
    if (!text || size == 0) return;
    const std::size_t n = s.size() < size - 1 ? s.size() : size - 1;
    std::memcpy(text, s.data(), n);
    text[n] = '\0';
}

}  // namespace

std::string full_date_text(std::int64_t sim_seconds) {
    static const char* const FULL_MONTHS[12] = {"January",   "February", "March",    "April",
                                                "May",       "June",     "July",     "August",
                                                "September", "October",  "November", "December"};
    // 1 January 1970 was a Thursday.
    static const char* const WEEKDAYS[7] = {"Thursday", "Friday",  "Saturday", "Sunday",
                                            "Monday",   "Tuesday", "Wednesday"};
    const std::int64_t seconds = sim_seconds + calendar_base;
    std::int64_t days = seconds / 86400;
    // Division rounds towards zero, so a part day before 1970 is moved back to the day it falls
    // in: -1 second belongs to day -1, not day 0.
    if (seconds % 86400 < 0) --days;
    const UtcTime t = utc_from_seconds(seconds);
    // The calendar's start is day 8035, and 8035 % 7 is 6, Wednesday.
    return std::string(WEEKDAYS[((days % 7) + 7) % 7]) + ", " + std::to_string(t.day) + " " +
           FULL_MONTHS[t.month] + " " + std::to_string(t.year);
}

std::string date_text(const DateParts& d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s%s%d, %d", month_name(d.month), d.day >= 10 ? " " : "  ",
                  d.day, d.year);
    return buf;
}

std::string date_time_text(const DateParts& d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s%d:%02d%s", d.hour >= 10 ? "  " : "   ", d.hour, d.minute,
                  d.am ? "am" : "pm");
    return date_text(d) + buf;
}

void format_date(char* text, std::size_t size) {
    copy_out(date_text(sim_parts()), text, size);
}

void format_date_time(char* text, std::size_t size) {
    copy_out(date_time_text(sim_parts()), text, size);
}

DateParts date_parts_from_tm(const std::tm& t) {
    DateParts d;
    d.month = t.tm_mon;
    d.day = t.tm_mday;
    d.year = t.tm_year + 1900;
    d.minute = t.tm_min;
    d.am = t.tm_hour < 12;
    // Hours 0 and 12 both leave 0 and are shown as 12; 21 becomes 9.
    d.hour = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    return d;
}

void format_local_date_time(char* text, std::size_t size) {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    if (!os::local_time(now, t)) {
        copy_out("", text, size);
        return;
    }
    copy_out(date_time_text(date_parts_from_tm(t)), text, size);
}

}  // namespace bh
