// The file layer: whole files replaced only when they are plain files, never
// through a link at any temporary name; leftovers of killed writes swept;
// readers that take plain files only, never wait and read no more than asked.
#include "base/safe_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gfx/assets.h"
#include "record/oplog.h"
#include "record/recorder.h"
#include "sim/scenario_file.h"
#include "support/file_nodes.h"
#include "support/platform.h"
#include "support/test_host.h"
#include "system/trace.h"
#include "ui/help.h"
#include "views/plant_layout.h"
#include "views/views.h"

namespace bh::test {
namespace {

namespace fs = std::filesystem;

class SafeFile : public HostTest {
   protected:
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(".")) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

// What stands at the target, made by each case; `node` is what the case
// checks is left exactly as it was.
struct NotPlain {
    const char* what;
    std::function<bool()> make;  // false: cannot be made here (skip)
};

const NotPlain NOT_PLAIN[] = {
    {"a pipe", [] { return make_fifo("P"); }},
    {"a character device", [] { return make_zero_device("P"); }},
    {"a folder", [] { return fs::create_directory("P"); }},
    {"a link to a file",
     [] {
         write_file("victim", "keep me");
         fs::create_symlink("victim", "P");
         return true;
     }},
    {"a link to a pipe",
     [] {
         make_fifo("pipe");
         fs::create_symlink("pipe", "P");
         return true;
     }},
};

TEST_F(SafeFile, OnlyAPlainFileIsReplaced) {
    if (bh::test::ON_WINDOWS) GTEST_SKIP() << bh::test::NO_LINKS;
    for (const NotPlain& c : NOT_PLAIN) {
        SCOPED_TRACE(c.what);
        clear_folder();
        if (!c.make()) {
            std::printf("%s\n", NO_DEVICE_NODES);
            continue;
        }
        const NodeLook before = look_at("P");
        const std::vector<std::string> files = names();
        std::string reason;
        EXPECT_FALSE(write_file_replacing("P", "new", 3, &reason));
        EXPECT_EQ(reason, "not a regular file");
        EXPECT_EQ(look_at("P"), before);
        EXPECT_EQ(names(), files);  // no temporary left behind
        if (fs::exists("victim")) {
            EXPECT_EQ(read_file("victim"), "keep me");
        }
    }
    // A plain file and a new name are written.
    clear_folder();
    write_file("P", "old");
    EXPECT_TRUE(write_file_replacing("P", "new", 3));
    EXPECT_EQ(read_file("P"), "new");
    EXPECT_TRUE(write_file_replacing("Q", "", 0));
    EXPECT_EQ(names(), (std::vector<std::string>{"P", "Q"}));

    // One its owner made read-only is kept as it is, and the reason says so.
    fs::permissions("P", fs::perms::owner_read | fs::perms::group_read);
    std::string reason;
    EXPECT_FALSE(write_file_replacing("P", "newer", 5, &reason));
    EXPECT_EQ(reason, "the file is read-only");
    EXPECT_EQ(read_file("P"), "new");
    EXPECT_EQ(names(), (std::vector<std::string>{"P", "Q"}));
    fs::permissions("P", fs::perms::owner_all);
}

// Links planted at the names a write will try (and at the old fixed name
// "P.tmp") are stepped over: their target never changes and the file is
// written all the same.
TEST_F(SafeFile, ALinkAtEveryTemporaryNameIsNeverFollowed) {
    if (bh::test::ON_WINDOWS) GTEST_SKIP() << bh::test::NO_LINKS;
    write_file("victim", "keep me");
    write_file("P", "old");
    constexpr std::uint64_t SEED = 42;
    fs::create_symlink("victim", "P.tmp");
    for (unsigned i = 0; i + 1 < TEMPORARY_ATTEMPTS; ++i)
        fs::create_symlink("victim", temporary_name("P", SEED, i));
    set_temporary_seed(SEED);
    EXPECT_TRUE(write_file_replacing("P", "new", 3));
    EXPECT_EQ(read_file("P"), "new");
    EXPECT_EQ(look_at("P").type, S_IFREG);
    EXPECT_EQ(read_file("victim"), "keep me");

    // Every name taken: refused, nothing changed.
    fs::create_symlink("victim", temporary_name("P", SEED, TEMPORARY_ATTEMPTS - 1));
    set_temporary_seed(SEED);
    std::string reason;
    EXPECT_FALSE(write_file_replacing("P", "newer", 5, &reason));
    EXPECT_EQ(reason, "cannot create file: no free temporary name");
    EXPECT_EQ(read_file("P"), "new");
    EXPECT_EQ(read_file("victim"), "keep me");
}

TEST_F(SafeFile, TemporaryNamesAreFreshAndOfOneShape) {
    const std::string a = temporary_name("barhav.dat", 1, 0);
    EXPECT_EQ(a.rfind("barhav.dat.tmp-" + std::to_string(getpid()) + "-", 0), 0u) << a;
    EXPECT_EQ(a.size(), std::string("barhav.dat.tmp-").size() + std::to_string(getpid()).size() + 9);
    EXPECT_NE(temporary_name("barhav.dat", 1, 1), a);
    EXPECT_NE(temporary_name("barhav.dat", 2, 0), a);
}

TEST_F(SafeFile, LeftoversOfKilledWritesAreSwept) {
    if (bh::test::ON_WINDOWS) GTEST_SKIP() << bh::test::NO_LINKS;
    const std::string dead = std::to_string(dead_pid());
    const std::string alive = std::to_string(live_pid());
    write_file("barhav.dat.tmp-" + dead + "-0123abcd", "stale");  // removed
    write_file("REFINE.dat.tmp-" + dead + "-ffffffff", "stale");  // removed
    write_file("barhav.dat.tmp-" + alive + "-0123abcd", "busy");  // its writer runs
    write_file("barhav.dat.tmp", "not ours");                    // another shape
    write_file("barhav.dat.tmp-" + dead + "-0123ABCD", "x");      // another shape
    write_file("barhav.dat.tmp-" + dead + "-0123abc", "x");       // another shape
    write_file("victim", "keep me");
    const std::string theirs = "thesis.odt.tmp-" + dead + "-0badf00d";  // another program's
    write_file(theirs, "chapter 1");
    fs::create_symlink("victim", "link.dat.tmp-" + dead + "-00000000");  // no plain file
    fs::create_directory("dir.dat.tmp-" + dead + "-00000000");
    EXPECT_EQ(remove_stale_temporaries("."), 2);
    // In name order, whichever of the two process ids sorts first.
    std::vector<std::string> kept{"barhav.dat.tmp",
                                  "barhav.dat.tmp-" + alive + "-0123abcd",
                                  "barhav.dat.tmp-" + dead + "-0123ABCD",
                                  "barhav.dat.tmp-" + dead + "-0123abc",
                                  "dir.dat.tmp-" + dead + "-00000000",
                                  "link.dat.tmp-" + dead + "-00000000",
                                  "victim",
                                  theirs};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(names(), kept);
    EXPECT_EQ(read_file("victim"), "keep me");
}

// A reader given anything but a plain file refuses at once (a pipe without a
// writer would block a plain open for ever) and says why.
TEST_F(SafeFile, ReadersTakePlainFilesOnlyAndNeverWait) {
    if (bh::test::ON_WINDOWS) GTEST_SKIP() << bh::test::NO_FIFOS;
    struct Case {
        const char* what;
        std::function<bool()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a pipe", [] { return make_fifo("R"); }, "not a regular file"},
        {"a character device", [] { return make_zero_device("R"); }, "not a regular file"},
        {"a folder", [] { return fs::create_directory("R"); }, "not a regular file"},
        {"nothing", [] { return true; }, "cannot open file: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("R");
        if (!c.make()) {
            std::printf("%s\n", NO_DEVICE_NODES);
            continue;
        }
        std::vector<std::uint8_t> bytes{1, 2, 3};
        std::string reason;
        EXPECT_FALSE(read_file_bounded("R", 100, bytes, &reason));
        EXPECT_EQ(reason, c.reason);
        EXPECT_TRUE(bytes.empty());
        ReadFile f;
        EXPECT_FALSE(f.open("R"));
    }
}

TEST_F(SafeFile, ReadersReadNoMoreThanTheFormatUses) {
    // 100 MB of zeros that take no disk: only the first 16 bytes are read.
    {
        const int fd = ::open("big", O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 100'000'000), 0);
        ::close(fd);
    }
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(read_file_bounded("big", 16, bytes));
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(16, 0));
    write_file("small", "abc");
    ASSERT_TRUE(read_file_bounded("small", 16, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abc");
}

TEST_F(SafeFile, FilesKeptOpenAreNeverReachedThroughALinkOrADevice) {
    if (bh::test::ON_WINDOWS) GTEST_SKIP() << bh::test::NO_LINKS;
    write_file("victim", "keep me");
    fs::create_symlink("victim", "log");
    make_fifo("pipe");
    std::string reason;
    for (KeepOpen how : {KeepOpen::Truncate, KeepOpen::Append, KeepOpen::Existing}) {
        EXPECT_LT(open_for_writing("log", how, &reason), 0);
        EXPECT_EQ(reason, "a symbolic link");
        EXPECT_LT(open_for_writing("pipe", how, &reason), 0);
        EXPECT_EQ(look_at("pipe").type, S_IFIFO);
    }
    EXPECT_EQ(read_file("victim"), "keep me");
    if (make_zero_device("zero")) {
        EXPECT_LT(open_for_writing("zero", KeepOpen::Append, &reason), 0);
        EXPECT_EQ(reason, "not a regular file");
    } else {
        std::printf("%s\n", NO_DEVICE_NODES);
    }
    // A plain file: emptied, or added to.
    write_file("plain", "old");
    int fd = open_for_writing("plain", KeepOpen::Append, &reason);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(write_all(fd, "+1", 2, &reason));
    ::close(fd);
    EXPECT_EQ(read_file("plain"), "old+1");
    fd = open_for_writing("plain", KeepOpen::Truncate, &reason);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(read_file("plain"), "");
}

TEST(PlainNames, OnlyLettersDigitsDashAndUnderscore) {
    for (const char* good : {"", "REFINE", "run-1", "a_b", "x9"}) EXPECT_TRUE(plain_name_ok(good)) << good;
    for (const char* bad : {"../x", "/tmp/x", "a/b", "a.b", "a b", ".", "x\\y", "\xc3\xa9"})
        EXPECT_FALSE(plain_name_ok(bad)) << bad;
}

// Every file the game reads or writes by name is a name no player may take.
TEST(PlainNames, TheGameFileNamesAreEveryFileTheGameUses) {
    for (const char* name : {CONFIG_FILE, PALETTE_FILE, TITLE_FILE, WINDOW_TILES_FILE, FONT_FILE,
                             MAP_TILES_FILE, EDIT_TILES_FILE, PLANT_MAP_FILE, HELP_FILE,
                             DEFAULT_SCENARIO_FILE, LOG_FILE, LOG_BACKUP_FILE, TRACE_FILE})
        EXPECT_TRUE(is_game_file_name(name)) << name;
    for (const plant::SpriteFormat* f : {&plant::SPRITE_HELICOPTER, &plant::SPRITE_HELICOPTER_SMALL,
                                         &plant::SPRITE_TRUCK})
        EXPECT_TRUE(is_game_file_name(f->file)) << f->file;
    EXPECT_TRUE(is_game_file_name("BARHAV.FNT"));
    EXPECT_TRUE(is_game_file_name("Tour.rec")) << "the shipped tour";
    std::string problem;
    EXPECT_FALSE(recording_file_name("tour", nullptr, &problem))
        << "a recording may not take its place";
    EXPECT_EQ(problem, "The game's own file tour.rec cannot take a recording.");
    EXPECT_FALSE(is_game_file_name("take.rec"));
    EXPECT_FALSE(is_game_file_name("barhav"));
}

}  // namespace
}  // namespace bh::test
