// The help viewer.
//
// "barhav.hlp" starts with an index (a 16-bit count, then for each topic a
// 16-bit name length, the name with its zero, and a 32-bit offset); each
// topic's text follows at its offset as lines ended by CR LF, up to "###" or
// the end of the file. The file is read fresh for every request and never
// trusted: a damaged index, an offset past the end or an oversized text shows
// less (or nothing), and a missing file shows nothing, without ending the game.
#include "ui/help.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/safe_file.h"

#include "gfx/assets.h"
#include "gfx/draw.h"
#include "system/trace.h"
#include "ui/controls.h"
#include "ui/window.h"
#include "gfx/picture_table.h"

namespace bh {

namespace {

// The window's layout: the two pictures in the top corners, the heading
// between them, then the lines in a 368-pixel column.
constexpr std::uint16_t HELP_FLAGS = WF_CLOSE_BOX | WF_FILL | WF_TITLE_TEXT;  // 0x301
constexpr int HELP_COLOUR = 12;
constexpr int HELP_CONTENT_WIDTH = 464;
constexpr int HELP_TEXT_WIDTH = 368;
constexpr int HELP_HEADING_Y = 20;
constexpr int HELP_FIRST_LINE_Y = 68;
constexpr int HELP_TEXT_COLOUR = 0;

// Little-endian words of the file; false past its end.
bool read_u16(std::span<const std::uint8_t> f, std::size_t& at, std::uint16_t& v) {
    if (f.size() < 2 || at > f.size() - 2) return false;
    v = static_cast<std::uint16_t>(f[at] | (f[at + 1] << 8));
    at += 2;
    return true;
}

bool read_u32(std::span<const std::uint8_t> f, std::size_t& at, std::uint32_t& v) {
    if (f.size() < 4 || at > f.size() - 4) return false;
    v = static_cast<std::uint32_t>(f[at]) | (static_cast<std::uint32_t>(f[at + 1]) << 8) |
        (static_cast<std::uint32_t>(f[at + 2]) << 16) | (static_cast<std::uint32_t>(f[at + 3]) << 24);
    at += 4;
    return true;
}

int help_handler(Window* w, int message, int a, int b) {
    switch (message) {
        case MSG_DRAW:
        case MSG_CLICK:
        case MSG_REDRAW: {
            win_set_origin(w, ORIGIN_CONTENT);
            hit_flag = 0;
            const int width = win_content_size(w).width;
            const HelpText& t = help_text();
            draw_picture(w, 16, 16, plant::PIC_HELP_LEFT);
            draw_picture(w, width - 48, 16, plant::PIC_HELP_RIGHT);
            const int heading_length = static_cast<int>(std::strlen(t.heading));
            draw_text(w, (width - 8 * heading_length) / 2, HELP_HEADING_Y, t.heading,
                      HELP_TEXT_COLOUR);
            for (int i = 0; i < t.line_count; ++i)
                draw_text(w, (width - HELP_TEXT_WIDTH) / 2, 16 * i + HELP_FIRST_LINE_Y, t.lines[i],
                          HELP_TEXT_COLOUR);
            hit_flag = 0;  // nothing in here answers a click
            return 0;
        }
        default:
            return win_default_handler(w, message, a, b);
    }
}

}  // namespace

HelpText& help_text() {
    static HelpText text;
    return text;
}

void show_help(const char* topic) {
    if (!topic) return;
    const std::string path = find_data_file(HELP_FILE);
    std::vector<std::uint8_t> file;
    std::string reason = "not found";
    if (path.empty() || !read_file_bounded(path, HELP_FILE_LIMIT, file, &reason)) {
        // Not worth ending the game (and losing the scenario) over: no help.
        trace('d', "Unable to open file \"%s\"\r\n", HELP_FILE);
        if (!path.empty())
            std::fprintf(stderr, "barrelhaven: cannot read %s: %s\n", path.c_str(), reason.c_str());
        return;
    }
    const long at = find_topic(file, topic);
    if (at < 0) return;
    read_topic(file, static_cast<std::size_t>(at));

    HelpText& t = help_text();
    const std::size_t n = std::min(std::strlen(topic), static_cast<std::size_t>(HELP_LINE_CHARS));
    std::memcpy(t.heading, topic, n);
    t.heading[n] = '\0';

    Window* w = win_create(HELP_FLAGS, "Help", HELP_COLOUR, &help_handler, 64, 96, 160, 160);
    win_set_margins(w, 0, 0, 0, 0);
    win_centre(w, HELP_CONTENT_WIDTH, 16 * (t.line_count + 6));
    win_run_modal(w);
}

long find_topic(std::span<const std::uint8_t> file, const char* topic) {
    if (!topic) return -1;
    std::size_t at = 0;
    std::uint16_t count = 0;
    if (!read_u16(file, at, count)) return -1;
    const std::string_view wanted(topic);
    for (; count > 0; --count) {
        std::uint16_t name_length = 0;
        if (!read_u16(file, at, name_length)) return -1;
        if (name_length > file.size() - at) return -1;
        const auto* name = reinterpret_cast<const char*>(file.data() + at);
        at += name_length;
        std::uint32_t offset = 0;
        if (!read_u32(file, at, offset)) return -1;
        // Longer than any name the index may hold: a damaged entry that cannot
        // be the topic.
        if (name_length > HELP_NAME_BYTES) continue;
        const void* end = std::memchr(name, '\0', name_length);
        const std::string_view entry(
            name, end ? static_cast<std::size_t>(static_cast<const char*>(end) - name) : name_length);
        if (entry != wanted) continue;
        // An offset outside the file names no text.
        return offset > file.size() ? -1 : static_cast<long>(offset);
    }
    return -1;
}

void read_topic(std::span<const std::uint8_t> file, std::size_t offset) {
    HelpText& t = help_text();
    std::memset(t.lines, 0, sizeof t.lines);
    t.line_count = 0;
    int line = 0;
    int column = 0;
    for (std::size_t i = offset; i < file.size() && line < HELP_MAX_LINES; ++i) {
        const std::uint8_t c = file[i];
        // "###" ends the text wherever it stands.
        if (c == '#' && file.size() - i >= 3 && file[i + 1] == '#' && file[i + 2] == '#') break;
        if (c == '\r') {
            ++line;  // only a carriage return counts a line: a last line without one is not shown
            column = 0;
        } else if (c != '\n') {
            // Characters past a row's width are dropped.
            if (column < HELP_LINE_CHARS) t.lines[line][column++] = static_cast<char>(c);
        }
    }
    t.line_count = line;
}

}  // namespace bh
