// Reading a recording's records from a stream of bytes: the parser that
// playback and the fuzz target share.
//
// Nothing in a recording is trusted: a record cut short ends the stream, a
// note's length is read but never more than its ten lines are kept, positions
// are held on the screen, and tags no recording has are stepped over, but only
// a few in a row: a longer run of them is not a recording (a file of zeros, a
// device), and ends the stream.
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
    // What the menus offered when the recording began (SETUP_* bits with
    // SETUP_MARK set, so that a reader that steps over unknown words never
    // takes it for a tag); no delay. It comes before the first input record.
    REC_SETUP = 0x110,
};

enum : std::uint16_t {
    SETUP_SOUND_AVAILABLE = 1,  // the Options menu's Sound entry was enabled
    SETUP_AUTOSAVE_ENTRY = 2,   // the Options menu listed Autosave
    SETUP_MARK = 0x8000,
};

// Whole record sizes in bytes, tag included (a REC_NOTE adds its text).
inline constexpr int REC_MOUSE_BYTES = 12;
inline constexpr int REC_MOVE_BYTES = 8;
inline constexpr int REC_KEY_BYTES = 8;
inline constexpr int REC_NOTE_HEADER_BYTES = 16;
inline constexpr int REC_NOTE_FIXED_BYTES = 548;
inline constexpr int REC_RAW_BYTES = 16;
inline constexpr int REC_SETUP_BYTES = 4;

inline constexpr int NOTE_LINES = 10;
inline constexpr int NOTE_LINE_BYTES = 52;  // at most 50 characters
inline constexpr int NOTE_LINE_CHARS = 50;
// Tags of no known record stepped over in a row before the stream is given up.
inline constexpr int MAX_UNKNOWN_TAGS = 64;

using NoteText = char[NOTE_LINES][NOTE_LINE_BYTES];

// One record as read: an input entry (kind 1 or 4 for mouse and key records,
// the tag itself for raw, note and set-up records; a set-up record's bits in
// `what`) and its delay in ticks; a note record carries its text.
struct PlayedRecord {
    InputEvent entry{};
    std::uint16_t delay = 0;
    NoteText note{};
};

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
    bool note_text(PlayedRecord& out, std::size_t length);

    Source source_;
    std::uint8_t buffer_[4096] = {};
    std::size_t have_ = 0, at_ = 0;
    bool ended_ = false;
};

}  // namespace bh
