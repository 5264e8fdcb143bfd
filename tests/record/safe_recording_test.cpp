// Recordings on unsafe ground: names that leave the current folder, pipes and
// devices, a kill in the middle, a full disk; playback of what is no recording.
#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "record/record_fixture.h"
#include "record/record_reader.h"
#include "support/file_nodes.h"
#include "support/platform.h"

namespace bh::test {
namespace {

namespace fs = std::filesystem;

class SafeRecording : public RecordTest {
   protected:
    // The first text row of every untitled dialog (a message, a question),
    // once each time it comes up.
    static std::vector<std::string>& messages() {
        static std::vector<std::string> m;
        return m;
    }
    void SetUp() override {
        RecordTest::SetUp();
        for (const auto& e : fs::directory_iterator(".")) data_.push_back(e.path().filename().string());
        messages().clear();
        watcher() = [] {
            // The row last seen on an untitled window on top, "" when none is.
            static std::string showing;
            const Window* w = win_top();
            std::string row;
            if (w && w->title && w->title[0] == '\0') {
                row = content_text(w, 32, 32, (w->x2 - w->x1 - 56) / 8);
                while (!row.empty() && row.back() == ' ') row.pop_back();
            }
            // The file-name prompt's row holds only its frame.
            if (std::none_of(row.begin(), row.end(), [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); }))
                row.clear();
            if (!row.empty() && row != showing) messages().push_back(row);
            showing = row;
        };
    }
    // The files of the folder but the data files the fixture put there.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(".")) {
            const std::string name = e.path().filename().string();
            if (std::find(data_.begin(), data_.end(), name) == data_.end()) out.push_back(name);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // Back to the data files alone.
    void clear() const { clear_folder(data_); }

   private:
    std::vector<std::string> data_;
};

TEST_F(SafeRecording, ThePromptTakesOnlyAPlainNameInThisFolder) {
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"../x.rec", BAD_RECORDING_NAME},
        {"/tmp/x.rec", BAD_RECORDING_NAME},
        {"a/b", BAD_RECORDING_NAME},
        {"barhav.fnt", BAD_RECORDING_NAME},  // a data file's name
        {"barhav.dat", BAD_RECORDING_NAME},
        {".rec", BAD_RECORDING_NAME},
        {"abcdefghijklmnop", LONG_RECORDING_NAME},      // 16 + ".rec": too long a file name
        {"abcdefghijklmnopqrst", LONG_RECORDING_NAME},  // all the prompt takes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages().clear();
        key(KEY_CTRL_R);
        type(c.typed);
        key(KEY_ENTER);
        key(KEY_ESCAPE);  // the message's OK
        run_script();
        EXPECT_FALSE(is_recording());
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        EXPECT_TRUE(names().empty());
    }
    // A plain name is written with ".rec", typed or not.
    for (const char* typed : {"take", "take.rec"}) {
        clear();
        start_recording_as(typed);
        ASSERT_TRUE(is_recording()) << typed;
        machine.push_mouse(MC_MOVED, 0, 10, 20);
        key(KEY_CTRL_R);
        run_script();
        EXPECT_EQ(names(), std::vector<std::string>{"take.rec"});
        EXPECT_EQ(file("take.rec"), recorded().move(10, 20, 0).bytes());
    }
}

// Ctrl-P finds a recording named without its ".rec", and says on the screen
// when there is no such recording (under older rules nothing was said).
TEST_F(SafeRecording, CtrlPFindsTheRecordingOrSaysThereIsNone) {
    write_file("demo.rec", RecordingBytes().key('d', 0).bytes());
    struct Case {
        const char* typed;
        int rules;
        bool plays;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"demo", RULES_NEWEST, true, {}},
        {"demo.rec", RULES_NEWEST, true, {}},
        {"nothere", RULES_NEWEST, false, {"No recording named nothere here."}},
        {"demo", 1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        set_rules_version(c.rules);
        messages().clear();
        key(KEY_CTRL_P);
        type(c.typed);
        key(KEY_ENTER);
        if (!c.messages.empty()) key(KEY_ESCAPE);  // the message's OK
        const std::string keys = run_script() + play_to_end();
        EXPECT_EQ(keys, c.plays ? "d" : "");
        EXPECT_EQ(messages(), c.messages);
        rules_reset();
    }
}

