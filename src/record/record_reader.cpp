/*
 * Turns a stream of bytes into input records, one for each successful call of next(). next() reads
 * a tag, then has words() or later_words() fetch that tag's fixed number of words, and note_text()
 * and skip() deal with longer bodies. They all draw on bytes(), which copies out of buffer_ and
 * refills it from the source when it runs dry; peek_word() refills too, but consumes nothing. The
 * unread bytes are those from at_ up to have_, and ended_ records that the source must not be
 * asked again.
 */
#include "record/record_reader.h"

#include <algorithm>
#include <cstring>

#include "gfx/display.h"

namespace bh {

namespace {

std::int16_t s16(std::uint16_t v) { return static_cast<std::int16_t>(v); }

// Played pointer positions stay on the screen, whatever the file says.
std::int16_t clamp_x(std::uint16_t v) {
    // The word is read as signed first, so 0xFFFF is -1 and becomes 0, not the right edge. The
    // inner max keeps the upper bound from falling below 0 when the screen has no width, since
    // std::clamp needs its bounds in order.
    return static_cast<std::int16_t>(std::clamp<int>(s16(v), 0, std::max(0, screen_width - 1)));
}
std::int16_t clamp_y(std::uint16_t v) {
    return static_cast<std::int16_t>(std::clamp<int>(s16(v), 0, std::max(0, screen_height - 1)));
}

}  // namespace

// Copies exactly n bytes, across as many refills as that takes. On false, p may already hold the
// first part of them.
bool RecordReader::bytes(void* p, std::size_t n) {
    auto* out = static_cast<std::uint8_t*>(p);
    while (n > 0) {
        if (at_ == have_) {
            // Once the source has answered 0 it is not called again; a missing source counts as an
            // empty one.
            if (ended_) return false;
            have_ = source_ ? source_(buffer_, sizeof buffer_) : 0;
            at_ = 0;
            if (have_ == 0) {
                ended_ = true;
                return false;
            }
        }
        const std::size_t part = std::min(n, have_ - at_);
        std::memcpy(out, buffer_ + at_, part);
        at_ += part;
        out += part;
        n -= part;
    }
    return true;
}

// The scratch buffer limits count to 8. Words are put together low byte first, whatever the
// machine's own order: the bytes 02 C0 give 0xC002. On false, w is left as it was.
bool RecordReader::words(std::uint16_t* w, int count) {
    std::uint8_t buf[16];
    if (!bytes(buf, static_cast<std::size_t>(count) * 2)) return false;
    for (int i = 0; i < count; ++i)
        w[i] = static_cast<std::uint16_t>(buf[2 * i] | buf[2 * i + 1] << 8);
    return true;
}

// The source can only be read forwards, so skipped bytes are read into a scratch buffer and
// dropped.
bool RecordReader::skip(std::size_t n) {
    std::uint8_t buf[256];
    while (n > 0) {
        const std::size_t part = std::min(n, sizeof buf);
        if (!bytes(buf, part)) return false;
        n -= part;
    }
    return true;
}

// Shows the next word and leaves it unread. The two bytes may straddle a refill, so a single
// leftover byte has to be kept and joined to what follows.
bool RecordReader::peek_word(std::uint16_t& w) {
    if (have_ - at_ < 2) {
        // What is left goes to the front, and the rest of the buffer is filled.
        std::memmove(buffer_, buffer_ + at_, have_ - at_);
        have_ -= at_;
        at_ = 0;
        // A source may give a single byte at a time, so one call need not be enough.
        while (have_ < 2 && !ended_) {
            const std::size_t got = source_ ? source_(buffer_ + have_, sizeof buffer_ - have_) : 0;
            if (got == 0) ended_ = true;
            have_ += got;
        }
        if (have_ < 2) return false;
    }
    w = static_cast<std::uint16_t>(buffer_[at_] | buffer_[at_ + 1] << 8);
    return true;
}

bool RecordReader::later_words(std::uint16_t* w, int count) {
    if (!words(w, count)) return false;
    for (int i = 0; i < count; ++i)
        if ((w[i] & REC_LATER_MASK) != REC_LATER_WORD) return false;
    return true;
}

// Reads `length` bytes of note text: whole 52-byte lines, of which the first
// ten are kept, each cut at 50 characters.
bool RecordReader::note_text(PlayedRecord& out, std::size_t length) {
    // A short note must not show lines left in out by an earlier one.
    std::memset(out.note, 0, sizeof out.note);
    const std::size_t kept = std::min(length, sizeof out.note);
    if (!bytes(out.note, kept)) return false;
    // A line that fills all 52 bytes has no terminator of its own, so the last two are
    // overwritten.
    for (auto& line : out.note) {
        line[NOTE_LINE_CHARS] = '\0';
        line[NOTE_LINE_CHARS + 1] = '\0';
    }
    // The rest must still be consumed, or the next tag would be read from the middle of the text:
    // a length of 600 keeps 520 bytes and skips 80.
    return skip(length - kept);
}

bool RecordReader::next(PlayedRecord& out) {
    // The count starts again with each call, so only tags in a row add up: 64 unknown ones are
    // stepped over, and the 65th ends the stream.
    for (int unknown = 0; unknown <= MAX_UNKNOWN_TAGS; ++unknown) {
        std::uint16_t tag = 0;
        if (!words(&tag, 1)) return false;
        std::uint16_t w[7] = {};
        InputEvent e{};
        // The caller may pass the same record again, so marks left by an earlier rules or window
        // record are cleared.
        out.rules = -1;
        out.in_top_window = false;
        switch (tag) {
            case REC_MOUSE:
                if (!words(w, 5)) return false;
                e.kind = EV_MOUSE;
                e.what = s16(w[0]);
                e.state = s16(w[1]);
                e.x = clamp_x(w[2]);
                e.y = clamp_y(w[3]);
                out.delay = w[4];
                break;
            case REC_MOVE:
                if (!words(w, 3)) return false;
                e.kind = EV_MOUSE;
                e.what = MC_MOVED;
                e.x = clamp_x(w[0]);
                e.y = clamp_y(w[1]);
                out.delay = w[2];
                break;
            case REC_KEY:
                if (!words(w, 3)) return false;
                e.kind = EV_KEY;
                e.what = s16(w[0]);
                e.state = s16(w[1]);
                out.delay = w[2];
                break;
            case REC_NOTE:
                if (!words(w, 7) || !note_text(out, w[2])) return false;
                e.kind = static_cast<std::int16_t>(tag);
                e.x = s16(w[0]);
                e.y = s16(w[1]);
                out.delay = w[5];
                break;
            case REC_NOTE_FIXED:
                if (!words(w, 7) || !note_text(out, NOTE_LINES * NOTE_LINE_BYTES) ||
                    !skip(REC_NOTE_FIXED_BYTES - REC_NOTE_HEADER_BYTES -
                          NOTE_LINES * NOTE_LINE_BYTES))
                    return false;
                e.kind = static_cast<std::int16_t>(tag);
                e.x = s16(w[0]);
                e.y = s16(w[1]);
                out.delay = w[5];
                break;
            case REC_RAW_MOUSE:
            case REC_RAW_KEY:
                if (!words(w, 7)) return false;
                e.kind = static_cast<std::int16_t>(tag);
                e.what = s16(w[0]);
                e.state = s16(w[1]);
                // Only a mouse entry has a screen position here; a key entry's words pass through
                // unchanged.
                e.x = tag == REC_RAW_MOUSE ? clamp_x(w[2]) : s16(w[2]);
                e.y = tag == REC_RAW_MOUSE ? clamp_y(w[3]) : s16(w[3]);
                e.dx = s16(w[4]);
                e.dy = s16(w[5]);
                e.spare = s16(w[6]);
                out.delay = w[5];
                break;
            case REC_RULES:
                if (!later_words(w, 1)) return false;
                out.entry = InputEvent{};
                out.delay = 0;
                out.rules = later_value(w[0]);
                return true;
            case REC_WHEEL: {
                if (!later_words(w, 6)) return false;
                e.kind = EV_WHEEL;
                // The sign survives the cast, because clamp_x reads the word as signed again:
                // 0xBFFF is -1, goes in as 0xFFFF and comes out as 0.
                e.x = clamp_x(static_cast<std::uint16_t>(later_value(w[0])));
                e.y = clamp_y(static_cast<std::uint16_t>(later_value(w[1])));
                e.dx = static_cast<std::int16_t>(later_value(w[2]));
                e.dy = static_cast<std::int16_t>(later_value(w[3]));
                // A 16-bit delay does not fit in one 14-bit word: 20000 is stored as 3616 and 1,
                // and 3616 + 1 × 16384 restores it.
                out.delay = static_cast<std::uint16_t>((w[4] & REC_LATER_BITS) |
                                                       (w[5] & REC_LATER_BITS) << 14);
                break;
            }
            case REC_WINDOW_MOUSE: {
                if (!later_words(w, 6)) return false;
                e.kind = EV_MOUSE;
                e.what = static_cast<std::int16_t>(later_value(w[0]));
                e.state = static_cast<std::int16_t>(later_value(w[1]));
                e.x = static_cast<std::int16_t>(later_value(w[2]));
                e.y = static_cast<std::int16_t>(later_value(w[3]));
                out.delay = static_cast<std::uint16_t>((w[4] & REC_LATER_BITS) |
                                                       (w[5] & REC_LATER_BITS) << 14);
                out.in_top_window = true;
                break;
            }
            default:
                // A later record we do not know: its words, as many as it has.
                if ((tag & REC_LATER_MASK) == REC_LATER_TAG) {
                    std::uint16_t next = 0;
                    int n = 0;
                    // The first word outside the family is the next record's tag, so it is looked
                    // at before it is consumed.
                    while (peek_word(next) && (next & REC_LATER_MASK) == REC_LATER_WORD) {
                        if (++n > MAX_LATER_WORDS || !words(&next, 1)) {
                            ended_ = true;
                            // Emptying the buffer as well makes later reads fail at once, instead
                            // of going on with bytes already fetched.
                            have_ = at_ = 0;
                            return false;
                        }
                    }
                }
                // A tag we do not know carries nothing we could trust: step
                // over it, a few at most.
                continue;
        }
        out.entry = e;
        return true;
    }
    // A long run of unknown tags: no recording, whatever the name says.
    ended_ = true;
    have_ = at_ = 0;
    return false;
}

}  // namespace bh
