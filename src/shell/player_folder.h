// The player's own folder for a game started from the desktop, where the
// folder the launcher happens to start in is no place for saved games.
#pragma once

#include <string>

namespace bh {

// "$XDG_DATA_HOME/barrelhaven", or "$HOME/.local/share/barrelhaven" when
// XDG_DATA_HOME is unset, empty or not an absolute path. Empty when neither
// variable gives a folder.
std::string player_folder_path();

// Creates the player's folder (and the folders above it) when it is missing
// and makes it the current directory, so that scenarios, recordings, logs and
// screenshots are kept there. False, with `why` saying what went wrong, when
// it cannot.
bool enter_player_folder(std::string* why);

}  // namespace bh
