// The menu bar along the top of the screen: five menu titles, the recording
// status box and the simulated date and time. It is the content of
// screen_window; its handler opens the pull-down menus and carries out their
// commands.
#pragma once

#include <string>

#include "system/keys.h"
#include "ui/window.h"

namespace bh {

int menu_bar_handler(Window* w, int message, int a, int b);

// Start-up: external events off, animation on, sound on, speed Normal, not
// paused, autosave on.
void menu_defaults();

// The cash and the day's profit as the status box shows them while it shows
// nothing else: "$10.0M +412k/d" ("/d" left off when the line would run into
// the clock).
std::string money_line(double cash, double profit);
// The clock moved on: the date and time on the bar are redrawn.
void menu_bar_clock_changed();
// The clock paused itself at the date the speed list chose: the menu's pause
// flag follows, and " Pause " shows pressed.
void menu_bar_clock_stopped();
// What a still pointer at screen point (x, y) of the menu bar is told: over
// the clock, the full date and the speed ("Wednesday, 1 January 1992; Normal
// speed"); elsewhere "".
std::string menu_bar_tip(int x, int y);

// The window's close request: ends the game, asking first as Quit does when
// autosave is off and the refinery changed since it was saved; a second
// request while it asks ends it.
void window_close_request();

// The About window, modal.
void about_box();

// File > Save: closes the unit windows and writes the scenario in play
// ("barhav.dat" under the first rules, or when none is); a failed write is
// reported and the old file stays. Under today's rules the status box then
// says "Saved NAME".
void save_scenario();

// Under today's rules the status box shows `text` (at most its width, 14
// characters) in place of the cash for STATUS_NOTE_TICKS timer ticks, until
// the bar is next redrawn after them.
inline constexpr int STATUS_NOTE_TICKS = 55;  // about three seconds
void menu_status_note(const std::string& text);
// The note shown now, or "" (tests).
std::string menu_status_note_shown();
void menu_status_note_reset();  // tests

}  // namespace bh
