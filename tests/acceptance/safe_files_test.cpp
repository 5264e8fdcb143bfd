// The real program on unsafe ground: pipes, devices and links where it writes,
// pipes, devices and endless zeros where it reads.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/file_nodes.h"
#include "support/game_run.h"
#include "support/platform.h"

namespace bh::test {
namespace {

namespace fs = std::filesystem;

class SafeFiles : public GameRunTest {};

// A node made in the run's folder, or false (and the reason printed) when
// this machine does not let us make it.
struct Node {
    const char* what;
    std::function<bool(const std::string&)> make;
};
const Node NODES[] = {
    {"a pipe", [](const std::string& p) { return make_fifo(p); }},
    {"a character device", [](const std::string& p) { return make_zero_device(p); }},
};

TEST_F(SafeFiles, BatchSaveAndScreenshotRefuseAPipeOrADevice) {
    struct Run {
        const char* args;
        const char* told;
        int status;
    };
    const Run runs[] = {
        {"--batch --steps 1 --save P", "barrelhaven: cannot save P: not a regular file", 2},
        {"--headless --ticks 5 --screenshot P", "barrelhaven: cannot write screenshot \"P\"", 1},
    };
    for (const Node& n : NODES) {
        for (const Run& r : runs) {
            SCOPED_TRACE(std::string(n.what) + ": " + r.args);
            fs::remove("P");
            if (!n.make("P")) {
                std::printf("%s\n", NO_DEVICE_NODES);
                continue;
            }
            const NodeLook before = look_at("P");
            const RunResult res = run_game(r.args);
            EXPECT_EQ(res.status, r.status);
            EXPECT_NE(res.out.find(r.told), std::string::npos) << res.out;
            EXPECT_EQ(look_at("P"), before);
        }
    }
}

// Playback of what is no recording ends, and the tick limit ends the run.
TEST_F(SafeFiles, PlayingAPipeADeviceOrZerosEndsWithTheTickLimit) {
    if (bh::test::ON_WINDOWS) GTEST_SKIP() << bh::test::NO_FIFOS;
    {
        const int fd = ::open("zeros.rec", O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 100'000'000), 0);
        ::close(fd);
    }
    ASSERT_TRUE(make_fifo("pipe.rec"));
    const bool device = make_zero_device("zero.rec");
    if (!device) std::printf("%s\n", NO_DEVICE_NODES);
    for (const char* name : {"zeros.rec", "pipe.rec", "zero.rec"}) {
        if (!device && std::string(name) == "zero.rec") continue;
        SCOPED_TRACE(name);
        const RunResult r = run_game(std::string("--headless --no-title -P ") + name + " --ticks 100");
        EXPECT_EQ(r.status, 1);  // not 124: the run was not stopped from outside
        EXPECT_NE(r.out.find("End Barrelhaven"), std::string::npos) << r.out;
    }
}

// A pipe named like the scenario or given to --scenario is refused, never
// waited on; a pipe named like a data file is named with its reason.
TEST_F(SafeFiles, APipeWhereAFileIsReadIsRefusedWithItsReason) {
    if (bh::test::ON_WINDOWS) GTEST_SKIP() << bh::test::NO_FIFOS;
    ASSERT_TRUE(make_fifo("barhav.dat"));
    RunResult r = run_game("--headless --no-title --ticks 5");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(look_at("barhav.dat").type, S_IFIFO);

    r = run_game("--batch --scenario barhav.dat --steps 1");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("cannot load barhav.dat: not a regular file"), std::string::npos) << r.out;

    fs::remove("barhav.cfg");
    ASSERT_TRUE(make_fifo("barhav.cfg"));
    r = run_game("--headless --no-title --ticks 5");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("barrelhaven: cannot read barhav.cfg: not a regular file"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("is in none of"), std::string::npos) << r.out;
}

// The trace log is never opened through a link: its target keeps its bytes.
TEST_F(SafeFiles, TheTraceLogNeverFollowsALink) {
    if (bh::test::ON_WINDOWS) GTEST_SKIP() << bh::test::NO_LINKS;
    write_file("victim", "keep me");
    fs::create_symlink("victim", "db.log");
    const RunResult r = run_game("--headless --no-title --ticks 5");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(read_file("victim"), "keep me");
    EXPECT_TRUE(fs::is_symlink("db.log"));
}

// What a killed save left behind goes at the next start; what is not ours
// stays.
TEST_F(SafeFiles, AStartSweepsTheLeftoversOfKilledSaves) {
    const std::string dead = std::to_string(dead_pid());
    write_file("barhav.dat.tmp-" + dead + "-0123abcd", "half a scenario");
    write_file("barhav.dat.tmp", "not ours");
    const RunResult r = run_game("--headless --no-title --ticks 5");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(fs::exists("barhav.dat.tmp-" + dead + "-0123abcd"));
    EXPECT_EQ(read_file("barhav.dat.tmp"), "not ours");
}

}  // namespace
}  // namespace bh::test
