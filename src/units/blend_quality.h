// Product quality: the octane number and Reid vapour pressure of a gasoline
// blend from its components' volume shares, judged against the product
// specification of its grade.
#pragma once

#include <span>

#include "sim/model.h"
#include "sim/report_figures.h"

namespace bh {

inline constexpr int RECIPE_COMPONENTS = 8;

struct BlendQuality {
    double octane = 0;  // rounded to one decimal
    double rvp = 0;     // rounded to one decimal; 0 when the blend has no vapour pressure
};
// The quality of the working recipe's components blended by `percentages`
// (one per component, in the recipe's order; not normalised).
BlendQuality blend_quality(std::span<const double> percentages);

// The octane minimum and RVP maximum for a recipe grade (bit 0: premium).
struct ProductSpec {
    double octane = 0;
    double rvp = 0;
};
ProductSpec spec_for_grade(int grade);

enum Verdict : int { ON_SPEC, OFF_SPEC, GIVE_AWAY };
// "On Spec", "Off Spec" or "Give Away".
const char* verdict_text(int verdict);
// Against a minimum octane and a maximum vapour pressure; the specification
// is rounded to one decimal like the actual value, as the screen shows both.
int octane_verdict(double required, double actual);
int rvp_verdict(double required, double actual);

// The working recipe's components (at most RECIPE_COMPONENTS).
std::span<const Fraction> working_components();

}  // namespace bh
