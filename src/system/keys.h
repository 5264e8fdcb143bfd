// The keys as the program sees them in `key_code`: a key that types a
// character is that character (Ctrl-letters are 1 to 26), any other key is its
// scan code times 256. Handlers compare against these names, never numbers.
#pragma once

namespace bh {

enum : int {
    KEY_CTRL_C = 3,
    KEY_BACKSPACE = 8,
    KEY_TAB = 9,
    KEY_CTRL_L = 12,
    KEY_ENTER = 13,
    KEY_CTRL_N = 14,
    KEY_CTRL_P = 16,
    KEY_CTRL_R = 18,
    KEY_CTRL_X = 24,
    KEY_ESC = 27,

    KEY_SHIFT_TAB = 0x0F00,
    KEY_ALT_W = 0x1100,
    KEY_ALT_R = 0x1300,
    KEY_ALT_O = 0x1800,
    KEY_ALT_P = 0x1900,
    KEY_ALT_F = 0x2100,
    KEY_F10 = 0x4400,
    KEY_HOME = 0x4700,
    KEY_UP = 0x4800,
    KEY_PAGE_UP = 0x4900,
    KEY_LEFT = 0x4B00,
    KEY_RIGHT = 0x4D00,
    KEY_END = 0x4F00,
    KEY_DOWN = 0x5000,
    KEY_PAGE_DOWN = 0x5100,
    KEY_INS = 0x5200,
    KEY_DEL = 0x5300,
    KEY_SHIFT_F10 = 0x5D00,
    // The window's close request (no key of the keyboard has this code).
    KEY_WINDOW_CLOSE = 0xFE00,
    // The page of the browser version is hidden or left (no key has this code).
    KEY_PAGE_HIDDEN = 0xFD00,
};

}  // namespace bh
