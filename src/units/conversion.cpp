// Conversion units: FCC unit, hydrocracker, alkylation plant and catalytic
// reformer. Each reads the flows on its inputs and writes its products; the
// yields are fixed volume fractions of the feed except for the reformer,
// whose yields follow its severity.
#include <cmath>

#include "units/unit_io.h"
#include "units/unit_routines.h"

namespace bh {

// Sour water is made at a fixed rate per barrel per minute of the day, hence
// the × 24 × 60 factors below; products are multiplied left to right.

void fcc_unit_process(Ref<Unit> u) {
    const double f = port_flow(u, 0);
    set_throughput(u, f);
    set_port_flow(u, 1, 0.35 * f);
    set_port_flow(u, 2, 0.37 * f);
    set_port_flow(u, 3, 0.18 * f);
    set_port_flow(u, 4, 0.12 * f);
    set_port_flow(u, 5, 0.08 * f);
    set_port_flow(u, 6, 0.268 * f);
    set_port_flow(u, 7, f * 0.0013 * 24 * 60);
}

void hydrocracker_process(Ref<Unit> u) {
    const double f = port_flow(u, 0) + port_flow(u, 1);
    set_throughput(u, f);
    set_port_flow(u, 3, 0.1 * f);
    set_port_flow(u, 4, 0.21 * f);
    set_port_flow(u, 5, 0.73 * f);
    set_port_flow(u, 6, 0.08 * f);
    set_port_flow(u, 7, 0.09 * f);
    // 2500 standard cubic feet of hydrogen per barrel, in thousands.
    set_port_flow(u, 2, f * 2500 / 1000);
    set_port_flow(u, 8, 0.678 * f);
    set_port_flow(u, 9, f * 0.001 * 24 * 60);
}

void alkylation_plant_process(Ref<Unit> u) {
    const double q0 = port_flow(u, 0);
    const double q1 = port_flow(u, 1);
    const double q2 = port_flow(u, 2);
    const double q3 = port_flow(u, 3);
    // The four C3-C4 feeds differ in composition; A, B and C are the parts
    // that pass through to C3, C4 and against the iC4 demand, D and E the
    // olefins that only the FCC's feed (port 3) carries.
    const double a = 0.3 * q0 + 0.2 * q1 + 0.48 * q2 + 0.11 * q3;
    const double b = 0.4 * q0 + 0.6 * q1 + 0.15 * q2 + 0.08 * q3;
    const double c = 0.3 * q0 + 0.2 * q1 + 0.37 * q2 + 0.24 * q3;
    const double d = 0.26 * q3;
    const double e = 0.31 * q3;
    double ic4 = 1.6 * d + 1.2 * e - c;
    set_port_demand(u, 4, ic4);
    set_port_flow(u, 5, 0.3 * d + a);
    double c4 = 0.1 * e + b;
    set_port_flow(u, 7, 1.8 * d + 1.7 * e);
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
    set_port_flow(u, 5, 0.06 * f);
    set_port_flow(u, 6, f * 0.0005 * 24 * 60);
}

}  // namespace bh
