// Tanks and the market: buying fills a tank, selling empties it to its low
// level, and the tank status list names the tanks that ran empty or over
// without automatic buying or selling (shown by the "Tank Status" window).
#pragma once

#include <cstdint>

#include "sim/model.h"

namespace bh {

// Tank status codes.
inline constexpr int TANK_NORMAL = 0;
inline constexpr int TANK_EMPTY = 1;
inline constexpr int TANK_OVERFLOW = 2;

// Fills the tank to capacity. Buying the Crude Tank also makes the crude
// chosen for the next purchase the crude now charged.
void tank_buy(Ref<Unit> tank);
// Empties the tank to its low level.
void tank_sell(Ref<Unit> tank);

// Records a tank's status (TANK_*): a tank that is not normal is listed once;
// a tank back to normal leaves the list. Shows or updates the "Tank Status"
// window through `sim_hooks()`.
void tank_status_set(Ref<Unit> tank, int status);

// The tank status list: room for 20 tanks, each listed at most once, in the
// order they were reported. When every place is taken a further tank is not
// listed; the flow step reports it again at every step, so it is listed as
// soon as a place is free.
inline constexpr int TANK_STATUS_PLACES = 20;
struct TankStatusEntry {
    std::int16_t status;  // TANK_EMPTY or TANK_OVERFLOW
    Ref<Unit> tank;
};
struct TankStatusList {
    int count = 0;
    TankStatusEntry entries[TANK_STATUS_PLACES] = {};
};
const TankStatusList& tank_status_list();

// Empties the list (and lets the window close). The list also forgets its
// entries by itself once the store is emptied or loaded (a new scenario or a
// load), since they name tanks of the scenario that was replaced.
void tank_status_reset();

}  // namespace bh
