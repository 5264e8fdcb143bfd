// Unit windows and the "Tank Status" window in whole runs: recordings of
// tests/replays played headless, the screenshot read back.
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

struct RunResult {
    int status = -1;
    std::string out;
};

RunResult run(const std::string& args) {
    RunResult r;
    FILE* p = popen(("timeout 120 " + kGame + " " + args + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

class UnitWindowReplay : public bh::test::HostTest {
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

TEST_F(UnitWindowReplay, ARecordedDragSetsTheCrudeFeedTo60Percent) {
    // The crude unit's window is centred at (96, 80); its content starts at
    // (96, 96) and the feed bar at content (96, 48), 80 × 16.
    const RunResult before =
        run("--headless --no-title --open-unit 'Crude Unit' --ticks 20 "
            "--screenshot before.png");
    EXPECT_EQ(before.status, 1);
    const Screen b = screen("before.png");
    ASSERT_EQ(b.pic.width, 640);
    EXPECT_EQ(b.index(222, 152), 15) << "the bar starts empty";
    EXPECT_TRUE(b.shows(192, 136, "crude", b.index(192, 144)));

    use("crude_feed_drag.rec");
    const RunResult r =
        run("--headless --no-title --open-unit 'Crude Unit' -P crude_feed_drag.rec "
            "--quit-after-playback --screenshot after.png");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");
    const Screen a = screen("after.png");
    ASSERT_EQ(a.pic.width, 640);
    const int colour = a.index(192, 144);  // the bar's frame, in the crude's colour
    EXPECT_EQ(a.index(222, 152), colour) << "filled to 48 of 80 pixels";
    EXPECT_EQ(a.index(252, 152), 15);
    EXPECT_TRUE(a.shows(176, 96 + 66, "  60000 BPOD", colour));
}

TEST_F(UnitWindowReplay, TheTankStatusWindowListsTanksThatRanOverAndEmptyAndEscLeavesIt) {
    // A scenario in which the VGO Tank stands above its capacity and the LGO
    // Tank, once filled, stands empty, neither buying nor selling.
    bh::unit_types_clear();
    bh::register_unit_routines();
    bh::new_scenario();
    for (bh::Ref<bh::Unit> u = bh::the_refinery()->units; u; u = bh::get(u)->next) {
        bh::Unit* unit = bh::get(u);
        const std::string name = bh::text(unit->name);
        bh::UnitParameter& fill = bh::unit_params(u)[0];
        if (name == "VGO Tank") {
            unit->flags = static_cast<std::uint16_t>(unit->flags & ~bh::UF_AUTOSELL);
            fill.value = fill.high + 500;
        } else if (name == "LGO Tank") {
            unit->flags = static_cast<std::uint16_t>(unit->flags & ~bh::UF_AUTOBUY);
            fill.flags = static_cast<std::uint16_t>(fill.flags | bh::PRM_FILLED);
            fill.value = 0;
        }
    }
    bh::obj_save("barhav.dat");
    bh::unit_types_clear();

    use("tank_status_esc.rec");
    const RunResult r =
        run("--headless --no-title -P tank_status_esc.rec --quit-after-playback "
            "--screenshot shot.png");
    EXPECT_EQ(r.status, 1);
    const Screen s = screen("shot.png");
    ASSERT_EQ(s.pic.width, 640);
    // Centred for 240 × 112: the frame at (192, 176), the content at (192, 192).
    EXPECT_TRUE(s.shows(192 + 72, 176 + 4, "Tank Status", 0));
    EXPECT_TRUE(s.shows(200, 200, "Emergency", 3));
    EXPECT_TRUE(s.shows(216, 216, "Overflow -", 0));
    EXPECT_TRUE(s.shows(296, 216, "VGO Tank", 0));
    EXPECT_TRUE(s.shows(200, 232, "Urgent", 4));
    EXPECT_TRUE(s.shows(216, 248, "Empty    -", 0));
    EXPECT_TRUE(s.shows(296, 248, "LGO Tank", 0));
}

TEST_F(UnitWindowReplay, AnUnknownUnitNameIsRefusedWithAMessage) {
    const RunResult r = run("--headless --no-title --open-unit 'No Such Unit' --ticks 5");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("No unit named \"No Such Unit\""), std::string::npos) << r.out;
}

}  // namespace
