// A recorded session at the crude unit played headless: the window opened
// from the edit view, a cutpoint dragged, a crude chosen, the feed set and an
// assay edited; the screenshot and the saved scenario are read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "sim/default_refinery.h"
#include "sim/model.h"
#include "sim/scenario_file.h"
#include "store/store.h"
#include "support/game_run.h"
#include "support/recording_writer.h"
#include "unit_windows/crude_assay.h"
#include "units/unit_routines.h"

namespace {

namespace fs = std::filesystem;

using bh::test::RunResult;
using bh::test::Screen;

RunResult run(const std::string& args) { return bh::test::run_game(args); }

class CrudeReplay : public bh::test::GameRunTest {
   protected:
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

// Fourteen crudes, as many as the game lets a player make, the eleven
// custom ones with names of 30 characters; written as barhav.dat. Answers
// their names.
std::vector<std::string> write_fourteen_crudes() {
    bh::unit_types_clear();
    bh::register_unit_routines();
    bh::new_scenario();
    while (bh::list_items(bh::the_refinery()->crudes).size() < 14) bh::crude_new();
    std::vector<std::string> names;
    const auto crudes = bh::list_items(bh::the_refinery()->crudes);
    for (std::size_t i = 0; i < crudes.size(); ++i) {
        char* name = bh::get(bh::get(crudes[i])->name);
        if (i >= 3) {
            const std::string n = "imported crude number " + std::string(i + 1 < 10 ? "0" : "") +
                                  std::to_string(i + 1) + ", long";
            std::memcpy(name, n.c_str(), n.size() + 1);  // 30 characters, the room a name has
        }
        names.push_back(name);
    }
    bh::obj_save("barhav.dat");
    bh::unit_types_clear();
    return names;
}

constexpr int ALT_R = 0x1300, ALT_F = 0x2100, DOWN = 0x5000, UP = 0x4800, ENTER = 13,
              ESC = 27, TAB = 9, DEL = 0x5300;

// Refinery > Feedstock with fourteen crudes; Down from the first crude's
// amount to the thirteenth row and once more; 77 typed there.
bh::test::RecordingBytes feedstock_session() {
    bh::test::RecordingBytes rec;
    rec.key(ALT_R, 5);
    for (int i = 0; i < 3; ++i) rec.key(DOWN, 2);
    rec.key(ENTER, 2);
    for (int i = 0; i < 13; ++i) rec.key(DOWN, 2);
    for (int i = 0; i < 4; ++i) rec.key(DEL, 1);
    rec.keys("77", 1).key(TAB, 1);
    return rec;
}

// The feedstock screen with fourteen crudes stays below the menu bar: it has
// thirteen crude rows and a scroll bar, and Down from the last row brings the
// fourteenth crude into it; what is typed there is that crude's amount.
TEST_F(CrudeReplay, WithFourteenCrudesTheFeedstockScreenStaysBelowTheMenuBar) {
    const std::vector<std::string> names = write_fourteen_crudes();
    bh::test::write_file(dir / "feed.rec", feedstock_session().bytes());
    // The form still waits when the recording ends: the run ends by ticks.
    const RunResult r =
        run("--headless --no-title -P feed.rec --ticks 200 --screenshot shot.png");
    EXPECT_EQ(r.status, 1);
    const Screen s = screen("shot.png");
    ASSERT_EQ(s.pic.width, 640);
    // The frame (480 × 464, scroll bar included) at (80, 16) under the menu
    // bar; its content from (80, 32).
    EXPECT_TRUE(s.shows(80 + 16 + 72, 16 + 4, "Feedstock/Supply Availabilities & Costs", 0));
    EXPECT_TRUE(s.shows(216, 4, "Windows", 15)) << "the menu bar, not the window, on top";
    // The rows show the second crude to the fourteenth, 77 beside the last.
    EXPECT_TRUE(s.shows(80 + 48, 32 + 112 + 4, names[1], 0));
    EXPECT_TRUE(s.shows(80 + 48, 32 + 112 + 12 * 16 + 4, names[13], 0));
    EXPECT_TRUE(s.shows(80 + 288, 32 + 112 + 12 * 16 + 4, "  77", 0));

    // Esc and File > Save: the fourteenth crude holds the amount.
    bh::test::RecordingBytes rec = feedstock_session();
    rec.key(ESC, 3).key(ALT_F, 5);
    for (int i = 0; i < 4; ++i) rec.key(DOWN, 2);
    rec.key(ENTER, 2);
    bh::test::write_file(dir / "feed_save.rec", rec.bytes());
    EXPECT_EQ(run("--headless --no-title -P feed_save.rec --quit-after-playback").status, 1);
    bh::unit_types_clear();
    bh::register_unit_routines();
    ASSERT_EQ(bh::obj_load("barhav.dat"), 1);
    const auto crudes = bh::list_items(bh::the_refinery()->crudes);
    ASSERT_EQ(crudes.size(), 14u);
    EXPECT_EQ(bh::get(crudes[13])->rate, 77);
    EXPECT_EQ(bh::get(crudes[12])->rate, 0);
    bh::unit_types_clear();
}

// Refinery > Operating Plan > Crude Selection with fourteen crudes of long
// names: the custom list cannot stand whole under the menus in the saved-area
// buffer, so it shows its crudes a page at a time (here five, "new crude" and
// "more crudes"); the newest crude is on the third page and opens in the
// assay editor.
TEST_F(CrudeReplay, FromTheMenuTheCustomListReachesTheNewestCrude) {
    const std::vector<std::string> names = write_fourteen_crudes();
    bh::test::RecordingBytes rec;
    rec.key(ALT_R, 5);
    for (int i = 0; i < 4; ++i) rec.key(DOWN, 2);
    rec.key(ENTER, 2).key(ENTER, 2);  // Operating Plan, Crude Selection
    rec.key(UP, 2).key(ENTER, 2);     // " Custom "
    rec.key(UP, 2).key(ENTER, 2);     // "more crudes": the second page
    rec.key(UP, 2).key(ENTER, 2);     // and the third
    // Up past "more crudes" and the disabled "new crude": its last crude.
    rec.key(UP, 2).key(UP, 2).key(UP, 2).key(ENTER, 2);
    bh::test::write_file(dir / "custom.rec", rec.bytes());
    // The editor waits when the recording ends: the run ends by ticks.
    const RunResult r =
        run("--headless --no-title -P custom.rec --ticks 200 --screenshot shot.png");
    EXPECT_EQ(r.status, 1);
    const Screen s = screen("shot.png");
    ASSERT_EQ(s.pic.width, 640);
    // The "Crude Assay" editor at (48, 64), its name field at content (88, 12).
    EXPECT_TRUE(s.shows(48 + 88, 80 + 12 + 4, names[13], 0));
}

// Paused, the medium crude chosen and bought at the crude tank: the crude
// unit's window, opened again from the tank's, shows the medium crude's cuts
// of the 60000 barrels, though no flow changed since.
TEST_F(CrudeReplay, BuyingTheCrudeTankCutsTheNewCrudeAtOnce) {
    // The cuts the medium crude gives, worked out on the default refinery.
    bh::unit_types_clear();
    bh::register_unit_routines();
    bh::new_scenario();
    bh::RefineryRecord* root = bh::the_refinery();
    root->crude = bh::list_items(root->crudes)[1];
    const bh::Ref<bh::Unit> unit = root->unit_refs[bh::UREF_CRUDE_UNIT];
    const auto ports = bh::unit_ports(unit);
    const bh::StreamSetting feed{ports[0].stream, 60000};
    bh::set_stream_demands(unit, std::span<const bh::StreamSetting>(&feed, 1));
    std::vector<std::pair<std::string, int>> cuts;  // the figure and its colour
    for (std::size_t i = 1; i < ports.size(); ++i) {
        if (!ports[i].stream) continue;
        char line[40];
        std::snprintf(line, sizeof line, "%ld BPOD",
                      static_cast<long>(bh::get(ports[i].stream)->flow));
        cuts.emplace_back(line, bh::get(ports[i].material)->colour & 15);
    }
    bh::unit_types_clear();
    ASSERT_EQ(cuts.size(), 8u);

    use("crude_buy.rec");
    const RunResult r =
        run("--headless --no-title --open-unit 'Crude Unit' -P crude_buy.rec --ticks 60 "
            "--screenshot shot.png");
    EXPECT_EQ(r.status, 1);
    const Screen s = screen("shot.png");
    EXPECT_TRUE(s.shows(96 + 168, 96 + 20, "medium", 0)) << "the medium crude is charged";
    // Each figure stands right-aligned under its bar in the outputs' column.
    for (const auto& [figure, colour] : cuts) {
        bool found = false;
        for (int y = 96 + 32; y < 96 + 320 && !found; ++y)
            for (int x = 96 + 240; x < 96 + 400 && !found; ++x)
                found = s.shows(x, y, figure, colour);
        EXPECT_TRUE(found) << figure;
    }
}

}  // namespace
