/*
 * Checks a printf-like formatter with a table of formats, arguments and expected texts, then its
 * length limit, and last a number formatter that keeps a value inside a given room. Each table row
 * becomes one parameterised test that calls trace_format once. The rows also fix what odd formats
 * give, since those yield a text and not an error.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "system/message_format.h"

namespace bh {
namespace {

struct FormatCase {
    const char* format;
    // Taken in order by the conversions; a * takes one of its own before the value, so {6, 42} is
    // width 6 and value 42.
    std::vector<FmtArg> args;
    std::string expected;
};

class TraceFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TraceFormat, Formats) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(trace_format(c.format, std::span<const FmtArg>(c.args)), c.expected) << c.format;
}

const std::string kLong(200, 'a');

// Plain %d and %u use 16 bits: 40000 prints as 40000 - 65536 = -25536. The l prefix and the
// capitals D and U use 32: 3000000000 prints as 3000000000 - 4294967296 = -1294967296.
INSTANTIATE_TEST_SUITE_P(
    Conversions, TraceFormat,
    ::testing::Values(
        FormatCase{"plain text", {}, "plain text"},
        FormatCase{"100%%", {}, "100%"},
        FormatCase{"%d", {-42}, "-42"},
        FormatCase{"%d", {0}, "0"},
        FormatCase{"%d", {40000}, "-25536"},  // 16 bits
        FormatCase{"%5d|", {-42}, "  -42|"},
        FormatCase{"%05d|", {-42}, "-0042|"},
        FormatCase{"%-5d|", {-42}, "-42  |"},
        FormatCase{"%-05d|", {7}, "7    |"},
        FormatCase{"%2d", {12345}, "12345"},
        FormatCase{"%ld", {-2000000000}, "-2000000000"},
        FormatCase{"%D", {3000000000LL}, "-1294967296"},  // 32 bits signed
        FormatCase{"%u", {-1}, "65535"},
        FormatCase{"%lu", {4294967295LL}, "4294967295"},
        FormatCase{"%U", {-1}, "4294967295"},
        FormatCase{"%x", {255}, "ff"},
        FormatCase{"%x", {0}, "0"},
        FormatCase{"%04x", {10}, "000a"},
        FormatCase{"%lx", {0xDEADBEEFLL}, "deadbeef"},
        FormatCase{"%X", {0x12345678}, "12345678"},
        FormatCase{"%c%c", {'o', 'k'}, "ok"},
        FormatCase{"%03c|", {'z'}, "  z|"},  // %c pads with spaces
        FormatCase{"%s", {"oil"}, "oil"},
        FormatCase{"%.3s", {"barrels"}, "bar"},
        FormatCase{"%6.2s|", {"barrels"}, "    ba|"},
        FormatCase{"%-6s|", {"tank"}, "tank  |"},
        FormatCase{"%06s|", {"tank"}, "  tank|"},  // %s pads with spaces
        FormatCase{"%*d|", {6, 42}, "    42|"},
        FormatCase{"%.*s", {2, "crude"}, "cr"},
        FormatCase{"%600d|", {1}, "1|"},          // width above 500 counts as 0
        FormatCase{"%*d|", {-3, 1}, "1|"},         // negative width counts as 0
        FormatCase{"%q%d", {99, 5}, "q5"},         // unknown conversion uses a word
        FormatCase{"abc%", {}, "abc%"},            // ends inside a conversion
        FormatCase{"abc%-05", {}, "abc%"},
        FormatCase{"%s and %s", {"a"}, "a and "},  // missing arguments
        FormatCase{"%%%%%% Error\n", {}, "%%% Error\n"},
        FormatCase{"%s", {kLong}, std::string(139, 'a')}));

TEST(TraceFormatLimit, CutsAtTheBufferSize) {
    const std::string text(300, 'x');
    EXPECT_EQ(trace_format(text.c_str(), {}).size(), MESSAGE_MAX);
    // A width of 600 is above 500 and counts as 0, which leaves the single y. The 400 below is
    // accepted, and the padded text is then cut.
    EXPECT_EQ(trace_format("%600s", {"y"}).size(), 1u);
    EXPECT_EQ(trace_format("%400d", {1}).size(), MESSAGE_MAX);
}

}  // namespace
}  // namespace bh

namespace bh {
namespace {

// A number box holds so many characters: a value that fits is printed as
// asked, a longer one in exponent form, and nothing ever runs past the box.
TEST(NumberFitting, AValueNeverRunsPastItsBox) {
    struct Case {
        const char* format;
        double v;
        // Characters only, with no place kept for a closing zero: 1414868.50 is 10 long and fits a
        // room of 10.
        std::size_t room;
        const char* shown;
    };
    // 141499999868.50 would take 15 characters, so room 10 gets the exponent form. In a room of 3
    // neither form fits and stars fill the box.
    const Case cases[] = {
        {"%5.2f", 33.0349, 10, "33.03"},        {"%5.2f", 1414868.5, 10, "1414868.50"},
        {"%5.2f", 141499999868.5, 10, "1.415e+11"}, {"%6.2f", -1e300, 7, "-1e+300"},
        {"%5.1f", 1e300, 3, "***"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(number_fitting(c.format, c.v, c.room), c.shown);
    }
}

}  // namespace
}  // namespace bh
