// Planning, the recipe editor and the gasoline blender's window in a whole
// run: a recording of tests/replays played headless, the saved scenario read
// back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sim/model.h"
#include "sim/scenario_file.h"
#include "store/store.h"
#include "support/game_run.h"
#include "units/unit_routines.h"
#include "sim/default_refinery.h"

namespace {

namespace fs = std::filesystem;

using bh::test::RunResult;

// Plays a recorded session in a game run, then loads the barhav.dat it saved into the test's own
// model and compares the figures there. A test stages its recording with use before run names it
// after -P, and the run has to end before obj_load reads the file. The unit types and the current
// scenario are shared state of the test program: they are cleared, registered and filled anew
// before a load, and the fixture clears the types again afterwards.
RunResult run(const std::string& args) { return bh::test::run_game(args); }

class BlendReplay : public bh::test::GameRunTest {
   protected:
    // Runs even when an ASSERT_ has left the test early, so unit types registered by one test do
    // not reach the next.
    void TearDown() override {
        bh::unit_types_clear();
        GameRunTest::TearDown();
    }
};

TEST_F(BlendReplay, ASpecificationARecipeAndTheBlendersChoicesAreSaved) {
    use("blend_session.rec");
    const RunResult r =
        run("--headless --no-title --open-unit 'Gasoline Blender' -P blend_session.rec "
            "--quit-after-playback --screenshot shot.png");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");
    ASSERT_TRUE(fs::exists(dir / "barhav.dat")) << "File, Save wrote the scenario";

    bh::unit_types_clear();
    bh::register_unit_routines();
    bh::new_scenario();
    // Asserted, because after a failed load the checks below could be reading the default refinery
    // new_scenario has just made.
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
    // Only the lowest bit of grade is compared; the others may have any value.
    EXPECT_EQ(working->grade & 1, 1) << "PREM in the blender's window is the recipe's grade";

    const bh::Ref<bh::Unit> blender = root->unit_refs[bh::UREF_GASOLINE_BLENDER];
    EXPECT_EQ(bh::unit_params(blender)[3].value, 1) << "PREM: the blender makes premium";
    // The run was started with this window open, yet the saved unit has it closed.
    EXPECT_EQ(bh::get(blender)->window_open, 0);
}

// AUTOFLOW off, the active product's bar (regular gasoline) dragged to 60 %:
// the product's demand stays where the bar was let go and every component is
// asked for its recipe share of it.
TEST_F(BlendReplay, TheProductBarSetsTheProductAndTheComponentsFollowTheRecipe) {
    use("blend_out_drag.rec");
    const RunResult r =
        run("--headless --no-title --open-unit 'Gasoline Blender' -P blend_out_drag.rec "
            "--quit-after-playback");
    EXPECT_EQ(r.status, 1);
    ASSERT_TRUE(fs::exists(dir / "barhav.dat"));

    bh::unit_types_clear();
    bh::register_unit_routines();
    bh::new_scenario();
    ASSERT_EQ(bh::obj_load("barhav.dat"), 1);
    const bh::RefineryRecord* root = bh::the_refinery();
    const bh::Ref<bh::Unit> blender = root->unit_refs[bh::UREF_GASOLINE_BLENDER];
    EXPECT_EQ(bh::get(blender)->flags & bh::UF_AUTOFLOW, 0);
    const auto ports = bh::unit_ports(blender);
    // Ports 0 to 7 are the components and port 8 the product; the count guards the indexing below.
    ASSERT_EQ(ports.size(), 10u);
    const bh::Stream* out = bh::get(ports[8].stream);
    // 49 / 80 of a full bar of 100000 is 61250.
    EXPECT_DOUBLE_EQ(out->dflow, 61250) << "the bar let go at 49 of its 80 pixels";
    const auto recipe = bh::fractions_of(bh::get(root->working_recipe)->components);
    for (int p = 0; p < 8; ++p) {
        // The recipe is not indexed by port directly: gasoline_recipe_entry turns port p into its
        // place in the recipe. A fraction of 0.2 would ask that port for 0.2 * 61250 = 12250.
        const double share =
            recipe[static_cast<std::size_t>(bh::gasoline_recipe_entry(p))].fraction;
        EXPECT_NEAR(bh::get(ports[static_cast<std::size_t>(p)].stream)->dflow, share * out->dflow,
                    1e-6)
            << "component " << p;
    }
}

}  // namespace
