#include "sim/tanks.h"

#include "sim/sim_hooks.h"
#include "store/store.h"

namespace bh {

namespace {

TankStatusList g_list;
std::uint32_t g_list_generation = 0;

void window_update();

// The entries name tanks of one scenario. Once the store has been emptied or
// loaded again they name nothing, so they are forgotten before any use, and
// the window that showed them closes.
TankStatusList& live_list() {
    if (g_list_generation != store().generation()) {
        const bool had_entries = g_list.count > 0;
        g_list = TankStatusList{};
        g_list_generation = store().generation();
        if (had_entries) window_update();
    }
    return g_list;
}

UnitParameter* fill_param(Ref<Unit> tank) {
    const std::span<UnitParameter> params = unit_params(tank);
    return params.empty() ? nullptr : &params[0];
}

void window_show() {
    if (sim_hooks().tank_status_show) sim_hooks().tank_status_show();
}

void window_update() {
    if (sim_hooks().tank_status_update) sim_hooks().tank_status_update();
}

void alarm(Ref<Unit> tank, int status) {
    if (sim_hooks().tank_alarm) sim_hooks().tank_alarm(tank, status);
}

void emergency(int status) {
    if (status == TANK_OVERFLOW && sim_hooks().tank_emergency) sim_hooks().tank_emergency();
}

}  // namespace

void tank_buy(Ref<Unit> tank) {
    if (RefineryRecord* root = the_refinery(); root && tank == root->tank_refs[TREF_CRUDE])
        root->crude = root->next_crude;
    if (UnitParameter* fill = fill_param(tank)) fill->value = fill->high;
}

void tank_sell(Ref<Unit> tank) {
    if (UnitParameter* fill = fill_param(tank)) fill->value = fill->low;
}

const TankStatusList& tank_status_list() { return live_list(); }

void tank_status_reset() {
    g_list = TankStatusList{};
    g_list_generation = store().generation();
    window_update();
}

void tank_status_set(Ref<Unit> tank, int status) {
    live_list();
    for (int i = 0; i < g_list.count; ++i) {
        TankStatusEntry& e = g_list.entries[i];
        if (!(e.tank == tank)) continue;
        if (e.status == status) return;
        if (status == TANK_NORMAL) {
            for (int j = i + 1; j < g_list.count; ++j) g_list.entries[j - 1] = g_list.entries[j];
            --g_list.count;
            g_list.entries[g_list.count] = TankStatusEntry{};
            window_update();
        } else {
            e.status = static_cast<std::int16_t>(status);
            alarm(tank, status);
            window_show();
            emergency(status);
        }
        return;
    }
    if (status == TANK_NORMAL) return;
    // A full list takes no more: the tank is reported again at the next step.
    if (g_list.count >= TANK_STATUS_PLACES) return;
    g_list.entries[g_list.count++] = TankStatusEntry{static_cast<std::int16_t>(status), tank};
    alarm(tank, status);
    window_show();
    emergency(status);
}

}  // namespace bh
