// Runs the real executable and looks at what it leaves behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_host.h"

namespace {

struct RunResult {
    int status = -1;
    std::string out;
};

RunResult capture(const std::string& cmd) {
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

const std::string kGame = std::string("'") + BH_GAME_EXE + "'";

RunResult run(const std::string& args) { return capture(kGame + " " + args + " 2>&1"); }

bool have_xvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

class Program : public bh::test::HostTest {};

TEST_F(Program, HeadlessRunEndsAfterItsTicksLikeQuit) {
    const RunResult r = run("--headless --ticks 100");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "db.log"));
}

TEST_F(Program, HelpAndVersionSucceed) {
    const RunResult help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: barrelhaven"), std::string::npos);
    const RunResult version = run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("Barrelhaven ", 0), 0u);
}

TEST_F(Program, MistakesGetAMessageAndStatusTwo) {
    const RunResult unknown = run("--no-such-option");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.out.find("unknown option --no-such-option"), std::string::npos);
    EXPECT_NE(unknown.out.find("usage:"), std::string::npos);
    const RunResult long_name = run("--headless --ticks 5 -P an_overly_long_recording.rec");
    EXPECT_EQ(long_name.status, 2);
    EXPECT_NE(long_name.out.find("longer than 19 characters"), std::string::npos);
}

// The windowed program under a virtual X server. Closing the window (SDL
// reports SIGTERM as a close request) ends it as Ctrl-X does.
TEST_F(Program, WindowedProgramEndsWhenItsWindowIsClosed) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const RunResult r = capture("xvfb-run -a sh -c \"" + kGame +
                                " --no-title & p=\\$!; sleep 2; kill -0 \\$p || exit 9;"
                                " kill -TERM \\$p; wait \\$p\" 2>/dev/null");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");
}

TEST_F(Program, WindowedProgramHonoursTheTickLimit) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const RunResult r = capture("xvfb-run -a " + kGame + " --no-title --ticks 20 2>/dev/null");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");
}

}  // namespace
