// The help viewer: short texts from "barhav.hlp", one per topic, found through
// an index at the start of the file and shown in a modal "Help" window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace bh {

inline constexpr const char* HELP_FILE = "barhav.hlp";
inline constexpr int HELP_MAX_LINES = 10;
inline constexpr int HELP_LINE_CHARS = 79;
inline constexpr int HELP_NAME_BYTES = 100;
// No more of the file is read: the help texts take a few kilobytes, and a
// topic past this point is not found.
inline constexpr std::size_t HELP_FILE_LIMIT = 1 << 20;

struct HelpText {
    char heading[HELP_LINE_CHARS + 1] = {};
    char lines[HELP_MAX_LINES][HELP_LINE_CHARS + 1] = {};
    int line_count = 0;
};
HelpText& help_text();

// Shows the topic's text; nothing when the topic is not in the file.
void show_help(const char* topic);
// The offset of the topic's text in the file's bytes, or -1.
long find_topic(std::span<const std::uint8_t> file, const char* topic);
// Reads the text at `offset` of the file's bytes into help_text().
void read_topic(std::span<const std::uint8_t> file, std::size_t offset);

}  // namespace bh
