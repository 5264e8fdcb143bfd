// Planning, the recipe editor and the gasoline blender's window in a whole
// run: a recording of tests/replays played headless, the saved scenario read
// back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "sim/model.h"
#include "store/scenario_file.h"
#include "store/store.h"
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

class BlendReplay : public bh::test::HostTest {
   protected:
    void SetUp() override {
        HostTest::SetUp();
        for (const char* f : {"barhav.cfg", "barhav.pal", "barhav.fnt", "barhav.ttl", "barhav.til",
                              "barhav16.til", "barhav4.til", "barhav.tbl", "bhchop.spr",
                              "bhchop4.spr", "bhtruck.spr", "barhav.hlp"})
            fs::copy_file(fs::path(BH_RUN_DIR) / f, dir / f);
    }
    void TearDown() override {
        bh::unit_types_clear();
        HostTest::TearDown();
    }
};

TEST_F(BlendReplay, ASpecificationARecipeAndTheBlendersChoicesAreSaved) {
    fs::copy_file(kReplays / "blend_session.rec", dir / "blend_session.rec");
    const RunResult r =
        run("--headless --no-title --open-unit 'Gasoline Blender' -P blend_session.rec "
            "--quit-after-playback --screenshot shot.png");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");
    ASSERT_TRUE(fs::exists(dir / "barhav.dat")) << "File, Save wrote the scenario";

    bh::unit_types_clear();
    bh::register_unit_routines();
    bh::new_scenario();
    ASSERT_EQ(bh::obj_load("barhav.dat"), 1);
    const bh::RefineryRecord* root = bh::the_refinery();
    ASSERT_NE(root, nullptr);
    EXPECT_DOUBLE_EQ(root->premium_octane_spec, 93);
    EXPECT_DOUBLE_EQ(root->regular_octane_spec, 87);

    const auto recipes = bh::list_items(root->gasoline_recipes);
    ASSERT_EQ(recipes.size(), 3u);
    const auto r117 = bh::fractions_of(bh::get(recipes[0])->components);
    EXPECT_STREQ(bh::text(bh::get(recipes[0])->name), "R117");
    EXPECT_DOUBLE_EQ(r117[0].fraction, 0.20) << "C4 saved at 20 %";
    EXPECT_DOUBLE_EQ(r117[1].fraction, 0.15);

    EXPECT_TRUE(root->selected_recipe == recipes[1]) << "R32 picked in the blender's window";
    const bh::Recipe* working = bh::get(root->working_recipe);
    EXPECT_STREQ(bh::text(working->name), "R32");
    EXPECT_DOUBLE_EQ(bh::fractions_of(working->components)[0].fraction, 0.2);
    EXPECT_EQ(working->grade & 1, 0) << "the recipe's own grade is untouched";

    const bh::Ref<bh::Unit> blender = root->unit_refs[bh::UREF_GASOLINE_BLENDER];
    EXPECT_EQ(bh::unit_params(blender)[3].value, 1) << "PREM: the blender makes premium";
    EXPECT_EQ(bh::get(blender)->window_open, 0);
}

}  // namespace
