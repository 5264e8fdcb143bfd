// Reading the command line.
//
// The game's own convention is an optional first argument "-P" or "-p" naming
// a recording to play back, joined ("-Pdemo.rec") or separate ("-P demo.rec").
// Our options all begin with "--" and may stand anywhere; they are taken out
// first and the rest is read the old way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bh {

// Recording file names are kept in 20 bytes: 19 characters and a zero.
inline constexpr std::size_t PLAY_NAME_MAX = 19;

struct CommandLine {
    enum class Action { Run, Help, Version, Batch, Error };
    Action action = Action::Run;
    std::string error;                 // for Action::Error: one line, no newline
    bool show_usage = false;           // for Action::Error: a mistaken option
    std::string play_file_name;        // non-empty: playback requested
    bool headless = false;
    std::uint64_t ticks = 0;           // 0: no limit
    std::optional<std::uint32_t> seed;
    std::string screenshot;            // headless: PNG written at exit
    bool no_title = false;
    std::string open_unit;             // a unit whose window opens after start-up
    bool quit_after_playback = false;  // end as Quit does once playback stops
    bool fullscreen = false;
    std::uint64_t monkey = 0;          // headless: feed this many random input events
    int scale = 0;                     // 0: as large as fits
    bool player_folder = false;        // keep the player's files in the player's data folder
    std::vector<std::string> batch_args;  // everything after --batch
};

CommandLine parse_command_line(int argc, const char* const* argv);

// The short usage text for --help and for mistakes.
const char* usage_text();

}  // namespace bh
