/*
 * Checks the settings file: loading it, reading values with fallbacks, and writing it again at
 * each accepted put. Tests write the file's bytes themselves, load them, and compare both the
 * values read and the bytes left on disk. settings_reset() stands for a new start of the program:
 * what is read after it and a fresh load must have come from the file.
 */
#include "system/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_host.h"
#include "system/notice.h"

namespace bh {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

class Settings : public test::HostTest {};

TEST_F(Settings, AMissingFileGivesFallbacksAndAPutIsKeptForTheNextStart) {
    ASSERT_TRUE(settings_load(SETTINGS_FILE));
    EXPECT_EQ(setting_text("trends.span", "week"), "week");
    EXPECT_FALSE(fs::exists(SETTINGS_FILE)) << "reading writes nothing";

    ASSERT_TRUE(setting_put("trends.span", "year"));
    ASSERT_TRUE(setting_put_int("display.scale", 3));
    // The keys are written in sorted order, not in the order they were put: display.scale came
    // second but stands first.
    EXPECT_EQ(read_file(SETTINGS_FILE),
              "barrelhaven settings 1\ndisplay.scale=3\ntrends.span=year\n");

    settings_reset();
    ASSERT_TRUE(settings_load(SETTINGS_FILE));
    EXPECT_EQ(setting_text("trends.span", "week"), "year");
    EXPECT_EQ(setting_int("display.scale", 1, 1, 8), 3);
}

TEST_F(Settings, AWholeNumberOutsideItsRangeGivesTheFallback) {
    // Against the range 0 to 8, 9 and -2 lie outside, 3x has a letter after its digit, d is empty
    // and e is too large for an int. Each gives the fallback 1; f=4 is taken.
    write_file(SETTINGS_FILE,
               "barrelhaven settings 1\na=9\nb=-2\nc=3x\nd=\ne=99999999999999999999\nf=4\n");
    ASSERT_TRUE(settings_load(SETTINGS_FILE));
    for (const char* key : {"a", "b", "c", "d", "e", "missing"})
        EXPECT_EQ(setting_int(key, 1, 0, 8), 1) << key;
    EXPECT_EQ(setting_int("f", 1, 0, 8), 4);
}

TEST_F(Settings, ADamagedFileIsRefusedWholeAndPutAsideAtTheNextWrite) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"another file", "barrelhaven scenario\nspan=year\n"},
        {"a line without =", "barrelhaven settings 1\nspan=year\nnonsense\n"},
        {"a bad key", "barrelhaven settings 1\nsp an=year\n"},
        {"a control character", std::string("barrelhaven settings 1\nspan=ye\x01r\n")},
        {"too long", "barrelhaven settings 1\n" + std::string(70 * 1024, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings_reset();
        // Removes the copy the case before put aside, so that the one found below was made by this
        // case.
        fs::remove("barhav.opt.bad");
        write_file(SETTINGS_FILE, c.bytes);
        std::string problem;
        EXPECT_FALSE(settings_load(SETTINGS_FILE, &problem));
        EXPECT_NE(problem.find(SETTINGS_FILE), std::string::npos) << problem;
        EXPECT_EQ(setting_text("span", "week"), "week") << "nothing half read";
        EXPECT_EQ(read_file(SETTINGS_FILE), c.bytes) << "reading leaves it alone";

        // The first write after a refused load moves the damaged file to barhav.opt.bad, then
        // starts a new one with just this key.
        ASSERT_TRUE(setting_put("span", "month"));
        EXPECT_EQ(read_file("barhav.opt.bad"), c.bytes) << "the player's file is kept";
        EXPECT_EQ(read_file(SETTINGS_FILE), "barrelhaven settings 1\nspan=month\n");
    }
}

TEST_F(Settings, FrozenSettingsReadFallbacksAndKeepNothing) {
    write_file(SETTINGS_FILE, "barrelhaven settings 1\nspan=year\n");
    ASSERT_TRUE(settings_load(SETTINGS_FILE));
    settings_freeze(true);
    EXPECT_EQ(setting_text("span", "week"), "week");
    EXPECT_FALSE(setting_put("span", "month"));
    settings_freeze(false);
    EXPECT_EQ(setting_text("span", "week"), "year");
    EXPECT_EQ(read_file(SETTINGS_FILE), "barrelhaven settings 1\nspan=year\n");
}

TEST_F(Settings, KeysAndValuesThatWouldBreakTheFileAreRefused) {
    ASSERT_TRUE(settings_load(SETTINGS_FILE));
    EXPECT_FALSE(setting_put("", "x"));
    EXPECT_FALSE(setting_put("a=b", "x"));
    EXPECT_FALSE(setting_put("a", "two\nlines"));
    EXPECT_FALSE(fs::exists(SETTINGS_FILE));
}

TEST_F(Settings, AFailedWriteIsToldOnceAndTheValueStillHoldsThisSession) {
    std::string shown;
    static std::string* sink = nullptr;
    // The shower captures nothing, so it reaches the local string through this static pointer.
    sink = &shown;
    notice_set_shower([](const std::string& text) { *sink += text + "\n"; });
    ASSERT_TRUE(settings_load(SETTINGS_FILE));
    fs::create_directory(SETTINGS_FILE);  // nothing can replace a folder
    EXPECT_TRUE(setting_put("span", "year"));
    EXPECT_TRUE(setting_put("span", "month"));
    while (notice_waiting()) notice_show_next();
    EXPECT_EQ(shown.find("The settings were not saved to barhav.opt"), 0u) << shown;
    // The first line break is also the last character, so one notice was shown although two writes
    // failed.
    EXPECT_EQ(shown.find('\n'), shown.size() - 1) << "told once: " << shown;
    EXPECT_EQ(setting_text("span", "week"), "month");
    notice_set_shower(nullptr);
}

}  // namespace
}  // namespace bh
