/*
 * Builds help files in memory, damages some of them, and checks that topic lookup, line splitting
 * and the modal help window give the expected result. The reading tests pass bytes straight to
 * find_topic and read_topic and then inspect the shared buffer behind help_text(). The window
 * tests write the file into the fixture's directory, queue an Esc key and call show_help. While
 * that call waits, a hook copies what is on the screen into a global record, which the test
 * examines after the window has closed.
 */
#include "ui/help.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "system/trace.h"
#include "base/random.h"
#include "system/events.h"
#include "ui/ui_fixture.h"

namespace bh {
namespace {

// Low byte first, so 5 becomes the bytes 05 00. The braces build a string of exactly two
// characters, so zero bytes are kept.
std::string u16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
std::string u32(std::uint32_t v) { return u16(v & 0xFFFF) + u16(v >> 16); }

struct Topic {
    std::string name;
    std::string text;
};

// A help file: the index, then each topic's text at its offset.
std::string help_file(const std::vector<Topic>& topics) {
    // Offsets count from the start of the file, so the whole index must be measured before any
    // entry is written. Alpha and Beta take 2 + 12 + 11 = 25 bytes.
    std::size_t index_size = 2;
    for (const Topic& t : topics) index_size += 2 + t.name.size() + 1 + 4;
    std::string index = u16(static_cast<unsigned>(topics.size()));
    std::string texts;
    for (const Topic& t : topics) {
        // The stored length includes the closing NUL, which is appended as a character because a
        // "\0" literal would add nothing. The offset is taken before this topic's text is
        // appended: after a 25-byte index and a 6-byte first text, the second topic starts at 31.
        index += u16(static_cast<unsigned>(t.name.size() + 1)) + t.name + '\0' +
                 u32(static_cast<std::uint32_t>(index_size + texts.size()));
        texts += t.text;
    }
    return index + texts;
}

// What the viewer showed while its modal loop waited.
struct Seen {
    bool open = false;
    WinRect frame;
    WinSize content;
    std::string title;
    std::string heading;
    std::vector<std::string> lines;
};
// Global because look() is static and has no fixture object to write to. It outlives a test, so
// SetUp clears it.
Seen seen;
// Where to write a picture of the window (a reviewer's look), or empty.
std::string shot_file;

class HelpViewer : public test::UiTest {
   protected:
    void SetUp() override {
        UiTest::SetUp();
        seen = {};
        shot_file.clear();
        machine.set_stall_limit(200);
    }

    // Finds and reads a topic of a file written as `bytes`; the answer of find_topic.
    int read(const std::string& bytes, const char* topic) {
        const std::vector<std::uint8_t> file(bytes.begin(), bytes.end());
        const long at = find_topic(file, topic);
        // Read only after a hit, since a negative answer is no offset. After a miss the caller
        // should not take help_text() for the topic it asked for.
        if (at >= 0) read_topic(file, static_cast<std::size_t>(at));
        return at >= 0 ? 1 : 0;
    }
    static std::vector<std::string> lines() {
        std::vector<std::string> v;
        for (int i = 0; i < help_text().line_count; ++i) v.emplace_back(help_text().lines[i]);
        return v;
    }

