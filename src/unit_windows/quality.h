// The recipe editor's quality rows: each component's octane and vapour
// pressure, and the blend's result judged against its grade's specification.
#pragma once

#include <span>

#include "sim/model.h"
#include "units/blend_quality.h"
#include "ui/window.h"

namespace bh {

// The width of the component name column: the longest name of the working
// recipe's components and two spaces, in pixels.
int component_name_column();
// Component row i: its name, octane and vapour pressure in its colour.
void draw_component_row(Window* w, int i, Ref<Material> material, int name_column);
// The total of the percentages, the specification of the working recipe's
// grade, the blend's actual values and the two verdicts. Always draws.
void draw_result_rows(Window* w, std::span<const double> percentages);

}  // namespace bh
