#include "host/sdl/sdl_host.h"

#include <SDL.h>
#ifdef _WIN32
#include <windows.h>
#endif
#include <SDL_opengl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/keymap.h"
#include "host/mouse_driver.h"
#include "host/sdl/window_icon.h"
#include "system/screenshot.h"

namespace bh {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int LOGICAL_W = 640;
constexpr int LOGICAL_H = 480;
constexpr std::size_t KEY_BUFFER = 15;  // the BIOS buffer's size
// About 60 renders a second at most from idle; show_now does not wait for this gap.
constexpr auto MIN_FRAME_GAP = std::chrono::microseconds(16667);
// The longest sleep while the program's wait takes no ticks.
constexpr auto UNTIMED_WAIT = std::chrono::milliseconds(1000);

// No value means the key has no named form here, and the caller goes on to treat it as a possible
// character. F12 is absent because the key-down handling takes it before asking.
std::optional<HostKey> special_key(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE: return HostKey::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return HostKey::Enter;
        case SDLK_TAB: return HostKey::Tab;
        case SDLK_BACKSPACE: return HostKey::Backspace;
        case SDLK_UP: return HostKey::Up;
        case SDLK_DOWN: return HostKey::Down;
        case SDLK_LEFT: return HostKey::Left;
        case SDLK_RIGHT: return HostKey::Right;
        case SDLK_HOME: return HostKey::Home;
        case SDLK_END: return HostKey::End;
        case SDLK_PAGEUP: return HostKey::PageUp;
        case SDLK_PAGEDOWN: return HostKey::PageDown;
        case SDLK_INSERT: return HostKey::Insert;
        case SDLK_DELETE: return HostKey::Delete;
        case SDLK_F1: return HostKey::F1;
        case SDLK_F2: return HostKey::F2;
        case SDLK_F3: return HostKey::F3;
        case SDLK_F4: return HostKey::F4;
        case SDLK_F5: return HostKey::F5;
        case SDLK_F6: return HostKey::F6;
        case SDLK_F7: return HostKey::F7;
        case SDLK_F8: return HostKey::F8;
        case SDLK_F9: return HostKey::F9;
        case SDLK_F10: return HostKey::F10;
        default: return std::nullopt;
    }
}

class SdlHost : public Host {
   public:
    bool open(const CommandLine& options);
    ~SdlHost() override;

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
    void mouse_set_pos(int x, int y) override;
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
        if (dirty_) render();
    }
    bool write_screenshot(const std::string& path) override;
    void desktop_size(int& width, int& height) override;
    int window_scale() override;
    void set_window_scale(int scale) override;
    bool fullscreen() override {
        return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }
    void set_fullscreen(bool on) override;
    bool sound_open() override;
    void beep(int hz, int ms) override;
    void sound_close() override;
    std::size_t free_memory() override { return 16u << 20; }
    void idle() override;
    void ticks_needed(bool needed) override { ticks_needed_ = needed; }
    [[noreturn]] void exit(int status) override;

   private:
    void handle(const SDL_Event& e);
    void push_key(std::uint16_t code);
    void mouse_event(int condition, int wx, int wy, int rel_x, int rel_y);
    void render();
    void toggle_fullscreen();
    void screenshot_key();
    void pause_silent_audio();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int tex_w_ = 0, tex_h_ = 0;
    // The latest picture, frame_w_ pixels to a row with no padding; uploads and screenshots both
    // read from it.
    std::vector<std::uint32_t> frame_;
    int frame_w_ = 0, frame_h_ = 0, aspect_h_ = LOGICAL_H;
    // Rows of frame_ not yet in the texture (empty: the texture is current).
    RowBand stale_;
    // The window needs redrawing. This is separate from stale_: an uncovered window is dirty
    // although its texture is still current.
    bool dirty_ = false;
    SDL_AudioDeviceID audio_ = 0;
    int audio_rate_ = 0;
    bool audio_playing_ = false;
    Clock::time_point last_render_{};

    // Ticks are derived from the time since this moment, so ticks_ and start_ belong together.
    Clock::time_point start_ = Clock::now();
    std::uint64_t ticks_ = 0;
    TimerHandler timer_ = nullptr;
    bool ticks_needed_ = true;

    MouseDriver mouse_;

    std::deque<std::uint16_t> keys_;
    int video_mode_ = 3;
};

