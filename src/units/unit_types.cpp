// Ties every kind of unit to its process, autoflow and demand routines in the
// unit-type table. The window slots belong to the unit windows and are left
// as they are, so the two registrations may run in either order.
#include "units/unit_routines.h"

namespace bh {

namespace {

void set_row(int row, UnitProcessRoutine process, UnitAutoflowRoutine autoflow) {
    UnitType& t = unit_types()[static_cast<std::size_t>(row)];
    t.process = process;
    t.autoflow = autoflow;
}

}  // namespace

void register_unit_routines() {
    set_row(UT_REFORMER, catalytic_reformer_process, nullptr);
    set_row(UT_GASOLINE_BLENDER, gasoline_blender_process, gasoline_blender_autoflow);
    set_row(UT_CRUDE_UNIT, crude_unit_process, nullptr);
    set_row(UT_FCC_UNIT, fcc_unit_process, nullptr);
    set_row(UT_HYDROCRACKER, hydrocracker_process, nullptr);
    set_row(UT_ALKYLATION, alkylation_plant_process, nullptr);
    set_row(UT_JET_HYDROFINER, jet_hydrofiner_process, nullptr);
    set_row(UT_FCC_FEED_HYDROFINER, fcc_feed_hydrofiner_process, nullptr);
    set_row(UT_LCO_MANIFOLD, lco_manifold_process, nullptr);
    set_row(UT_RESIDUUM_MANIFOLD, residuum_manifold_process, nullptr);
    set_row(UT_JET_BLENDER, jet_blender_process, jet_blender_autoflow);
    set_row(UT_DIESEL_BLENDER, diesel_blender_process, diesel_blender_autoflow);
    set_row(UT_FUEL_OIL_BLENDER, fuel_oil_blender_process, fuel_oil_blender_autoflow);
    set_row(UT_H2_COMPRESSOR, h2_compressor_process, nullptr);
    set_row(UT_TANK, tank_process, tank_autoflow);
    set_row(UT_SULFUR_PLANT, sulfur_plant_process, nullptr);
    set_row(UT_HYDROGEN_PLANT, hydrogen_plant_process, nullptr);
    set_row(UT_ASPHALT_PLANT, asphalt_plant_process, nullptr);
    set_row(UT_DIESEL_HYDROFINER, diesel_hydrofiner_process, nullptr);
    unit_types()[UT_GASOLINE_BLENDER].demand_changed = gasoline_recipe_from_demands;
}

}  // namespace bh
