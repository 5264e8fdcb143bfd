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
// the same vapour-pressure index as the blender). The crude unit's six cut
// points are columns too: each boundary moves a share of one neighbouring
// cut into the other, linear in the crude run, within the range the cut
// chart allows; the plan's shares are then set to whole pixels, as the chart
// can, and the program re-solved with them held.
//
// Two markets: the plan within the sales forecast (the demand rows), and the
// plan the game would pay for, which sells every barrel at its price.
// When the crude tank still holds another crude than the one advised, the
// plan has two periods: that crude until the tank runs down, then the
// advised one.
//
// The objective is the operating margin report's net figure times the crude
// run, per day, worked out by the report's own routine.
#pragma once

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/linear_program.h"
#include "planner/challenge.h"
#include "sim/model.h"
#include "sim/report_figures.h"

namespace bh {

// One case of the settings held fixed in a program.
struct PlanCase {
    Ref<Material> crude = Ref<Material>::null();
    int premium = 0;            // the gasoline blender's grade
    double severity = 92;       // the reformer's
    int ic4_bought = 1;         // 1: the plant buys isobutane; 0: its feeds carry a surplus
    bool plan_cuts = false;     // the cut points are columns; else held
    bool within_demand = true;  // the product demands are rows
    bool from_tank = false;     // the crude is in the tank already: its supply does not limit
    // The offsets held when the cut points are not planned (boundaries 2..7);
    // the crude unit's own when empty.
    std::optional<std::array<double, 9>> offsets;
};

// What a drawn constraint is, for the words that explain its shadow price.
enum PlanRowKind : int {
    ROW_STREAM,   // a stream's capacity, barrels (or its unit) a day
    ROW_TANK,     // what a tank can pass on is what flows in
    ROW_DEMAND,   // a product's demand
    ROW_SUPPLY,   // a crude's or feedstock's availability
    ROW_OCTANE,   // the grade's octane minimum
    ROW_RVP,      // the grade's vapour-pressure maximum
    ROW_BALANCE,  // a unit's own balance (manifold split, isobutane, hydrogen)
    ROW_CUT,      // a cut point at the end of the cut chart's range
};

// A field of a scenario record, which is packed: its address is not aligned
// for its type, so it is read and written by copying its bytes.
template <class T>
class FieldAt {
   public:
    FieldAt() = default;
    FieldAt(T* field) : at_(field) {}  // NOLINT: taken from `&record->field`
    explicit operator bool() const { return at_ != nullptr; }
    T get() const {
        T v;
        std::memcpy(&v, at_, sizeof v);
        return v;
    }
    void set(T v) const { std::memcpy(at_, &v, sizeof v); }

