#include "units/blend_quality.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace bh {

namespace {

// Vapour pressures blend linearly on this power of the pressure; the
// second is (to four places) its reciprocal and turns the index back.
constexpr double RVP_BLEND_POWER = 1.156;
constexpr double RVP_INDEX_POWER = 0.8651;

}  // namespace

std::span<const Fraction> working_components() {
    const RefineryRecord* r = the_refinery();
    const Recipe* recipe = r ? get(r->working_recipe) : nullptr;
    if (!recipe) return {};
    const std::span<Fraction> all = fractions_of(recipe->components);
    return all.first(std::min<std::size_t>(all.size(), RECIPE_COMPONENTS));
}

BlendQuality blend_quality(std::span<const double> percentages) {
    const std::span<const Fraction> comps = working_components();
    double octane = 0;
    double index = 0;
    for (std::size_t i = 0; i < comps.size() && i < percentages.size(); ++i) {
        const Material* m = get(comps[i].material);
        if (!m) continue;
        const double share = percentages[i] / 100;
        octane += share * m->octane;
        index += share * std::pow(static_cast<double>(m->rvp), RVP_BLEND_POWER);
    }
    BlendQuality q;
    q.octane = round_one_decimal(octane);
    // Without any vapour pressure to blend (no shares, or only negative ones
    // from a damaged file) the power has no real value: show none.
    q.rvp = index > 0 ? round_one_decimal(std::pow(index, RVP_INDEX_POWER)) : 0.0;
    return q;
}

ProductSpec spec_for_grade(int grade) {
    const RefineryRecord* r = the_refinery();
    if (!r) return {};
    if (grade & 1) return {r->premium_octane_spec, r->premium_rvp_spec};
    return {r->regular_octane_spec, r->regular_rvp_spec};
}

const char* verdict_text(int verdict) {
    switch (verdict) {
        case OFF_SPEC:
            return "Off Spec";
        case GIVE_AWAY:
            return "Give Away";
        default:
            return "On Spec";
    }
}

int octane_verdict(double required, double actual) {
    const double s = round_one_decimal(required);
    if (s == actual) return ON_SPEC;
    return s > actual ? OFF_SPEC : GIVE_AWAY;
}

int rvp_verdict(double required, double actual) {
    const double s = round_one_decimal(required);
    if (s == actual) return ON_SPEC;
    return s > actual ? GIVE_AWAY : OFF_SPEC;
}

}  // namespace bh
