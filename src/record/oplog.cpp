#include "record/oplog.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/os.h"
#include "base/safe_file.h"
#include "gfx/draw.h"
#include "sim/date_text.h"
#include "ui/controls.h"
#include "ui/fields.h"
#include "ui/window.h"

namespace bh {

namespace {

constexpr int LOG_LINES = 10;
constexpr int LOG_LINE_BYTES = 70;
constexpr int LOG_LINE_CHARS = 68;

// The log-entry window.
constexpr const char* LOG_TITLE = "Barrelhaven Log Entry";
constexpr int LOG_WIDTH = 608;
constexpr int LOG_HEIGHT = 272;
constexpr int LOG_FIELD_X = 32;
constexpr int LOG_FIELD_FIRST_ROW = 5;  // field i stands at y 16 × (i + 5)

// The notice that the log was started afresh.
constexpr const char* NOTICE_RENAMED = "Existing Log file renamed to BARHAV.BAK";
constexpr const char* NOTICE_NOT_RENAMED = "Existing Log file not renamed to BARHAV.BAK";
constexpr const char* NOTICE_CREATING = "Creating Log file BARHAV.LOG";
constexpr const char* NOTICE_ADDING = "Adding to Log file BARHAV.LOG";
constexpr int NOTICE_TICKS = 19;  // about a second

constexpr const char* WRITE_FAILED = "The log entry could not be written to BARHAV.LOG.";

struct LogEntry {
    char lines[LOG_LINES][LOG_LINE_BYTES] = {};
    FormField fields[LOG_LINES];
    char header[96] = {};
    bool open = false;  // the log-entry window is up
    bool first = true;  // the next entry is the first of the run
};

struct Notice {
    const char* lines[2] = {};
    int count = 0;
    int countdown = 0;
};

LogEntry g_log;
Notice g_notice;

bool line_empty(int i) {
    return g_log.lines[i][0] == '\0';
}

int last_line() {
    int n = -1;
    for (int i = 0; i < LOG_LINES; ++i)
        if (!line_empty(i)) n = i;
    return n;
}

// The entry as it goes into the file: a line end, the header, a blank line,
// then every line up to the last non-empty one, indented by three spaces.
// Line ends are CR LF on every machine.
std::string entry_bytes(int last) {
    std::string out = "\r\n";
    out += g_log.header;
    out += "\r\n\r\n";
    for (int i = 0; i <= last; ++i) {
        if (!line_empty(i)) {
            out += "   ";
            out.append(g_log.lines[i], strnlen(g_log.lines[i], LOG_LINE_CHARS));
        }
        out += "\r\n";
    }
    return out;
}

bool append_to_log(const std::string& bytes) {
    // Never through a link, never into a pipe or a device.
    const int fd = open_for_writing(LOG_FILE, KeepOpen::Append, nullptr);
    if (fd < 0) return false;
    const bool written = write_all(fd, bytes.data(), bytes.size(), nullptr);
    const bool closed = ::close(fd) == 0;
    return written && closed;
}

// Whether `name` is missing or a plain file (not a link, pipe or device).
bool plain_or_missing(const char* name) {
    os::Entry kind;
    return os::entry_at(name, kind) && kind != os::Entry::Other;
}

void write_entry() {
    const int last = last_line();
    if (last < 0) return;
    if (g_log.first) {
        rotate_log();
        g_log.first = false;
    }
    // An entry the player typed is never dropped without a word.
    if (!append_to_log(entry_bytes(last))) ask(WRITE_FAILED, {"OK"});
}

int log_handler(Window* w, int message, int a, int b) {
    switch (message) {
        case MSG_DRAW:
        case MSG_CLICK:
        case MSG_REDRAW: {
            win_set_origin(w, ORIGIN_CONTENT);
            const WinSize c = win_content_size(w);
            draw_text(w, 32, 20, g_log.header, 0);
            draw_box(w, 16, 32, c.width - 16, c.height - 16, 12);
            draw_text(w, 32, 52, "Log Entry Description:", 0);
            hit_flag = 0;
            edit_form(w, g_log.fields, LOG_LINES);
            return 0;
        }
        case MSG_CLOSE: {
            const int result = win_default_handler(w, message, a, b);
            write_entry();
            return result;
        }
        default:
            return win_default_handler(w, message, a, b);
    }
}

int notice_handler(Window* w, int message, int a, int b) {
    switch (message) {
        case MSG_DRAW:
        case MSG_CLICK:
        case MSG_REDRAW: {
            win_set_origin(w, ORIGIN_CONTENT);
            const WinSize c = win_content_size(w);
            draw_box(w, 16, 16, c.width - 16, c.height - 16, 12);
            for (int i = 0; i < g_notice.count; ++i)
                draw_text(w, 32, 36 + 16 * i, g_notice.lines[i], 0);
            return 0;
        }
        case MSG_TICK:
            if (--g_notice.countdown <= 0) {
                win_close(w);
                win_free_later(w);
            }
            return 0;
        default:
            return win_default_handler(w, message, a, b);
    }
}

bool exists(const char* name) {
    std::error_code ec;
    return std::filesystem::exists(name, ec);
}

}  // namespace

void log_entry() {
    // Ctrl-L inside the log entry itself would clear what is being typed.
    if (g_log.open) return;
    std::memset(g_log.lines, 0, sizeof g_log.lines);
    char sim[DATE_TEXT_BYTES];
    char real[DATE_TEXT_BYTES];
    format_date_time(sim, sizeof sim);
    format_local_date_time(real, sizeof real);
    std::snprintf(g_log.header, sizeof g_log.header, "%s%18s%29s", sim, "BARHAV.LOG", real);
    for (int i = 0; i < LOG_LINES; ++i) {
        FormField& f = g_log.fields[i];
        f = FormField{};
        f.x = LOG_FIELD_X;
        f.y = static_cast<std::int16_t>(16 * (i + LOG_FIELD_FIRST_ROW));
        f.width = LOG_LINE_CHARS;
        f.value = g_log.lines[i];
        f.result = g_log.lines[i];
        f.kind = FIELD_TEXT;
    }
    Window* w = win_create(WF_DIALOG, LOG_TITLE, 12, &log_handler, 16, 64, 160, 288);
    win_centre(w, LOG_WIDTH, LOG_HEIGHT);
    g_log.open = true;
    win_run_modal(w);
    g_log.open = false;
}

void rotate_log() {
    g_notice = Notice{};
    if (exists(LOG_FILE)) {
        // Only plain files change names: a link or a device named like the
        // log or its backup is never moved or replaced.
        const bool movable = plain_or_missing(LOG_FILE) && plain_or_missing(LOG_BACKUP_FILE);
        if (movable) std::remove(LOG_BACKUP_FILE);
        if (movable && std::rename(LOG_FILE, LOG_BACKUP_FILE) == 0) {
            g_notice.lines[0] = NOTICE_RENAMED;
            g_notice.lines[1] = NOTICE_CREATING;
        } else {
            // The old log stays where it is and the entry goes on its end.
            g_notice.lines[0] = NOTICE_NOT_RENAMED;
            g_notice.lines[1] = NOTICE_ADDING;
        }
        g_notice.count = 2;
    } else {
        g_notice.lines[0] = NOTICE_CREATING;
        g_notice.count = 1;
    }
    const int width = 16 * ((static_cast<int>(std::strlen(g_notice.lines[0])) + 8) / 2);
    const int height = g_notice.count == 2 ? 96 : 80;
    Window* w = win_create(WF_DIALOG, "", 12, &notice_handler, 16, 64, 160, 288);
    win_centre(w, width, height);
    g_notice.countdown = NOTICE_TICKS;
    win_run_modal(w);
}

void oplog_reset() {
    g_log = LogEntry{};
    g_notice = Notice{};
}

}  // namespace bh
