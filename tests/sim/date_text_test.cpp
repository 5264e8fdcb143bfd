// The date and time texts of the menu bar, the reports and the operator log.
#include "sim/date_text.h"

#include <cstring>
#include <string>

#include "sim/clock.h"
#include "sim/refinery_fixture.h"

namespace bh::test {
namespace {

using DateTextTest = RefineryTest;

TEST_F(DateTextTest, SpacingFollowsTheDayAndTheHour) {
    struct Case {
        std::int64_t seconds;  // since the start of the calendar
        const char* date;
        const char* date_time;
    };
    // The fourth row is 9 days, 22 hours and 59 minutes after midnight on 1 January, hence 10:59pm
    // on the 10th. The last is one minute short of 366 days, the length of the leap year 1992.
    const Case cases[] = {
        {0, "Jan  1, 1992", "Jan  1, 1992  12:00am"},
        {9 * 3600 + 5 * 60, "Jan  1, 1992", "Jan  1, 1992   9:05am"},
        {12 * 3600, "Jan  1, 1992", "Jan  1, 1992  12:00pm"},
        {9LL * 86400 + 22 * 3600 + 59 * 60, "Jan 10, 1992", "Jan 10, 1992  10:59pm"},
        {366LL * 86400 - 60, "Dec 31, 1992", "Dec 31, 1992  11:59pm"},
    };
    for (const Case& c : cases) {
        sim_clock().sim_seconds = c.seconds;
        // sim_seconds was set directly, so the calendar fields have to be worked out again before
        // the texts are made.
        clock_update_calendar();
        char date[DATE_TEXT_BYTES];
        char date_time[DATE_TEXT_BYTES];
        format_date(date, sizeof date);
        format_date_time(date_time, sizeof date_time);
        EXPECT_STREQ(date, c.date) << c.seconds;
        EXPECT_STREQ(date_time, c.date_time) << c.seconds;
    }
}

TEST_F(DateTextTest, TwoSpacesBeforeATwoDigitHour) {
    // The hour's spacing is its own: "  " before 10, 11 and 12, "   " before 1..9.
    DateParts d;
    // Months count from 0, so 6 is July.
    d.month = 6;
    d.day = 4;
    d.year = 1993;
    d.hour = 10;
    d.minute = 7;
    d.am = true;
    EXPECT_EQ(date_time_text(d), "Jul  4, 1993  10:07am");
    d.hour = 1;
    d.am = false;
    EXPECT_EQ(date_time_text(d), "Jul  4, 1993   1:07pm");
}

TEST_F(DateTextTest, ASmallBufferIsCutAndTerminated) {
    // Eight bytes hold the seven characters of "Jan  1," and the terminator.
    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    format_date_time(buf, sizeof buf);
    EXPECT_STREQ(buf, "Jan  1,");
}

TEST_F(DateTextTest, TheLocalClockUsesTwelveHours) {
    struct Case {
        int hour24;
        int hour;
        bool am;
    };
    const Case cases[] = {{0, 12, true},   {1, 1, true},   {11, 11, true},
                          {12, 12, false}, {13, 1, false}, {23, 11, false}};
    for (const Case& c : cases) {
        std::tm t{};
        // A std::tm counts years from 1900, so 124 must come out as 2024, while its zero-based
        // month passes through unchanged.
        t.tm_year = 124;
        t.tm_mon = 1;
        t.tm_mday = 29;
        t.tm_hour = c.hour24;
        t.tm_min = 5;
        const DateParts d = date_parts_from_tm(t);
        EXPECT_EQ(d.hour, c.hour) << c.hour24;
        EXPECT_EQ(d.am, c.am) << c.hour24;
        EXPECT_EQ(d.year, 2024);
        EXPECT_EQ(d.month, 1);
        EXPECT_EQ(d.day, 29);
    }
    char now[DATE_TEXT_BYTES];
    format_local_date_time(now, sizeof now);
    const std::string s = now;
    // The present time is unknown, so just the shape is checked. The length is asserted first
    // because the subtractions below would wrap on a short string. In a tail such as ":05am" the
    // colon is fifth from the end.
    ASSERT_GE(s.size(), 20u);
    const std::string tail = s.substr(s.size() - 2);
    EXPECT_TRUE(tail == "am" || tail == "pm") << s;
    EXPECT_EQ(s[s.size() - 5], ':') << s;
}

}  // namespace
}  // namespace bh::test
