// Product quality: the octane number and Reid vapour pressure of a gasoline
// blend from its components' volume shares, judged against the product
// specification of its grade, and the result rows of the recipe editor.
#pragma once

#include <span>

#include "sim/model.h"
#include "ui/window.h"

namespace bh {

inline constexpr int RECIPE_COMPONENTS = 8;

// A value as shown with one decimal ("%.1lf"), read back, so that what is
// compared is exactly what the player sees.
double round_one_decimal(double v);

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

// The width of the component name column: the longest name of the working
// recipe's components and two spaces, in pixels.
int component_name_column();
// Component row i: its name, octane and vapour pressure in its colour.
void draw_component_row(Window* w, int i, Ref<Material> material, int name_column);
// The total of the percentages, the specification of the working recipe's
// grade, the blend's actual values and the two verdicts. Always draws.
void draw_result_rows(Window* w, std::span<const double> percentages);

}  // namespace bh