namespace {

// Whether an OpenGL renderer draws through a software rasterizer: the names
// Mesa and others give theirs in GL_RENDERER.
bool renders_on_the_cpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    // OpenGL's own calling convention (it differs on 32-bit Windows).
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get_string) return false;
    const GLubyte* name = get_string(GL_RENDERER);
    if (!name) return false;
    const std::string gl = reinterpret_cast<const char*>(name);
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"})
        if (gl.find(soft) != std::string::npos) return true;
    return false;
}

}  // namespace

bool SdlHost::open(const CommandLine& options) {
#ifdef _WIN32
    // Started from the Explorer or the Start menu, the game got a console
    // window of its own that nobody reads: it goes. Started from a console,
    // the game keeps printing there.
    DWORD console_users[2];
    if (GetConsoleProcessList(console_users, 2) == 1) FreeConsole();
#endif
    // The window's class (X11) and app id (Wayland) are the desktop entry's
    // id, so a desktop groups the running game with its launcher. A class the
    // player set in the environment stays.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", BARRELHAVEN_APP_ID, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", BARRELHAVEN_APP_ID, 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "barrelhaven: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    // As large as fits, and never larger (the start-up tells a --scale it cuts).
    int desk_w = 0, desk_h = 0;
    desktop_size(desk_w, desk_h);
    const int fits = largest_window_scale(desk_w, desk_h);
    const int scale = options.scale > 0 ? std::min(options.scale, fits) : fits;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Barrelhaven", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               LOGICAL_W * scale, LOGICAL_H * scale, flags);
    if (!window_) {
        std::fprintf(stderr, "barrelhaven: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return false;
    }
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint32_t*>(WINDOW_ICON), WINDOW_ICON_SIZE, WINDOW_ICON_SIZE, 32,
            WINDOW_ICON_SIZE * 4, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    // An "accelerated" renderer whose OpenGL is a rasterizer on the CPU (a
    // virtual machine, a remote desktop) costs more than SDL's own software
    // renderer for a picture like ours: that one is taken instead.
    if (renderer_ && renders_on_the_cpu(renderer_)) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (!renderer_) {
        // The software renderer's picture goes straight to the window
        // (shared memory under X), not through OpenGL again.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        std::fprintf(stderr, "barrelhaven: cannot draw in the window: %s\n", SDL_GetError());
        SDL_DestroyWindow(window_);
        SDL_Quit();
        return false;
    }
    SDL_RenderSetLogicalSize(renderer_, LOGICAL_W, LOGICAL_H);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    SDL_SetWindowMinimumSize(window_, LOGICAL_W, LOGICAL_H);
    SDL_ShowCursor(SDL_DISABLE);  // the program draws its own pointer
    SDL_StartTextInput();
    // Until the program shows anything, the screen is black.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    start_ = Clock::now();
    return true;
}

SdlHost::~SdlHost() {
    sound_close();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlHost::mouse_set_pos(int x, int y) {
    mouse_.move_to(x, y);
    // Move the system pointer too, so the next motion starts from here.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_Rect vp;
    float sx = 1, sy = 1;
    SDL_RenderGetViewport(renderer_, &vp);
    SDL_RenderGetScale(renderer_, &sx, &sy);
    // Uses the position as the driver confined it, not the arguments. This undoes the row mapping
    // of mouse_event: on a 350-row screen, row 175 becomes logical row 240.
    const int ly = mouse_.y() * LOGICAL_H / std::max(1, mouse_.screen_height());
    SDL_WarpMouseInWindow(window_, static_cast<int>(static_cast<float>(vp.x + mouse_.x()) * sx),
                          static_cast<int>(static_cast<float>(vp.y + ly) * sy));
}

void SdlHost::present(const Frame& frame) {
    const RowBand band = keep_frame(frame, frame_, frame_w_, frame_h_);
    // Nothing to show, so no redraw is asked for. Otherwise bands are joined into one that spans
    // both: rows 10..20 and 100..120 become 10..120, including the rows between.
    if (band.empty()) return;
    // Frames presented between two renders add up to one band to upload.
    stale_ = stale_.empty() ? band
                            : RowBand{std::min(stale_.top, band.top), std::max(stale_.bottom, band.bottom)};
    aspect_h_ = frame.aspect_height > 0 ? frame.aspect_height : frame.height;
    // Mouse rows are scaled by this height from now on, but the pointer's range changes only with
    // the next reset or set_range.
    mouse_.set_screen_height(frame.height);
    dirty_ = true;
}

void SdlHost::render() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (!frame_.empty()) {
        // A new frame size needs a new texture, and that one starts without the picture, so every
        // row becomes stale. If creation fails, the window stays black and the next render tries
        // again.
        if (!texture_ || tex_w_ != frame_w_ || tex_h_ != frame_h_) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, frame_w_, frame_h_);
            tex_w_ = frame_w_;
            tex_h_ = frame_h_;
            stale_ = RowBand{0, frame_h_};
        }
        if (texture_) {
            // Only the rows that changed since the last upload go to the texture.
            if (!stale_.empty()) {
                // The bottom row is exclusive: a band of 100..120 uploads 20 rows, read from 100 ×
                // frame_w_ pixels into the frame.
                const SDL_Rect rows{0, stale_.top, frame_w_, stale_.bottom - stale_.top};
                SDL_UpdateTexture(texture_, &rows,
                                  frame_.data() + static_cast<std::size_t>(stale_.top) * frame_w_,
                                  frame_w_ * static_cast<int>(sizeof(std::uint32_t)));
                stale_ = RowBand{};
            }
            // A 350-row display is stretched to the 4:3 screen it was drawn for.
            const SDL_Rect dest{0, 0, LOGICAL_W, aspect_h_ * LOGICAL_W / frame_w_};
            // The width fills 640 and the height follows the aspect: a frame 320 wide with an
            // aspect height of 240 is drawn 480 high.
            SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
        }
    }
    SDL_RenderPresent(renderer_);
    dirty_ = false;
    // Taken after presenting, so the frame gap counts from the end of the drawing.
    last_render_ = Clock::now();
}

