// Runs the real executable and looks at what it leaves behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/game_run.h"
#include "support/platform.h"

namespace {

using bh::test::copy_game_to;
using bh::test::run_command;
using bh::test::run_without_data_path;
using bh::test::RunResult;

const std::string kGame = std::string("'") + BH_GAME_EXE + "'";

RunResult run(const std::string& args) { return bh::test::run_game(args); }

bool have_xvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// xvfb-run's own choice of a free display races when two test programs start
// servers at once; each test process takes a display of its own instead.
std::string xvfb_run() { return "xvfb-run -n " + std::to_string(100 + getpid() % 800) + " "; }

// Each run happens in a fresh folder holding the data files the build wrote.
class Program : public bh::test::GameRunTest {};

std::uint32_t be32(const std::string& s, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at]) << 24 |
                                      static_cast<unsigned char>(s[at + 1]) << 16 |
                                      static_cast<unsigned char>(s[at + 2]) << 8 |
                                      static_cast<unsigned char>(s[at + 3]));
}

TEST_F(Program, HeadlessRunEndsAfterItsTicksLikeQuit) {
    const RunResult r = run("--headless --ticks 100");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "db.log"));
}

TEST_F(Program, HeadlessScreenshotIsTheWholeScreen) {
    const RunResult r = run("--headless --ticks 5 --screenshot t.png");
    EXPECT_EQ(r.status, 1);
    const std::string png = bh::test::read_file(dir / "t.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(be32(png, 16), 640u);
    EXPECT_EQ(be32(png, 20), 480u);
}

// After the title: the screen background and the menu bar's row above it.
TEST_F(Program, TheScreenShowsTheBackgroundAndTheBar) {
    const RunResult r = run("--headless --no-title --ticks 20 --screenshot s.png");
    EXPECT_EQ(r.status, 1);
    const bh::test::Picture pic = bh::test::read_png(dir / "s.png");
    ASSERT_EQ(pic.width, 640);
    // Colours as the palette file shows them.
    const std::string pal = bh::test::read_file(dir / "barhav.pal");
    ASSERT_GE(pal.size(), 48u);
    auto rgb = [&](int c) {
        auto v = [&](int i) { return static_cast<std::uint32_t>((pal[3 * c + i] & 63) * 255 / 63); };
        return v(0) << 16 | v(1) << 8 | v(2);
    };
    for (int x : {0, 200, 639}) {
        EXPECT_EQ(pic.at(x, 4), rgb(8)) << "bar at x " << x;
        EXPECT_EQ(pic.at(x, 15), rgb(8));
        EXPECT_EQ(pic.at(x, 16), rgb(14)) << "background at x " << x;
        EXPECT_EQ(pic.at(x, 470), rgb(14));
    }
}

TEST_F(Program, WithoutItsConfigurationFileTheProgramStops) {
    std::filesystem::remove(dir / "barhav.cfg");
    const RunResult r = run("--headless --ticks 5");
    EXPECT_EQ(r.status, 1);
    // The message names the file and every place looked at.
    EXPECT_EQ(r.out,
              "barrelhaven: barhav.cfg is in none of: the current directory\n"
              "Error in opening barhav.cfg\n");
}

// Started from another folder, the game finds its data beside itself.
TEST_F(Program, DataFilesAreFoundBesideTheProgram) {
    const std::filesystem::path bin = dir / "bin", elsewhere = dir / "elsewhere";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(elsewhere);
    for (const auto& f : std::filesystem::directory_iterator(dir))
        if (f.is_regular_file()) std::filesystem::rename(f.path(), bin / f.path().filename());
    const std::string game = copy_game_to(bin).string();
    std::filesystem::current_path(elsewhere);
    const RunResult r =
        run_without_data_path(game, "--headless --no-title --ticks 5 --screenshot s.png");
    std::filesystem::current_path(dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");
    EXPECT_EQ(bh::test::read_png(elsewhere / "s.png").width, 640);
    EXPECT_FALSE(std::filesystem::exists(bin / "s.png")) << "the player's files stay where they play";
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
    if (bh::test::ON_WINDOWS) GTEST_SKIP() << bh::test::NO_XVFB;
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const RunResult r = run_command(xvfb_run() + "sh -c \"" + kGame +
                                " --no-title & p=\\$!; sleep 2; kill -0 \\$p || exit 9;"
                                " kill -TERM \\$p; wait \\$p\" 2>/dev/null");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");
}

TEST_F(Program, WindowedProgramHonoursTheTickLimit) {
    if (bh::test::ON_WINDOWS) GTEST_SKIP() << bh::test::NO_XVFB;
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const RunResult r = run_command(xvfb_run() + kGame + " --no-title --ticks 20 2>/dev/null");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");
}

}  // namespace
