// Builds recording files byte by byte, for tests that play them back or
// compare what the recorder wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bh::test {

// The rules record's word for an input rules version (as the game writes it:
// bit 0 set, the version less one from bit 2).
constexpr int rules_word_of(int version) {
    return version == 0 ? 0 : 1 | (version - 1) << 2;
}

class RecordingBytes {
   public:
    RecordingBytes& word(int v) {
        const auto u = static_cast<std::uint16_t>(v);
        bytes_ += static_cast<char>(u & 0xFF);
        bytes_ += static_cast<char>(u >> 8);
        return *this;
    }
    RecordingBytes& raw(const std::string& s) {
        bytes_ += s;
        return *this;
    }
    RecordingBytes& move(int x, int y, int delay) {
        return word(0x101).word(x).word(y).word(delay);
    }
    RecordingBytes& mouse(int what, int state, int x, int y, int delay) {
        return word(0x100).word(what).word(state).word(x).word(y).word(delay);
    }
    RecordingBytes& key(int code, int delay, int count = 1) {
        return word(0x102).word(code).word(count).word(delay);
    }
    // Every character of `text` as a key, each `delay` ticks after the one before.
    RecordingBytes& keys(const std::string& text, int delay) {
        for (unsigned char c : text) key(c, delay);
        return *this;
    }
    // A note: whole 52-byte lines, `length` bytes of them announced (by
    // default all of them).
    RecordingBytes& note(int x, int y, const std::vector<std::string>& lines, int delay,
                         int length = -1) {
        std::string text;
        for (const std::string& l : lines) {
            std::string line = l.substr(0, 52);
            line.resize(52, '\0');
            text += line;
        }
        word(0x20).word(x).word(y).word(length < 0 ? static_cast<int>(text.size()) : length);
        word(0).word(0).word(delay).word(0);
        return raw(text);
    }
    // What the records after it are played under (bits: 1 today's input
    // rules, 2 the Sound entry enabled): what a recording made by a player
    // today begins with.
    RecordingBytes& rules(int r) { return word(0xC001).word(0x8000 | r); }
    // A wheel record: every word after the tag holds 14 bits under 0x8000.
    RecordingBytes& wheel(int x, int y, int dx, int dy, int delay) {
        auto w14 = [](int v) { return 0x8000 | (v & 0x3FFF); };
        return word(0xC002).word(w14(x)).word(w14(y)).word(w14(dx)).word(w14(dy))
            .word(w14(delay)).word(w14(delay >> 14));
    }
    // A mouse record placed from the top window's top left corner.
    RecordingBytes& window_mouse(int what, int state, int x, int y, int delay) {
        auto w14 = [](int v) { return 0x8000 | (v & 0x3FFF); };
        return word(0xC003)
            .word(w14(what))
            .word(w14(state))
            .word(w14(x))
            .word(w14(y))
            .word(w14(delay))
            .word(w14(delay >> 14));
    }
    const std::string& bytes() const { return bytes_; }

   private:
    std::string bytes_;
};

}  // namespace bh::test
