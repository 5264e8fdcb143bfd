// Challenges in the game: File > Challenges, the Goals window, the verdict
// told once, and the best scores kept in "barhav.scr".
#pragma once

#include <string>
#include <vector>

namespace bh {

// File > Challenges: the shipped challenges with their state (new, failed,
// passed and the best score); picking one asks before the refinery is thrown
// away, starts it and opens the Goals window.
void challenges_menu();
// The Goals window of the running challenge (nothing when none runs).
void goals_window_open();
// Ends the running challenge (another scenario is loaded): the game's own
// market again.
void challenge_play_stop();
// Forgets the running challenge and its Goals window, which a reset of the
// windows has freed (tests, a fresh start in the same process).
void challenge_play_reset();
// Called after every history sample: the day's events, the Goals window's
// redraw and, once, the verdict.
void challenge_play_sampled();
// Whether a challenge runs, and its title.
bool challenge_playing();
// A challenge's name goes into a file name: letters, digits and "-" only.
bool challenge_name_ok(const std::string& name);
// The challenges in the data folders ("NAME.chl"), by name; the first folder
// that holds a name gives it.
std::vector<std::string> shipped_challenge_names();
// The scores file: "NAME passed SCORE" or "NAME failed", a line each.
inline constexpr const char* SCORES_FILE = "barhav.scr";
// The state the list shows for a challenge: "new", "failed" or "passed N".
std::string challenge_state(const std::string& name);
// Keeps a verdict in the scores file: the best passed score stays, a fail
// after a pass changes nothing. A write that fails is told once (a notice).
void challenge_keep_score(const std::string& name, bool passed, int score);

}  // namespace bh
