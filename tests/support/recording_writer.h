// Builds recording files byte by byte, for tests that play them back or
// compare what the recorder wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bh::test {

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
    // What the menus offered when the recording began (set-up bits; the
    // recorder writes it before its first record).
    RecordingBytes& setup(int bits) { return word(0x110).word(0x8000 | bits); }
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
    const std::string& bytes() const { return bytes_; }

   private:
    std::string bytes_;
};

}  // namespace bh::test
