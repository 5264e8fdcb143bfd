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

void HeadlessHost::push_ticks(int n) {
    if (n > 0) script_.push_back({Step::TICKS, n});
}

TimerHandler HeadlessHost::timer_set_handler(TimerHandler handler) {
    TimerHandler old = timer_;
    timer_ = handler;
    return old;
}

bool HeadlessHost::mouse_reset() {
    mouse_handler_ = nullptr;
    mouse_mask_ = 0;
    x_min_ = 0;
    x_max_ = 639;
    y_min_ = 0;
    y_max_ = 479;
    return true;
}

void HeadlessHost::mouse_set_handler(int condition_mask, MouseHandler handler) {
    mouse_mask_ = condition_mask;
    mouse_handler_ = handler;
}

void HeadlessHost::mouse_get_state(int& x, int& y, int& buttons) {
    x = mouse_x_;
    y = mouse_y_;
    buttons = buttons_;
}

void HeadlessHost::mouse_set_pos(int x, int y) {
    mouse_x_ = std::clamp(x, x_min_, x_max_);
    mouse_y_ = std::clamp(y, y_min_, y_max_);
}

void HeadlessHost::mouse_set_range(int x_min, int x_max, int y_min, int y_max) {
    x_min_ = std::min(x_min, x_max);
    x_max_ = std::max(x_min, x_max);
    y_min_ = std::min(y_min, y_max);
    y_max_ = std::max(y_min, y_max);
    mouse_set_pos(mouse_x_, mouse_y_);
}

bool HeadlessHost::key_waiting() { return !keys_.empty(); }

std::uint16_t HeadlessHost::read_key() {
    if (keys_.empty()) return 0;
    const std::uint16_t k = keys_.front();
    keys_.pop_front();
    return k;
}

void HeadlessHost::present(const Frame& frame) {
    if (!frame.pixels || frame.width <= 0 || frame.height <= 0) return;
    frame_.assign(frame.pixels,
                  frame.pixels + static_cast<std::size_t>(frame.width) * frame.height);
    frame_w_ = frame.width;
    frame_h_ = frame.height;
    ++frames_;
}

bool HeadlessHost::write_screenshot(const std::string& path) {
    return write_frame_png(path, frame_, frame_w_, frame_h_);
}

void HeadlessHost::deliver_tick() {
    ++ticks_;
    if (timer_) timer_();
}

void HeadlessHost::idle() {
    if (script_.empty() && monkey_) {
        if (monkey_->stuck()) {
            std::fprintf(stderr, "barrelhaven: monkey: the program does not end after Ctrl-X\n");
            std::fflush(nullptr);
            std::_Exit(3);
        }
        monkey_->refill(*this);
    }
    if (script_.empty()) {
        if (stall_limit_ != 0 && ++idle_ticks_ > stall_limit_) throw HeadlessStall();
        deliver_tick();
        return;
    }
    idle_ticks_ = 0;
    Step& s = script_.front();
    switch (s.kind) {
        case Step::TICKS:
            if (--s.a <= 0) script_.pop_front();
            deliver_tick();
            return;
        case Step::KEY:
            if (keys_.size() < KEY_BUFFER) keys_.push_back(static_cast<std::uint16_t>(s.a));
            script_.pop_front();
            return;
        case Step::MOUSE: {
            const int condition = s.a;
            buttons_ = s.b;
            const int old_x = mouse_x_, old_y = mouse_y_;
            mouse_set_pos(s.c, s.d);
            script_.pop_front();
            if (mouse_handler_ && (condition & mouse_mask_))
                mouse_handler_(condition & mouse_mask_, buttons_, mouse_x_, mouse_y_,
                               mouse_x_ - old_x, mouse_y_ - old_y);
            return;
        }
    }
}

void HeadlessHost::exit(int status) {
    if (monkey_)
        std::printf("monkey: fed %llu events\n", static_cast<unsigned long long>(monkey_->fed()));
    if (!screenshot_path_.empty() && !write_screenshot(screenshot_path_))
        std::fprintf(stderr, "barrelhaven: cannot write screenshot \"%s\"\n",
                     screenshot_path_.c_str());
    if (exit_throws_) throw HostExit(status);
    std::fflush(nullptr);
    std::exit(status);
}

}  // namespace bh
