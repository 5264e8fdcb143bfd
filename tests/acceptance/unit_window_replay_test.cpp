// Unit windows and the "Tank Status" window in whole runs: recordings of
// tests/replays played headless, the screenshot read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "sim/default_refinery.h"
#include "sim/model.h"
#include "sim/scenario_file.h"
#include "store/store.h"
#include "support/game_run.h"
#include "support/recording_writer.h"
#include "units/unit_routines.h"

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

// A refinery whose FCC sends LCO to the LCO manifold: crude flowing and the
// VGO tank sending the FCC's feed, paused by nothing but the recording.
void save_lco_flowing() {
    bh::unit_types_clear();
    bh::register_unit_routines();
    bh::new_scenario();
    bh::Ref<bh::Unit> cu, vgo;
    for (bh::Ref<bh::Unit> u = bh::the_refinery()->units; u; u = bh::get(u)->next) {
        const std::string name = bh::text(bh::get(u)->name);
        if (name == "Crude Unit") cu = u;
        if (name == "VGO Tank") vgo = u;
    }
    const bh::StreamSetting feed{bh::unit_ports(cu)[0].stream, 100000};
    bh::set_stream_demands(cu, std::span<const bh::StreamSetting>(&feed, 1));
    bh::unit_call_autoflow(vgo, 0);
    const bh::StreamSetting fcc_feed{bh::unit_ports(vgo)[1].stream, 8000};
    bh::set_stream_demands(vgo, std::span<const bh::StreamSetting>(&fcc_feed, 1));
    bh::obj_save("barhav.dat");
    bh::unit_types_clear();
}

// The LCO manifold's three outlets as the saved scenario holds them.
std::vector<double> lco_outlets() {
    bh::unit_types_clear();
    bh::register_unit_routines();
    bh::new_scenario();
    EXPECT_EQ(bh::obj_load("barhav.dat"), 1);
    std::vector<double> out;
    for (bh::Ref<bh::Unit> u = bh::the_refinery()->units; u; u = bh::get(u)->next)
        if (std::string(bh::text(bh::get(u)->name)) == "LCO Manifold")
            for (int p = 1; p <= 3; ++p)
                out.push_back(bh::get(bh::unit_ports(u)[static_cast<std::size_t>(p)].stream)->flow);
    bh::unit_types_clear();
    return out;
}

// The LCO manifold keeps its outlets' proportions from one evaluation to the
// next. Its first outlet's bar dragged to the same place, once in 2 pointer
// moves and once in 30, then File > Save: under today's rules the outlets
// end the same, where the bar was let go; a recording made under the first
// rules still sees the path it saw.
TEST_F(UnitWindowReplay, AManifoldOutletEndsWhereItsBarIsLetGo) {
    constexpr int BAR_X = 345, BAR_Y = 238, TO_X = 395;  // the first outlet's bar, 4 high
    auto drag = [&](int rules, int moves) {
        save_lco_flowing();
        bh::test::RecordingBytes r;
        if (rules > 0) r.rules(bh::test::rules_word_of(rules));
        r.mouse(2, 1, BAR_X, BAR_Y, 5);
        for (int i = 1; i <= moves; ++i) r.move(BAR_X + (TO_X - BAR_X) * i / moves, BAR_Y, 1);
        r.mouse(4, 0, TO_X, BAR_Y, 1);
        r.key(0x2100, 5);
        for (int i = 0; i < 4; ++i) r.key(0x5000, 2);
        r.key(13, 2);
        bh::test::write_file("drag.rec", r.bytes());
        EXPECT_EQ(run("--headless --no-title --open-unit 'LCO Manifold' -P drag.rec "
                      "--quit-after-playback")
                      .status,
                  1);
        return lco_outlets();
    };
    const auto two = drag(3, 2), thirty = drag(3, 30);
    ASSERT_EQ(two.size(), 3u);
    EXPECT_GT(two[0], two[1]);
    EXPECT_EQ(two, thirty);
    EXPECT_NE(drag(0, 2), drag(0, 30));
}

}  // namespace
