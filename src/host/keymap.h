// Turning a host's key presses into BIOS key codes (scan code × 256 + character).
//
// The program reads keys as the PC BIOS delivered them. Hosts describe a key
// press in these neutral terms and this one table makes the code, so the SDL
// host and the tests agree.
#pragma once

#include <cstdint>

namespace bh {

enum class HostKey {
    Character,  // a printable character or a letter with Ctrl/Alt; see `ch`
    Escape,
    Enter,
    Tab,
    Backspace,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
};

struct KeyPress {
    HostKey key = HostKey::Character;
    char ch = 0;  // for Character: the character typed (shift already applied)
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// Ctrl-X as the BIOS delivers it: what closing the window and the end of a
// monkey run type.
inline constexpr std::uint16_t BIOS_CTRL_X = 0x2D18;

// Not a key of any keyboard: the window's close button (or the desktop asking
// the program to end), which asks first as Quit does.
inline constexpr std::uint16_t BIOS_WINDOW_CLOSE = 0xFE00;

// Not a key either: the browser is about to hide or leave the page, whose
// work autosave keeps now (the page may not come back).
inline constexpr std::uint16_t BIOS_PAGE_HIDDEN = 0xFD00;

// The BIOS key code for a press, or 0 when the BIOS would deliver nothing.
std::uint16_t bios_key_code(const KeyPress& press);

}  // namespace bh
