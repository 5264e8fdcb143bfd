// A recorded session at the crude unit played headless: the window opened
// from the edit view, a cutpoint dragged, a crude chosen, the feed set and an
// assay edited; the screenshot and the saved scenario are read back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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

class CrudeReplay : public bh::test::HostTest {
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
    // The colour of a material of the default refinery.
    static int colour_of(const char* name) {
        bh::unit_types_clear();
        bh::register_unit_routines();
        bh::new_scenario();
        int colour = -1;
        bh::store_for_each([&](std::uint32_t data, const bh::ObjectHeader& h) {
            if (h.type != bh::OBJ_MATERIAL) return;
            const auto* m = bh::get(bh::Ref<bh::Material>{data});
            if (std::string(bh::text(m->name)) == name) colour = m->colour & 15;
        });
        bh::unit_types_clear();
        return colour;
    }
};

TEST_F(CrudeReplay, ACrudeUnitSessionFromTheEditView) {
    const int jet = colour_of("jet");
    const int crude = colour_of("crude");
    use("crude_session.rec");
    const RunResult r =
        run("--headless --no-title -P crude_session.rec --quit-after-playback "
            "--screenshot shot.png");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");
    const Screen s = screen("shot.png");
    ASSERT_EQ(s.pic.width, 640);
    // The crude unit's window, its content from (96, 96).
    EXPECT_TRUE(s.shows(96 + 72, 96 + 4, "NEXT CRUDE", 0));
    EXPECT_TRUE(s.shows(96 + 168, 96 + 4, "Texas medium", 0)) << "chosen, then renamed";
    EXPECT_TRUE(s.shows(96 + 64, 96 + 112 + 24, " 500 jet", jet)) << "boundary 4 at -4";
    EXPECT_TRUE(s.shows(96 + 64, 96 + 112 + 12, " 300 HSR gaso", colour_of("HSR gaso")));
    EXPECT_TRUE(s.shows(176, 96 + 66, "  60000 BPOD", crude)) << "the feed at 60 %";
}

TEST_F(CrudeReplay, TheSessionIsInTheSavedScenario) {
    use("crude_save.rec");
    const RunResult r =
        run("--headless --no-title -P crude_save.rec "
            "--quit-after-playback");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");
    ASSERT_TRUE(fs::exists(dir / "barhav.dat")) << "File, Save wrote the scenario";

    // The medium crude as the default refinery has it.
    bh::unit_types_clear();
    bh::register_unit_routines();
    bh::new_scenario();
    std::vector<double> medium;
    for (const bh::Fraction& f :
         bh::fractions_of(bh::get(bh::list_items(bh::the_refinery()->crudes)[1])->assay))
        medium.push_back(f.fraction);
    ASSERT_EQ(medium.size(), 8u);

    ASSERT_EQ(bh::obj_load("barhav.dat"), 1);
    const bh::RefineryRecord* root = bh::the_refinery();
    ASSERT_NE(root, nullptr);
    const auto crudes = bh::list_items(root->crudes);
    ASSERT_EQ(crudes.size(), 8u);
    // NEXT CRUDE, " Medium ": the next crude; the crude unit runs on the
    // light crude until the crude tank buys, then on the medium.
    EXPECT_EQ(root->next_crude, crudes[1]);
    EXPECT_TRUE(root->crude == crudes[0] || root->crude == crudes[1]);
    // Its assay as edited and closed with the close box.
    const bh::Material* m = bh::get(crudes[1]);
    EXPECT_STREQ(bh::text(m->name), "Texas medium");
    EXPECT_DOUBLE_EQ(m->specific_gravity, 0.9);
    EXPECT_NEAR(m->api_gravity, 141.5 / 0.9 - 131.5, 1e-9) << "25.72";
    EXPECT_NEAR(m->sulfur, 0.03, 1e-12);
    const auto assay = bh::fractions_of(m->assay);
    ASSERT_EQ(assay.size(), 8u);
    EXPECT_NEAR(assay[0].fraction, 0.005, 1e-12);
    for (std::size_t i = 1; i < 8; ++i) EXPECT_NEAR(assay[i].fraction, medium[i], 1e-12) << i;
    // The crude unit: boundary 4 four pixels up (500 degrees), the feed at
    // 60 % of its 100000 barrels, the window closed by the save.
    const bh::Unit* cu = bh::get(root->unit_refs[bh::UREF_CRUDE_UNIT]);
    ASSERT_NE(cu, nullptr);
    const auto params = bh::unit_params(root->unit_refs[bh::UREF_CRUDE_UNIT]);
    for (int k = 0; k <= 8; ++k)
        EXPECT_EQ(params[static_cast<std::size_t>(k)].value, k == 4 ? -4 : 0) << k;
    EXPECT_DOUBLE_EQ(params[4].high, 500);
    const bh::Stream* feed =
        bh::get(bh::unit_ports(root->unit_refs[bh::UREF_CRUDE_UNIT])[0].stream);
    ASSERT_NE(feed, nullptr);
    EXPECT_DOUBLE_EQ(feed->dflow, 60000);
    EXPECT_EQ(cu->window_open, 0);
    bh::unit_types_clear();
}

}  // namespace
