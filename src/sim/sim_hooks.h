// Call points from the simulation into the screens that show it.
//
// The unit windows' own redraw hook is `model_hooks().refresh_unit_windows`
// (sim/model.h).
//
// The simulation runs with or without a screen (the game, batch runs, tests).
// The windows that follow it install these routines when they exist; while a
// slot is null the simulation simply does not call out.
#pragma once

namespace bh {

struct SimHooks {
    // The simulated date and time changed: mark the menu bar's content (which
    // shows them) for redraw.
    void (*clock_changed)() = nullptr;
    // The "Tank Status" window: `show` creates it (or brings it to the front)
    // and then updates it; `update` closes it when the tank status list is
    // empty and otherwise marks it for a full repaint.
    void (*tank_status_show)() = nullptr;
    void (*tank_status_update)() = nullptr;
    // A unit window closed: the views that frame open units repaint.
    void (*unit_window_closed)() = nullptr;
    // The open unit windows were refreshed: the "Product Balance" report, when
    // it is open, marks its content for redraw.
    void (*product_balance_changed)() = nullptr;
};

SimHooks& sim_hooks();

// Redraws the changing parts of every open unit window (mode bit 1: flow and
// parameter bars, bit 2: tank fill gauges) and, when mode is non-zero, marks
// the "Product Balance" window's content for redraw if it is open. The unit
// windows install the routine as `model_hooks().refresh_unit_windows`; until
// they do, this does nothing.
void refresh_unit_windows(int mode);

}  // namespace bh
