/*
 * Checks bios_key_code against a table of key presses and the 16-bit codes they must give. The two
 * helpers build the presses, the list at the end pairs each with its code, and the single test
 * body runs once per pair. For a letter the high byte stays with the key and the low byte is the
 * character: 'a' and 'A' share 0x1E and differ in 0x61 and 0x41.
 */
#include "host/keymap.h"

#include <gtest/gtest.h>

namespace bh {
namespace {

struct KeyCase {
    KeyPress press;
    // 0 is the expected result for a press that has no code, such as Ctrl with '.'.
    std::uint16_t code;
};

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, GivesTheBiosCode) {
    EXPECT_EQ(bios_key_code(GetParam().press), GetParam().code);
}

// The flags go by position, so Alt alone needs false written for both Shift and Ctrl.
constexpr KeyPress ch(char c, bool shift = false, bool ctrl = false, bool alt = false) {
    return {HostKey::Character, c, shift, ctrl, alt};
}
constexpr KeyPress key(HostKey k, bool shift = false, bool ctrl = false, bool alt = false) {
    return {k, 0, shift, ctrl, alt};
}

// Ctrl turns the low byte into the letter's place in the alphabet: x is the 24th, 0x18, giving
// 0x2D18. Alt leaves it 0, even with Shift held. '.' and '~' expect a high byte of 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTable,
    ::testing::Values(
        KeyCase{ch('a'), 0x1E61}, KeyCase{ch('A', true), 0x1E41}, KeyCase{ch('z'), 0x2C7A},
        KeyCase{ch('1'), 0x0231}, KeyCase{ch('0'), 0x0B30}, KeyCase{ch(' '), 0x3920},
        KeyCase{ch('.'), 0x002E}, KeyCase{ch('~'), 0x007E},
        KeyCase{ch('x', false, true), 0x2D18},  // Ctrl-X
        KeyCase{ch('r', false, true), 0x1312},  // Ctrl-R
        KeyCase{ch('p', false, true), 0x1910},  // Ctrl-P
        KeyCase{ch('c', false, true), 0x2E03},  // Ctrl-C
        KeyCase{ch('n', false, true), 0x310E},  // Ctrl-N
        KeyCase{ch('l', false, true), 0x260C},  // Ctrl-L
        KeyCase{ch('a', false, true), 0x1E01}, KeyCase{ch('z', false, true), 0x2C1A},
        KeyCase{ch('f', false, false, true), 0x2100},  // Alt-F
        KeyCase{ch('o', false, false, true), 0x1800},  // Alt-O
        KeyCase{ch('r', false, false, true), 0x1300},  // Alt-R
        KeyCase{ch('w', false, false, true), 0x1100},  // Alt-W
        KeyCase{ch('P', true, false, true), 0x1900},   // Alt-P, with Shift
        KeyCase{ch('.', false, true), 0}, KeyCase{ch('\x01'), 0},
        KeyCase{key(HostKey::Escape), 0x011B}, KeyCase{key(HostKey::Enter), 0x1C0D},
        KeyCase{key(HostKey::Tab), 0x0F09}, KeyCase{key(HostKey::Tab, true), 0x0F00},
        KeyCase{key(HostKey::Backspace), 0x0E08}, KeyCase{key(HostKey::Up), 0x4800},
        KeyCase{key(HostKey::Down), 0x5000}, KeyCase{key(HostKey::Left), 0x4B00},
        KeyCase{key(HostKey::Right), 0x4D00}, KeyCase{key(HostKey::Home), 0x4700},
        KeyCase{key(HostKey::End), 0x4F00}, KeyCase{key(HostKey::PageUp), 0x4900},
        KeyCase{key(HostKey::PageDown), 0x5100}, KeyCase{key(HostKey::Insert), 0x5200},
        KeyCase{key(HostKey::Delete), 0x5300}, KeyCase{key(HostKey::F1), 0x3B00},
        KeyCase{key(HostKey::F10), 0x4400}, KeyCase{key(HostKey::F10, true), 0x5D00},
        KeyCase{key(HostKey::F1, false, true), 0x5E00},
        KeyCase{key(HostKey::F10, false, false, true), 0x7100}));

}  // namespace
}  // namespace bh
