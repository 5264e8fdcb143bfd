#include "record/recorder.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/os.h"
#include "base/safe_file.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "record/oplog.h"
#include "system/fatal.h"
#include "system/notice.h"
#include "system/rules.h"
#include "system/settings.h"
#include "ui/controls.h"
#include "ui/fields.h"
#include "ui/menu_hooks.h"
#include "ui/window.h"

namespace bh {

namespace {

// The rules version the last playback that ended ran under (-1: none yet).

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

// Records go straight to the file, one write each: a program killed in the
// middle of a recording leaves every record it consumed on disk.
struct Recording {
    int fd = -1;
    std::string name;
    bool on = false;     // records what is consumed (off while a note is typed)
    bool first = false;  // the next record is the first: its delay is 0
    long bytes = 0;      // written so far
    // What the file's records are played under so far (a rules record's
    // word): a file that does not say is played under the first rules,
    // without sound.
    int rules = 0;
};

// What the game offers now, as a rules record says it: the rules in force
// (the newest, unless a playback runs under older ones) and whether the
// machine has sound.
int rules_now() {
    return rules_word({rules_version(), menu_settings().sound_available != 0});
}

// Playback shows the game as the recording was made: its input rules and
// its menus (the Sound entry enabled or not). False, with the reason, for
// rules newer than this program knows, which are left as they were.
bool play_under(int word, std::string* problem = nullptr) {
    const RulesRecord r = rules_from_word(word);
    if (!set_rules_version(r.version, problem)) return false;
    menu_settings().sound_available = r.sound ? 1 : 0;
    return true;
}

// The notice of a recording's failed write. Every recording is new: its
// first record written clears the key, so a failure of this one is told
// even when the last one's was.
constexpr const char* RECORDING_NOTICE = "recording";
// A recording this program cannot play; told at every try.
constexpr const char* PLAYBACK_NOTICE = "playback";

struct Playback {
    std::unique_ptr<ReadFile> file;
    std::unique_ptr<RecordReader> reader;
    bool on = false;         // feeds the ring (off while a note is shown)
    std::uint64_t mark = 0;  // ticks_seen() at the last release
    bool staged = false;     // `record` waits for its time
    PlayedRecord record{};
    // Entries released in the tick `release_tick`: a flood of records that
    // are all due at once still lets time pass.
    std::uint64_t release_tick = 0;
    int releases = 0;
    Window* note_window = nullptr;
    int countdown = 0;  // ticks until a shown note closes
    int sound_available = 0;  // the Sound entry's state before playback began
    std::string name;         // the file, as the player named it
};

// More entries than any player makes in one tick; past this many, the rest
// wait for the next tick.
constexpr int MAX_RELEASES_PER_TICK = 64;

Recording g_rec;
Playback g_play;
bool g_stalled_at_exit = false;
// A recorder dialog (a file-name prompt, the overwrite question, the note
// entry and its placing) is open: the control keys must not open another,
// and no notice covers it.
bool g_dialog = false;

struct DialogOpen {
    DialogOpen() {
        g_dialog = true;
        notice_hold();
    }
    ~DialogOpen() {
        g_dialog = false;
        notice_release();
    }
    DialogOpen(const DialogOpen&) = delete;
    DialogOpen& operator=(const DialogOpen&) = delete;
};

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

void close_recording() {
    if (g_rec.fd < 0) return;
    if (g_rec.bytes > 0) os::flush_data(g_rec.fd);
    ::close(g_rec.fd);
    if (g_rec.bytes == 0) ::unlink(g_rec.name.c_str());
    g_rec = Recording{};
}

void write_record(std::vector<std::uint8_t> bytes) {
    if (g_rec.fd < 0 || bytes.empty()) return;
    // The rules the record was made under go in front of it when they are
    // not those the file has played under so far.
    if (const int now = rules_now(); now != g_rec.rules) {
        std::vector<std::uint8_t> rules;
        put_word(rules, REC_RULES);
        put_word(rules, later_word(now));
        bytes.insert(bytes.begin(), rules.begin(), rules.end());
        g_rec.rules = now;
    }
    std::string reason;
    if (write_all(g_rec.fd, bytes.data(), bytes.size(), &reason)) {
        if (g_rec.bytes == 0) notice_clear(RECORDING_NOTICE);
        g_rec.bytes += static_cast<long>(bytes.size());
        return;
    }
    // A full disk or a failed device: what was written stays, recording stops,
    // and the player hears of it once.
    notice_post(RECORDING_NOTICE, "Recording " + g_rec.name + " stopped: " + reason);
    g_rec.bytes = std::max(g_rec.bytes, 1L);  // keep the file, whatever it holds
    close_recording();
    invalidate_menu_bar();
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
        case MSG_CLICK:
            if (rule_on(RULE_CLICK_CLOSES_NOTE)) {
                // Read and done with: one click anywhere on it closes it.
                win_close(w);
                return 0;
            }
            [[fallthrough]];
        case MSG_DRAW:
        case MSG_REDRAW: {
            win_set_origin(w, ORIGIN_CONTENT);
            const WinSize c = win_content_size(w);
            draw_box(w, 16, 8, c.width - 16, c.height - 8, 12);
            for (int i = 0; i < NOTE_LINES; ++i) draw_text(w, 32, 16 * i + 20, g_play.record.note[i], 0);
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
    const int m = longest_line(g_play.record.note);
    const int n = last_line(g_play.record.note);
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

int release() {
    InputEvent e = g_play.record.entry;
    if (g_play.record.in_top_window) {
        // Where the top window stands now, on this display; held on the screen.
        const Window* top = win_top();
        const int x = (top ? top->x1 : 0) + e.x, y = (top ? top->y1 : 0) + e.y;
        e.x = static_cast<std::int16_t>(std::clamp(x, 0, screen_width - 1));
        e.y = static_cast<std::int16_t>(std::clamp(y, 0, screen_height - 1));
    }
    g_play.staged = false;
    int posted_mouse = 0;
    if (e.kind == REC_NOTE || e.kind == REC_NOTE_FIXED) {
        show_note(e.x, e.y);
    } else {
        post_event(e);
        posted_mouse = (e.kind == EV_MOUSE || e.kind == EV_DOUBLE) ? 1 : 0;
    }
    g_play.mark = ticks_seen();
    if (g_play.release_tick != g_play.mark) {
        g_play.release_tick = g_play.mark;
        g_play.releases = 0;
    }
    ++g_play.releases;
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

// Whether anything at all (a link included) has the name.
bool exists(const std::string& name) {
    os::Entry kind;
    return os::entry_at(name, kind) && kind != os::Entry::Missing;
}

void refuse(const std::string& text) { message_box(text); }

// Asks for a file name; false when cancelled or too long for a name of 19
// characters (a longer entry is refused rather than cut to another name).
// Under today's rules a longer entry comes back too, so that the player is
// told what is wrong with it instead of seeing nothing happen.
bool ask_file_name(const char* label, std::string& name) {
    char buf[FIELD_MAX_WIDTH + 1] = {};
    if (!prompt_text(PROMPT_X, PROMPT_Y, label, buf, PROMPT_WIDTH)) return false;
    const std::size_t len = strnlen(buf, sizeof buf);
    if (len == 0 || (len > RECORD_NAME_BYTES - 1 && !rule_on(RULE_TELL_RECORDING_NAMES)))
        return false;
    name.assign(buf, len);
    return true;
}

}  // namespace

bool is_recording() {
    return g_rec.fd >= 0;
}
bool is_playing() {
    return g_play.file != nullptr;
}

bool recording_file_name(const std::string& typed, std::string* file, std::string* problem) {
    std::string base = typed;
    if (ends_with_ignoring_case(base, RECORDING_EXTENSION))
        base.resize(base.size() - std::strlen(RECORDING_EXTENSION));
    const std::string name = base + RECORDING_EXTENSION;
    std::string why;
    if (base.empty() || !plain_name_ok(base))
        why = BAD_RECORDING_NAME;
    else if (name.size() > RECORD_NAME_BYTES - 1)
        why = LONG_RECORDING_NAME;
    else if (is_game_file_name(name))
        why = "The game's own file " + name + " cannot take a recording.";
    if (!why.empty()) {
        if (problem) *problem = why;
        return false;
    }
    if (file) *file = name;
    return true;
}

void start_recording() {
    if (g_dialog || g_rec.fd >= 0) return;
    int fd = -1;
    std::string typed, name, problem;
    {
        const DialogOpen open;
        bool go = ask_file_name("Recording Filename:", typed);
        if (go && !recording_file_name(typed, &name, &problem)) {
            refuse(problem);
            go = false;
        }
        if (go && exists(name)) {
            os::Entry kind;
            if (os::entry_at(name, kind) && kind == os::Entry::Other) {
                refuse("Cannot record to " + name + ": not a regular file");
                go = false;
            } else {
                go = ask("File by that name already exists. Overwrite?", {"Yes", "No"}) == 1;
            }
        }
        if (go) {
            std::string reason;
            fd = open_for_writing(name, KeepOpen::Truncate, &reason);
            if (fd < 0) refuse("Cannot record to " + name + ": " + reason);
        }
    }
    if (fd < 0) return;
    g_rec = Recording{};
    g_rec.fd = fd;
    g_rec.name = name;
    g_rec.on = true;
    g_rec.first = true;
    record_ticks = 0;
    invalidate_menu_bar();
}

void stop_recording() {
    if (g_rec.fd < 0) return;
    close_recording();
    invalidate_menu_bar();
}

void record_event(const InputEvent& e) {
    if (g_rec.fd < 0) return;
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
    } else if (e.kind == EV_WHEEL) {
        const std::uint16_t delay = clamp_delay(record_ticks);
        put_word(out, REC_WHEEL);
        put_word(out, later_word(e.x));
        put_word(out, later_word(e.y));
        put_word(out, later_word(e.dx));
        put_word(out, later_word(e.dy));
        put_word(out, later_word(delay));
        put_word(out, later_word(delay >> 14));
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
        const DialogOpen open;
        if (!ask_file_name("Play Filename:", file_name)) return false;
        // A name typed without its ".rec" finds the recording, as Ctrl-R
        // named it.
        if (rule_on(RULE_TELL_RECORDING_NAMES) && !exists(file_name) &&
            !ends_with_ignoring_case(file_name, RECORDING_EXTENSION) &&
            exists(file_name + RECORDING_EXTENSION))
            file_name += RECORDING_EXTENSION;
    }
    // Never a pipe or a device: opening does not wait, and only a plain file
    // is played, to its end.
    auto file = std::make_unique<ReadFile>();
    std::string reason;
    if (!file->open(file_name, &reason)) {
        std::fprintf(stderr, "barrelhaven: cannot play %s: %s\n", file_name.c_str(),
                     reason.c_str());
        // A name the player typed is answered on the screen.
        if (!name && rule_on(RULE_TELL_RECORDING_NAMES)) {
            const DialogOpen open;
            refuse(exists(file_name) ? "Cannot play " + file_name + ": " + reason
                                     : "No recording named " + file_name + " here.");
        }
        return false;
    }
    g_play = Playback{};
    g_play.name = file_name;
    notice_clear(PLAYBACK_NOTICE);
    g_play.sound_available = menu_settings().sound_available;
    ReadFile* source = file.get();
    g_play.file = std::move(file);
    g_play.reader = std::make_unique<RecordReader>(
        [source](std::uint8_t* data, std::size_t n) { return source->read(data, n); });
    g_play.note_window = win_create(WF_DIALOG, "", 12, &note_handler, 16, 64, 160, 288);
    g_play.on = true;
    g_play.mark = ticks_seen();
    // Until the file says otherwise, it was made under the first rules.
    play_under(0);
    // A playback looks the same whatever this player chose before.
    settings_freeze(true);
    invalidate_menu_bar();
    return true;
}

int recording_opening_rules(const char* name) {
    ReadFile file;
    if (!name || !file.open(name, nullptr)) return RULES_FIRST;
    RecordReader reader([&file](std::uint8_t* data, std::size_t n) { return file.read(data, n); });
    PlayedRecord first;
    if (!reader.next(first) || first.rules < 0) return RULES_FIRST;
    return rules_from_word(first.rules).version;
}

void stop_playback() {
    if (!g_play.file) return;
    menu_settings().sound_available = g_play.sound_available;
    g_play.reader.reset();
    g_play.file.reset();
    g_play.on = false;
    g_play.staged = false;
    if (Window* w = g_play.note_window) {
        if (win_is_open(w)) win_close(w);
        win_free_later(w);
        g_play.note_window = nullptr;
    }
    // Playback moved only the drawn pointer; the driver's pointer follows it now.
    mouse_set_pos(pointer_x, pointer_y);
    rules_note_played(rules_version());
    rules_reset();
    settings_freeze(false);
    invalidate_menu_bar();
}

int playback_feed() {
    if (!g_play.file || !g_play.on) return 0;
    // Enough for this tick: the rest waits, so time passes (and a tick limit
    // is reached) whatever the records hold.
    if (g_play.release_tick == ticks_seen() && g_play.releases >= MAX_RELEASES_PER_TICK) return 0;
    if (g_play.staged) return g_play.record.delay <= play_elapsed() ? release() : 0;
    bool more = g_play.reader->next(g_play.record);
    // A rules record takes effect where it stands, before the record after it.
    while (more && g_play.record.rules >= 0) {
        std::string problem;
        if (!play_under(g_play.record.rules, &problem)) {
            // Played under rules it was not made under, its clicks would
            // pick other things: it stops here, and the player is told why.
            std::fprintf(stderr, "barrelhaven: cannot play %s: %s\n", g_play.name.c_str(),
                         problem.c_str());
            notice_post(PLAYBACK_NOTICE, "Cannot play " + g_play.name + ":\n" + problem + ".");
            stop_playback();
            return 0;
        }
        more = g_play.reader->next(g_play.record);
    }
    if (!more) {
        // The end of the file, a record cut short, or no recording at all.
        stop_playback();
        return 0;
    }
    if (g_play.record.delay <= play_elapsed()) return release();
    g_play.staged = true;
    return 0;
}

void record_note() {
    if (g_rec.fd < 0 || !g_rec.on || g_dialog) return;
    const DialogOpen open;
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
    if (g_note_entered && g_rec.fd >= 0) {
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
    if (g_rec.fd >= 0) g_rec.on = true;
    mouse_set_pos(rx, ry);
}

Window* playback_note_window() {
    return g_play.note_window;
}

void recorder_install() {
    ControlHooks& h = control_hooks();
    h.recording = [] { return g_rec.fd >= 0 && g_rec.on; };
    h.playing = [] { return g_play.file != nullptr && g_play.on; };
    h.record_toggle = [] {
        if (g_dialog) return;
        if (g_rec.fd >= 0)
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

bool playback_stalled() {
    return g_play.file && g_play.on && !g_play.staged && play_elapsed() > PLAYBACK_STALL_TICKS;
}

bool playback_stalled_at_exit() {
    return g_stalled_at_exit;
}

void recorder_shutdown() {
    // A playback that stopped advancing is a fault of the program, not of
    // the recording: said where a soak or a fuzz run sees it.
    g_stalled_at_exit = playback_stalled();
    if (g_stalled_at_exit)
        std::fprintf(stderr, "barrelhaven: the playback of %s stopped advancing %llu ticks ago\n",
                     g_play.name.c_str(), static_cast<unsigned long long>(play_elapsed()));
    close_recording();
    g_play.reader.reset();
    g_play.file.reset();
    g_play.on = false;
}

void recorder_reset() {
    g_stalled_at_exit = false;
    close_recording();
    g_play = Playback{};
    rules_note_played(-1);
    rules_reset();
    g_dialog = false;
    g_note_entered = false;
    std::memset(g_note_entry, 0, sizeof g_note_entry);
}

}  // namespace bh
