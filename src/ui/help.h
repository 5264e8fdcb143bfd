// The help viewer: short texts from "barhav.hlp", one per topic, found through
// an index at the start of the file and shown in a modal "Help" window.
#pragma once

#include <cstdio>

namespace bh {

inline constexpr const char* HELP_FILE = "barhav.hlp";
inline constexpr int HELP_MAX_LINES = 10;
inline constexpr int HELP_LINE_CHARS = 79;
inline constexpr int HELP_NAME_BYTES = 100;

struct HelpText {
    char heading[HELP_LINE_CHARS + 1] = {};
    char lines[HELP_MAX_LINES][HELP_LINE_CHARS + 1] = {};
    int line_count = 0;
};
HelpText& help_text();

// Shows the topic's text; nothing when the topic is not in the file.
void show_help(const char* topic);
// 1 with the file positioned at the topic's text, or 0.
int find_topic(std::FILE* file, const char* topic);
// Reads the text at the file's position into help_text().
void read_topic(std::FILE* file);

}  // namespace bh