// Saves the stored frame at its own size, not the window's contents, so a frame that was presented
// but not yet drawn is what gets written.
bool SdlHost::write_screenshot(const std::string& path) {
    std::string reason;
    if (write_frame_png(path, frame_, frame_w_, frame_h_, &reason)) return true;
    std::fprintf(stderr, "barrelhaven: screenshot \"%s\": %s\n", path.c_str(), reason.c_str());
    return false;
}

void SdlHost::screenshot_key() {
    take_numbered_screenshot([this](const std::string& name, std::string* reason) {
        return write_frame_png(name, frame_, frame_w_, frame_h_, reason);
    });
}

void SdlHost::desktop_size(int& width, int& height) {
    SDL_Rect usable{0, 0, LOGICAL_W, LOGICAL_H};
    const int display = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
    SDL_GetDisplayUsableBounds(display, &usable);
    width = usable.w;
    height = usable.h;
}

int SdlHost::window_scale() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const int k = w / LOGICAL_W;
    return k > 0 && w == k * LOGICAL_W && h == k * LOGICAL_H ? k : 0;
}

void SdlHost::set_window_scale(int scale) {
    if (fullscreen()) SDL_SetWindowFullscreen(window_, 0);
    // A maximized window keeps its size whatever it is told.
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(window_);
    SDL_SetWindowSize(window_, LOGICAL_W * scale, LOGICAL_H * scale);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    dirty_ = true;
}

void SdlHost::set_fullscreen(bool on) {
    if (on != fullscreen()) toggle_fullscreen();
}

void SdlHost::toggle_fullscreen() {
    // The desktop flag includes the ordinary fullscreen bit, so this test is true for either kind
    // of fullscreen.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    dirty_ = true;
}

void SdlHost::push_key(std::uint16_t code) {
    if (code == 0) return;
    // A full BIOS buffer loses the key, as the PC did; Ctrl-X and the window's
    // close request must never be lost, so they make room.
    if (keys_.size() >= KEY_BUFFER) {
        if (code != BIOS_CTRL_X && code != BIOS_WINDOW_CLOSE) return;
        keys_.pop_back();
    }
    keys_.push_back(code);
}

// Stores the position before notifying, so the handler gets the new one: logical row 240 on a
// 350-row screen is 240 × 350 / 480 = 175. The relative motion is passed on unscaled.
void SdlHost::mouse_event(int condition, int wx, int wy, int rel_x, int rel_y) {
    // SDL gives positions in the 640 × 480 logical screen; a 350-row display
    // is drawn stretched, so map back to its rows.
    mouse_.move_to(wx, wy * mouse_.screen_height() / LOGICAL_H);
    mouse_.notify(condition, rel_x, rel_y);
}

