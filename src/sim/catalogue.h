// The kinds of unit the refinery knows: one build routine per kind, and tanks.
//
// Each routine makes a Unit at the head of the unit chain with its name,
// abbreviation, unit-type row, pictures, window size, ports (in the fixed
// order the process models rely on), parameters and operating cost rates.
// The materials of the ports are those of the default refinery, which makes
// them first (`default_material`, default_refinery.h).
#pragma once

#include "sim/model.h"

namespace bh {

Ref<Unit> build_crude_unit();
Ref<Unit> build_fcc_unit();
Ref<Unit> build_hydrocracker();
Ref<Unit> build_alkylation_plant();
Ref<Unit> build_catalytic_reformer();
Ref<Unit> build_gasoline_blender();
Ref<Unit> build_jet_hydrofiner();
Ref<Unit> build_diesel_hydrofiner();
Ref<Unit> build_fcc_feed_hydrofiner();
Ref<Unit> build_sulfur_plant();
Ref<Unit> build_asphalt_plant();
Ref<Unit> build_hydrogen_plant();
Ref<Unit> build_lco_manifold();
Ref<Unit> build_h2_compressor();
Ref<Unit> build_residuum_manifold();
Ref<Unit> build_jet_blender();
Ref<Unit> build_diesel_blender();
Ref<Unit> build_fuel_oil_blender();

// A tank of `material`: ports 0 .. n_in-1 inputs, then n_out outputs; one
// parameter "Fill" (low 5 % of capacity, high = capacity, level 0).
Ref<Unit> tank_new(Ref<Material> material, const char* name, int n_in, int n_out, double capacity);

}  // namespace bh
