/*
 * Checks that take_event removes from the input ring the entry peek_event has shown, and that it
 * returns without waiting when the ring is empty. The fixture installs the timer and mouse, and
 * its key helper posts straight into the ring, so a test sets the order of entries itself.
 */
#include <gtest/gtest.h>

#include "support/test_host.h"
#include "system/events.h"

namespace bh {
namespace {

class TakeEvent : public test::HostTest {
   protected:
    void SetUp() override {
        HostTest::SetUp();
        timer_install();
        mouse_install();
    }
    static void key(int code) {
        InputEvent e{};
        e.kind = EV_KEY;
        e.what = static_cast<std::int16_t>(code);
        e.state = 1;
        post_event(e);
    }
};

int g_logs = 0;

TEST_F(TakeEvent, TakesThePeekedEntryAndNothingAfterIt) {
    ticks_on = true;
    timer_tick_handler();  // passed over by a peek for mouse and keys
    key('a');
    key('b');
    ASSERT_EQ(peek_event(EV_MOUSE | EV_KEY), EV_KEY);
    EXPECT_EQ(key_code, 'a');
    EXPECT_EQ(take_event(EV_MOUSE | EV_KEY), EV_KEY);
    EXPECT_EQ(key_code, 'a');
    // Just 'b' may be left, so the tick queued ahead of 'a' must no longer count either.
    EXPECT_EQ(ring_count(), 1);

    // A run of moves goes as one, as the peek showed it.
    mouse_event_handler(MC_MOVED, 0, 10, 10, 0, 0);
    mouse_event_handler(MC_MOVED, 0, 12, 10, 0, 0);
    EXPECT_EQ(take_event(EV_MOUSE | EV_KEY), EV_KEY);  // 'b' first
    EXPECT_EQ(take_event(EV_MOUSE | EV_KEY), EV_MOUSE);
    EXPECT_EQ(mouse_x, 12);
    EXPECT_EQ(ring_count(), 0);
    EXPECT_EQ(take_event(EV_MOUSE | EV_KEY), 0) << "an empty ring: nothing, and no wait";
}

TEST_F(TakeEvent, AControlKeyActsOnceAndTheNextKeyStays) {
    g_logs = 0;
    control_hooks().log_entry = [] { ++g_logs; };
    key(12);
    key('b');
    ASSERT_EQ(peek_event(EV_KEY), EV_KEY);
    EXPECT_EQ(key_code, 12) << "a peek knows no control keys";
    // A 0 here does not mean an empty ring: the control key was removed and its hook run, while
    // 'b' still waits.
    EXPECT_EQ(take_event(EV_KEY), 0);
    EXPECT_EQ(g_logs, 1);
    EXPECT_EQ(ring_count(), 1);
    EXPECT_EQ(wait_event(EV_KEY), EV_KEY);
    EXPECT_EQ(key_code, 'b');
}

}  // namespace
}  // namespace bh
