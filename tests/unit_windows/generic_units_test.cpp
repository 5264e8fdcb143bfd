// The conversion, treating and utility units in the generic unit window: the
// HELP button of each, the reformer's severity bar, the sulfur plant's rows,
// manifolds without a picture, and a negative hydrogen flow.
#include <cstring>

#include "ui/controls.h"
#include "unit_windows/crude_window_fixture.h"

namespace bh::test {
namespace {

// Each name both finds the unit and is the expected window title, so it must match letter for
// letter.
constexpr const char* GENERIC_UNITS[] = {
    "Catalytic Reformer", "FCC Unit",          "Hydrocracker",        "Alkylation Plant",
    "Jet Hydrofiner",     "Diesel Hydrofiner", "FCC Feed Hydrofiner", "Sulfur Plant",
    "Asphalt Plant",      "Hydrogen Plant",    "H2 Compressor",       "LCO Manifold",
    "Residuum Manifold",
};

using GenericUnitsTest = CrudeWindowTest;

// The x of a unit's output column.
int output_x(Ref<Unit> u) {
    const Unit* unit = get(u);
    // Pictures start at x 192 and the output column follows their right edge. A manifold with
    // picture 0 has a 16-pixel gap instead, which puts the column at 208.
    const int pw =
        unit->kind == KIND_MANIFOLD && unit->picture == 0 ? 16 : picture_size(unit->picture).width;
    return pw + 192;
}

TEST_F(GenericUnitsTest, EachHasTheHelpButtonAndItsRows) {
    for (const char* name : GENERIC_UNITS) {
        SCOPED_TRACE(name);
        const Ref<Unit> u = unit(name);
        const UnitType* row = unit_type_of(u);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->window, &unit_help_routine);
        EXPECT_NE(row->process, nullptr);
        Window* w = open(name);
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w->title, name);
        EXPECT_TRUE(content_shows(w, 8, 4, "HELP", 0));
        // The first connected input is named above its bar, in the colour of
        // what its sender sends.
        const std::span<Port> ports = unit_ports(u);
        // Stays false when no input is connected, so such a unit fails the test instead of passing
        // unseen.
        bool named = false;
        for (const Port& p : ports) {
            if (!(p.flags & PF_IN) || !p.stream) continue;
            const Port* sender = far_port(&p);
            const Material* m = get(sender->material);
            // The bar grows upwards from a fixed base, so the name's y depends on the height: with
            // h = 3 it is 32 + 24 - 3 = 53, which is 8 pixels above the bar's top.
            const int h = flow_bar_height(get(p.stream)->capacity, sender->material);
            named = content_shows(w, 96, 32 + 24 - h, text(m->name), m->colour & 15);
            break;
        }
        EXPECT_TRUE(named);
        close_unit_window(w);
        win_update();
    }
}

TEST_F(GenericUnitsTest, TheSeverityBarSetsTheReformateOctaneAtOnce) {
    const Ref<Unit> ref = unit("Catalytic Reformer");
    const UnitParameter& sev = param(ref, 0);
    EXPECT_STREQ(text(sev.name), "Severity (Octane)");
    EXPECT_EQ(sev.low, 90);
    EXPECT_EQ(sev.high, 100);
    Window* w = open("Catalytic Reformer");
    EXPECT_TRUE(content_shows(w, 16, 112, "Severity (Octane)", 6));
    struct Case {
        int to_x;
        double severity;
    };
    // The bar runs from x 16 to 176 over 90..100: its middle is 95.
    for (const Case& c : {Case{96, 95}, Case{176, 100}, Case{16, 90}, Case{300, 100}}) {
        // 160 pixels cover 10 octane numbers, 16 pixels each: x 96 is 80 / 16 = 5 above 90. x 300
        // lies past the bar's end and must be held to 100.
        SCOPED_TRACE(c.to_x);
        drag(w, 40, 124, c.to_x);
        EXPECT_DOUBLE_EQ(param(ref, 0).value, c.severity);
        EXPECT_DOUBLE_EQ(get(port(ref, 4).material)->octane, c.severity) << "reformate";
        // The yields are worked out from the expected severity, not from the parameter read back,
        // and are percentages of both feeds together.
        const ReformerYields y = reformer_yields(c.severity);
        const double feed = stream_on(ref, 0)->flow + stream_on(ref, 1)->flow;
        EXPECT_NEAR(stream_on(ref, 4)->flow, feed * y.reformate / 100, 1e-6);
        if (c.severity == 95) shot("reformer_window.png");
    }
}

