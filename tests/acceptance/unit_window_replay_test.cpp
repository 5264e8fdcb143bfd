// Unit windows and the "Tank Status" window in whole runs: recordings of
// tests/replays played headless, the screenshot read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sim/model.h"
#include "sim/scenario_file.h"
#include "store/store.h"
#include "support/game_run.h"
#include "support/recording_writer.h"
#include "units/unit_routines.h"
#include "sim/default_refinery.h"

namespace {

namespace fs = std::filesystem;

using bh::test::RunResult;
using bh::test::Screen;

RunResult run(const std::string& args) { return bh::test::run_game(args); }

class UnitWindowReplay : public bh::test::GameRunTest {
   protected:
    // tank_status_esc.rec (two Esc keys, which leave the Tank Status window)
    // played to its end over the saved scenario; its last picture.
    Screen tank_status_after_esc() {
        use("tank_status_esc.rec");
        const RunResult r =
            run("--headless --no-title -P tank_status_esc.rec --quit-after-playback "
                "--screenshot shot.png");
        EXPECT_EQ(r.status, 1);
        return screen("shot.png");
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

    const Screen s = tank_status_after_esc();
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

// A scenario in which twenty tanks stand over their capacity (the first
// twelve) or empty (the other eight), neither selling nor buying: the Tank
// Status window lists 22 lines with its two headings. Answers the lines in
// the order the window shows them.
std::vector<std::string> write_twenty_tanks_in_trouble() {
    bh::unit_types_clear();
    bh::register_unit_routines();
    bh::new_scenario();
    std::vector<std::string> over, empty;
    for (bh::Ref<bh::Unit> u = bh::the_refinery()->units; u; u = bh::get(u)->next) {
        bh::Unit* unit = bh::get(u);
        const std::string name = bh::text(unit->name);
        bh::UnitParameter& fill = bh::unit_params(u)[0];
        // Names that fit the window's first width; a tank of no capacity
        // never runs over.
        if (unit->kind != bh::KIND_TANK || name.size() > 16 || fill.high <= 0) continue;
        if (over.size() + empty.size() == 20) break;
        unit->flags = static_cast<std::uint16_t>(unit->flags & ~(bh::UF_AUTOSELL | bh::UF_AUTOBUY));
        if (over.size() < 12) {
            fill.value = 2 * fill.high + 1000;
            over.push_back(name);
        } else {
            fill.flags = static_cast<std::uint16_t>(fill.flags | bh::PRM_FILLED);
            fill.value = 0;
            empty.push_back(name);
        }
    }
    bh::obj_save("barhav.dat");
    bh::unit_types_clear();
    std::vector<std::string> lines{"Emergency"};
    lines.insert(lines.end(), over.begin(), over.end());
    lines.push_back("Urgent");
    lines.insert(lines.end(), empty.begin(), empty.end());
    return lines;
}

// Whether line i of the Tank Status window (content at (x, y)) shows `line`.
bool shows_line(const Screen& s, int x, int y, int i, const std::string& line) {
    if (line == "Emergency" || line == "Urgent")
        return s.shows(x + 8, y + 8 + 16 * i, line, line == "Urgent" ? 4 : 3);
    return s.shows(x + 104, y + 8 + 16 * i, line, 0);
}

TEST_F(UnitWindowReplay, TheTankStatusWindowShowsEveryListedTank) {
    const std::vector<std::string> lines = write_twenty_tanks_in_trouble();
    ASSERT_EQ(lines.size(), 22u);
    const Screen s = tank_status_after_esc();
    ASSERT_EQ(s.pic.width, 640);
    // Grown to 22 lines (368 pixels) and moved up to stay on the screen: the
    // frame at (192, 96), the content at (192, 112).
    EXPECT_TRUE(s.shows(192 + 72, 96 + 4, "Tank Status", 0));
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(shows_line(s, 192, 112, static_cast<int>(i), lines[i])) << lines[i];
}

TEST_F(UnitWindowReplay, OnThe350RowDisplayTheTankStatusListScrollsToItsLastTank) {
    const std::vector<std::string> lines = write_twenty_tanks_in_trouble();
    bh::test::write_file(dir / "barhav.cfg", "e\n");
    // Room for 18 lines below the menu bar: the window (content 240 × 304,
    // a scroll bar beside it) stands at (192, 16). Eight clicks on the scroll
    // bar's down arrow, at the bottom of the bar, go past the end of the list.
    bh::test::RecordingBytes rec;
    rec.move(600, 200, 40);
    for (int i = 0; i < 8; ++i) rec.mouse(2, 1, 440, 328, 3).mouse(4, 0, 440, 328, 0);
    rec.move(600, 200, 3);
    bh::test::write_file(dir / "down.rec", rec.bytes());
    const RunResult r =
        run("--headless --no-title -P down.rec --quit-after-playback --screenshot shot.png");
    EXPECT_EQ(r.status, 1);
    const Screen s = screen("shot.png");
    ASSERT_EQ(s.pic.width, 640);
    ASSERT_EQ(s.pic.height, 350);
    // (the title is centred over the frame, scroll bar included)
    EXPECT_TRUE(s.shows(192 + 80, 16 + 4, "Tank Status", 0));
    // The last 18 of the 22 lines, the last tank at the bottom.
    for (std::size_t i = 4; i < lines.size(); ++i)
        EXPECT_TRUE(shows_line(s, 192, 32, static_cast<int>(i) - 4, lines[i])) << lines[i];
}

TEST_F(UnitWindowReplay, AnUnknownUnitNameIsRefusedWithAMessage) {
    const RunResult r = run("--headless --no-title --open-unit 'No Such Unit' --ticks 5");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("No unit named \"No Such Unit\""), std::string::npos) << r.out;
}

}  // namespace
