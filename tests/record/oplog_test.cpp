// The operator log: the entry's layout in the file, the once-per-run rename
// and its notice, and entries that cannot be written.
#include <filesystem>
#include <string>
#include <vector>

#include "record/record_fixture.h"

namespace bh::test {
namespace {

class OperatorLog : public RecordTest {
   protected:
    // The texts of every dialog without a title (the notice, a question) the
    // first time it is seen on top.
    static std::vector<std::vector<std::string>>& dialogs() {
        static std::vector<std::vector<std::string>> d;
        return d;
    }
    void SetUp() override {
        RecordTest::SetUp();
        dialogs().clear();
        watcher() = [] {
            const Window* w = win_top();
            if (!w || !w->title || w->title[0] != '\0') return;
            std::vector<std::string> rows;
            // Inside the box, which is drawn 16 pixels in from the edges.
            const int cells = (w->x2 - w->x1 - 56) / 8;
            for (int y : {32, 36, 52}) rows.push_back(trim(content_text(w, 32, y, cells)));
            if (dialogs().empty() || dialogs().back() != rows) dialogs().push_back(rows);
        };
    }
    static std::string trim(std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        std::size_t i = 0;
        while (i < s.size() && s[i] == ' ') ++i;
        return s.substr(i);
    }
    // Ctrl-L, the lines typed (each followed by Enter), Esc; then the notice
    // runs out by itself.
    void write_entry(const std::vector<std::string>& lines) {
        key(KEY_CTRL_L);
        for (const std::string& l : lines) {
            type(l);
            key(KEY_ENTER);
        }
        key(KEY_ESCAPE);
        run_script();
    }
    static std::string header_of(const std::string& log) {
        const std::size_t end = log.find("\r\n", 2);
        return log.substr(2, end - 2);
    }
};

TEST_F(OperatorLog, AnEntryIsAHeaderABlankLineAndTheIndentedLines) {
    write_entry({"Pump P-101 tripped", "", "Restarted at 2am"});
    const std::string log = file("barhav.log");
    const std::string header = header_of(log);
    EXPECT_EQ(log,
              "\r\n" + header + "\r\n\r\n   Pump P-101 tripped\r\n\r\n   Restarted at 2am\r\n");
    // "%s%18s%29s": the simulated date and time, the file name right-aligned
    // in 18 columns, the real date and time in the next 29.
    ASSERT_EQ(header.size(), 21u + 18u + 29u);
    EXPECT_EQ(header.substr(0, 21), "Jan  1, 1992  12:00am");
    EXPECT_EQ(header.substr(21, 18), "        BARHAV.LOG");
    const std::string real = header.substr(39);
    EXPECT_EQ(real.find_first_not_of(' '), 8u) << real;
    EXPECT_TRUE(real.ends_with("am") || real.ends_with("pm")) << real;
    EXPECT_EQ(log.find('\n'), log.find("\r\n") + 1) << "every line ends with CR LF";
    for (std::size_t i = 0; (i = log.find('\n', i)) != std::string::npos; ++i)
        EXPECT_EQ(log[i - 1], '\r') << i;
    // The log was new: the notice says so in one line.
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0][1], "Creating Log file BARHAV.LOG");
    EXPECT_EQ(dialogs()[0][2], "");
}

TEST_F(OperatorLog, TheWindowShowsTheHeaderAndTheFields) {
    static std::string header_row, label_row;
    header_row.clear();
    watcher() = [] {
        const Window* w = win_top();
        if (w && w->title && std::string(w->title) == "Barrelhaven Log Entry") {
            header_row = content_text(w, 32, 20, 68);
            label_row = content_text(w, 32, 52, 22);
        }
    };
    write_entry({});
    EXPECT_EQ(header_row.substr(0, 39), "Jan  1, 1992  12:00am        BARHAV.LOG");
    EXPECT_EQ(label_row, "Log Entry Description:");
}

TEST_F(OperatorLog, AnEmptyEntryWritesNothingAndRenamesNothing) {
    write_file("barhav.log", "old\r\n");
    write_entry({"", ""});
    EXPECT_EQ(file("barhav.log"), "old\r\n");
    EXPECT_FALSE(std::filesystem::exists("barhav.bak"));
    EXPECT_TRUE(dialogs().empty());
}

TEST_F(OperatorLog, TheFirstEntryMovesTheOldLogAsideOnceARun) {
    write_file("barhav.log", "old\r\n");
    write_file("barhav.bak", "older\r\n");
    write_entry({"first"});
    write_entry({"second"});
    EXPECT_EQ(file("barhav.bak"), "old\r\n");
    const std::string log = file("barhav.log");
    EXPECT_NE(log.find("   first\r\n\r\n"), std::string::npos);
    EXPECT_TRUE(log.ends_with("   second\r\n")) << "appended after the first";
    EXPECT_EQ(log.find("old"), std::string::npos);
    ASSERT_EQ(dialogs().size(), 1u) << "one notice for the run";
    EXPECT_EQ(dialogs()[0][1], "Existing Log file renamed to BARHAV.BAK");
    EXPECT_EQ(dialogs()[0][2], "Creating Log file BARHAV.LOG");
}

TEST_F(OperatorLog, TheNoticeSaysRenamedOnlyWhenTheRenameWorked) {
    write_file("barhav.log", "old\r\n");
    // A folder with something in it can neither be deleted nor replaced.
    std::filesystem::create_directories("barhav.bak/keep");
    write_entry({"entry"});
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0][1], "Existing Log file not renamed to BARHAV.BAK");
    EXPECT_EQ(dialogs()[0][2], "Adding to Log file BARHAV.LOG");
    EXPECT_TRUE(file("barhav.log").starts_with("old\r\n\r\n"));
}

TEST_F(OperatorLog, AnEntryThatCannotBeWrittenIsReported) {
    // Neither renamed (the backup name is a folder in use) nor opened (the log
    // is a folder).
    std::filesystem::create_directories("barhav.log/x");
    std::filesystem::create_directories("barhav.bak/keep");
    key(KEY_CTRL_L);
    type("lost?");
    key(KEY_ESCAPE);
    machine.push_ticks(30);  // the notice runs out, the question stays
    key(KEY_ESCAPE);
    run_script();
    ASSERT_EQ(dialogs().size(), 2u);
    EXPECT_EQ(dialogs()[1][0], "The log entry could not be written to BARHAV.LOG.");
}

TEST_F(OperatorLog, CtrlLInsideTheEntryDoesNotClearIt) {
    key(KEY_CTRL_L);
    type("abc");
    key(KEY_CTRL_L);
    type("def");
    key(KEY_ESCAPE);
    run_script();
    const std::string log = file("barhav.log");
    EXPECT_TRUE(log.ends_with("\r\n\r\n   abcdef\r\n")) << log;
    EXPECT_EQ(log.find("BARHAV.LOG"), log.rfind("BARHAV.LOG")) << "one entry";
}

TEST_F(OperatorLog, TheNoticeGoesAwayByItself) {
    write_entry({"x"});
    // The notice is gone and nothing but the background is open.
    EXPECT_EQ(win_top(), background_window);
}

}  // namespace
}  // namespace bh::test
