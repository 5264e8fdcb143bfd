/*
 * Writes the refinery as a linear program whose columns are the flows a player can set, solves it
 * for many cases and turns the best into advice. Whatever would make the program nonlinear (crude,
 * grade, severity, direction of the isobutane balance) is fixed in a PlanCase and searched from
 * outside. advise checks the refinery, best_plan runs try_case over the cases, describe reads the
 * solution back into figures, and restate_binding measures what easing a limit earns. apply_advice
 * and advice_plan then turn the result into bar settings. All of it reads the loaded refinery, and
 * easing a limit changes that record for a moment, so each such change must be taken back before
 * anything else reads it.
 */
#include "planner/plan_advisor.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>

#include "sim/sim_hooks.h"
#include "system/rules.h"
#include "units/unit_io.h"
#include "units/unit_routines.h"

namespace bh {

// The order is that of the recipe, not of the blender's ports: C4 comes first here but enters at
// port 2. gasoline_recipe_entry translates a port into an index of this table.
const std::array<const char*, 8> RECIPE_COMPONENT_NAMES = {
    "C4", "LSR gaso", "reformate", "alkylate", "HC lt gaso", "FCC lt gaso", "FCC hvy gaso", "MTBE"};

namespace {

// A linear expression over the program's variables.
struct Expr {
    // Maps a column's index to its coefficient. There is no constant part, so a fixed amount such
    // as a capacity has to go into the bounds of the row that uses the expression.
    std::map<int, double> t;

    static Expr var(int j) {
        Expr e;
        e.t[j] = 1;
        return e;
    }
    Expr& operator+=(const Expr& o) {
        for (const auto& [j, c] : o.t) t[j] += c;
        return *this;
    }
    friend Expr operator+(Expr a, const Expr& b) { return a += b; }
    friend Expr operator-(Expr a, const Expr& b) { return a += (-1.0) * b; }
    friend Expr operator*(double k, Expr a) {
        for (auto& [j, c] : a.t) c *= k;
        return a;
    }
    // Coefficients that cancelled to zero are dropped, so an expression may end up with no terms
    // at all; callers that take the first term must check for that.
    std::vector<LpTerm> terms() const {
        std::vector<LpTerm> out;
        for (const auto& [j, c] : t)
            if (c != 0) out.push_back(LpTerm{j, c});
        return out;
    }
    RefineryProgram::Linear linear() const { return RefineryProgram::Linear{terms()}; }
};

// The units and streams the model reads, found by following the streams
// from the fixed units, as the refinery is built.
struct Net {
    Ref<Unit> crude_unit, fcc, hydrocracker, alky, reformer, gasoline, jhf, dhf, ffh, h2_plant,
        asphalt, lco_manifold, residuum_manifold, compressor, jet_blender, diesel_blender,
        fuel_oil_blender, sulfur_plant;
    Ref<Unit> lsr_tank, hsr_tank, lgo_tank, vgo_tank, fcc_lt_tank, fcc_hvy_tank, hco_tank,
        hc_lt_tank, hc_jet_tank, hc_diesel_tank, reformate_tank, c4_tank, alkylate_tank, c3_tank,
        sr_jet_tank, sr_diesel_tank, lco_tank, residuum_tank, mtbe_tank, ic4_tank;
    std::string missing;
};

// A missing unit or stream gives a null reference, which the next lookup accepts in turn. find_net
// can therefore follow a broken chain to its end and report the gap once.
Ref<Unit> dest_of(Ref<Unit> u, int port) {
    const Stream* s = u ? port_stream(u, port) : nullptr;
    return s ? s->dest : Ref<Unit>::null();
}
Ref<Stream> stream_of(Ref<Unit> u, int port) {
    const Port* p = u ? unit_port(u, port) : nullptr;
    return p ? p->stream : Ref<Stream>::null();
}
std::string unit_name(Ref<Unit> u) {
    const Unit* p = get(u);
    return p && p->name ? text(p->name) : "?";
}

// Tanks, manifolds and blenders are found by the port that feeds them, so the assignments run
// downstream: the jet hydrofiner gives the SR jet tank, which gives the jet blender. Moving a
// lookup above the one it starts from would make it null.
Net find_net() {
    Net n;
    const RefineryRecord* root = the_refinery();
    if (!root) {
        n.missing = "no refinery is loaded";
        return n;
    }
    n.crude_unit = root->unit_refs[UREF_CRUDE_UNIT];
    n.h2_plant = root->unit_refs[UREF_HYDROGEN_PLANT];
    n.reformer = root->unit_refs[UREF_REFORMER];
    n.alky = root->unit_refs[UREF_ALKYLATION];
    n.hydrocracker = root->unit_refs[UREF_HYDROCRACKER];
    n.ffh = root->unit_refs[UREF_FCC_FEED_HYDROFINER];
    n.fcc = root->unit_refs[UREF_FCC_UNIT];
    n.jhf = root->unit_refs[UREF_JET_HYDROFINER];
    n.dhf = root->unit_refs[UREF_DIESEL_HYDROFINER];
    n.gasoline = root->unit_refs[UREF_GASOLINE_BLENDER];
    n.asphalt = root->unit_refs[UREF_ASPHALT_PLANT];
    n.mtbe_tank = root->tank_refs[TREF_MTBE];
    n.ic4_tank = root->tank_refs[TREF_IC4];
    n.c3_tank = root->tank_refs[TREF_C3];
    n.lsr_tank = dest_of(n.crude_unit, 2);
    n.hsr_tank = dest_of(n.crude_unit, 3);
    n.lgo_tank = dest_of(n.crude_unit, 6);
    n.vgo_tank = dest_of(n.crude_unit, 7);
    n.residuum_manifold = dest_of(n.crude_unit, 8);
    n.fcc_lt_tank = dest_of(n.fcc, 2);
    n.fcc_hvy_tank = dest_of(n.fcc, 3);
    n.lco_manifold = dest_of(n.fcc, 4);
    n.hco_tank = dest_of(n.fcc, 5);
    n.hc_lt_tank = dest_of(n.hydrocracker, 4);
    n.hc_jet_tank = dest_of(n.hydrocracker, 6);
    n.hc_diesel_tank = dest_of(n.hydrocracker, 7);
    n.reformate_tank = dest_of(n.reformer, 4);
    n.compressor = dest_of(n.reformer, 2);
    n.sulfur_plant = dest_of(n.reformer, 5);
    n.c4_tank = dest_of(n.alky, 6);
    n.alkylate_tank = dest_of(n.alky, 7);
    n.sr_jet_tank = dest_of(n.jhf, 2);
    n.sr_diesel_tank = dest_of(n.dhf, 3);
    n.lco_tank = dest_of(n.lco_manifold, 3);
    n.residuum_tank = dest_of(n.residuum_manifold, 1);
    n.jet_blender = dest_of(n.sr_jet_tank, 1);
    n.diesel_blender = dest_of(n.sr_diesel_tank, 1);
    n.fuel_oil_blender = dest_of(n.lco_tank, 1);
    const std::pair<Ref<Unit>, const char*> needed[] = {
        {n.crude_unit, "the crude unit"},
        {n.h2_plant, "the hydrogen plant"},
        {n.reformer, "the reformer"},
        {n.alky, "the alkylation plant"},
        {n.hydrocracker, "the hydrocracker"},
        {n.ffh, "the FCC feed hydrofiner"},
        {n.fcc, "the FCC unit"},
        {n.jhf, "the jet hydrofiner"},
        {n.dhf, "the diesel hydrofiner"},
        {n.gasoline, "the gasoline blender"},
        {n.asphalt, "the asphalt plant"},
        {n.mtbe_tank, "the MTBE tank"},
        {n.ic4_tank, "the iC4 tank"},
        {n.c3_tank, "the C3 tank"},
        {n.lsr_tank, "the LSR gaso tank"},
        {n.hsr_tank, "the HSR gaso tank"},
        {n.lgo_tank, "the LGO tank"},
        {n.vgo_tank, "the VGO tank"},
        {n.residuum_manifold, "the residuum manifold"},
        {n.fcc_lt_tank, "the FCC lt gaso tank"},
        {n.fcc_hvy_tank, "the FCC hvy gaso tank"},
        {n.lco_manifold, "the LCO manifold"},
        {n.hco_tank, "the HCO tank"},
        {n.hc_lt_tank, "the HC lt gaso tank"},
        {n.hc_jet_tank, "the HC jet tank"},
        {n.hc_diesel_tank, "the HC diesel tank"},
        {n.reformate_tank, "the reformate tank"},
        {n.compressor, "the H2 compressor"},
        {n.sulfur_plant, "the sulfur plant"},
        {n.c4_tank, "the C4 tank"},
        {n.alkylate_tank, "the alkylate tank"},
        {n.sr_jet_tank, "the SR jet tank"},
        {n.sr_diesel_tank, "the SR diesel tank"},
        {n.lco_tank, "the LCO tank"},
        {n.residuum_tank, "the residuum tank"},
        {n.jet_blender, "the jet blender"},
        {n.diesel_blender, "the diesel blender"},
        {n.fuel_oil_blender, "the fuel oil blender"},
    };
    // The table lists a unit before those reached through it, so the message names the first break
    // in a chain and not its consequences.
    for (const auto& [u, what] : needed) {
        if (!get(u)) {
            n.missing = std::string(what) + " is missing or not connected";
            return n;
        }
    }
    return n;
}

const Material* product_material(int mref) {
    const RefineryRecord* root = the_refinery();
    return root ? get(root->material_refs[mref]) : nullptr;
}
// Rates are kept in thousands a day, so a rate of 25 means 25,000. A missing material counts as a
// demand of zero.
double demand_of(int mref) {
    const Material* m = product_material(mref);
    return m ? 1000.0 * m->rate : 0.0;
}

// The figures the program is written from, checked before it is built: a
// number that is not a number, an infinity or a magnitude no refinery has
// would reach the solver as a coefficient or a bound it cannot work with.
// The answer names the first such field and what it belongs to ("" when
// every figure is sound).
struct FigureCheck {
    std::string problem;

