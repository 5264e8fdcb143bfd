/*
 * Hands the simulation's change notices to the slots of one shared table. Between hold and release
 * they are gathered in the variables below and reach the screens as one.
 */
#include "sim/sim_hooks.h"

namespace bh {

SimHooks& sim_hooks() {
    static SimHooks hooks;
    return hooks;
}

namespace {
bool g_held = false;
int g_held_mode = -1;  // -1 nothing gathered
bool g_held_clock = false;
}  // namespace

void notify_clock_changed() {
    if (g_held) g_held_clock = true;
    else if (sim_hooks().clock_changed) sim_hooks().clock_changed();
}

void refresh_unit_windows(int mode) {
    if (g_held) {
        // REFRESH_BARS then REFRESH_GAUGES gives 1 | 2 = 3.
        g_held_mode = g_held_mode < 0 ? mode : (g_held_mode | mode);
        return;
    }
    if (sim_hooks().refresh_unit_windows) sim_hooks().refresh_unit_windows(mode);
}

void refresh_hold() {
    if (g_held) return;
    g_held = true;
    g_held_mode = -1;
    g_held_clock = false;
}

void refresh_release() {
    if (!g_held) return;
    // Cleared first, or the calls below would only be gathered again.
    g_held = false;
    if (g_held_mode >= 0) refresh_unit_windows(g_held_mode);
    if (g_held_clock) notify_clock_changed();
}

}  // namespace bh
