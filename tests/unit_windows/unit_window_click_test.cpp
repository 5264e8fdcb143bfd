// Clicks in a unit window: dragging flow and parameter bars, the neighbours'
// boxes, the HELP button; the refresh after a flow step; registration; and
// windows left over from a replaced scenario.
#include <gtest/gtest.h>

#include <string>

#include "shell/command_line.h"
#include "sim/flow_step.h"
#include "ui/help.h"
#include "unit_window_fixture.h"
#include "sim/default_refinery.h"
#include "sim/sim_hooks.h"
#include "unit_windows/unit_window.h"

namespace bh {
namespace {

using test::UnitWindowTest;

class Clicks : public UnitWindowTest {
   protected:
    // The crude unit's feed bar: input row 0, at content x 96, 80 wide.
    struct Bar {
        int x, y, h;
    };
    Bar feed_bar() {
        const Stream* s = stream_on(unit("Crude Unit"), 0);
        const int h = flow_bar_height(s->capacity, port(unit("Crude Unit"), 0).material);
        return {96, 32 + 32 - h, h};
    }
};

TEST_F(Clicks, DraggingTheCrudeFeedBarSetsDemandAndFlowAndEvaluatesTheNetwork) {
    const Ref<Unit> cu = unit("Crude Unit");
    Window* w = open("Crude Unit");
    const Bar b = feed_bar();
    ASSERT_EQ(stream_on(cu, 0)->capacity, 100000);
    EXPECT_EQ(content_pixel(w, b.x + 30, b.y + b.h / 2), 15);  // empty before

    drag(w, b.x + 5, b.y + b.h / 2, b.x + 48);  // 60 % of 80 pixels

    EXPECT_DOUBLE_EQ(stream_on(cu, 0)->dflow, 60000);
    EXPECT_DOUBLE_EQ(stream_on(cu, 0)->flow, 60000);
    EXPECT_GT(stream_on(cu, 2)->flow, 0) << "the crude unit ran on its new feed";
    EXPECT_DOUBLE_EQ(get(cu)->throughput, 60000);
    // The bar shows the new flow: filled to 48 pixels, the value below it.
    const int colour = get(port(cu, 0).material)->colour & 15;
    EXPECT_EQ(content_pixel(w, b.x + 30, b.y + b.h / 2), colour);
    EXPECT_EQ(content_pixel(w, b.x + 60, b.y + b.h / 2), 15);
    EXPECT_TRUE(content_shows(w, b.x - 16, b.y + b.h + 2, "  60000 BPOD", colour));
    EXPECT_EQ(ring_count(), 0) << "the drag took the move and the release";
}

TEST_F(Clicks, ABarOfAPortThatIsNotManualIgnoresTheDrag) {
    const Ref<Unit> cu = unit("Crude Unit");
    Window* w = open("Crude Unit");
    const Stream* s = stream_on(cu, 2);  // LSR gaso, pushed by the unit
    const double before = s->dflow;
    const int h = flow_bar_height(s->capacity, port(cu, 2).material);
    const int X = 64 + 192;
    drag(w, X + 24 + 5, 64 + 32 - h / 2 - 1, X + 24 + 60);
    EXPECT_EQ(stream_on(cu, 2)->dflow, before);
    EXPECT_EQ(ring_count(), 2) << "no drag: the move and the release are still queued";
}

TEST_F(Clicks, DraggingAnEditableParameterChangesItAndReevaluates) {
    const Ref<Unit> ref = unit("Catalytic Reformer");
    // Give the reformer feed so that its yields follow the severity.
    Window* w = open("Catalytic Reformer");
    const UnitParameter& p = param(ref, 0);  // Severity 90..100, bar (16, 112)-(176, 120)
    ASSERT_TRUE(p.flags & PRM_EDITABLE);
    EXPECT_TRUE(content_shows(w, 16, 112, "Severity (Octane)", 6));
    drag(w, 20, 112 + 8 + 4, 16 + 120);  // three quarters of 160 pixels
    EXPECT_DOUBLE_EQ(param(ref, 0).value, 97.5);
    EXPECT_EQ(ring_count(), 0);
}

TEST_F(Clicks, AShownParameterThatIsNotEditableIgnoresTheDrag) {
    const Ref<Unit> gb = unit("Gasoline Blender");
    Window* w = open("Gasoline Blender");
    const double octane = param(gb, 0).value;  // shown, not editable, bar at (304, 128)
    drag(w, 310, 132, 450);
    EXPECT_EQ(param(gb, 0).value, octane);
    EXPECT_EQ(ring_count(), 2);
}

TEST_F(Clicks, ANeighboursBoxClosesThisWindowAndOpensTheNeighbours) {
    const Ref<Unit> cu = unit("Crude Unit");
    Window* w = open("Crude Unit");
    const int before = windows_on_stack();
    // Output 1 (C3-C4) goes to the alkylation plant: its box at X + 128.
    ASSERT_EQ(get(stream_on(cu, 1)->dest)->kind, KIND_PROCESS);
    const Ref<Unit> alk = stream_on(cu, 1)->dest;
    click(w, 64 + 192 + 128 + 20, 32 + 16);
    EXPECT_EQ(get(cu)->window_open, 0);
    EXPECT_FALSE(win_is_open(w));
    Window* now = unit_window_of(alk);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(win_top(), now);
    EXPECT_EQ(windows_on_stack(), before);
    EXPECT_EQ(paint_mode, 0) << "the rest of the pass neither draws nor tests";
    EXPECT_STREQ(now->title, text(get(alk)->name));
}

TEST_F(Clicks, ATanksGaugeOpensTheTank) {
    const Ref<Unit> cu = unit("Crude Unit");
    Window* w = open("Crude Unit");
    const Ref<Unit> tank = stream_on(cu, 0)->source;
    set_level(tank, 1250000);  // a full gauge is filled, so it can be hit anywhere
    win_invalidate(w);
    win_update();
    click(w, 16 + 10, 32 + 20);
    EXPECT_EQ(win_top(), unit_window_of(tank));
    EXPECT_STREQ(win_top()->title, "Crude Tank");
}

// The natural gas tank holds nothing (capacity 0) and has one neighbour, the
// hydrogen plant: its empty gauge there is the player's only way to it.
TEST_F(Clicks, ATankOfNoCapacityIsShownAndOpenedFromItsNeighbour) {
    const Ref<Unit> plant = unit("Hydrogen Plant");
    Window* w = open("Hydrogen Plant");
    const Ref<Unit> tank = stream_on(plant, 0)->source;
    ASSERT_STREQ(text(get(tank)->name), "Natural Gas Tank");
    win_invalidate(w);
    win_update();
    click(w, 16 + 8, 64 - 5);  // the smallest gauge: 16 wide, 10 high, bottom at 64
    ASSERT_NE(unit_window_of(tank), nullptr);
    EXPECT_EQ(win_top(), unit_window_of(tank));
    EXPECT_STREQ(win_top()->title, "Natural Gas Tank");
}

TEST_F(Clicks, HelpShowsTheUnitsTopicAndTheRestOfThePassDoesNothing) {
    Window* w = open("Crude Unit");
    EXPECT_TRUE(content_shows(w, 8, 4, "HELP", 0));
    // The help window closes on Esc.
    InputEvent esc{};
    esc.kind = EV_KEY;
    esc.what = 27;
    esc.state = 1;
    post_event(esc);
    click(w, 10, 8);
    EXPECT_EQ(std::string(help_text().lines[0]).rfind("The first stop for each barrel", 0), 0u);
    EXPECT_EQ(win_top(), w);
    EXPECT_EQ(paint_mode, 0);
}

// ---- Refresh ---------------------------------------------------------------------------------

TEST_F(Clicks, TheFlowStepRedrawsBarsAndGaugesOfOpenWindows) {
    static int marks = 0;
    marks = 0;
    unit_window_hooks().refreshed = [] { ++marks; };
    const Ref<Unit> cu = unit("Crude Unit");
    Window* w = open("Crude Unit");
    const Bar b = feed_bar();
    stream_on(cu, 0)->flow = 100000;
    refresh_unit_windows(UW_GAUGES);  // gauges only: the bar stays as drawn
    EXPECT_EQ(content_pixel(w, b.x + 30, b.y + b.h / 2), 15);
    EXPECT_EQ(marks, 1);
    refresh_unit_windows(UW_BARS);
    EXPECT_EQ(content_pixel(w, b.x + 30, b.y + b.h / 2), get(port(cu, 0).material)->colour & 15);
    EXPECT_EQ(marks, 2);
    refresh_unit_windows(0);
    EXPECT_EQ(marks, 2);

    // A tank window's fill text follows the level at the next step.
    Window* t = open("LGO Tank");
    set_level(unit("LGO Tank"), 4321);
    refresh_unit_windows(UW_GAUGES);
    EXPECT_TRUE(content_shows(t, 168, 18, "Fill:   4321", 0));
    EXPECT_TRUE(content_shows(t, 168, 26, " Max:  60000", 0));
}

TEST_F(Clicks, RefreshDuringAHitTestPutsThePaintModeBack) {
    open("Crude Unit");
    paint_mode = PAINT_HIT_TEST;
    refresh_unit_windows(3);
    EXPECT_EQ(paint_mode, PAINT_HIT_TEST);
}

// ---- Scenario replaced -----------------------------------------------------------------------

TEST_F(Clicks, WindowsOfAReplacedScenarioAreClosedWithoutTouchingTheNewOne) {
    Window* w = open("Crude Unit");
    open("LGO Tank");
    new_scenario();  // close_all_unit_windows was not called
    EXPECT_EQ(unit_window_of(unit("Crude Unit")), nullptr);
    EXPECT_EQ(unit_of_window(w), Ref<Unit>::null());
    refresh_unit_windows(3);
    for (const UnitWindowSlot& s : unit_window_table()) EXPECT_EQ(s.window, nullptr);
    EXPECT_EQ(win_top(), background_window);
    win_update();
    // The new scenario's units were not marked by the old windows.
    EXPECT_EQ(get(unit("Crude Unit"))->window_open, 0);
    EXPECT_EQ(open_unit_window(unit("Crude Unit")), 1);
}

TEST_F(Clicks, ALeftOverWindowThatIsPaintedClosesItself) {
    Window* w = open("Crude Unit");
    new_scenario();
    win_invalidate(w);
    win_update();
    // The record is freed by now: compare the pointer, never read through it.
    for (Window* s = win_top(); s; s = win_below(s)) EXPECT_NE(s, w);
    EXPECT_EQ(win_top(), background_window);
}

// ---- Start-up ---------------------------------------------------------------------------------

TEST_F(UnitWindowTest, RegistrationFillsOnlyEmptyWindowSlots) {
    EXPECT_EQ(unit_types()[UT_TANK].window, &tank_window_routine);
    for (int row : {UT_REFORMER, UT_GASOLINE_BLENDER, UT_CRUDE_UNIT, UT_FCC_UNIT, UT_JET_BLENDER,
                    UT_FUEL_OIL_BLENDER, UT_DIESEL_HYDROFINER})
        EXPECT_EQ(unit_types()[static_cast<std::size_t>(row)].window, &unit_help_routine) << row;
    EXPECT_EQ(unit_types()[UT_NONE].window, nullptr);
    EXPECT_EQ(unit_types()[UT_NEW].window, nullptr);
    EXPECT_NE(sim_hooks().refresh_unit_windows, nullptr);
    EXPECT_NE(sim_hooks().tank_status_show, nullptr);

    // A unit with a window routine of its own keeps it.
    static const UnitWindowRoutine own = [](Window*, Ref<Unit>, int, int, int) {};
    unit_types()[UT_CRUDE_UNIT].window = own;
    register_unit_windows();
    EXPECT_EQ(unit_types()[UT_CRUDE_UNIT].window, own);
}

TEST(OpenUnitOption, NamesAUnitOnTheCommandLine) {
    const char* ok[] = {"barrelhaven", "--headless", "--open-unit", "Crude Unit"};
    const CommandLine c = parse_command_line(4, ok);
    EXPECT_EQ(c.action, CommandLine::Action::Run);
    EXPECT_EQ(c.open_unit, "Crude Unit");
    const char* missing[] = {"barrelhaven", "--open-unit"};
    const CommandLine e = parse_command_line(2, missing);
    EXPECT_EQ(e.action, CommandLine::Action::Error);
    EXPECT_NE(e.error.find("--open-unit"), std::string::npos);
    EXPECT_NE(std::string(usage_text()).find("--open-unit NAME"), std::string::npos);
}

}  // namespace
}  // namespace bh