    // `what` reads as "the price of Jet A"; `limit` is the largest magnitude
    // a refinery's figure of that kind has; `low` the smallest value allowed.
    void field(const std::string& what, double v, double limit, double low = -LP_INFINITY) {
        // The first problem sticks. Callers can check a whole list of fields without testing after
        // each, and the message still names the earliest one.
        if (!problem.empty()) return;
        char buf[64];
        // This test has to come first, because comparisons with a NaN are false and it would pass
        // the range check below.
        if (std::isnan(v)) {
            problem = "The " + what + " is not a number.";
        } else if (std::isinf(v)) {
            problem = "The " + what + " is infinite.";
        } else if (std::fabs(v) > limit || v < low) {
            std::snprintf(buf, sizeof buf, "%g", v);
            std::string range;
            char lim[64];
            if (low > -LP_INFINITY)
                std::snprintf(lim, sizeof lim, "from %g to %g", low, limit);
            else
                std::snprintf(lim, sizeof lim, "at most %g either way", limit);
            problem =
                "The " + what + " is " + buf + ": no refinery has such a figure (" + lim + ").";
        }
    }
};

// Limits of the figures a refinery has, in their own units.
constexpr double PRICE_LIMIT = 1e6;     // $ a barrel (a thousand cubic feet, a ton)
constexpr double COST_LIMIT = 1e6;      // a unit's cost rates
constexpr double FLOW_LIMIT = 1e9;      // a stream's capacity a day
constexpr double QUALITY_LIMIT = 1e3;   // octane numbers, psi, API degrees, percent sulfur
constexpr double OFFSET_LIMIT = 1e3;    // a cut point offset, pixels
constexpr double SEVERITY_LIMIT = 1e3;  // the reformer's severity

std::string material_word(const Material* m) {
    return m && m->name ? text(m->name) : "a material";
}

// Needs a complete Net, since it reads ports and parameters of the units found there. An empty
// answer means the figures checked may go into the program.
std::string figures_problem(const Net& n) {
    FigureCheck c;
    const RefineryRecord* root = the_refinery();
    if (!root) return "";
    c.field("premium octane minimum", root->premium_octane_spec, QUALITY_LIMIT);
    c.field("premium RVP maximum", root->premium_rvp_spec, QUALITY_LIMIT);
    c.field("regular octane minimum", root->regular_octane_spec, QUALITY_LIMIT);
    c.field("regular RVP maximum", root->regular_rvp_spec, QUALITY_LIMIT);
    c.field("fuel gas price", root->fuel_gas_price, PRICE_LIMIT);
    c.field("electricity price", root->electricity_price, PRICE_LIMIT);
    for (const Ref<Material> r : root->material_refs)
        if (const Material* m = get(r))
            c.field("price of " + material_word(m), m->price, PRICE_LIMIT);
    for (const Ref<Material> r : list_items(root->crudes)) {
        const Material* m = get(r);
        // Entries without an assay are passed over here as they are in advise, so a bad figure in
        // a crude that cannot be planned does not stop the advice.
        if (!m || !m->assay) continue;
        const std::string name = material_word(m);
        c.field("price of the crude " + name, m->price, PRICE_LIMIT);
        c.field("API gravity of the crude " + name, m->api_gravity, QUALITY_LIMIT);
        c.field("sulfur of the crude " + name, m->sulfur, QUALITY_LIMIT);
        int i = 1;
        for (const Fraction& f : fractions_of(m->assay))
            c.field("share of cut " + std::to_string(i++) + " in the crude " + name, f.fraction, 1,
                    0);
    }
    for (int p = 0; p < port_count(n.gasoline); ++p) {
        const Material* m = port_material(n.gasoline, p);
        if (!m) continue;
        c.field("octane of " + material_word(m), m->octane, QUALITY_LIMIT);
        c.field("RVP of " + material_word(m), m->rvp, QUALITY_LIMIT);
    }
    // The loop condition also stops the walk at the first problem, as no later field could change
    // the answer.
    for (Ref<Unit> u = root->units; u && c.problem.empty(); u = get(u)->next) {
        const Unit* unit = get(u);
        const std::string name = unit_name(u);
        c.field("fuel rate of the " + name, unit->fuel_rate, COST_LIMIT);
        c.field("power rate of the " + name, unit->power_rate, COST_LIMIT);
        // By index: the record is packed, and a reference to its element
        // would be misaligned.
        for (std::size_t i = 0; i < sizeof unit->cost_rates / sizeof unit->cost_rates[0]; ++i)
            c.field("cost rate of the " + name, unit->cost_rates[i], COST_LIMIT);
        for (int p = 0; p < port_count(u); ++p)
            if (const Stream* s = port_stream(u, p); s && (port_flags(u, p) & PF_OUT))
                c.field("capacity of " + material_word(port_material(u, p)) + " from the " + name,
                        s->capacity, FLOW_LIMIT);
    }
    // Parameters 2 to 7 of the crude unit hold the six offsets, while the messages count cut
    // points from 1: parameter 2 is cut point 1.
    for (int k = 2; k <= 7; ++k)
        c.field("offset of cut point " + std::to_string(k - 1) + " of the crude unit",
                param_value(n.crude_unit, k), OFFSET_LIMIT);
    c.field("severity of the reformer", param_value(n.reformer, 0), SEVERITY_LIMIT);
    return c.problem;
}

// Gathers the solver's rows and, in parallel, what each one means. p.rows[i] must describe
// p.lp.rows[i], because the duals are later looked up by that shared index; constraints are
// therefore added through row() and not to p.lp directly.
class Builder {
   public:
    RefineryProgram p;

    // Columns made here cannot go below zero, which suits flows. The cut point moves can have
    // either sign, so they are added to the program without this helper.
    int var(const std::string& name, double hi = LP_INFINITY) { return p.lp.add_var(name, 0, hi); }
    bool within_demand = true;
    struct SpotSale {
        int var;
        int mref;
    };
    std::vector<SpotSale> spot_sales;

