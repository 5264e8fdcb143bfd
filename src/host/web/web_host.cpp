#include "host/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

#include "host/keymap.h"
#include "host/mouse_driver.h"

// The page's side of the host lives in web/host.js (Module.bh); these are the
// few calls into it.

// Shows rows top to bottom − 1 of an RGBA picture of w × h pixels (`rgba`
// holds just those rows), stretched to the 4:3 height `aspect`.
EM_JS(void, bh_web_show, (const std::uint8_t* rgba, int w, int h, int aspect, int top, int bottom), {
    Module.bh.show(rgba, w, h, aspect, top, bottom);
});

// Hands control to the browser until it has painted what was shown.
EM_ASYNC_JS(void, bh_web_paint, (), { await Module.bh.painted(); });

// The page's sound (Web Audio): whether it has any, and a beep.
EM_JS(int, bh_web_sound_open, (), { return Module.bh.soundOpen(); });
EM_JS(void, bh_web_beep, (int hz, int ms), { Module.bh.beep(hz, ms); });

// Takes the next queued input into out[0..4]; answers 0 when none waits.
EM_JS(int, bh_web_take_event, (int* out), { return Module.bh.takeEvent(out); });

// Hands control to the browser until an input arrives or `ms` have passed.
EM_ASYNC_JS(void, bh_web_wait, (double ms), { await Module.bh.wait(ms); });

// The program has ended: the page says so and writes the player's files to the
// browser's store. The program's stack stays parked here for good; ending the
// runtime from inside a resumed wait would only throw at the page.
EM_ASYNC_JS(void, bh_web_ended, (int status), {
    Module.bh.ended(status);
    await new Promise(function() {});
});

namespace bh {

namespace {

constexpr int LOGICAL_W = 640;
constexpr std::size_t KEY_BUFFER = 15;  // the BIOS buffer's size
constexpr double MIN_FRAME_GAP_MS = 1000.0 / 60.0;
// A busy program still gives the page a turn this often, so it stays alive.
constexpr double MAX_BUSY_MS = 50.0;
// The longest sleep while the program's wait takes no ticks.
constexpr double UNTIMED_WAIT_MS = 1000.0;
// Kinds of queued input, as web/host.js writes them.
enum WebEvent { WEB_KEY = 1, WEB_MOUSE = 2, WEB_WHEEL = 3, WEB_PAGE_HIDDEN = 4 };

class WebHost : public Host {
   public:
    TimerHandler timer_set_handler(TimerHandler handler) override {
        TimerHandler old = timer_;
        timer_ = handler;
        return old;
    }
    std::uint64_t ticks_elapsed() const override { return ticks_; }
    bool mouse_reset() override {
        mouse_.reset();
        return true;
    }
    void mouse_set_handler(int mask, MouseHandler handler) override {
        mouse_.set_handler(mask, handler);
    }
    void mouse_get_state(int& x, int& y, int& buttons) override { mouse_.get_state(x, y, buttons); }
    // The browser cannot move the system pointer; the program's own pointer,
    // drawn in display memory, moves, and the next motion starts from there.
    void mouse_set_pos(int x, int y) override { mouse_.move_to(x, y); }
    void mouse_set_range(int x_min, int x_max, int y_min, int y_max) override {
        mouse_.set_range(x_min, x_max, y_min, y_max);
    }
    void mouse_set_wheel_handler(WheelHandler handler) override { mouse_.set_wheel_handler(handler); }
    bool key_waiting() override { return !keys_.empty(); }
    std::uint16_t read_key() override {
        if (keys_.empty()) return 0;
        const std::uint16_t k = keys_.front();
        keys_.pop_front();
        return k;
    }
    int get_video_mode() override { return video_mode_; }
    void set_video_mode(int mode) override { video_mode_ = mode; }
    void present(const Frame& frame) override;
    void show_now() override {
        if (!dirty_) return;
        render();
        bh_web_paint();
        last_yield_ = emscripten_get_now();
    }
    bool write_screenshot(const std::string& path) override {
        return write_frame_png(path, frame_, frame_w_, frame_h_);
    }
    bool sound_open() override { return bh_web_sound_open() != 0; }
    void beep(int hz, int ms) override { bh_web_beep(hz, ms); }
    std::size_t free_memory() override { return 16u << 20; }
    void idle() override;
    void ticks_needed(bool needed) override { ticks_needed_ = needed; }
    [[noreturn]] void exit(int status) override;

   private:
    void render();
    bool take_events();
    void push_key(std::uint16_t code);

    std::vector<std::uint32_t> frame_;
    // The canvas's bytes of the rows drawn next; made without being cleared,
    // since every byte is written before it is used.
    std::unique_ptr<std::uint8_t[]> rgba_;
    std::size_t rgba_size_ = 0;
    int frame_w_ = 0, frame_h_ = 0, aspect_h_ = 480;
    RowBand stale_;  // rows of frame_ the canvas does not show yet
    bool dirty_ = false;
    double last_render_ = -1e9;
    double last_yield_ = emscripten_get_now();

    double start_ = emscripten_get_now();
    std::uint64_t ticks_ = 0;
    TimerHandler timer_ = nullptr;
    bool ticks_needed_ = true;

    MouseDriver mouse_;

