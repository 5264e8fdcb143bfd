// Unit windows and the "Tank Status" window in whole runs: recordings of
// tests/replays played headless, the screenshot read back.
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
using bh::test::Screen;

RunResult run(const std::string& args) { return bh::test::run_game(args); }

class UnitWindowReplay : public bh::test::GameRunTest {};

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
