// Blenders. The gasoline blender mixes eight components by the working
// recipe and reports the blend's octane, vapour pressure and cost; the jet,
// diesel and fuel oil blenders add their inputs.
#include <cmath>

#include "units/unit_io.h"
#include "units/unit_routines.h"

namespace bh {

namespace {

constexpr int kGasolineInputs = 8;
constexpr int kRegularPort = 8;
constexpr int kPremiumPort = 9;

// Recipe entry of each input port. Recipes list their components as C4,
// LSR gaso, reformate, alkylate, HC lt gaso, FCC lt gaso, FCC hvy gaso, MTBE,
// while the blender's ports begin with LSR gaso and reformate.
constexpr int kRecipeEntry[kGasolineInputs] = {1, 2, 0, 3, 4, 5, 6, 7};

int active_output(Ref<Unit> u) { return param_value(u, 3) != 0 ? kPremiumPort : kRegularPort; }

void autoflow_upstream(Ref<Unit> u, int first_port, int last_port, int on) {
    for (int p = first_port; p <= last_port; ++p) {
        const Ref<Unit> source = port_source_unit(u, p);
        if (!source) continue;
        if (on) {
            unit_autoflow_on(source);
        } else {
            unit_autoflow_off(source);
        }
    }
}

void simple_blend(Ref<Unit> u, int inputs) {
    double total = 0;
    for (int p = 0; p < inputs; ++p) total += port_flow(u, p);
    set_throughput(u, total);
    set_port_flow(u, inputs, total);
}

void simple_autoflow(Ref<Unit> u, int inputs, int on) {
    set_unit_flag(u, UF_AUTOFLOW, on != 0);
    autoflow_upstream(u, 0, inputs - 1, on);
}

}  // namespace

int gasoline_active_output(Ref<Unit> u) { return active_output(u); }

int gasoline_recipe_entry(int port) { return kRecipeEntry[port]; }

void gasoline_blender_process(Ref<Unit> u) {
    double total = 0;
    for (int p = 0; p < kGasolineInputs; ++p) total += port_flow(u, p);
    set_throughput(u, total);
    const int out = active_output(u);
    set_port_flow(u, out, total);

    double octane = 0;
    double rvp = 0;
    double cost = 0;
    if (total > 0) {
        double rvp_index = 0;
        for (int p = 0; p < kGasolineInputs; ++p) {
            const double w = port_flow(u, p) / total;
            const Material* m = port_material(u, p);
            if (m == nullptr) continue;
            octane += w * m->octane;
            // Vapour pressures blend through the 1.156 power index.
            rvp_index += w * std::pow(static_cast<double>(m->rvp), 1.156);
            cost += w * m->price;
        }
        rvp = std::pow(rvp_index, 0.8651);
    }
    set_param_value(u, 0, octane);
    set_param_value(u, 1, rvp);
    set_param_value(u, 2, cost);

    if (!(unit_flags(u) & UF_AUTOFLOW)) {
        // Not in autoflow: the blender asks each component for its recipe
        // share of what is demanded of the product.
        const double d = port_demand(u, out);
        for (int p = 0; p < kGasolineInputs; ++p)
            set_port_demand(u, p, working_recipe_fraction(kRecipeEntry[p]) * d);
    }
}

void gasoline_recipe_from_demands(Ref<Unit> u) {
    double c = 0;
    for (int p = 0; p < kGasolineInputs; ++p) c += port_demand(u, p);
    const int out = active_output(u);
    set_port_demand(u, out, c);
    set_port_flow(u, out, c);
    if (c <= 0) return;
    for (int p = 0; p < kGasolineInputs; ++p)
        set_working_recipe_fraction(kRecipeEntry[p], port_demand(u, p) / c);
}

bool gasoline_recipe_room() {
    const RefineryRecord* root = the_refinery();
    if (root == nullptr || !root->gasoline_recipes) return false;
    const std::uint32_t list = root->gasoline_recipes.off;
    const std::uint16_t n = obj_count(list);
    if (n >= MAX_GASOLINE_RECIPES || (n + 1u) * LIST_ELEM_SIZE > obj_size(list)) return false;
    // The recipe, its name and its components, each behind a header; an
    // object must end strictly before the end of the store.
    constexpr std::uint32_t need = 3 * HEADER_SIZE + sizeof(Recipe) + 31 +
                                   kGasolineInputs * sizeof(Fraction);
    return store().top() + need < ObjectStore::limit();
}

Ref<Recipe> gasoline_new_recipe_from_blend(Ref<Unit> u) {
    if (!gasoline_recipe_room()) return Ref<Recipe>::null();
    RefineryRecord* root = the_refinery();
    // The components are those of the selected recipe (of the working one
    // when none is selected), in the recipes' component order.
    const Ref<Recipe> pattern = root->selected_recipe ? root->selected_recipe : root->working_recipe;
    std::pair<Ref<Material>, double> entries[kGasolineInputs] = {};
    if (const Recipe* r = get(pattern)) {
        const std::span<Fraction> comps = fractions_of(r->components);
        for (std::size_t i = 0; i < comps.size() && i < kGasolineInputs; ++i)
            entries[i].first = comps[i].material;
    }
    const double t = u ? throughput(u) : 0.0;
    if (t != 0) {
        for (int p = 0; p < kGasolineInputs; ++p)
            entries[kRecipeEntry[p]].second = port_flow(u, p) / t;
    }
    const Ref<Recipe> recipe = recipe_new("new name");
    // Made from the current blend, it keeps the grade the blender makes.
    get(recipe)->grade = static_cast<std::int16_t>(u && param_value(u, 3) != 0 ? 1 : 0);
    const Ref<Fraction> components =
        fractions_new(std::span<const std::pair<Ref<Material>, double>>(entries));
    get(recipe)->components = components;
    root = the_refinery();
    list_append(root->gasoline_recipes, recipe);
    return recipe;
}

void gasoline_set_grade(Ref<Unit> u, int premium) {
    const int current = param_value(u, 3) != 0 ? 1 : 0;
    const int wanted = premium != 0 ? 1 : 0;
    if (RefineryRecord* root = the_refinery()) {
        if (Recipe* r = get(root->working_recipe))
            r->grade = static_cast<std::int16_t>(wanted ? (r->grade | 1) : (r->grade & ~1));
    }
    if (current == wanted) return;
    const bool manual = !(unit_flags(u) & UF_AUTOFLOW);
    const int from = wanted ? kRegularPort : kPremiumPort;
    const int to = wanted ? kPremiumPort : kRegularPort;
    set_param_value(u, 3, wanted);
    set_port_flow(u, to, port_flow(u, from));
    set_port_demand(u, to, port_demand(u, from));
    set_port_flow(u, from, 0);
    set_port_demand(u, from, 0);
    set_port_flag(u, from, PF_MANUAL, false);
    if (manual) set_port_flag(u, to, PF_MANUAL, true);
}

void gasoline_grade_from_recipe() {
    RefineryRecord* root = the_refinery();
    if (!root) return;
    const Recipe* r = get(root->working_recipe);
    const Ref<Unit> blender = root->unit_refs[UREF_GASOLINE_BLENDER];
    if (!r || !get(blender)) return;
    gasoline_set_grade(blender, r->grade & 1);
}

void gasoline_blender_autoflow(Ref<Unit> u, int on) {
    if (on) {
        set_unit_flag(u, UF_AUTOFLOW, true);
        set_port_demand(u, 7, 0);  // autoflow starts with no MTBE in the blend
        set_port_flow(u, 7, 0);
        autoflow_upstream(u, 0, kGasolineInputs - 1, 1);
        set_port_flag(u, kRegularPort, PF_MANUAL, false);
        set_port_flag(u, kPremiumPort, PF_MANUAL, false);
    } else {
        set_unit_flag(u, UF_AUTOFLOW, false);
        autoflow_upstream(u, 0, kGasolineInputs - 1, 0);
        const int out = active_output(u);
        set_port_flag(u, out, PF_MANUAL, true);
        set_port_demand(u, out, port_flow(u, out));
    }
}

void jet_blender_process(Ref<Unit> u) { simple_blend(u, 2); }
void diesel_blender_process(Ref<Unit> u) { simple_blend(u, 2); }
void fuel_oil_blender_process(Ref<Unit> u) { simple_blend(u, 3); }

void jet_blender_autoflow(Ref<Unit> u, int on) { simple_autoflow(u, 2, on); }
void diesel_blender_autoflow(Ref<Unit> u, int on) { simple_autoflow(u, 2, on); }
void fuel_oil_blender_autoflow(Ref<Unit> u, int on) { simple_autoflow(u, 3, on); }

}  // namespace bh

namespace bh {

double working_recipe_fraction(int entry) {
    const RefineryRecord* root = the_refinery();
    if (root == nullptr) return 0.0;
    const Recipe* r = get(root->working_recipe);
    if (r == nullptr) return 0.0;
    const std::span<Fraction> comps = fractions_of(r->components);
    return entry >= 0 && static_cast<std::size_t>(entry) < comps.size()
               ? comps[static_cast<std::size_t>(entry)].fraction
               : 0.0;
}

void set_working_recipe_fraction(int entry, double share) {
    const RefineryRecord* root = the_refinery();
    if (root == nullptr) return;
    const Recipe* r = get(root->working_recipe);
    if (r == nullptr) return;
    const std::span<Fraction> comps = fractions_of(r->components);
    if (entry >= 0 && static_cast<std::size_t>(entry) < comps.size())
        comps[static_cast<std::size_t>(entry)].fraction = share;
}

}  // namespace bh
