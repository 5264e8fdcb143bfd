// The unit window: bar sizes and gauges, opening and closing, the rows of
// inputs and outputs, dragging a flow bar, the neighbours, the refresh after a
// flow step, and windows that outlive their scenario.
#include "unit_windows/unit_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "shell/command_line.h"
#include "support/test_host.h"
#include "unit_window_fixture.h"

namespace bh {
namespace {

using test::UnitWindowTest;

// ---- Sizes ------------------------------------------------------------------------------

TEST_F(UnitWindowTest, FlowBarHeightFollowsTheConvertedCapacity) {
    const Ref<Material> bpod = material_new("liquid", 10, UOM_BPOD, 1, 0, 0, 0, 0, 0);
    const Ref<Material> gal = material_new("water", 10, UOM_GAL, 1, 0, 0, 0, 0, 0);
    const Ref<Material> ton = material_new("sulfur", 10, UOM_TON, 1, 0, 0, 0, 0, 0);
    struct Case {
        double capacity;
        Ref<Material> m;
        int height;
    } cases[] = {
        {100000, bpod, 16},
        {96000, bpod, 16},
        {95999, bpod, 15},
        {84375, bpod, 15},
        {73500, bpod, 14},
        {63375, bpod, 13},
        {50000, bpod, 12},
        {49999, bpod, 9},
        {20000, bpod, 9},
        {10000, bpod, 7},
        {5000, bpod, 5},
        {2000, bpod, 4},
        {1999, bpod, 3},
        {0, bpod, 3},
        {84000, gal, 4},
        {83999, gal, 3},
        {250, ton, 3},
        {16128, ton, 16},
        {-5, bpod, 3},
        {std::numeric_limits<double>::quiet_NaN(), bpod, 3},
        {std::numeric_limits<double>::infinity(), bpod, 16},
    };
    for (const Case& c : cases) EXPECT_EQ(flow_bar_height(c.capacity, c.m), c.height) << c.capacity;
}

TEST_F(UnitWindowTest, TonsAreConvertedWithTwoTraceLines) {
    const Ref<Material> ton = material_new("sulfur", 10, UOM_TON, 1, 0, 0, 0, 0, 0);
    trace_open();
    trace_enable("d");
    EXPECT_EQ(flow_bar_height(250, ton), 3);
    trace_close();
    EXPECT_EQ(test::read_file(dir / "db.log"), "250 tons=1488 flow\r\n");
}

TEST_F(UnitWindowTest, TankIconSizeByCapacity) {
    struct Case {
        double capacity;
        int w, h;
    } cases[] = {
        {0, 16, 10},      {5000, 16, 10},   {5001, 16, 16},   {10000, 16, 16},   {20000, 20, 16},
        {30000, 24, 17},  {50000, 25, 28},  {75000, 30, 28},  {100000, 35, 28},  {150000, 42, 28},
        {200000, 48, 28}, {250000, 56, 28}, {250001, 60, 28}, {1250000, 60, 28},
    };
    for (const Case& c : cases) {
        const TankIconSize s = tank_icon_size(c.capacity);
        EXPECT_EQ(s.width, c.w) << c.capacity;
        EXPECT_EQ(s.height, c.h) << c.capacity;
    }
}

// ---- Gauges and bars, drawn in the background window ------------------------------------------

class Drawing : public UnitWindowTest {
   protected:
    void SetUp() override {
        UnitWindowTest::SetUp();
        w = background_window;
        win_set_origin(w, 0);
        paint_mode = PAINT_DRAW;
        hit_flag = 0;
    }
    Window* w = nullptr;
    // y on the screen of a window coordinate of the background (its frame
    // starts at y 16).
    static int at(int y) { return 16 + y; }
};

// A tank that holds nothing is still seen (and can be clicked) in its
// neighbour's window: the smallest gauge, 16 × 10, empty, whatever its level.
TEST_F(Drawing, AGaugeOfNoCapacityIsTheSmallestEmptyGauge) {
    const double no_capacity[] = {0, -1, std::numeric_limits<double>::quiet_NaN()};
    for (double capacity : no_capacity) {
        tank_gauge(w, 100, 100, capacity, 50, 4);
        EXPECT_EQ(row(at(90), 100, 116), std::string(16, '4')) << capacity;  // frame top
        for (int y = 91; y < 99; ++y)
            EXPECT_EQ(row(at(y), 100, 116), "4" + std::string(14, 'f') + "4") << capacity << " " << y;
        EXPECT_EQ(row(at(89), 100, 116), row(at(89), 200, 216)) << "nothing above the frame";
    }
}

TEST_F(Drawing, AGaugeIsFilledToItsLevelAndKeepsNoRowOfAHigherLevel) {
    // Capacity 20000: 20 × 16. Full first, then a quarter: every row inside
    // the frame is either white or the colour, none left from before.
    tank_gauge(w, 100, 100, 20000, 20000, 4);
    EXPECT_EQ(row(at(90), 100, 120), std::string(20, '4'));
    tank_gauge(w, 100, 100, 20000, 5000, 4);                 // f = 4
    EXPECT_EQ(row(at(84), 100, 120), std::string(20, '4'));  // frame top
    for (int y = 85; y < 96; ++y)
        EXPECT_EQ(row(at(y), 100, 120), "4" + std::string(18, 'f') + "4") << y;
    for (int y = 96; y < 100; ++y) EXPECT_EQ(row(at(y), 100, 120), std::string(20, '4')) << y;
    // Levels beyond the range are held to it.
    tank_gauge(w, 200, 100, 20000, -50, 2);
    EXPECT_EQ(row(at(98), 200, 220), "2" + std::string(18, 'f') + "2");
    tank_gauge(w, 300, 100, 20000, 1e9, 2);
    EXPECT_EQ(row(at(86), 300, 320), std::string(20, '2'));
}

TEST_F(Drawing, BarFillScaleAndValueText) {
    double v = 30000;
    EXPECT_EQ(bar_control(w, 112, 100, 80, 16, 0, 100000, &v, 50000, 10, 6, nullptr, false, false,
                          UOM_BPOD),
              1);
    // Half filled in the colour, white beyond, framed in the colour.
    EXPECT_EQ(pixel(132, at(108)), 6);
    EXPECT_EQ(pixel(162, at(108)), 15);
    EXPECT_EQ(pixel(191, at(108)), 6);
    // Scale ticks every 8 pixels below the bar.
    EXPECT_EQ(pixel(119, at(116)), 6);
    EXPECT_EQ(pixel(120, at(116)), 12);
    EXPECT_TRUE(shows(96, at(118), "  50000 BPOD", 6));
    // A caption takes the value's place.
    bar_control(w, 112, 200, 80, 8, 0, 100, &v, 50, 0, 6, "Low   High", false, false, 0);
    EXPECT_TRUE(shows(96, at(210), "Low   High", 6));
}

TEST_F(Drawing, MarkerIsRedWhenTheDemandExceedsTheFlow) {
    struct Case {
        double demand, flow;
        int colour;
    } cases[] = {{60000, 50000, 4}, {50000, 50000, 0}, {40000, 50000, 0}};
    for (const Case& c : cases) {
        double v = c.demand;
        bar_control(w, 100, 100, 80, 16, 0, 100000, &v, c.flow, 10, 6, nullptr, false, true, 1);
        const int mx = 100 + static_cast<int>(80 * c.demand / 100000);
        EXPECT_EQ(pixel(mx - 4, at(105)), c.colour) << c.demand;
        EXPECT_EQ(pixel(mx + 3, at(105)), c.colour) << c.demand;
    }
}

// On a bar of the marker's own colour (the crude's black bar, its marker
// black) a white frame inside the marker keeps it in sight; on a bar of
// another colour the marker is drawn as before.
TEST_F(Drawing, AMarkerOnABarOfItsOwnColourStaysInSight) {
    struct Case {
        int bar_colour;
        int inside;  // the pixel just inside the marker's frame, over the filled part
    } cases[] = {{0, 15}, {6, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar_colour);
        double v = 40000;
        bar_control(w, 100, 100, 80, 16, 0, 100000, &v, 50000, 10, c.bar_colour, nullptr, false, true, 1);
        const int mx = 100 + 80 * 40000 / 100000;
        EXPECT_EQ(pixel(mx - 4, at(105)), 0) << "the marker's frame";
        EXPECT_EQ(pixel(mx - 3, at(105)), c.inside);
    }
}

TEST_F(Drawing, ABarWithoutARangeIsEmptyWithItsMarkerLeftAndIgnoresThePointer) {
    struct Case {
        double low, high;
        int width;
    } cases[] = {{100, 100, 80},
                 {100, 50, 80},
                 {0, 100, 0},
                 {0, std::numeric_limits<double>::quiet_NaN(), 80},
                 {0, std::numeric_limits<double>::infinity(), 80}};
    for (const Case& c : cases) {
        double v = 70;
        EXPECT_EQ(bar_control(w, 100, 100, c.width, 8, c.low, c.high, &v, 70, 10, 6, nullptr, false,
                              true, 0),
                  1);
        if (c.width > 0) {
            EXPECT_EQ(pixel(101, at(104)), 15) << "empty bar";
            EXPECT_EQ(pixel(96, at(104)), 0) << "marker at the left";
        }
        mouse_x = 150;
        mouse_y = at(104);
        EXPECT_EQ(bar_control(w, 100, 100, c.width, 8, c.low, c.high, &v, 70, 10, 6, nullptr, true,
                              true, 0),
                  0);
        EXPECT_EQ(v, 70) << c.low << " " << c.high << " " << c.width;
    }
}

TEST_F(Drawing, ValuesOutOfReachOfTheTextAreHeld) {
    struct Case {
        double shown;
        const char* text;
    } cases[] = {{std::numeric_limits<double>::quiet_NaN(), "      0"},
                 {1e15, "2147483647"},
                 {-1e15, "-2147483648"},
                 {-std::numeric_limits<double>::infinity(), "-2147483648"},
                 {1234.9, "   1234"}};
    int y = 100;
    for (const Case& c : cases) {
        double v = 0;
        bar_control(w, 200, y, 80, 8, 0, 100, &v, c.shown, 0, 6, nullptr, false, false, 0);
        EXPECT_TRUE(shows(184, at(y + 10), c.text, 6)) << c.text;
        y += 32;
    }
}

TEST_F(Drawing, AnInteractiveBarFollowsThePointerAndDrawsOnlyWhenItChanged) {
    double v = 0;
    mouse_x = 100 + 20;  // a quarter of 80
    mouse_y = at(104);
    EXPECT_EQ(bar_control(w, 100, 100, 80, 8, 1000, 5000, &v, 0, 0, 6, nullptr, true, true, 0), 1);
    EXPECT_DOUBLE_EQ(v, 2000);
    EXPECT_EQ(paint_mode, PAINT_DRAW);
    const auto before = snapshot();
    EXPECT_EQ(bar_control(w, 100, 100, 80, 8, 1000, 5000, &v, 0, 0, 6, nullptr, true, true, 0), 0);
    EXPECT_EQ(snapshot(), before);
    // Beyond the bar the pointer counts as its end.
    mouse_x = 400;
    bar_control(w, 100, 100, 80, 8, 1000, 5000, &v, 0, 0, 6, nullptr, true, true, 0);
    EXPECT_DOUBLE_EQ(v, 5000);
}

TEST_F(Drawing, UnitBoxAndButtons) {
    unit_box(w, 104, 100, unit("Crude Unit"));
    EXPECT_TRUE(shows(120, at(116), "C/U", 0));
    EXPECT_EQ(pixel(104, at(100)), 0);  // sunken: dark top-left
    EXPECT_EQ(pixel(151, at(127)), 15);
    unit_button(w, 200, 100, 5, "BUY", 0, false);
    EXPECT_EQ(pixel(200, at(100)), 15);  // raised
    EXPECT_TRUE(shows(208, at(104), "BUY", 0));
    unit_button(w, 300, 100, 5, "BUY", 0, true);
    EXPECT_EQ(pixel(300, at(100)), 0);  // pressed
    // A hit test finds the button and draws nothing.
    paint_mode = PAINT_HIT_TEST;
    mouse_x = 270;
    mouse_y = at(110);
    const auto before = snapshot();
    EXPECT_EQ(unit_button(w, 200, 100, 5, "BUY", 0, false), 1);
    EXPECT_EQ(unit_button(w, 300, 100, 5, "SELL", 0, false), 0);
    EXPECT_EQ(snapshot(), before);
}

// ---- Opening and closing -------------------------------------------------------------------

TEST_F(UnitWindowTest, OpeningCentresTheWindowForItsContentAndReopeningRaisesIt) {
    const Ref<Unit> cu = unit("Crude Unit");
    EXPECT_EQ(open_unit_window(cu), 1);
    Window* w = unit_window_of(cu);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(get(cu)->window_open, 1);
    EXPECT_NE(get(cu)->window, 0u);
    EXPECT_EQ(w->flags, UNIT_WINDOW_FLAGS);
    EXPECT_STREQ(w->title, "Crude Unit");
    EXPECT_EQ(win_content_size(w).width, 448);
    EXPECT_EQ(win_content_size(w).height, 304);
    EXPECT_EQ(w->x1, 96);
    EXPECT_EQ(w->y1, 80);
    EXPECT_EQ(unit_window_table()[0].window, w);
    EXPECT_EQ(unit_of_window(w), cu);

    Window* other = open("FCC Unit");
    EXPECT_EQ(win_top(), other);
    const int n = windows_on_stack();
    EXPECT_EQ(open_unit_window(cu), 0);
    EXPECT_EQ(win_top(), w);
    EXPECT_EQ(windows_on_stack(), n);
}

TEST_F(UnitWindowTest, EscAndTheCloseBoxCloseTheWindowAndTellTheViews) {
    static int closed = 0;
    closed = 0;
    unit_window_hooks().closed = [] { ++closed; };
    const Ref<Unit> cu = unit("Crude Unit");
    Window* w = open("Crude Unit");
    key_code = 27;
    key_count = 1;
    dispatch_input(EV_KEY);
    EXPECT_EQ(get(cu)->window_open, 0);
    EXPECT_EQ(get(cu)->window, 0u);
    EXPECT_FALSE(win_is_open(w));
    EXPECT_EQ(unit_window_table()[0].window, nullptr);
    EXPECT_EQ(closed, 1);

    w = open("Crude Unit");
    mouse_x = w->x1 + 4;
    mouse_y = w->y1 + 4;
    mouse_events = MC_LEFT_PRESSED;
    dispatch_input(EV_MOUSE);
    EXPECT_EQ(get(cu)->window_open, 0);
    EXPECT_EQ(closed, 2);
    win_update();
}

TEST_F(UnitWindowTest, CloseAllClosesEveryUnitWindow) {
    for (const char* n : {"Crude Unit", "FCC Unit", "Crude Tank"}) open(n);
    close_all_unit_windows();
    for (const char* n : {"Crude Unit", "FCC Unit", "Crude Tank"}) {
        EXPECT_EQ(get(unit(n))->window_open, 0) << n;
        EXPECT_EQ(unit_window_of(unit(n)), nullptr) << n;
    }
    EXPECT_EQ(win_top(), background_window);
    for (const UnitWindowSlot& s : unit_window_table()) EXPECT_EQ(s.window, nullptr);
}

TEST_F(UnitWindowTest, ATwentyFirstWindowOpensButIsNotRefreshed) {
    std::vector<Ref<Unit>> units;
    for (Ref<Unit> u = the_refinery()->units; u && units.size() < 21; u = get(u)->next)
        if (get(u)->kind == KIND_TANK) units.push_back(u);
    ASSERT_EQ(units.size(), 21u);
    for (Ref<Unit> u : units) EXPECT_EQ(open_unit_window(u), 1);
    win_update();
    Window* last = unit_window_of(units[20]);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(win_is_open(last));
    for (const UnitWindowSlot& s : unit_window_table()) EXPECT_NE(s.window, last);

    // The last is on top; the centre gauge's fill text changes only when the
    // window is redrawn.
    set_level(units[20], 1234);
    refresh_open_unit_windows(UW_GAUGES);
    EXPECT_FALSE(content_shows(last, 168, 18, "Fill:   1234", 0));
    win_invalidate(last);
    win_update();
    EXPECT_TRUE(content_shows(last, 168, 18, "Fill:   1234", 0));

    // Closing one of the first twenty frees a place for the next window.
    close_unit_window(unit_window_of(units[0]));
    const Ref<Unit> next = unit("Crude Unit");
    open_unit_window(next);
    EXPECT_EQ(unit_window_table()[0].window, unit_window_of(next));
}

TEST_F(UnitWindowTest, ALargeWindowRectStaysOnTheScreenAndAnUnknownPictureDrawsNothing) {
    const Ref<Unit> cu = unit("Crude Unit");
    get(cu)->window_rect[2] = 3000;
    get(cu)->window_rect[3] = 2000;
    get(cu)->picture = 500;
    EXPECT_EQ(picture_size(500).width, 0);
    EXPECT_EQ(picture_size(500).height, 0);
    Window* w = open("Crude Unit");
    ASSERT_NE(w, nullptr);
    EXPECT_GE(w->x1, 0);
    EXPECT_LE(w->x2, 640);
    EXPECT_GE(w->y1, 16);
    EXPECT_LE(w->y2, 480);
    // With no picture the outputs start right at the centre: their names at
    // 192 + 16.
    const Stream* s = stream_on(cu, 2);
    const int h = flow_bar_height(s->capacity, port(cu, 2).material);
    EXPECT_TRUE(
        content_shows(w, 208, 32 + 32 + 24 - h, "LSR gaso", get(port(cu, 2).material)->colour));

    // An inverted rectangle gives an empty content, still on the screen.
    get(cu)->window_rect[2] = -40;
    close_unit_window(w);
    w = open("Crude Unit");
    EXPECT_GE(w->x1, 0);
    EXPECT_LE(w->x2, 640);
}

// ---- Rows ------------------------------------------------------------------------------------

TEST_F(UnitWindowTest, UnconnectedPortsTakeNoRowButTheFrameCountsThem) {
    const Ref<Unit> cu = unit("Crude Unit");
    // Output 1 (C3-C4) loses its stream: LSR gaso moves up into the first row.
    port(cu, 1).stream = Ref<Stream>::null();
    Window* w = open("Crude Unit");
    const Ref<Material> lsr = port(cu, 2).material;
    const int h = flow_bar_height(stream_on(cu, 2)->capacity, lsr);
    const int X = 64 + 192;
    EXPECT_TRUE(content_shows(w, X + 16, 32 + 24 - h, "LSR gaso", get(lsr)->colour));
    // Eight output ports: the picture's frame runs to 32 + 8 × 32.
    EXPECT_EQ(content_pixel(w, 220, 32 + 256 - 1), 15);
    EXPECT_EQ(content_pixel(w, 190, 32 + 100), 0);
    // The last row (residuum, now the seventh) leaves the eighth empty.
    EXPECT_EQ(content_pixel(w, X + 64, 32 + 7 * 32 + 30), 12);
}

}  // namespace
}  // namespace bh
