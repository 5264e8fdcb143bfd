// The replay suite: each recording in the table is played headless with a
// fixed seed; the run must end as Quit does, and the scenario it saved and its
// last picture must match the stored expectations in tests/replays/expected.
// A changed expectation is a deliberate update: run
// tests/replays/update_expectations.sh by hand and review the difference.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/linear_program.h"
#include "support/game_run.h"

namespace {

namespace fs = std::filesystem;

struct SuiteCase {
    const char* name;       // the expectation file's name
    const char* recording;  // in tests/replays
    const char* options;    // more options for the run
    const char* saved;      // the scenario file the recording saves
    bool needs_solver = false;  // the planning advisor's: skipped in a build without it
};

std::ostream& operator<<(std::ostream& o, const SuiteCase& c) {
    return o << c.name;
}

// 64-bit FNV-1a: a stable fingerprint of bytes or pixels.
std::uint64_t fnv(const void* data, std::size_t n) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

std::string hex(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

class ReplaySuite : public bh::test::GameRunTest, public testing::WithParamInterface<SuiteCase> {};

TEST_P(ReplaySuite, EndsWithTheStoredScenarioAndPicture) {
    const SuiteCase& c = GetParam();
    if (c.needs_solver && !bh::lp_solver_available()) GTEST_SKIP() << "built without COIN-OR CLP";
    use(c.recording);
    const bh::test::RunResult r =
        bh::test::run_game(std::string("--headless --no-title --seed 1 --quit-after-playback -P ") +
                           c.recording + " --screenshot shot.png " + c.options);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nEnd Barrelhaven\n");

    const std::string scenario = bh::test::read_file(dir / c.saved);
    ASSERT_FALSE(scenario.empty()) << c.saved << " was not saved";
    const bh::test::Picture shot = bh::test::read_png(dir / "shot.png");
    ASSERT_FALSE(shot.pixels.empty());
    const std::string got = "scenario " + hex(fnv(scenario.data(), scenario.size())) + "\n" +
                            "screenshot " + std::to_string(shot.width) + "x" +
                            std::to_string(shot.height) + " " +
                            hex(fnv(shot.pixels.data(), shot.pixels.size() * 4)) + "\n";

    const fs::path expected = bh::test::replays_dir() / "expected" / (std::string(c.name) + ".txt");
    if (const char* u = std::getenv("BH_UPDATE_REPLAY_EXPECTATIONS"); u && *u == '1') {
        fs::create_directories(expected.parent_path());
        bh::test::write_file(expected, got);
        fs::copy_file(dir / "shot.png", expected.parent_path() / (std::string(c.name) + ".png"),
                      fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "expectation written: " << expected;
    }
    EXPECT_EQ(got, bh::test::read_file(expected))
        << "the run differs from " << expected
        << "; if the change is meant, run tests/replays/update_expectations.sh";
}

INSTANTIATE_TEST_SUITE_P(
    Recordings, ReplaySuite,
    testing::Values(
        // Both views scrolled, the map's outline dragged, the crude unit's window
        // opened from each view and closed; File > Save.
        SuiteCase{"views", "s_views.rec", "", "barhav.dat"},
        // A tank's window: BUY fills it, SELL empties it, Esc closes it; File > Save.
        SuiteCase{"tank_trade", "s_tank.rec", "--open-unit 'LGO Tank'", "barhav.dat"},
        // Save As REFINE, Load New, Load Old REFINE, File > Save.
        SuiteCase{"save_load", "refine.rec", "", "REFINE.dat"},
        // The blender, the product specifications and the recipe editor.
        SuiteCase{"blend", "blend_session.rec", "--open-unit 'Gasoline Blender'", "barhav.dat"},
        // The crude unit's feed bar dragged; File > Save.
        SuiteCase{"crude_feed", "s_crude.rec", "--open-unit 'Crude Unit'", "barhav.dat"},
        // The windows of the menus: About, the product specifications, the
        // crude selection, the recipe list, help; each closed; File > Save.
        SuiteCase{"windows", "s_windows.rec", "", "barhav.dat"},
        // Units of each kind opened from the map with their help: a conversion
        // unit, a tank through a neighbour box, a blender, the crude unit and a
        // treating unit; each closed; File > Save.
        SuiteCase{"units", "s_units.rec", "", "barhav.dat"},
        // The five reports and the two budgets, each opened and closed.
        SuiteCase{"reports", "s_reports.rec", "", "barhav.dat"},
        // The crude unit from the edit view: a cut boundary dragged, the next
        // crude chosen from its list, its assay edited; File > Save.
        SuiteCase{"crude_assay", "crude_save.rec", "", "barhav.dat"},
        // The operating expense budget from the edit view's tool, a request
        // typed; File > Save.
        SuiteCase{"budget", "budget_save.rec", "", "barhav.dat"},
        // Refinery > Operating Plan > Advisor, APPLY, Esc; File > Save: the
        // saved scenario holds the advised plan.
        SuiteCase{"advisor", "s_advisor.rec", "", "barhav.dat", true},
        // The same under rules version 2: the plan's cut points too.
        SuiteCase{"advisor_cuts", "s_advisor2.rec", "", "barhav.dat", true},
        // Rules version 7: Save As ESCNAME, Save As again with BARHAV typed
        // over the selected name; Save As PLANT55 and File > Save, which
        // writes PLANT55.dat; Load New's question answered by Enter
        // (Cancel) and File > Save.
        SuiteCase{"typed_over", "typed_over.rec", "", "barhav.dat"},
        SuiteCase{"save_in_play", "saved_name.rec", "", "PLANT55.dat"},
        SuiteCase{"ask_enter", "ask_enter.rec", "", "barhav.dat"}),
    [](const testing::TestParamInfo<SuiteCase>& i) { return std::string(i.param.name); });

}  // namespace
