// Plays a recording that works the menus and the scenario dialogs with the
// real executable, headless, and looks at the scenario files it leaves.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/png_read.h"
#include "support/test_host.h"

namespace {

namespace fs = std::filesystem;

const fs::path kReplays = fs::path(__FILE__).parent_path().parent_path() / "replays";
const std::string kGame = std::string("'") + BH_GAME_EXE + "'";

// Bounded in time: a run that never ends fails (status 124).
int run_game(const std::string& args, std::string* out) {
    FILE* p = popen(("timeout 120 " + kGame + " " + args + " 2>&1").c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out->append(buf.data(), n);
    const int st = pclose(p);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

class MenuReplay : public bh::test::HostTest {
   protected:
    void SetUp() override {
        HostTest::SetUp();
        for (const char* f : {"barhav.cfg", "barhav.pal", "barhav.fnt", "barhav.ttl", "barhav.til",
                              "barhav16.til", "barhav4.til", "barhav.tbl", "bhchop.spr",
                              "bhchop4.spr", "bhtruck.spr", "barhav.hlp"})
            fs::copy_file(fs::path(BH_RUN_DIR) / f, dir / f);
    }
};

// In a scenario file: the root is the first object, right after the 86
// bytes of magic and summary, behind its 12-byte header.
constexpr std::size_t kRoot = 86 + 12;
constexpr std::size_t kAutoRefine = 44;
constexpr std::size_t kName = 338;
constexpr std::size_t kText = 352;
constexpr std::size_t kSummary = 864;

std::int16_t i16_at(const std::string& s, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(s[at]) |
                                     static_cast<unsigned char>(s[at + 1]) << 8);
}

TEST_F(MenuReplay, AutoRefineOffSavedAsRefineAndLoadedBack) {
    fs::copy_file(kReplays / "refine.rec", dir / "refine.rec");
    std::string out;
    const int status = run_game(
        "--headless --no-title -P refine.rec --quit-after-playback --screenshot shot.png", &out);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out, "\nEnd Barrelhaven\n");

    const std::string saved = bh::test::read_file(dir / "REFINE.dat");
    ASSERT_GT(saved.size(), kRoot + kSummary + 80);
    EXPECT_EQ(saved.substr(0, 6), "OBJDAT");
    EXPECT_STREQ(saved.c_str() + 6, "Auto-Refine off");
    EXPECT_EQ(i16_at(saved, kRoot + kAutoRefine), 0);
    EXPECT_STREQ(saved.c_str() + kRoot + kName, "REFINE");
    EXPECT_STREQ(saved.c_str() + kRoot + kSummary, "Auto-Refine off");
    EXPECT_STREQ(saved.c_str() + kRoot + kText, "Saved by the replay test.");

    // Load New had switched Auto-Refine on again; what Save wrote after Load
    // Old is the loaded scenario.
    const std::string again = bh::test::read_file(dir / "barhav.dat");
    ASSERT_GT(again.size(), kRoot + kSummary + 80);
    EXPECT_EQ(i16_at(again, kRoot + kAutoRefine), 0);
    EXPECT_STREQ(again.c_str() + kRoot + kName, "REFINE");
    EXPECT_EQ(again.substr(0, 86), saved.substr(0, 86));
    EXPECT_FALSE(fs::exists(dir / "REFINE.dat.tmp"));

    const bh::test::Picture pic = bh::test::read_png(dir / "shot.png");
    ASSERT_EQ(pic.width, 640);
}

}  // namespace
