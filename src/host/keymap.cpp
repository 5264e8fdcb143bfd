/*
 * Packs a described key press into one 16-bit value, scan code in the high byte and character in
 * the low byte. Named keys are answered straight from a switch, while printable characters go
 * through a helper that tries letters, digits, space and then the rest. No state is kept, and a
 * result of 0 means there is no key to deliver.
 */
#include "host/keymap.h"

namespace bh {

namespace {

// Scan codes of the letters a..z on the PC keyboard.
constexpr std::uint8_t LETTER_SCAN[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

constexpr std::uint16_t code(int scan, int ch) { return static_cast<std::uint16_t>(scan << 8 | ch); }

std::uint16_t character_code(const KeyPress& p) {
    char c = p.ch;
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const int lower = letter ? (c | 0x20) : 0;
    if (letter) {
        const int scan = LETTER_SCAN[lower - 'a'];
        if (p.alt) return code(scan, 0);
        // Alt was tested first, so Ctrl+Alt gives the Alt code. Ctrl numbers the letters from 1: X
        // is 23 + 1 = 0x18 with scan code 0x2D, which makes 0x2D18, the same value as BIOS_CTRL_X.
        if (p.ctrl) return code(scan, lower - 'a' + 1);
        return code(scan, static_cast<unsigned char>(c));
    }
    if (c >= '0' && c <= '9') {
        const int scan = c == '0' ? 0x0B : 0x02 + (c - '1');
        if (p.alt) return code(scan + 0x76, 0);  // Alt-1..Alt-0 are 0x78..0x81
        if (p.ctrl) return 0;
        return code(scan, c);
    }
    if (c == ' ') return code(0x39, ' ');
    if (p.alt || p.ctrl) return 0;
    // Punctuation carries scan code 0, so only its low byte identifies it.
    if (c > ' ' && c < 127) return code(0, static_cast<unsigned char>(c));
    return 0;
}

}  // namespace

std::uint16_t bios_key_code(const KeyPress& p) {
    switch (p.key) {
        case HostKey::Character:
            return character_code(p);
        case HostKey::Escape:
            return code(0x01, 27);
        case HostKey::Enter:
            return code(0x1C, 13);
        case HostKey::Tab:
            return p.shift ? code(0x0F, 0) : code(0x0F, 9);
        case HostKey::Backspace:
            return code(0x0E, 8);
        case HostKey::Up:
            return code(0x48, 0);
        case HostKey::Down:
            return code(0x50, 0);
        case HostKey::Left:
            return code(0x4B, 0);
        case HostKey::Right:
            return code(0x4D, 0);
        case HostKey::Home:
            return code(0x47, 0);
        case HostKey::End:
            return code(0x4F, 0);
        case HostKey::PageUp:
            return code(0x49, 0);
        case HostKey::PageDown:
            return code(0x51, 0);
        case HostKey::Insert:
            return code(0x52, 0);
        case HostKey::Delete:
            return code(0x53, 0);
        // Needs F1 to F10 to stay consecutive in HostKey. Shift-F3 has n = 2 and gives 0x56.
        default: {
            // F1..F10: plain 0x3B..0x44, Shift 0x54..0x5D, Ctrl 0x5E..0x67, Alt 0x68..0x71.
            const int n = static_cast<int>(p.key) - static_cast<int>(HostKey::F1);
            if (p.alt) return code(0x68 + n, 0);
            if (p.ctrl) return code(0x5E + n, 0);
            if (p.shift) return code(0x54 + n, 0);
            return code(0x3B + n, 0);
        }
    }
}

}  // namespace bh