    void row(PlanRowKind kind, const std::string& label, const Expr& e, double lo, double hi,
             const char* unit_word = "BPOD") {
        // Nothing is added to either list here, so a caller must not touch p.rows.back() after a
        // skipped demand row. demand() returns early for that reason.
        if (kind == ROW_DEMAND && !within_demand) return;
        p.lp.add_row(label, e.terms(), lo, hi);
        p.rows.push_back(PlanRowInfo{kind, label, unit_word});
    }
    // flow <= a product's demand (thousands a day in the scenario).
    void demand(const std::string& label, const Expr& flow, int mref) {
        if (!within_demand) return;
        // With a spot market (a challenge's) the barrels beyond the demand
        // sell too, for the spot share of the price: the objective charges
        // them the rest once it is made.
        Expr sold = flow;
        // The row then limits the flow less the barrels beyond. With a demand of 25,000 and a flow
        // of 30,000, the extra column must be at least 5,000. Its charge in the objective keeps it
        // at the least the row needs, as long as the product has a positive price.
        if (spot_price_share() < 1.0) {
            const int beyond = var(label + ": beyond it, at the spot price");
            spot_sales.push_back({beyond, mref});
            sold = flow - Expr::var(beyond);
        }
        row(ROW_DEMAND, label, sold, -LP_INFINITY, demand_of(mref));
        const RefineryRecord* root = the_refinery();
        // The row remembers the scenario field its bound comes from, which lets step_figure ease
        // that very figure and plan again.
        if (Material* m = root ? get(root->material_refs[mref]) : nullptr)
            p.rows.back().figure_thousands = &m->rate;
    }
    // flow <= the capacity of the stream on the unit's port.
    void cap(const Expr& flow, Ref<Unit> u, int port) {
        const Stream* s = port_stream(u, port);
        if (!s) {
            // The first missing stream is recorded and the building goes on without its row.
            // try_case sees the error and stops the search, so such an incomplete program is not
            // solved there.
            if (p.error.empty()) p.error = unit_name(u) + " lacks a stream the plan needs";
            return;
        }
        const Material* m = port_material(u, port);
        const std::string what = m && m->name ? text(m->name) : "stream";
        static constexpr const char* UOM_WORDS[] = {"BPOD", "BPOD", "MSCFD", "GAL", "TON"};
        // Units outside 1 to 4 are shown as BPOD. Entry 0 of the table only fills the gap so that
        // the index can be used as it is.
        const int uom = m && m->uom >= 1 && m->uom <= 4 ? m->uom : 1;
        row(ROW_STREAM, what + " to " + unit_name(s->dest), flow, -LP_INFINITY, s->capacity,
            UOM_WORDS[uom]);
        p.rows.back().figure = &port_stream(u, port)->capacity;
    }
    // Every output of a unit's fixed yields within its stream's capacity.
    void yields(std::span<const PortYield> table, const Expr& feed, Ref<Unit> u) {
        // The yields are linear in the feed, so the flow for one barrel serves as the coefficient
        // of the whole feed expression.
        for (const PortYield& y : table) cap(yield_flow(y, 1.0) * feed, u, y.port);
    }
    // What a tank passes on is at most what it is sent.
    void tank(const Expr& out, const Expr& in, Ref<Unit> t) {
        // The plan describes a steady day: the row has no term for the stock in the tank, so
        // barrels already stored cannot feed the plan. What is sent but not drawn is allowed and
        // earns nothing.
        row(ROW_TANK, unit_name(t) + " supply", out - in, -LP_INFINITY, 0);
    }
};

}  // namespace

// A variable outside `x` counts as zero, so a solution without values gives zero flows and no read
// past its end.
double RefineryProgram::Linear::value(const std::vector<double>& x) const {
    double v = 0;
    for (const LpTerm& t : terms)
        if (t.var >= 0 && static_cast<std::size_t>(t.var) < x.size())
            v += t.coef * x[static_cast<std::size_t>(t.var)];
    return v;
}

// Writes one case as a program. The columns are the few decisions (crude run, tank draws, splits,
// blends and, when planned, cut moves), and the other flows are fixed multiples or sums of them.
// Failure is reported in the returned program's error text. The refinery itself is read but not
// changed.
RefineryProgram refinery_program(const PlanCase& c) {
    Builder b;
    const Net n = find_net();
    const Material* crude = get(c.crude);
    if (!n.missing.empty() || !crude) {
        b.p.error = !n.missing.empty() ? "The advisor cannot plan this refinery: " + n.missing + "."
                                       : "The advisor has no crude to plan with.";
        return b.p;
    }
    const RefineryRecord* root = the_refinery();

    // Crude unit: the cuts at the offsets held, or at nominal cut points with
    // the six boundaries' moves as columns.
    b.within_demand = c.within_demand;
    // The offsets come from one of three places: zero when the moves are columns, the case's own
    // when it holds them, or else those the crude unit runs at now.
    double offsets[9] = {};
    for (int k = 0; k <= 8; ++k)
        offsets[k] = c.plan_cuts ? 0.0
                     : c.offsets ? (*c.offsets)[static_cast<std::size_t>(k)]
                                 : param_value(n.crude_unit, k);
    const std::array<double, 8> y = crude_cut_flows(crude, offsets, 1.0);
    const int vc = b.var("crude run");
    const Expr C = Expr::var(vc);
    std::array<Expr, 8> cut;
    // The flows were computed for one barrel of crude, so they act as fractions here and the crude
    // run scales them.
    for (std::size_t i = 0; i < 8; ++i) cut[i] = y[i] * C;
    if (c.plan_cuts) {
        // Boundary k moves at most 45 % of cut k down into cut k + 1 (offset
        // -9) or of cut k + 1 up into cut k (offset +9); both bounds come
        // from the unshifted cuts, as the crude unit takes them.
        b.p.cut_yields = y;
        constexpr double most = CUT_OFFSET_MAX * CUT_SHIFT_PER_PIXEL;
        const std::array<Expr, 8> unshifted = cut;
        for (std::size_t k = 2; k <= 7; ++k) {
            const std::string name = "cut point " + std::to_string(k - 1);
            const Expr T = Expr::var(b.p.lp.add_var(name + " move", -LP_INFINITY, LP_INFINITY));
            // A positive move takes barrels out of the lighter cut. With 10,000 in cut k and 8,000
            // in cut k + 1, the 45 percent limits allow a move from -3,600 to 4,500.
            b.row(ROW_CUT, name + " at its lowest", T - most * unshifted[k - 1], -LP_INFINITY, 0);
            b.row(ROW_CUT, name + " at its highest", T + most * unshifted[k], 0, LP_INFINITY);
            // What leaves one cut enters its neighbour, so the total stays the crude run. The
            // limits above use the saved unshifted cuts, because these two expressions change
            // again when the next boundary is reached.
            cut[k - 1] = cut[k - 1] - T;
            cut[k] = cut[k] + T;
            b.p.cut_moves[k] = T.linear();
        }
    }
    b.cap(C, n.crude_unit, 0);
    // A crude already in the tank need not be bought, so its purchase limit is left out and the
    // crude run is held by the plant alone.
    if (!c.from_tank) {
        b.row(ROW_SUPPLY, std::string(text(crude->name)) + " supply", C, -LP_INFINITY,
              1000.0 * crude->rate);
        // The field is reached through the reference again because `crude` is a pointer to const,
        // and step_figure has to write to this figure.
        b.p.rows.back().figure_thousands = &get(c.crude)->rate;
    }
    // Ports 1 to 8 carry cuts 0 to 7, hence the shift by one.
    for (int port = 1; port <= 8; ++port)
        b.cap(cut[static_cast<std::size_t>(port - 1)], n.crude_unit, port);

    // Feeds drawn from the HSR, LGO and VGO tanks.
    const Expr H = Expr::var(b.var("HSR gaso to the reformer"));
    const Expr G = Expr::var(b.var("LGO to the hydrocracker"));
    const Expr V = Expr::var(b.var("VGO to the FCC feed hydrofiner"));
    b.tank(H, cut[2], n.hsr_tank);
    b.tank(G, cut[5], n.lgo_tank);
    b.tank(V, cut[6], n.vgo_tank);
    b.cap(H, n.hsr_tank, 1);
    b.cap(G, n.lgo_tank, 1);
    b.cap(V, n.vgo_tank, 1);

    // FCC feed hydrofiner and FCC unit, by the units' own yields.
    b.yields(FCC_FEED_HYDROFINER_YIELDS, V, n.ffh);
    // The FCC unit is written on the same flow as its feed hydrofiner, so V stands for the feed of
    // both, and one drawn barrel is held by the limits of both units.
    b.yields(FCC_YIELDS, V, n.fcc);
    const Expr fcc_c34 = yield_per_barrel(FCC_YIELDS, 1) * V,
               fcc_lt = yield_per_barrel(FCC_YIELDS, 2) * V,
               fcc_hvy = yield_per_barrel(FCC_YIELDS, 3) * V,
               lco = yield_per_barrel(FCC_YIELDS, 4) * V, hco = yield_per_barrel(FCC_YIELDS, 5) * V;

    // LCO manifold: all its feed leaves by its three outlets.
    std::array<Expr, 3> L;
    const char* lco_names[3] = {"LCO to the hydrocracker", "LCO to the diesel hydrofiner",
                                "LCO to the LCO tank"};
    for (int i = 0; i < 3; ++i) {
        L[static_cast<std::size_t>(i)] = Expr::var(b.var(lco_names[i]));
        b.cap(L[static_cast<std::size_t>(i)], n.lco_manifold, i + 1);
    }
    // Equal bounds make this an equation. A manifold stores nothing, so unlike a tank it cannot
    // keep what its outlets do not take.
    b.row(ROW_BALANCE, "LCO manifold split", L[0] + L[1] + L[2] - lco, 0, 0);

    // Hydrocracker.
    const Expr Hf = G + L[0];
    b.yields(HYDROCRACKER_YIELDS, Hf, n.hydrocracker);
    auto hc = [&](int port) { return yield_per_barrel(HYDROCRACKER_YIELDS, port) * Hf; };
    const Expr hc_c34 = hc(3), hc_lt = hc(4), hc_hvy = hc(5), hc_jet = hc(6), hc_diesel = hc(7);

    // Catalytic reformer at the case's severity.
    const ReformerYields ry = reformer_yields(c.severity);
    // The reformer takes the HSR drawn from the tank and the hydrocracker's heavy gasoline. The
    // latter comes straight from that unit and cannot be held back, so running the hydrocracker
    // uses reformer capacity.
    const Expr Rf = H + hc_hvy;
    // The yields are percentages. The severity has to be a number of the case: as a column it
    // would multiply the feed, and the product of two unknowns is not linear.
    const Expr reformate = (ry.reformate / 100) * Rf, ref_h2 = (ry.hydrogen / 100) * Rf,
               ref_lights = (ry.light_ends / 100) * Rf;
    b.cap(reformate, n.reformer, 4);
    b.cap(ref_h2, n.reformer, 2);
    b.cap(ref_lights, n.reformer, 3);
    b.yields(REFORMER_FIXED_YIELDS, Rf, n.reformer);

    // Jet and diesel hydrofiners.
    const Expr J = cut[3];
    b.yields(JET_HYDROFINER_YIELDS, J, n.jhf);
    const Expr D = cut[4] + L[1];
    b.yields(DIESEL_HYDROFINER_YIELDS, D, n.dhf);

    // Alkylation plant: four C3-C4 feeds, isobutane bought or in surplus.
    const Expr q0 = ref_lights, q1 = cut[0], q2 = hc_c34, q3 = fcc_c34;
    const AlkylationYields& ay = ALKYLATION_YIELDS;
    const Expr a = ay.a[0] * q0 + ay.a[1] * q1 + ay.a[2] * q2 + ay.a[3] * q3;
    const Expr bb = ay.b[0] * q0 + ay.b[1] * q1 + ay.b[2] * q2 + ay.b[3] * q3;
    const Expr cc = ay.c[0] * q0 + ay.c[1] * q1 + ay.c[2] * q2 + ay.c[3] * q3;
    const Expr d = ay.d * q3, e = ay.e * q3;
    // Isobutane the reactions need less what the feed brings. At 500 the plant buys 500; at -300
    // it buys none and 300 leave with the C4. Switching between the two is not linear, so each
    // direction is a case of its own, with a row that keeps the sign it assumes.
    const Expr want = ay.ic4_per_d * d + ay.ic4_per_e * e - cc;
    Expr ic4, c4 = ay.c4_per_e * e + bb;
    if (c.ic4_bought) {
        b.row(ROW_BALANCE, "isobutane the alkylation plant asks for", want, 0, LP_INFINITY);
        ic4 = want;
    } else {
        b.row(ROW_BALANCE, "isobutane surplus in the alkylation feed", want, -LP_INFINITY, 0);
        // `want` is zero or negative in this case, so subtracting it adds the surplus to the C4
        // stream.
        c4 = c4 - want;
    }
    const Expr c3 = ay.c3_per_d * d + a, alkylate = ay.alkylate_per_d * d + ay.alkylate_per_e * e;
    b.cap(ic4, n.alky, 4);
    if (const Material* m = product_material(MREF_IC4)) {
        b.row(ROW_SUPPLY, "iC4 supply", ic4, -LP_INFINITY, 1000.0 * m->rate);
        b.p.rows.back().figure_thousands = &get(the_refinery()->material_refs[MREF_IC4])->rate;
    }
    b.cap(c3, n.alky, 5);
    b.cap(c4, n.alky, 6);
    b.cap(alkylate, n.alky, 7);

    // Residuum manifold: to the residuum tank (fuel oil) or the asphalt plant.
    const Expr Rr = Expr::var(b.var("residuum to the residuum tank"));
    const Expr Ra = Expr::var(b.var("residuum to the asphalt plant"));
    b.row(ROW_BALANCE, "residuum manifold split", Rr + Ra - cut[7], 0, 0);
    b.cap(Rr, n.residuum_manifold, 1);
    b.cap(Ra, n.residuum_manifold, 2);
    // The asphalt made is taken as equal to the residuum fed, so the same column is held to the
    // stream into the plant and the one out of it.
    b.cap(Ra, n.asphalt, 1);

    // Hydrogen: the plant makes what the consumers take beyond the reformer's.
    const Expr h2_taken = yield_per_barrel(HYDROCRACKER_YIELDS, 2) * Hf +
                          yield_per_barrel(JET_HYDROFINER_YIELDS, 1) * J +
                          yield_per_barrel(DIESEL_HYDROFINER_YIELDS, 1) * D +
                          yield_per_barrel(FCC_FEED_HYDROFINER_YIELDS, 0) * V;
    // The row below keeps this from going negative: the reformer may not make more hydrogen than
    // the consumers take. That can hold back the reformer even when it has capacity left.
    const Expr h2_made = h2_taken - ref_h2;
    b.row(ROW_BALANCE, "hydrogen balance", h2_made, 0, LP_INFINITY);
    b.cap(h2_made, n.h2_plant, 1);
    const Expr natural_gas = (1 / HYDROGEN_PER_NATURAL_GAS) * h2_made;
    b.cap(natural_gas, n.h2_plant, 0);

    // Sulfur, from the crude run.
    b.cap(sulfur_tons_per_day(1.0, crude->api_gravity, crude->sulfur) * C, n.sulfur_plant, 12);

    // Gasoline blender: eight components drawn from their tanks (MTBE bought).
    std::array<Expr, 8> g;
    const Ref<Unit> comp_tank[8] = {n.lsr_tank,   n.reformate_tank, n.c4_tank,      n.alkylate_tank,
                                    n.hc_lt_tank, n.fcc_lt_tank,    n.fcc_hvy_tank, n.mtbe_tank};
    const Expr comp_made[7] = {cut[1], reformate, c4, alkylate, hc_lt, fcc_lt, fcc_hvy};
    Expr gasoline;
    for (int p = 0; p < 8; ++p) {
        const Material* m = port_material(n.gasoline, p);
        g[static_cast<std::size_t>(p)] =
            Expr::var(b.var(std::string(m && m->name ? text(m->name) : "component") + " blended"));
        // MTBE, the eighth component, is bought and has no unit that makes it. It gets the supply
        // row after the loop where the others get a tank row.
        if (p < 7) b.tank(g[static_cast<std::size_t>(p)], comp_made[p], comp_tank[p]);
        b.cap(g[static_cast<std::size_t>(p)], n.gasoline, p);
        gasoline += g[static_cast<std::size_t>(p)];
    }
    if (const Material* m = product_material(MREF_MTBE)) {
        b.row(ROW_SUPPLY, "MTBE supply", g[7], -LP_INFINITY, 1000.0 * m->rate);
        b.p.rows.back().figure_thousands = &get(the_refinery()->material_refs[MREF_MTBE])->rate;
    }
    // A case makes one grade, which leaves by port 9 as premium or port 8 as regular. Both grades
    // are tried as separate cases, so a plan does not mix them.
    const int out_port = c.premium ? 9 : 8;
    b.cap(gasoline, n.gasoline, out_port);
    const int grade_mref = c.premium ? MREF_PREM_GASO : MREF_REG_GASO;
    const char* grade = c.premium ? "premium" : "regular";
    b.demand(std::string(grade) + " demand", gasoline, grade_mref);
    const double oct_spec = c.premium ? root->premium_octane_spec : root->regular_octane_spec;
    const double rvp_spec = c.premium ? root->premium_rvp_spec : root->regular_rvp_spec;
    Expr octane, rvp;
    // Vapour pressures do not average by volume, but their powers to 1.156 are treated as if they
    // do. The limit is therefore turned into the same index before it is compared.
    const double rvp_index_spec = std::pow(std::max(rvp_spec, 0.0), 1.156);
    for (int p = 0; p < 8; ++p) {
        const Material* m = port_material(n.gasoline, p);
        // The reformate's octane is the severity it is made at.
        const double oct = p == 1 ? c.severity : (m ? m->octane : 0.0);
        const double r = m ? std::pow(std::max(static_cast<double>(m->rvp), 0.0), 1.156) : 0.0;
        // The average octane must reach the minimum; multiplied by the total rate, that becomes a
        // linear sum. Against 87, 3,000 barrels of 92 bring +15,000 and 5,000 of 84 bring -15,000,
        // so the blend just passes. With no gasoline the sum is zero and the row holds.
        octane += (oct - oct_spec) * g[static_cast<std::size_t>(p)];
        rvp += (r - rvp_index_spec) * g[static_cast<std::size_t>(p)];
    }
    // The count before the row is added is the index it will get. It has to be read before the
    // call to row().
    b.p.octane_row = b.p.lp.constraints();
    b.row(ROW_OCTANE, std::string(grade) + " octane minimum", octane, 0, LP_INFINITY);
    b.p.rows.back().figure =
        c.premium ? &the_refinery()->premium_octane_spec : &the_refinery()->regular_octane_spec;
    b.p.rvp_row = b.p.lp.constraints();
    b.row(ROW_RVP, std::string(grade) + " RVP maximum", rvp, -LP_INFINITY, 0);
    b.p.rows.back().figure =
        c.premium ? &the_refinery()->premium_rvp_spec : &the_refinery()->regular_rvp_spec;

    // Jet, diesel and fuel oil blenders.
    const Expr sj = Expr::var(b.var("SR jet blended")), hj = Expr::var(b.var("HC jet blended"));
    b.tank(sj, J, n.sr_jet_tank);
    b.tank(hj, hc_jet, n.hc_jet_tank);
    b.cap(sj, n.jet_blender, 0);
    b.cap(hj, n.jet_blender, 1);
    const Expr jet_a = sj + hj;
    b.cap(jet_a, n.jet_blender, 2);
    b.demand("jet A demand", jet_a, MREF_JET_A);
    const Expr sd = Expr::var(b.var("SR diesel blended")),
               hd = Expr::var(b.var("HC diesel blended"));
    b.tank(sd, D, n.sr_diesel_tank);
    b.tank(hd, hc_diesel, n.hc_diesel_tank);
    b.cap(sd, n.diesel_blender, 0);
    b.cap(hd, n.diesel_blender, 1);
    const Expr diesel = sd + hd;
    b.cap(diesel, n.diesel_blender, 2);
    b.demand("diesel demand", diesel, MREF_DIESEL);
    const Expr fl = Expr::var(b.var("LCO blended")), fh = Expr::var(b.var("HCO blended")),
               fr = Expr::var(b.var("residuum blended"));
    b.tank(fl, L[2], n.lco_tank);
    b.tank(fh, hco, n.hco_tank);
    b.tank(fr, Rr, n.residuum_tank);
    b.cap(fl, n.fuel_oil_blender, 0);
    b.cap(fh, n.fuel_oil_blender, 1);
    b.cap(fr, n.fuel_oil_blender, 2);
    const Expr fuel_oil = fl + fh + fr;
    b.cap(fuel_oil, n.fuel_oil_blender, 3);
    b.demand("fuel oil demand", fuel_oil, MREF_FUEL_OIL);
    b.demand("asphalt demand", Ra, MREF_ASPHALT);
    b.demand("LPG demand", c3, MREF_C3);

    // The plan's flows as the margin report reads them.
    RefineryProgram& p = b.p;
    p.crude_run = C.linear();
    p.hsr_feed = H.linear();
    p.lgo_feed = G.linear();
    p.vgo_feed = V.linear();
    for (std::size_t i = 0; i < 3; ++i) p.lco_split[i] = L[i].linear();
    p.residuum_split = {Rr.linear(), Ra.linear()};
    for (std::size_t i = 0; i < 8; ++i) p.gasoline[i] = g[i].linear();
    p.jet = {sj.linear(), hj.linear()};
    p.diesel = {sd.linear(), hd.linear()};
    p.fuel_oil = {fl.linear(), fh.linear(), fr.linear()};
    const Expr none;
    // The order is that of the reports, which flows_of and plan_flows rely on. The grade the case
    // does not make gets an empty expression, and so a flow of zero.
    p.products = {c3.linear(),
                  (c.premium ? gasoline : none).linear(),
                  (c.premium ? none : gasoline).linear(),
                  jet_a.linear(),
                  diesel.linear(),
                  fuel_oil.linear(),
                  Ra.linear()};
    p.natural_gas = natural_gas.linear();
    p.mtbe = g[7].linear();
    p.ic4 = ic4.linear();
    // The order matches the labels in describe. The FCC feed hydrofiner and the FCC unit share the
    // VGO draw, which therefore appears twice, and the alkylation plant's figure includes the
    // isobutane bought.
    p.throughputs = {
        C.linear(),  natural_gas.linear(), Rf.linear(), (q0 + q1 + q2 + q3 + ic4).linear(),
        Hf.linear(), V.linear(),           V.linear(),  J.linear(),
        D.linear(),  gasoline.linear(),    Ra.linear()};

    // The objective: the report's net margin a day, which is linear in the
    // flows while crude runs, so each variable's coefficient is what one
    // unit of it adds to the report's figure.
    auto flows_of = [&](int j) {
        auto coef = [&](const RefineryProgram::Linear& l) {
            double v = 0;
            for (const LpTerm& t : l.terms)
                if (t.var == j) v += t.coef;
            return v;
        };
        MarginFlows f;
        f.crude = c.crude;
        // One barrel of crude is put under all the flows so that the report works in its linear
        // range even for a column without crude. The same barrel is in `base` and drops out of the
        // difference.
        f.crude_feed = 1 + coef(p.crude_run);
        for (std::size_t i = 0; i < REPORT_PRODUCTS; ++i) f.products[i] = coef(p.products[i]);
        f.natural_gas = coef(p.natural_gas);
        f.mtbe = coef(p.mtbe);
        f.ic4 = coef(p.ic4);
        for (std::size_t i = 0; i < 11; ++i) f.throughputs[i] = coef(p.throughputs[i]);
        return f;
    };
    // No column has the index -1, so this prices the lone barrel of crude. A column's cost is then
    // the report's margin with one unit of it added, less this figure.
    const double base = net_margin_per_day(flows_of(-1));
    for (int j = 0; j < p.lp.variables(); ++j)
        p.lp.cost[static_cast<std::size_t>(j)] = net_margin_per_day(flows_of(j)) - base;
    // These columns appear in none of the report's flows, so they carry just this charge. At a
    // price of $30 and a share of 0.4 a barrel beyond demand is charged $18, which leaves $12 of
    // what the flow earned.
    for (const Builder::SpotSale& s : b.spot_sales) {
        const Material* m = product_material(s.mref);
        p.lp.cost[static_cast<std::size_t>(s.var)] -=
            (1.0 - spot_price_share()) * (m ? m->price : 0.0);
    }
    return b.p;
}

namespace {

// Puts a solution into the record the margin report takes, so that the forecast and today's margin
// are computed by the same code and can be compared.
MarginFlows plan_flows(const RefineryProgram& p, const std::vector<double>& x,
                       Ref<Material> crude) {
    MarginFlows f;
    f.crude = crude;
    f.crude_feed = p.crude_run.value(x);
    for (std::size_t i = 0; i < REPORT_PRODUCTS; ++i) f.products[i] = p.products[i].value(x);
    f.natural_gas = p.natural_gas.value(x);
    f.mtbe = p.mtbe.value(x);
    f.ic4 = p.ic4.value(x);
    for (std::size_t i = 0; i < 11; ++i) f.throughputs[i] = p.throughputs[i].value(x);
    return f;
}

std::string thousands(double v) {
    const long long n = std::llround(std::fabs(v));
    std::string digits = std::to_string(n);
    std::string out;
    const int len = static_cast<int>(digits.size());
    for (int i = 0; i < len; ++i) {
        out += digits[static_cast<std::size_t>(i)];
        // A comma follows a digit when the number of digits after it is a multiple of three:
        // -1234567.4 becomes "-1,234,567". A value that rounds to zero loses its sign, so -0.3
        // gives "0".
        if ((len - i - 1) % 3 == 0 && i != len - 1) out += ',';
    }
    return (v < 0 && n != 0 ? "-" : "") + out;
}

// The shadow price of a row in words, and its gain for the step it names.
BindingConstraint explain(const PlanRowInfo& info, double dual, double gasoline_rate,
                          double rvp_spec) {
    BindingConstraint b;
    std::string step;
    // A dual is the gain when a row's bound rises by one. An octane minimum is a lower bound, and
    // raising it can only cost, so its dual is turned around to give a gain.
    switch (info.kind) {
        case ROW_OCTANE:
            // The row is the sum of (octane - minimum) × rate: one number
            // lower a minimum moves its bound by the gasoline rate.
            b.gain = -dual * gasoline_rate;
            step = "1 octane lower";
            break;
        case ROW_RVP: {
            // Through the vapour-pressure index: one psi more allowed.
            const double s = std::max(rvp_spec, 0.0);
            // The row is written in the index, so one psi is worth the difference of two powers,
            // which grows with the limit, and not a fixed step. The gasoline rate scales it as in
            // the octane row.
            b.gain = dual * gasoline_rate * (std::pow(s + 1, 1.156) - std::pow(s, 1.156));
            step = "1 psi higher";
            break;
        }
        case ROW_TANK:
        case ROW_BALANCE:
            b.gain = std::fabs(dual) * 1000;
            step = "1,000 BPOD more";
            break;
        default:
            b.gain = std::fabs(dual) * 1000;
            step = "+1,000 " + info.unit_word;
            break;
    }
    b.text = info.label + ": " + step + " would earn $" + thousands(b.gain) + " a day";
    return b;
}

// A refusal still carries the margin the refinery makes now, so whoever shows the advice can fill
// in today's figures beside the message.
Advice refuse(Advice::Status status, std::string why) {
    Advice a;
    a.status = status;
    a.message = std::move(why);
    a.today = operating_margin();
    a.today_per_day = net_margin_per_day(margin_flows());
    return a;
}

}  // namespace

namespace {

// One case written and solved.
struct Solved {
    PlanCase c;
    RefineryProgram p;
    LpSolution s;
};

// The best of the cases tried, and why a case failed.
struct Search {
    std::string fatal;   // a refusal that stops the advice
    std::string reason;  // why the last case that failed failed
    int cases = 0;
    std::optional<Solved> best;
};

// Solves one case; keeps it when it beats the best so far. Ties keep the
// earlier case, so the answer never depends on rounding between equal plans.
void try_case(Search& out, const PlanCase& c) {
    // After a fatal error the remaining cases return at once, so the loops that call this need no
    // check of their own.
    if (!out.fatal.empty()) return;
    RefineryProgram p = refinery_program(c);
    if (!p.error.empty()) {
        out.fatal = p.error;
        return;
    }
    ++out.cases;
    LpSolution sol = solve_lp(p.lp);
    if (sol.status != LP_OPTIMAL) {
        out.reason = sol.message;
        // An infeasible case is ordinary, for example an isobutane direction the feed does not
        // allow, and leaves just a reason. An unbounded or failed program says something about the
        // model itself and ends the search.
        if (sol.status == LP_UNBOUNDED || sol.status == LP_FAILED) out.fatal = sol.message;
        return;
    }
    if (!out.best || sol.objective > out.best->s.objective + 1e-6)
        out.best = Solved{c, std::move(p), std::move(sol)};
}

// The offsets (whole pixels, as the cut chart sets them) that make the
// planned moves of a solution with the cut points as columns.
std::array<double, 9> whole_offsets(const Solved& sv) {
    std::array<double, 9> off{};
    const std::vector<double>& x = sv.s.x;
    const double run = sv.p.crude_run.value(x);
    for (std::size_t k = 2; k <= 7; ++k) {
        const double moved = sv.p.cut_moves[k].value(x);
        // Down (negative offset) takes a share of cut k, up one of cut k + 1.
        const double base = (moved > 0 ? sv.p.cut_yields[k - 1] : sv.p.cut_yields[k]) * run;
        // With 10,000 barrels in cut k, a planned move of 2,300 down is a share of -0.23. At 5
        // percent a pixel that is -4.6 and becomes an offset of -5. An empty cut, or a plan
        // without crude, gives an offset of 0 where a division would fail.
        const double share = base > 1e-9 ? -moved / base : 0.0;
        off[k] = std::clamp(std::round(share / CUT_SHIFT_PER_PIXEL), -double(CUT_OFFSET_MAX),
                            double(CUT_OFFSET_MAX));
    }
    return off;
}

// What the search found, and what the finer steps behind it gained.
struct Plan {
    Search search;             // best: the plan as it is applied
    double unrounded = 0;      // the optimum with the cut moves unrounded
    double severity_gain = 0;  // the refinement of the severity over the grid
};

// The best plan over the crudes, grades, severities and both ways of the
// isobutane balance. With the cut points planned: the severity refined
// around the grid's best by golden sections down to 0.01, then the cut
// points set to whole pixels, each tried a pixel either way, and the plan
// re-solved with them held.
Plan best_plan(const std::vector<Ref<Material>>& crudes, const std::vector<double>& severities,
               const PlanCase& model, double sev_low, double sev_high, double sev_step) {
    Plan out;
    Search& s = out.search;
    // Two crudes and eleven severities make 2 x 2 x 11 x 2 = 88 programs. The order of the loops
    // also settles ties, since an equal plan found later does not replace the first.
    for (const Ref<Material> crude : crudes)
        for (int premium = 0; premium <= 1; ++premium)
            for (const double sev : severities)
                for (int bought = 0; bought <= 1; ++bought) {
                    PlanCase c = model;
                    c.crude = crude;
                    c.premium = premium;
                    c.severity = sev;
                    c.ic4_bought = bought;
                    try_case(s, c);
                }
    // With the cut points held at what the refinery runs, there is nothing to refine or round, and
    // the best case of the grid is the answer.
    if (!s.fatal.empty() || !s.best || !model.plan_cuts) return out;

    const double grid_best = s.best->s.objective;
    const PlanCase found = s.best->c;
    auto at = [&](double sev) {
        PlanCase c = found;
        c.severity = sev;
        const int before = s.cases;
        try_case(s, c);
        return s.cases > before && s.best && s.best->c.severity == sev ? s.best->s.objective
                                                                       : -LP_INFINITY;
    };
    // The margin is smooth in the severity; between the grid's neighbours
    // of the best a golden-section search finds the top of it.
    double lo = std::max(sev_low, found.severity - sev_step);
    // The bracket reaches one grid step to either side of the best severity, cut off at the ends
    // of the range the caller allows.
    double hi = std::min(sev_high, found.severity + sev_step);
    constexpr double golden = 0.6180339887498949;
    // A pass keeps 0.618 of the bracket and solves two programs. From a width of 2 it takes 12
    // passes, or 24 programs, to come below 0.01. Crude, grade and isobutane direction stay those
    // of the best case.
    while (hi - lo > 0.01 && s.fatal.empty()) {
        const double a = hi - golden * (hi - lo), b = lo + golden * (hi - lo);
        PlanCase ca = found, cb = found;
        ca.severity = a;
        cb.severity = b;
        const RefineryProgram pa = refinery_program(ca), pb = refinery_program(cb);
        const LpSolution sa = solve_lp(pa.lp), sb = solve_lp(pb.lp);
        s.cases += 2;
        // A severity with no optimum counts as infinitely bad, so the bracket closes in on the
        // side that can be solved.
        const double fa = sa.status == LP_OPTIMAL ? sa.objective : -LP_INFINITY;
        const double fb = sb.status == LP_OPTIMAL ? sb.objective : -LP_INFINITY;
        if (fa >= fb)
            hi = b;
        else
            lo = a;
    }
    // The programs of the loop were compared but not kept. This solves the middle of the last
    // bracket through try_case, which replaces the grid's best only if it is beaten, so refining
    // cannot make the plan worse.
    at(0.5 * (lo + hi));
    if (!s.fatal.empty()) return out;
    out.severity_gain = s.best->s.objective - grid_best;
    out.unrounded = s.best->s.objective;

    // Whole pixels, held; then each boundary a pixel either way while that
    // gains.
    PlanCase held = s.best->c;
    // With plan_cuts off the offsets go into the cut yields and the move columns disappear.
    // Rounding changes the size of the cuts, so the other flows have to be solved again to fit
    // them.
    held.plan_cuts = false;
    held.offsets = whole_offsets(*s.best);
    // A new search is needed: the rounded plan will normally earn a little less than the unrounded
    // one, and try_case would throw it away if both were in the same search.
    Search h;
    try_case(h, held);
    for (int pass = 0; pass < 3 && h.best && h.fatal.empty(); ++pass) {
        bool better = false;
        for (std::size_t k = 2; k <= 7; ++k)
            for (const double d : {-1.0, 1.0}) {
                // Each trial starts from the best found so far, including a gain made earlier in
                // the same pass. With six boundaries, two directions and three passes at most,
                // this adds up to 36 cases.
                PlanCase c = h.best->c;
                std::array<double, 9> o = *c.offsets;
                o[k] += d;
                if (std::fabs(o[k]) > CUT_OFFSET_MAX) continue;
                c.offsets = o;
                const double before = h.best->s.objective;
                try_case(h, c);
                better = better || h.best->s.objective > before + 1e-6;
            }
        if (!better) break;
    }
    h.cases += s.cases;
    // When the rounded offsets cannot be solved there is no plan to apply. The unrounded one is
    // not returned in its place, and the reason goes to the caller.
    if (!h.best && h.fatal.empty()) h.reason = h.reason.empty() ? s.reason : h.reason;
    out.search = std::move(h);
    return out;
}

// The grade's octane minimum or RVP maximum the row comes from.
FieldAt<double> quality_limit_of(const PlanRowInfo& info, int premium) {
    // Meant for octane and RVP rows: any kind other than octane gets the RVP limit. The answer
    // refers to the field in the record and not to a copy, so setting it changes the scenario.
    RefineryRecord* r = the_refinery();
    if (info.kind == ROW_OCTANE) return premium ? &r->premium_octane_spec : &r->regular_octane_spec;
    return premium ? &r->premium_rvp_spec : &r->regular_rvp_spec;
}

// The plan's optimum with row i eased by `delta` in the row's own terms: a
// bound raised by delta, an octane minimum lowered or an RVP maximum raised
// by delta (the program written anew). NaN when that has no optimum.
double eased_objective(const Solved& sv, std::size_t i, double delta) {
    const PlanRowInfo& info = sv.p.rows[i];
    LpSolution sol;
    // A quality limit sits in the coefficients of all the components, so moving the row's bound
    // would not express it. The limit is changed in the record, the program is written anew, and
    // the old value goes back before the solver runs.
    if (info.kind == ROW_OCTANE || info.kind == ROW_RVP) {
        const FieldAt<double> limit = quality_limit_of(info, sv.c.premium);
        const double kept = limit.get();
        limit.set(kept + (info.kind == ROW_OCTANE ? -delta : delta));
        const RefineryProgram p = refinery_program(sv.c);
        limit.set(kept);
        sol = solve_lp(p.lp);
    } else {
        // For the other rows a copy of the program with a higher upper bound is enough. The
        // refinery is not touched, which also makes the many small steps of the range search
        // cheaper.
        LinearProgram lp = sv.p.lp;
        lp.rows[i].high += delta;
        sol = solve_lp(lp);
    }
    return sol.status == LP_OPTIMAL ? sol.objective : std::nan("");
}

std::string money_words(double v) {
    char buf[48];
    if (std::fabs(v) < 100)
        std::snprintf(buf, sizeof buf, "$%.2f", v);
    else
        std::snprintf(buf, sizeof buf, "$%s", thousands(v).c_str());
    return buf;
}

std::string amount_words(double v, const std::string& unit_word) {
    char buf[48];
    if (unit_word == "octane" || unit_word == "psi")
        std::snprintf(buf, sizeof buf, v < 0.1 ? "%.4f %s" : "%.2f %s", v, unit_word.c_str());
    else
        std::snprintf(buf, sizeof buf, "%s %s", thousands(v).c_str(), unit_word.c_str());
    return buf;
}

// Takes the step a binding limit's text names in the scenario's own figure
// (answers false when the row has none), or takes it back.
bool step_figure(const PlanRowInfo& info, bool back) {
    // A caller that gets true must call again with `back` set before the refinery is used for
    // anything else, since the change is made in the loaded record.
    const double sign = back ? -1 : 1;
    if (info.figure_thousands) {
        const std::int16_t now = info.figure_thousands.get();
        // Only the forward step is refused at the top of the 16-bit range. From 32,766 it goes to
        // 32,767, and from there the way back must still be open.
        if (!back && now == INT16_MAX) return false;
        info.figure_thousands.set(static_cast<std::int16_t>(now + (back ? -1 : 1)));
        return true;
    }
    if (!info.figure) return false;
    // Easing means lowering an octane minimum by 1, raising an RVP maximum by 1 psi, or adding
    // 1,000 to a capacity. The whole change is multiplied by the sign, so taking it back mirrors
    // it.
    info.figure.set(info.figure.get() +
                    sign * (info.kind == ROW_OCTANE ? -1.0 : info.kind == ROW_RVP ? 1.0 : 1000.0));
    return true;
}

// Each limit the plan meets, eased by the step its text names and re-solved;
// the three that gain most, each with its shadow price and how far that
// price holds.
std::vector<BindingConstraint> binding_by_resolve(const Solved& sv,
                                                  std::vector<std::size_t>* rows = nullptr) {
    std::vector<std::pair<std::size_t, BindingConstraint>> all;
    const double base = sv.s.objective;
    for (std::size_t i = 0; i < sv.p.rows.size(); ++i) {
        const PlanRowInfo& info = sv.p.rows[i];
        // A dual of about zero means that the row does not hold the plan back, so easing it is not
        // worth a solve.
        if (std::fabs(sv.s.dual[i]) < 1e-9) continue;
        if (info.kind == ROW_TANK || info.kind == ROW_BALANCE || info.kind == ROW_CUT) continue;
        BindingConstraint b;
        b.label = info.label;
        const bool quality = info.kind == ROW_OCTANE || info.kind == ROW_RVP;
        const double step = quality ? 1.0 : 1000.0;
        b.unit_word = info.kind == ROW_OCTANE ? "octane"
                      : info.kind == ROW_RVP  ? "psi"
                                              : info.unit_word;
        b.step = info.kind == ROW_OCTANE ? "1 octane lower"
                 : info.kind == ROW_RVP  ? "1 psi higher"
                                         : "+1,000 " + info.unit_word;
        const double eased = eased_objective(sv, i, step);
        // When the eased program has no optimum the gain is not a number. It is taken as zero
        // here, and the next line then drops the row.
        b.gain = std::isfinite(eased) ? eased - base : 0.0;
        if (b.gain < 0.5) continue;
        b.text = b.label + ": " + b.step + " would earn $" + thousands(b.gain) + " a day";
        all.emplace_back(i, std::move(b));
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const auto& l, const auto& r) { return l.second.gain > r.second.gain; });
    // The cut to three comes before the search for ranges, because that search solves dozens of
    // programs for a row.
    if (all.size() > 3) all.resize(3);
    std::vector<BindingConstraint> out;
    for (auto& entry : all) {
        // Named references, not a structured binding: the lambda below
        // captures them, which not every compiler allows of a binding.
        const std::size_t i = entry.first;
        BindingConstraint& b = entry.second;
        // The shadow price from a small step; it holds as long as a larger
        // step earns the same for each unit (to a part in ten thousand).
        const bool quality = sv.p.rows[i].kind == ROW_OCTANE || sv.p.rows[i].kind == ROW_RVP;
        const double step = quality ? 1.0 : 1000.0;
        const double eps = step * 1e-3;
        // The small step is one barrel for a flow and 0.001 for a quality. Being a difference of
        // two optima, it gives the price for easing the limit, which at a corner of the plan can
        // differ from the solver's dual.
        b.shadow = (eased_objective(sv, i, eps) - base) / eps;
        auto holds = [&](double d) {
            const double g = eased_objective(sv, i, d) - base;
            return std::isfinite(g) &&
                   std::fabs(g - b.shadow * d) <= 1e-4 * std::fabs(b.shadow * d) + 0.01;
        };
        double good = eps, limit = step * 1000;
        while (good < limit && holds(2 * good)) good *= 2;
        if (good < limit) {
            // The doubling has put the end of the range between `good` and twice that, and 16
            // halvings narrow it down. If the price changes at 5,000 barrels, the steps 1, 2, 4 up
            // to 4,096 hold, 8,192 fails, and the halving closes in on 5,000.
            double bad = 2 * good;
            for (int it = 0; it < 16; ++it) {
                const double mid = 0.5 * (good + bad);
                (holds(mid) ? good : bad) = mid;
            }
        }
        b.holds_for = good;
        // The row numbers are stored in the same order as the answer, so restate_binding can find
        // the row behind each entry.
        if (rows) rows->push_back(i);
        out.push_back(std::move(b));
    }
    return out;
}

// Why a column the plan leaves at 0 stays there: its reduced cost (the
// objective's coefficient less what the limits it uses charge for it), and
// the limit that charges most.
struct ColumnCost {
    double reduced = 0;
    int reason_row = -1;
};

ColumnCost column_cost(const Solved& sv, int j) {
    ColumnCost out;
    out.reduced = sv.p.lp.cost[static_cast<std::size_t>(j)];
    // Starting just above zero means that a row has to charge a real amount to be named. Rounding
    // alone leaves reason_row at -1.
    double most = 1e-9;
    for (std::size_t i = 0; i < sv.p.lp.rows.size(); ++i)
        for (const LpTerm& t : sv.p.lp.rows[i].terms)
            if (t.var == j) {
                // What one unit of the column uses of the row, at the row's price. A column that
                // earns 5 and is charged 3 and 4 has a reduced cost of -2, and the row charging 4
                // is the reason given.
                const double charge = sv.s.dual[i] * t.coef;
                out.reduced -= charge;
                if (charge > most) {
                    most = charge;
                    out.reason_row = static_cast<int>(i);
                }
            }
    return out;
}

std::string reason_words(const Solved& sv, const ColumnCost& cc, const Material* m) {
    // No row charges for the column, so its own cost decides: it either loses money by itself or
    // adds nothing.
    if (cc.reason_row < 0)
        return cc.reduced < -1e-6 ? "it costs more than it earns" : "it would earn nothing more";
    const PlanRowInfo& info = sv.p.rows[static_cast<std::size_t>(cc.reason_row)];
    char buf[160];
    switch (info.kind) {
        case ROW_RVP:
            std::snprintf(buf, sizeof buf, "its RVP (%.1f psi) is dear against the %s",
                          m ? m->rvp : 0.0, info.label.c_str());
            return buf;
        case ROW_OCTANE:
            std::snprintf(buf, sizeof buf, "its octane (%.1f) is dear against the %s",
                          m ? m->octane : 0.0, info.label.c_str());
            return buf;
        case ROW_TANK:
            // Builder::tank labels its rows with the tank's name and " supply", and the seven
            // characters taken off here are that ending. The two places have to change together.
            return "the " + info.label.substr(0, info.label.size() - 7) + " has none to spare";
        case ROW_DEMAND:
            return info.label + " is met";
        case ROW_SUPPLY:
            return info.label + " is all used";
        case ROW_STREAM:
            return info.label + " is full";
        default:
            return "what it takes is worth more elsewhere (" + info.label + ")";
    }
}

// A reduced cost in words: what each barrel of an idle column would lose.
std::string loss_words(double loss) {
    // Less than half a cent would print as $0.00, so a loss that small is worded as a tie.
    if (loss < 0.005) return "a barrel of it would earn no more than what it displaces";
    return "each barrel would lose " + money_words(loss) + " a day";
}

std::vector<IdleReason> idle_reasons(const Solved& sv, const Advice& a) {
    std::vector<IdleReason> out;
    const RefineryRecord* root = the_refinery();
    const Ref<Unit> blender = root->unit_refs[UREF_GASOLINE_BLENDER];
    char buf[200];
    for (int port = 0; port < 8 && a.gasoline_rate > 0; ++port) {
        if (a.gasoline[static_cast<std::size_t>(port)] > 0) continue;
        const RefineryProgram::Linear& g = sv.p.gasoline[static_cast<std::size_t>(port)];
        // A blended component is a single column, so its first term names it. The test guards
        // against an expression that came out empty.
        if (g.terms.empty()) continue;
        const ColumnCost cc = column_cost(sv, g.terms[0].var);
        IdleReason r;
        r.what = RECIPE_COMPONENT_NAMES[static_cast<std::size_t>(gasoline_recipe_entry(port))];
        r.loss = std::max(-cc.reduced, 0.0);
        std::snprintf(buf, sizeof buf, "%s: %s", loss_words(r.loss).c_str(),
                      reason_words(sv, cc, port_material(blender, port)).c_str());
        r.why = buf;
        out.push_back(std::move(r));
    }
    for (std::size_t u = 0; u < a.rates.size(); ++u) {
        if (a.rates[u].advised > 0) continue;
        // The unit's cheapest way to run: the column of its throughput that
        // loses least.
        int best = -1;
        ColumnCost best_cost;
        for (const LpTerm& t : sv.p.throughputs[u].terms) {
            // Raising a column with a coefficient of zero or less would not bring the unit into
            // operation, so it cannot be its way to run.
            if (t.coef <= 0) continue;
            const ColumnCost cc = column_cost(sv, t.var);
            // Idle columns have reduced costs of zero or below, so the highest one is the way to
            // run the unit that loses least.
            if (best < 0 || cc.reduced > best_cost.reduced) {
                best = t.var;
                best_cost = cc;
            }
        }
        IdleReason r;
        r.what = a.rates[u].name;
        if (best < 0) {
            r.why = "nothing the plan sets feeds it";
        } else {
            r.loss = std::max(-best_cost.reduced, 0.0);
            std::snprintf(buf, sizeof buf, "%s (%s): %s", loss_words(r.loss).c_str(),
                          sv.p.lp.names[static_cast<std::size_t>(best)].c_str(),
                          reason_words(sv, best_cost, nullptr).c_str());
            r.why = buf;
        }
        out.push_back(std::move(r));
    }
    return out;
}

// The plan of a solved case, with its forecast and the figures behind it.
Advice describe(const Solved& sv, bool today) {
    Advice a;
    a.status = Advice::ADVISED;
    a.best = sv.c;
    a.purchase = sv.c.crude;
    // This flag tells the text, apply_advice and advice_plan whether the fields filled in at the
    // end of this function hold anything.
    a.plans_cuts = today;
    a.variables = sv.p.lp.variables();
    a.constraints = sv.p.lp.constraints();
    const RefineryProgram& p = sv.p;
    const RefineryRecord* root = the_refinery();
    // Tiny values are the solver's rounding: a flow bar cannot show them, and
    // a crude run of a billionth of a barrel would price the whole report.
    std::vector<double> x = sv.s.x;
    for (double& v : x)
        if (std::fabs(v) < 1e-6) v = 0;
    a.crude_name = text(get(a.best.crude)->name);
    a.crude_run = p.crude_run.value(x);
    a.hsr_feed = p.hsr_feed.value(x);
    a.lgo_feed = p.lgo_feed.value(x);
    a.vgo_feed = p.vgo_feed.value(x);
    for (std::size_t i = 0; i < 3; ++i) a.lco_split[i] = p.lco_split[i].value(x);
    for (std::size_t i = 0; i < 2; ++i) a.residuum_split[i] = p.residuum_split[i].value(x);
    for (std::size_t i = 0; i < 8; ++i) a.gasoline[i] = p.gasoline[i].value(x);
    for (std::size_t i = 0; i < 2; ++i) a.jet[i] = p.jet[i].value(x);
    for (std::size_t i = 0; i < 2; ++i) a.diesel[i] = p.diesel[i].value(x);
    for (std::size_t i = 0; i < 3; ++i) a.fuel_oil[i] = p.fuel_oil[i].value(x);
    // The second pass is needed because a flow can be a sum of several columns, and such a sum can
    // leave a tiny remainder after the columns themselves were cleaned.
    auto clean = [](double& v) {
        if (std::fabs(v) < 1e-6) v = 0;
    };
    for (double* v : {&a.crude_run, &a.hsr_feed, &a.lgo_feed, &a.vgo_feed}) clean(*v);
    for (double& v : a.lco_split) clean(v);
    for (double& v : a.residuum_split) clean(v);
    for (double& v : a.gasoline) clean(v);
    for (double& v : a.jet) clean(v);
    for (double& v : a.diesel) clean(v);
    for (double& v : a.fuel_oil) clean(v);
    for (const double v : a.gasoline) a.gasoline_rate += v;
    for (int port = 0; port < 8; ++port)
        a.recipe[static_cast<std::size_t>(gasoline_recipe_entry(port))] =
            a.gasoline_rate > 0 ? a.gasoline[static_cast<std::size_t>(port)] / a.gasoline_rate : 0;
    a.flows = plan_flows(p, x, a.best.crude);
    a.forecast = operating_margin_of(a.flows);
    a.forecast_per_day = net_margin_per_day(a.flows);
    // With one crude the next 30 days are all alike. advise replaces this figure when another
    // crude in the tank has to run first.
    a.forecast_30_per_day = a.forecast_per_day;

    // The rates beside today's.
    const MarginFlows now_flows = margin_flows();
    // The labels are matched by position with the throughputs of the program, and the hydrogen
    // plant is picked out below by the same index. A new unit has to go into the same place in
    // both lists.
    const char* unit_labels[11] = {"Crude Unit",       "Hydrogen Plant", "Catalytic Reformer",
                                   "Alkylation Plant", "Hydrocracker",   "FCC Feed Hydrofiner",
                                   "FCC Unit",         "Jet Hydrofiner", "Diesel Hydrofiner",
                                   "Gasoline Blender", "Asphalt Plant"};
    for (std::size_t i = 0; i < 11; ++i) {
        PlanRate r{unit_labels[i], "BPOD", a.flows.throughputs[i], now_flows.throughputs[i]};
        if (today && i == UREF_HYDROGEN_PLANT) r.unit_word = "MSCFD";
        a.rates.push_back(r);
    }

    const double rvp_spec = a.best.premium ? root->premium_rvp_spec : root->regular_rvp_spec;
    if (!today) {
        // The three rows that bind hardest, by what easing each would earn
        // at the row's shadow price.
        std::vector<BindingConstraint> all;
        for (std::size_t i = 0; i < p.rows.size(); ++i) {
            // Works from the solver's duals without solving again, so a gain here assumes that the
            // shadow price holds over the whole step.
            const double dual = sv.s.dual[i];
            if (std::fabs(dual) < 1e-9) continue;
            // Balances are how the plant is built, not limits a player can ease.
            if (p.rows[i].kind == ROW_TANK || p.rows[i].kind == ROW_BALANCE) continue;
            BindingConstraint b = explain(p.rows[i], dual, a.gasoline_rate, rvp_spec);
            if (b.gain >= 0.5) all.push_back(std::move(b));
        }
        std::stable_sort(
            all.begin(), all.end(),
            [](const BindingConstraint& l, const BindingConstraint& r) { return l.gain > r.gain; });
        if (all.size() > 3) all.resize(3);
        a.binding = std::move(all);
        a.today = operating_margin();
        a.today_per_day = net_margin_per_day(now_flows);
        // Under these rules the advice ends here: the cut points, slate, specification and idle
        // list stay at their defaults, and plan_day_figure must cope with an empty slate.
        return a;
    }

    // The cut points the plan sets.
    const std::array<double, 9> held = sv.c.offsets ? *sv.c.offsets : std::array<double, 9>{};
    for (int k = 2; k <= 7; ++k) {
        a.cut_offsets[static_cast<std::size_t>(k)] = held[static_cast<std::size_t>(k)];
        a.cut_temperatures[static_cast<std::size_t>(k)] =
            cut_temperature(k, held[static_cast<std::size_t>(k)]);
    }
    // The slate against demand, and the gasoline against its specification.
    const int mrefs[REPORT_PRODUCTS] = {MREF_C3,     MREF_PREM_GASO, MREF_REG_GASO, MREF_JET_A,
                                        MREF_DIESEL, MREF_FUEL_OIL,  MREF_ASPHALT};
    for (std::size_t i = 0; i < REPORT_PRODUCTS; ++i)
        a.slate.push_back(SlateRow{PRODUCT_NAMES[i], a.flows.products[i], demand_of(mrefs[i])});
    a.octane_spec = a.best.premium ? root->premium_octane_spec : root->regular_octane_spec;
    a.rvp_spec = rvp_spec;
    if (a.gasoline_rate > 0) {
        const Ref<Unit> blender = root->unit_refs[UREF_GASOLINE_BLENDER];
        // The blend's qualities are worked out again from the planned shares with the rules of the
        // program's rows: the reformate takes the case's severity as its octane, and RVP is
        // averaged as an index.
        double oct = 0, index = 0;
        for (int port = 0; port < 8; ++port) {
            const Material* m = port_material(blender, port);
            const double share = a.gasoline[static_cast<std::size_t>(port)] / a.gasoline_rate;
            oct += share * (port == 1 ? a.best.severity : (m ? m->octane : 0.0));
            index += share * (m ? std::pow(std::max(static_cast<double>(m->rvp), 0.0), 1.156) : 0.0);
        }
        a.octane = oct;
        // The inverse power turns the averaged index back into psi, so it can be set beside the
        // maximum as a player knows it.
        a.rvp = std::pow(std::max(index, 0.0), 1 / 1.156);
    }
    a.idle = idle_reasons(sv, a);
    a.today = operating_margin();
    a.today_per_day = net_margin_per_day(now_flows);
    return a;
}

// What easing each binding limit earns: the step taken in the scenario and
// the whole advice planned again (crudes, grades, severity, cut points), so
// the gain is what the player would get by easing it and applying the advice.
void restate_binding(Advice& a, const Solved& plan, const std::vector<Ref<Material>>& crudes,
                     const std::vector<double>& severities, const PlanCase& model, double low,
                     double high, double step) {
    std::vector<std::size_t> rows;
    // This first measurement keeps crude, grade, severity and cut points as planned. It chooses
    // the three limits and gives their prices and ranges; the loop then replaces just the gains.
    a.binding = binding_by_resolve(plan, &rows);
    for (std::size_t b = 0; b < a.binding.size(); ++b) {
        const PlanRowInfo info = plan.p.rows[rows[b]];
        if (!step_figure(info, false)) continue;
        const Plan again = best_plan(crudes, severities, model, low, high, step);
        // The figure goes back right after the search and before any test of its outcome, so a
        // failed search cannot leave the scenario changed.
        step_figure(info, true);
        a.cases += again.search.cases;
        // If planning again fails, the entry keeps the gain measured with the case held fixed.
        if (!again.search.best || !again.search.fatal.empty()) continue;
        BindingConstraint& c = a.binding[b];
        c.gain = again.search.best->s.objective - plan.s.objective;
        c.text = c.label + ": " + c.step + " would earn $" + thousands(c.gain) + " a day";
    }
    // The new gains may rank differently from the first ones, so the order has to be made again.
    std::stable_sort(
        a.binding.begin(), a.binding.end(),
        [](const BindingConstraint& l, const BindingConstraint& r) { return l.gain > r.gain; });
}

double crude_tank_barrels() {
    const RefineryRecord* root = the_refinery();
    const std::span<UnitParameter> params =
        root ? unit_params(root->tank_refs[TREF_CRUDE]) : std::span<UnitParameter>{};
    // A tank without parameters, a negative amount or one that is not finite counts as empty.
    // advise then leaves out the plan for the crude in the tank.
    if (params.empty()) return 0.0;
    const double barrels = params[0].value;  // a copy: the record is packed
    return std::isfinite(barrels) ? std::max(barrels, 0.0) : 0.0;
}

}  // namespace