TEST_F(GenericUnitsTest, TheSulfurPlantShowsTwelveInputsAndItsSulfurLine) {
    const Ref<Unit> sul = unit("Sulfur Plant");
    ASSERT_EQ(unit_ports(sul).size(), 13u);
    Window* w = open("Sulfur Plant");
    ASSERT_NE(w, nullptr);
    // Twelve input rows, sour gas and sour water by turns.
    int r = 32;
    // Row i starts at y 32 + 32 × i, the last at 384. Port 12 is the sulfur output, checked after
    // the loop.
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const Port& p = port(sul, i);
        ASSERT_TRUE(p.flags & PF_IN);
        ASSERT_TRUE(p.stream);
        const Port* sender = far_port(&p);
        const Material* m = get(sender->material);
        EXPECT_STREQ(text(m->name), i % 2 == 0 ? "sour gas" : "sour water");
        const int h = flow_bar_height(get(p.stream)->capacity, sender->material);
        EXPECT_TRUE(content_shows(w, 96, r + 24 - h, text(m->name), m->colour & 15));
        r += 32;
    }
    // The sulfur line: 250 tons a day, a 3-pixel bar (250 × 2000 / 336 is
    // below 2000 barrels).
    const Stream* line = stream_on(sul, 12);
    EXPECT_EQ(line->capacity, 250);
    EXPECT_EQ(flow_bar_height(250, port(sul, 12).material), 3);
    // The bar ends above y 64, so at 3 pixels it fills rows 61 to 63: the frame takes 61 and 63,
    // and rows 60 and 64 must be background.
    const int bx = output_x(sul) + 24, by = 32 + 32 - 3;
    const int colour = get(port(sul, 12).material)->colour & 15;
    EXPECT_EQ(content_pixel(w, bx + 40, by), colour) << "the bar's frame, top";
    EXPECT_EQ(content_pixel(w, bx + 40, by + 2), colour) << "and bottom";
    EXPECT_EQ(content_pixel(w, bx + 40, by + 3), UW_BACKGROUND) << "no taller than 3";
    EXPECT_EQ(content_pixel(w, bx + 40, by - 1), UW_BACKGROUND);
    // Its name stands above it (its last row meets the pipe stub).
    const Material* sulfur = get(port(sul, 12).material);
    EXPECT_STREQ(text(sulfur->name), "sulfur");
    // Letters are 8 pixels wide, so finding "lfur" at 32 means that the name starts at 16; its
    // first two letters are left out of the check.
    EXPECT_TRUE(content_shows(w, output_x(sul) + 32, by - 8, "lfur", colour));
    shot("sulfur_plant_window.png");
}

TEST_F(GenericUnitsTest, ManifoldsHaveNoPictureAndTheCompressorHasOne) {
    EXPECT_EQ(get(unit("LCO Manifold"))->picture, 0);
    EXPECT_EQ(get(unit("Residuum Manifold"))->picture, 0);
    EXPECT_EQ(get(unit("H2 Compressor"))->picture, 126);

    // Answers false at the first pixel of another colour. x2 and y2 are excluded, and an empty
    // area answers true.
    auto background_only = [&](const Window* w, int x1, int y1, int x2, int y2) {
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                if (content_pixel(w, x, y) != UW_BACKGROUND) return false;
        return true;
    };
    for (const char* name : {"LCO Manifold", "Residuum Manifold"}) {
        SCOPED_TRACE(name);
        Window* w = open(name);
        // A 16-pixel gap between the pipes, framed from y 48.
        EXPECT_TRUE(background_only(w, 194, 50, 206, 58));
        close_unit_window(w);
        win_update();
    }
    Window* w = open("H2 Compressor");
    const WinSize pic = picture_size(126);
    // With no width there would be nothing to scan, and the check below would say nothing about
    // the drawing.
    ASSERT_GT(pic.width, 0);
    EXPECT_FALSE(background_only(w, 192, 48, 192 + pic.width, 48 + pic.height))
        << "picture 126 at (192, 48)";
}

TEST_F(GenericUnitsTest, ANegativeHydrogenFlowDrawsAnEmptyBar) {
    const Ref<Unit> hp = unit("Hydrogen Plant");
    Stream* h2 = stream_on(hp, 1);
    // The height comes from the capacity, not from the flow, so the same probe points serve both
    // cases.
    const int h = flow_bar_height(h2->capacity, port(hp, 1).material);
    const int bx = output_x(hp) + 24, by = 32 + 32 - h;
    const int colour = get(port(hp, 1).material)->colour & 15;
    struct Case {
        double flow;
        int inside;  // the colour just inside the bar's left end
    };
    for (const Case& c : {Case{-5000, UW_WHITE}, Case{h2->capacity, colour}}) {
        SCOPED_TRACE(c.flow);
        // Both flow fields are set before the window opens, and it is opened anew for each case,
        // so that the bar is painted from this flow.
        h2->flow = c.flow;
        h2->dflow = c.flow;
        Window* w = open("Hydrogen Plant");
        // The probes sit at half height, clear of the frame's top and bottom, one near the left
        // end and one 70 pixels in. A negative flow must leave both white; a flow equal to the
        // capacity must colour both.
        EXPECT_EQ(content_pixel(w, bx + 2, by + h / 2), c.inside);
        EXPECT_EQ(content_pixel(w, bx + 70, by + h / 2), c.inside);
        close_unit_window(w);
        win_update();
    }
}

}  // namespace
}  // namespace bh::test
