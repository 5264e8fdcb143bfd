// The one table through which the simulation tells the screens that show it
// what changed.
//
// The simulation runs with or without a screen (the game, batch runs, tests).
// The layers above fill the slots at start-up; while a slot is null the
// simulation simply does not call out.
#pragma once

#include "store/store.h"

namespace bh {

struct Unit;

// What a refresh of the open unit windows redraws (bits).
enum : int {
    REFRESH_NONE = 0,
    REFRESH_BARS = 1,    // flow and parameter bars, and what they drive
    REFRESH_GAUGES = 2,  // tank fill gauges
    REFRESH_ALL = REFRESH_BARS | REFRESH_GAUGES,
};

struct SimHooks {
    // Redraws the changing parts of the open unit windows (REFRESH_* bits) and
    // of whatever shows the same figures.
    void (*refresh_unit_windows)(int mode) = nullptr;
    // Finds the unit's picture on the plant's tile map and fills `map_rect`;
    // absent until the tile map is loaded (then units keep a zero map_rect).
    void (*locate_unit)(Ref<Unit> unit) = nullptr;
    // The simulated date and time changed: mark the menu bar's content (which
    // shows them) for redraw.
    void (*clock_changed)() = nullptr;
    // The "Tank Status" window: `show` creates it (or brings it to the front)
    // and then updates it; `update` closes it when the tank status list is
    // empty and otherwise marks it for a full repaint.
    void (*tank_status_show)() = nullptr;
    void (*tank_status_update)() = nullptr;
    // The history took a new sample (what plots it redraws).
    void (*history_changed)() = nullptr;
    // After it: the running challenge's day and goals follow the sample.
    void (*history_sampled)() = nullptr;
    // A tank turned to Emergency (it runs over): the alarm sounds.
    void (*tank_emergency)() = nullptr;
    // A unit caught fire (`burning` 1) and is shut down, or its fire is out
    // (0) and it runs again: the plant picture burns and the crew reports.
    void (*unit_fire)(Ref<Unit> unit, int burning, int days) = nullptr;
    // A tank was newly listed, or listed anew, as running over or empty (its
    // new status): the news list takes a line.
    void (*tank_alarm)(Ref<Unit> tank, int status) = nullptr;
};

SimHooks& sim_hooks();

// Calls the refresh slot when it is filled.
void refresh_unit_windows(int mode);

// Calls the clock_changed slot when it is filled.
void notify_clock_changed();

// Between hold and release the refreshes and clock changes are gathered, and
// release passes them on once (the modes of all of them together).
void refresh_hold();
void refresh_release();

}  // namespace bh