    std::deque<std::uint16_t> keys_;
    int video_mode_ = 3;
};

void WebHost::present(const Frame& frame) {
    const RowBand band = keep_frame(frame, frame_, frame_w_, frame_h_);
    if (band.empty()) return;
    // Frames presented between two renders add up to one band to draw.
    stale_ = stale_.empty() ? band
                            : RowBand{std::min(stale_.top, band.top), std::max(stale_.bottom, band.bottom)};
    aspect_h_ = frame.aspect_height > 0 ? frame.aspect_height : frame.height;
    mouse_.set_screen_height(frame.height);
    dirty_ = true;
}

// Draws only the rows that changed since the canvas was last drawn.
void WebHost::render() {
    dirty_ = false;
    if (stale_.empty()) return;
    const std::size_t w = static_cast<std::size_t>(frame_w_);
    const std::size_t first = w * static_cast<std::size_t>(stale_.top);
    const std::size_t count = w * static_cast<std::size_t>(stale_.bottom - stale_.top);
    if (rgba_size_ < count * 4) {
        rgba_.reset(new std::uint8_t[count * 4]);
        rgba_size_ = count * 4;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = frame_[first + i];
        rgba_[4 * i] = static_cast<std::uint8_t>(p >> 16);
        rgba_[4 * i + 1] = static_cast<std::uint8_t>(p >> 8);
        rgba_[4 * i + 2] = static_cast<std::uint8_t>(p);
        rgba_[4 * i + 3] = 255;
    }
    bh_web_show(rgba_.get(), frame_w_, frame_h_, aspect_h_, stale_.top, stale_.bottom);
    stale_ = RowBand{};
    last_render_ = emscripten_get_now();
}

void WebHost::push_key(std::uint16_t code) {
    // A full BIOS buffer loses the key, as the PC did.
    if (code == 0 || keys_.size() >= KEY_BUFFER) return;
    keys_.push_back(code);
}

// Takes every queued input; answers whether there was any.
bool WebHost::take_events() {
    bool any = false;
    int e[5];
    while (bh_web_take_event(e)) {
        any = true;
        if (e[0] == WEB_KEY) {
            const int key = e[1];
            if (key < static_cast<int>(HostKey::Character) || key > static_cast<int>(HostKey::F10))
                continue;
            KeyPress press;
            press.key = static_cast<HostKey>(key);
            press.ch = static_cast<char>(e[2]);
            press.shift = (e[3] & 1) != 0;
            press.ctrl = (e[3] & 2) != 0;
            press.alt = (e[3] & 4) != 0;
            push_key(bios_key_code(press));
        } else if (e[0] == WEB_MOUSE) {
            // Positions come as fractions of the canvas in 1/65536, so the
            // page need not know the display's rows.
            const int condition = e[1] & 0x7F;
            mouse_.set_buttons(e[2] & 7);
            const int old_x = mouse_.x(), old_y = mouse_.y();
            mouse_.move_to(static_cast<int>((static_cast<long long>(e[3]) * LOGICAL_W) >> 16),
                           static_cast<int>((static_cast<long long>(e[4]) * mouse_.screen_height()) >> 16));
            if (condition == 1 && mouse_.x() == old_x && mouse_.y() == old_y) continue;
            mouse_.notify(condition, mouse_.x() - old_x, mouse_.y() - old_y);
        } else if (e[0] == WEB_WHEEL) {
            // Whole notches, right and down, where the pointer stands.
            mouse_.notify_wheel(e[1], e[2]);
        } else if (e[0] == WEB_PAGE_HIDDEN) {
            // Never lost to a full buffer: the page may not come back.
            if (keys_.size() >= KEY_BUFFER) keys_.pop_back();
            push_key(BIOS_PAGE_HIDDEN);
        }
    }
    return any;
}

void WebHost::idle() {
    const double tick_ms = 1000.0 / TICKS_PER_SECOND;
    double now = emscripten_get_now();
    if (dirty_ && now - last_render_ >= MIN_FRAME_GAP_MS) render();

    if (!take_events()) {
        // Wait for the next tick, a frame that may be drawn, or input; when
        // no one waits for the ticks, for input or a second.
        double wake = ticks_needed_ ? start_ + static_cast<double>(ticks_ + 1) * tick_ms
                                    : emscripten_get_now() + UNTIMED_WAIT_MS;
        if (dirty_) wake = std::min(wake, last_render_ + MIN_FRAME_GAP_MS);
        const double wait_ms = wake - emscripten_get_now();
        if (wait_ms > 0 || emscripten_get_now() - last_yield_ > MAX_BUSY_MS) {
            bh_web_wait(std::max(0.0, wait_ms));
            last_yield_ = emscripten_get_now();
            take_events();
        }
    }

    now = emscripten_get_now();
    if (dirty_ && now - last_render_ >= MIN_FRAME_GAP_MS) render();
    const auto due = static_cast<std::uint64_t>((now - start_) / tick_ms);
    // After a long stall (a hidden tab is throttled) do not replay hours of ticks.
    if (due > ticks_ + 100) ticks_ = due - 100;
    while (ticks_ < due) {
        ++ticks_;
        if (timer_) timer_();
    }
}

void WebHost::exit(int status) {
    std::fflush(nullptr);
    if (dirty_) render();
    bh_web_ended(status);
    std::abort();  // not reached: the page has taken over
}

}  // namespace

std::unique_ptr<Host> make_web_host(const CommandLine&) { return std::make_unique<WebHost>(); }

}  // namespace bh
