// Autosave: the running scenario is written to "autosave.dat" at every
// simulated midnight and on every way out of the program (Quit, Ctrl-X, a
// tick limit, a fatal error that leaves the scenario sound), so an afternoon's
// work survives a forgotten Save. The file is never "barhav.dat" and never a
// file the player named; its short description says it is an autosave and of
// which simulated moment, and Load Old lists it like any scenario (last).
//
// Options > Autosave turns it off. A failed autosave is told once on the
// screen, not every night, until an autosave succeeds again.
#pragma once

#include <string>

namespace bh {

inline constexpr const char* AUTOSAVE_FILE = "autosave.dat";

// The short description an autosave made now carries:
// "Autosave of REFINE, Jan  2, 1992  12:00am" ("Autosave, ..." for a
// scenario without a name).
std::string autosave_summary();

// Writes the running scenario to autosave.dat now, whatever the setting.
// False, with the reason, when there is no sound scenario to write or the
// file could not be written (an older autosave.dat then stays as it was).
bool autosave_now(std::string* reason = nullptr);

// Timer ticks that pass at least between two midnight autosaves (about 20
// seconds). Every speed but Max takes longer than that over a simulated day;
// at Max, which passes six midnights a tick, a write every tick (tens of
// milliseconds once the history is long) would take a third of each tick.
inline constexpr int AUTOSAVE_SPACING_TICKS = 364;

// The main loop calls this after every clock tick: when the simulated day
// has changed since the last call, autosave is on, and the last midnight
// autosave is AUTOSAVE_SPACING_TICKS ticks old, the scenario is saved.
void autosave_after_tick();

// On the way out (a shutdown hook): saves when autosave is on. A failure is
// told on standard error, since no screen is left to tell it on.
void autosave_at_exit();

// How long the last autosave took, in milliseconds (0 before the first).
double autosave_last_ms();

// Forgets the day seen (start-up and tests).
void autosave_reset();

}  // namespace bh
