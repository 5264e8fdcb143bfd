// The process and autoflow routines of every kind of unit, and the few
// blender rules that the unit windows call when the player changes something.
//
// `register_unit_routines` fills the process and autoflow slots of the
// `UnitType` table with these routines.
#pragma once

#include <array>
#include <span>

#include "sim/model.h"
#include "units/yields.h"

namespace bh {

void register_unit_routines();

// Writes a unit's fixed yields (a table of units/yields.h) of feed f.
void set_yields(Ref<Unit> u, std::span<const PortYield> table, double f);

// --- Crude unit ---
void crude_unit_process(Ref<Unit> u);
// The crude unit's eight cuts of `feed` barrels a day of `crude`, with the
// cut point offsets (the crude unit's parameter values, boundaries 2 to 7)
// applied; with a feed of 1, the cuts per barrel.
std::array<double, 8> crude_cut_flows(const Material* crude, std::span<const double> offsets,
                                      double feed);

// Each pixel of a cut point's offset moves 5 % of the cut beside it; the cut
// chart lets a boundary move at most 9 pixels either way.
inline constexpr double CUT_SHIFT_PER_PIXEL = 0.05;
inline constexpr int CUT_OFFSET_MAX = 9;
// The effective temperature (°F) of boundary k (2..7) at an offset.
double cut_temperature(int k, double offset);
// Sets boundary k's offset as the cut chart's drag does: a whole number of
// pixels within the chart's range.
void set_cut_offset(Ref<Unit> u, int k, double offset);

// --- Conversion units ---
void fcc_unit_process(Ref<Unit> u);
void hydrocracker_process(Ref<Unit> u);
void alkylation_plant_process(Ref<Unit> u);
void catalytic_reformer_process(Ref<Unit> u);

// Reformer yields in percent of feed (reformate, hydrogen, light ends) at
// severity `s` (the octane number of the reformate).
struct ReformerYields {
    double reformate;
    double hydrogen;
    double light_ends;
};
ReformerYields reformer_yields(double s);

// --- Treating and utility units ---
void jet_hydrofiner_process(Ref<Unit> u);
void diesel_hydrofiner_process(Ref<Unit> u);
void fcc_feed_hydrofiner_process(Ref<Unit> u);
void sulfur_plant_process(Ref<Unit> u);
void asphalt_plant_process(Ref<Unit> u);
void hydrogen_plant_process(Ref<Unit> u);
void h2_compressor_process(Ref<Unit> u);
void lco_manifold_process(Ref<Unit> u);
void residuum_manifold_process(Ref<Unit> u);
void tank_process(Ref<Unit> u);
void tank_autoflow(Ref<Unit> u, int on);

// Short tons of sulfur a day from `crude_feed` barrels a day of a crude of the
// given API gravity and sulfur weight fraction.
double sulfur_tons_per_day(double crude_feed, double api_gravity, double sulfur_fraction);

// --- Blenders ---
void gasoline_blender_process(Ref<Unit> u);
void gasoline_blender_autoflow(Ref<Unit> u, int on);
void jet_blender_process(Ref<Unit> u);
void jet_blender_autoflow(Ref<Unit> u, int on);
void diesel_blender_process(Ref<Unit> u);
void diesel_blender_autoflow(Ref<Unit> u, int on);
void fuel_oil_blender_process(Ref<Unit> u);
void fuel_oil_blender_autoflow(Ref<Unit> u, int on);

// The gasoline blender's active output: port 8 (regular) or 9 (premium), by
// the grade in its parameter 3.
int gasoline_active_output(Ref<Unit> u);
// The working recipe's entry that belongs to input port 0..7.
int gasoline_recipe_entry(int port);

// After the player dragged the demand of one of the gasoline blender's
// inputs: the working recipe becomes the inputs' shares of their total
// demand, and the active output is asked for that total.
void gasoline_recipe_from_demands(Ref<Unit> u);

// "New Recipe": a Recipe named "new name" (grade 0), appended to the
// gasoline recipes, whose components are those of the selected recipe with
// the current blend's shares (all 0 while the blender has no throughput).
// Returns null, changing nothing, when there is no room for one more
// (gasoline_recipe_room).
Ref<Recipe> gasoline_new_recipe_from_blend(Ref<Unit> u);
inline constexpr int MAX_GASOLINE_RECIPES = 24;
// Whether a new gasoline recipe can be made: the list holds fewer than
// MAX_GASOLINE_RECIPES and has a free slot, and the store has room for the
// recipe, its name and its components.
bool gasoline_recipe_room();

// The REG and PREM buttons: switches the grade (0 regular, else premium),
// moving the output's flow and demand to the other output port. Switching
// to the grade already in force does nothing. The blender blends by the
// working recipe, so the recipe's grade bit is set to match: the blender
// window and the recipe editor show one grade.
void gasoline_set_grade(Ref<Unit> u, int premium);
// The refinery's gasoline blender takes the working recipe's grade (after
// the recipe editor changed it, or another recipe was selected).
void gasoline_grade_from_recipe();

}  // namespace bh
