#include "host/headless/monkey.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/headless/headless_host.h"
#include "system/events.h"

namespace bh {
namespace {

struct Fed {
    std::vector<int> keys;
    std::vector<int> mouse;  // condition, buttons, x, y
    int ticks = 0;
};

// Runs the monkey against a bare host and writes down what reaches the
// program through the keyboard buffer and the mouse handler.
Fed g_fed;
void on_mouse(int condition, int buttons, int x, int y, int, int) {
    g_fed.mouse.insert(g_fed.mouse.end(), {condition, buttons, x, y});
}
void on_tick() {
    ++g_fed.ticks;
}

// Idles the host until the monkey has pressed Ctrl-X twice.
Fed run(std::uint64_t events, std::uint32_t seed) {
    g_fed = {};
    HeadlessHost h;
    Monkey m(events, seed);
    h.set_monkey(&m);
    h.mouse_set_handler(0x7F, &on_mouse);
    h.timer_set_handler(&on_tick);
    int quits = 0;
    for (long i = 0; quits < 2 && i < 100'000'000; ++i) {
        h.idle();
        while (h.key_waiting()) {
            g_fed.keys.push_back(h.read_key());
            if (g_fed.keys.back() == 0x2D18) ++quits;
        }
    }
    EXPECT_EQ(quits, 2);
    EXPECT_EQ(m.fed(), events);
    return g_fed;
}

TEST(MonkeyTest, FeedsItsEventsThenCtrlXAndTheSameSeedRepeats) {
    const Fed a = run(3000, 7);
    ASSERT_FALSE(a.keys.empty());
    ASSERT_FALSE(a.mouse.empty());
    EXPECT_GT(a.ticks, 0);
    // Ctrl-X comes only after the last event, and nothing types a path separator.
    std::size_t first_quit = a.keys.size();
    for (std::size_t i = 0; i < a.keys.size(); ++i) {
        if (a.keys[i] == 0x2D18 && first_quit == a.keys.size()) first_quit = i;
        EXPECT_NE(a.keys[i] & 0xFF, '/');
        EXPECT_NE(a.keys[i] & 0xFF, '\\');
    }
    ASSERT_LT(first_quit, a.keys.size());
    for (std::size_t i = first_quit; i < a.keys.size(); ++i) EXPECT_EQ(a.keys[i], 0x2D18);

    const Fed b = run(3000, 7);
    EXPECT_EQ(a.keys, b.keys);
    EXPECT_EQ(a.mouse, b.mouse);
    const Fed c = run(3000, 8);
    EXPECT_NE(a.mouse, c.mouse);
}

TEST(MonkeyTest, MouseEventsStayOnTheScreenAndButtonsAgreeWithPresses) {
    const Fed a = run(5000, 3);
    int left = 0;
    for (std::size_t i = 0; i < a.mouse.size(); i += 4) {
        const int cond = a.mouse[i], buttons = a.mouse[i + 1];
        EXPECT_GE(a.mouse[i + 2], 0);
        EXPECT_LE(a.mouse[i + 2], 639);
        EXPECT_GE(a.mouse[i + 3], 0);
        EXPECT_LE(a.mouse[i + 3], 479);
        if (cond & MC_LEFT_PRESSED) left = 1;
        if (cond & MC_LEFT_RELEASED) left = 0;
        EXPECT_EQ(buttons & 1, left);
    }
}

}  // namespace
}  // namespace bh
