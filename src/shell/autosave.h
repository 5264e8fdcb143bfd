// Autosave: the running scenario is written to an autosave file at every
// simulated midnight and on every way out of the program (Quit, Ctrl-X, a
// tick limit, a fatal error that leaves the scenario sound), so an afternoon's
// work survives a forgotten Save. The file is never "barhav.dat" and never a
// file the player named; its short description says it is an autosave and of
// which simulated moment, and Load Old lists the autosaves after the player's
// own scenarios, newest first.
//
// Autosaves rotate through AUTOSAVE_SLOTS files, the oldest replaced first,
// and a session never writes the slot that was newest when it started: the
// last play of the session before (which start-up offers back when it is
// newer than the scenario loaded) survives this one, however long it runs,
// and this session still keeps its previous autosave while it writes the
// next. Three slots are the fewest that give both.
//
// While a recording plays (the tour, Ctrl-P, -P) nothing is written: the
// refinery then is the recording's, not the player's.
//
// Options > Autosave turns it off. A failed autosave is told once on the
// screen, not every night, until an autosave succeeds again.
#pragma once

#include <string>
#include <vector>

namespace bh {

inline constexpr const char* AUTOSAVE_FILE = "autosave.dat";  // the first slot
inline constexpr int AUTOSAVE_SLOTS = 3;

// The file of slot `slot` (0 to AUTOSAVE_SLOTS - 1): "autosave.dat",
// "autosave2.dat", "autosave3.dat".
std::string autosave_slot_file(int slot);
// Whether `file` (a name in the current folder, letter case ignored) is one
// of the autosave slots.
bool is_autosave_file(const std::string& file);
// The autosave slots that are there, newest written first.
std::vector<std::string> autosave_files_newest_first();
// The slot the next autosave writes.
std::string autosave_next_file();

// The short description an autosave made now carries:
// "Autosave of REFINE, Jan  2, 1992  12:00am" ("Autosave, ..." for a
// scenario without a name).
std::string autosave_summary();

// Writes the running scenario to the next autosave slot now, whatever the
// setting (but never while a recording plays). False, with the reason, when
// there is no sound scenario to write or the file could not be written (the
// slot's older file then stays as it was).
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

// The browser hides or leaves the page (a tab switched away, closed or
// reloaded): saves now when autosave is on, as at midnight (a failure is told
// once); nothing while a recording plays.
void autosave_page_hidden();

// On the way out (a shutdown hook): saves when autosave is on. A failure is
// told on standard error, since no screen is left to tell it on.
void autosave_at_exit();

// How long the last autosave took, in milliseconds (0 before the first).
double autosave_last_ms();

// Forgets the day seen and starts a session: the slot newest now is kept
// from this session's writes (start-up and tests).
void autosave_reset();

// Nothing more is written by autosave in this run (a run that only plays a
// recording back, on its way out).
void autosave_hold();

// At start-up, before the player has done anything: when the newest autosave
// holds play newer than `loaded_file` (written after it, or with no such
// file, and more than a simulated hour away from the loaded clock), asks
// whether to carry on from it. Answers whether it was loaded.
bool autosave_offer_newer(const std::string& loaded_file);

}  // namespace bh
