// A recorded session at the crude unit played headless: the window opened
// from the edit view, a cutpoint dragged, a crude chosen, the feed set and an
// assay edited; the screenshot is read back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "sim/model.h"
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

}  // namespace
