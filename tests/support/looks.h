// Looking at a dialog from inside its own wait: Ctrl-L's hook runs inside
// every wait, so a fixture installs run_next_look there and each Ctrl-L in a
// test's script runs the next look queued.
#pragma once

#include <deque>
#include <functional>

namespace bh::test {

inline std::deque<std::function<void()>>& looks() {
    static std::deque<std::function<void()>> q;
    return q;
}
// How many queued looks have run since looks_reset().
inline int& looks_run_count() {
    static int n = 0;
    return n;
}
inline void looks_reset() {
    looks().clear();
    looks_run_count() = 0;
}
inline void run_next_look() {
    if (looks().empty()) return;
    const std::function<void()> f = std::move(looks().front());
    looks().pop_front();
    ++looks_run_count();
    if (f) f();
}

}  // namespace bh::test
