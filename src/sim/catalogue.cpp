/*
 * Makes the units of a refinery. Each builder hands a literal description and a port list to
 * build, which creates the unit, fills its fields and sets its ports; a few builders then fill in
 * parameters. Tanks go through tank_new instead, where material, port counts and capacity come
 * from the caller. A port's number is its place in the list, so reordering a list renumbers the
 * ports for whoever addresses them by index.
 */
#include "sim/catalogue.h"
#include "sim/sim_hooks.h"

#include <algorithm>

#include "sim/default_refinery.h"

namespace bh {

namespace {

// Port flag combinations of the catalogue.
constexpr std::uint16_t IN_DEMAND = PF_IN | PF_PROPAGATE;                // 9
// With each flag a single bit, the sums give in 1, out 2, manual 4, propagate 8 and wait 16, so
// OUT_MANUAL is 2 + 4 + 8 = 14.
constexpr std::uint16_t OUT_PUSH = PF_OUT | PF_PROPAGATE;                // 10
constexpr std::uint16_t IN_MANUAL = PF_IN | PF_MANUAL | PF_PROPAGATE;    // 13
constexpr std::uint16_t OUT_MANUAL = PF_OUT | PF_MANUAL | PF_PROPAGATE;  // 14
// The two wait combinations leave out PF_PROPAGATE, which the four above all carry.
constexpr std::uint16_t IN_WAIT = PF_IN | PF_WAIT;                       // 17
constexpr std::uint16_t OUT_WAIT = PF_OUT | PF_WAIT;                     // 18

// Material numbers of the default refinery used by the ports.
enum : int {
    // A stream has one number before treatment and another after it: the crude unit puts out M_JET
    // (4), the jet hydrofiner makes M_SR_JET (13) of it, and the jet blender turns that into
    // M_JET_A (37). The numbers are handed to default_material, so they must agree with its
    // numbering.
    M_JET = 4,
    M_DIESEL_CUT = 5,
    M_C3C4 = 10,
    M_LSR = 11,
    M_HSR = 12,
    M_SR_JET = 13,
    M_SR_DIESEL = 14,
    M_LGO = 15,
    M_VGO = 16,
    M_RESIDUUM = 17,
    M_NATURAL_GAS = 18,
    M_H2 = 19,
    M_IC4 = 20,
    M_MTBE = 21,
    M_REFORMATE = 22,
    M_C4 = 23,
    M_ALKYLATE = 24,
    M_HC_LT = 25,
    M_HC_HVY = 26,
    M_FCC_LT = 27,
    M_FCC_HVY = 28,
    M_HC_JET = 29,
    M_HC_DIESEL = 30,
    M_LCO = 31,
    M_HCO = 32,
    M_FCC_FEED = 33,
    M_C3 = 34,
    M_REG = 35,
    M_PREM = 36,
    M_JET_A = 37,
    M_DIESEL = 38,
    M_FUEL_OIL = 39,
    M_ASPHALT = 40,
    M_SOUR_GAS = 41,
    M_SOUR_WATER = 42,
    M_SULFUR = 43,
    M_CRUDE = 44,
};

// The flags are ignored when the material is 0, so a port cannot be given flags alone through a
// list.
struct PortSpec {
    int material;
    std::uint16_t flags;
};

// Filled by position from the brace lists below, so the field order matters: neighbours of one
// type, such as width and height, can be swapped without a compiler error.
struct Kind {
    const char* name;
    const char* abbrev;
    std::int16_t unit_type;
    // For units with on_map set, picture runs from 1 to 12 and picture2 is 12 higher, as 3 and 15
    // for the hydrocracker. The jet, diesel and fuel oil blenders use 119 to 121 with picture2 3
    // higher.
    std::int16_t picture;
    std::int16_t picture2;
    bool on_map;
    std::int16_t width;
    std::int16_t height;
    std::int16_t kind;
    double fuel;
    double power;
    double cost[6];
};

// Creates a unit with one port per list entry and room for n_params parameters. The parameters are
// not filled here; a builder that asks for them does that afterwards with param_set.
Ref<Unit> build(const Kind& k, std::initializer_list<PortSpec> ports, int n_params) {
    const Ref<Unit> unit = unit_new(k.name, k.abbrev, static_cast<int>(ports.size()), n_params);
    Unit* u = get(unit);
    u->unit_type = k.unit_type;
    u->kind = k.kind;
    // Zero keeps the picture number the new unit came with. The H2 compressor passes 126 and 0, so
    // only its first one is replaced.
    if (k.picture) u->picture = k.picture;
    if (k.picture2) u->picture2 = k.picture2;
    // The hook runs when type, kind and pictures are in place but before window size, ports and
    // rates, so it must not count on those. With no hook installed the unit is still built.
    if (k.on_map && sim_hooks().locate_unit) sim_hooks().locate_unit(unit);
    // Fetched again after the hook call, so that nothing here depends on the unit staying at the
    // same address.
    u = get(unit);
    u->window_rect[0] = 0;
    u->window_rect[1] = 0;
    u->window_rect[2] = k.width;
    u->window_rect[3] = k.height;
    int i = 0;
    for (const PortSpec& p : ports) {
        // Material 0 marks a port left as made (no flags, no material).
        if (p.material != 0) port_set(unit, i, p.flags, default_material(p.material));
        // Counts skipped entries too, so that an entry after a skipped one still lands on its own
        // port.
        ++i;
    }
    // Fetched again for the same reason, now that the port calls lie in between.
    u = get(unit);
    u->fuel_rate = k.fuel;
    u->power_rate = k.power;
    // A description listing fewer than six costs would get zeros for the rest, by the rules of
    // brace initialization.
    for (int c = 0; c < 6; ++c) u->cost_rates[c] = k.cost[c];
    return unit;
}

// Divisions are not among the arguments of param_set, hence the separate step after it. The index
// must be below the n_params the unit was built with.
void set_divisions(Ref<Unit> unit, int index, int divisions) {
    unit_params(unit)[static_cast<std::size_t>(index)].divisions =
        static_cast<std::int16_t>(divisions);
}

}  // namespace

// The crude feed is port 0 and the eight cuts are ports 1 to 8. Five of the cuts also get a
// parameter; M_C3C4, M_VGO and M_RESIDUUM do not.
Ref<Unit> build_crude_unit() {
    const Ref<Unit> u = build({"Crude Unit",
                               "C/U",
                               UT_CRUDE_UNIT,
                               1,
                               13,
                               true,
                               448,
                               304,
                               KIND_PROCESS,
                               0.2,
                               0.4,
                               {0.04, 0.03, 0.25, 0.2, 0.15, 0.2}},
                              {{M_CRUDE, IN_MANUAL},
                               {M_C3C4, OUT_PUSH},
                               {M_LSR, OUT_PUSH},
                               {M_HSR, OUT_PUSH},
                               {M_JET, OUT_PUSH},
                               {M_DIESEL_CUT, OUT_PUSH},
                               {M_LGO, OUT_PUSH},
                               {M_VGO, OUT_PUSH},
                               {M_RESIDUUM, OUT_PUSH}},
                              9);
    // Parameters 0..4 carry the names and colours of the cuts whose cut
    // points the crude unit's window sets; 5..8 stay zero.
    for (int i = 0; const int m : {M_LSR, M_HSR, M_JET, M_DIESEL_CUT, M_LGO}) {
        // Used without a null check, so default_material must give a valid material for each of
        // the five numbers.
        const Material* mat = get(default_material(m));
        // Parameter i belongs to the cut on port i + 2: M_LSR is parameter 0 and port 2, M_LGO
        // parameter 4 and port 6. Changing the order of either list breaks that match.
        param_set(u, i++, 0, text(mat->name), mat->colour, 0, 0, 0, 0, 0, 0, 0);
    }
    return u;
}

// The closing {0, 0} makes a ninth port, number 8, that gets nothing from build. Dropping the
// entry would leave the unit with eight ports.
Ref<Unit> build_fcc_unit() {
    return build({"FCC Unit",
                  "FCC",
                  UT_FCC_UNIT,
                  2,
                  14,
                  true,
                  448,
                  272,
                  KIND_PROCESS,
                  0.05,
                  1.5,
                  {0.12, 0.05, 0.5, 0.45, 0.12, 0.18}},
                 {{M_FCC_FEED, IN_DEMAND},
                  {M_C3C4, OUT_PUSH},
                  {M_FCC_LT, OUT_PUSH},
                  {M_FCC_HVY, OUT_PUSH},
                  {M_LCO, OUT_PUSH},
                  {M_HCO, OUT_PUSH},
                  {M_SOUR_GAS, OUT_PUSH},
                  {M_SOUR_WATER, OUT_PUSH},
                  {0, 0}},
                 0);
}

// The two oil feeds are IN_WAIT while hydrogen, on port 2, is IN_DEMAND; the three hydrofiners
// divide their inputs the same way.
Ref<Unit> build_hydrocracker() {
    return build({"Hydrocracker",
                  "H/C",
                  UT_HYDROCRACKER,
                  3,
                  15,
                  true,
                  528,
                  272,
                  KIND_PROCESS,
                  0.59,
                  5.0,
                  {0.4, 0.03, 0.4, 0.5, 0.1, 0.2}},
                 {{M_LGO, IN_WAIT},
                  {M_LCO, IN_WAIT},
                  {M_H2, IN_DEMAND},
                  {M_C3C4, OUT_PUSH},
                  {M_HC_LT, OUT_PUSH},
                  {M_HC_HVY, OUT_PUSH},
                  {M_HC_JET, OUT_PUSH},
                  {M_HC_DIESEL, OUT_PUSH},
                  {M_SOUR_GAS, OUT_PUSH},
                  {M_SOUR_WATER, OUT_PUSH}},
                 0);
}

// The four M_C3C4 inputs equal the number of builders here that put that material out: crude unit,
// FCC unit, hydrocracker and reformer.
Ref<Unit> build_alkylation_plant() {
    return build({"Alkylation Plant",
                  "ALK",
                  UT_ALKYLATION,
                  4,
                  16,
                  true,
                  448,
                  208,
                  KIND_PROCESS,
                  0.02,
                  13.0,
                  {0.45, 0.05, 0.55, 0.45, 0.12, 0.25}},
                 {{M_C3C4, IN_WAIT},
                  {M_C3C4, IN_WAIT},
                  {M_C3C4, IN_WAIT},
                  {M_C3C4, IN_WAIT},
                  {M_IC4, IN_DEMAND},
                  {M_C3, OUT_PUSH},
                  {M_C4, OUT_PUSH},
                  {M_ALKYLATE, OUT_PUSH}},
                 0);
}

// Besides reformate this unit puts out hydrogen, on port 2, which makes it the second source of
// M_H2 next to the hydrogen plant.
Ref<Unit> build_catalytic_reformer() {
    const Ref<Unit> u = build({"Catalytic Reformer",
                               "REF",
                               UT_REFORMER,
                               8,
                               20,
                               true,
                               448,
                               208,
                               KIND_PROCESS,
                               1.0,
                               7.0,
                               {0.35, 0.01, 0.4, 0.15, 0.08, 0.12}},
                              {{M_HSR, IN_WAIT},
                               {M_HC_HVY, IN_WAIT},
                               {M_H2, OUT_PUSH},
                               {M_C3C4, OUT_PUSH},
                               {M_REFORMATE, OUT_PUSH},
                               {M_SOUR_GAS, OUT_PUSH},
                               {M_SOUR_WATER, OUT_PUSH}},
                              1);
    // Of the parameters set in these builders, this one alone carries PRM_EDITABLE.
    param_set(u, 0, PRM_SHOWN | PRM_EDITABLE, "Severity (Octane)", 6, 16, 112, 176, 208, 90, 100,
              92);
    set_divisions(u, 0, 10);
    return u;
}

// The eight components take ports 0 to 7, so the two products are ports 8 and 9. A component added
// to the list moves both products up.
Ref<Unit> build_gasoline_blender() {
    const Ref<Unit> u = build({"Gasoline Blender",
                               "GBL",
                               UT_GASOLINE_BLENDER,
                               9,
                               21,
                               true,
                               496,
                               320,
                               KIND_PROCESS,
                               0,
                               0.2,
                               {0, 0.01, 0.05, 0.1, 0.1, 0.1}},
                              {{M_LSR, IN_MANUAL},
                               {M_REFORMATE, IN_MANUAL},
                               {M_C4, IN_MANUAL},
                               {M_ALKYLATE, IN_MANUAL},
                               {M_HC_LT, IN_MANUAL},
                               {M_FCC_LT, IN_MANUAL},
                               {M_FCC_HVY, IN_MANUAL},
                               {M_MTBE, IN_MANUAL},
                               {M_REG, OUT_PUSH},
                               {M_PREM, OUT_PUSH}},
                              4);
    // The rectangles of the first three parameters form one column: each is 32 high and the next
    // starts 40 lower, at 120, 160 and 200. Cost has a rectangle and divisions like the others but
    // no PRM_SHOWN flag.
    param_set(u, 0, PRM_SHOWN, "Octane", 6, 304, 120, 464, 152, 80, 100, 90);
    param_set(u, 1, PRM_SHOWN, "RVP", 2, 304, 160, 464, 192, 0, 20, 10);
    param_set(u, 2, 0, "Cost($)", 8, 304, 200, 464, 232, 20, 40, 30);
    // Fills the last of the four parameters asked for above with an empty name and zeros; it gets
    // no divisions either.
    param_set(u, 3, 0, "", 0, 0, 0, 0, 0, 0, 0, 0);
    set_divisions(u, 0, 10);
    set_divisions(u, 1, 10);
    set_divisions(u, 2, 10);
    return u;
}

// Takes the crude unit's jet cut and puts out the treated stream under its own number, which is
// the one the jet blender accepts.
Ref<Unit> build_jet_hydrofiner() {
    return build({"Jet Hydrofiner",
                  "JHF",
                  UT_JET_HYDROFINER,
                  5,
                  17,
                  true,
                  464,
                  176,
                  KIND_PROCESS,
                  0.12,
                  0.8,
                  {0.02, 0.02, 0.05, 0.1, 0.1, 0.1}},
                 {{M_JET, IN_WAIT},
                  {M_H2, IN_DEMAND},
                  {M_SR_JET, OUT_PUSH},
                  {M_SOUR_GAS, OUT_PUSH},
                  {M_SOUR_WATER, OUT_PUSH}},
                 0);
}

// Has two oil inputs, with hydrogen on port 1 between them: the diesel cut is port 0 and M_LCO
// port 2.
Ref<Unit> build_diesel_hydrofiner() {
    return build({"Diesel Hydrofiner",
                  "DHF",
                  UT_DIESEL_HYDROFINER,
                  6,
                  18,
                  true,
                  464,
                  176,
                  KIND_PROCESS,
                  0.12,
                  0.8,
                  {0.02, 0.02, 0.05, 0.1, 0.1, 0.1}},
                 {{M_DIESEL_CUT, IN_WAIT},
                  {M_H2, IN_DEMAND},
                  {M_LCO, IN_WAIT},
                  {M_SR_DIESEL, OUT_PUSH},
                  {M_SOUR_GAS, OUT_PUSH},
                  {M_SOUR_WATER, OUT_PUSH}},
                 0);
}

// Hydrogen is port 0 here and the oil port 1, the reverse of the jet hydrofiner, so port numbers
// cannot be carried over from one to the other.
Ref<Unit> build_fcc_feed_hydrofiner() {
    return build({"FCC Feed Hydrofiner",
                  "FFH",
                  UT_FCC_FEED_HYDROFINER,
                  7,
                  19,
                  true,
                  464,
                  144,
                  KIND_PROCESS,
                  0.15,
                  0.8,
                  {0.03, 0.02, 0.05, 0.15, 0.1, 0.1}},
                 {{M_H2, IN_DEMAND},
                  {M_VGO, IN_WAIT},
                  {M_FCC_FEED, OUT_PUSH},
                  {M_SOUR_GAS, OUT_PUSH},
                  {M_SOUR_WATER, OUT_PUSH}},
                 0);
}

// The inputs are six pairs, gas on port 2n and water on 2n + 1 for n from 0 to 5, with sulfur on
// port 12. Six builders here put out such a pair: FCC unit, hydrocracker, reformer and the three
// hydrofiners.
Ref<Unit> build_sulfur_plant() {
    return build({"Sulfur Plant",
                  "SUL",
                  UT_SULFUR_PLANT,
                  10,
                  22,
                  true,
                  464,
                  432,
                  KIND_PROCESS,
                  0.01,
                  0.05,
                  {0, 0.02, 0.05, 0.05, 0.05, 0.05}},
                 {{M_SOUR_GAS, IN_WAIT},
                  {M_SOUR_WATER, IN_WAIT},
                  {M_SOUR_GAS, IN_WAIT},
                  {M_SOUR_WATER, IN_WAIT},
                  {M_SOUR_GAS, IN_WAIT},
                  {M_SOUR_WATER, IN_WAIT},
                  {M_SOUR_GAS, IN_WAIT},
                  {M_SOUR_WATER, IN_WAIT},
                  {M_SOUR_GAS, IN_WAIT},
                  {M_SOUR_WATER, IN_WAIT},
                  {M_SOUR_GAS, IN_WAIT},
                  {M_SOUR_WATER, IN_WAIT},
                  {M_SULFUR, OUT_PUSH}},
                 0);
}

Ref<Unit> build_asphalt_plant() {
    return build({"Asphalt Plant",
                  "ASP",
                  UT_ASPHALT_PLANT,
                  11,
                  23,
                  true,
                  464,
                  176,
                  KIND_PROCESS,
                  0,
                  0.2,
                  {0, 0.01, 0.05, 0.1, 0.1, 0.08}},
                 {{M_RESIDUUM, IN_WAIT}, {M_ASPHALT, OUT_PUSH}}, 0);
}

// The only KIND_PROCESS unit here whose product port is OUT_WAIT; the others use OUT_PUSH.
Ref<Unit> build_hydrogen_plant() {
    return build({"Hydrogen Plant",
                  "H2",
                  UT_HYDROGEN_PLANT,
                  12,
                  24,
                  true,
                  464,
                  112,
                  KIND_PROCESS,
                  0.5,
                  0.3,
                  {0.03, 0.02, 0.1, 0.15, 0.1, 0.1}},
                 {{M_NATURAL_GAS, IN_DEMAND}, {M_H2, OUT_WAIT}}, 0);
}

// One input and three outputs of the same material. Three units here take M_LCO: hydrocracker,
// diesel hydrofiner and fuel oil blender.
Ref<Unit> build_lco_manifold() {
    return build({"LCO Manifold",
                  "LM",
                  UT_LCO_MANIFOLD,
                  0,
                  0,
                  false,
                  400,
                  144,
                  KIND_MANIFOLD,
                  0,
                  0,
                  {0, 0, 0, 0, 0, 0}},
                 {{M_LCO, IN_WAIT}, {M_LCO, OUT_MANUAL}, {M_LCO, OUT_MANUAL}, {M_LCO, OUT_MANUAL}},
                 0);
}

// The two inputs differ in flags, port 0 being IN_DEMAND and port 1 IN_WAIT, so they are not
// interchangeable. The four outputs equal the number of units here that take hydrogen: the
// hydrocracker and three hydrofiners.
Ref<Unit> build_h2_compressor() {
    return build({"H2 Compressor",
                  "HM",
                  UT_H2_COMPRESSOR,
                  126,
                  0,
                  false,
                  432,
                  192,
                  KIND_MANIFOLD,
                  0,
                  0,
                  {0, 0, 0, 0, 0, 0}},
                 {{M_H2, IN_DEMAND},
                  {M_H2, IN_WAIT},
                  {M_H2, OUT_WAIT},
                  {M_H2, OUT_WAIT},
                  {M_H2, OUT_WAIT},
                  {M_H2, OUT_WAIT}},
                 0);
}

// Two OUT_MANUAL outputs, as many as the units here that take M_RESIDUUM: the asphalt plant and
// the fuel oil blender.
Ref<Unit> build_residuum_manifold() {
    return build({"Residuum Manifold",
                  "RM",
                  UT_RESIDUUM_MANIFOLD,
                  0,
                  0,
                  false,
                  400,
                  112,
                  KIND_MANIFOLD,
                  0,
                  0,
                  {0, 0, 0, 0, 0, 0}},
                 {{M_RESIDUUM, IN_WAIT}, {M_RESIDUUM, OUT_MANUAL}, {M_RESIDUUM, OUT_MANUAL}}, 0);
}

// Unlike the gasoline blender, this one and the two blenders below have no parameters, no rates
// and no call to the locate hook.
Ref<Unit> build_jet_blender() {
    return build({"Jet Blender",
                  "JBL",
                  UT_JET_BLENDER,
                  119,
                  122,
                  false,
                  496,
                  144,
                  KIND_PROCESS,
                  0,
                  0,
                  {0, 0, 0, 0, 0, 0}},
                 {{M_SR_JET, IN_MANUAL}, {M_HC_JET, IN_MANUAL}, {M_JET_A, OUT_PUSH}}, 0);
}

Ref<Unit> build_diesel_blender() {
    return build({"Diesel Blender",
                  "DBL",
                  UT_DIESEL_BLENDER,
                  120,
                  123,
                  false,
                  496,
                  144,
                  KIND_PROCESS,
                  0,
                  0,
                  {0, 0, 0, 0, 0, 0}},
                 {{M_SR_DIESEL, IN_MANUAL}, {M_HC_DIESEL, IN_MANUAL}, {M_DIESEL, OUT_PUSH}}, 0);
}

// Mixes three inputs, so its product is port 3, where the jet and diesel blenders have theirs on
// port 2.
Ref<Unit> build_fuel_oil_blender() {
    return build(
        {"Fuel Oil Blender",
         "FBL",
         UT_FUEL_OIL_BLENDER,
         121,
         124,
         false,
         464,
         144,
         KIND_PROCESS,
         0,
         0,
         {0, 0, 0, 0, 0, 0}},
        {{M_LCO, IN_MANUAL}, {M_HCO, IN_MANUAL}, {M_RESIDUUM, IN_MANUAL}, {M_FUEL_OIL, OUT_PUSH}},
        0);
}

// Bypasses build, so a tank gets no picture numbers, locate call or rates from here. The material
// must be valid, since its colour is read below, and every port gets that one material.
Ref<Unit> tank_new(Ref<Material> material, const char* name, int n_in, int n_out, double capacity) {
    const Ref<Unit> unit = unit_new(name, "", n_in + n_out, 1);
    Unit* u = get(unit);
    u->unit_type = UT_TANK;
    u->flags = UF_AUTOBUY | UF_AUTOSELL;
    u->kind = KIND_TANK;
    u->window_rect[0] = 0;
    u->window_rect[1] = 0;
    u->window_rect[2] = 432;
    // The taller side decides the height, 32 for each port: with one input and three outputs it is
    // 32 * 3 + 64 = 160.
    u->window_rect[3] = static_cast<std::int16_t>(32 * std::max(n_in, n_out) + 64);
    for (int i = 0; i < n_in; ++i) port_set(unit, i, IN_WAIT, material);
    // Outputs follow the inputs: with n_in 2 and n_out 1, ports 0 and 1 are inputs and port 2 is
    // the output.
    for (int i = n_in; i < n_in + n_out; ++i) port_set(unit, i, OUT_WAIT, material);
    // Derives one figure from the capacity, a twentieth of it: a tank of 1000 passes 50 and 1000,
    // then 0 as the last value.
    param_set(unit, 0, 0, "Fill", get(material)->colour, 0, 0, 0, 0, capacity * 0.05, capacity, 0);
    return unit;
}

}  // namespace bh
