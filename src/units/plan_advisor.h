// The planning advisor: the refinery's operating plan as a linear program.
//
// For the refinery now loaded it writes one linear program per case of the
// settings a linear program cannot vary (the crude charged, the grade the
// gasoline blender makes, the reformer's severity, and which way the
// alkylation plant's isobutane balance runs), solves each and keeps the best.
// The variables are the flows the player sets (crude run, the feeds drawn
// from the HSR, LGO and VGO tanks, the manifolds' splits, every blender's
// component rates) and the isobutane and hydrogen the units ask for; the
// rows are the streams' capacities, the units' fixed yields, the
// intermediate tanks at steady state (nothing drawn that is not made), the
// product demands, the crude and feedstock supplies, and the octane minimum
// and vapour-pressure maximum of the gasoline grade (volume-linear, through
// the same vapour-pressure index as the blender). The cut point offsets are
// held at their current values.
//
// The objective is the operating margin report's net figure times the crude
// run, per day, worked out by the report's own routine.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "sim/linear_program.h"
#include "sim/model.h"
#include "sim/report_figures.h"

namespace bh {

// One case of the settings held fixed in a program.
struct PlanCase {
    Ref<Material> crude;
    int premium = 0;       // the gasoline blender's grade
    double severity = 92;  // the reformer's
    int ic4_bought = 1;    // 1: the plant buys isobutane; 0: its feeds carry a surplus
};

// What a drawn constraint is, for the words that explain its shadow price.
enum PlanRowKind : int {
    ROW_STREAM,       // a stream's capacity, barrels (or its unit) a day
    ROW_TANK,         // what a tank can pass on is what flows in
    ROW_DEMAND,       // a product's demand
    ROW_SUPPLY,       // a crude's or feedstock's availability
    ROW_OCTANE,       // the grade's octane minimum
    ROW_RVP,          // the grade's vapour-pressure maximum
    ROW_BALANCE,      // a unit's own balance (manifold split, isobutane, hydrogen)
};

struct PlanRowInfo {
    PlanRowKind kind = ROW_BALANCE;
    std::string label;  // e.g. "premium demand", "LSR gaso to LSR Gaso Tank"
    std::string unit_word = "BPOD";  // what the row's flow is counted in
};

// The refinery program for one case, with what each row is and the columns
// that carry the plan. `error` is set, and the program empty, when the
// refinery lacks a unit or stream the model needs.
struct RefineryProgram {
    LinearProgram lp;
    std::vector<PlanRowInfo> rows;  // one per lp row
    std::string error;
    // Expressions of the plan's flows over the program's variables.
    struct Linear {
        std::vector<LpTerm> terms;
        double value(const std::vector<double>& x) const;
    };
    Linear crude_run, hsr_feed, lgo_feed, vgo_feed;
    std::array<Linear, 3> lco_split;       // LCO manifold outputs 1..3
    std::array<Linear, 2> residuum_split;  // residuum manifold outputs 1, 2
    std::array<Linear, 8> gasoline;        // blender inputs, port order
    std::array<Linear, 2> jet, diesel;     // blender inputs
    std::array<Linear, 3> fuel_oil;
    std::array<Linear, REPORT_PRODUCTS> products;
    Linear natural_gas, mtbe, ic4;
    std::array<Linear, 11> throughputs;
    int octane_row = -1, rvp_row = -1;
};
RefineryProgram refinery_program(const PlanCase& c);

// A flow the plan sets and the running refinery's value of it.
struct PlanRate {
    std::string name;
    double advised = 0;
    double running = 0;
};

struct BindingConstraint {
    std::string text;  // "premium demand: +1,000 BPOD would earn $3,400 a day"
    double gain = 0;   // $ a day for the step the text names
};

struct Advice {
    enum Status : int { ADVISED, NO_SOLVER, REFUSED };
    Status status = REFUSED;
    std::string message;  // why there is no plan
    PlanCase best;
    std::string crude_name;
    // The flows APPLY sets.
    double crude_run = 0;
    double hsr_feed = 0, lgo_feed = 0, vgo_feed = 0;
    std::array<double, 3> lco_split{};
    std::array<double, 2> residuum_split{};
    std::array<double, 8> gasoline{};  // blender input ports 0..7
    std::array<double, 2> jet{}, diesel{};
    std::array<double, 3> fuel_oil{};
    double gasoline_rate = 0;
    std::array<double, 8> recipe{};  // shares in the recipes' component order
    std::vector<PlanRate> rates;     // for the window and the text: units' feeds
    MarginFlows flows;               // the plan's flows, for the forecast
    OperatingMargin forecast;
    double forecast_per_day = 0;
    OperatingMargin today;
    double today_per_day = 0;
    std::vector<BindingConstraint> binding;  // the three that bind hardest
    // The program's size (of one case), the cases solved and the time taken.
    int variables = 0, constraints = 0, cases = 0;
    double solve_ms = 0;
};

// The recipes' component names, in their order.
extern const std::array<const char*, 8> RECIPE_COMPONENT_NAMES;

// Solves every case for the refinery now loaded.
Advice advise();

// Sets the advised plan through the routines the player's own controls use:
// the crude choice, the reformer's severity bar, the AUTOFLOW buttons of the
// HSR, LGO and VGO tanks and of the blenders, the gasoline grade buttons and
// the flow bars of the crude unit, the tanks, the manifolds and the blenders.
// Answers false (and changes nothing) when the advice holds no plan.
bool apply_advice(const Advice& a);

// The plan as lines of text, as `--advise` prints it.
std::vector<std::string> advice_text(const Advice& a);

}  // namespace bh
