/*
 * Runs program start-up against a scripted host: the refusal when memory is short, the ways the
 * title screen ends, and the main loop's handling of ticks. A test queues ticks, keys or mouse
 * events on machine, calls the routine, and then judges where it stopped by what is left in the
 * script or by the ticks elapsed. StartUp tests have the timer and mouse installed and put the
 * shutdown hooks back in TearDown; the memory test installs neither and restores the hooks itself.
 */
#include "shell/startup.h"

#include <gtest/gtest.h>

#include "system/fatal.h"
#include "system/trace.h"
#include "support/test_host.h"
#include "system/events.h"

namespace bh {
namespace {

class StartUp : public test::HostTest {
   protected:
    void SetUp() override {
        HostTest::SetUp();
        // Copied before the two installs, so that TearDown undoes whatever they change in the
        // hooks.
        saved_ = shutdown_hooks();
        timer_install();
        mouse_install();
    }
    void TearDown() override {
        shutdown_hooks() = saved_;
        HostTest::TearDown();
    }
    ShutdownHooks saved_;
};

class MemoryCheck : public test::HostTest {};

TEST_F(MemoryCheck, TooLittleMemoryEndsBeforeTheMachineIsTouched) {
    const ShutdownHooks saved = shutdown_hooks();
    shutdown_hooks() = ShutdownHooks{};
    // One below the minimum is the largest amount that must still be refused.
    machine.set_free_memory(MIN_FREE_MEMORY - 1);
    testing::internal::CaptureStdout();
    int status = 0;
    try {
        run_program({});
    } catch (const HostExit& e) {
        status = e.status;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Not enough memory to run Barrelhaven.\n");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(machine.video_mode(), 3);
    EXPECT_FALSE(machine.mouse_handler_installed());
    EXPECT_FALSE(std::filesystem::exists(TRACE_FILE));
    shutdown_hooks() = saved;
}

TEST_F(StartUp, TitleWaitIgnoresTicksAndRightClicksUntilALeftPress) {
    machine.push_ticks(200);
    machine.push_mouse(MC_RIGHT_PRESSED, 2, 100, 100);
    machine.push_mouse(MC_RIGHT_RELEASED, 0, 100, 100);
    machine.push_mouse(MC_LEFT_PRESSED, 1, 100, 100);
    title_wait(false);
    // The left press was queued last, so an empty script shows that the wait went through
    // everything before it.
    EXPECT_TRUE(machine.script_empty());
    EXPECT_GE(machine.ticks_elapsed(), 200u);
}

TEST_F(StartUp, TitleWaitEndsAtAKey) {
    machine.push_ticks(3);
    machine.push_key(0x011B);
    machine.push_key('x');
    title_wait(false);
    EXPECT_FALSE(machine.script_empty()) << "the second key is still to come";
}

// T on the title asks for the tour; any other key, a click, or a T while a
// recording plays already does not.
TEST_F(StartUp, TOnTheTitleAsksForTheTour) {
    struct Case {
        std::uint16_t key;  // 0: a left click
        bool playback;
        bool tour;
    };
    // The low byte holds the character: 0x74 is 't' and 0x54 is 'T', so both cases of the letter
    // must work.
    const Case cases[] = {{0x1474, false, true}, {0x1454, false, true}, {0x1474, true, false},
                          {0x011B, false, false}, {'x', false, false}, {0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        if (c.key)
            machine.push_key(c.key);
        else
            machine.push_mouse(MC_LEFT_PRESSED, 1, 100, 100);
        EXPECT_EQ(title_wait(c.playback), c.tour);
    }
}

TEST_F(StartUp, WithPlaybackTheTitleGoesAwayAtThe92ndTick) {
    const auto before = machine.ticks_elapsed();
    title_wait(true);
    EXPECT_EQ(machine.ticks_elapsed() - before, 92u);
}

TEST_F(StartUp, TheMainLoopTakesTicksWhateverItsMaskSays) {
    set_event_mask(EV_MOUSE | EV_KEY);
    // The loop below has no exit of its own; the limit ends it through HostExit.
    set_tick_limit(3);
    testing::internal::CaptureStdout();
    int turns = 0;
    try {
        for (;;) {
            main_loop_turn();
            ++turns;
        }
    } catch (const HostExit&) {
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nEnd Barrelhaven\n");
    EXPECT_EQ(turns, 2) << "two ticks taken, the third ends the run";
}

}  // namespace
}  // namespace bh