    // Installed as the hook before the program idles: notes the help window's
    // frame and reads its heading and lines off the screen.
    static void look() {
        Window* w = win_top();
        // The hook can run many times. Only the first idle with a window above the background is
        // recorded, so a second show_help in one test needs seen reset first.
        if (!w || w == background_window || seen.open) return;
        seen.open = true;
        seen.frame = win_get_rect(w);
        seen.content = win_content_size(w);
        seen.title = w->title ? w->title : "";
        const int x = seen.frame.x1, y = seen.frame.y1 + 16;  // content origin
        const int heading_length = static_cast<int>(std::strlen(help_text().heading));
        // The heading is expected centred in 8-pixel characters: "Tank" in a 464-pixel window
        // starts (464 - 32) / 2 = 216 pixels in. Reading from the screen checks the drawing as
        // well as the buffer.
        seen.heading = text_at(x + (seen.content.width - 8 * heading_length) / 2, y + 20,
                               heading_length, 0);
        for (int i = 0; i < help_text().line_count; ++i)
            seen.lines.push_back(text_at(x + (seen.content.width - 368) / 2, y + 16 * i + 68,
                                         static_cast<int>(std::strlen(help_text().lines[i])), 0));
        if (!shot_file.empty()) {
            present_display();
            host().write_screenshot(shot_file);
        }
    }
};

// ---- Reading topics -----------------------------------------------------------------

struct TextCase {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
};

TEST_F(HelpViewer, ReadsTheLinesOfATopicUpToTheEndMark) {
    const std::string long_line(100, 'x');
    std::string eleven;
    for (int i = 0; i < 11; ++i) eleven += "line " + std::to_string(i) + "\r\n";
    const TextCase cases[] = {
        {"two lines then the mark", "First line\r\nSecond line\r\n###\r\nOther text\r\n",
         {"First line", "Second line"}},
        {"last line without a line end", "Shown\r\nNot shown", {"Shown"}},
        {"mark inside a line", "One\r\nTwo ### three\r\nFour\r\n", {"One"}},
        {"two marks' worth of hashes", "##\r\n#\r\n###", {"##", "#"}},
        {"no lines at all", "###", {}},
        {"a line too long is cut", long_line + "\r\nnext\r\n",
         {std::string(HELP_LINE_CHARS, 'x'), "next"}},
        {"more lines than rows", eleven,
         {"line 0", "line 1", "line 2", "line 3", "line 4", "line 5", "line 6", "line 7",
          "line 8", "line 9"}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The tested topic comes second, so its offset must be followed, and last, so a text
        // without a mark runs into the end of the file.
        ASSERT_EQ(read(help_file({{"Alpha", "A\r\n###"}, {"Beta", c.text}}), "Beta"), 1);
        EXPECT_EQ(lines(), c.lines);
        // Checks the rows beyond line_count too; the last character of a row must stay NUL even
        // when a line was cut.
        for (const auto& row : help_text().lines) EXPECT_EQ(row[HELP_LINE_CHARS], '\0');
    }
}

TEST_F(HelpViewer, EachReadStartsFromEmptyRows) {
    ASSERT_EQ(read(help_file({{"Long", "a long first line\r\nsecond\r\n###"}}), "Long"), 1);
    ASSERT_EQ(read(help_file({{"Short", "ab\r\n###"}}), "Short"), 1);
    EXPECT_EQ(lines(), (std::vector<std::string>{"ab"}));
    // The second row held "second" after the first read, so this fails if old rows are left
    // behind.
    EXPECT_EQ(help_text().lines[1][0], '\0');
}

struct IndexCase {
    const char* what;
    std::string bytes;
    const char* topic;
    int found;
};

TEST_F(HelpViewer, FindsTopicsOnlyThroughASoundIndex) {
    const std::string good = help_file({{"Crude Unit", "Crude\r\n###"}, {"FCC Unit", "Cat\r\n###"}});
    const std::string long_name(150, 'N');
    // An entry with a name longer than the index allows, then a sound one.
    const std::string oversized = u16(2) + u16(151) + long_name + '\0' + u32(0) + u16(5) +
                                  "Tank" + '\0' + u32(2 + 2 + 151 + 4 + 2 + 5 + 4) + "T\r\n###";
    // "Crude Unit" takes 2 + 11 + 4 = 17 bytes after the 2-byte count. Cutting at 25 therefore
    // ends inside the second name, and cutting at 17 leaves two of the four offset bytes. In the
    // oversized file the sound entry's text starts at 170.
    const IndexCase cases[] = {
        {"second topic", good, "FCC Unit", 1},
        {"unknown topic", good, "Coker", 0},
        {"a prefix is not the name", good, "Crude", 0},
        {"empty file", "", "Crude Unit", 0},
        {"count cut short", std::string(1, '\x01'), "Crude Unit", 0},
        {"index ends early", good.substr(0, 2 + 2 + 11 + 4 + 2 + 4), "FCC Unit", 0},
        {"count above the entries", u16(40) + good.substr(2, 2 + 11 + 4), "FCC Unit", 0},
        {"offset cut short", good.substr(0, 2 + 2 + 11 + 2), "Crude Unit", 0},
        {"offset past the end", u16(1) + u16(5) + "Tank" + '\0' + u32(5000), "Tank", 0},
        {"offset at 4 GB", u16(1) + u16(5) + "Tank" + '\0' + u32(0xFFFFFFFFu), "Tank", 0},
        {"oversized name skipped", oversized, "Tank", 1},
        {"oversized name never matches", oversized, long_name.c_str(), 0},
        {"name length beyond the file", u16(1) + u16(60000) + "Tank", "Tank", 0},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read(c.bytes, c.topic), c.found);
    }
    // Read again because later cases in the table miss; the text check then does not depend on
    // their order.
    EXPECT_EQ(read(oversized, "Tank"), 1);
    EXPECT_EQ(lines(), (std::vector<std::string>{"T"}));
}

TEST_F(HelpViewer, DamagedFilesNeverOverrunTheRows) {
    // Sound files damaged at random: every answer is a clean 0 or a text that
    // fits its rows.
    const std::string good =
        help_file({{"Crude Unit", "Line one\r\nLine two\r\n###"}, {"Tank", "T\r\n"}});
    // A fixed seed repeats the same damage on each run, so a failing round can be reproduced.
    random_seed(7);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        const int changes = 1 + random15() % 6;
        for (int i = 0; i < changes; ++i)
            bytes[static_cast<std::size_t>(random15()) % bytes.size()] =
                static_cast<char>(random15() & 0xFF);
        // Every third round also shortens the file, possibly to nothing. Tank's text has no end
        // mark, so even undamaged it is bounded only by the end of the file.
        if (round % 3 == 0) bytes.resize(static_cast<std::size_t>(random15()) % bytes.size());
        read(bytes, round % 2 ? "Tank" : "Crude Unit");
        ASSERT_LE(help_text().line_count, HELP_MAX_LINES);
        ASSERT_GE(help_text().line_count, 0);
        for (const auto& row : help_text().lines) ASSERT_EQ(row[HELP_LINE_CHARS], '\0');
    }
}

// ---- The window -----------------------------------------------------------------------

TEST_F(HelpViewer, ShowsATwoLineTopicInAModalHelpWindow) {
    test::write_file(dir / HELP_FILE,
                     help_file({{"Crude Unit", "Separates crude oil\r\ninto cuts.\r\n###\r\n"},
                                {"Tank", "Holds oil.\r\n###"}}));
    control_hooks().before_idle = &HelpViewer::look;
    // Queued before the call, because show_help does not return until the window is closed.
    machine.push_key(27);  // Esc closes it
    show_help("Tank");
    ASSERT_TRUE(seen.open);
    EXPECT_EQ(seen.title, "Help");
    EXPECT_EQ(seen.content.width, 464);
    // The height is 16 pixels for each text line plus six more rows: 112 for one line, 128 for
    // two.
    EXPECT_EQ(seen.content.height, 16 * (1 + 6));
    EXPECT_EQ(seen.heading, "Tank");
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"Holds oil."}));

    // Without this, look() would return at once and the checks below would see the Tank window.
    seen = {};
    machine.push_key(27);
    show_help("Crude Unit");
    ASSERT_TRUE(seen.open);
    EXPECT_EQ(seen.content.height, 128);
    EXPECT_EQ(seen.frame.x2 - seen.frame.x1, 464);
    // The extra 16 pixels are the strip above the content that look() skips to find the content
    // origin.
    EXPECT_EQ(seen.frame.y2 - seen.frame.y1, 128 + 16);
    EXPECT_EQ(seen.frame.x1, 80) << "centred on the 16-pixel grid";
    EXPECT_EQ(seen.frame.y1, 176);
    EXPECT_EQ(seen.heading, "Crude Unit");
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"Separates crude oil", "into cuts."}));
    EXPECT_EQ(win_top(), background_window) << "closed again";
}

