// Reading a recording's records from a stream of bytes: the parser that
// playback and the fuzz target share.
//
// Nothing in a recording is trusted: a record cut short ends the stream, a
// note's length is read but never more than its ten lines are kept, positions
// are held on the screen, and tags no recording has are stepped over, but only
// a few in a row: a longer run of them is not a recording (a file of zeros, a
// device), and ends the stream.
//
// Records added to the format since (the wheel, the rules a recording was made
// under) have a tag whose two top bits are set and words of 14 bits, each with
// the top bit set and the next one clear: no word of theirs is a tag of the
// first records, so a reader that does not know them steps over them word by
// word as over any tag it does not know, and this reader steps over a record
// of that family it does not know as a whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "system/events.h"

namespace bh {

// Record tags. Every word of a recording is 16-bit little-endian.
enum : std::uint16_t {
    REC_MOUSE = 0x100,      // what, state, x, y, delay
    REC_MOVE = 0x101,       // x, y, delay (what 1, state 0)
    REC_KEY = 0x102,        // key code, count, delay
    REC_NOTE = 0x20,        // x, y, length, 0, 0, delay, 0, then length bytes of text
    REC_NOTE_FIXED = 0x10,  // x, y, 0, 0, 0, delay, 0, 520 bytes of text, 12 skipped
    REC_RAW_MOUSE = 1,      // words 1 to 7 of a mouse entry, the delay in word 6
    REC_RAW_KEY = 4,        // words 1 to 7 of a key entry, the delay in word 6
    REC_RULES = 0xC001,     // what the game offered from here on: RULES_* bits
    REC_WHEEL = 0xC002,     // x, y, notches right, notches down, delay bits 0-13, 14-15
    // A mouse record placed in the top window: what, state, x and y from the
    // window's top left corner, delay bits 0-13, 14-15. Written by hand (the
    // tour), so that it plays on every display, wherever a window stands.
    REC_WINDOW_MOUSE = 0xC003,
};

// The family of later records: tags under REC_LATER_MASK equal to it, words
// under REC_LATER_MASK equal to REC_LATER_WORD carrying 14 bits.
inline constexpr std::uint16_t REC_LATER_MASK = 0xC000;
inline constexpr std::uint16_t REC_LATER_TAG = 0xC000;
inline constexpr std::uint16_t REC_LATER_WORD = 0x8000;
inline constexpr std::uint16_t REC_LATER_BITS = 0x3FFF;

// A rules record's word: the input rules version the records after it were
// made under (system/rules.h), and whether the machine had sound (the
// Options menu's Sound entry enabled). A recording without one was made
// under the first rules (version 0) on a machine without sound; it plays back
// with the menus and lists it was made with, so that its clicks and keys pick
// what they picked.
//
// Bit 1 is sound. Bit 0 clear is version 0; bit 0 set is version 1 plus the
// number in bits 2 to 13, so the words written before versions had numbers
// (bit 0 for today's rules) read as the versions they were.
inline constexpr int RULES_SOUND = 2;
inline constexpr int RULES_SINCE_FIRST = 1;
inline constexpr int RULES_VERSION_SHIFT = 2;
inline constexpr int RULES_MAX_VERSION = (REC_LATER_BITS >> RULES_VERSION_SHIFT) + 1;

struct RulesRecord {
    int version = 0;
    bool sound = false;
};

constexpr int rules_word(RulesRecord r) {
    const int version =
        r.version < 0 ? 0 : (r.version > RULES_MAX_VERSION ? RULES_MAX_VERSION : r.version);
    const int since = version == 0 ? 0 : RULES_SINCE_FIRST | (version - 1) << RULES_VERSION_SHIFT;
    return since | (r.sound ? RULES_SOUND : 0);
}

constexpr RulesRecord rules_from_word(int word) {
    RulesRecord r;
    r.sound = (word & RULES_SOUND) != 0;
    r.version =
        (word & RULES_SINCE_FIRST) == 0 ? 0 : 1 + ((word & REC_LATER_BITS) >> RULES_VERSION_SHIFT);
    return r;
}

// Words a later record this reader does not know may have.
inline constexpr int MAX_LATER_WORDS = 64;

// Whole record sizes in bytes, tag included (a REC_NOTE adds its text).
inline constexpr int REC_MOUSE_BYTES = 12;
inline constexpr int REC_MOVE_BYTES = 8;
inline constexpr int REC_KEY_BYTES = 8;
inline constexpr int REC_NOTE_HEADER_BYTES = 16;
inline constexpr int REC_NOTE_FIXED_BYTES = 548;
inline constexpr int REC_RAW_BYTES = 16;
inline constexpr int REC_RULES_BYTES = 4;
inline constexpr int REC_WHEEL_BYTES = 14;

inline constexpr int NOTE_LINES = 10;
inline constexpr int NOTE_LINE_BYTES = 52;  // at most 50 characters
inline constexpr int NOTE_LINE_CHARS = 50;
// Tags of no known record stepped over in a row before the stream is given up.
inline constexpr int MAX_UNKNOWN_TAGS = 64;

using NoteText = char[NOTE_LINES][NOTE_LINE_BYTES];

// One record as read: an input entry (kind 1 or 4 for mouse and key records,
// EV_WHEEL for a wheel record, the tag itself for raw and note records) and
// its delay in ticks; a note record carries its text. A rules record carries
// only its rules (and no entry).
struct PlayedRecord {
    InputEvent entry{};
    std::uint16_t delay = 0;
    NoteText note{};
    int rules = -1;  // a rules record's rules; -1 for every other record
    // A REC_WINDOW_MOUSE record: the entry's x and y are counted from the top
    // window's top left corner (and not yet held on the screen).
    bool in_top_window = false;
};

// A later record's word for a value (its low 14 bits), and the value of one
// (signed: bit 13 is the sign).
constexpr std::uint16_t later_word(int value) {
    return static_cast<std::uint16_t>(REC_LATER_WORD | (static_cast<unsigned>(value) & REC_LATER_BITS));
}
constexpr int later_value(std::uint16_t word) {
    const int v = word & REC_LATER_BITS;
    return v & 0x2000 ? v - 0x4000 : v;
}

class RecordReader {
   public:
    // Fills a buffer with up to n bytes; answers the bytes given, 0 at the end.
    using Source = std::function<std::size_t(std::uint8_t* data, std::size_t n)>;
    explicit RecordReader(Source source) : source_(std::move(source)) {}

    // The next record, or false at the end of the stream (the end of the
    // bytes, a record cut short, or too many unknown tags in a row). Once it
    // has answered false it always does.
    bool next(PlayedRecord& out);

   private:
    bool bytes(void* p, std::size_t n);
    bool words(std::uint16_t* w, int count);
    bool skip(std::size_t n);
    bool peek_word(std::uint16_t& w);
    // `count` words of a later record; false when one is missing or is no
    // such word (a damaged record ends the stream).
    bool later_words(std::uint16_t* w, int count);
    bool note_text(PlayedRecord& out, std::size_t length);

    Source source_;
    std::uint8_t buffer_[4096] = {};
    std::size_t have_ = 0, at_ = 0;
    bool ended_ = false;
};

}  // namespace bh