Advice advise(Market market) {
    // The checks run from the general to the particular, and figures_problem needs the complete
    // net of the one before. A refusal returns before any program is written.
    if (!lp_solver_available()) return refuse(Advice::NO_SOLVER, LP_ABSENT_TEXT);
    const RefineryRecord* root = the_refinery();
    if (!root) return refuse(Advice::REFUSED, "No refinery is loaded.");
    const Net net = find_net();
    if (!net.missing.empty())
        return refuse(Advice::REFUSED,
                      "The advisor cannot plan this refinery: " + net.missing + ".");
    if (const std::string why = figures_problem(net); !why.empty())
        return refuse(Advice::REFUSED, why);

    std::vector<Ref<Material>> crudes;
    for (const Ref<Material> m : list_items(root->crudes))
        if (get(m) && get(m)->assay) crudes.push_back(m);
    if (crudes.empty()) return refuse(Advice::REFUSED, "No crude is on offer.");
    const bool today = rule_on(RULE_ADVISOR_PLANS_CUTS);
    // Without the rule for planning cuts, the advice is held to the sales forecast whatever the
    // caller asked for.
    if (!today) market = MARKET_FORECAST;

    // The severity grid: under the first rules every 2 from 90 to 100, now
    // every 1 over the reformer's bar (then refined); and the severity the
    // reformer runs at now, when its bar could show it (a file may hold any
    // number).
    const double now = param_value(net.reformer, 0);
    const UnitParameter* bar = unit_param(net.reformer, 0);
    const double low = bar ? bar->low : 90, high = bar ? bar->high : 100;
    const double step = today ? 1 : 2;
    std::vector<double> severities;
    // The bar's ends may come from a file, so the grid is built just for a finite range at most
    // 100 wide, which limits it to 101 severities. The tiny allowance keeps rounding in the loop
    // from losing the top value.
    if (today && std::isfinite(low) && std::isfinite(high) && low <= high && high - low <= 100)
        for (double s = low; s <= high + 1e-9; s += step) severities.push_back(s);
    else
        severities = {90, 92, 94, 96, 98, 100};
    // A severity such as 95.5 lies between the grid points. Adding it means that the plan is also
    // compared at the severity the reformer runs at now.
    if (std::isfinite(now) && now >= low && now <= high &&
        std::find(severities.begin(), severities.end(), now) == severities.end())
        severities.push_back(now);

    const auto start = std::chrono::steady_clock::now();
    PlanCase model;
    model.plan_cuts = today;
    model.within_demand = market == MARKET_FORECAST;
    const Plan plan = best_plan(crudes, severities, model, low, high, step);
    const Search& s = plan.search;
    if (!s.fatal.empty()) return refuse(Advice::REFUSED, s.fatal);
    if (!s.best)
        return refuse(Advice::REFUSED, s.reason.empty() ? "No case could be solved." : s.reason);
    Advice a = describe(*s.best, today);
    a.cases = s.cases;
    a.market = market;
    if (today) {
        PlanCase planning = a.best;
        planning.plan_cuts = true;
        planning.offsets.reset();
        // This program is written for its size and not solved. The adopted plan holds its cut
        // points and so has fewer columns and rows than the program that planned them.
        const RefineryProgram pp = refinery_program(planning);
        a.planning_variables = pp.lp.variables();
        a.planning_constraints = pp.lp.constraints();
        a.severity_step = step;
        a.severity_gain = plan.severity_gain;
        a.unrounded_per_day = plan.unrounded;

        restate_binding(a, *s.best, crudes, severities, model, low, high, step);

        // The other market's best, for the words beside the plan.
        PlanCase other = model;
        // Everything but the demand rows stays the same, so the difference between the two figures
        // is what selling beyond the forecast is worth, or what keeping to it costs.
        other.within_demand = !model.within_demand;
        const Plan o = best_plan(crudes, severities, other, low, high, step);
        a.cases += o.search.cases;
        if (o.search.best && o.search.fatal.empty()) {
            a.other_market_known = true;
            a.other_market_per_day = net_margin_per_day(
                plan_flows(o.search.best->p, o.search.best->s.x, o.search.best->c.crude));
        }

        // Another crude in the tank runs first: the plan until it runs
        // down is that crude's, and the advised crude follows.
        const Ref<Material> charged = root->crude;
        const double barrels = crude_tank_barrels();
        // The second plan is needed when the tank holds a different crude that can be planned and
        // there is some of it. An empty tank, or one with the advised crude, leaves a single
        // period.
        if (get(charged) && get(charged)->assay && !(charged == a.best.crude) && barrels > 0) {
            PlanCase first = model;
            first.from_tank = true;
            const Plan f = best_plan({charged}, severities, first, low, high, step);
            a.cases += f.search.cases;
            if (f.search.best && f.search.fatal.empty()) {
                // The plan made first becomes the later period, and the one for the tank's crude
                // takes its place as the advice, since that is what the bars have to be set to
                // now.
                Advice then = a;
                Advice now_plan = describe(*f.search.best, today);
                now_plan.cases = a.cases;
                now_plan.market = a.market;
                now_plan.other_market_known = a.other_market_known;
                now_plan.other_market_per_day = a.other_market_per_day;
                now_plan.severity_step = step;
                now_plan.severity_gain = f.severity_gain;
                now_plan.unrounded_per_day = f.unrounded;
                restate_binding(now_plan, *f.search.best, {charged}, severities, first, low, high,
                                step);
                // The plan runs the tank's crude but buys the other one. apply_advice sets the
                // next purchase from this field.
                now_plan.purchase = then.best.crude;
                now_plan.two_periods = true;
                now_plan.tank_crude_name = now_plan.crude_name;
                now_plan.tank_barrels = barrels;
                // 60,000 barrels at 40,000 a day last 1.5 days. A plan that does not run this
                // crude at all gives an infinite time, which advice_market_lines words
                // differently.
                now_plan.first_days =
                    now_plan.crude_run > 0 ? barrels / now_plan.crude_run : LP_INFINITY;
                now_plan.next_crude_name = then.crude_name;
                now_plan.next_per_day = then.forecast_per_day;
                const double d = std::min(now_plan.first_days, 30.0);
                // The month is weighted by days. Ten days at $50,000 and twenty at $80,000 average
                // $70,000. A crude that lasts 30 days or more fills the whole month.
                now_plan.forecast_30_per_day =
                    (d * now_plan.forecast_per_day + (30 - d) * then.forecast_per_day) / 30;
                a = std::move(now_plan);
            }
        }
    }
    const auto stop = std::chrono::steady_clock::now();
    a.solve_ms = std::chrono::duration<double, std::milli>(stop - start).count();
    return a;
}

