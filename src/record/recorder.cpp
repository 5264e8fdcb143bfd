#include "record/recorder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "record/oplog.h"
#include "system/fatal.h"
#include "ui/controls.h"
#include "ui/fields.h"
#include "ui/window.h"

namespace bh {

namespace {

using NoteText = char[NOTE_LINES][NOTE_LINE_BYTES];

// Where the file-name prompts stand, and how many characters they take.
constexpr int PROMPT_X = 240;
constexpr int PROMPT_Y = 200;
constexpr int PROMPT_WIDTH = 20;

// The note-entry window.
constexpr const char* NOTE_ENTRY_TITLE = "Wharfside Recording";
constexpr int NOTE_ENTRY_WIDTH = 464;
constexpr int NOTE_ENTRY_HEIGHT = 256;
constexpr int NOTE_FIELD_X = 32;
constexpr int NOTE_FIELD_FIRST_ROW = 4;  // field i stands at y 16 × (i + 4)

struct Recording {
    std::FILE* file = nullptr;
    std::string name;
    bool on = false;     // records what is consumed (off while a note is typed)
    bool first = false;  // the next record is the first: its delay is 0
    long bytes = 0;      // written so far
};

struct Playback {
    std::FILE* file = nullptr;
    bool on = false;         // feeds the ring (off while a note is shown)
    std::uint64_t mark = 0;  // ticks_seen() at the last release
    bool staged = false;     // `entry` waits for its time
    InputEvent entry{};
    std::uint16_t delay = 0;
    NoteText note{};  // the text of a staged note
    Window* note_window = nullptr;
    int countdown = 0;  // ticks until a shown note closes
};

Recording g_rec;
Playback g_play;
// A recorder dialog (a file-name prompt, the overwrite question, the note
// entry and its placing) is open: the control keys must not open another.
bool g_dialog = false;

NoteText g_note_entry{};  // the note being typed while recording
FormField g_note_fields[NOTE_LINES];
bool g_note_entered = false;

void invalidate_menu_bar() {
    if (screen_window) win_invalidate(screen_window);
}

std::uint16_t clamp_delay(long ticks) {
    return static_cast<std::uint16_t>(std::clamp<long>(ticks, 0, MAX_DELAY));
}

// ---- Writing ---------------------------------------------------------------------

void put_word(std::vector<std::uint8_t>& out, int value) {
    const auto v = static_cast<std::uint16_t>(value);
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void write_record(const std::vector<std::uint8_t>& bytes) {
    if (!g_rec.file || bytes.empty()) return;
    const std::size_t n = std::fwrite(bytes.data(), 1, bytes.size(), g_rec.file);
    g_rec.bytes += static_cast<long>(n);
}

// Lines from the first to the last non-empty one; -1 when all are empty.
int last_line(const NoteText& text) {
    int n = -1;
    for (int i = 0; i < NOTE_LINES; ++i)
        if (text[i][0] != '\0') n = i;
    return n;
}

int longest_line(const NoteText& text) {
    int m = 0;
    for (int i = 0; i < NOTE_LINES; ++i)
        m = std::max(m, static_cast<int>(strnlen(text[i], NOTE_LINE_CHARS)));
    return m;
}

// ---- The playback note ---------------------------------------------------------

int note_handler(Window* w, int message, int a, int b) {
    switch (message) {
        case MSG_DRAW:
        case MSG_CLICK:
        case MSG_REDRAW: {
            win_set_origin(w, ORIGIN_CONTENT);
            const WinSize c = win_content_size(w);
            draw_box(w, 16, 8, c.width - 16, c.height - 8, 12);
            for (int i = 0; i < NOTE_LINES; ++i) draw_text(w, 32, 16 * i + 20, g_play.note[i], 0);
            return 0;
        }
        case MSG_TICK:
            if (--g_play.countdown <= 0) win_close(w);
            return 0;
        case MSG_KEY:
        case MSG_CLOSE:
            // Closed, not freed: the window shows the next note too.
            win_close(w);
            return 0;
        default:
            return win_default_handler(w, message, a, b);
    }
}

// Shows the staged note at (x, y) until the player presses a key or about
// thirty seconds pass. The frame matches the box placed when recording, kept
// on the screen below the menu bar whatever the file says.
void show_note(int x, int y) {
    Window* w = g_play.note_window;
    if (!w) return;
    const int rx = pointer_x, ry = pointer_y;
    const int m = longest_line(g_play.note);
    const int n = last_line(g_play.note);
    win_move(w, 0, 0);
    win_set_content_size(w, ((m + 1) / 2 + 4) * 16, (n + 3) * 16);
    const WinSize s = win_size(w);
    x = std::clamp(x, 0, std::max(0, screen_width - s.width)) & ~15;
    y = std::max(16, std::clamp(y, 16, std::max(16, screen_height - s.height)) & ~15);
    win_move(w, x, y);
    g_play.countdown = NOTE_SHOW_TICKS;
    g_play.on = false;
    win_run_modal(w);
    if (g_play.file) g_play.on = true;
    mouse_set_pos(rx, ry);
}

// ---- Reading -------------------------------------------------------------------------

bool read_bytes(void* p, std::size_t n) {
    return g_play.file && std::fread(p, 1, n, g_play.file) == n;
}

bool read_words(std::uint16_t* words, int count) {
    std::uint8_t buf[16];
    if (!read_bytes(buf, static_cast<std::size_t>(count) * 2)) return false;
    for (int i = 0; i < count; ++i)
        words[i] = static_cast<std::uint16_t>(buf[2 * i] | buf[2 * i + 1] << 8);
    return true;
}

bool skip_bytes(long n) {
    std::uint8_t buf[256];
    while (n > 0) {
        const auto part = static_cast<std::size_t>(std::min<long>(n, sizeof buf));
        if (!read_bytes(buf, part)) return false;
        n -= static_cast<long>(part);
    }
    return true;
}

// Reads `length` bytes of note text: whole 52-byte lines, of which the first
// ten are kept, each cut at 50 characters.
bool read_note_text(long length) {
    std::memset(g_play.note, 0, sizeof g_play.note);
    const long kept = std::min<long>(length, sizeof g_play.note);
    if (!read_bytes(g_play.note, static_cast<std::size_t>(kept))) return false;
    for (auto& line : g_play.note) {
        line[NOTE_LINE_CHARS] = '\0';
        line[NOTE_LINE_CHARS + 1] = '\0';
    }
    return skip_bytes(length - kept);
}

std::int16_t s16(std::uint16_t v) {
    return static_cast<std::int16_t>(v);
}

std::int16_t clamp_x(std::uint16_t v) {
    return static_cast<std::int16_t>(std::clamp<int>(s16(v), 0, screen_width - 1));
}
std::int16_t clamp_y(std::uint16_t v) {
    return static_cast<std::int16_t>(std::clamp<int>(s16(v), 0, screen_height - 1));
}

enum class Read { Entry, Skip, End };

// Reads one record after its tag into the staged entry.
Read read_record(std::uint16_t tag) {
    std::uint16_t w[7] = {};
    InputEvent e{};
    switch (tag) {
        case REC_MOUSE:
            if (!read_words(w, 5)) return Read::End;
            e.kind = EV_MOUSE;
            e.what = s16(w[0]);
            e.state = s16(w[1]);
            e.x = clamp_x(w[2]);
            e.y = clamp_y(w[3]);
            g_play.delay = w[4];
            break;
        case REC_MOVE:
            if (!read_words(w, 3)) return Read::End;
            e.kind = EV_MOUSE;
            e.what = MC_MOVED;
            e.x = clamp_x(w[0]);
            e.y = clamp_y(w[1]);
            g_play.delay = w[2];
            break;
        case REC_KEY:
            if (!read_words(w, 3)) return Read::End;
            e.kind = EV_KEY;
            e.what = s16(w[0]);
            e.state = s16(w[1]);
            g_play.delay = w[2];
            break;
        case REC_NOTE:
            if (!read_words(w, 7) || !read_note_text(w[2])) return Read::End;
            e.kind = static_cast<std::int16_t>(tag);
            e.x = s16(w[0]);
            e.y = s16(w[1]);
            g_play.delay = w[5];
            break;
        case REC_NOTE_FIXED:
            if (!read_words(w, 7) || !read_note_text(NOTE_LINES * NOTE_LINE_BYTES) ||
                !skip_bytes(REC_NOTE_FIXED_BYTES - REC_NOTE_HEADER_BYTES -
                            NOTE_LINES * NOTE_LINE_BYTES))
                return Read::End;
            e.kind = static_cast<std::int16_t>(tag);
            e.x = s16(w[0]);
            e.y = s16(w[1]);
            g_play.delay = w[5];
            break;
        case REC_RAW_MOUSE:
        case REC_RAW_KEY:
            if (!read_words(w, 7)) return Read::End;
            e.kind = static_cast<std::int16_t>(tag);
            e.what = s16(w[0]);
            e.state = s16(w[1]);
            e.x = tag == REC_RAW_MOUSE ? clamp_x(w[2]) : s16(w[2]);
            e.y = tag == REC_RAW_MOUSE ? clamp_y(w[3]) : s16(w[3]);
            e.dx = s16(w[4]);
            e.dy = s16(w[5]);
            e.spare = s16(w[6]);
            g_play.delay = w[5];
            break;
        default:
            // A tag we do not know carries nothing we could trust: drop it.
            return Read::Skip;
    }
    g_play.entry = e;
    return Read::Entry;
}

int release() {
    const InputEvent e = g_play.entry;
    g_play.staged = false;
    int posted_mouse = 0;
    if (e.kind == REC_NOTE || e.kind == REC_NOTE_FIXED) {
        show_note(e.x, e.y);
    } else {
        post_event(e);
        posted_mouse = (e.kind == EV_MOUSE || e.kind == EV_DOUBLE) ? 1 : 0;
    }
    g_play.mark = ticks_seen();
    return posted_mouse;
}

std::uint64_t play_elapsed() {
    return ticks_seen() - g_play.mark;
}

// ---- Note entry while recording ------------------------------------------------------

int note_entry_handler(Window* w, int message, int a, int b) {
    switch (message) {
        case MSG_DRAW:
        case MSG_CLICK:
        case MSG_REDRAW: {
            win_set_origin(w, ORIGIN_CONTENT);
            const WinSize c = win_content_size(w);
            draw_box(w, 16, 16, c.width - 16, c.height - 16, 12);
            draw_text(w, 32, 36, "Description:", 0);
            hit_flag = 0;
            edit_form(w, g_note_fields, NOTE_LINES);
            return 0;
        }
        case MSG_CLOSE:
            g_note_entered = last_line(g_note_entry) >= 0;
            return win_default_handler(w, message, a, b);
        default:
            return win_default_handler(w, message, a, b);
    }
}

void xor_box(int x, int y, int width, int height) {
    if (!screen_window) return;
    const int saved = paint_mode;
    paint_mode = PAINT_DRAW;
    cursor_hide();
    draw_xor_frame(screen_window, x, y, x + width, y + height, 1);
    cursor_show();
    paint_mode = saved;
}

// Lets the player place a box of f × h centred on the pointer; answers the
// pointer position of the left press.
WinPoint place_box(int f, int h) {
    const int x_min = f / 2, x_max = screen_width + f / 2 - f - 1;
    const int y_min = h / 2 + 16, y_max = screen_height + h / 2 - h - 1;
    mouse_set_range(x_min, x_max, y_min, y_max);
    int px = std::clamp(pointer_x, x_min, std::max(x_min, x_max));
    int py = std::clamp(pointer_y, y_min, std::max(y_min, y_max));
    for (;;) {
        xor_box(px - f / 2, py - h / 2, f, h);
        wait_event(EV_MOUSE);
        xor_box(px - f / 2, py - h / 2, f, h);
        px = std::clamp(mouse_x, x_min, std::max(x_min, x_max));
        py = std::clamp(mouse_y, y_min, std::max(y_min, y_max));
        if (mouse_events & MC_LEFT_PRESSED) break;
    }
    mouse_full_range();
    return {px, py};
}

bool exists(const std::string& name) {
    std::error_code ec;
    return std::filesystem::exists(name, ec);
}

// Asks for a file name; false when cancelled or too long for a name of 19
// characters (a longer entry is refused rather than cut to another name).
bool ask_file_name(const char* label, std::string& name) {
    char buf[FIELD_MAX_WIDTH + 1] = {};
    if (!prompt_text(PROMPT_X, PROMPT_Y, label, buf, PROMPT_WIDTH)) return false;
    const std::size_t len = strnlen(buf, sizeof buf);
    if (len == 0 || len > RECORD_NAME_BYTES - 1) return false;
    name.assign(buf, len);
    return true;
}

}  // namespace

bool is_recording() {
    return g_rec.file != nullptr;
}
bool is_playing() {
    return g_play.file != nullptr;
}

void start_recording() {
    if (g_dialog || g_rec.file) return;
    std::string name;
    g_dialog = true;
    bool go = ask_file_name("Recording Filename:", name);
    if (go && exists(name))
        go = ask("File by that name already exists. Overwrite?", {"Yes", "No"}) == 1;
    g_dialog = false;
    if (!go) return;
    std::FILE* f = std::fopen(name.c_str(), "w+b");
    if (!f) return;
    g_rec = Recording{};
    g_rec.file = f;
    g_rec.name = name;
    g_rec.on = true;
    g_rec.first = true;
    record_ticks = 0;
    invalidate_menu_bar();
}

void stop_recording() {
    if (!g_rec.file) return;
    std::fclose(g_rec.file);
    if (g_rec.bytes == 0) std::remove(g_rec.name.c_str());
    g_rec = Recording{};
    invalidate_menu_bar();
}

void record_event(const InputEvent& e) {
    if (!g_rec.file) return;
    if (g_rec.first) {
        g_rec.first = false;
        record_ticks = 0;
    }
    std::vector<std::uint8_t> out;
    if (e.kind == EV_MOUSE) {
        if (e.what == MC_MOVED) {
            put_word(out, REC_MOVE);
            put_word(out, e.x);
            put_word(out, e.y);
        } else {
            put_word(out, REC_MOUSE);
            put_word(out, e.what);
            put_word(out, e.state);
            put_word(out, e.x);
            put_word(out, e.y);
        }
        put_word(out, clamp_delay(record_ticks));
    } else if (e.kind == EV_KEY) {
        // The key was pressed in the tick before the one that handed it over.
        if (record_ticks > 0) --record_ticks;
        put_word(out, REC_KEY);
        put_word(out, e.what);
        put_word(out, e.state);
        put_word(out, clamp_delay(record_ticks));
    }
    write_record(out);
    record_ticks = 0;
}

bool start_playback(const char* name) {
    if (g_play.file || g_dialog) return false;
    std::string file_name;
    if (name) {
        file_name = name;
    } else {
        g_dialog = true;
        const bool go = ask_file_name("Play Filename:", file_name);
        g_dialog = false;
        if (!go) return false;
    }
    std::FILE* f = std::fopen(file_name.c_str(), "rb");
    if (!f) return false;
    g_play = Playback{};
    g_play.file = f;
    g_play.note_window = win_create(WF_DIALOG, "", 12, &note_handler, 16, 64, 160, 288);
    g_play.on = true;
    g_play.mark = ticks_seen();
    invalidate_menu_bar();
    return true;
}

void stop_playback() {
    if (!g_play.file) return;
    std::fclose(g_play.file);
    g_play.file = nullptr;
    g_play.on = false;
    g_play.staged = false;
    if (Window* w = g_play.note_window) {
        if (win_is_open(w)) win_close(w);
        win_free_later(w);
        g_play.note_window = nullptr;
    }
    // Playback moved only the drawn pointer; the driver's pointer follows it now.
    mouse_set_pos(pointer_x, pointer_y);
    invalidate_menu_bar();
}

int playback_feed() {
    if (!g_play.file || !g_play.on) return 0;
    if (g_play.staged) return g_play.delay <= play_elapsed() ? release() : 0;
    for (;;) {
        std::uint16_t tag = 0;
        Read r = Read::End;
        if (read_words(&tag, 1)) r = read_record(tag);
        if (r == Read::Skip) continue;
        if (r == Read::End) {
            // The end of the file, or a record cut short.
            stop_playback();
            return 0;
        }
        break;
    }
    if (g_play.delay <= play_elapsed()) return release();
    g_play.staged = true;
    return 0;
}

void record_note() {
    if (!g_rec.file || !g_rec.on || g_dialog) return;
    g_dialog = true;
    const int rx = pointer_x, ry = pointer_y;
    const int delay = g_rec.first ? 0 : record_ticks;
    std::memset(g_note_entry, 0, sizeof g_note_entry);
    for (int i = 0; i < NOTE_LINES; ++i) {
        FormField& f = g_note_fields[i];
        f = FormField{};
        f.x = NOTE_FIELD_X;
        f.y = static_cast<std::int16_t>(16 * (i + NOTE_FIELD_FIRST_ROW));
        f.width = NOTE_LINE_CHARS;
        f.value = g_note_entry[i];
        f.result = g_note_entry[i];
        f.kind = FIELD_TEXT;
    }
    Window* w = win_create(WF_DIALOG, NOTE_ENTRY_TITLE, 12, &note_entry_handler, 16, 64, 160, 288);
    win_centre(w, NOTE_ENTRY_WIDTH, NOTE_ENTRY_HEIGHT);
    g_rec.on = false;  // nothing is recorded while the note is typed and placed
    g_note_entered = false;
    win_run_modal(w);
    if (g_note_entered && g_rec.file) {
        const int m = longest_line(g_note_entry);
        const int n = last_line(g_note_entry);
        const int f = ((m + 1) / 2 + 4) * 16;
        const int h = (n + 4) * 16;
        const WinPoint p = place_box(f, h);
        const int length = (n + 1) * NOTE_LINE_BYTES;
        std::vector<std::uint8_t> out;
        put_word(out, REC_NOTE);
        put_word(out, (p.x - f / 2 + 10) & ~15);
        put_word(out, (p.y - h / 2 + 10) & ~15);
        put_word(out, length);
        put_word(out, 0);
        put_word(out, 0);
        put_word(out, clamp_delay(delay));
        put_word(out, 0);
        const auto* text = reinterpret_cast<const std::uint8_t*>(g_note_entry);
        out.insert(out.end(), text, text + length);
        write_record(out);
        g_rec.first = false;
        record_ticks = 0;
    } else {
        // Nothing was placed: the time spent typing does not count, the time
        // before Ctrl-N still does.
        record_ticks = delay;
    }
    if (g_rec.file) g_rec.on = true;
    mouse_set_pos(rx, ry);
    g_dialog = false;
}

Window* playback_note_window() {
    return g_play.note_window;
}

void recorder_install() {
    ControlHooks& h = control_hooks();
    h.recording = [] { return g_rec.file != nullptr && g_rec.on; };
    h.playing = [] { return g_play.file != nullptr && g_play.on; };
    h.record_toggle = [] {
        if (g_dialog) return;
        if (g_rec.file)
            stop_recording();
        else
            start_recording();
    };
    h.playback_start = [] { start_playback(nullptr); };
    h.playback_stop = &stop_playback;
    h.record_note = &record_note;
    h.log_entry = &log_entry;
    h.record_event = &record_event;
    h.playback_feed = [] { return playback_feed() != 0; };
    shutdown_hooks().recorder_close = &recorder_shutdown;
}

void recorder_shutdown() {
    if (g_rec.file) {
        std::fclose(g_rec.file);
        if (g_rec.bytes == 0) std::remove(g_rec.name.c_str());
        g_rec = Recording{};
    }
    if (g_play.file) {
        std::fclose(g_play.file);
        g_play.file = nullptr;
        g_play.on = false;
    }
}

void recorder_reset() {
    if (g_rec.file) std::fclose(g_rec.file);
    if (g_play.file) std::fclose(g_play.file);
    g_rec = Recording{};
    g_play = Playback{};
    g_dialog = false;
    g_note_entered = false;
    std::memset(g_note_entry, 0, sizeof g_note_entry);
}

}  // namespace bh