TEST_F(SafeRecording, ARecordingNeverGoesIntoAPipeADeviceOrThroughALink) {
    if (bh::test::ON_WINDOWS) GTEST_SKIP() << bh::test::NO_FIFOS;
    struct Case {
        const char* what;
        std::function<bool()> make;
    };
    const Case cases[] = {
        {"a pipe", [] { return make_fifo("x.rec"); }},
        {"a character device", [] { return make_zero_device("x.rec"); }},
        {"a link",
         [] {
             write_file("victim", "keep me");
             fs::create_symlink("victim", "x.rec");
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        if (!c.make()) {
            std::printf("%s\n", NO_DEVICE_NODES);
            continue;
        }
        const NodeLook before = look_at("x.rec");
        messages().clear();
        key(KEY_CTRL_R);
        type("x");
        key(KEY_ENTER);
        key(KEY_ESCAPE);
        run_script();
        EXPECT_FALSE(is_recording());
        EXPECT_EQ(messages(), std::vector<std::string>{"Cannot record to x.rec: not a regular file"});
        EXPECT_EQ(look_at("x.rec"), before);
        if (fs::exists("victim")) {
            EXPECT_EQ(read_file("victim"), "keep me");
        }
    }
}

// 300 moves and a kill: every record is in the file.
TEST_F(SafeRecording, AKilledRecordingKeepsItsRecords) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no fork() to kill a copy of the program in mid-recording";
#else
    start_recording_as("k.rec");
    ASSERT_TRUE(is_recording());
    const pid_t child = ::fork();
    if (child == 0) {
        InputEvent e{};
        e.kind = EV_MOUSE;
        e.what = MC_MOVED;
        for (int i = 0; i < 300; ++i) {
            e.x = static_cast<std::int16_t>(i % 600);
            e.y = 100;
            record_event(e);
        }
        ::raise(SIGKILL);
        ::_exit(0);  // never reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(fs::file_size("k.rec"), REC_RULES_BYTES + 300u * REC_MOVE_BYTES);
#endif
}

// A write that fails (a full disk) stops the recording, keeps what was
// written, and is told once.
TEST_F(SafeRecording, AFailedWriteIsToldOnceAndKeepsWhatWasWritten) {
    if (bh::test::ON_WINDOWS) GTEST_SKIP() << bh::test::NO_SIZE_LIMIT;
    start_recording_as("f.rec");
    ASSERT_TRUE(is_recording());
    {
        FileSizeLimit full(10 * REC_MOVE_BYTES);
        for (int i = 0; i < 30; ++i) {
            machine.push_mouse(MC_MOVED, 0, 10 + i, 20);
            machine.push_ticks(1);
        }
        key(KEY_ESCAPE);  // the message's OK
        machine.push_ticks(5);
        run_script();
    }
    EXPECT_FALSE(is_recording());
    EXPECT_EQ(messages(),
              std::vector<std::string>{"Recording f.rec stopped: write error: File too large"});
    EXPECT_EQ(fs::file_size("f.rec"), 10u * REC_MOVE_BYTES);
}

TEST_F(SafeRecording, PlaybackRefusesWhatIsNoPlainFileWithoutWaiting) {
    if (bh::test::ON_WINDOWS) GTEST_SKIP() << bh::test::NO_FIFOS;
    struct Case {
        const char* what;
        std::function<bool()> make;
    };
    const Case cases[] = {
        {"a pipe without a writer", [] { return make_fifo("p.rec"); }},
        {"a zero device", [] { return make_zero_device("p.rec"); }},
        {"a folder", [] { return fs::create_directory("p.rec"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("p.rec");
        if (!c.make()) {
            std::printf("%s\n", NO_DEVICE_NODES);
            continue;
        }
        testing::internal::CaptureStderr();
        EXPECT_FALSE(start_playback("p.rec"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "barrelhaven: cannot play p.rec: not a regular file\n");
        EXPECT_FALSE(is_playing());
    }
}

// 100 MB of zeros: tag 0 is no record; after a few the file is given up.
TEST_F(SafeRecording, AFileOfZerosEndsPlaybackAtOnce) {
    write_file("z.rec", "");
    fs::resize_file("z.rec", 100'000'000);
    const std::uint64_t start = ticks_seen();
    ASSERT_TRUE(start_playback("z.rec"));
    EXPECT_EQ(play_to_end(), "");
    EXPECT_FALSE(is_playing());
    EXPECT_LE(ticks_seen() - start, 1u);
}

// Records that are all due at once still let time pass: a tick limit is
// reached whatever the file holds.
TEST_F(SafeRecording, AFloodOfRecordsDueAtOnceLetsTimePass) {
    RecordingBytes b;
    for (int i = 0; i < 2000; ++i) b.key('a', 0);
    write_file("flood.rec", b.bytes());
    ASSERT_TRUE(start_playback("flood.rec"));
    std::string keys;
    const std::uint64_t start = ticks_seen();
    while (is_playing() && ticks_seen() == start)
        if (wait_event(EV_KEY | EV_TICK) == EV_KEY) keys += static_cast<char>(key_code);
    EXPECT_GT(keys.size(), 0u);
    EXPECT_LE(keys.size(), 64u);
    keys += play_to_end();
    EXPECT_EQ(keys, std::string(2000, 'a'));
    EXPECT_GE(ticks_seen() - start, 2000u / 64);
}

std::vector<PlayedRecord> read_all(const std::string& bytes) {
    std::size_t at = 0;
    RecordReader reader([&](std::uint8_t* data, std::size_t n) {
        const std::size_t part = std::min(n, bytes.size() - at);
        std::copy_n(bytes.data() + at, part, data);
        at += part;
        return part;
    });
    std::vector<PlayedRecord> out;
    PlayedRecord r;
    while (reader.next(r)) out.push_back(r);
    return out;
}

// A few unknown tags are stepped over; a long run of them is no recording.
TEST(RecordReaderTest, AFewUnknownTagsAreSkippedALongRunEndsTheFile) {
    const std::string key = RecordingBytes().key('k', 3).bytes();
    auto unknown = [](int n) {
        RecordingBytes b;
        for (int i = 0; i < n; ++i) b.word(i % 2 ? 0x7777 : 0);
        return b.bytes();
    };
    const auto few = read_all(unknown(MAX_UNKNOWN_TAGS) + key);
    ASSERT_EQ(few.size(), 1u);
    EXPECT_EQ(few[0].entry.kind, EV_KEY);
    EXPECT_EQ(few[0].entry.what, 'k');
    EXPECT_EQ(few[0].delay, 3);
    EXPECT_TRUE(read_all(unknown(MAX_UNKNOWN_TAGS + 1) + key).empty());
    EXPECT_EQ(read_all(key + unknown(1) + key).size(), 2u);
}

}  // namespace
}  // namespace bh::test