// Sets the refinery's bars in the direction of flow, from the crude unit to the blenders, and
// recomputes the network after changes that alter flows further down. Nothing is touched, and the
// answer is false, when there is no plan or the refinery no longer has the units the plan needs.
bool apply_advice(const Advice& a) {
    if (a.status != Advice::ADVISED) return false;
    RefineryRecord* root = the_refinery();
    const Net n = find_net();
    if (!root || !n.missing.empty() || !get(a.best.crude)) return false;

    // The crude choice: the advised crude comes with the next purchase (after
    // the crude in the tank, when the plan has two periods).
    root->next_crude = get(a.purchase) ? a.purchase : a.best.crude;
    // The reformer's severity bar.
    set_param_value(n.reformer, 0, a.best.severity);
    network_evaluate();

    auto drag = [](Ref<Unit> unit, std::initializer_list<StreamSetting> settings) {
        set_stream_demands(unit, std::span<const StreamSetting>(settings.begin(), settings.size()));
    };
    auto autoflow = [](Ref<Unit> unit, int on) {
        const bool is_on = (unit_flags(unit) & UF_AUTOFLOW) != 0;
        // A unit already in the wanted state is left alone, so its handler runs for real changes
        // and the network is not recomputed for nothing.
        if (is_on == (on != 0)) return;
        if (const UnitType* row = unit_type_of(unit); row && row->autoflow) row->autoflow(unit, on);
        network_evaluate();
    };

    // The cut chart's boundaries, then the crude unit's feed bar.
    if (a.plans_cuts) {
        for (int k = 2; k <= 7; ++k)
            set_cut_offset(n.crude_unit, k, a.cut_offsets[static_cast<std::size_t>(k)]);
        // The new cut points change the cuts of a barrel, so the network is brought up to date
        // before the crude feed is set.
        network_evaluate();
    }
    drag(n.crude_unit, {{stream_of(n.crude_unit, 0), a.crude_run}});
    // The HSR, LGO and VGO tanks deliver what the plan draws from them.
    for (const auto& [tank, v] :
         {std::pair{n.hsr_tank, a.hsr_feed}, std::pair{n.lgo_tank, a.lgo_feed},
          std::pair{n.vgo_tank, a.vgo_feed}}) {
        // AUTOFLOW goes off before the flow is set, so that the planned figure lands on a unit
        // that no longer chooses its own.
        autoflow(tank, 0);
        drag(tank, {{stream_of(tank, 1), v}});
    }
    // The manifolds' outlets.
    drag(n.lco_manifold, {{stream_of(n.lco_manifold, 1), a.lco_split[0]},
                          {stream_of(n.lco_manifold, 2), a.lco_split[1]},
                          {stream_of(n.lco_manifold, 3), a.lco_split[2]}});
    drag(n.residuum_manifold, {{stream_of(n.residuum_manifold, 1), a.residuum_split[0]},
                               {stream_of(n.residuum_manifold, 2), a.residuum_split[1]}});
    // The blenders leave AUTOFLOW and take the planned components.
    autoflow(n.gasoline, 0);
    gasoline_set_grade(n.gasoline, a.best.premium);
    network_evaluate();
    std::vector<StreamSetting> comps;
    // All eight components are listed, also those at zero. A component left out would not be told
    // to stop, and the blend would differ from the plan.
    for (int p = 0; p < 8; ++p)
        comps.push_back({stream_of(n.gasoline, p), a.gasoline[static_cast<std::size_t>(p)]});
    set_stream_demands(n.gasoline, comps);
    autoflow(n.jet_blender, 0);
    drag(n.jet_blender,
         {{stream_of(n.jet_blender, 0), a.jet[0]}, {stream_of(n.jet_blender, 1), a.jet[1]}});
    autoflow(n.diesel_blender, 0);
    drag(n.diesel_blender, {{stream_of(n.diesel_blender, 0), a.diesel[0]},
                            {stream_of(n.diesel_blender, 1), a.diesel[1]}});
    autoflow(n.fuel_oil_blender, 0);
    drag(n.fuel_oil_blender, {{stream_of(n.fuel_oil_blender, 0), a.fuel_oil[0]},
                              {stream_of(n.fuel_oil_blender, 1), a.fuel_oil[1]},
                              {stream_of(n.fuel_oil_blender, 2), a.fuel_oil[2]}});
    refresh_unit_windows(REFRESH_ALL);
    return true;
}

