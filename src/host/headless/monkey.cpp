#include "host/headless/monkey.h"

#include "host/headless/headless_host.h"
#include "host/keymap.h"
#include "system/events.h"

namespace bh {

namespace {


// The keys a player reaches for, beside letters and digits.
constexpr HostKey EDIT_KEYS[] = {
    HostKey::Escape, HostKey::Enter,  HostKey::Tab,    HostKey::Backspace,
    HostKey::Up,     HostKey::Down,   HostKey::Left,   HostKey::Right,
    HostKey::Home,   HostKey::End,    HostKey::PageUp, HostKey::PageDown,
    HostKey::Insert, HostKey::Delete, HostKey::F1,     HostKey::F10,
};
// Letters of the menu titles, pressed with Alt.
constexpr char MENU_LETTERS[] = {'f', 'o', 'r', 'w', 'p'};
// Printable characters a player might type in a field; no path separators.
constexpr char TYPED[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .-+,";
// Ctrl-R (record), Ctrl-N (note), Ctrl-L (log entry), Ctrl-P (playback), Ctrl-C (stop).
constexpr char CTRL_LETTERS[] = {'r', 'n', 'l', 'p', 'c'};

}  // namespace

Monkey::Monkey(std::uint64_t events, std::uint32_t seed)
    : events_(events), state_(0x9E3779B97F4A7C15ull ^ (std::uint64_t{seed} << 1 | 1)) {}

std::uint32_t Monkey::next() {
    // xorshift64*: small, fast and the same everywhere.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<std::uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
}

void Monkey::mouse(HeadlessHost& h, int condition) {
    if (done()) return;  // the count is exact, even inside a click or a drag
    if (condition & MC_LEFT_PRESSED) buttons_ |= 1;
    if (condition & MC_LEFT_RELEASED) buttons_ &= ~1;
    if (condition & MC_RIGHT_PRESSED) buttons_ |= 2;
    if (condition & MC_RIGHT_RELEASED) buttons_ &= ~2;
    h.push_mouse(condition, buttons_, x_, y_);
    ++fed_;
}

void Monkey::key(HeadlessHost& h, std::uint16_t code) {
    if (code == 0 || done()) return;
    h.push_key(code);
    ++fed_;
}

void Monkey::random_point(HeadlessHost& h) {
    int x0 = 0, x1 = 639, y0 = 0, y1 = 479;
    h.mouse_range(x0, x1, y0, y1);
    x_ = x0 + static_cast<int>(below(static_cast<std::uint32_t>(x1 - x0 + 1)));
    // The menu bar and the windows' title rows get more than their share.
    if (below(6) == 0)
        y_ = y0 + static_cast<int>(below(16));
    else
        y_ = y0 + static_cast<int>(below(static_cast<std::uint32_t>(y1 - y0 + 1)));
}

void Monkey::gap(HeadlessHost& h) {
    const std::uint32_t r = below(1000);
    if (r < 400) return;
    if (r < 900)
        h.push_ticks(1 + static_cast<int>(below(3)));
    else if (r < 995)
        h.push_ticks(10 + static_cast<int>(below(90)));
    else
        h.push_ticks(500 + static_cast<int>(below(2500)));
}

void Monkey::refill(HeadlessHost& h) {
    if (done()) {
        // Quit as the player does; if the program carries on, press it again
        // now and then, and give up (stuck) after many tries.
        ++quit_tries_;
        h.push_key(BIOS_CTRL_X);
        h.push_ticks(200);
        return;
    }
    const std::uint32_t r = below(100);
    if (r < 22) {  // a move, with the buttons as they are
        random_point(h);
        mouse(h, MC_MOVED);
    } else if (r < 42) {  // a click, sometimes a double click
        random_point(h);
        if (buttons_ & 1) mouse(h, MC_LEFT_RELEASED);
        mouse(h, MC_LEFT_PRESSED);
        mouse(h, MC_LEFT_RELEASED);
        if (below(5) == 0) {
            mouse(h, MC_LEFT_PRESSED);
            mouse(h, MC_LEFT_RELEASED);
        }
    } else if (r < 50) {  // a drag
        random_point(h);
        if (!(buttons_ & 1)) mouse(h, MC_LEFT_PRESSED);
        const int steps = 1 + static_cast<int>(below(8));
        for (int i = 0; i < steps && fed_ < events_; ++i) {
            const int jump = below(4) == 0 ? 200 : 24;
            x_ += static_cast<int>(below(2u * jump + 1)) - jump;
            y_ += static_cast<int>(below(2u * jump + 1)) - jump;
            int x0 = 0, x1 = 639, y0 = 0, y1 = 479;
            h.mouse_range(x0, x1, y0, y1);
            x_ = x_ < x0 ? x0 : x_ > x1 ? x1 : x_;
            y_ = y_ < y0 ? y0 : y_ > y1 ? y1 : y_;
            mouse(h, MC_MOVED);
            if (below(3) == 0) h.push_ticks(1);
        }
        mouse(h, MC_LEFT_RELEASED);
    } else if (r < 54) {  // a lone press or release, of either button
        random_point(h);
        static constexpr int CONDITIONS[] = {MC_LEFT_PRESSED, MC_LEFT_RELEASED, MC_RIGHT_PRESSED,
                                             MC_RIGHT_RELEASED};
        mouse(h, CONDITIONS[below(4)]);
    } else if (r < 62) {  // a menu key
        key(h, bios_key_code({HostKey::Character, MENU_LETTERS[below(5)], false, false, true}));
    } else if (r < 65) {  // any other Alt key
        key(h, bios_key_code(
                   {HostKey::Character, static_cast<char>('a' + below(26)), false, false, true}));
    } else if (r < 80) {  // Esc, Enter, Tab, arrows, F1, F10...
        KeyPress p{EDIT_KEYS[below(sizeof EDIT_KEYS / sizeof EDIT_KEYS[0])]};
        p.shift = p.key == HostKey::Tab && below(3) == 0;
        key(h, bios_key_code(p));
    } else if (r < 99) {  // a character, sometimes a few in a row
        const int n = below(4) == 0 ? 2 + static_cast<int>(below(8)) : 1;
        for (int i = 0; i < n && fed_ < events_; ++i)
            key(h, bios_key_code({HostKey::Character, TYPED[below(sizeof TYPED - 1)]}));
    } else {  // the control keys a player uses besides Ctrl-X
        key(h, bios_key_code({HostKey::Character, CTRL_LETTERS[below(5)], false, true, false}));
    }
    gap(h);
}

}  // namespace bh