void SdlHost::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            push_key(BIOS_WINDOW_CLOSE);  // asks first, as Quit does
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                dirty_ = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The texture's contents are gone: upload the whole picture again.
            stale_ = RowBand{0, frame_h_};
            dirty_ = true;
            break;
        case SDL_MOUSEMOTION:
            mouse_event(1, e.motion.x, e.motion.y, e.motion.xrel, e.motion.yrel);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            int bit = 0, cond = 0;
            if (e.button.button == SDL_BUTTON_LEFT) {
                bit = 1;
                cond = down ? 2 : 4;
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                bit = 2;
                cond = down ? 8 : 16;
            } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                bit = 4;
                cond = down ? 32 : 64;
            } else {
                break;
            }
            mouse_.set_buttons(down ? (mouse_.buttons() | bit) : (mouse_.buttons() & ~bit));
            mouse_event(cond, e.button.x, e.button.y, 0, 0);
            break;
        }
        case SDL_MOUSEWHEEL: {
            // SDL counts notches away from the player as up; the program
            // counts towards the player (down). A flipped wheel says so.
            const int sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            mouse_.notify_wheel(sign * e.wheel.x, -sign * e.wheel.y);
            break;
        }
        case SDL_TEXTINPUT: {
            const SDL_Keymod mod = SDL_GetModState();
            if (mod & (KMOD_CTRL | KMOD_ALT)) break;  // taken as key downs
            for (const char* p = e.text.text; *p; ++p) {
                const unsigned char c = static_cast<unsigned char>(*p);
                if (c < 32 || c > 126) continue;  // the BIOS knows no other characters
                push_key(bios_key_code({HostKey::Character, static_cast<char>(c)}));
            }
            break;
        }
        case SDL_KEYDOWN: {
            const SDL_Keycode k = e.key.keysym.sym;
            const Uint16 mod = e.key.keysym.mod;
            const bool alt = (mod & KMOD_ALT) != 0;
            const bool ctrl = (mod & KMOD_CTRL) != 0;
            const bool shift = (mod & KMOD_SHIFT) != 0;
            if (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER)) {
                toggle_fullscreen();
                break;
            }
            if (k == SDLK_F12) {
                screenshot_key();
                break;
            }
            if (auto sk = special_key(k)) {
                push_key(bios_key_code({*sk, 0, shift, ctrl, alt}));
                break;
            }
            // Letters, digits and space with Ctrl or Alt do not arrive as text.
            if ((ctrl || alt) && k >= 32 && k < 127)
                push_key(bios_key_code({HostKey::Character, static_cast<char>(k), shift, ctrl, alt}));
            break;
        }
        default:
            break;
    }
}

// Draws what is already due before sleeping, then handles all pending events, draws again if they
// or the wait made it possible, and runs the ticks last.
void SdlHost::idle() {
    const double tick_seconds = 1.0 / TICKS_PER_SECOND;
    auto now = Clock::now();
    if (dirty_ && now - last_render_ >= MIN_FRAME_GAP) render();

    // Sleep until the next tick is due, a frame may be drawn, or input comes;
    // when no one waits for the ticks, until input comes or a second passes.
    const auto next_tick = start_ + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(static_cast<double>(ticks_ + 1) * tick_seconds));
    auto wake = ticks_needed_ ? next_tick : now + UNTIMED_WAIT;
    // A picture held back by the frame gap shortens the sleep, even when no ticks are needed.
    if (dirty_) wake = std::min(wake, last_render_ + MIN_FRAME_GAP);
    // Rounded up, because a wait of 0.3 ms cut to 0 would return at once and make the caller spin
    // until the time came.
    const auto wait_ms = std::chrono::ceil<std::chrono::milliseconds>(wake - Clock::now()).count();
    SDL_Event e;
    // When already late, it polls without sleeping, so input is still taken under load.
    if (wait_ms > 0 ? SDL_WaitEventTimeout(&e, static_cast<int>(wait_ms)) : SDL_PollEvent(&e)) {
        handle(e);
        while (SDL_PollEvent(&e)) handle(e);
    }

    now = Clock::now();
    if (dirty_ && now - last_render_ >= MIN_FRAME_GAP) render();
    pause_silent_audio();
    const auto due = static_cast<std::uint64_t>(
        std::chrono::duration<double>(now - start_).count() * TICKS_PER_SECOND);
    // After a long stall (a suspended machine) do not replay hours of ticks.
    if (due > ticks_ + 100) ticks_ = due - 100;
    // Catches up one call per tick. With due at 5000 and ticks_ at 200, the count jumps to 4900
    // and the handler runs 100 times. The count is raised before the call, so a handler reading
    // ticks_elapsed sees its own tick included, and timer_ is read afresh each round, so a handler
    // may replace or remove itself.
    while (ticks_ < due) {
        ++ticks_;
        if (timer_) timer_();
    }
}

// ---- Sound -------------------------------------------------------------------

