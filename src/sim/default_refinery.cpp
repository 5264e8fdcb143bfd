/*
 * Fills an emptied store with the starting plant: materials, crudes, recipes, tanks, process units
 * and the streams between them, then the prices, specifications and references in the root record.
 * The constant tables name one another by number, so a row's position is its identity, and moving
 * a row means renumbering what points at it. Numbers become store references through two arrays,
 * one for materials that outlives the build and one for units that does not. The root record must
 * exist first, because the build writes through it, and later steps look up what earlier ones
 * made, so their order is fixed.
 */
#include "sim/default_refinery.h"


#include <array>
#include <cstring>

#include "sim/catalogue.h"
#include "sim/history.h"
#include "store/store.h"

namespace bh {

namespace {

// A material's number is its index in the table plus 1: index 10 is M11, the LSR gaso that the LSR
// Gaso Tank holds. Names cannot serve as keys, since C3-C4, LSR gaso, HSR gaso, LGO, VGO,
// residuum, diesel and sulfur each occur twice.
struct MaterialRow {
    const char* name;
    int uom;
    int colour;
    double octane;
    double rvp;
    int rate;
    double price;
};

// M1..M43 in creation order. M1..M8 are the crude cuts named in the assays;
// M9 is made and referred to by nothing.
constexpr MaterialRow MATERIALS[43] = {
    {"C3-C4", 1, 6, 0, 0, 0, 0},
    {"LSR gaso", 1, 3, 0, 0, 0, 0},
    {"HSR gaso", 1, 3, 0, 0, 0, 0},
    {"jet", 1, 8, 0, 0, 0, 0},
    {"diesel", 1, 5, 0, 0, 0, 0},  // the diesel cut: see HSR gaso below
    {"LGO", 1, 2, 0, 0, 0, 0},
    {"VGO", 1, 2, 0, 0, 0, 0},
    {"residuum", 1, 0, 0, 0, 0, 0},
    {"sulfur", 1, 1, 0, 0, 0, 0},
    {"C3-C4", 1, 6, 0, 0, 0, 0},
    {"LSR gaso", 1, 4, 64, 11, 30, 29},
    // The crude unit's eight cuts (C3-C4, LSR, HSR, jet and diesel, LGO,
    // VGO, residuum) each have a colour of their own, so that no two of its
    // rows look alike: HSR gaso blue (not LSR's red), VGO navy (not LGO's
    // green), the diesel cut brown (not C3-C4's orange).
    {"HSR gaso", 1, 3, 61, 1, 13, 14},
    {"SR jet", 1, 8, 0, 0, 0, 0},
    {"SR diesel", 1, 6, 0, 0, 0, 0},
    {"LGO", 1, 2, 0, 0, 0, 0},
    {"VGO", 1, 7, 0, 0, 0, 0},
    {"residuum", 1, 0, 0, 0, 0, 0},
    {"natural gas", 2, 6, 0, 0, 0, 1.5},
    {"H2", 2, 6, 0, 0, 0, 0},
    {"iC4", 1, 6, 93, 71, 5, 27},
    {"MTBE", 1, 3, 108, 0.5, 10, 36},
    {"reformate", 1, 3, 89, 3, 48, 44.5},
    {"C4", 1, 6, 93, 52, 32, 27.1},
    {"alkylate", 1, 3, 97, 5, 48, 44.5},
    {"HC lt gaso", 1, 3, 75, 4, 44, 40.6},
    {"HC hvy gaso", 1, 3, 0, 0, 0, 0},
    {"FCC lt gaso", 1, 3, 97, 4, 48, 42.5},
    {"FCC hvy gaso", 1, 3, 78, 2, 38, 34.8},
    {"HC jet", 1, 8, 0, 0, 0, 0},
    {"HC diesel", 1, 6, 0, 0, 0, 0},
    {"LCO", 1, 6, 0, 0, 0, 0},
    {"HCO", 1, 2, 0, 0, 0, 0},
    {"FCC Feed", 1, 2, 0, 0, 0, 0},
    {"C3", 1, 8, 0, 0, 3, 15},
    {"reg gaso", 1, 4, 0, 0, 12, 28},
    {"prem gaso", 1, 4, 0, 0, 24, 32},
    {"jet A", 1, 8, 0, 0, 30, 24},
    {"diesel", 1, 6, 0, 0, 20, 23},
    {"fuel oil", 1, 0, 0, 0, 12, 19},
    {"asphalt", 1, 0, 0, 0, 5, 12},
    {"sour gas", 2, 1, 0, 0, 0, 0},
    {"sour water", 3, 8, 0, 0, 0, 0},
    {"sulfur", 4, 1, 0, 0, 0, 0},
};

struct CrudeRow {
    const char* name;
    int rate;
    double price;
    double api;
    double sg;
    double sulfur;
    double sulfur2;
    const double* assay;  // eight shares of M1..M8
};

// Each of the five sets adds up to 1. Crudes share them by pointer: LIGHT serves M44, M45 and M48,
// MEDIUM serves M46 and M49, HEAVY serves M47 and M50, so a change reaches every crude that names
// the set.
constexpr double LIGHT[8] = {0.014, 0.06, 0.11, 0.276, 0.19, 0.08, 0.09, 0.18};
constexpr double MEDIUM[8] = {0.008, 0.04, 0.09, 0.2, 0.15, 0.07, 0.1, 0.342};
constexpr double HEAVY[8] = {0, 0, 0.01, 0.11, 0.25, 0.13, 0.17, 0.33};
// The 50/50 sets hold figures of their own and are not computed from the sets above: the jet share
// here is 0.19, while the mean of 0.276 and 0.2 is 0.238. A change to LIGHT or MEDIUM does not
// carry over.
constexpr double LIGHT_MEDIUM[8] = {0.011, 0.049, 0.101, 0.19, 0.219, 0.072, 0.091, 0.267};
constexpr double LIGHT_HEAVY[8] = {0.014, 0.036, 0.059, 0.142, 0.262, 0.103, 0.126, 0.258};

// M44..M52. M44 ("crude") is the material of the Crude Tank and the crude
// unit's input; M45.. are the crudes offered by the crude choice.
constexpr CrudeRow CRUDES[9] = {
    {"crude", 70, 20, 33.1, 0.86, 0.019, 0.016, LIGHT},
    {"light", 70, 20, 33.1, 0.86, 0.019, 0.016, LIGHT},
    {"medium", 120, 19, 22.2, 0.92, 0.034, 0.031, MEDIUM},
    {"heavy", 160, 17, 14.4, 0.97, 0.01, 0.01, HEAVY},
    {"arabian light", 70, 20, 33.1, 0.86, 0.019, 0.016, LIGHT},
    {"caribbean medium", 120, 19, 22.2, 0.92, 0.034, 0.031, MEDIUM},
    {"argentina heavy", 160, 17, 14.4, 0.97, 0.01, 0.01, HEAVY},
    {"arabian/caribbean 50/50", 190, 19.5, 28.0, 0.89, 0.027, 0.024, LIGHT_MEDIUM},
    {"arabian/argentina 50/50", 230, 18.5, 23.2, 0.91, 0.014, 0.013, LIGHT_HEAVY},
};

// Recipe components, in the order of their shares.
constexpr int RECIPE_MATERIALS[8] = {23, 11, 22, 24, 25, 27, 28, 21};

// shares[i] belongs to RECIPE_MATERIALS[i], so the two have to keep the same order and length.
struct RecipeRow {
    const char* name;
    double shares[8];
};
// Each row adds up to 1. R121 reads as 5% C4 (M23), 25% LSR gaso (M11), 25% reformate (M22) and so
// on, down to no MTBE (M21). A component with a zero share keeps its entry, so these recipes all
// have eight.
constexpr RecipeRow RECIPES[3] = {
    {"R117", {0.15, 0.15, 0.15, 0.15, 0.1, 0.1, 0.1, 0.1}},
    {"R32", {0.2, 0.15, 0.15, 0.1, 0.1, 0.1, 0.1, 0.1}},
    {"R121", {0.05, 0.25, 0.25, 0.2, 0.1, 0.1, 0.05, 0}},
};

// material is an M number. tank_new numbers inputs before outputs, so a tank with one of each
// takes in at port 0 and gives out at port 1, as the stream table expects. The two storage rows
// have no output and therefore no port 1.
struct TankRow {
    const char* name;
    int material;
    int inputs;
    int outputs;
    double capacity;
};
// T1..T29.
constexpr TankRow TANKS[29] = {
    {"iC4 Tank", 20, 1, 1, 20000},          {"MTBE Tank", 21, 1, 1, 150000},
    {"LSR Gaso Tank", 11, 1, 1, 30000},     {"HSR Gaso Tank", 12, 1, 1, 120000},
    {"LGO Tank", 15, 1, 1, 60000},          {"VGO Tank", 16, 1, 1, 100000},
    {"Residuum Tank", 17, 1, 1, 150000},    {"Reformate Tank", 22, 1, 1, 75000},
    {"C4 Tank", 23, 1, 1, 20000},           {"Alkylate Tank", 24, 1, 1, 30000},
    {"HC Lt Gaso Tank", 25, 1, 1, 20000},   {"FCC Lt Gaso Tank", 27, 1, 1, 30000},
    {"FCC Hvy Gaso Tank", 28, 1, 1, 20000}, {"SR Jet Tank", 13, 1, 1, 150000},
    {"HC Jet Tank", 29, 1, 1, 30000},       {"SR Diesel Tank", 14, 1, 1, 100000},
    {"HC Diesel Tank", 30, 1, 1, 30000},    {"LCO Tank", 31, 1, 1, 20000},
    {"HCO Tank", 32, 1, 1, 10000},          {"C3 Tank", 34, 1, 1, 10000},
    {"Reg Gaso Tank", 35, 1, 1, 150000},    {"Prem Gaso Tank", 36, 1, 1, 250000},
    {"Jet A Tank", 37, 1, 1, 300000},       {"Diesel Tank", 38, 1, 1, 300000},
    {"Fuel Oil Tank", 39, 1, 1, 200000},    {"Asphalt Storage", 40, 1, 0, 100000},
    {"Sulfur Storage", 43, 1, 0, 1000},     {"Natural Gas Tank", 18, 1, 1, 0},
    {"Crude Tank", 44, 1, 1, 1250000},
};

// Unit numbers: tanks T1..T29 are 1..29, then the 18 units in build order.
enum : int {
    // The result of BUILDERS[i] is stored at CRUDE_UNIT + i, so this order and the builders' must
    // match: BUILDERS[4] makes the catalytic reformer, and REFORMER is 34. Starting at 30 leaves
    // 1..29 to the tanks; a further tank would need a higher start.
    CRUDE_UNIT = 30,
    FCC_UNIT,
    HYDROCRACKER,
    ALKYLATION,
    REFORMER,
    GASOLINE_BLENDER,
    JET_HYDROFINER,
    DIESEL_HYDROFINER,
    FCC_FEED_HYDROFINER,
    SULFUR_PLANT,
    ASPHALT_PLANT,
    HYDROGEN_PLANT,
    LCO_MANIFOLD,
    H2_COMPRESSOR,
    RESIDUUM_MANIFOLD,
    JET_BLENDER,
    DIESEL_BLENDER,
    FUEL_OIL_BLENDER,
    UNIT_TOTAL,
};
// Each value is the tank's index in TANKS plus 1, tied to it by order alone: T_REG is 21 and
// TANKS[20] is the Reg Gaso Tank. Reordering one list without the other still compiles, but joins
// streams to the wrong tanks.
enum : int {
    T_IC4 = 1,
    T_MTBE,
    T_LSR,
    T_HSR,
    T_LGO,
    T_VGO,
    T_RESIDUUM,
    T_REFORMATE,
    T_C4,
    T_ALKYLATE,
    T_HC_LT,
    T_FCC_LT,
    T_FCC_HVY,
    T_SR_JET,
    T_HC_JET,
    T_SR_DIESEL,
    T_HC_DIESEL,
    T_LCO,
    T_HCO,
    T_C3,
    T_REG,
    T_PREM,
    T_JET_A,
    T_DIESEL,
    T_FUEL_OIL,
    T_ASPHALT,
    T_SULFUR,
    T_NATURAL_GAS,
    T_CRUDE,
};

Ref<Unit> (*const BUILDERS[18])() = {
    build_crude_unit,       build_fcc_unit,           build_hydrocracker,
    build_alkylation_plant, build_catalytic_reformer, build_gasoline_blender,
    build_jet_hydrofiner,   build_diesel_hydrofiner,  build_fcc_feed_hydrofiner,
    build_sulfur_plant,     build_asphalt_plant,      build_hydrogen_plant,
    build_lco_manifold,     build_h2_compressor,      build_residuum_manifold,
    build_jet_blender,      build_diesel_blender,     build_fuel_oil_blender,
};

// sender and receiver are unit numbers. Ports are counted through inputs and outputs together: the
// hydrocracker takes in at ports 0 to 2 and sends from ports 3 to 9.
struct StreamRow {
    int sender;
    int out_port;
    int receiver;
    int in_port;
    double capacity;
};
// Some tank ports get no stream here: nothing feeds the iC4, MTBE, Natural Gas and Crude Tanks,
// and nothing draws from the C3 Tank or the tanks of finished gasoline, jet, diesel and fuel oil.
constexpr StreamRow STREAMS[77] = {
    {T_CRUDE, 1, CRUDE_UNIT, 0, 100000},
    {CRUDE_UNIT, 1, ALKYLATION, 1, 2000},
    {CRUDE_UNIT, 2, T_LSR, 0, 10000},
    {CRUDE_UNIT, 3, T_HSR, 0, 20000},
    {CRUDE_UNIT, 4, JET_HYDROFINER, 0, 50000},
    {CRUDE_UNIT, 5, DIESEL_HYDROFINER, 0, 50000},
    {CRUDE_UNIT, 6, T_LGO, 0, 20000},
    {CRUDE_UNIT, 7, T_VGO, 0, 20000},
    {CRUDE_UNIT, 8, RESIDUUM_MANIFOLD, 0, 50000},
    {H2_COMPRESSOR, 3, JET_HYDROFINER, 1, 5000},
    {JET_HYDROFINER, 2, T_SR_JET, 0, 50000},
    {H2_COMPRESSOR, 4, DIESEL_HYDROFINER, 1, 5000},
    {LCO_MANIFOLD, 2, DIESEL_HYDROFINER, 2, 2000},
    {DIESEL_HYDROFINER, 3, T_SR_DIESEL, 0, 50000},
    {LCO_MANIFOLD, 3, T_LCO, 0, 2000},
    {H2_COMPRESSOR, 5, FCC_FEED_HYDROFINER, 0, 5000},
    {T_VGO, 1, FCC_FEED_HYDROFINER, 1, 20000},
    {FCC_FEED_HYDROFINER, 2, FCC_UNIT, 0, 20000},
    {FCC_UNIT, 1, ALKYLATION, 3, 5000},
    {FCC_UNIT, 2, T_FCC_LT, 0, 5000},
    {FCC_UNIT, 3, T_FCC_HVY, 0, 5000},
    {FCC_UNIT, 4, LCO_MANIFOLD, 0, 2000},
    {FCC_UNIT, 5, T_HCO, 0, 2000},
    {T_LGO, 1, HYDROCRACKER, 0, 20000},
    {LCO_MANIFOLD, 1, HYDROCRACKER, 1, 2000},
    {H2_COMPRESSOR, 2, HYDROCRACKER, 2, 50000},
    {HYDROCRACKER, 3, ALKYLATION, 2, 2000},
    {HYDROCRACKER, 4, T_HC_LT, 0, 5000},
    {HYDROCRACKER, 5, REFORMER, 1, 10000},
    {HYDROCRACKER, 6, T_HC_JET, 0, 2000},
    {HYDROCRACKER, 7, T_HC_DIESEL, 0, 2000},
    {T_HSR, 1, REFORMER, 0, 20000},
    {REFORMER, 2, H2_COMPRESSOR, 1, 5000},
    {REFORMER, 3, ALKYLATION, 0, 5000},
    {REFORMER, 4, T_REFORMATE, 0, 20000},
    {T_IC4, 1, ALKYLATION, 4, 2000},
    {ALKYLATION, 5, T_C3, 0, 2000},
    {ALKYLATION, 6, T_C4, 0, 2000},
    {ALKYLATION, 7, T_ALKYLATE, 0, 5000},
    {T_LSR, 1, GASOLINE_BLENDER, 0, 20000},
    {T_REFORMATE, 1, GASOLINE_BLENDER, 1, 50000},
    {T_C4, 1, GASOLINE_BLENDER, 2, 5000},
    {T_ALKYLATE, 1, GASOLINE_BLENDER, 3, 10000},
    {T_HC_LT, 1, GASOLINE_BLENDER, 4, 10000},
    {T_FCC_LT, 1, GASOLINE_BLENDER, 5, 10000},
    {T_FCC_HVY, 1, GASOLINE_BLENDER, 6, 10000},
    {T_MTBE, 1, GASOLINE_BLENDER, 7, 10000},
    {GASOLINE_BLENDER, 8, T_REG, 0, 100000},
    {GASOLINE_BLENDER, 9, T_PREM, 0, 100000},
    {T_NATURAL_GAS, 1, HYDROGEN_PLANT, 0, 10000},
    {HYDROGEN_PLANT, 1, H2_COMPRESSOR, 0, 50000},
    {RESIDUUM_MANIFOLD, 1, T_RESIDUUM, 0, 50000},
    {RESIDUUM_MANIFOLD, 2, ASPHALT_PLANT, 0, 20000},
    {ASPHALT_PLANT, 1, T_ASPHALT, 0, 20000},
    {REFORMER, 5, SULFUR_PLANT, 0, 10000},
    {REFORMER, 6, SULFUR_PLANT, 1, 50000},
    {HYDROCRACKER, 8, SULFUR_PLANT, 2, 10000},
    {HYDROCRACKER, 9, SULFUR_PLANT, 3, 50000},
    {FCC_FEED_HYDROFINER, 3, SULFUR_PLANT, 4, 10000},
    {FCC_FEED_HYDROFINER, 4, SULFUR_PLANT, 5, 50000},
    {FCC_UNIT, 6, SULFUR_PLANT, 6, 10000},
    {FCC_UNIT, 7, SULFUR_PLANT, 7, 50000},
    {JET_HYDROFINER, 3, SULFUR_PLANT, 8, 10000},
    {JET_HYDROFINER, 4, SULFUR_PLANT, 9, 50000},
    {DIESEL_HYDROFINER, 4, SULFUR_PLANT, 10, 10000},
    {DIESEL_HYDROFINER, 5, SULFUR_PLANT, 11, 50000},
    {SULFUR_PLANT, 12, T_SULFUR, 0, 250},
    {T_SR_JET, 1, JET_BLENDER, 0, 50000},
    {T_HC_JET, 1, JET_BLENDER, 1, 5000},
    {JET_BLENDER, 2, T_JET_A, 0, 50000},
    {T_SR_DIESEL, 1, DIESEL_BLENDER, 0, 50000},
    {T_HC_DIESEL, 1, DIESEL_BLENDER, 1, 5000},
    {DIESEL_BLENDER, 2, T_DIESEL, 0, 50000},
    {T_LCO, 1, FUEL_OIL_BLENDER, 0, 5000},
    {T_HCO, 1, FUEL_OIL_BLENDER, 1, 5000},
    {T_RESIDUUM, 1, FUEL_OIL_BLENDER, 2, 50000},
    {FUEL_OIL_BLENDER, 3, T_FUEL_OIL, 0, 50000},
};

// The materials of the last default refinery built, by number, and the
// store contents they belong to (a load or a new store makes them stale).
std::array<Ref<Material>, DEFAULT_MATERIAL_COUNT + 1> g_materials{};
// Compared on each lookup, so that references left from earlier store contents are answered with
// null instead of being used on whatever the store holds now.
std::uint32_t g_materials_generation = 0;

Ref<Fraction> assay_of(const double* shares) {
    std::pair<Ref<Material>, double> entries[8];
    for (int i = 0; i < 8; ++i)
        entries[i] = {g_materials[static_cast<std::size_t>(i + 1)], shares[i]};
    return fractions_new(std::span<const std::pair<Ref<Material>, double>>(entries, 8));
}

// Needs M1..M8 in g_materials already, since the assay refers to them. A null offered list, as for
// M44, keeps the material out of the crude choice; it still gets its properties and assay.
void make_crude(int number, const CrudeRow& c, ListRef<Material> offered) {
    const Ref<Material> m = material_new(c.name, 30, UOM_BPOD, 0, 0, 0, 0, c.rate, c.price);
    g_materials[static_cast<std::size_t>(number)] = m;
    if (offered) list_append(offered, m);
    Material* mat = get(m);
    mat->api_gravity = c.api;
    mat->specific_gravity = c.sg;
    mat->sulfur = c.sulfur;
    mat->sulfur2 = c.sulfur2;
    // The assay is made first and the material then looked up again by its reference, so the
    // pointer taken above is not used after new objects have been created. The recipes below are
    // filled in the same way.
    const Ref<Fraction> assay = assay_of(c.assay);
    get(m)->assay = assay;
}

// The parameter is a reference to exactly eight shares, so an array of another length does not
// compile.
Ref<Fraction> recipe_components(const double (&shares)[8]) {
    std::pair<Ref<Material>, double> entries[8];
    for (int i = 0; i < 8; ++i)
        entries[i] = {g_materials[static_cast<std::size_t>(RECIPE_MATERIALS[i])], shares[i]};
    return fractions_new(std::span<const std::pair<Ref<Material>, double>>(entries, 8));
}

}  // namespace

Ref<Material> default_material(int n) {
    if (n < 1 || n > DEFAULT_MATERIAL_COUNT) return Ref<Material>::null();
    if (store().generation() != g_materials_generation) return Ref<Material>::null();
    return g_materials[static_cast<std::size_t>(n)];
}

void set_default_budget(RefineryRecord* root) {
    if (!root) return;
    for (int i = 0; i < 5; ++i) {
        root->budget_requested[i] = DEFAULT_BUDGET_REQUESTED[i];
        root->budget_funding[i] = DEFAULT_BUDGET_FUNDING[i];
    }
}

// Expects the_refinery() to give a root record already, and adds to the store without emptying it.
// new_scenario sees to both.
void build_default_refinery() {
    g_materials.fill(Ref<Material>::null());
    // Stamped before anything is built, because default_material checks it and the unit builders
    // of step 6 get their port materials there. Stamped only at the end, it could leave them with
    // null during the build.
    g_materials_generation = store().generation();
    Ref<Unit> units[UNIT_TOTAL] = {};

    // 1. The five lists.
    const ListRef<Material> crudes = list_new<Material>();
    the_refinery()->crudes = crudes;
    const ListRef<Recipe> gasoline = list_new<Recipe>();
    the_refinery()->gasoline_recipes = gasoline;
    const ListRef<Recipe> jet = list_new<Recipe>();
    the_refinery()->jet_recipes = jet;
    const ListRef<Recipe> diesel = list_new<Recipe>();
    the_refinery()->diesel_recipes = diesel;
    const ListRef<Recipe> fuel_oil = list_new<Recipe>();
    the_refinery()->fuel_oil_recipes = fuel_oil;

    // 2. Materials M1..M43.
    for (int i = 0; i < 43; ++i) {
        const MaterialRow& r = MATERIALS[i];
        g_materials[static_cast<std::size_t>(i + 1)] =
            material_new(r.name, 0, r.uom, r.colour, r.octane, r.rvp, 0, r.rate, r.price);
    }

    // 3. M44 ("crude") and the crudes on offer, M45..M52.
    make_crude(44, CRUDES[0], ListRef<Material>::null());
    // Gives M45..M52. The first one appended, light, is the one step 9 picks.
    for (int i = 1; i < 9; ++i) make_crude(44 + i, CRUDES[i], crudes);

    // 4. The working recipe, then the named recipes.
    {
        // The root alone refers to the working recipe. It stays out of the gasoline list, where,
        // added first, it would be the one step 15 selects. Its eight components start with zero
        // shares.
        const Ref<Recipe> working = recipe_new("");
        the_refinery()->working_recipe = working;
        constexpr double none[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        const Ref<Fraction> comps = recipe_components(none);
        get(working)->components = comps;
    }
    for (const RecipeRow& r : RECIPES) {
        const Ref<Recipe> recipe = recipe_new(r.name);
        list_append(gasoline, recipe);
        const Ref<Fraction> comps = recipe_components(r.shares);
        get(recipe)->components = comps;
    }

    // 5. Tanks.
    for (int i = 0; i < 29; ++i) {
        const TankRow& t = TANKS[i];
        // The Crude Tank holds M44, so the crudes have to be made before the tanks.
        units[i + 1] = tank_new(g_materials[static_cast<std::size_t>(t.material)], t.name, t.inputs,
                                t.outputs, t.capacity);
    }

    // 6. Units.
    for (int i = 0; i < 18; ++i) units[CRUDE_UNIT + i] = BUILDERS[i]();

    // 7. Streams.
    for (const StreamRow& s : STREAMS)
        connect(CONNECT_A_SENDS, units[s.sender], s.out_port, units[s.receiver], s.in_port,
                s.capacity, 0);

    RefineryRecord* root = the_refinery();
    // 8. Reserved bytes.
    std::memset(root->reserved_994, 0, sizeof root->reserved_994);
    std::memset(root->reserved_944, 255, sizeof root->reserved_944);

    // 9. The crude charged now and at the next purchase: the first on offer.
    root->next_crude = list_items(crudes)[0];
    // This is M45, light, and not M44, which is the Crude Tank's material and is never in the
    // list. Taking item 0 relies on step 3 having filled the list.
    root->crude = list_items(crudes)[0];

    // 10. Fixed references for planning screens and reports.
    constexpr int unit_refs[11] = {CRUDE_UNIT,       HYDROGEN_PLANT, REFORMER,
                                   ALKYLATION,       HYDROCRACKER,   FCC_FEED_HYDROFINER,
                                   FCC_UNIT,         JET_HYDROFINER, DIESEL_HYDROFINER,
                                   GASOLINE_BLENDER, ASPHALT_PLANT};
    // The position in each table is the index in the root record, so reordering changes what a
    // reader finds. Tanks and materials do not run in parallel: tank_refs[2] is the premium tank
    // and tank_refs[3] the regular one, while material_refs[1] is regular and material_refs[2]
    // premium.
    constexpr int tank_refs[11] = {T_CRUDE,    T_C3,      T_PREM,        T_REG, T_JET_A, T_DIESEL,
                                   T_FUEL_OIL, T_ASPHALT, T_NATURAL_GAS, T_IC4, T_MTBE};
    constexpr int material_refs[10] = {34, 35, 36, 37, 38, 39, 40, 18, 20, 21};
    for (int i = 0; i < 11; ++i) root->unit_refs[i] = units[unit_refs[i]];
    for (int i = 0; i < 11; ++i) root->tank_refs[i] = units[tank_refs[i]];
    for (int i = 0; i < 10; ++i)
        root->material_refs[i] = g_materials[static_cast<std::size_t>(material_refs[i])];

    // 11. Prices and specifications.
    root->electricity_price = 0.08;
    root->fuel_gas_price = 0.5;
    root->premium_octane_spec = 91;
    root->premium_rvp_spec = 11;
    root->regular_octane_spec = 87;
    root->regular_rvp_spec = 11;

    // 12. Fish test.
    root->fish_total = 40;
    root->fish_alive = 40;
    root->fish_hours = 78;

    // 13. Tanks whose window offers AUTOFLOW.
    for (const int t : {T_HSR, T_LGO, T_VGO}) {
        Unit* u = get(units[t]);
        // The bit is added to whatever flags the tank already has. The cast is there because | on
        // 16-bit values yields an int.
        u->flags = static_cast<std::uint16_t>(u->flags | UF_HAS_AUTOFLOW);
    }

    // 14. Auto-Refine on.
    root->auto_refine = 1;
    set_auto_refine(1);

    // 15. The first gasoline recipe.
    recipe_select(list_items(gasoline)[0]);
}

void new_scenario() {
    store_empty();
    ObjectStore& s = store();
    const std::uint32_t root = obj_create(nullptr, ROOT_ID, OBJ_REFINERY,
                                          static_cast<std::uint16_t>(sizeof(RefineryRecord)), 1);
    // Has to be set before the build, whose first step stores its lists through the_refinery().
    s.the_refinery = Ref<RefineryRecord>{root};
    build_default_refinery();
    set_default_budget(the_refinery());
    history().clear();
}

}  // namespace bh
