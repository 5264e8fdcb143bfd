/*
 * Plays a scripted session to the program on one thread, with time that moves only when `idle` is
 * called. The push calls append steps to a queue; `idle` takes them from the front, turning each
 * into a tick, a buffered key or a call into the mouse driver, which is where the installed
 * handlers run. With the queue empty it asks the monkey, if one is set, for more. Frames flow the
 * other way: `present` keeps the latest one, and `exit` may save it.
 */
#include "host/headless/headless_host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "host/headless/monkey.h"

namespace bh {

namespace {
// The BIOS keyboard buffer holds 15 keys; further keys are lost.
constexpr std::size_t KEY_BUFFER = 15;
}  // namespace

HeadlessHost::HeadlessHost() = default;

void HeadlessHost::push_key(std::uint16_t bios_code) {
    script_.push_back({Step::KEY, bios_code});
}

void HeadlessHost::push_mouse(int condition, int buttons, int x, int y) {
    script_.push_back({Step::MOUSE, condition, buttons, x, y});
}

void HeadlessHost::push_wheel(int dx, int dy) {
    script_.push_back({Step::WHEEL, dx, dy});
}

void HeadlessHost::push_ticks(int n) {
    // A zero count must not be queued: `idle` decrements before it tests, so such a step would
    // still deliver one tick.
    if (n > 0) script_.push_back({Step::TICKS, n});
}

TimerHandler HeadlessHost::timer_set_handler(TimerHandler handler) {
    TimerHandler old = timer_;
    timer_ = handler;
    return old;
}

bool HeadlessHost::mouse_reset() {
    mouse_.reset();
    return true;
}

void HeadlessHost::mouse_set_handler(int condition_mask, MouseHandler handler) {
    mouse_.set_handler(condition_mask, handler);
}

void HeadlessHost::mouse_get_state(int& x, int& y, int& buttons) { mouse_.get_state(x, y, buttons); }

void HeadlessHost::mouse_set_pos(int x, int y) { mouse_.move_to(x, y); }

void HeadlessHost::mouse_set_range(int x_min, int x_max, int y_min, int y_max) {
    mouse_.set_range(x_min, x_max, y_min, y_max);
}

bool HeadlessHost::key_waiting() { return !keys_.empty(); }

std::uint16_t HeadlessHost::read_key() {
    if (keys_.empty()) return 0;
    const std::uint16_t k = keys_.front();
    keys_.pop_front();
    return k;
}

void HeadlessHost::present(const Frame& frame) {
    // An unusable frame leaves the kept picture and the frame count as they were; `exit` relies on
    // that count to tell whether a picture exists.
    if (!frame.pixels || frame.width <= 0 || frame.height <= 0) return;
    changed_ = keep_frame(frame, frame_, frame_w_, frame_h_);
    ++frames_;
}

bool HeadlessHost::write_screenshot(const std::string& path) {
    screenshot_error_.clear();
    return write_frame_png(path, frame_, frame_w_, frame_h_, &screenshot_error_);
}

void HeadlessHost::deliver_tick() {
    // Counted before the handler runs, so a handler that reads `ticks_elapsed` finds its own tick
    // included.
    ++ticks_;
    if (timer_) timer_();
}

void HeadlessHost::idle() {
    if (script_.empty() && monkey_) {
        if (monkey_->stuck()) {
            std::fprintf(stderr, "barrelhaven: monkey: the program does not end after Ctrl-X\n");
            std::fflush(nullptr);
            // Ends at once, without static destructors or the reports of `exit`; `_Exit` need not
            // flush streams, hence the flush before it.
            std::_Exit(3);
        }
        // This may queue nothing, as when a key has no code and no gap follows; the empty case
        // below then delivers a plain tick.
        monkey_->refill(*this);
    }
    if (script_.empty()) {
        // With a limit of 5, five idles in a row tick and the sixth throws without ticking. Any
        // scripted step restarts the count.
        if (stall_limit_ != 0 && ++idle_ticks_ > stall_limit_) throw HeadlessStall();
        deliver_tick();
        return;
    }
    idle_ticks_ = 0;
    Step& s = script_.front();
    switch (s.kind) {
        case Step::TICKS:
            // A step of 3 stays in front for three idles, one tick each, and leaves on the third
            // before its handler runs.
            if (--s.a <= 0) script_.pop_front();
            deliver_tick();
            return;
        case Step::KEY:
            if (keys_.size() < KEY_BUFFER) keys_.push_back(static_cast<std::uint16_t>(s.a));
            script_.pop_front();
            return;
        case Step::MOUSE: {
            // `s` refers into the queue, so its fields are used up before the pop. The driver has
            // the new buttons and position before the handler is told, and the movement is
            // measured from where the pointer really ended up.
            const int condition = s.a;
            mouse_.set_buttons(s.b);
            const int old_x = mouse_.x(), old_y = mouse_.y();
            mouse_.move_to(s.c, s.d);
            script_.pop_front();
            mouse_.notify(condition, mouse_.x() - old_x, mouse_.y() - old_y);
            return;
        }
        case Step::WHEEL: {
            const int dx = s.a, dy = s.b;
            script_.pop_front();
            mouse_.notify_wheel(dx, dy);
            return;
        }
    }
}

void HeadlessHost::exit(int status) {
    // What a player would have heard, for scripts that ask.
    if (std::getenv("BARRELHAVEN_BEEP_COUNT")) {
        std::fprintf(stderr, "barrelhaven: %zu beeps", beeps_.size());
        for (std::size_t i = 0; i < beeps_.size(); ++i)
            std::fprintf(stderr, "%s%d Hz %d ms", i ? ", " : ": ", beeps_[i].hz, beeps_[i].ms);
        std::fprintf(stderr, "\n");
    }
    if (monkey_)
        std::printf("monkey: fed %llu events\n", static_cast<unsigned long long>(monkey_->fed()));
    // A run that stopped before anything was shown (a data file missing at
    // start-up) has no picture: a black one would pass for a screen.
    if (!screenshot_path_.empty() && frames_ == 0)
        std::fprintf(stderr, "barrelhaven: nothing was shown; no screenshot \"%s\" written\n",
                     screenshot_path_.c_str());
    else if (!screenshot_path_.empty() && !write_screenshot(screenshot_path_))
        std::fprintf(stderr, "barrelhaven: cannot write screenshot \"%s\": %s\n",
                     screenshot_path_.c_str(), screenshot_error_.c_str());
    // Comes after the reports and the screenshot, so a test that catches this still gets them.
    if (exit_throws_) throw HostExit(status);
    std::fflush(nullptr);
    std::exit(status);
}

std::unique_ptr<Host> make_headless_host(const CommandLine& options) {
    auto headless = std::make_unique<HeadlessHost>();
    if (!options.screenshot.empty()) headless->set_screenshot_on_exit(options.screenshot);
    if (options.monkey) {
        // Lives until the program exits, which never returns to the caller.
        static std::unique_ptr<Monkey> monkey;
        // The host stores only a plain pointer, so the static keeps the monkey alive. Without a
        // seed it is 1, which makes such runs repeat.
        monkey = std::make_unique<Monkey>(options.monkey, options.seed.value_or(1));
        headless->set_monkey(monkey.get());
        headless->set_frames_wanted(false);
    }
    return headless;
}

}  // namespace bh