// Beeps are generated here, a soft-edged square wave, and queued to the audio
// device; nothing waits for them to be heard.
constexpr int AUDIO_RATE = 22050;
constexpr int BEEP_GAP_MS = 50;       // silence after every beep
constexpr int RAMP_SAMPLES = 110;     // 5 ms fade in and out: no clicks
constexpr double BEEP_VOLUME = 0.18;  // of full scale
// Beeps queued beyond this much sound are dropped: a flood of refusals must
// not ring on for minutes.
constexpr Uint32 MAX_QUEUED_MS = 2000;

// The sound libraries below SDL complain on standard error when the machine
// has no sound card at all; the game then simply runs silent, so while the
// device is looked for their complaints go nowhere.
class QuietStderr {
   public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
#ifdef _WIN32
        const int null = ::open("NUL", O_WRONLY);
#else
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
#endif
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

   private:
    int saved_ = -1;
};

bool SdlHost::sound_open() {
    if (audio_) return true;
    // Lives until the function returns, so it covers both the subsystem start and the device
    // opening on every path.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = AUDIO_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    SDL_AudioSpec have{};
    // No callback is set, which is what allows beep to use SDL_QueueAudio. Allowing no changes
    // makes SDL convert to the requested format if the hardware differs.
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!audio_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    audio_rate_ = have.freq;
    // Paused while nothing sounds: the device's thread then sleeps.
    audio_playing_ = false;
    return true;
}

void SdlHost::beep(int hz, int ms) {
    if (!audio_ || hz <= 0 || ms <= 0) return;
    // At 22050 Hz this is 44 bytes, so the limit is 88,000 queued bytes. It is tested before
    // adding, so the last beep accepted may run past it.
    const Uint32 bytes_per_ms = static_cast<Uint32>(audio_rate_) * 2 / 1000;
    if (SDL_GetQueuedAudioSize(audio_) > MAX_QUEUED_MS * bytes_per_ms) return;
    const int tone = audio_rate_ * ms / 1000;
    const int gap = audio_rate_ * BEEP_GAP_MS / 1000;
    // Filled with zeros, so the gap after the tone needs no further work. A 100 ms beep is 2205
    // samples of tone and 1102 of silence.
    std::vector<Sint16> samples(static_cast<std::size_t>(tone + gap), 0);
    const double period = static_cast<double>(audio_rate_) / hz;
    for (int i = 0; i < tone; ++i) {
        const double phase = std::fmod(i, period) / period;
        // The smallest of the three wins: sample 0 is silent, sample 55 is at half, and from 110
        // the level is full until the matching fall. A tone under 220 samples does not reach full
        // level. The peak is 0.18 × 32767, about 5898.
        const double edge = std::min({1.0, static_cast<double>(i) / RAMP_SAMPLES,
                                      static_cast<double>(tone - i) / RAMP_SAMPLES});
        const double v = (phase < 0.5 ? 1.0 : -1.0) * edge * BEEP_VOLUME;
        samples[static_cast<std::size_t>(i)] = static_cast<Sint16>(v * 32767);
    }
    SDL_QueueAudio(audio_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(Sint16)));
    // Started after queueing, so the device has sound ready when it wakes.
    if (!audio_playing_) {
        SDL_PauseAudioDevice(audio_, 0);
        audio_playing_ = true;
    }
}

void SdlHost::pause_silent_audio() {
    // The queue reads empty once the last samples are handed to the device. A 512-sample buffer
    // lasts about 23 ms, so what is still in hand falls within the 50 ms of silence that ends a
    // beep.
    if (audio_ && audio_playing_ && SDL_GetQueuedAudioSize(audio_) == 0) {
        SDL_PauseAudioDevice(audio_, 1);
        audio_playing_ = false;
    }
}

void SdlHost::sound_close() {
    if (!audio_) return;
    SDL_CloseAudioDevice(audio_);
    // Zero marks the sound as closed, so a second call from exit or the destructor does nothing
    // and sound_open can start afresh.
    audio_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// std::exit does not unwind the stack, so a host held by a local pointer would not be destroyed;
// the cleanup is therefore done here.
void SdlHost::exit(int status) {
    std::fflush(nullptr);
    sound_close();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    // Cleared in case std::exit destroys a host held in a static, whose destructor would otherwise
    // release them again.
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_Quit();
    std::exit(status);
}

}  // namespace

// Returns null when the window could not be opened; open has already printed the reason.
std::unique_ptr<Host> make_sdl_host(const CommandLine& options) {
    auto h = std::make_unique<SdlHost>();
    if (!h->open(options)) return nullptr;
    return h;
}

}  // namespace bh
