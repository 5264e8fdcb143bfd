// The system layer beneath the file layer, the same on Linux and Windows.
#include "base/os.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/file_nodes.h"
#include "support/platform.h"
#include "support/test_host.h"

namespace bh::test {
namespace {

namespace fs = std::filesystem;

// Exercises the system calls by group: what stands at a path, how files are made and replaced,
// which processes run, and where the program and the player's folder are. The file lookups and the
// time call return success and hand their results back through arguments. File names are relative,
// so the tests rely on the fixture's working folder, and the folder test must put back the
// process-wide environment it changes.
class Os : public HostTest {};

TEST_F(Os, TellsWhatANameStandsFor) {
    // Starting from Plain proves that the call itself stored Missing; an absent name is a
    // successful answer, not a failure.
    os::Entry kind = os::Entry::Plain;
    ASSERT_TRUE(os::entry_at("none", kind));
    EXPECT_EQ(kind, os::Entry::Missing);
    write_file("plain", "12345");
    bool mine = false;
    std::uint64_t size = 0;
    ASSERT_TRUE(os::entry_at("plain", kind, &mine, &size));
    EXPECT_EQ(kind, os::Entry::Plain);
    EXPECT_TRUE(mine);
    EXPECT_EQ(size, 5u);
    fs::create_directory("folder");
    ASSERT_TRUE(os::entry_at("folder", kind));
    EXPECT_EQ(kind, os::Entry::Other);
}

// Bytes go through unchanged (no line-end translation), a new name is made
// only once, and a replace takes the place of a file already there.
TEST_F(Os, FilesAreWrittenAsTheyAreAndReplacedInOneStep) {
    const int fd = os::create_new("a");
    ASSERT_GE(fd, 0);
    // A bare line feed, a carriage return pair and 0x1a, which text mode on Windows would alter or
    // take as the end of the file.
    const std::string bytes = "one\ntwo\r\n\x1a three";
    ASSERT_EQ(::write(fd, bytes.data(), static_cast<unsigned>(bytes.size())),
              static_cast<int>(bytes.size()));
    EXPECT_TRUE(os::flush(fd));
    EXPECT_TRUE(os::flush_data(fd));
    ::close(fd);
    EXPECT_EQ(read_file("a"), bytes);
    EXPECT_LT(os::create_new("a"), 0) << "a name that exists is never taken over";

    write_file("b", "old");
    ASSERT_TRUE(os::replace("a", "b"));
    EXPECT_EQ(read_file("b"), bytes);
    EXPECT_FALSE(fs::exists("a"));
    os::flush_folder(".");
}

TEST_F(Os, KnowsWhichProcessesRun) {
    EXPECT_TRUE(os::process_runs(os::process_id()));
    EXPECT_TRUE(os::process_runs(live_pid()));
    EXPECT_FALSE(os::process_runs(dead_pid()));
}

TEST_F(Os, TellsTheLocalTimeAndItsOwnPath) {
    std::tm t{};
    // 1970 had 365 days, so this is midnight UTC on 1 January 1971; a zone west of UTC still has
    // 31 December 1970, giving 70.
    ASSERT_TRUE(os::local_time(std::time_t{86400 * 365}, t));
    EXPECT_TRUE(t.tm_year == 70 || t.tm_year == 71)
        << t.tm_year;  // 1 Jan 1971, give or take a zone
    const fs::path me = os::program_path();
    ASSERT_FALSE(me.empty());
    EXPECT_TRUE(fs::is_regular_file(me)) << me;
    EXPECT_EQ(me.stem().string(), "test_base");
}

// The player's folder: $XDG_DATA_HOME, else ~/.local/share, on Linux;
// %APPDATA% on Windows.
TEST_F(Os, ThePlayersFolderIsTheSystemsOwn) {
    const char* names[] = {"XDG_DATA_HOME", "HOME", "APPDATA"};
    // An optional keeps unset apart from set but empty, and the string copies the value because
    // later environment changes may invalidate what getenv returned.
    std::optional<std::string> old[3];
    for (int i = 0; i < 3; ++i)
        if (const char* v = std::getenv(names[i])) old[i] = v;
    if (ON_WINDOWS) {
        set_env("APPDATA", "C:\\Users\\p\\AppData\\Roaming");
        EXPECT_EQ(os::player_folder(), "C:\\Users\\p\\AppData\\Roaming\\Barrelhaven");
        unset_env("APPDATA");
        EXPECT_EQ(os::player_folder(), "");
        EXPECT_EQ(os::path_list_separator(), ';');
    } else {
        set_env("XDG_DATA_HOME", "/data");
        set_env("HOME", "/home/p");
        EXPECT_EQ(os::player_folder(), "/data/barrelhaven");
        unset_env("XDG_DATA_HOME");
        EXPECT_EQ(os::player_folder(), "/home/p/.local/share/barrelhaven");
        set_env("HOME", "relative");
        EXPECT_EQ(os::player_folder(), "") << "a home that is no full path names no folder";
        EXPECT_EQ(os::path_list_separator(), ':');
    }
    // The checks above are EXPECTs, which do not return early, so this restore runs even after one
    // fails.
    for (int i = 0; i < 3; ++i) {
        if (old[i])
            set_env(names[i], old[i]->c_str());
        else
            unset_env(names[i]);
    }
}

}  // namespace
}  // namespace bh::test
