// The budget and the product balance in whole runs, opened from the edit
// view's tools: recordings of tests/replays played headless, the screenshot
// read back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "sim/model.h"
#include "store/scenario_file.h"
#include "store/store.h"
#include "support/png_read.h"
#include "support/test_host.h"
#include "units/unit_routines.h"

namespace {

namespace fs = std::filesystem;

const fs::path kReplays = fs::path(__FILE__).parent_path().parent_path() / "replays";
const std::string kGame = std::string("'") + BH_GAME_EXE + "'";

int run(const std::string& args) {
    FILE* p = popen(("timeout 120 " + kGame + " " + args + " 2>&1").c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf{};
    while (fread(buf.data(), 1, buf.size(), p) > 0) {
    }
    const int st = pclose(p);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

class PlanReplay : public bh::test::HostTest {
   protected:
    void SetUp() override {
        HostTest::SetUp();
        for (const char* f : {"barhav.cfg", "barhav.pal", "barhav.fnt", "barhav.ttl", "barhav.til",
                              "barhav16.til", "barhav4.til", "barhav.tbl", "bhchop.spr",
                              "bhchop4.spr", "bhtruck.spr", "barhav.hlp"})
            fs::copy_file(fs::path(BH_RUN_DIR) / f, dir / f);
    }
    void use(const std::string& recording) { fs::copy_file(kReplays / recording, dir / recording); }

    // The screenshot as palette indices, and a reader for the text on it.
    struct Screen {
        bh::test::Picture pic;
        std::string palette;
        std::string font;
        int index(int x, int y) const {
            const std::uint32_t rgb = pic.at(x, y);
            for (int c = 0; c < 16; ++c) {
                auto v = [&](int i) {
                    return static_cast<std::uint32_t>((palette[3 * c + i] & 63) * 255 / 63);
                };
                if ((v(0) << 16 | v(1) << 8 | v(2)) == rgb) return c;
            }
            return -1;
        }
        bool shows(int x, int y, const std::string& text, int colour) const {
            for (std::size_t i = 0; i < text.size(); ++i) {
                const auto* g = reinterpret_cast<const unsigned char*>(font.data()) +
                                32 * (static_cast<unsigned char>(text[i]) - 32);
                for (int r = 0; r < 8; ++r)
                    for (int b = 0; b < 8; ++b) {
                        const bool on = (g[r] >> (7 - b)) & 1;
                        if (on != (index(x + 8 * static_cast<int>(i) + b, y + r) == colour))
                            return false;
                    }
            }
            return true;
        }
    };
    Screen screen(const std::string& png) const {
        return {bh::test::read_png(dir / png), bh::test::read_file(dir / "barhav.pal"),
                bh::test::read_file(dir / "barhav.fnt")};
    }
};

// The budget tool, the first entry, 20000 over Labor's request, Tab: the
// request column shows it, the allocated column and the total do not move.
TEST_F(PlanReplay, ALaborRequestTypedIntoTheOperatingExpenseBudget) {
    use("budget_labor.rec");
    // The form waits for keys when the recording ends: the run ends by ticks.
    EXPECT_EQ(run("--headless --no-title -P budget_labor.rec --ticks 80 --screenshot shot.png"), 1);
    const Screen s = screen("shot.png");
    ASSERT_EQ(s.pic.width, 640);
    // Centred for 544 × 352: the frame at (48, 64), the content at (48, 80).
    EXPECT_TRUE(s.shows(48 + 184, 68, "Operating Expense Budget", 0));
    EXPECT_TRUE(s.shows(48 + 32, 80 + 132, "Labor", 0));
    EXPECT_TRUE(s.shows(48 + 224, 80 + 132, "20000", 0));
    EXPECT_TRUE(s.shows(48 + 456, 80 + 132, "17263", 0));
    EXPECT_TRUE(s.shows(48 + 456, 80 + 292, "81865", 0));
    EXPECT_TRUE(s.shows(48 + 224, 80 + 164, " 8000", 0));
}

// Then Tab round every field, Esc, File > Save: only Labor changed, and the
// figures that do not fit their fields come back whole.
TEST_F(PlanReplay, TabRoundEscAndSaveKeepEveryFigureNotTyped) {
    bh::unit_types_clear();
    bh::register_unit_routines();
    bh::new_scenario();
    bh::RefineryRecord* r = bh::the_refinery();
    r->budget_requested[1] = 123456;
    r->budget_requested[3] = -12345;
    r->budget_funding[2] = 1000;
    r->budget_funding[4] = -7;
    bh::obj_save("barhav.dat");
    bh::unit_types_clear();

    use("budget_save.rec");
    EXPECT_EQ(run("--headless --no-title -P budget_save.rec --quit-after-playback "
                  "--screenshot shot.png"),
              1);
    bh::register_unit_routines();
    ASSERT_EQ(bh::obj_load("barhav.dat"), 1);
    bh::unit_types_clear();
    r = bh::the_refinery();
    const std::int32_t requested[] = {20000, 123456, 15602, -12345, 35000};
    const std::int16_t funding[] = {100, 100, 1000, 100, -7};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(+r->budget_requested[i], requested[i]);
        EXPECT_EQ(+r->budget_funding[i], funding[i]);
    }
}

// The Refinery menu reaches a report and a budget.
TEST_F(PlanReplay, TheRefineryMenuOpensAReportAndABudget) {
    use("menu_margin.rec");
    EXPECT_EQ(run("--headless --no-title -P menu_margin.rec --ticks 60 --screenshot margin.png"),
              1);
    const Screen m = screen("margin.png");
    ASSERT_EQ(m.pic.width, 640);
    // Centred for 416 × 368: the frame at (112, 48), the content at (112, 64).
    EXPECT_TRUE(m.shows(112 + 32, 64 + 18, "Product                LV% Crude       $/Bbl", 0));
    EXPECT_TRUE(m.shows(112 + 32, 64 + 186, "Crude Charge", 0));

    use("menu_capital.rec");
    EXPECT_EQ(run("--headless --no-title -P menu_capital.rec --ticks 60 --screenshot capital.png"),
              1);
    const Screen c = screen("capital.png");
    ASSERT_EQ(c.pic.width, 640);
    // Centred for 320 × 272: the frame at (160, 96), the content at (160, 112).
    EXPECT_TRUE(c.shows(160 + 32, 112 + 228, "Total                    85000", 0));
}

// The report tool, the fifth entry: the product balance opens at the bottom
// left and stays open while the clock runs on.
TEST_F(PlanReplay, TheProductBalanceOpensFromTheReportTool) {
    use("product_balance.rec");
    EXPECT_EQ(run("--headless --no-title -P product_balance.rec --quit-after-playback "
                  "--screenshot shot.png"),
              1);
    const Screen s = screen("shot.png");
    ASSERT_EQ(s.pic.width, 640);
    // The frame at (0, 320), its title bar over a content of 432 × 144.
    EXPECT_TRUE(s.shows(160, 324, "Product Balance", 0));
    EXPECT_TRUE(s.shows(16, 336 + 14, "Product", 0));
    EXPECT_TRUE(s.shows(16, 336 + 110, "Asphalt", 0));
    EXPECT_TRUE(s.shows(288, 336 + 110, "   5", 0)) << "the asphalt demand";
}

}  // namespace