// Gives the settings apply_advice makes as plan steps, in the same order, so they can be written
// to a plan file. A change to one of the two functions belongs in the other as well. Without a
// usable plan the list is empty.
std::vector<PlanStep> advice_plan(const Advice& a) {
    std::vector<PlanStep> out;
    const Net n = find_net();
    if (a.status != Advice::ADVISED || !n.missing.empty() || !get(a.best.crude)) return out;
    auto step = [&](PlanStep::Kind kind, Ref<Unit> u, int index, double value) {
        out.push_back({kind, u ? unit_name(u) : std::string(), index, value});
    };
    const Material* crude = get(get(a.purchase) ? a.purchase : a.best.crude);
    out.push_back({PlanStep::CRUDE, crude && crude->name ? text(crude->name) : "", 0, 0});
    step(PlanStep::PARAM, n.reformer, 0, a.best.severity);
    // A CUT step carries its boundary number and no unit, as cut points belong to the crude unit
    // alone.
    if (a.plans_cuts)
        for (int k = 2; k <= 7; ++k)
            step(PlanStep::CUT, Ref<Unit>::null(), k, a.cut_offsets[static_cast<std::size_t>(k)]);
    step(PlanStep::FEED, n.crude_unit, 0, a.crude_run);
    for (const auto& [tank, v] :
         {std::pair{n.hsr_tank, a.hsr_feed}, std::pair{n.lgo_tank, a.lgo_feed},
          std::pair{n.vgo_tank, a.vgo_feed}}) {
        // The step that turns AUTOFLOW off comes before the tank's feed, since steps are meant to
        // be carried out in the order of the list.
        step(PlanStep::AUTOFLOW, tank, 0, 0);
        step(PlanStep::FEED, tank, 1, v);
    }
    for (int i = 0; i < 3; ++i)
        step(PlanStep::FEED, n.lco_manifold, i + 1, a.lco_split[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 2; ++i)
        step(PlanStep::FEED, n.residuum_manifold, i + 1,
             a.residuum_split[static_cast<std::size_t>(i)]);
    step(PlanStep::AUTOFLOW, n.gasoline, 0, 0);
    out.push_back({PlanStep::GRADE, "", 0, a.best.premium ? 1.0 : 0.0});
    for (int p = 0; p < 8; ++p)
        step(PlanStep::FEED, n.gasoline, p, a.gasoline[static_cast<std::size_t>(p)]);
    step(PlanStep::AUTOFLOW, n.jet_blender, 0, 0);
    for (int i = 0; i < 2; ++i)
        step(PlanStep::FEED, n.jet_blender, i, a.jet[static_cast<std::size_t>(i)]);
    step(PlanStep::AUTOFLOW, n.diesel_blender, 0, 0);
    for (int i = 0; i < 2; ++i)
        step(PlanStep::FEED, n.diesel_blender, i, a.diesel[static_cast<std::size_t>(i)]);
    step(PlanStep::AUTOFLOW, n.fuel_oil_blender, 0, 0);
    for (int i = 0; i < 3; ++i)
        step(PlanStep::FEED, n.fuel_oil_blender, i, a.fuel_oil[static_cast<std::size_t>(i)]);
    return out;
}

// A price of 1.25 that holds for 5,000 barrels reads "$1.25 a day for each BPOD, for the first
// 5,000 BPOD".
std::string binding_range_words(const BindingConstraint& b) {
    return money_words(b.shadow) + " a day for each " + b.unit_word + ", for the first " +
           amount_words(b.holds_for, b.unit_word);
}

std::vector<std::string> giveaway_lines(const Advice& a) {
    char line[160];
    std::vector<std::string> out;
    // A giveaway is quality beyond what the grade asks for, so the two lines subtract in opposite
    // directions. Octane 87.25 against 87.00 gives 0.25, and RVP 8.60 against a maximum of 9.00
    // gives 0.40.
    std::snprintf(line, sizeof line, "Gasoline octane %.2f against the minimum %.2f: giveaway %.2f",
                  a.octane, a.octane_spec, a.octane - a.octane_spec);
    out.push_back(line);
    std::snprintf(line, sizeof line,
                  "Gasoline RVP %.2f psi against the maximum %.2f: giveaway %.2f", a.rvp,
                  a.rvp_spec, a.rvp_spec - a.rvp);
    out.push_back(line);
    return out;
}

std::vector<std::string> advice_market_lines(const Advice& a) {
    std::vector<std::string> out;
    if (a.market == MARKET_FORECAST)
        out.push_back(
            "Market: within the sales forecast. The game buys every barrel: selling all, the best "
            "plan would earn $" +
            thousands(a.other_market_per_day) + " a day.");
    else
        out.push_back(
            "Market: every barrel sold, as the game pays. Within the sales forecast the best plan "
            "earns $" +
            thousands(a.other_market_per_day) + " a day.");
    if (a.two_periods) {
        char line[240];
        // An infinite number of days marks a plan that leaves the tank's crude unused. It has no
        // last day to print, so the other sentence is used.
        if (std::isfinite(a.first_days))
            std::snprintf(line, sizeof line,
                          "The tank's %s bbl of %s last %.1f days at this plan; then %s, at $%s a "
                          "day: apply the advice again then. Next 30 days: $%s a day.",
                          thousands(a.tank_barrels).c_str(), a.tank_crude_name.c_str(),
                          a.first_days, a.next_crude_name.c_str(),
                          thousands(a.next_per_day).c_str(),
                          thousands(a.forecast_30_per_day).c_str());
        else
            std::snprintf(line, sizeof line,
                          "The tank's %s bbl of %s are not worth running: %s comes only when the "
                          "tank is bought.",
                          thousands(a.tank_barrels).c_str(), a.tank_crude_name.c_str(),
                          a.next_crude_name.c_str());
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> advice_text(const Advice& a) {
    std::vector<std::string> out;
    char line[200];
    if (a.status != Advice::ADVISED) {
        out.push_back(a.message);
        return out;
    }
    std::snprintf(line, sizeof line,
                  a.plans_cuts ? "Crude: %s at %s BPOD; gasoline grade %s; reformer severity %.2f"
                               : "Crude: %s at %s BPOD; gasoline grade %s; reformer severity %.0f",
                  a.crude_name.c_str(), thousands(a.crude_run).c_str(),
                  a.best.premium ? "premium" : "regular", a.best.severity);
    out.push_back(line);
    if (a.plans_cuts) {
        for (const std::string& l : advice_market_lines(a)) out.push_back(l);
        out.push_back("Cut points            offset   temperature");
        static constexpr const char* CUT_NAMES[9] = {"",       "",    "LSR gaso", "HSR gaso", "jet",
                                                     "diesel", "LGO", "VGO",      ""};
        for (std::size_t k = 2; k <= 7; ++k) {
            // Adding 0.0 turns a negative zero, which rounding a small negative share produces,
            // into a plain one. The signed format would otherwise print "-0".
            std::snprintf(line, sizeof line, "  %-18s %+6.0f %10.0f F", CUT_NAMES[k],
                          a.cut_offsets[k] + 0.0, a.cut_temperatures[k]);
            out.push_back(line);
        }
        std::snprintf(line, sizeof line,
                      "  (in whole pixels, as the cut chart sets them; unrounded shares would earn "
                      "$%s a day)",
                      thousands(a.unrounded_per_day).c_str());
        out.push_back(line);
        std::snprintf(line, sizeof line,
                      "Severity: tried every %.0f, then refined to 0.01, which gained $%s a day",
                      a.severity_step, thousands(a.severity_gain).c_str());
        out.push_back(line);
    }
    out.push_back("Unit rates                 advised      running");
    for (const PlanRate& r : a.rates) {
        std::snprintf(line, sizeof line, "  %-22s %11s  %11s", r.name.c_str(),
                      thousands(r.advised).c_str(), thousands(r.running).c_str());
        out.push_back(a.plans_cuts ? line + std::string(" ") + r.unit_word : std::string(line));
    }
    out.push_back("Gasoline recipe (percent)");
    for (std::size_t i = 0; i < 8; ++i) {
        std::snprintf(line, sizeof line, "  %-14s %6.1f", RECIPE_COMPONENT_NAMES[i],
                      100 * a.recipe[i]);
        out.push_back(line);
    }
    std::snprintf(line, sizeof line,
                  "Forecast net margin: $%.2f a barrel, $%s a day (today $%.2f, $%s)",
                  a.forecast.net_operating_margin, thousands(a.forecast_per_day).c_str(),
                  a.today.net_operating_margin, thousands(a.today_per_day).c_str());
    out.push_back(line);
    out.push_back("Binding constraints");
    for (const BindingConstraint& b : a.binding) {
        out.push_back("  " + b.text);
        // The ranges come from solving with eased limits. The plain shadow prices used without
        // planned cuts have no range to show.
        if (a.plans_cuts) out.push_back("    " + binding_range_words(b));
    }
    if (a.plans_cuts) {
        out.push_back("Products              plan BPOD    demand BPOD");
        for (const SlateRow& r : a.slate) {
            std::snprintf(line, sizeof line, "  %-18s %11s  %11s", r.name.c_str(),
                          thousands(r.plan).c_str(), thousands(r.demand).c_str());
            out.push_back(line);
        }
        for (const std::string& l : giveaway_lines(a)) out.push_back(l);
        out.push_back("Idle");
        if (a.idle.empty()) out.push_back("  nothing");
        for (const IdleReason& r : a.idle) out.push_back("  " + r.what + ": " + r.why);
    }
    if (a.plans_cuts)
        std::snprintf(line, sizeof line,
                      "Program: %d variables, %d constraints (%d, %d with the cut points held); %d "
                      "cases in %.1f ms (%s)",
                      a.planning_variables, a.planning_constraints, a.variables, a.constraints,
                      a.cases, a.solve_ms, lp_solver_name().c_str());
    else
        std::snprintf(line, sizeof line,
                      "Program: %d variables, %d constraints; %d cases in %.1f ms (%s)",
                      a.variables, a.constraints, a.cases, a.solve_ms, lp_solver_name().c_str());
    out.push_back(line);
    return out;
}

}  // namespace bh
