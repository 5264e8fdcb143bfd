// The refinery of a new scenario.
#pragma once

#include "sim/model.h"

namespace bh {

// Empties the store and builds the default refinery in it ("Load New").
void new_scenario();

inline constexpr int DEFAULT_MATERIAL_COUNT = 52;

// Fills the store, whose root has just been made, with the default refinery:
// 52 materials, the crudes and their assays, 4 recipes, 29 tanks, 18 units,
// 77 streams, the root's references, prices, specifications and switches.
void build_default_refinery();

// Material number n (1..52) of the default refinery, in creation order; null
// unless the store holds the default refinery built last (it is null after
// the store was emptied or loaded), and outside 1..52.
Ref<Material> default_material(int n);

// The budget figures of a new scenario (requested amounts, funding levels).
inline constexpr std::int32_t DEFAULT_BUDGET_REQUESTED[5] = {17263, 8000, 15602, 6000, 35000};
inline constexpr std::int16_t DEFAULT_BUDGET_FUNDING[5] = {100, 100, 100, 100, 100};
void set_default_budget(RefineryRecord* root);

}  // namespace bh
