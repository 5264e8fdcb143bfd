// Treating and utility units: the three hydrofiners, the sulfur, asphalt and
// hydrogen plants, the H2 compressor, the LCO and residuum manifolds, and the
// tank's own step and automatic flow.
//
// Hydrogen runs against the material: each consumer sets the flow on its
// hydrogen input, the compressor asks the hydrogen plant for what the reformer
// does not cover, and the hydrogen plant makes exactly what it is asked for.
#include "units/unit_io.h"
#include "units/unit_routines.h"
#include "units/yields.h"

namespace bh {

void jet_hydrofiner_process(Ref<Unit> u) {
    const double f = port_flow(u, 0);
    set_throughput(u, f);
    set_yields(u, JET_HYDROFINER_YIELDS, f);
}

void diesel_hydrofiner_process(Ref<Unit> u) {
    const double f = port_flow(u, 0) + port_flow(u, 2);
    set_throughput(u, f);
    set_yields(u, DIESEL_HYDROFINER_YIELDS, f);
}

void fcc_feed_hydrofiner_process(Ref<Unit> u) {
    const double f = port_flow(u, 1);
    set_throughput(u, f);
    set_yields(u, FCC_FEED_HYDROFINER_YIELDS, f);
}

double sulfur_tons_per_day(double crude_feed, double api_gravity, double sulfur_fraction) {
    // An API gravity of -131.5 (only a scenario file can hold one) has no
    // density: no sulfur rather than a division by zero.
    const double degrees = api_gravity + 131.5;
    if (degrees == 0) return 0;
    const double density = 1179.8874 / degrees - 0.0101578;  // lb per gallon
    const double factor = 0.5 * (density * sulfur_fraction);
    return crude_feed * (42 * factor) / 2000;  // 42 gallons a barrel, 2000 lb a ton
}

void sulfur_plant_process(Ref<Unit> u) {
    // The sulfur is reckoned from the crude being run, not from the sour gas
    // and water that arrive: the gravity of the crude now charged, the sulfur
    // of the crude chosen for the next purchase.
    const Ref<Unit> crude_unit = refinery_unit_ref(UREF_CRUDE_UNIT);
    const double c = crude_unit ? port_flow(crude_unit, 0) : 0.0;
    const Material* crude = refinery_crude();
    const Material* next = refinery_next_crude();
    double sulfur = 0;
    if (crude != nullptr && next != nullptr)
        sulfur = sulfur_tons_per_day(c, crude->api_gravity, next->sulfur);
    set_port_flow(u, 12, sulfur);
    set_throughput(u, c);
}

void asphalt_plant_process(Ref<Unit> u) {
    const double f = port_flow(u, 0);
    set_throughput(u, f);
    set_port_flow(u, 1, f);
}

void hydrogen_plant_process(Ref<Unit> u) {
    set_port_flow(u, 1, port_demand(u, 1));
    set_port_demand(u, 0, port_flow(u, 1) / HYDROGEN_PER_NATURAL_GAS);  // natural gas asked for
    set_throughput(u, port_flow(u, 0));
}

void h2_compressor_process(Ref<Unit> u) {
    // What the consumers take less what the reformer sends. Nothing keeps it
    // from going negative when the reformer makes more than is used.
    const double taken = port_flow(u, 2) + port_flow(u, 3) + port_flow(u, 4) + port_flow(u, 5);
    set_port_demand(u, 0, taken - port_flow(u, 1));
}

void lco_manifold_process(Ref<Unit> u) {
    const double f = port_flow(u, 0);
    set_throughput(u, f);
    const double t = port_flow(u, 1) + port_flow(u, 2) + port_flow(u, 3);
    for (int p = 1; p <= 3; ++p) {
        // Keep the outlets' current proportions; with none yet, split evenly.
        set_port_flow(u, p, t > 0 ? port_flow(u, p) * (f / t) : f / 3);
    }
}

void residuum_manifold_process(Ref<Unit> u) {
    double r1 = 1;
    double r2 = 0;
    const double f = port_flow(u, 0);
    set_throughput(u, f);
    const double d = port_demand(u, 1) + port_demand(u, 2);
    if (f > 0 && d > 0) {
        r1 = port_demand(u, 1) / d;
        r2 = port_demand(u, 2) / d;
    }
    set_port_flow(u, 1, f * r1);
    set_port_demand(u, 1, f * r1);
    set_port_flow(u, 2, f * r2);
    set_port_demand(u, 2, f * r2);
}

void tank_process(Ref<Unit> u) {
    set_throughput(u, 0);
    double inflow = 0;
    const int n = port_count(u);
    for (int p = 0; p < n; ++p) {
        // A gap in the ports ends the step: the inputs after it are not
        // counted and nothing is passed on.
        if (!port_connected(u, p)) return;
        if (port_flags(u, p) & PF_IN) {
            inflow += port_flow(u, p);
            set_throughput(u, inflow);
        }
    }
    if (!(unit_flags(u) & UF_AUTOFLOW)) return;
    for (int p = 0; p < n; ++p) {
        const unsigned flags = port_flags(u, p);
        if ((flags & PF_OUT) && (flags & PF_PROPAGATE)) {
            set_port_demand(u, p, inflow);
            return;
        }
    }
}

void tank_autoflow(Ref<Unit> u, int on) {
    if (on) {
        unit_autoflow_on(u);
    } else {
        unit_autoflow_off(u);
    }
}

}  // namespace bh
