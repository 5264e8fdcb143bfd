// The date and time as text, as the menu bar, the reports and the operator log
// show them: "Jan  1, 1992  12:00am", "Feb  3, 1992   9:57pm".
//
// Month abbreviation; one space before a day of 10 or more, two before a
// smaller day; ", " and the year; two spaces before an hour of 10 or more,
// three before a smaller one; the hour on a 12-hour clock (1 to 12), ":", the
// minute in two digits, "am" or "pm".
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

namespace bh {

// Room for the longest text ("Dec 31, -32768  12:59pm") and its zero. The
// texts of the years 1000 to 9999 have 21 characters.
inline constexpr std::size_t DATE_TEXT_BYTES = 24;

// The fields a date text is made from.
struct DateParts {
    int month = 0;  // 0 = January
    int day = 1;    // 1..31
    int year = 1992;
    int hour = 12;   // 1..12
    int minute = 0;  // 0..59
    bool am = true;  // before noon
};

// The date alone ("Jan  1, 1992") or the date and the time.
std::string date_text(const DateParts& d);
std::string date_time_text(const DateParts& d);

// The simulation clock's date, and its date and time, written into a caller's
// buffer of `size` bytes (cut to fit, always zero-terminated).
void format_date(char* text, std::size_t size = DATE_TEXT_BYTES);
void format_date_time(char* text, std::size_t size = DATE_TEXT_BYTES);

// A day written out in full, with its weekday: "Wednesday, 1 January 1992"
// for the simulated seconds `sim_seconds` (as the clock counts them).
std::string full_date_text(std::int64_t sim_seconds);

// The fields of a calendar time from the C library (hour 0 is 12am, hour 12 is
// 12pm).
DateParts date_parts_from_tm(const std::tm& t);
// The machine's local date and time now, in the same form as format_date_time.
void format_local_date_time(char* text, std::size_t size = DATE_TEXT_BYTES);

}  // namespace bh
