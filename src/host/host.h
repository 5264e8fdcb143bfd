// The one interface through which the program reaches a machine.
//
// The game was written for a PC with a timer interrupt, a mouse driver, a BIOS
// keyboard buffer and a 16-colour display adapter. Here those are provided by a
// host: a real SDL window (src/host/sdl), a headless machine with virtual time
// (src/host/headless) or a web page (src/host/web, the browser build). Everything else in src/ talks to the machine through this
// header only and never includes SDL.
//
// Single-threaded: there are no interrupts. The "interrupt-time" routines (the
// installed timer handler and mouse handler) are called by the host from inside
// `idle()`, which the program calls whenever it waits with nothing queued.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bh {

// The PIT runs at 1193182 Hz and divides by 65536: about 18.2065 ticks a second.
inline constexpr double TICKS_PER_SECOND = 1193182.0 / 65536.0;

// The user-timer handler, called once per due tick.
using TimerHandler = void (*)();
// The mouse driver's event handler: condition bits (1 moved, 2 left pressed,
// 4 left released, 8 right pressed, 16 right released, 32 middle pressed,
// 64 middle released), buttons down, position in screen pixels, mickey counts.
using MouseHandler = void (*)(int condition, int buttons, int x, int y, int mickey_x,
                              int mickey_y);
// The wheel's handler: the pointer's position and the notches turned, dx to
// the right and dy towards the player (down).
using WheelHandler = void (*)(int x, int y, int dx, int dy);

// A frame ready to be shown: 32-bit 0xAARRGGBB pixels, `width` × `height`.
// `aspect` is the height the picture should have on a 4:3 screen (480 for both
// 640 × 480 and 640 × 350 displays), used to stretch the EGA picture.
// Only rows `changed_top` to `changed_bottom` − 1 differ from the frame shown
// before (of the same size); a host may take just those. A frame of a new
// size, or the first one, says that all its rows changed.
struct Frame {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int aspect_height = 0;
    int changed_top = 0;
    int changed_bottom = 0;
};

class Host {
   public:
    virtual ~Host() = default;

    // --- Timer (user-timer vector) ---
    // Installs `handler` on the tick, returning the one that was there (null if none).
    virtual TimerHandler timer_set_handler(TimerHandler handler) = 0;
    // Ticks delivered since the host started.
    virtual std::uint64_t ticks_elapsed() const = 0;

    // --- Mouse driver ---
    // Function 0: reset; removes any event handler. Answers whether a mouse exists.
    virtual bool mouse_reset() = 0;
    // Function 12: the event handler and the conditions it wants.
    virtual void mouse_set_handler(int condition_mask, MouseHandler handler) = 0;
    // Function 3: position and buttons down.
    virtual void mouse_get_state(int& x, int& y, int& buttons) = 0;
    // Function 4: move the pointer.
    virtual void mouse_set_pos(int x, int y) = 0;
    // Functions 7 and 8: confine the pointer.
    virtual void mouse_set_range(int x_min, int x_max, int y_min, int y_max) = 0;
    // The wheel, which the PC's driver did not know: its handler, removed by
    // the reset like the other. A machine without a wheel ignores it.
    virtual void mouse_set_wheel_handler(WheelHandler) {}

    // --- BIOS keyboard ---
    // Whether a key waits in the keyboard buffer.
    virtual bool key_waiting() = 0;
    // Takes the next key as scan code × 256 + character (0 when none waits).
    virtual std::uint16_t read_key() = 0;

    // --- Video ---
    virtual int get_video_mode() = 0;
    virtual void set_video_mode(int mode) = 0;
    // Shows a frame; the host keeps a copy (for the screenshot key).
    virtual void present(const Frame& frame) = 0;
    // Shows the last presented frame at once, without waiting for the next
    // idle: the title picture, while the start-up goes on loading.
    virtual void show_now() {}
    // Writes the last presented frame as PNG; false when nothing was shown or
    // the file could not be written.
    virtual bool write_screenshot(const std::string& path) = 0;
    // Whether anyone looks at the frames: a headless soak run without a
    // screenshot does not, and is spared turning every frame into pixels.
    virtual bool frames_wanted() { return true; }

    // --- The window ---
    // The usable size of the screen the window stands on, in pixels (the
    // desktop less its panels). A host without a desktop answers the one it
    // pretends to have.
    virtual void desktop_size(int& width, int& height) {
        width = 640;
        height = 480;
    }
    // The window's scale: its size is the 640 × 480 picture times it; 0 while
    // the player has dragged it to a size between two whole steps.
    virtual int window_scale() { return 1; }
    // Gives the window that scale (leaving full screen), on the middle of
    // the screen.
    virtual void set_window_scale(int scale) { (void)scale; }
    virtual bool fullscreen() { return false; }
    virtual void set_fullscreen(bool on) { (void)on; }

    // --- Sound ---
    // Opens the machine's sound output (at start-up); answers whether it has
    // one. Without one, beeps are silence.
    virtual bool sound_open() { return false; }
    // Sounds a tone of `hz` for `ms` milliseconds after those still sounding,
    // with a short pause after it so that beeps in a row stay apart. Returns
    // at once: the program never waits for a sound.
    virtual void beep(int hz, int ms) {
        (void)hz;
        (void)ms;
    }
    // Silences and closes the sound output (every way out).
    virtual void sound_close() {}

    // --- Memory ---
    // Bytes of "far memory" free for the program's allocations.
    virtual std::size_t free_memory() = 0;

    // --- Waiting ---
    // Called when the program has nothing queued: block until there is input or
    // a tick is due, and deliver it through the installed handlers and the key
    // buffer. Never spins.
    virtual void idle() = 0;
    // Whether the program's present wait needs its ticks on time. A wait that
    // takes no ticks (the title, a dialog) only counts them: a host may then
    // sleep until input comes, or about a second, and deliver the ticks that
    // fell due meanwhile all at once. An idle game costs almost nothing so.
    virtual void ticks_needed(bool needed) { (void)needed; }

    // --- Exit ---
    [[noreturn]] virtual void exit(int status) = 0;
};

// The largest whole scale of the 640 × 480 picture whose window, with room
// for its frame and title, fits a desktop of that usable size (at least 1).
int largest_window_scale(int desktop_width, int desktop_height);

// Rows [top, bottom) of a picture.
struct RowBand {
    int top = 0;
    int bottom = 0;
    bool empty() const { return bottom <= top; }
};
// Keeps a presented frame in `kept` (`width` × `height`): only its changed
// rows when `kept` already holds a frame of that size, else the whole frame.
// Answers the rows it took.
RowBand keep_frame(const Frame& frame, std::vector<std::uint32_t>& kept, int& width, int& height);

// Writes a kept frame as PNG for a host's screenshot; before anything was
// shown the screen is black, so that is what an empty frame writes.
bool write_frame_png(const std::string& path, const std::vector<std::uint32_t>& pixels, int width,
                     int height, std::string* reason = nullptr);

// The machine the program runs on. Set once at start (main, or a test fixture).
Host& host();
void set_host(Host* h);
bool has_host();

}  // namespace bh
