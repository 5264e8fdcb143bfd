// A machine without a window: virtual time and scripted input.
//
// Each time the program waits with nothing queued, the host delivers the next
// scripted input or, when there is none, one timer tick. Runs are therefore as
// fast as the CPU allows and exactly repeatable.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>


#include "host/host.h"
#include "host/mouse_driver.h"
#include "shell/command_line.h"

namespace bh {

class Monkey;

// Thrown by `exit` when the host is set to throw (tests), so a fatal path can be
// run without ending the test program.
struct HostExit : std::runtime_error {
    int status;
    explicit HostExit(int s) : std::runtime_error("host exit"), status(s) {}
};

// Thrown by `idle` when a test's script ran out and the program still waits.
struct HeadlessStall : std::runtime_error {
    HeadlessStall() : std::runtime_error("headless host: the script is used up and the program still waits") {}
};

class HeadlessHost : public Host {
   public:
    HeadlessHost();

    // --- Script ---
    void push_key(std::uint16_t bios_code);
    // A mouse event from the driver; the position is confined to the range.
    void push_mouse(int condition, int buttons, int x, int y);
    // The wheel turned by (dx, dy) notches where the pointer stands.
    void push_wheel(int dx, int dy);
    // Lets `n` ticks pass before the next scripted input.
    void push_ticks(int n);
    bool script_empty() const { return script_.empty(); }
    // Random input (--monkey): asked for more whenever the script runs out;
    // the host reports how many events it fed when the program exits.
    void set_monkey(Monkey* m) { monkey_ = m; }

    // --- Settings ---
    void set_exit_throws(bool on) { exit_throws_ = on; }
    void set_free_memory(std::size_t bytes) { free_memory_ = bytes; }
    // Written when the program exits, from the last presented frame.
    void set_screenshot_on_exit(std::string path) { screenshot_path_ = std::move(path); }
    // Soak and fuzz runs that nobody watches skip turning frames into pixels
    // (a screenshot at exit still gets them).
    void set_frames_wanted(bool on) { frames_wanted_ = on; }
    // Tests: after this many ticks with an empty script, `idle` throws
    // HeadlessStall instead of ticking on forever (0 = tick forever).
    void set_stall_limit(std::uint64_t ticks) { stall_limit_ = ticks; }

    // The desktop it pretends to stand on (1920 × 1080 unless told): room for
    // a window of scale 2, so that a larger one is capped as on a real screen.
    void set_desktop_size(int width, int height) {
        desktop_w_ = width;
        desktop_h_ = height;
    }

    // The machine has a sound output unless told otherwise; its beeps are
    // counted, not heard.
    void set_sound_available(bool on) { sound_available_ = on; }

    // --- Inspection ---
    const std::vector<std::uint32_t>& last_frame() const { return frame_; }
    int frame_width() const { return frame_w_; }
    int frame_height() const { return frame_h_; }
    int frames_presented() const { return frames_; }
    // The rows the last presented frame changed.
    RowBand last_changed_rows() const { return changed_; }
    int video_mode() const { return video_mode_; }
    // Every beep since the host started, in order: its pitch and length.
    struct Beep {
        int hz = 0;
        int ms = 0;
    };
    const std::vector<Beep>& beeps() const { return beeps_; }
    bool sound_is_open() const { return sound_open_; }
    // What the program said at its last idle: whether its wait needed ticks
    // on time (this host delivers them one an idle whatever it says).
    bool ticks_were_needed() const { return ticks_needed_; }
    bool mouse_handler_installed() const { return mouse_.handler_installed(); }
    void mouse_range(int& x_min, int& x_max, int& y_min, int& y_max) const {
        mouse_.range(x_min, x_max, y_min, y_max);
    }

    // --- Host ---
    TimerHandler timer_set_handler(TimerHandler handler) override;
    std::uint64_t ticks_elapsed() const override { return ticks_; }
    bool mouse_reset() override;
    void mouse_set_handler(int condition_mask, MouseHandler handler) override;
    void mouse_get_state(int& x, int& y, int& buttons) override;
    void mouse_set_pos(int x, int y) override;
    void mouse_set_range(int x_min, int x_max, int y_min, int y_max) override;
    void mouse_set_wheel_handler(WheelHandler handler) override { mouse_.set_wheel_handler(handler); }
    bool key_waiting() override;
    std::uint16_t read_key() override;
    int get_video_mode() override { return video_mode_; }
    void set_video_mode(int mode) override { video_mode_ = mode; }
    void present(const Frame& frame) override;
    void desktop_size(int& width, int& height) override {
        width = desktop_w_;
        height = desktop_h_;
    }
    // It has no window: it keeps what it is told, as a window would show it.
    int window_scale() override { return window_scale_; }
    void set_window_scale(int scale) override {
        window_scale_ = scale;
        fullscreen_ = false;
    }
    bool fullscreen() override { return fullscreen_; }
    void set_fullscreen(bool on) override { fullscreen_ = on; }
    bool write_screenshot(const std::string& path) override;
    bool frames_wanted() override { return frames_wanted_ || !screenshot_path_.empty(); }
    bool sound_open() override {
        sound_open_ = sound_available_;
        return sound_open_;
    }
    void beep(int hz, int ms) override { beeps_.push_back({hz, ms}); }
    void sound_close() override { sound_open_ = false; }
    std::size_t free_memory() override { return free_memory_; }
    void idle() override;
    void ticks_needed(bool needed) override { ticks_needed_ = needed; }
    [[noreturn]] void exit(int status) override;

   private:
    struct Step {
        enum Kind { KEY, MOUSE, TICKS, WHEEL } kind;
        int a = 0, b = 0, c = 0, d = 0;
    };
    void deliver_tick();

    std::deque<Step> script_;
    std::deque<std::uint16_t> keys_;
    TimerHandler timer_ = nullptr;
    // Its screen stays 480 rows for the driver, whatever is shown.
    MouseDriver mouse_;
    std::uint64_t ticks_ = 0;
    std::uint64_t stall_limit_ = 0;
    std::uint64_t idle_ticks_ = 0;  // ticks since the script ran out
    int video_mode_ = 3;
    int desktop_w_ = 1920, desktop_h_ = 1080;
    int window_scale_ = 1;
    bool fullscreen_ = false;
    std::size_t free_memory_ = 16u << 20;
    bool exit_throws_ = false;
    std::string screenshot_path_;
    std::string screenshot_error_;  // why the last screenshot was not written
    Monkey* monkey_ = nullptr;
    bool frames_wanted_ = true;
    bool ticks_needed_ = true;
    bool sound_available_ = true;
    bool sound_open_ = false;
    std::vector<Beep> beeps_;
    std::vector<std::uint32_t> frame_;
    int frame_w_ = 0, frame_h_ = 0, frames_ = 0;
    RowBand changed_;
};

// The headless machine for a command-line run: a screenshot at the end when
// asked for, and the monkey's random input with --monkey (frames are then not
// turned into pixels, since nobody looks at them).
std::unique_ptr<Host> make_headless_host(const CommandLine& options);

}  // namespace bh
