// A flow bar's rate typed: a double-click on the bar opens a number field
// over its figure; Enter sets the rate through the drag's own routine, Esc
// leaves it, a rate the bar cannot hold is refused with two beeps and a
// message.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "system/rules.h"
#include "system/sound.h"
#include "unit_window_fixture.h"

namespace bh {
namespace {

using test::UnitWindowTest;

class TypedRate : public UnitWindowTest {
   protected:
    void TearDown() override {
        rules_reset();
        UnitWindowTest::TearDown();
    }
    // The crude unit's feed bar (input row 0): a point inside it.
    struct Bar {
        int x, y, h;
    };
    Bar feed_bar() {
        const Stream* s = stream_on(unit("Crude Unit"), 0);
        const int h = flow_bar_height(s->capacity, port(unit("Crude Unit"), 0).material);
        return {96, 32 + 32 - h, h};
    }
    // A press at content (x, y) and its release there.
    static void quick_click(const Window* w, int x, int y) {
        double_click_on = false;
        mouse_event_handler(MC_LEFT_RELEASED, 0, sx(w, x), sy(w, y), 0, 0);
        click(w, x, y);
    }
    // The crude unit's feed: its demand and its flow (copies of packed fields).
    double feed_demand() { return stream_on(unit("Crude Unit"), 0)->dflow; }
    double feed_flow() { return stream_on(unit("Crude Unit"), 0)->flow; }
    // The keys a field did not take, in order.
    std::string keys_left() {
        std::string left;
        while (!machine.script_empty())
            if (wait_event(EV_KEY) == EV_KEY) left += static_cast<char>(key_code);
        return left;
    }
    // Keys the field (or the message after it) will read.
    void type(const std::string& text) {
        for (char c : text) machine.push_key(static_cast<std::uint16_t>(c));
    }
    // Every stream's flow and demand, in the chain's order.
    static std::vector<std::pair<double, double>> flows() {
        std::vector<std::pair<double, double>> out;
        for (Ref<Stream> s = the_refinery()->streams; s; s = get(s)->next) {
            const double flow = get(s)->flow, dflow = get(s)->dflow;  // copies of packed fields
            out.emplace_back(flow, dflow);
        }
        return out;
    }
    int beeps() const {
        int n = 0;
        for (const HeadlessHost::Beep& b : machine.beeps()) n += b.hz == BEEP_HZ;
        return n;
    }
    // A double-click on the feed bar with `keys` waiting for the field.
    void double_click_typing(Window* w, const std::string& keys) {
        const Bar b = feed_bar();
        quick_click(w, b.x + 20, b.y + b.h / 2);
        type(keys);
        quick_click(w, b.x + 20, b.y + b.h / 2);
    }
};

TEST_F(TypedRate, ATypedRateChangesThePlantAsADragToItDoes) {
    Window* w = open("Crude Unit");
    const Bar b = feed_bar();
    drag(w, b.x + 5, b.y + b.h / 2, b.x + 48);  // 60 % of 80 pixels
    ASSERT_DOUBLE_EQ(feed_demand(), 60000);
    const auto dragged = flows();

    close_all_unit_windows();
    new_scenario();
    w = open("Crude Unit");
    double_click_typing(w, "60000\r");
    EXPECT_EQ(flows(), dragged);
    EXPECT_EQ(win_top(), w) << "the window stays open";
    EXPECT_EQ(ring_count(), 0);
    win_update();
    const int colour = get(port(unit("Crude Unit"), 0).material)->colour & 15;
    EXPECT_TRUE(content_shows(w, b.x - 16, b.y + b.h + 2, "  60000 BPOD", colour));
}

TEST_F(TypedRate, WhatIsTypedIsSetKeptOrRefused) {
    struct Case {
        const char* what;
        std::string keys;  // for the field, and for the message after a refusal
        double rate;       // the feed afterwards
        int beeps;
    };
    const Case cases[] = {
        {"the bar's whole range", "100000\r", 100000, 0},
        {"nothing", "0\r", 0, 0},
        {"Tab as Enter", "25000\t", 25000, 0},
        {"Esc", "50000\x1b", 0, 0},
        {"beyond the bar", "100001\r\r", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        close_all_unit_windows();
        new_scenario();
        Window* w = open("Crude Unit");
        const int before = beeps();
        double_click_typing(w, c.keys);
        EXPECT_DOUBLE_EQ(feed_demand(), c.rate);
        EXPECT_DOUBLE_EQ(feed_flow(), c.rate);
        EXPECT_EQ(beeps() - before, c.beeps);
        EXPECT_EQ(win_top(), w) << "Esc and the refusal leave the window open";
        EXPECT_EQ(ring_count(), 0);
        EXPECT_TRUE(machine.script_empty()) << "every key was the field's or the message's";
    }
}

TEST_F(TypedRate, TheFirstClickOfTheTwoIsUndone) {
    Window* w = open("Crude Unit");
    const auto before = flows();
    double_click_typing(w, "\x1b");
    EXPECT_EQ(flows(), before);
}

TEST_F(TypedRate, TwoSlowClicksOrOlderRulesAreTwoClicks) {
    for (const bool slow : {true, false}) {
        SCOPED_TRACE(slow ? "slow" : "older rules");
        close_all_unit_windows();
        new_scenario();
        if (!slow) set_rules_version(RULE_ROWS[RULE_TYPED_RATES].version - 1);
        Window* w = open("Crude Unit");
        const Bar b = feed_bar();
        quick_click(w, b.x + 20, b.y + b.h / 2);
        if (slow)
            for (int i = 0; i < 10; ++i) timer_tick_handler();
        type("5\r");
        quick_click(w, b.x + 20, b.y + b.h / 2);
        // Each click set the rate under the pointer (a quarter of the bar);
        // no field took the keys.
        EXPECT_DOUBLE_EQ(feed_demand(), 25000);
        EXPECT_EQ(keys_left(), "5\r");
        rules_reset();
    }
}

TEST_F(TypedRate, ABarThatIsNotManualOpensNoField) {
    const Ref<Unit> cu = unit("Crude Unit");
    Window* w = open("Crude Unit");
    const Stream* s = stream_on(cu, 2);  // LSR gaso, pushed by the unit
    const int h = flow_bar_height(s->capacity, port(cu, 2).material);
    const int X = 192 + picture_size(get(cu)->picture).width;
    const double flow = s->dflow;
    const auto demand = [s] { return s->dflow; };
    quick_click(w, X + 24 + 20, 64 + 32 - h / 2 - 1);
    type("5\r");
    quick_click(w, X + 24 + 20, 64 + 32 - h / 2 - 1);
    EXPECT_DOUBLE_EQ(demand(), flow);
    EXPECT_EQ(keys_left(), "5\r") << "no field took the keys";
}

}  // namespace
}  // namespace bh
