/*
 * Turns the refinery's stored state into report figures and lays those figures out as pages of
 * positioned text. Figure functions such as `product_rows`, `am_report` and `operating_margin`
 * read the record through small helpers that answer 0 or null when something is missing, and the
 * page functions format the results at fixed coordinates. The margin is worked out in two steps:
 * `margin_flows` takes a copy of the flows, and `operating_margin_of` prices whatever flows it is
 * given. `report_page` and `budget_page` gather and lay out in one call, and `page_rows` flattens
 * a finished page into text lines. The spot price share is the one setting kept here between
 * calls.
 */
#include "sim/report_figures.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "sim/date_text.h"
#include "sim/model.h"

namespace bh {

const std::array<const char*, AM_UNIT_ROWS> AM_UNIT_LABELS = {"REF", "JHF", "DHF",
                                                              "H/C", "FCC", "ALK"};
// The order is that of `budget_requested` and `budget_funding` in the record, and of the lines on
// the operating budget page.
const std::array<const char*, BUDGET_ITEMS> BUDGET_ITEM_NAMES = {
    "Labor", "Training/Safety", "Maintenance", "Technology", "Other"};
const std::array<const char*, REPORT_COUNT> REPORT_NAMES = {
    "AM Report", "Operating Margin Report", "Annual Report", "Performance & Profits Allocation",
    "Product Balance"};
const std::array<const char*, BUDGET_COUNT> BUDGET_NAMES = {"Operating Expense Budget",
                                                            "Capital Budget"};

// The rows depend on each other: 700000 + 83683 = 783683, 811370 - 783683 = 27687, and half of
// that, fraction dropped, is 13843. `annual_report_page` holds the same numbers as literal text,
// so a change here has to be repeated there.
const std::array<FixedFigure, 10> ANNUAL_FIGURES = {{
    {"Gross Revenues", 811370},
    {"Purchased Crude & Stocks", 700000},
    {"Operating Expenses", 83683},
    {"Depreciation", 0},
    {"Taxes (Other than Income)", 0},
    {"Interest", 0},
    {"Total Costs & Deductions", 783683},
    {"Income Before Taxes", 27687},
    {"Less Federal / State Income Taxes", 13843},
    {"Net Income", 13843},
}};
// Each row is a percentage and its amount, taken from the net income of 13843 with the fraction
// dropped: 75% is 10382.25, stored as 10382. `profit_allocation_page` repeats these numbers as
// text.
const std::array<AllocationRow, 4> ALLOCATION_ROWS = {{
    {"Dividend to Shareholders", 75, 10382},
    {"Community Support", 3, 415},
    {"Shares Buy Back", 12, 1661},
    {"Shares Sell", 0, 0},
}};

// Converting a double outside the range of int is undefined in C++, so the ends are clamped first.
// NaN needs its own test because it fails both comparisons and would reach the cast. The fraction
// is dropped towards zero: 2.9 gives 2 and -2.9 gives -2.
int truncated(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

// Drops the remainder instead of rounding, so 12999 is reported as 12.
int per_thousand(double v) {
    return truncated(v / 1000.0);
}

namespace {

// ---- Reading the refinery, never following a null reference ----------------------------

struct ProductPair {
    int tank;      // TankRefIndex
    int material;  // MaterialRefIndex
};
// The row order is the order of products in every report: the line formats, the labels and the
// `products` arrays are indexed by the same number. The tank and material enumerations put premium
// and regular gasoline in opposite orders, so one index cannot serve for both and each row names
// its pair.
constexpr std::array<ProductPair, REPORT_PRODUCTS> PRODUCT_PAIRS = {{
    {TREF_C3, MREF_C3},
    {TREF_PREM_GASO, MREF_PREM_GASO},
    {TREF_REG_GASO, MREF_REG_GASO},
    {TREF_JET_A, MREF_JET_A},
    {TREF_DIESEL, MREF_DIESEL},
    {TREF_FUEL_OIL, MREF_FUEL_OIL},
    {TREF_ASPHALT, MREF_ASPHALT},
}};
// Must keep the order of `AM_UNIT_LABELS` and of the hand-written unit lines in `am_report_page`,
// which take `u[0]` as REF through `u[5]` as ALK.
constexpr std::array<int, AM_UNIT_ROWS> AM_UNITS = {UREF_REFORMER,          UREF_JET_HYDROFINER,
                                                    UREF_DIESEL_HYDROFINER, UREF_HYDROCRACKER,
                                                    UREF_FCC_UNIT,          UREF_ALKYLATION};

// The index is not checked, so callers must pass a `UnitRefIndex` value from 0 to 10. Without a
// refinery the answer is a null reference, which the helpers below turn into 0 or null.
Ref<Unit> unit_ref(int i) {
    const RefineryRecord* root = the_refinery();
    return root ? root->unit_refs[i] : Ref<Unit>::null();
}
Ref<Unit> tank_ref(int i) {
    const RefineryRecord* root = the_refinery();
    return root ? root->tank_refs[i] : Ref<Unit>::null();
}
const Material* material(int i) {
    const RefineryRecord* root = the_refinery();
    return root ? get(root->material_refs[i]) : nullptr;
}
const Material* the_crude() {
    const RefineryRecord* root = the_refinery();
    return root ? get(root->crude) : nullptr;
}

double throughput(Ref<Unit> u) {
    const Unit* p = get(u);
    return p ? static_cast<double>(p->throughput) : 0.0;
}
// A tank's level: the value of its parameter 0.
double level(Ref<Unit> tank) {
    const std::span<UnitParameter> params = unit_params(tank);
    return params.empty() ? 0.0 : static_cast<double>(params[0].value);
}
// Answers null instead of reading past the array, so a caller may ask for a fixed slot of a unit
// that has fewer parameters.
const UnitParameter* param(Ref<Unit> u, int i) {
    const std::span<UnitParameter> params = unit_params(u);
    return i >= 0 && static_cast<std::size_t>(i) < params.size()
               ? &params[static_cast<std::size_t>(i)]
               : nullptr;
}
const Port* port(Ref<Unit> u, int i) {
    const std::span<Port> ports = unit_ports(u);
    return i >= 0 && static_cast<std::size_t>(i) < ports.size()
               ? &ports[static_cast<std::size_t>(i)]
               : nullptr;
}
// The flow of the stream on a port; 0 when the unit, the port or the stream is missing.
double port_flow(Ref<Unit> u, int i) {
    const Port* p = port(u, i);
    const Stream* s = p ? get(p->stream) : nullptr;
    return s ? static_cast<double>(s->flow) : 0.0;
}
// A missing material is priced at 0, so it adds nothing to a value or a cost.
double price(const Material* m) {
    return m ? static_cast<double>(m->price) : 0.0;
}
int colour(const Material* m) {
    return m ? m->colour : 0;
}
std::string name(const Material* m) {
    return m ? text(m->name) : "";
}

// ---- Text ------------------------------------------------------------------------------------

[[gnu::format(printf, 1, 2)]] std::string format(const char* f, ...) {
    // Formats twice: the first pass writes nothing and measures the length, the second fills a
    // string of exactly that size. A `va_list` is used up by the first pass, so the second needs
    // its own copy, made beforehand.
    va_list a;
    va_start(a, f);
    va_list b;
    va_copy(b, a);
    const int n = std::vsnprintf(nullptr, 0, f, a);
    va_end(a);
    std::string s(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    // The extra byte lets `vsnprintf` put its terminator on the string's own one. When formatting
    // fails or yields nothing, the string stays empty.
    if (n > 0) std::vsnprintf(s.data(), s.size() + 1, f, b);
    va_end(b);
    return s;
}

// The product lines of the AM report: label and the spacing of its numbers.
constexpr std::array<const char*, REPORT_PRODUCTS> AM_PRODUCT_LINES = {
    "LPG                    %4d            %4d          %4d",
    "Gasoline:  Premium     %4d            %4d          %4d",
    "           Unleaded    %4d            %4d          %4d",
    "Jet A                  %4d            %4d          %4d",
    "Diesel                 %4d            %4d          %4d",
    "Fuel Oil               %4d            %4d          %4d",
    "Asphalt                %4d            %4d          %4d",
};
// Each entry must keep exactly two floating-point conversions, since `operating_margin_page`
// passes a percentage and a price to whichever entry it picks.
constexpr std::array<const char*, REPORT_PRODUCTS> MARGIN_PRODUCT_LINES = {
    "   LPG                    %6.2lf      %6.2lf", "   Gasoline: Premium      %6.2lf      %6.2lf",
    "             Unleaded     %6.2lf      %6.2lf", "             Jet A        %6.2lf      %6.2lf",
    "             Diesel       %6.2lf      %6.2lf", "             Fuel Oil     %6.2lf      %6.2lf",
    "             Asphalt      %6.2lf      %6.2lf",
};
// The product balance draws the first 20 characters of each of these lines
// and its three numbers on their own.
constexpr std::array<const char*, REPORT_PRODUCTS> BALANCE_LABELS = {
    "LPG                 ", "Gasoline:  Premium  ", "           Unleaded ", "Jet A               ",
    "Diesel              ", "Fuel Oil            ", "Asphalt             ",
};

constexpr int LEFT = 32;  // the left column of every page but the product balance

// At 1.0 output beyond the demand earns the full price, so demand has no effect on the margin. It
// is held outside the refinery record, and every margin calculation reads it.
double spot_share = 1.0;

}  // namespace

double spot_price_share() {
    return spot_share;
}
void set_spot_price_share(double share) {
    // The finite test comes first because `clamp` would let NaN through. 1.7 becomes 1, -0.2
    // becomes 0, and NaN or an infinity restores the full price.
    spot_share = std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 1.0;
}
// Gives an index into `material_refs`. A product number out of range gives -1, which the caller
// has to test before indexing with it.
int product_material_index(int product) {
    return product >= 0 && product < REPORT_PRODUCTS
               ? PRODUCT_PAIRS[static_cast<std::size_t>(product)].material
               : -1;
}

// ---- Figures -------------------------------------------------------------------------------

double round_one_decimal(double v) {
    // Large enough for any double: the greatest has 309 digits before the point, and a sign, the
    // point, one decimal and the terminator still fit.
    char buf[400];
    // Printing and reading back gives exactly the value that a one-decimal display shows, so a
    // comparison of two rounded values agrees with what the player reads.
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return std::strtod(buf, nullptr);
}

double off_grade_gasoline() {
    const RefineryRecord* root = the_refinery();
    const Ref<Unit> blender = unit_ref(UREF_GASOLINE_BLENDER);
    const UnitParameter* octane = param(blender, 0);
    const UnitParameter* rvp = param(blender, 1);
    const UnitParameter* grade = param(blender, 3);
    // Without a refinery, or with a blender that lacks one of these parameters, there is nothing
    // to judge and the answer is 0.
    if (!root || !octane || !rvp || !grade) return 0;
    // The blender's outputs: regular on port 8, premium on port 9.
    const bool premium = grade->value != 0;
    const double flow = port_flow(blender, premium ? 9 : 8);
    if (!std::isfinite(flow) || flow <= 0) return 0;
    const double octane_min =
        round_one_decimal(premium ? root->premium_octane_spec : root->regular_octane_spec);
    const double rvp_max =
        round_one_decimal(premium ? root->premium_rvp_spec : root->regular_rvp_spec);
    // Both comparisons are strict, so a blend exactly on a limit is on grade. Octane has a lower
    // limit and vapour pressure an upper one.
    const bool off =
        round_one_decimal(octane->value) < octane_min || round_one_decimal(rvp->value) > rvp_max;
    return off ? flow : 0;
}

// Keeps the exact `make` and `level` beside their whole thousands, so a caller can calculate with
// the former and print the latter. A missing tank or material leaves zeros in its row, and the row
// itself stays so that the indices still match `PRODUCT_PAIRS`.
std::array<ProductRow, REPORT_PRODUCTS> product_rows() {
    std::array<ProductRow, REPORT_PRODUCTS> rows{};
    for (int i = 0; i < REPORT_PRODUCTS; ++i) {
        const ProductPair& p = PRODUCT_PAIRS[static_cast<std::size_t>(i)];
        const Ref<Unit> tank = tank_ref(p.tank);
        const Material* m = material(p.material);
        ProductRow& r = rows[static_cast<std::size_t>(i)];
        r.make = throughput(tank);
        r.level = level(tank);
        r.rate = per_thousand(r.make);
        // The material's `rate` is already in thousands, so unlike the other two figures it is not
        // divided. `operating_margin_of` multiplies it by 1000 to compare it with a flow.
        r.demand = m ? m->rate : 0;
        r.inventory = per_thousand(r.level);
        r.colour = colour(m);
    }
    return rows;
}

// Collects every figure of the report as plain values, so `am_report_page` needs no access to the
// refinery. Missing units show as zeros and missing materials as empty names.
AmReport am_report() {
    AmReport r;
    char date[DATE_TEXT_BYTES];
    format_date(date, sizeof date);
    r.date = date;
    r.crude_name = name(the_crude());
    const Ref<Unit> crude_unit = unit_ref(UREF_CRUDE_UNIT);
    r.crude_rate = per_thousand(throughput(crude_unit));
    r.crude_inventory = per_thousand(level(tank_ref(TREF_CRUDE)));
    // Boundaries 2..7: the effective temperature (the parameter's `high`) and
    // the material of the cut whose upper end it is.
    for (int k = 2; k <= 7; ++k) {
        // The same `k` selects the parameter and the port, and the result goes two places lower:
        // boundary 2 fills `cutpoints[0]` and boundary 7 fills `cutpoints[5]`.
        AmReport::Cutpoint& c = r.cutpoints[static_cast<std::size_t>(k - 2)];
        const UnitParameter* prm = param(crude_unit, k);
        c.temperature = prm ? truncated(prm->high) : 0;
        const Port* p = port(crude_unit, k);
        const Material* m = p ? get(p->material) : nullptr;
        c.name = name(m);
        c.colour = colour(m);
    }
    for (int i = 0; i < AM_UNIT_ROWS; ++i) {
        const Ref<Unit> u = unit_ref(AM_UNITS[static_cast<std::size_t>(i)]);
        // The rate is the unit's own throughput, but the inventory is the summed level of the
        // tanks its outputs feed.
        r.units[static_cast<std::size_t>(i)] = {per_thousand(throughput(u)),
                                                per_thousand(tank_inventory_downstream(u))};
    }
    const UnitParameter* severity = param(unit_ref(UREF_REFORMER), 0);
    r.severity = severity ? truncated(severity->value) : 0;
    r.h2_rate = per_thousand(throughput(unit_ref(UREF_HYDROGEN_PLANT)));
    if (const RefineryRecord* root = the_refinery()) {
        r.fish_alive = root->fish_alive;
        r.fish_total = root->fish_total;
        r.fish_hours = root->fish_hours;
    }
    r.products = product_rows();
    return r;
}

// Copies the flows out of the network so that the margin can also be worked out for altered flows,
// by changing the copy and passing it to `operating_margin_of` or `net_margin_per_day`. Nothing in
// the refinery is changed.
MarginFlows margin_flows() {
    MarginFlows f;
    if (const RefineryRecord* root = the_refinery()) f.crude = root->crude;
    f.crude_feed = port_flow(unit_ref(UREF_CRUDE_UNIT), 0);
    for (int i = 0; i < REPORT_PRODUCTS; ++i)
        f.products[static_cast<std::size_t>(i)] =
            port_flow(tank_ref(PRODUCT_PAIRS[static_cast<std::size_t>(i)].tank), 0);
    // The gas bought is taken to be the hydrogen plant's throughput. MTBE and iC4 are read from
    // port 1 of their tanks, whereas the products above are read from port 0 of theirs.
    f.natural_gas = throughput(unit_ref(UREF_HYDROGEN_PLANT));
    f.mtbe = port_flow(tank_ref(TREF_MTBE), 1);
    f.ic4 = port_flow(tank_ref(TREF_IC4), 1);
    // Covers all 11 entries of `unit_refs` in their own order, because `operating_margin_of`
    // matches `throughputs[i]` with the cost rates of unit `i`.
    for (int i = 0; i < 11; ++i) f.throughputs[static_cast<std::size_t>(i)] = throughput(unit_ref(i));
    return f;
}

// Works out value, purchases and operating costs per barrel of crude. The flows and the choice of
// crude come from `f`, but prices, demands and cost rates are read from the refinery at the time
// of the call, so the same `f` gives another result once a price has changed.
OperatingMargin operating_margin_of(const MarginFlows& f) {
    OperatingMargin m;
    const double c = f.crude_feed;
    m.crude_feed = c;
    // Everything is per barrel of crude run; without a crude feed (none, a
    // negative one, or one that is not a number) every share is 0.
    const bool running = std::isfinite(c) && c > 0;
    // The division is guarded here once, so the sums below need no test of their own: without a
    // usable feed each quantity becomes 0.
    auto per_barrel = [&](double q) { return running ? q / c : 0.0; };

    double outturn = 0, value = 0;
    for (int i = 0; i < REPORT_PRODUCTS; ++i) {
        const ProductPair& p = PRODUCT_PAIRS[static_cast<std::size_t>(i)];
        const Material* mat = material(p.material);
        const double share = per_barrel(f.products[static_cast<std::size_t>(i)]);
        outturn += share;
        // Splits the flow at the demand. With a feed of 100000, a flow of 25000, a `rate` of 20
        // and a share of 0.6, 5000 barrels lie beyond the demand and count as 3000. That values
        // 23000 barrels, or 0.23 per barrel of crude; at a price of 30 the product adds 6.90
        // instead of 7.50.
        if (spot_share < 1.0 && running && mat) {
            // Beyond the demand a barrel fetches the spot price only.
            const double flow = f.products[static_cast<std::size_t>(i)];
            const double demand = static_cast<double>(mat->rate) * 1000.0;
            // The lower bound of 0 matters when the flow is below the demand: a negative excess
            // would change the value of a product that sells in full.
            const double beyond = std::max(0.0, flow - demand);
            value += per_barrel(flow - beyond + beyond * spot_share) * price(mat);
        } else {
            value += share * price(mat);
        }
        // The row keeps the full volume and the full price even when part is sold at the spot
        // price, so the printed rows can add up to more than `products_value`.
        m.products[static_cast<std::size_t>(i)] = {share * 100.0, price(mat), colour(mat)};
    }
    m.total_outturn = outturn * 100.0;
    m.products_value = value;

    const Material* crude = get(f.crude);
    m.crude_name = name(crude);
    m.crude_price = price(crude);
    // One barrel of crude is charged per barrel run, so its cost is simply its price. With nothing
    // running it must be 0, or an idle refinery would show a loss.
    double cost = running ? m.crude_price : 0.0;

    const double gas_price = price(material(MREF_NATURAL_GAS));
    m.natural_gas = {per_barrel(f.natural_gas), gas_price};
    m.mtbe = {per_barrel(f.mtbe), price(material(MREF_MTBE))};
    m.ic4 = {per_barrel(f.ic4), price(material(MREF_IC4))};
    // The quantities are already per barrel of crude, so each product of quantity and price can be
    // added to the crude's cost directly.
    for (const OperatingMargin::Purchase* p : {&m.natural_gas, &m.mtbe, &m.ic4})
        cost += p->quantity * p->price;
    m.gross_margin = value - cost;

    double operating = 0;
    if (running) {
        const RefineryRecord* root = the_refinery();
        const double fuel_gas = root ? static_cast<double>(root->fuel_gas_price) : 0.0;
        const double power = root ? static_cast<double>(root->electricity_price) : 0.0;
        for (int i = 0; i < 11; ++i) {
            const Unit* u = get(unit_ref(i));
            if (!u) continue;
            // The cost of one unit of throughput: fuel and power at the refinery's prices, plus
            // the six fixed rates. A fuel rate of 0.1 at 2.00, a power rate of 0.5 at 0.04 and
            // other rates totalling 0.30 make 0.52.
            double per_unit = static_cast<double>(u->fuel_rate) * fuel_gas +
                              static_cast<double>(u->power_rate) * power;
            for (int k = 0; k < 6; ++k) per_unit += static_cast<double>(u->cost_rates[k]);
            // Scales that cost from the unit's own throughput to a barrel of crude. A unit running
            // 40000 against a feed of 100000 adds 0.4 of its cost, so 0.52 becomes 0.208.
            operating += f.throughputs[static_cast<std::size_t>(i)] / c * per_unit;
        }
    }
    m.operating_costs = operating;
    m.net_operating_margin = value - cost - operating;
    return m;
}

OperatingMargin operating_margin() { return operating_margin_of(margin_flows()); }

// Multiplies the margin per barrel by the crude feed to get the amount per day. If the feed is not
// a number the product is not one either, even though the margin is 0.
double net_margin_per_day(const MarginFlows& f) {
    const OperatingMargin m = operating_margin_of(f);
    return m.net_operating_margin * m.crude_feed;
}

double profit_per_day() {
    const double p = net_margin_per_day(margin_flows());
    // Turns a result that is not finite into 0, so callers can add it up without a test of their
    // own.
    return std::isfinite(p) ? p : 0.0;
}

// Requested amounts and funding levels come from the record, the allocated amounts from a constant
// table. Without a refinery the first two keep their initial values.
OperatingBudget operating_budget() {
    OperatingBudget b;
    const RefineryRecord* root = the_refinery();
    for (int i = 0; i < BUDGET_ITEMS; ++i) {
        OperatingBudget::Item& it = b.items[static_cast<std::size_t>(i)];
        if (root) {
            it.requested = root->budget_requested[i];
            it.funding = root->budget_funding[i];
        }
        it.allocated = BUDGET_ALLOCATED[static_cast<std::size_t>(i)];
    }
    return b;
}

// ---- Pages -----------------------------------------------------------------------------------

namespace {

// The crude's column on the AM report and the operating margin report.
constexpr std::size_t NAME_COLUMN = 20;
// A name has room for 30 characters; a longer one, which only a file made
// elsewhere can hold, would run into the AM report's cut points.
std::string whole_name(const std::string& name) { return name.substr(0, 30); }

}  // namespace

ReportPage am_report_page(const AmReport& r) {
    ReportPage p;
    p.title = "AM Report  --  " + r.date;
    p.width = 544;
    p.height = 384;
    auto line = [&](int y, std::string s, int colour = 0) {
        p.texts.push_back({LEFT, y, colour, std::move(s)});
    };
    line(18, "                  Current Rate     Conditions      Inventory");
    line(42, "Crude                  MBPD        Cut Pts.          MBbls");
    // A crude name too long for its column stands whole on a line of its
    // own, with the numbers on the next line, so that no blend's name is cut
    // to look like another's.
    const bool crude_alone = r.crude_name.size() > NAME_COLUMN;
    if (crude_alone) line(54, "   " + whole_name(r.crude_name));
    // `%-20.20s` both pads and cuts to 20 characters, so the numbers keep their columns for any
    // name. When the name stands alone, an empty string pads the same width and the numbers move
    // down to 66.
    line(crude_alone ? 66 : 54,
         format("   %-20.20s%4d                          %4d", crude_alone ? "" : r.crude_name.c_str(),
                r.crude_rate, r.crude_inventory));
    // The box spans 312 to 344, the four characters of a temperature, and 54 to 126, the six cut
    // point lines. It falls in the gap between the rate and the inventory of the crude line.
    p.fills.push_back({312, 54, 344, 126, 12});
    for (int i = 0; i < CUTPOINT_LINES; ++i) {
        const AmReport::Cutpoint& c = r.cutpoints[static_cast<std::size_t>(i)];
        p.texts.push_back(
            {312, 54 + 12 * i, c.colour, format("%4d %s", c.temperature, c.name.c_str())});
    }
    line(126, "Unit                   MBPD                          MBbls");
    const auto& u = r.units;
    line(138, format("   REF                 %4d   Severity = %3d Octane  %4d", u[0].rate,
                     r.severity, u[0].inventory));
    line(150, format("   JHF                 %4d                          %4d", u[1].rate,
                     u[1].inventory));
    line(162, format("   DHF                 %4d                          %4d", u[2].rate,
                     u[2].inventory));
    line(174, format("   H/C                 %4d                          %4d", u[3].rate,
                     u[3].inventory));
    line(186, format("   FCC                 %4d   Conversion =  %d%%      %4d", u[4].rate,
                     AM_FCC_CONVERSION, u[4].inventory));
    line(198, format("   ALK                 %4d                          %4d", u[5].rate,
                     u[5].inventory));
    line(210, format("   H2                  %4d MMSCFD", r.h2_rate));
    line(222, format("Fish  %d/%d in %d Hrs", r.fish_alive, r.fish_total, r.fish_hours));
    line(246, "Product                               Demand");
    line(258, "                       MBPD            MBPD          MBbls");
    for (int i = 0; i < REPORT_PRODUCTS; ++i) {
        const ProductRow& pr = r.products[static_cast<std::size_t>(i)];
        // The lines run from 270 for LPG to 342 for asphalt. Each format must keep three integer
        // conversions, in the order rate, demand, inventory.
        line(
            270 + 12 * i,
            format(AM_PRODUCT_LINES[static_cast<std::size_t>(i)], pr.rate, pr.demand, pr.inventory),
            pr.colour);
    }
    return p;
}

ReportPage operating_margin_page(const OperatingMargin& m) {
    ReportPage p;
    p.title = "Operating Margin Report";
    p.width = 416;
    p.height = 368;
    auto line = [&](int y, std::string s, int colour = 0) {
        p.texts.push_back({LEFT, y, colour, std::move(s)});
    };
    line(18, "Product                LV% Crude       $/Bbl");
    for (int i = 0; i < REPORT_PRODUCTS; ++i) {
        const OperatingMargin::Product& pr = m.products[static_cast<std::size_t>(i)];
        line(42 + 12 * i,
             format(MARGIN_PRODUCT_LINES[static_cast<std::size_t>(i)], pr.lv_percent, pr.price),
             pr.colour);
    }
    line(138, format("Total Outturn             %6.2lf", m.total_outturn));
    line(162, format("Products Value                        %6.2lf", m.products_value));
    line(186, "Crude Charge");
    const bool crude_alone = m.crude_name.size() > NAME_COLUMN;
    if (crude_alone) line(198, "   " + whole_name(m.crude_name));
    // The crude is always 100.00 because every other quantity is stated against it. A long name
    // pushes this line to 210, the last free place before the fixed heading at 222.
    line(crude_alone ? 210 : 198, format("   %-20.20s   100.00      %6.2lf",
                                         crude_alone ? "" : m.crude_name.c_str(), m.crude_price));
    line(222, "Purchased Stocks / bbl Crude");
    line(234, format("   Natural Gas            %6.2lfMSCF  %6.2lf", m.natural_gas.quantity,
                     m.natural_gas.price));
    // MTBE and iC4 are printed with four decimals because they are fractions of a barrel per
    // barrel of crude; 0.0312 would show as 0.03 with two.
    line(246,
         format("   MTBE                     %1.4lf    %6.2lf", m.mtbe.quantity, m.mtbe.price));
    line(258, format("   iC4                      %1.4lf    %6.2lf", m.ic4.quantity, m.ic4.price));
    line(282, format("Gross Margin                          %6.2lf", m.gross_margin));
    line(306, format("Less Operating Costs                  %6.2lf", m.operating_costs));
    line(330, format("Net Operating Margin                  %6.2lf", m.net_operating_margin));
    return p;
}

ReportPage annual_report_page() {
    ReportPage p;
    p.title = "Annual Report";
    p.width = 400;
    p.height = 272;
    // Each entry is a y position and a complete line. The text is fixed and does not depend on the
    // refinery or on `ANNUAL_FIGURES`.
    static constexpr std::pair<int, const char*> LINES[] = {
        {34, "                                      M$"},
        {46, "Gross Revenues                      811370"},
        {70, "Costs & Other Deductions:"},
        {94, "   Purchased Crude & Stocks         700000"},
        {106, "   Operating Expenses                83683"},
        {118, "   Depreciation                          0"},
        {130, "   Taxes (Other than Income)             0"},
        {142, "   Interest                              0"},
        {166, "Total Costs & Deductions            783683"},
        {190, "Income Before Taxes                  27687"},
        {214, "Less Federal / State Income Taxes    13843"},
        {238, "Net Income                           13843"},
    };
    for (const auto& [y, s] : LINES) p.texts.push_back({LEFT, y, 0, s});
    return p;
}

ReportPage profit_allocation_page() {
    ReportPage p;
    p.title = "Performance & Profits Allocation";
    p.width = 480;
    p.height = 288;
    // The amounts tie together: 10382 + 415 + 1661 = 12458, and 13843 - 12458 leaves the balance
    // of 1385. The profit on the first line is the net income of the annual report.
    static constexpr std::pair<int, const char*> LINES[] = {
        {34, "Profit from Operation, M$                    13843"},
        {58, "                                            Amount"},
        {70, "                          Distribution     Allocated"},
        {82, "                               %              M$"},
        {94, "Allocation of Profits:"},
        {118, "   Dividend to Shareholders    75            10382"},
        {142, "   Community Support            3              415"},
        {166, "   Shares:  Buy Back           12             1661"},
        {178, "            Sell                0                0"},
        {202, "Total Allocated                              12458"},
        {226, "Balance to Fund                               1385"},
    };
    for (const auto& [y, s] : LINES) p.texts.push_back({LEFT, y, 0, s});
    // Each rule is a left x, a right x and a y. At 8 pixels a character, 240 to 336 lies exactly
    // under the 12 letters of "Distribution", so moving a heading means moving its rule.
    p.rules = {{240, 336, 92}, {376, 448, 92}, {376, 448, 212}};
    return p;
}

ReportPage product_balance_page(const std::array<ProductRow, REPORT_PRODUCTS>& rows) {
    ReportPage p;
    p.title = "Product Balance";
    p.width = 432;
    p.height = 144;
    p.texts.push_back({16, 14, 0, "Product                          Demand"});
    p.texts.push_back({16, 26, 0, "                       MBPD       MBPD      MBbls"});
    // Each number is written on its own box, which reaches to the next column
    // (the last one stops short of the frame, which the window draws on its
    // content's last column),
    // so that a redraw replaces a number of any width cleanly.
    static constexpr int NUMBER_X[] = {200, 288, 368};
    // Each box is 8 high in rows 12 apart, so clearing one number leaves the neighbouring rows
    // alone. The x positions match the headings above: 200 is column 23 counted from 16.
    static constexpr int BOX_END[] = {280, 360, 424};
    for (int i = 0; i < REPORT_PRODUCTS; ++i) {
        const ProductRow& r = rows[static_cast<std::size_t>(i)];
        const int y = 38 + 12 * i;
        p.texts.push_back({16, y, r.colour, BALANCE_LABELS[static_cast<std::size_t>(i)]});
        const int values[] = {r.rate, r.demand, r.inventory};
        for (int k = 0; k < 3; ++k) {
            p.fills.push_back({NUMBER_X[k], y, BOX_END[k], y + 8, 12});
            p.texts.push_back({NUMBER_X[k], y, r.colour, format("%4d", values[k])});
        }
    }
    return p;
}

ReportPage operating_budget_page(const OperatingBudget& b) {
    ReportPage p;
    p.title = "Operating Expense Budget";
    p.width = 544;
    p.height = 352;
    // The requested and funding numbers in these lines lie beneath the fields added below, which
    // cover them with the stored values. The allocated column and its total, 81865, are fixed
    // text.
    static constexpr std::pair<int, const char*> LINES[] = {
        {36, "Spent in 1992, M$       83683"},
        {68, "                       Amount        Funding        Amount"},
        {84, "                      Requested       Level        Allocated"},
        {100, "                        M$/yr           %            M$/yr"},
        {132, "Labor                   17263          100           17263"},
        {164, "Training/Safety          8000          100            8000"},
        {196, "Maintenance             15602          100           15602"},
        {228, "Technology               6000          100            6000"},
        {260, "Other                   35000          100           35000"},
        {292, "Total                                                81865"},
    };
    for (const auto& [y, s] : LINES) p.texts.push_back({LEFT, y, 0, s});
    p.rules = {{208, 280, 114}, {328, 384, 114}, {440, 512, 114}, {440, 512, 274}};
    // The fields show what is stored, cut to their width as a field cuts it.
    for (int i = 0; i < BUDGET_ITEMS; ++i) {
        const OperatingBudget::Item& it = b.items[static_cast<std::size_t>(i)];
        const int y = 128 + 32 * i;
        // The field at 224 lies over column 24 of the text, where the requested amount begins, and
        // starts 4 above its line. Cutting keeps the leading characters, so 123456 shows as 12345.
        p.fields.push_back(
            {224, y, 5, format("%5ld", static_cast<long>(it.requested)).substr(0, 5)});
        p.fields.push_back({344, y, 3, format("%3d", static_cast<int>(it.funding)).substr(0, 3)});
    }
    return p;
}

ReportPage capital_budget_page() {
    ReportPage p;
    p.title = "Capital Budget";
    p.width = 320;
    p.height = 272;
    // The total is typed in, not added up: 50000 + 15000 + 20000 = 85000. A change to one item
    // needs the last line changed too.
    static constexpr std::pair<int, const char*> LINES[] = {
        {36, "Spent in 1992, M$            0"},   {68, "                        Amount"},
        {84, "                       Requested"}, {100, "                         M$/yr"},
        {132, "Environmental            50000"},  {164, "Improvements             15000"},
        {196, "New Facilities           20000"},  {228, "Total                    85000"},
    };
    for (const auto& [y, s] : LINES) p.texts.push_back({LEFT, y, 0, s});
    p.rules = {{216, 288, 114}, {216, 288, 210}};
    return p;
}

// The live reports are worked out afresh on each call, so a page shows the refinery as it was at
// that moment and must be requested again after a change. An unknown number gives an empty page,
// for which `page_rows` answers no rows.
ReportPage report_page(int report) {
    switch (report) {
        case REPORT_AM:
            return am_report_page(am_report());
        case REPORT_OPERATING_MARGIN:
            return operating_margin_page(operating_margin());
        case REPORT_ANNUAL:
            return annual_report_page();
        case REPORT_PROFIT_ALLOCATION:
            return profit_allocation_page();
        case REPORT_PRODUCT_BALANCE:
            return product_balance_page(product_rows());
        default:
            return {};
    }
}

ReportPage budget_page(int budget) {
    switch (budget) {
        case BUDGET_OPERATING:
            return operating_budget_page(operating_budget());
        case BUDGET_CAPITAL:
            return capital_budget_page();
        default:
            return {};
    }
}

// Flattens a page into text by dividing x by 8 for the column and grouping by y for the row.
// Title, fills and rules are left out, and vertical gaps do not become blank lines.
std::vector<std::string> page_rows(const ReportPage& page) {
    int left = INT_MAX;
    for (const PageText& t : page.texts) left = std::min(left, t.x);
    for (const PageField& f : page.fields) left = std::min(left, f.x);
    // `left` is untouched when the page has neither texts nor fields, and then there is nothing to
    // lay out.
    if (left == INT_MAX) return {};
    auto column = [&](int x) { return static_cast<std::size_t>(std::max(0, (x - left) / 8)); };

    // The map keeps its keys in order, so rows come out from top to bottom whatever order the
    // texts were added in.
    std::map<int, std::string> rows;  // by the y of the text
    for (const PageText& t : page.texts) {
        std::string& row = rows[t.y];
        const std::size_t at = column(t.x);
        // Grows a row when needed but never shortens it, since a later text may end before an
        // earlier one.
        if (row.size() < at + t.text.size()) row.resize(at + t.text.size(), ' ');
        // A character is written only where the row still has a space, so texts sharing a line
        // merge and the earlier one wins. On the AM report the first cut point, at x 312, lands in
        // column 35, within the blank stretch of the crude line.
        for (std::size_t i = 0; i < t.text.size(); ++i)
            if (row[at + i] == ' ') row[at + i] = t.text[i];
    }
    // A field's white box covers what lies under it.
    for (const PageField& f : page.fields) {
        // A field starts 4 above the text line it belongs to: the one at 128 joins the line at
        // 132. Without the offset it would form a row of its own.
        std::string& row = rows[f.y + 4];
        const std::size_t at = column(f.x);
        const std::size_t width = static_cast<std::size_t>(std::max(0, f.width));
        if (row.size() < at + width) row.resize(at + width, ' ');
        std::string shown = f.shown.substr(0, width);
        // Padding to the full width makes the replacement wipe the text beneath even where the
        // field is blank, so no old digit remains beside a shorter value.
        shown.resize(width, ' ');
        row.replace(at, width, shown);
    }
    std::vector<std::string> out;
    for (auto& [y, row] : rows) {
        const std::size_t end = row.find_last_not_of(' ');
        // Trailing spaces are removed. A row of nothing but spaces stays in the result as an empty
        // line.
        out.push_back(end == std::string::npos ? "" : row.substr(0, end + 1));
    }
    return out;
}

}  // namespace bh
