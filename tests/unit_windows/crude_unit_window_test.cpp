// The crude unit's window: the cutpoint list, the cut chart's boundaries
// dragged by the player, NEXT CRUDE and the crude names that open the assay.
#include <cstring>

#include "unit_windows/crude_window_fixture.h"

namespace bh::test {
namespace {

constexpr int CHART_X = 262;  // inside the chart column (258..266)
// Content y of boundary k at its nominal place, 32 pixels apart: boundary 2 is at 108, boundary 4
// at 172 and boundary 7 at 268. Drag offsets are measured from here, negative being up.
int boundary(int k) {
    return 44 + 32 * k;
}

class CrudeUnitWindowTest : public CrudeWindowTest {
   protected:
    Ref<Unit> cu() { return unit("Crude Unit"); }
    // The cutpoint list's line for boundary k.
    bool list_shows(const Window* w, int k, const std::string& line) {
        // Lines start at y 112 with boundary 2 and are 12 pixels apart, so boundary 4 is at 136.
        // The text colour is the low four bits of the colour of the material on port k.
        const Material* m = get(port(cu(), k).material);
        return content_shows(w, 64, 112 + 12 * (k - 2), line, m->colour & 15);
    }
    // The null tests come first because strcmp must not be given a null title.
    bool top_is_assay() {
        return win_top() && win_top()->title && std::strcmp(win_top()->title, "Crude Assay") == 0;
    }
};

TEST_F(CrudeUnitWindowTest, TheCutpointListShowsTheNominalTemperatures) {
    Window* w = open("Crude Unit");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(content_shows(w, 64, 96, "Cutpoints", 0));
    // Temperatures are right-aligned in four characters, hence the leading space below 1000. Entry
    // 0 belongs to boundary 2.
    const char* lines[] = {" 175 LSR gaso", " 300 HSR gaso", " 550 jet",
                           " 750 diesel",   " 850 LGO",      "1000 VGO"};
    for (int k = 2; k <= 7; ++k) EXPECT_TRUE(list_shows(w, k, lines[k - 2])) << k;
    EXPECT_TRUE(content_shows(w, 8, 4, "HELP", 0));
    EXPECT_TRUE(content_shows(w, 72, 4, "NEXT CRUDE", 0));
    EXPECT_TRUE(content_shows(w, 72, 20, "CURRENT->", 0));
    EXPECT_TRUE(content_shows(w, 168, 4, "light", 0)) << "the next crude";
    EXPECT_TRUE(content_shows(w, 168, 20, "light", 0)) << "the crude charged";
    // Boundaries at their nominal places: white lines across the chart.
    for (int k = 2; k <= 7; ++k) EXPECT_EQ(content_pixel(w, CHART_X, boundary(k)), 15) << k;
}

// Each pixel moves a twentieth of the cut being eaten into, in volume and in temperature. Jet
// spans 300 to 550, so 4 up gives 550 - 4 × 12.5 = 500 and takes 0.2 of the jet; diesel spans 550
// to 750, so 4 down gives 550 + 4 × 10 = 590 and takes 0.2 of the diesel. At 9 up, 437.5 is shown
// as 437.
TEST_F(CrudeUnitWindowTest, DraggingABoundaryMovesVolumeBetweenCuts) {
    struct Case {
        const char* name;
        std::vector<int> moves;  // pointer y offsets from the boundary
        double offset;
        const char* line;
        double jet_share;     // of the unshifted jet cut
        double diesel_gain;   // share of the unshifted jet cut diesel gains (up)
        double diesel_share;  // of the unshifted diesel cut
    };
    const Case cases[] = {
        {"4 up", {-2, -4}, -4, " 500 jet", 0.8, 0.2, 1.0},
        {"4 down", {2, 4}, 4, " 590 jet", 1.0, 0.0, 0.8},
        {"past the band up stops at -9", {-5, -9, -10, -14}, -9, " 437 jet", 0.55, 0.45, 1.0},
        {"past the band down stops at +9", {5, 9, 10, 30}, 9, " 640 jet", 1.0, 0.0, 0.55},
        {"back to nominal", {3, 0}, 0, " 550 jet", 1.0, 0.0, 1.0},
    };
    // The feed is set and the network evaluated before the window opens, so the expected volumes
    // below rest on a known charge.
    Stream* feed_stream = stream_on(cu(), 0);
    feed_stream->dflow = feed_stream->flow = 100000;
    network_evaluate();
    Window* w = open("Crude Unit");
    const double feed = flow(cu(), 0);
    // With no feed every expected flow would be 0 and the share checks would prove nothing.
    ASSERT_GT(feed, 0);
    const std::span<Fraction> assay = fractions_of(get(the_refinery()->crude)->assay);
    // Assay entry i leaves by port i + 1, port 0 being the feed: jet is entry 3 and port 4, diesel
    // entry 4 and port 5. Taken from the assay, these volumes stay unshifted whatever the cases
    // do.
    const double jet = assay[3].fraction * feed, diesel = assay[4].fraction * feed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> ys;
        for (int d : c.moves) ys.push_back(boundary(4) + d);
        // The window is kept between cases, so the boundary may still stand where the last drag
        // left it. The press is at the nominal place all the same, and the result is the pointer's
        // offset from there, not added to the old one: 4 down after 4 up gives 4, not 0.
        drag_y(w, CHART_X, boundary(4), ys);
        EXPECT_EQ(param(cu(), 4).value, c.offset);
        // What one cut loses the other gains, so the two flows always sum to jet + diesel.
        EXPECT_NEAR(flow(cu(), 4), c.jet_share * jet + (1 - c.diesel_share) * diesel, 1e-6);
        EXPECT_NEAR(flow(cu(), 5), c.diesel_share * diesel + c.diesel_gain * jet, 1e-6);
        EXPECT_TRUE(list_shows(w, 4, c.line));
        EXPECT_EQ(content_pixel(w, CHART_X, boundary(4) + static_cast<int>(c.offset)), 15);
        EXPECT_EQ(paint_mode, 0);
        EXPECT_EQ(hit_flag, 0);
        if (c.offset == -4) shot("crude_unit_cutpoint_dragged.png");
    }
}

TEST_F(CrudeUnitWindowTest, OnlyThePressInsideTheChartAndABandTakesABoundary) {
    Window* w = open("Crude Unit");
    struct Case {
        const char* name;
        int x, y;
    };
    // The bands reach 9 pixels either way, so 16 below boundary 3 is 7 pixels clear of both its
    // band and that of boundary 4.
    const Case cases[] = {
        {"left of the column", 258, boundary(3)},
        {"right of the column", 266, boundary(3)},
        {"between two bands", CHART_X, boundary(3) + 16},
        {"the fixed boundary 1", CHART_X, boundary(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer moves 5 up after the press, so a boundary taken by mistake would show a
        // value other than 0.
        drag_y(w, c.x, c.y, {c.y - 5});
        // Mouse events still queued are used up here, or they would reach the next case.
        for (int k = 0; k <= 8; ++k) EXPECT_EQ(param(cu(), k).value, 0) << k;
        while (event_pending(EV_MOUSE)) wait_event(EV_MOUSE);
    }
}

TEST_F(CrudeUnitWindowTest, NextCrudeChangesOnlyTheNextCrude) {
    Window* w = open("Crude Unit");
    const Ref<Material> charged = the_refinery()->crude;
    // Queued before the click, because the list opens and reads its keys while the click is being
    // handled.
    keys({DOWN, ENTER});  // " Medium "
    click(w, 80, 8);
    EXPECT_EQ(the_refinery()->next_crude, crude(1));
    EXPECT_EQ(the_refinery()->crude, charged);
    EXPECT_EQ(saved_area_levels(), 0);
    EXPECT_TRUE(content_shows(w, 168, 4, text(get(crude(1))->name), 0));
    EXPECT_TRUE(content_shows(w, 168, 20, "light", 0));
    EXPECT_EQ(win_top(), w);
}

TEST_F(CrudeUnitWindowTest, ANewCrudeFromTheCrudeWindowOpensInTheEditor) {
    Window* w = open("Crude Unit");
    bool editor = false;
    keys({UP, ENTER, UP, ENTER});  // " Custom ", "new crude"
    at_look([&] { editor = top_is_assay(); });
    // Esc must follow the look, or the editor would be gone before it ran. It closes the editor
    // but does not unmake the crude: the list still grows from 8 to 9.
    keys({ESC});
    click(w, 80, 8);
    EXPECT_TRUE(editor);
    const std::span<Ref<Material>> crudes = list_items(the_refinery()->crudes);
    ASSERT_EQ(crudes.size(), 9u);
    EXPECT_EQ(the_refinery()->next_crude, crudes[8]);
    EXPECT_TRUE(content_shows(w, 168, 4, "new name", 0));
}

TEST_F(CrudeUnitWindowTest, TheCrudeNamesOpenTheirAssays) {
    // The next crude must differ from the light one charged, or the name in the editor could not
    // tell which was opened.
    the_refinery()->next_crude = crude(2);
    Window* w = open("Crude Unit");
    struct Case {
        const char* name;
        int x, y;
        const char* shown;  // the name the editor shows
    };
    const Case cases[] = {
        {"the next crude's button", 170, 8, "heavy"},
        {"the next crude's field beyond the button", 400, 8, "heavy"},
        {"the crude charged", 400, 24, "light"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool editor = false, name = false;
        at_look([&] {
            editor = top_is_assay();
            name = shows(48 + 88, 64 + 16 + 16, c.shown, 15);  // selected, being edited
            if (std::strcmp(c.name, "the crude charged") == 0) shot("crude_assay_from_unit.png");
        });
        keys({ESC});
        click(w, c.x, c.y);
        EXPECT_TRUE(editor);
        EXPECT_TRUE(name);
        EXPECT_EQ(win_top(), w);
        EXPECT_EQ(paint_mode, 0);
    }
}

}  // namespace
}  // namespace bh::test
