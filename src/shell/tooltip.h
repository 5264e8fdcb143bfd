// The name of what lies under a still pointer: after a short wait, a small
// white box below the pointer names the neighbour box the pointer rests on in
// a unit window ("Alkylation Plant" for ALK), or the unit whose picture it
// rests on in the edit view or the map; over the menu bar's clock it gives the
// full date and the speed, over a tank's gauge or its Tank Status line the
// tank's name and level. Any input takes it away.
#pragma once

#include <string>

namespace bh {

// Timer ticks the pointer must rest before the name shows (about half a second).
inline constexpr int TOOLTIP_DELAY_TICKS = 9;

// Each timer tick of the main loop: counts how long the pointer rests and
// shows or keeps the name.
void tooltip_tick();
// The main loop saw the pointer move: the wait for a rest begins.
void tooltip_pointer_moved();
// Before the main loop hands on a click, a key or the wheel: the name goes,
// and none shows until the pointer has moved again and rested.
void tooltip_input();
// Takes the name off the screen.
void tooltip_hide();
// The name shown, or "" (tests).
const std::string& tooltip_text();
// Forgets everything (start-up, tests).
void tooltip_reset();

}  // namespace bh
