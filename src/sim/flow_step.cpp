#include "sim/flow_step.h"

#include <cmath>
#include <cstdint>

#include "system/trace.h"
#include "sim/model.h"
#include "sim/sim_hooks.h"
#include "sim/tanks.h"

namespace bh {

namespace {


// A flow as the trace lines print it: truncated towards zero to a 32-bit
// integer (clamped, so that a wild value cannot overflow the conversion).
std::int32_t trace_long(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<std::int32_t>(v);
}

const char* port_material_name(const Port* port) {
    if (port == nullptr) return "";
    const Material* m = get(port->material);
    return m != nullptr ? text(m->name) : "";
}

// The elements of an array object. The step runs for every tank many times a
// simulated day, so it reads the store directly rather than through the
// general helpers.
template <typename T>
std::span<T> elements(ObjectStore& st, Ref<T> r) {
    if (!r) return {};
    return std::span<T>(st.get(r), st.header_of(r.off)->count);
}

// One tank's share of the step. Answers whether a flow changed.
bool tank_step(ObjectStore& st, Ref<Unit> tank, std::int16_t seconds) {
    Unit* u = st.get(tank);
    const std::span<UnitParameter> params = elements(st, u->params);
    if (params.empty()) return false;
    UnitParameter& fill = params[0];
    const TextRef name_ref = u->name;
    const char* name = name_ref ? st.get(name_ref) : "";
    bool changed = false;

    double inflow = 0;
    double outflow = 0;
    Port* last_out = nullptr;
    for (Port& port : elements(st, u->ports)) {
        if (!port.stream) continue;
        Stream* s = st.get(port.stream);
        if (port.flags & PF_IN) {
            inflow += s->flow;
            continue;
        }
        const double dflow = s->dflow;
        if (s->flow > dflow) {
            s->flow = dflow;
            trace('d', "set down flow=dflow: unit %s, port %s = %ld\r\n", name,
                  port_material_name(&port), trace_long(dflow));
            changed = true;
        }
        outflow += dflow;
        last_out = &port;
    }

    const double low = fill.low;
    const double high = fill.high;
    const double level = fill.value;
    const double delta = seconds * (inflow - outflow) / 86400.0f;
    const double next = level + delta;
    if (next > low) fill.flags = static_cast<std::uint16_t>(fill.flags | PRM_FILLED);

    Stream* out = last_out != nullptr ? st.get(last_out->stream) : nullptr;
    if (next < 0 || ((fill.flags & PRM_FILLED) && next < low)) {
        if (high == 0) {
            // A tank without capacity is an unlimited source: it always
            // delivers what is asked of it.
            if (out != nullptr) out->flow = out->dflow;
        } else if (u->flags & UF_AUTOBUY) {
            trace('d', "buy: unit %s\r\n", name);
            if (last_out != nullptr) trace('d', "port %s\r\n", port_material_name(last_out));
            tank_buy(tank);
            fill.value = fill.value + delta;
            changed = true;
        } else {
            tank_status_set(tank, TANK_EMPTY);
            if (out != nullptr && out->flow != inflow) {
                // It cannot deliver more than arrives.
                out->flow = inflow;
                trace('d', "match input: unit %s, ", name);
                trace('d', "port %s = %ld\r\n", port_material_name(last_out), trace_long(inflow));
                changed = true;
            }
        }
    } else if (next > high) {
        if (u->flags & UF_AUTOSELL) {
            trace('d', "sell: unit %s\r\n", name);
            if (last_out != nullptr) trace('d', "port %s\r\n", port_material_name(last_out));
            tank_sell(tank);
            fill.value = fill.value + delta;
            changed = true;
        } else {
            // The excess is lost; the level stays where it was.
            tank_status_set(tank, TANK_OVERFLOW);
        }
    } else {
        if (out != nullptr && out->flow < out->dflow) {
            out->flow = out->dflow;
            trace('d', "set flow=dflow: unit %s, \r\n", name);
            trace('d', "port %s = %ld\r\n", port_material_name(last_out), trace_long(out->dflow));
            changed = true;
        }
        fill.value = next;
        tank_status_set(tank, TANK_NORMAL);
    }
    return changed;
}

}  // namespace

bool flow_step(std::int16_t seconds) {
    const RefineryRecord* root = the_refinery();
    if (root == nullptr) return false;
    ObjectStore& st = store();
    bool changed = false;
    for (Ref<Unit> unit = root->units; unit; unit = st.get(unit)->next) {
        if (st.get(unit)->kind != KIND_TANK) continue;
        if (tank_step(st, unit, seconds)) changed = true;
    }
    if (changed) {
        network_evaluate();
        refresh_unit_windows(REFRESH_ALL);
    } else {
        refresh_unit_windows(REFRESH_GAUGES);
    }
    return changed;
}

}  // namespace bh