   private:
    void* at_ = nullptr;
};

struct PlanRowInfo {
    PlanRowKind kind = ROW_BALANCE;
    std::string label;               // e.g. "premium demand", "LSR gaso to LSR Gaso Tank"
    std::string unit_word = "BPOD";  // what the row's flow is counted in
    // The scenario's figure the row's limit comes from (a capacity or a
    // specification; a demand or a supply, in thousands a day), for easing
    // the limit in the scenario itself while the advisor plans.
    FieldAt<double> figure{};
    FieldAt<std::int16_t> figure_thousands{};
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
    // Barrels a day boundary k (2..7) moves from cut k into cut k + 1 (a
    // negative figure moves them up), and the cuts per barrel before any
    // move; empty when the cut points are held.
    std::array<Linear, 9> cut_moves;
    std::array<double, 8> cut_yields{};
    int octane_row = -1, rvp_row = -1;
};
RefineryProgram refinery_program(const PlanCase& c);

// A flow the plan sets and the running refinery's value of it.
struct PlanRate {
    std::string name;
    std::string unit_word = "BPOD";  // the hydrogen plant runs on MSCFD of natural gas
    double advised = 0;
    double running = 0;
};

struct BindingConstraint {
    std::string text;  // "premium demand: +1,000 BPOD would earn $3,400 a day"
    double gain = 0;   // $ a day for the step the text names
    // Today's rules: the gain comes from a re-solve with the step taken; the
    // shadow price is what each unit of the limit earns at the margin, and
    // it holds for the first `holds_for` units.
    std::string label;
    std::string step;  // "+1,000 BPOD", "1 octane lower"
    std::string unit_word;
    double shadow = 0;  // $ a day for each unit (barrel, octane, psi)
    double holds_for = 0;
};

// A unit or a recipe component the plan leaves idle, and why: what each
// unit of it would lose, and the limit that charges most for it.
struct IdleReason {
    std::string what;
    std::string why;
    double loss = 0;  // $ a day for each barrel (its reduced cost)
};

// A product of the plan against its demand.
struct SlateRow {
    std::string name;
    double plan = 0, demand = 0;
};

enum Market : int {
    MARKET_FORECAST,   // within the sales forecast
    MARKET_ALL_SALES,  // every barrel sold at its price, as the game pays
};

struct Advice {
    enum Status : int { ADVISED, NO_SOLVER, REFUSED };
    Status status = REFUSED;
    std::string message;  // why there is no plan
    PlanCase best;
    std::string crude_name;
    Ref<Material> purchase = Ref<Material>::null();  // the crude chosen for the next purchase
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
    // Today's rules. The cut point offsets the plan sets (boundaries 2..7;
    // whole pixels) and their temperatures; what the plan would earn with
    // the shares unrounded.
    bool plans_cuts = false;
    std::array<double, 9> cut_offsets{};
    std::array<double, 9> cut_temperatures{};
    double unrounded_per_day = 0;
    // The severity: planned on a grid of `severity_step`, then refined; what
    // the refinement gained over the grid's best.
    double severity_step = 2, severity_gain = 0;
    // The market planned and the best the other market would earn.
    Market market = MARKET_FORECAST;
    bool other_market_known = false;
    double other_market_per_day = 0;
    // Two periods: the crude in the tank until it runs down, then the
    // advised crude. The plan above is the first period's (what APPLY sets
    // now); `next` is the second's.
    bool two_periods = false;
    std::string tank_crude_name;
    double tank_barrels = 0;
    double first_days = 0;  // until the tank's crude runs down
    std::string next_crude_name;
    double next_per_day = 0;
    double forecast_30_per_day = 0;  // the next 30 days, both periods
    // The product slate against demand and the gasoline's quality against
    // its specification.
    std::vector<SlateRow> slate;
    double octane = 0, octane_spec = 0, rvp = 0, rvp_spec = 0;
    std::vector<IdleReason> idle;
    // The program's size (of one case, as applied: the cut points held), the
    // cases solved and the time taken; today's, the size of the program that
    // plans the cut points too.
    int variables = 0, constraints = 0, cases = 0;
    int planning_variables = 0, planning_constraints = 0;
    double solve_ms = 0;
};

// The recipes' component names, in their order.
extern const std::array<const char*, 8> RECIPE_COMPONENT_NAMES;

// Solves every case for the refinery now loaded. Under the first rules of
// the advisor the cut points are held, the severity tried in steps of 2 and
// only the sales forecast planned.
Advice advise(Market market = MARKET_FORECAST);

// Sets the advised plan through the routines the player's own controls use:
// the crude choice, the reformer's severity bar, the AUTOFLOW buttons of the
// HSR, LGO and VGO tanks and of the blenders, the gasoline grade buttons and
// the flow bars of the crude unit, the tanks, the manifolds and the blenders,
// and (when the plan sets them) the cut chart's boundaries.
// Answers false (and changes nothing) when the advice holds no plan.
bool apply_advice(const Advice& a);
// The same settings as the steps of a plan a player could set by hand (and
// a challenge's batch run score): empty when the advice holds no plan.
std::vector<PlanStep> advice_plan(const Advice& a);

// The words for the market planned and, with two periods, for the crude in
// the tank; a binding limit's shadow price and how far it holds; the
// gasoline's octane and RVP against its specification.
std::vector<std::string> advice_market_lines(const Advice& a);
std::string binding_range_words(const BindingConstraint& b);
std::vector<std::string> giveaway_lines(const Advice& a);

// The plan as lines of text, as `--advise` prints it.
std::vector<std::string> advice_text(const Advice& a);

}  // namespace bh
