// Conversion units: FCC unit, hydrocracker, alkylation plant and catalytic
// reformer. Each reads the flows on its inputs and writes its products; the
// yields are fixed volume fractions of the feed except for the reformer,
// whose yields follow its severity.
#include <cmath>

#include "units/unit_io.h"
#include "units/unit_routines.h"
#include "units/yields.h"

namespace bh {

void set_yields(Ref<Unit> u, std::span<const PortYield> table, double f) {
    for (const PortYield& y : table) set_port_flow(u, y.port, yield_flow(y, f));
}

void fcc_unit_process(Ref<Unit> u) {
    const double f = port_flow(u, 0);
    set_throughput(u, f);
    set_yields(u, FCC_YIELDS, f);
}

void hydrocracker_process(Ref<Unit> u) {
    const double f = port_flow(u, 0) + port_flow(u, 1);
    set_throughput(u, f);
    set_yields(u, HYDROCRACKER_YIELDS, f);
}

void alkylation_plant_process(Ref<Unit> u) {
    const double q0 = port_flow(u, 0);
    const double q1 = port_flow(u, 1);
    const double q2 = port_flow(u, 2);
    const double q3 = port_flow(u, 3);
    // The four C3-C4 feeds differ in composition; A, B and C are the parts
    // that pass through to C3, C4 and against the iC4 demand, D and E the
    // olefins that only the FCC's feed (port 3) carries.
    const AlkylationYields& y = ALKYLATION_YIELDS;
    const double a = y.a[0] * q0 + y.a[1] * q1 + y.a[2] * q2 + y.a[3] * q3;
    const double b = y.b[0] * q0 + y.b[1] * q1 + y.b[2] * q2 + y.b[3] * q3;
    const double c = y.c[0] * q0 + y.c[1] * q1 + y.c[2] * q2 + y.c[3] * q3;
    const double d = y.d * q3;
    const double e = y.e * q3;
    double ic4 = y.ic4_per_d * d + y.ic4_per_e * e - c;
    set_port_demand(u, 4, ic4);
    set_port_flow(u, 5, y.c3_per_d * d + a);
    double c4 = y.c4_per_e * e + b;
    set_port_flow(u, 7, y.alkylate_per_d * d + y.alkylate_per_e * e);
    if (ic4 < 0) {
        // More isobutane in the feed than the olefins can take: the surplus
        // leaves with the C4 product and nothing is bought.
        c4 -= ic4;
        ic4 = 0;
        set_port_demand(u, 4, ic4);
    }
    set_port_flow(u, 6, c4);
    set_throughput(u, q0 + q1 + q2 + q3 + port_flow(u, 4));
}

ReformerYields reformer_yields(double s) {
    ReformerYields y{};
    y.reformate = 0.005902778 * std::pow(s, 3) - 1.793452 * std::pow(s, 2) + 179.57044 * s -
                  5849.481;
    y.hydrogen = 0.0039352 * std::pow(s, 3) - 1.07688 * std::pow(s, 2) + 98.42493 * s - 3002.249;
    const double x = s - 90;
    y.light_ends = std::exp(5.927e-05 * std::pow(x, 4) + 0.002106 * std::pow(x, 2) + 0.01275 * x +
                            1.598);
    return y;
}

void catalytic_reformer_process(Ref<Unit> u) {
    const double s = param_value(u, 0);
    // Every blend that uses reformate sees the octane of the current severity.
    if (Material* reformate = port_material(u, 4)) reformate->octane = s;
    const double f = port_flow(u, 0) + port_flow(u, 1);
    set_throughput(u, f);
    const ReformerYields y = reformer_yields(s);
    set_port_flow(u, 4, f * y.reformate / 100);
    set_port_flow(u, 2, f * y.hydrogen / 100);
    set_port_flow(u, 3, f * y.light_ends / 100);
    set_yields(u, REFORMER_FIXED_YIELDS, f);
}

}  // namespace bh
