// The data-flow evaluation of the refinery network.
#include "system/trace.h"
#include "sim/model.h"

namespace bh {

namespace {

void mark_run(Ref<Unit> unit) {
    Unit* u = get(unit);
    u->flags = static_cast<std::uint16_t>(u->flags | UF_EVALUATED);
    for (Port& p : unit_ports(unit)) {
        p.flags = static_cast<std::uint16_t>(p.flags | PF_READY);
        if (p.flags & PF_PROPAGATE) port_mark_far_ready(&p);
    }
}

}  // namespace

void port_mark_far_ready(const Port* port) {
    if (!port || !port->stream) return;
    const Stream* s = get(port->stream);
    const Ref<Unit> other = (port->flags & PF_IN) ? s->source : s->dest;
    for (Port& p : unit_ports(other))
        if (p.stream == port->stream) p.flags = static_cast<std::uint16_t>(p.flags | PF_READY);
}

int network_evaluate() {
    const RefineryRecord* root = the_refinery();
    if (!root) return 0;

    for (Ref<Unit> unit = root->units; unit; unit = get(unit)->next) {
        Unit* u = get(unit);
        u->flags = static_cast<std::uint16_t>(u->flags & ~UF_EVALUATED);
        for (Port& p : unit_ports(unit)) {
            p.flags = static_cast<std::uint16_t>(p.flags & ~PF_READY);
            // Unconnected ports are always ready.
            if (!p.stream) p.flags = static_cast<std::uint16_t>(p.flags | PF_READY);
        }
    }

    for (Ref<Unit> unit = root->units; unit; unit = get(unit)->next) {
        const UnitType* row = unit_type_of(unit);
        if (get(unit)->unit_type == UT_NONE || !row || !row->process) mark_run(unit);
    }

    int passes = 0;
    for (;;) {
        ++passes;
        bool blocked = false;
        bool progress = false;
        for (Ref<Unit> unit = root->units; unit; unit = get(unit)->next) {
            if (get(unit)->flags & UF_EVALUATED) continue;
            bool waits = false;
            for (const Port& p : unit_ports(unit)) {
                if (!(p.flags & PF_READY) && (p.flags & PF_WAIT)) {
                    waits = true;
                    break;
                }
            }
            if (waits) {
                blocked = true;
                continue;
            }
            // The process routine may not rewire the network, so the row
            // found above still holds.
            if (const UnitType* row = unit_type_of(unit); row && row->process) row->process(unit);
            mark_run(unit);
            progress = true;
        }
        if (!blocked) break;
        // A unit waiting on a port that can never become ready would make the
        // evaluation pass forever: stop once a pass runs nothing.
        if (!progress) {
            trace('d', "network_evaluate: stuck after %d passes\r\n", passes);
            break;
        }
    }
    return passes;
}

}  // namespace bh
