/*
 * Runs the fatal exit and the trace log on the test host and checks printed output, exit status
 * and the log file on disk. A fatal exit reaches the tests as a thrown HostExit, so they can carry
 * on after it. Shutdown hooks are global, so the test that replaces them keeps a copy and puts it
 * back. The trace tests open the log first, since opening clears the categories, then enable,
 * write and read the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "system/fatal.h"
#include "system/trace.h"
#include "support/test_host.h"
#include "system/events.h"

namespace bh {
namespace {

using test::HostTest;
using test::read_file;

class FatalTest : public HostTest {};

// The hook lambdas capture nothing, so they note their calls here.
std::vector<std::string> g_order;

TEST_F(FatalTest, RestoresTheMachineInOrderThenPrintsAndExitsWithOne) {
    g_order.clear();
    ShutdownHooks saved = shutdown_hooks();
    shutdown_hooks().recorder_close = [] { g_order.push_back("recording"); };
    shutdown_hooks().sound_shutdown = [] { g_order.push_back("sound"); };
    shutdown_hooks().timer_remove = [] { g_order.push_back("timer"); };
    shutdown_hooks().mouse_shutdown = [] { g_order.push_back("mouse"); };
    shutdown_hooks().restore_video_mode = [] { g_order.push_back("video"); };
    trace_open();
    testing::internal::CaptureStdout();
    int status = 0;
    try {
        fatal_error("Error in readblock filename=%s\n", "barhav.til");
    } catch (const HostExit& e) {
        status = e.status;
    }
    const std::string out = testing::internal::GetCapturedStdout();
    shutdown_hooks() = saved;
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out, "Error in readblock filename=barhav.til\n");
    // The mouse hook runs twice, once before and once after the video mode is restored.
    EXPECT_EQ(g_order, (std::vector<std::string>{"recording", "sound", "timer", "mouse", "video",
                                                 "mouse"}));
    // Nothing was traced, so the missing file shows that the fatal exit also closed the log.
    EXPECT_FALSE(std::filesystem::exists(TRACE_FILE)) << "an empty trace log is deleted";
}

TEST_F(FatalTest, PrintsAPercentInTheResultUnchanged) {
    testing::internal::CaptureStdout();
    // The argument looks like a format itself; it must not be expanded a second time.
    EXPECT_THROW(fatal_error("%s\n", "50% done %d"), HostExit);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "50% done %d\n");
}

TEST_F(FatalTest, CutsALongMessageAt139Characters) {
    const std::string name(400, 'n');
    testing::internal::CaptureStdout();
    EXPECT_THROW(fatal_error("\nUnable to open file \"%s\"\n", name.c_str()), HostExit);
    EXPECT_EQ(testing::internal::GetCapturedStdout().size(), MESSAGE_MAX);
}

class TraceLog : public HostTest {};

TEST_F(TraceLog, WritesOnlyEnabledCategoriesAndKeepsEachLineOnDisk) {
    trace_open();
    trace('d', "hidden\r\n");
    trace_enable("dx");
    trace('d', "out=%s[%d], in=%s[%d]\r\n", "CRUDE", 1, "TANK", 2);
    EXPECT_EQ(read_file(TRACE_FILE), "out=CRUDE[1], in=TANK[2]\r\n") << "on disk at once";
    // No line end here, so the next text written goes on the same line: "70000 tons=1234 flow".
    trace('x', "%ld tons=", 70000L);
    trace_disable("x");
    trace('x', "gone");
    trace('d', "%ld flow\r\n", 1234L);
    trace_close();
    EXPECT_EQ(read_file(TRACE_FILE), "out=CRUDE[1], in=TANK[2]\r\n70000 tons=1234 flow\r\n");
}

TEST_F(TraceLog, EmptyLogIsDeletedAndOpeningClearsCategories) {
    trace_open();
    trace_enable("d");
    trace_open();  // reopening switches every category off again
    trace('d', "nothing\r\n");
    trace_close();
    EXPECT_FALSE(std::filesystem::exists(TRACE_FILE));
}

TEST_F(TraceLog, LongLineIsCut) {
    trace_open();
    trace_enable("d");
    const std::string text(500, 't');
    trace('d', "%s", text.c_str());
    trace_close();
    EXPECT_EQ(read_file(TRACE_FILE).size(), MESSAGE_MAX);
}

}  // namespace
}  // namespace bh
