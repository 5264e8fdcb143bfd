// Small accessors through which the process models read and write the
// refinery records. A port's flow and demand are the `flow` and `dflow` of
// the stream on it; an unconnected or missing port reads as 0 and ignores
// writes, so a model never follows a null reference.
#pragma once

#include <cstdint>

#include "sim/model.h"

namespace bh {

inline Port* unit_port(Ref<Unit> u, int p) {
    const std::span<Port> ports = unit_ports(u);
    return p >= 0 && static_cast<std::size_t>(p) < ports.size() ? &ports[static_cast<std::size_t>(p)]
                                                                : nullptr;
}
inline int port_count(Ref<Unit> u) { return static_cast<int>(unit_ports(u).size()); }
inline Stream* port_stream(Ref<Unit> u, int p) {
    const Port* port = unit_port(u, p);
    return port != nullptr && port->stream ? get(port->stream) : nullptr;
}
inline bool port_connected(Ref<Unit> u, int p) { return port_stream(u, p) != nullptr; }
inline std::uint16_t port_flags(Ref<Unit> u, int p) {
    const Port* port = unit_port(u, p);
    return port != nullptr ? port->flags : 0;
}
inline void set_port_flag(Ref<Unit> u, int p, std::uint16_t flag, bool on) {
    if (Port* port = unit_port(u, p))
        port->flags = static_cast<std::uint16_t>(on ? port->flags | flag : port->flags & ~flag);
}
inline Material* port_material(Ref<Unit> u, int p) {
    const Port* port = unit_port(u, p);
    return port != nullptr ? get(port->material) : nullptr;
}
// The unit that sends the stream on port p (null when unconnected).
inline Ref<Unit> port_source_unit(Ref<Unit> u, int p) {
    const Stream* s = port_stream(u, p);
    return s != nullptr ? s->source : Ref<Unit>::null();
}

inline double port_flow(Ref<Unit> u, int p) {
    const Stream* s = port_stream(u, p);
    return s != nullptr ? s->flow : 0.0;
}
inline void set_port_flow(Ref<Unit> u, int p, double v) {
    if (Stream* s = port_stream(u, p)) s->flow = v;
}
inline double port_demand(Ref<Unit> u, int p) {
    const Stream* s = port_stream(u, p);
    return s != nullptr ? s->dflow : 0.0;
}
inline void set_port_demand(Ref<Unit> u, int p, double v) {
    if (Stream* s = port_stream(u, p)) s->dflow = v;
}

inline double throughput(Ref<Unit> u) { return get(u)->throughput; }
inline void set_throughput(Ref<Unit> u, double v) { get(u)->throughput = v; }
inline std::uint16_t unit_flags(Ref<Unit> u) { return get(u)->flags; }
inline void set_unit_flag(Ref<Unit> u, std::uint16_t flag, bool on) {
    Unit* unit = get(u);
    unit->flags = static_cast<std::uint16_t>(on ? unit->flags | flag : unit->flags & ~flag);
}

inline UnitParameter* unit_param(Ref<Unit> u, int i) {
    const std::span<UnitParameter> params = unit_params(u);
    return i >= 0 && static_cast<std::size_t>(i) < params.size()
               ? &params[static_cast<std::size_t>(i)]
               : nullptr;
}
inline double param_value(Ref<Unit> u, int i) {
    const UnitParameter* p = unit_param(u, i);
    return p != nullptr ? p->value : 0.0;
}
inline void set_param_value(Ref<Unit> u, int i, double v) {
    if (UnitParameter* p = unit_param(u, i)) p->value = v;
}
inline double param_low(Ref<Unit> u, int i) {
    const UnitParameter* p = unit_param(u, i);
    return p != nullptr ? p->low : 0.0;
}
inline void set_param_low(Ref<Unit> u, int i, double v) {
    if (UnitParameter* p = unit_param(u, i)) p->low = v;
}
inline void set_param_high(Ref<Unit> u, int i, double v) {
    if (UnitParameter* p = unit_param(u, i)) p->high = v;
}

// The crude now charged to the crude unit, and the one the next crude
// purchase brings (null when there is no refinery or none is set).
inline Material* refinery_crude() {
    const RefineryRecord* root = the_refinery();
    return root != nullptr ? get(root->crude) : nullptr;
}
inline Material* refinery_next_crude() {
    const RefineryRecord* root = the_refinery();
    return root != nullptr ? get(root->next_crude) : nullptr;
}
// One of the root's fixed unit references (UREF_*).
inline Ref<Unit> refinery_unit_ref(int i) {
    const RefineryRecord* root = the_refinery();
    return root != nullptr ? root->unit_refs[i] : Ref<Unit>::null();
}

// The share of component `entry` in the working recipe (0 when absent).
double working_recipe_fraction(int entry);
void set_working_recipe_fraction(int entry, double share);

}  // namespace bh
