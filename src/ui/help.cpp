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
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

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

bool read_u16(std::FILE* f, std::uint16_t& v) {
    unsigned char b[2];
    if (std::fread(b, 1, 2, f) != 2) return false;
    v = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    return true;
}

bool read_u32(std::FILE* f, std::uint32_t& v) {
    unsigned char b[4];
    if (std::fread(b, 1, 4, f) != 4) return false;
    v = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
        (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    return true;
}

long file_length(std::FILE* f) {
    const long here = std::ftell(f);
    if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
    const long length = std::ftell(f);
    std::fseek(f, here, SEEK_SET);
    return length;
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
    std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!file) {
        // Not worth ending the game (and losing the scenario) over: no help.
        trace('d', "Unable to open file \"%s\"\r\n", HELP_FILE);
        return;
    }
    if (!find_topic(file, topic)) {
        std::fclose(file);
        return;
    }
    read_topic(file);
    std::fclose(file);

    HelpText& t = help_text();
    const std::size_t n = std::min(std::strlen(topic), static_cast<std::size_t>(HELP_LINE_CHARS));
    std::memcpy(t.heading, topic, n);
    t.heading[n] = '\0';

    Window* w = win_create(HELP_FLAGS, "Help", HELP_COLOUR, &help_handler, 64, 96, 160, 160);
    win_set_margins(w, 0, 0, 0, 0);
    win_centre(w, HELP_CONTENT_WIDTH, 16 * (t.line_count + 6));
    win_run_modal(w);
}

int find_topic(std::FILE* file, const char* topic) {
    if (!file || !topic) return 0;
    if (std::fseek(file, 0, SEEK_SET) != 0) return 0;
    const long length = file_length(file);
    std::uint16_t count = 0;
    if (!read_u16(file, count)) return 0;
    const std::string_view wanted(topic);
    char name[HELP_NAME_BYTES];
    for (; count > 0; --count) {
        std::uint16_t name_length = 0;
        if (!read_u16(file, name_length)) return 0;
        if (name_length > HELP_NAME_BYTES) {
            // Longer than any name the index may hold: a damaged entry that
            // cannot be the topic. Step over it and its offset.
            if (std::fseek(file, static_cast<long>(name_length) + 4, SEEK_CUR) != 0) return 0;
            continue;
        }
        if (std::fread(name, 1, name_length, file) != name_length) return 0;
        const void* end = std::memchr(name, '\0', name_length);
        const std::string_view entry(
            name, end ? static_cast<std::size_t>(static_cast<const char*>(end) - name) : name_length);
        if (entry == wanted) {
            std::uint32_t offset = 0;
            if (!read_u32(file, offset)) return 0;
            // An offset outside the file names no text.
            if (length < 0 || offset > static_cast<std::uint32_t>(length)) return 0;
            return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 ? 1 : 0;
        }
        if (std::fseek(file, 4, SEEK_CUR) != 0) return 0;
    }
    return 0;
}

void read_topic(std::FILE* file) {
    HelpText& t = help_text();
    std::memset(t.lines, 0, sizeof t.lines);
    t.line_count = 0;
    if (!file) return;
    int line = 0;
    int column = 0;
    // Three bytes of look-ahead, so that "###" ends the text wherever it stands.
    int c0 = std::fgetc(file);
    int c1 = c0 == EOF ? EOF : std::fgetc(file);
    int c2 = c1 == EOF ? EOF : std::fgetc(file);
    while (c0 != EOF && line < HELP_MAX_LINES) {
        if (c0 == '#' && c1 == '#' && c2 == '#') break;
        if (c0 == '\r') {
            ++line;  // only a carriage return counts a line: a last line without one is not shown
            column = 0;
        } else if (c0 != '\n') {
            // Characters past a row's width are dropped.
            if (column < HELP_LINE_CHARS) t.lines[line][column++] = static_cast<char>(c0);
        }
        c0 = c1;
        c1 = c2;
        c2 = c2 == EOF ? EOF : std::fgetc(file);
    }
    t.line_count = line;
}

}  // namespace bh
