#include "system/events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_host.h"

namespace bh {
namespace {

class EventRing : public test::HostTest {
   protected:
    void SetUp() override {
        HostTest::SetUp();
        timer_install();
        mouse_install();
    }
    static void move(int x, int y) { mouse_event_handler(MC_MOVED, 0, x, y, 0, 0); }
    static void press(int x, int y) { mouse_event_handler(MC_LEFT_PRESSED, 1, x, y, 0, 0); }
    static void release(int x, int y) { mouse_event_handler(MC_LEFT_RELEASED, 0, x, y, 0, 0); }
    static void tick() { timer_tick_handler(); }
};

TEST_F(EventRing, KeepsAtMost31EntriesAndMergesARunOfMoves) {
    for (int i = 0; i < 40; ++i) move(10 + i, 20);
    EXPECT_EQ(ring_count(), 31);
    EXPECT_EQ(wait_event(EV_MOUSE), EV_MOUSE);
    EXPECT_EQ(mouse_x, 10 + 30) << "the last move kept, the rest dropped";
    EXPECT_EQ(mouse_events, MC_MOVED);
    EXPECT_EQ(ring_count(), 0);
}

TEST_F(EventRing, APressIsNeverMergedWithMoves) {
    press(5, 5);
    move(6, 6);
    move(7, 7);
    EXPECT_EQ(wait_event(EV_MOUSE), EV_MOUSE);
    EXPECT_EQ(mouse_events, MC_LEFT_PRESSED);
    EXPECT_EQ(mouse_x, 5);
    EXPECT_EQ(mouse_buttons, 1);
    EXPECT_EQ(wait_event(EV_MOUSE), EV_MOUSE);
    EXPECT_EQ(mouse_events, MC_MOVED);
    EXPECT_EQ(mouse_x, 7);
}

TEST_F(EventRing, QueuedTicksAreHandedOverAsOne) {
    ticks_on = true;
    tick();
    tick();
    tick();
    EXPECT_EQ(ring_count(), 3);
    EXPECT_EQ(wait_event(EV_TICK), EV_TICK);
    EXPECT_EQ(ring_count(), 0);
}

TEST_F(EventRing, TicksArePostedOnlyWhileAWaitAsksForThem) {
    ticks_on = false;
    tick();
    EXPECT_EQ(ring_count(), 0);
    EXPECT_EQ(record_ticks, 1) << "ticks are still counted for recording";
}

TEST_F(EventRing, AKeysOnlyWaitEatsMouseAndTickEntriesAheadOfTheKey) {
    ticks_on = true;
    move(1, 1);
    tick();
    press(2, 2);
    const int x_before = mouse_x;
    machine.push_key(0x1E61);  // 'a'
    EXPECT_EQ(wait_event(EV_KEY), EV_KEY);
    EXPECT_EQ(key_code, 'a');
    EXPECT_EQ(key_count, 1);
    EXPECT_EQ(mouse_x, x_before) << "mouse globals untouched by a key wait";
    EXPECT_EQ(ring_count(), 0);
}

TEST_F(EventRing, KeyCodeIsTheCharacterOrTheScanCodeAlone) {
    machine.push_key(0x1C0D);  // Enter
    machine.push_key(0x2100);  // Alt-F
    machine.push_key(0x4400);  // F10
    wait_event(EV_KEY);
    EXPECT_EQ(key_code, 13);
    wait_event(EV_KEY);
    EXPECT_EQ(key_code, 0x2100);
    wait_event(EV_KEY);
    EXPECT_EQ(key_code, 0x4400);
}

TEST_F(EventRing, AFullRingLeavesTheKeyInTheKeyboardBuffer) {
    for (int i = 0; i < 31; ++i) move(i + 1, 1);
    machine.push_key('k');
    machine.idle();  // the key reaches the BIOS buffer
    ASSERT_TRUE(machine.key_waiting());
    EXPECT_EQ(peek_event(EV_MOUSE), EV_MOUSE);
    EXPECT_TRUE(machine.key_waiting()) << "no room: the key stays in the buffer";
    EXPECT_EQ(wait_event(EV_MOUSE), EV_MOUSE);
    EXPECT_EQ(wait_event(EV_KEY), EV_KEY);
    EXPECT_EQ(key_code, 'k');
}

TEST_F(EventRing, PeekTwiceThenWaitReturnsTheSameEvent) {
    move(3, 4);
    move(8, 9);
    press(8, 9);
    EXPECT_EQ(peek_event(EV_MOUSE), EV_MOUSE);
    EXPECT_EQ(mouse_x, 8);
    EXPECT_EQ(mouse_events, MC_MOVED);
    mouse_x = 0;
    EXPECT_EQ(peek_event(EV_MOUSE), EV_MOUSE);
    EXPECT_EQ(mouse_x, 8);
    EXPECT_EQ(ring_count(), 3) << "peeking removes nothing";
    EXPECT_EQ(wait_event(EV_MOUSE), EV_MOUSE);
    EXPECT_EQ(mouse_events, MC_MOVED);
    EXPECT_EQ(ring_count(), 1);
}

TEST_F(EventRing, EventPendingLooksForAKindInTheMask) {
    move(1, 1);
    EXPECT_EQ(event_pending(EV_KEY), 0);
    EXPECT_EQ(event_pending(EV_MOUSE | EV_KEY), 1);
    EXPECT_EQ(ring_count(), 1);
}

TEST_F(EventRing, WithDoubleClicksASinglePressArrivesFourTicksLate) {
    const int mask = EV_MOUSE | EV_DOUBLE | EV_TICK;
    set_event_mask(mask);
    press(50, 60);
    EXPECT_EQ(ring_count(), 0) << "held back";
    for (int i = 0; i < 4; ++i) tick();
    int kind = 0;
    int ticks = 0;
    while ((kind = wait_event(mask)) == EV_TICK) ++ticks;
    EXPECT_EQ(kind, EV_MOUSE);
    EXPECT_EQ(mouse_events, MC_LEFT_PRESSED);
    EXPECT_EQ(mouse_x, 50);
    EXPECT_EQ(ticks, 1) << "three ticks before the press merge into one";
}

TEST_F(EventRing, TwoPressesWithinFourTicksAreOneDoubleAndTheReleaseIsLost) {
    const int mask = EV_MOUSE | EV_DOUBLE;
    set_event_mask(mask);
    press(10, 10);
    release(10, 10);
    move(11, 10);
    press(11, 10);
    EXPECT_EQ(ring_count(), 1);
    EXPECT_EQ(wait_event(mask), EV_DOUBLE);
    EXPECT_EQ(mouse_events, MC_LEFT_PRESSED);
    EXPECT_EQ(mouse_x, 11);
}

TEST_F(EventRing, WaitTicksWaitsNPlusOneTicks) {
    const auto before = machine.ticks_elapsed();
    wait_ticks(3);
    EXPECT_EQ(machine.ticks_elapsed() - before, 4u);
    wait_ticks(-2);
    EXPECT_EQ(machine.ticks_elapsed() - before, 4u);
}

TEST_F(EventRing, TheTickLimitEndsTheProgramAsQuitDoes) {
    set_tick_limit(5);
    testing::internal::CaptureStdout();
    int waits = 0;
    try {
        for (;;) {
            wait_event(EV_TICK);
            ++waits;
        }
    } catch (const HostExit& e) {
        EXPECT_EQ(e.status, 1);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nEnd Barrelhaven\n");
    EXPECT_EQ(waits, 4);
    EXPECT_EQ(machine.ticks_elapsed(), 5u);
}

// --- Control keys ---

struct Calls {
    std::vector<std::string> log;
    bool recording = false;
    bool playing = false;
    std::vector<int> recorded;
} g_calls;

class ControlKeys : public EventRing {
   protected:
    void SetUp() override {
        EventRing::SetUp();
        g_calls = Calls{};
        ControlHooks& h = control_hooks();
        h.recording = [] { return g_calls.recording; };
        h.playing = [] { return g_calls.playing; };
        h.record_toggle = [] { g_calls.log.push_back("record"); };
        h.playback_start = [] { g_calls.log.push_back("play"); };
        h.playback_stop = [] { g_calls.log.push_back("stop"); };
        h.record_note = [] { g_calls.log.push_back("note"); };
        h.log_entry = [] {
            g_calls.log.push_back("log");
            // The log entry dialog waits for keys of its own.
            wait_event(EV_KEY);
            g_calls.log.push_back(std::string("typed ") + static_cast<char>(key_code));
        };
        h.record_event = [](const InputEvent& e) {
            if (e.kind == EV_KEY) g_calls.recorded.push_back(e.what);
            if (e.kind == EV_WHEEL) g_calls.recorded.push_back(1000 * e.dy);
        };
    }
};

// A turn of the wheel is recorded wherever it is consumed, also by a wait
// that drops it: played back, the same wait drops it again.
TEST_F(ControlKeys, AWheelTurnIsRecordedWhereverItIsConsumed) {
    g_calls.recording = true;
    machine.push_wheel(0, 2);
    machine.push_key(0x1E61);
    machine.push_wheel(0, -1);
    machine.push_key(0x3062);
    EXPECT_EQ(wait_event(EV_KEY), EV_KEY);
    EXPECT_EQ(wait_event(EV_KEY | EV_WHEEL), EV_WHEEL);
    EXPECT_EQ(g_calls.recorded, (std::vector<int>{2000, 'a', -1000}));
}

// A wait that takes no ticks lets the host sleep until input (the title, a
// dialog); a wait for ticks, a tick limit and a playback need them on time.
TEST_F(ControlKeys, OnlyWaitsThatUseTicksNeedThemOnTime) {
    struct Case {
        const char* what;
        int mask;
        bool limit, playing;
        bool needed;
    };
    const Case cases[] = {
        {"keys and mouse", EV_MOUSE | EV_KEY, false, false, false},
        {"ticks too", EV_MOUSE | EV_KEY | EV_TICK, false, false, true},
        {"a tick limit", EV_MOUSE | EV_KEY, true, false, true},
        {"a playback", EV_MOUSE | EV_KEY, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_tick_limit(c.limit ? 1000 : 0);
        g_calls.playing = c.playing;
        machine.push_ticks(3);
        machine.push_key('a');
        while (wait_event(c.mask) != EV_KEY) {
        }
        EXPECT_EQ(machine.ticks_were_needed(), c.needed);
    }
    set_tick_limit(0);
}

TEST_F(ControlKeys, CtrlXQuitsFromANestedWait) {
    machine.push_key(0x1E61);
    machine.push_key(0x2D18);  // Ctrl-X
    // A modal loop inside the main loop, waiting for keys and mouse only.
    auto nested = [] {
        for (;;) wait_event(EV_KEY | EV_MOUSE);
    };
    testing::internal::CaptureStdout();
    int status = 0;
    try {
        nested();
    } catch (const HostExit& e) {
        status = e.status;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nEnd Barrelhaven\n");
    EXPECT_EQ(status, 1);
}

TEST_F(ControlKeys, CtrlXQuitsEvenFromAWaitThatTakesOnlyTicks) {
    machine.push_key(0x2D18);
    testing::internal::CaptureStdout();
    EXPECT_THROW(wait_ticks(10), HostExit);
    testing::internal::GetCapturedStdout();
}

TEST_F(ControlKeys, CtrlLOpensTheLogEntryFromAnyWait) {
    machine.push_key(0x260C);  // Ctrl-L
    machine.push_key(0x1E61);  // typed into the log entry
    machine.push_key(0x3062);  // 'b', for the caller
    EXPECT_EQ(wait_event(EV_KEY), EV_KEY);
    EXPECT_EQ(key_code, 'b');
    EXPECT_EQ(g_calls.log, (std::vector<std::string>{"log", "typed a"}));
}

TEST_F(ControlKeys, AWaitForTicksStillGetsThemAfterADialogThatWaitedForKeys) {
    machine.push_key(0x260C);  // Ctrl-L: the dialog waits for a key only
    machine.push_key(0x1E61);
    machine.set_stall_limit(50);
    EXPECT_EQ(wait_event(EV_TICK), EV_TICK);
    EXPECT_EQ(g_calls.log, (std::vector<std::string>{"log", "typed a"}));
}

TEST_F(ControlKeys, CtrlCAndCtrlNAreOrdinaryKeysUnlessPlayingOrRecording) {
    machine.push_key(0x2E03);  // Ctrl-C
    machine.push_key(0x310E);  // Ctrl-N
    wait_event(EV_KEY);
    EXPECT_EQ(key_code, 3);
    wait_event(EV_KEY);
    EXPECT_EQ(key_code, 14);
    EXPECT_TRUE(g_calls.log.empty());
}

TEST_F(ControlKeys, CtrlCStopsPlaybackAndCtrlPDoesNotRestartIt) {
    g_calls.playing = true;
    machine.push_key(0x1910);  // Ctrl-P: already playing, ignored
    machine.push_key(0x2E03);  // Ctrl-C: stop
    machine.push_key('z');
    wait_event(EV_KEY);
    EXPECT_EQ(key_code, 'z');
    EXPECT_EQ(g_calls.log, (std::vector<std::string>{"stop"}));
}

TEST_F(ControlKeys, RecordingSeesKeysButNotItsOwnControlKeys) {
    g_calls.recording = true;
    control_hooks().log_entry = [] { g_calls.log.push_back("log"); };
    machine.push_key(0x310E);  // Ctrl-N: the note window
    machine.push_key(0x1312);  // Ctrl-R: stop recording
    machine.push_key('q');
    machine.push_key(0x260C);  // Ctrl-L is recorded (it is not one of the four)
    machine.push_key('w');
    wait_event(EV_KEY);
    wait_event(EV_KEY | EV_MOUSE);
    EXPECT_EQ(key_code, 'w');
    EXPECT_EQ(g_calls.log, (std::vector<std::string>{"note", "record", "log"}));
    EXPECT_EQ(g_calls.recorded, (std::vector<int>{'q', 12, 'w'}));
}

TEST_F(ControlKeys, KeysAreRecordedEvenWhenTheMaskDropsThem) {
    g_calls.recording = true;
    machine.push_key('e');
    ticks_on = true;
    EXPECT_EQ(wait_event(EV_TICK), EV_TICK);
    EXPECT_EQ(g_calls.recorded, (std::vector<int>{'e'}));
}

// --- Pointer bookkeeping ---

std::vector<std::string> g_paint;

TEST_F(EventRing, HideAndShowNestAndDrawOnlyWhenTheCountReturnsToZero) {
    g_paint.clear();
    pointer_painter().restore = [] { g_paint.push_back("restore"); };
    pointer_painter().save = [] { g_paint.push_back("save"); };
    pointer_painter().draw = [] { g_paint.push_back("draw"); };
    EXPECT_EQ(cursor_hide_count(), 1) << "hidden until the first show";
    cursor_show();
    EXPECT_EQ(g_paint, (std::vector<std::string>{"save", "draw"}));
    cursor_show();  // nothing at count 0
    cursor_hide();
    cursor_hide();
    move(30, 40);  // hidden: the pointer is not drawn, but its place is kept
    cursor_show();
    EXPECT_EQ(g_paint, (std::vector<std::string>{"save", "draw", "restore"}));
    cursor_show();
    move(31, 41);
    EXPECT_EQ(g_paint, (std::vector<std::string>{"save", "draw", "restore", "save", "draw",
                                                 "restore", "save", "draw"}));
    EXPECT_EQ(pointer_x, 31);
    EXPECT_EQ(pointer_y, 41);
}

TEST_F(EventRing, MouseInstallConfinesThePointerToTheScreen) {
    machine.push_mouse(MC_MOVED, 0, 5000, -20);
    EXPECT_EQ(wait_event(EV_MOUSE), EV_MOUSE);
    EXPECT_EQ(mouse_x, 630);
    EXPECT_EQ(mouse_y, 1);
    mouse_shutdown();
    EXPECT_FALSE(machine.mouse_handler_installed());
}

// The host's wheel reaches the program as entries of their own: each turn
// by itself (not merged like moves), handed over only to a wait that asks for
// the wheel, and dropped by any other wait as it drops what it does not want.
TEST_F(EventRing, WheelTurnsComeAsTheirOwnEntriesToTheWaitsThatAskForThem) {
    machine.push_mouse(MC_MOVED, 0, 300, 200);
    machine.push_wheel(0, 2);
    machine.push_wheel(-1, 0);
    machine.push_wheel(0, -3);
    machine.push_key(0x1E61);
    EXPECT_EQ(wait_event(EV_MOUSE), EV_MOUSE);
    EXPECT_EQ(wait_event(EV_MOUSE | EV_WHEEL), EV_WHEEL);
    EXPECT_EQ(wheel_x, 300);
    EXPECT_EQ(wheel_y, 200);
    EXPECT_EQ(wheel_dx, 0);
    EXPECT_EQ(wheel_dy, 2);
    EXPECT_EQ(wait_event(EV_WHEEL), EV_WHEEL);
    EXPECT_EQ(wheel_dx, -1) << "a second turn is not merged into the first";
    EXPECT_EQ(wheel_dy, 0);
    // A wait for keys passes over the third turn.
    EXPECT_EQ(wait_event(EV_KEY), EV_KEY);
    EXPECT_EQ(key_code, 'a');
    EXPECT_EQ(wheel_dy, 0) << "the dropped turn was not handed over";
    EXPECT_EQ(ring_count(), 0);
}

TEST_F(EventRing, PeekAndTakeKnowTheWheel) {
    mouse_wheel_handler(100, 120, 0, 1);
    mouse_wheel_handler(100, 120, 0, 0);  // no turn at all posts nothing
    EXPECT_EQ(ring_count(), 1);
    EXPECT_EQ(peek_event(EV_WHEEL | EV_KEY), EV_WHEEL);
    EXPECT_EQ(event_pending(EV_WHEEL), 1);
    EXPECT_EQ(event_pending(EV_MOUSE), 0);
    EXPECT_EQ(take_event(EV_WHEEL | EV_KEY), EV_WHEEL);
    EXPECT_EQ(wheel_dy, 1);
    EXPECT_EQ(ring_count(), 0);
}

TEST_F(EventRing, IdleOnceLetsTimePassEvenWithAnUnreadEntryWaiting) {
    // A polling loop that looks only for mouse events must still see time
    // pass while a key it does not read sits in the ring.
    machine.push_key(0x1E61);
    idle_once();  // the host hands the key to the keyboard buffer
    idle_once();  // the poll posts it: something new, so no idle this turn
    EXPECT_EQ(ring_count(), 1);
    const std::uint64_t before = machine.ticks_elapsed();
    idle_once();
    idle_once();
    EXPECT_EQ(machine.ticks_elapsed(), before + 2);
    EXPECT_EQ(ring_count(), 1) << "the key stays for whoever reads keys";
}

}  // namespace
}  // namespace bh
