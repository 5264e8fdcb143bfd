// Start-up, the title wait and the main loop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bh {

inline constexpr std::size_t MIN_FREE_MEMORY = 230400;
// With playback running the title goes away by itself at the 92nd tick (about
// five seconds).
inline constexpr int TITLE_PLAYBACK_TICKS = 92;

struct StartOptions {
    std::string play_file_name;  // non-empty: playback requested
    std::optional<std::uint32_t> seed;
    bool show_title = true;
    std::uint64_t tick_limit = 0;  // 0: none
    std::string open_unit;         // non-empty: open this unit's window after start-up
    bool quit_after_playback = false;  // end as Quit does once playback has stopped
    // Whether a start with no scenario of the player's own shows the
    // getting-started note (the game in a window does).
    bool first_start_note = false;
    int scale = 0;            // the window's scale for this run (0: the remembered one)
    bool fullscreen = false;  // full screen for this run
};

// Brings the machine into the program's state, then runs the main loop. Never
// returns: the program ends through fatal_error.
[[noreturn]] void run_program(const StartOptions& options);

// The title wait: until a left-button press, a key, or (with playback) the
// 92nd tick. Answers whether the key was T, which asks for the tour (only
// when nothing plays already).
bool title_wait(bool playback);

// The tour a new player can watch: a recording shipped with the data files.
inline constexpr const char* TOUR_FILE = "tour.rec";

// One turn of the main loop (repaint, then one event).
void main_loop_turn();

}  // namespace bh