TEST_F(HelpViewer, HeadingOfAVeryLongTopicNameIsCutToItsRow) {
    // With its NUL the name takes 96 bytes in the index, against the 151 that are skipped in the
    // oversized case above.
    const std::string name(95, 'H');  // fits the index, not the heading
    test::write_file(dir / HELP_FILE, help_file({{name, "Text\r\n###"}}));
    machine.push_key(27);
    show_help(name.c_str());
    EXPECT_EQ(std::string(help_text().heading), name.substr(0, HELP_LINE_CHARS));
    EXPECT_EQ(win_top(), background_window);
}

TEST_F(HelpViewer, UnknownTopicOrMissingFileShowsNothingAndTheGameGoesOn) {
    test::write_file(dir / HELP_FILE, help_file({{"Tank", "Holds oil.\r\n###"}}));
    control_hooks().before_idle = &HelpViewer::look;
    EXPECT_NO_THROW(show_help("Coker"));
    EXPECT_NO_THROW(show_help(nullptr));

    // The earlier calls had a file but no matching topic; now the file itself is gone. The trace
    // is opened before the call to catch the message and closed before it is read back.
    std::filesystem::remove(dir / HELP_FILE);
    trace_open();
    trace_enable("d");
    EXPECT_NO_THROW(show_help("Tank"));
    trace_close();
    EXPECT_FALSE(seen.open);
    EXPECT_EQ(win_top(), background_window);
    EXPECT_NE(test::read_file(dir / TRACE_FILE).find("Unable to open file \"barhav.hlp\""),
              std::string::npos);
}

TEST_F(HelpViewer, ShowsTheCrudeUnitTopicOfTheGamesHelpFile) {
    // The fixture copied the build's own file. With BH_SHOTS_DIR set, a picture
    // of the window is written there.
    if (const char* shots = std::getenv("BH_SHOTS_DIR"))
        shot_file = (std::filesystem::path(shots) / "help_window_crude_unit.png").string();
    control_hooks().before_idle = &HelpViewer::look;
    machine.push_key(27);
    show_help("Crude Unit");
    ASSERT_TRUE(seen.open);
    EXPECT_EQ(seen.heading, "Crude Unit");
    ASSERT_GE(seen.lines.size(), 1u);
    // The shipped wording is not fixed here; the screen is compared with whatever was read from
    // the file.
    for (int i = 0; i < help_text().line_count; ++i)
        EXPECT_EQ(seen.lines[static_cast<std::size_t>(i)], help_text().lines[i]);
}

}  // namespace
}  // namespace bh
