// Crude unit: splits the crude feed into eight straight-run cuts by the
// assay of the crude now charged, then moves volume between neighbouring cuts
// by the six adjustable cutpoints.
#include "units/unit_io.h"
#include "units/unit_routines.h"

namespace bh {

// Nominal temperatures (°F) of boundaries 0..8; boundary k is the upper end
// of cut k, and cut k leaves on port k.
constexpr double kNominalCutpoint[9] = {0, 55, 175, 300, 550, 750, 850, 1000, 1200};

void crude_unit_process(Ref<Unit> u) {
    const Material* crude = refinery_crude();
    if (crude == nullptr) return;  // nothing charged: the outputs keep their flows
    const double f = port_flow(u, 0);
    set_throughput(u, f);

    const std::span<Fraction> assay = fractions_of(crude->assay);
    for (std::size_t i = 0; i < 8; ++i) {
        // A short assay leaves the missing cuts empty.
        const double share = i < assay.size() ? assay[i].fraction : 0.0;
        set_port_flow(u, static_cast<int>(i) + 1, share * f);
    }
    for (int k = 0; k <= 8; ++k) set_param_low(u, k, kNominalCutpoint[k]);

    // Both neighbours' shifts are taken from the unshifted cuts, then applied
    // in boundary order, so a middle cut can lose to both sides.
    double shift[9] = {};
    for (int k = 2; k <= 7; ++k) {
        const double s = param_value(u, k) * 0.05;  // 5 % of a cut per pixel of offset
        const double t = param_low(u, k);
        if (s < 0) {
            set_param_high(u, k, t + s * (t - param_low(u, k - 1)));
            shift[k] = s * port_flow(u, k);
        } else {
            set_param_high(u, k, t + s * (param_low(u, k + 1) - t));
            shift[k] = s * port_flow(u, k + 1);
        }
    }
    for (int k = 2; k <= 7; ++k) {
        set_port_flow(u, k, port_flow(u, k) + shift[k]);
        set_port_flow(u, k + 1, port_flow(u, k + 1) - shift[k]);
    }
}

}  // namespace bh
