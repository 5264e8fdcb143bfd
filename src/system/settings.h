// The player's settings: choices the game remembers from one start to the next
// (a window's chosen span, the display's scale, the scenario last saved).
//
// They live in "barhav.opt" in the player's folder, one `key=value` a line
// under a first line naming the format. A playback must look the same on
// every machine, so while one runs the settings are frozen: every read gives
// the caller's fallback and nothing is written. A damaged file is put aside
// as "barhav.opt.bad" at the next write, never read as half-true values.
#pragma once

#include <string>
#include <string_view>

namespace bh {

inline constexpr const char* SETTINGS_FILE = "barhav.opt";

// Reads `file` (SETTINGS_FILE from the start-up step). A missing file is no
// problem: every setting takes its fallback. A damaged one is refused whole,
// with `problem` saying why, and every setting takes its fallback.
bool settings_load(const std::string& file, std::string* problem = nullptr);

// The value under `key`, or `fallback` when there is none or the settings are
// frozen. setting_int also answers the fallback for a value that is not a
// whole number from `lo` to `hi`.
std::string setting_text(std::string_view key, std::string_view fallback);
int setting_int(std::string_view key, int fallback, int lo, int hi);

// Keeps `value` under `key` and writes the file at once when it changed (the
// settings change at a player's click, seldom). Keys are letters, digits,
// '.', '_' and '-'; values are one line of printable text: anything else is
// refused (false). A failed write is told once through the notice queue.
// Frozen settings take nothing.
bool setting_put(std::string_view key, std::string_view value);
bool setting_put_int(std::string_view key, int value);

// A playback freezes the settings while it runs.
void settings_freeze(bool frozen);
bool settings_frozen();

// Forgets every setting and the file's name, unfreezes (tests).
void settings_reset();

}  // namespace bh
