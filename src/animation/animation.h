// The moving plant: one animation tick, run by the main loop on every timer
// event, drives the tile animations (the traveller, the convoy, two sets of
// flickering spots), the two sprite vehicles and, while external events are
// on, the accidents.
//
// The tick counts timer events down from the speed choice; each time the
// count runs out it calls the six routines of the animation table (while the
// animation is on) and the routine of the event table (while external events
// are on). Nothing runs while the game is paused. None of this state is part
// of a scenario.
#pragma once

#include "views/views.h"

namespace bh {

struct Window;

// The tick reads the menus' settings (menu_settings(): speed choice, pause,
// animation and external-events flags); the commands below set and clear
// the animation and external-events flags themselves.

// Timer events left until the next animation step.
int anim_countdown();
// Set by a routine that drew into the map view's picture; cleared at every
// animation step.
extern int anim_changed;

void anim_tick();
// Options > Animation " Off": stops every routine of the animation table that
// can stop (the traveller and the convoy leave the picture, the vehicles are
// taken off) and clears the flag.
void anim_off();
// Refinery > External Events " On" and " Off".
void events_on();
void events_off();

// Start-up: the sprite files and the menu commands; then, after the menus'
// defaults, the tick's count from the speed choice.
void anim_install();
void anim_defaults();

// Keeps an XOR outline (the rectangle r, `thickness` pixels thick, drawn in
// w's current origin) intact while the square [x, x + size] × [y, y + size]
// is drawn over: called before and after the drawing, it takes the outline
// off when the square meets it and puts it back over the new pixels. A zero
// rectangle (no outline shown) is left alone.
void viewport_touch(Window* w, int x, int y, int size, int thickness, const ViewportRect& r);
// The same for the map view's outline of the edit view's area (its dashed
// XOR frame).
void viewport_outline_touch(int x, int y, int size);

// Every routine back to its start-up state, the sprites freed (tests).
void anim_reset();

}  // namespace bh
