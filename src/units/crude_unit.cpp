// Crude unit: splits the crude feed into eight straight-run cuts by the
// assay of the crude now charged, then moves volume between neighbouring cuts
// by the six adjustable cutpoints.
#include <algorithm>
#include <array>
#include <cmath>

#include "units/unit_io.h"
#include "units/unit_routines.h"

namespace bh {

// Nominal temperatures (°F) of boundaries 0..8; boundary k is the upper end
// of cut k, and cut k leaves on port k.
constexpr double kNominalCutpoint[9] = {0, 55, 175, 300, 550, 750, 850, 1000, 1200};

double cut_temperature(int k, double offset) {
    if (k < 1 || k > 7) return k <= 0 ? kNominalCutpoint[0] : kNominalCutpoint[8];
    const double s = offset * CUT_SHIFT_PER_PIXEL;
    const double t = kNominalCutpoint[k];
    return s < 0 ? t + s * (t - kNominalCutpoint[k - 1]) : t + s * (kNominalCutpoint[k + 1] - t);
}

void set_cut_offset(Ref<Unit> u, int k, double offset) {
    if (k < 2 || k > 7 || !std::isfinite(offset)) return;
    const double whole =
        std::clamp(std::round(offset), -double(CUT_OFFSET_MAX), double(CUT_OFFSET_MAX));
    set_param_value(u, k, whole);
}

std::array<double, 8> crude_cut_flows(const Material* crude, std::span<const double> offsets,
                                      double feed) {
    std::array<double, 8> cut{};
    if (crude == nullptr) return cut;
    const std::span<Fraction> assay = fractions_of(crude->assay);
    // A short assay leaves the missing cuts empty.
    for (std::size_t i = 0; i < 8; ++i) cut[i] = (i < assay.size() ? assay[i].fraction : 0.0) * feed;
    // Boundary k lies between cut k - 1 and cut k. Both neighbours' shifts
    // are taken from the unshifted cuts, then applied in boundary order, so a
    // middle cut can lose to both sides.
    double shift[9] = {};
    for (std::size_t k = 2; k <= 7; ++k) {
        const double s = (k < offsets.size() ? offsets[k] : 0.0) * CUT_SHIFT_PER_PIXEL;
        shift[k] = s < 0 ? s * cut[k - 1] : s * cut[k];
    }
    for (std::size_t k = 2; k <= 7; ++k) {
        cut[k - 1] = cut[k - 1] + shift[k];
        cut[k] = cut[k] - shift[k];
    }
    return cut;
}

void crude_unit_process(Ref<Unit> u) {
    const Material* crude = refinery_crude();
    if (crude == nullptr) return;  // nothing charged: the outputs keep their flows
    const double f = port_flow(u, 0);
    set_throughput(u, f);

    double offsets[9] = {};
    for (int k = 0; k <= 8; ++k) {
        offsets[k] = param_value(u, k);
        set_param_low(u, k, kNominalCutpoint[k]);
    }
    for (int k = 2; k <= 7; ++k) set_param_high(u, k, cut_temperature(k, offsets[k]));
    const std::array<double, 8> cut = crude_cut_flows(crude, offsets, f);
    for (std::size_t i = 0; i < 8; ++i) set_port_flow(u, static_cast<int>(i) + 1, cut[i]);
}

}  // namespace bh
