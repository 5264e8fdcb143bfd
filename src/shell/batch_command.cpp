/*
 * Runs the simulation without a window, from command-line options, and prints where it ended as
 * text or JSON. run_batch checks the options before it touches the simulation, then hands over to
 * run_challenge or does the run itself. Both work on one global refinery, clock, tank status list
 * and history, so unit routines, clock and tank list are set up first, then the scenario, then
 * come steps and reports. JSON is built as strings by JsonObject and json_list. Exit status is 0
 * for success, 1 for a failed challenge, 2 for bad options or files, 3 when no advisor plan can be
 * used.
 */
#include "shell/batch_command.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/safe_file.h"
#include "gfx/assets.h"
#include "planner/challenge.h"
#include "planner/challenge_plan.h"
#include "planner/plan_advisor.h"
#include "shell/challenge_play.h"
#include "sim/batch.h"
#include "sim/clock.h"
#include "sim/date_text.h"
#include "sim/default_refinery.h"
#include "sim/history.h"
#include "sim/model.h"
#include "sim/report_figures.h"
#include "sim/scenario_file.h"
#include "sim/tanks.h"
#include "store/store.h"
#include "units/unit_routines.h"

namespace bh {

namespace {

const char* const USAGE =
    "usage: barrelhaven --batch [--scenario FILE] [--days D | --steps N]\n"
    "                           [--speed normal|ultra|fast|slow] [--save FILE] [--report] "
    "[--json]\n"
    "                           [--history FILE.csv]\n"
    "       barrelhaven --advise [--scenario FILE] [--save FILE] [--json] [--all-sales]\n"
    "       barrelhaven --batch --challenge list | NAME [--scenario FILE] [--plan FILE]\n"
    "                           [--advise [--save-plan FILE]] [--json]\n"
    "prints the text report, or with --json one JSON document that holds the reports;\n"
    "--advise solves the operating plan instead and prints it (--save writes the\n"
    "scenario with the plan applied; --all-sales plans every barrel sold, as the\n"
    "game pays, instead of the sales forecast)\n"
    "--challenge runs a challenge to its end and prints \"passed\" or \"failed\" and\n"
    "the score (exit status 0 passed, 1 failed); --plan sets a plan's steps at its\n"
    "start, --advise applies the advisor's plan of the challenge's market and\n"
    "--save-plan writes it as a plan\n";

// No run is longer than this many steps (about 570 simulated years at
// Normal speed); a larger count is a typing error, not a plan.
constexpr std::int64_t MAX_STEPS = 100000000;

// Gives back the exit status for bad options, so a caller can write "return usage(...)" and be
// done. Both the reason and the usage text go to standard error, which keeps standard output free
// for the report or the JSON document.
int usage(const std::string& why) {
    std::fprintf(stderr, "barrelhaven --batch: %s\n", why.c_str());
    std::fputs(USAGE, stderr);
    return 2;
}

// Reads a whole number from 0 to MAX_STEPS; `out` is set only on success. The first character must
// be a digit because strtoll would also take leading blanks and a sign.
bool parse_count(const char* s, std::int64_t& out) {
    if (s == nullptr || *s < '0' || *s > '9') return false;
    char* end = nullptr;
    const long long v = std::strtoll(s, &end, 10);
    // Text behind the digits refuses the whole argument, so "1e6" fails at the "e" instead of
    // counting as 1. A number too long for strtoll comes back as the largest long long, which the
    // MAX_STEPS test refuses, so errno need not be looked at.
    if (*end != '\0' || v < 0 || v > MAX_STEPS) return false;
    out = v;
    return true;
}

// Reads a number of days, fractions included: ".5" is half a day and "1e3" a thousand. The test of
// the first character keeps out signs, blanks, "inf" and "nan", all of which strtod would take.
// `out` is set only on success.
bool parse_days(const char* s, double& out) {
    if (s == nullptr || ((*s < '0' || *s > '9') && *s != '.')) return false;
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    // A lone "." converts nothing and leaves `end` on the point, so it is refused here. "1e999"
    // overflows to infinity, which isfinite catches.
    if (*end != '\0' || !std::isfinite(v) || v < 0) return false;
    out = v;
    return true;
}

// Turns a speed word into the simulated seconds one step covers. The match is exact, so "Normal"
// is unknown, and `out` keeps its value then. `s` must not be null, since strcmp reads it;
// run_batch calls this only when --speed was given.
bool parse_speed(const char* s, std::int16_t& out) {
    struct Speed {
        const char* name;
        std::int16_t seconds;
    };
    static constexpr Speed speeds[] = {{"normal", SPEED_NORMAL},
                                       {"ultra", SPEED_ULTRA},
                                       {"fast", SPEED_FAST},
                                       {"slow", SPEED_SLOW}};
    for (const Speed& sp : speeds) {
        if (std::strcmp(s, sp.name) == 0) {
            out = sp.seconds;
            return true;
        }
    }
    return false;
}

// The date and time as the menu bar shows them, e.g. "Jan  1, 1992  12:03am".
std::string clock_text() {
    char buf[DATE_TEXT_BYTES];
    format_date_time(buf, sizeof buf);
    return buf;
}

// The status list names just the tanks that are in trouble, so a tank that is not found there is
// "normal". An entry whose status is not TANK_OVERFLOW counts as "empty". The list is searched
// anew for each tank, and the first entry for the tank decides.
const char* status_word(Ref<Unit> tank) {
    const TankStatusList& list = tank_status_list();
    for (int i = 0; i < list.count; ++i) {
        if (list.entries[i].tank == tank)
            return list.entries[i].status == TANK_OVERFLOW ? "overflow" : "empty";
    }
    return "normal";
}

std::string json_string(const char* s) {
    std::string out = "\"";
    // The bytes are read as unsigned char because a plain char may be signed: a byte such as 0xE9
    // would then be negative, pass for a control character and be printed with sign-extended hex
    // digits.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p) {
        if (*p == '"' || *p == '\\') {
            out += '\\';
            out += static_cast<char>(*p);
        } else if (*p < 0x20 || *p >= 0x7F) {
            // An escape takes six characters and the closing NUL, seven bytes in all.
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", *p);
            out += esc;
        } else {
            out += static_cast<char>(*p);
        }
    }
    return out + "\"";
}

std::string json_number(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// One tank's figures, shared by the text report and the JSON document so that both show the same
// numbers.
struct TankLine {
    Ref<Unit> unit;
    double level, low, capacity;
};

// A tank's level, low limit and capacity are the value, low and high of its first parameter. A
// unit without parameters gives three zeros instead of reading past an empty span.
TankLine tank_line(Ref<Unit> u) {
    TankLine t{u, 0, 0, 0};
    const std::span<UnitParameter> params = unit_params(u);
    if (!params.empty()) {
        t.level = params[0].value;
        t.low = params[0].low;
        t.capacity = params[0].high;
    }
    return t;
}

// Walks the refinery's linked list of units twice, first for the tanks and then for all other
// units, so each table keeps the order of the list. Without a refinery both loops start at null
// and the headings are printed alone. `steps` is only printed; the time comes from the clock.
void print_report(std::int64_t steps) {
    const RefineryRecord* root = the_refinery();
    std::printf("Simulated time: %s (%lld steps)\n", clock_text().c_str(),
                static_cast<long long>(steps));
    // The empty %24s field lines the heading up with the rows: "Tanks" and 24 blanks make 29
    // columns, the same as the two blanks and the 27-column name below.
    std::printf("\nTanks%24s %14s %14s  %s\n", "", "level", "capacity", "status");
    for (Ref<Unit> u = root ? root->units : Ref<Unit>::null(); u; u = get(u)->next) {
        if (get(u)->kind != KIND_TANK) continue;
        const TankLine t = tank_line(u);
        std::printf("  %-27s %14.1f %14.1f  %s\n", text(get(u)->name), t.level, t.capacity,
                    status_word(u));
    }
    std::printf("\nUnits%24s %14s\n", "", "throughput");
    for (Ref<Unit> u = root ? root->units : Ref<Unit>::null(); u; u = get(u)->next) {
        if (get(u)->kind == KIND_TANK) continue;
        std::printf("  %-27s %14.1f\n", text(get(u)->name), static_cast<double>(get(u)->throughput));
    }
}

// Every report and budget, title and lines, as its window shows them.
void print_reports() {
    // A page is its title and the rows page_rows makes of it. Reports and budgets are both
    // ReportPage, so one printer serves them, with an empty line ahead of each title.
    auto print_page = [](const ReportPage& page) {
        std::printf("\n%s\n", page.title.c_str());
        for (const std::string& row : page_rows(page)) std::printf("%s\n", row.c_str());
    };
    for (int i = 0; i < REPORT_COUNT; ++i) print_page(report_page(i));
    for (int i = 0; i < BUDGET_COUNT; ++i) print_page(budget_page(i));
}

// ---- The reports as JSON ------------------------------------------------------------------

// A label as a member name: lower case, every run of other characters one "_".
std::string snake_case(const char* label) {
    // A run of other characters only sets `gap`; the "_" is written when the next letter or digit
    // comes. That is why a run gives a single "_" and a trailing one gives none: "Net  Profit
    // (Loss)" becomes "net_profit_loss".
    std::string out;
    bool gap = false;
    for (const char* p = label; *p; ++p) {
        const char c = *p;
        const bool word =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!word) {
            gap = true;
            continue;
        }
        // With nothing written yet the gap is dropped, so a name never begins with "_".
        if (gap && !out.empty()) out += '_';
        gap = false;
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

// A JSON object written member by member.
class JsonObject {
   public:
    // The one place where members are joined; num, whole, boolean and str all come through here.
    // `value` must already be JSON text, since only the key is quoted. Members keep the order of
    // the calls and a key used twice is written twice. The reference returned lets calls be
    // chained.
    JsonObject& raw(const std::string& key, const std::string& value) {
        body_ += (body_.empty() ? "" : ", ") + json_string(key.c_str()) + ": " + value;
        return *this;
    }
    // A value that is not finite becomes null here, so the member is still present but holds no
    // number.
    JsonObject& num(const std::string& key, double v) { return raw(key, json_number(v)); }
    JsonObject& whole(const std::string& key, long long v) { return raw(key, std::to_string(v)); }
    JsonObject& boolean(const std::string& key, bool v) { return raw(key, v ? "true" : "false"); }
    JsonObject& str(const std::string& key, const std::string& v) {
        return raw(key, json_string(v.c_str()));
    }
    std::string text() const { return "{" + body_ + "}"; }

   private:
    // The members so far, joined by ", " and without the braces. text() adds the braces to a copy,
    // so an object can be read and then added to; with no member it gives "{}".
    std::string body_;
};

// Joins items that are already JSON text, each on a line of its own behind `indent`. The closing
// bracket follows the last item directly, so two items give "[", a line with the first and a
// comma, then a line with the second and "]". An empty list stays on one line as "[]".
std::string json_list(const std::vector<std::string>& items, const char* indent) {
    if (items.empty()) return "[]";
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += std::string(i ? ",\n" : "\n") + indent + items[i];
    return out + "]";
}

// Rows carry no name of their own: row i belongs to PRODUCT_NAMES[i], so the two arrays must keep
// the same order. Both the am_report and the product_balance members are made with this.
std::string product_rows_json(const std::array<ProductRow, REPORT_PRODUCTS>& rows) {
    std::vector<std::string> items;
    for (int i = 0; i < REPORT_PRODUCTS; ++i) {
        const ProductRow& r = rows[static_cast<std::size_t>(i)];
        items.push_back(JsonObject()
                            .str("name", PRODUCT_NAMES[static_cast<std::size_t>(i)])
                            .whole("rate", r.rate)
                            .whole("demand", r.demand)
                            .whole("inventory", r.inventory)
                            .text());
    }
    return json_list(items, "        ");
}

// The morning figures as one object. Each unit row is a member named after its label through
// snake_case, so a changed label changes the name that readers of the JSON look up, and two labels
// that reduce to the same name would collide.
std::string am_report_json() {
    const AmReport r = am_report();
    JsonObject o;
    o.raw("crude", JsonObject()
                       .str("name", r.crude_name)
                       .whole("rate", r.crude_rate)
                       .whole("inventory", r.crude_inventory)
                       .text());
    std::vector<std::string> cuts;
    for (const AmReport::Cutpoint& c : r.cutpoints)
        cuts.push_back(JsonObject().whole("temperature", c.temperature).str("name", c.name).text());
    o.raw("cut_pts", json_list(cuts, "        "));
    for (int i = 0; i < AM_UNIT_ROWS; ++i) {
        const AmReport::UnitRow& u = r.units[static_cast<std::size_t>(i)];
        JsonObject row;
        row.whole("rate", u.rate);
        // Two rows have an extra figure, chosen by position: row 0 the severity and row 4 the
        // conversion. If the rows or AM_UNIT_LABELS are put in another order, these indexes must
        // move with them. The conversion is a constant, while the severity comes from the report.
        if (i == 0) row.whole("severity", r.severity);
        if (i == 4) row.whole("conversion", AM_FCC_CONVERSION);
        row.whole("inventory", u.inventory);
        o.raw(snake_case(AM_UNIT_LABELS[static_cast<std::size_t>(i)]), row.text());
    }
    o.raw("h2", JsonObject().whole("rate", r.h2_rate).text());
    o.raw("fish", JsonObject()
                      .whole("alive", r.fish_alive)
                      .whole("total", r.fish_total)
                      .whole("hours", r.fish_hours)
                      .text());
    o.raw("products", product_rows_json(r.products));
    return o.text();
}

// The margin figures go through num, so they keep their fractions, where the other reports write
// whole numbers. The text pages are made separately by report_page, so rounded figures there can
// differ in their last digits from these.
std::string operating_margin_json() {
    const OperatingMargin m = operating_margin();
    JsonObject o;
    std::vector<std::string> products;
    for (int i = 0; i < REPORT_PRODUCTS; ++i) {
        const OperatingMargin::Product& p = m.products[static_cast<std::size_t>(i)];
        products.push_back(JsonObject()
                               .str("name", PRODUCT_NAMES[static_cast<std::size_t>(i)])
                               .num("lv_percent", p.lv_percent)
                               .num("price", p.price)
                               .text());
    }
    o.num("crude_feed", m.crude_feed);
    o.raw("products", json_list(products, "        "));
    o.num("total_outturn", m.total_outturn);
    o.num("products_value", m.products_value);
    o.raw("crude", JsonObject().str("name", m.crude_name).num("price", m.crude_price).text());
    // Natural gas, MTBE and isobutane are bought the same way, so one lambda gives all three the
    // same two members.
    auto purchase = [](const OperatingMargin::Purchase& p) {
        return JsonObject().num("quantity", p.quantity).num("price", p.price).text();
    };
    o.raw("natural_gas", purchase(m.natural_gas));
    o.raw("mtbe", purchase(m.mtbe));
    o.raw("ic4", purchase(m.ic4));
    o.num("gross_margin", m.gross_margin);
    o.num("operating_costs", m.operating_costs);
    o.num("net_operating_margin", m.net_operating_margin);
    return o.text();
}

// The figures come straight from the table ANNUAL_FIGURES, with no call that works them out from
// the running refinery. A row added to the table turns up here by itself, named after its label.
std::string annual_report_json() {
    JsonObject o;
    for (const FixedFigure& f : ANNUAL_FIGURES) o.whole(snake_case(f.label), f.value);
    return o.text();
}

// Besides the three fixed members, each row of ALLOCATION_ROWS becomes an object named after its
// label. The totals are constants of their own and are not summed from the rows here, so a changed
// row needs its total changed too.
std::string profit_allocation_json() {
    JsonObject o;
    o.whole("profit_from_operation", PROFIT_FROM_OPERATION);
    for (const AllocationRow& r : ALLOCATION_ROWS)
        o.raw(snake_case(r.label), JsonObject()
                                       .whole("distribution", r.distribution)
                                       .whole("allocated", r.allocated)
                                       .text());
    o.whole("total_allocated", TOTAL_ALLOCATED);
    o.whole("balance_to_fund", BALANCE_TO_FUND);
    return o.text();
}

// Unlike the capital budget, these amounts come from a call, operating_budget(). Item i takes its
// name from BUDGET_ITEM_NAMES[i], so the order of the two must agree.
std::string operating_budget_json() {
    const OperatingBudget b = operating_budget();
    JsonObject o;
    o.whole("spent_in_1992", b.spent);
    std::vector<std::string> items;
    for (int i = 0; i < BUDGET_ITEMS; ++i) {
        const OperatingBudget::Item& it = b.items[static_cast<std::size_t>(i)];
        items.push_back(JsonObject()
                            .str("name", BUDGET_ITEM_NAMES[static_cast<std::size_t>(i)])
                            .whole("requested", it.requested)
                            .whole("funding", it.funding)
                            .whole("allocated", it.allocated)
                            .text());
    }
    o.raw("items", json_list(items, "        "));
    o.whole("total", b.total);
    return o.text();
}

// Built wholly from constants. CAPITAL_TOTAL is written as it stands, not added up from the items.
std::string capital_budget_json() {
    JsonObject o;
    o.whole("spent_in_1992", CAPITAL_SPENT_1992);
    std::vector<std::string> items;
    for (const CapitalItem& it : CAPITAL_BUDGET_ITEMS)
        items.push_back(JsonObject().str("name", it.name).whole("requested", it.requested).text());
    o.raw("items", json_list(items, "        "));
    o.whole("total", CAPITAL_TOTAL);
    return o.text();
}

// Gathers the reports into the object that print_json puts under "reports"; the blanks in the
// literals are the indentation for that depth. Each function in the table returns finished JSON,
// so its value is added without quoting.
std::string reports_json() {
    char date[DATE_TEXT_BYTES];
    format_date(date, sizeof date);
    std::string out = "{\n";
    out += "    \"date\": " + json_string(date);
    const std::pair<const char*, std::string> members[] = {
        {"am_report", am_report_json()},
        {"operating_margin", operating_margin_json()},
        {"product_balance", JsonObject().raw("products", product_rows_json(product_rows())).text()},
        {"annual_report", annual_report_json()},
        {"profit_allocation", profit_allocation_json()},
        {"operating_expense_budget", operating_budget_json()},
        {"capital_budget", capital_budget_json()},
    };
    // The date is written first without a comma behind it, so every later member can bring its own
    // comma in front and the last one leaves none hanging.
    for (const auto& [key, value] : members) out += ",\n    \"" + std::string(key) + "\": " + value;
    return out + "\n  }";
}

// Builds the whole document in one string and writes it with a single call. Both lists leave out
// units by kind just as print_report does, so a unit is either under "tanks" or under "units".
// Without a refinery the two lists are empty but still present.
void print_json(std::int64_t steps) {
    const RefineryRecord* root = the_refinery();
    const SimClock& c = sim_clock();
    // The clock counts seconds from calendar_base, so the two are added before the date is worked
    // out. The month comes back counted from 0, hence the + 1 below.
    const UtcTime t = utc_from_seconds(c.sim_seconds + calendar_base);
    char when[40];
    std::snprintf(when, sizeof when, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month + 1, t.day,
                  t.hour, t.minute, t.second);
    std::string out = "{\n";
    out += "  \"time\": " + json_string(when) + ",\n";
    out += "  \"clock_text\": " + json_string(clock_text().c_str()) + ",\n";
    out += "  \"sim_seconds\": " + std::to_string(c.sim_seconds) + ",\n";
    out += "  \"steps\": " + std::to_string(steps) + ",\n";
    out += "  \"seconds_per_step\": " + std::to_string(c.seconds_per_step) + ",\n";
    out += "  \"tanks\": [";
    // The comma depends on whether an item was written, not on the place in the list: if the first
    // unit is not a tank it is skipped, and the first tank must still come without a comma. The
    // flag is set again before the second list.
    bool first = true;
    for (Ref<Unit> u = root ? root->units : Ref<Unit>::null(); u; u = get(u)->next) {
        if (get(u)->kind != KIND_TANK) continue;
        const TankLine tl = tank_line(u);
        out += first ? "\n" : ",\n";
        first = false;
        out += "    {\"name\": " + json_string(text(get(u)->name)) +
               ", \"level\": " + json_number(tl.level) + ", \"low\": " + json_number(tl.low) +
               ", \"capacity\": " + json_number(tl.capacity) +
               ", \"status\": " + json_string(status_word(u)) + "}";
    }
    out += "\n  ],\n  \"units\": [";
    first = true;
    for (Ref<Unit> u = root ? root->units : Ref<Unit>::null(); u; u = get(u)->next) {
        if (get(u)->kind == KIND_TANK) continue;
        out += first ? "\n" : ",\n";
        first = false;
        out += "    {\"name\": " + json_string(text(get(u)->name)) +
               ", \"throughput\": " + json_number(get(u)->throughput) + "}";
    }
    out += "\n  ],\n  \"reports\": " + reports_json() + "\n}\n";
    std::fputs(out.c_str(), stdout);
}

// Turns the advisor's answer into JSON in one of two shapes. Without a plan it holds solver,
// status, message and today's margin. With one it holds the forecast, today, the plan, the binding
// constraints and the program's size, and further members when `plans_cuts` is set. Readers should
// look at "status" before anything else.
std::string advice_json(const Advice& a) {
    JsonObject o;
    o.str("solver", lp_solver_name());
    o.str("status", a.status == Advice::ADVISED    ? "advised"
                    : a.status == Advice::NO_SOLVER ? "no_solver"
                                                    : "refused");
    // Plain auto matters here: the chained calls return a reference to a temporary, and auto
    // copies the object before the temporary is gone. With auto& the later today.text() would read
    // a dead object.
    auto today = JsonObject()
                     .str("crude", a.today.crude_name)
                     .num("crude_run_bpd", a.today.crude_feed)
                     .num("net_margin_per_bbl", a.today.net_operating_margin)
                     .num("net_margin_per_day", a.today_per_day);
    // Leaves before the plan's fields are read, so a refused plan can't show up as a plan of
    // zeros. Today's margin is given all the same.
    if (a.status != Advice::ADVISED) {
        o.str("message", a.message);
        o.raw("today", today.text());
        return o.text();
    }
    o.raw("forecast", JsonObject()
                          .str("crude", a.crude_name)
                          .num("crude_run_bpd", a.crude_run)
                          .num("net_margin_per_bbl", a.forecast.net_operating_margin)
                          .num("net_margin_per_day", a.forecast_per_day)
                          .num("gross_margin_per_bbl", a.forecast.gross_margin)
                          .num("operating_costs_per_bbl", a.forecast.operating_costs)
                          .text());
    o.raw("today", today.text());
    JsonObject plan;
    plan.str("crude", a.crude_name)
        .num("crude_run_bpd", a.crude_run)
        .str("gasoline_grade", a.best.premium ? "premium" : "regular")
        .num("reformer_severity", a.best.severity)
        .str("isobutane", a.best.ic4_bought ? "bought" : "surplus in the feed")
        .num("hsr_to_reformer", a.hsr_feed)
        .num("lgo_to_hydrocracker", a.lgo_feed)
        .num("vgo_to_fcc_feed_hydrofiner", a.vgo_feed);
    // The splits are written as bare number lists, so the position is the only thing that tells
    // the outlets apart. Their order must stay as it is in the Advice arrays.
    plan.raw("lco_manifold", "[" + json_number(a.lco_split[0]) + ", " + json_number(a.lco_split[1]) +
                                 ", " + json_number(a.lco_split[2]) + "]");
    plan.raw("residuum_manifold",
             "[" + json_number(a.residuum_split[0]) + ", " + json_number(a.residuum_split[1]) + "]");
    plan.num("gasoline_rate", a.gasoline_rate);
    std::vector<std::string> recipe;
    // The recipe has eight shares, and share i belongs to RECIPE_COMPONENT_NAMES[i].
    for (std::size_t i = 0; i < 8; ++i)
        recipe.push_back(
            JsonObject().str("component", RECIPE_COMPONENT_NAMES[i]).num("share", a.recipe[i]).text());
    plan.raw("recipe", json_list(recipe, "        "));
    plan.raw("jet_blender", "[" + json_number(a.jet[0]) + ", " + json_number(a.jet[1]) + "]");
    plan.raw("diesel_blender", "[" + json_number(a.diesel[0]) + ", " + json_number(a.diesel[1]) + "]");
    plan.raw("fuel_oil_blender", "[" + json_number(a.fuel_oil[0]) + ", " + json_number(a.fuel_oil[1]) +
                                     ", " + json_number(a.fuel_oil[2]) + "]");
    std::vector<std::string> rates;
    for (const PlanRate& r : a.rates)
        rates.push_back(JsonObject()
                            .str("unit", r.name)
                            .str("measure", r.unit_word)
                            .num("advised", r.advised)
                            .num("running", r.running)
                            .text());
    if (a.plans_cuts) {
        std::vector<std::string> cuts;
        // The cut arrays are indexed by boundary number, not from 0: boundaries 2 to 7 give six
        // entries, and the number goes along so that a reader needn't count.
        for (std::size_t k = 2; k <= 7; ++k)
            cuts.push_back(JsonObject()
                               .whole("boundary", static_cast<int>(k))
                               .num("offset", a.cut_offsets[k])
                               .num("temperature_f", a.cut_temperatures[k])
                               .text());
        plan.raw("cut_points", json_list(cuts, "        "));
        plan.num("unrounded_cut_points_per_day", a.unrounded_per_day);
        plan.num("severity_step", a.severity_step)
            .num("severity_refinement_gain_per_day", a.severity_gain);
    }
    plan.raw("unit_rates", json_list(rates, "        "));
    o.raw("plan", plan.text());
    std::vector<std::string> binding;
    for (const BindingConstraint& b : a.binding) {
        JsonObject j;
        j.str("text", b.text).num("gain_per_day", b.gain);
        // The text and the gain are there for every constraint; the shadow price, the range it
        // holds for and the labels are added only when the cut points were planned too.
        if (a.plans_cuts)
            j.str("limit", b.label)
                .str("step", b.step)
                .str("unit", b.unit_word)
                .num("shadow_price_per_day", b.shadow)
                .num("holds_for", b.holds_for)
                .str("gain_from", "re-solve");
        binding.push_back(j.text());
    }
    o.raw("binding_constraints", json_list(binding, "    "));
    if (a.plans_cuts) {
        // "other" is always the market that was not planned for, so its figure can be set against
        // the plan's: a plan on the sales forecast names all_sales here, and the other way round.
        o.raw("market",
              JsonObject()
                  .str("planned", a.market == MARKET_FORECAST ? "sales_forecast" : "all_sales")
                  .str("other", a.market == MARKET_FORECAST ? "all_sales" : "sales_forecast")
                  .num("other_per_day", a.other_market_per_day)
                  .text());
        JsonObject periods;
        periods.boolean("two_periods", a.two_periods)
            .num("next_30_days_per_day", a.forecast_30_per_day);
        // The members about the tank's crude and the next crude are left out when one period
        // covers the plan, so a reader must test "two_periods" before looking for them. A first
        // period with no finite length is written as -1; without that test json_number would make
        // it null.
        if (a.two_periods)
            periods.str("tank_crude", a.tank_crude_name)
                .num("tank_barrels", a.tank_barrels)
                .num("first_days", std::isfinite(a.first_days) ? a.first_days : -1)
                .num("first_per_day", a.forecast_per_day)
                .str("next_crude", a.next_crude_name)
                .num("next_per_day", a.next_per_day);
        o.raw("periods", periods.text());
        std::vector<std::string> slate;
        for (const SlateRow& r : a.slate)
            slate.push_back(JsonObject()
                                .str("product", r.name)
                                .num("plan_bpd", r.plan)
                                .num("demand_bpd", r.demand)
                                .text());
        o.raw("slate", json_list(slate, "    "));
        // Both giveaways count as positive when the gasoline is better than it has to be, so the
        // subtraction is turned round for the maximum: octane 88 against a minimum of 87 gives 1,
        // and RVP 8 against a maximum of 9 also gives 1.
        o.raw("gasoline_quality", JsonObject()
                                      .num("octane", a.octane)
                                      .num("octane_minimum", a.octane_spec)
                                      .num("octane_giveaway", a.octane - a.octane_spec)
                                      .num("rvp_psi", a.rvp)
                                      .num("rvp_maximum", a.rvp_spec)
                                      .num("rvp_giveaway", a.rvp_spec - a.rvp)
                                      .text());
        std::vector<std::string> idle;
        for (const IdleReason& r : a.idle)
            idle.push_back(JsonObject()
                               .str("what", r.what)
                               .str("why", r.why)
                               .num("loss_per_bbl", r.loss)
                               .text());
        o.raw("idle", json_list(idle, "    "));
    }
    // Written for every plan, with or without cut points, so the size and solving time can always
    // be compared.
    o.raw("program", JsonObject()
                         .whole("variables", a.variables)
                         .whole("constraints", a.constraints)
                         .whole("planning_variables", a.planning_variables)
                         .whole("planning_constraints", a.planning_constraints)
                         .whole("cases", a.cases)
                         .num("solve_ms", a.solve_ms)
                         .text());
    return o.text();
}

// ---- Challenges ---------------------------------------------------------------------------

bool read_text_file(const char* path, std::string& out, std::string& why) {
    // Binary mode hands the bytes on as they are in the file, line ends included, so splitting
    // them into lines is left to parse_plan. `out` is untouched when the file can't be opened.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "it cannot be opened";
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Prints the result of a challenge as one JSON document or as text. `forecast` is null when the
// advisor was not asked: the JSON then keeps its two advisor members as empty lists, while the
// text leaves that part out.
void print_verdict(const Challenge& c, const ChallengeVerdict& v, bool json,
                   const ChallengePlan* forecast) {
    if (json) {
        std::vector<std::string> planned;
        // A null forecast gives an empty vector to loop over. The ?: makes a copy either way, and
        // the range-for keeps that copy alive until the loop ends.
        for (const GoalForecast& g : forecast ? forecast->goals : std::vector<GoalForecast>{})
            planned.push_back(JsonObject()
                                  .str("goal", g.text)
                                  .num("forecast", g.figure)
                                  .boolean("meets", g.meets)
                                  .whole("score", g.score)
                                  .text());
        std::vector<std::string> periods;
        for (const PlanPeriod& p : forecast ? forecast->periods : std::vector<PlanPeriod>{})
            periods.push_back(JsonObject()
                                  .whole("from", p.from)
                                  .whole("to", p.to)
                                  .num("per_day", p.advice.forecast_per_day)
                                  .text());
        std::vector<std::string> goals;
        for (const GoalResult& g : v.goals)
            goals.push_back(JsonObject()
                                .str("goal", g.text)
                                .num("value", g.value)
                                .boolean("passed", g.passed)
                                .whole("score", g.score)
                                .text());
        const std::string doc = JsonObject()
                                    .str("challenge", c.name)
                                    .str("title", c.title)
                                    .whole("days", c.days)
                                    .str("verdict", v.passed ? "passed" : "failed")
                                    .whole("score", v.score)
                                    .raw("goals", json_list(goals, "    "))
                                    .raw("advisor_periods", json_list(periods, "    "))
                                    .raw("advisor_forecast", json_list(planned, "    "))
                                    .text();
        std::printf("%s\n", doc.c_str());
        return;
    }
    std::printf("%s: %s (%d days)\n", c.name.c_str(), c.title.c_str(), c.days);
    if (forecast) {
        std::printf("The advisor's plan, planned again at each change of the market:\n");
        for (const PlanPeriod& p : forecast->periods)
            std::printf("  days %d-%d: %s, $%.0f a day\n", p.from, p.to,
                        period_crude_words(p).c_str(), p.advice.forecast_per_day);
        for (const std::string& l : challenge_plan_lines(*forecast))
            std::printf("  %s\n", l.c_str());
        std::printf("forecast score %d\n", forecast->score);
    }
    for (const GoalResult& g : v.goals)
        std::printf("  %-6s %s: %.2f (score %d)\n", g.passed ? "passed" : "failed", g.text.c_str(),
                    g.value, g.score);
    // The verdict and the score come last and each on its own line, so a script can take them from
    // the end of the text however many goals there are.
    std::printf("%s\nscore %d\n", v.passed ? "passed" : "failed", v.score);
}

// Plays a challenge from its first day to its last and returns the exit status. The name, the
// challenge file and the plan file are all checked before the simulation is set up. Then the
// scenario is loaded, the challenge begun, the plan's steps applied, the advisor asked if wanted,
// the days run one by one, and the result judged from the history.
int run_challenge(const char* name, const char* scenario, const char* plan_file, bool advise_plan,
                  const char* save_plan, bool json) {
    // Tested before the name is looked up, so "list" always prints the names and can't be the name
    // of a challenge to run.
    if (std::strcmp(name, "list") == 0) {
        for (const std::string& n : shipped_challenge_names()) std::printf("%s\n", n.c_str());
        return 0;
    }
    // Must come before the name is joined with ".chl": with letters, digits and "-" alone it can't
    // hold a folder or a second extension.
    if (!challenge_name_ok(name))
        return usage(std::string("a challenge's name is letters, digits and -, not ") + name);
    const std::string file = find_data_file((std::string(name) + ".chl").c_str());
    if (file.empty()) {
        std::fprintf(stderr, "barrelhaven: no challenge %s in %s\n", name,
                     data_places_text().c_str());
        return 2;
    }
    Challenge c;
    std::string why;
    if (!load_challenge_file(file, name, c, &why)) {
        std::fprintf(stderr, "barrelhaven: cannot read the challenge %s: %s\n", file.c_str(),
                     why.c_str());
        return 2;
    }
    std::vector<PlanStep> plan;
    if (plan_file) {
        std::string text;
        if (!read_text_file(plan_file, text, why) || !parse_plan(text, plan, &why)) {
            std::fprintf(stderr, "barrelhaven: cannot read the plan %s: %s\n", plan_file,
                         why.c_str());
            return 2;
        }
    }
    // The same start-up as in run_batch, and also ahead of the scenario, but with no speed set:
    // --speed is refused together with --challenge.
    register_unit_routines();
    clock_reset();
    tank_status_reset();
    if (scenario) {
        if (!obj_load_checked(scenario, &why)) {
            std::fprintf(stderr, "barrelhaven: cannot load %s: %s\n", scenario, why.c_str());
            return 2;
        }
        (void)history_take_load_problem();  // the challenge starts a history of its own
    } else {
        new_scenario();
    }
    // The || keeps the order: the plan's steps are applied only once the challenge has begun.
    // Without --plan the list of steps is empty. Either failure leaves its reason in `why`.
    if (!challenge_begin(c, &why) || !apply_plan(plan, &why)) {
        std::fprintf(stderr, "barrelhaven: the challenge %s cannot start: %s\n", name, why.c_str());
        return 2;
    }
    // Taken after the challenge has begun and before any step runs, because the planner and the
    // judge both count from it. The division drops the part of an hour: 7300 seconds is hour 2.
    const std::int64_t start_hour = sim_clock().sim_seconds / 3600;
    // The first day's events stand before anything is planned, as the game
    // starts a challenge.
    challenge_day_events(c, 1);
    ChallengePlan forecast;
    std::vector<int> replans;  // the days the advisor plans again
    if (advise_plan) {
        // Every period between the market's changes planned on its own.
        forecast = plan_challenge(c, 1, history(), start_hour, MARKET_FORECAST);
        // front() may be called only when there is a plan, hence the ?:. It yields a temporary,
        // which the const reference keeps alive to the end of this block, so `a` is still good for
        // --save-plan below.
        const Advice& a = forecast.advised ? forecast.periods.front().advice : Advice{};
        if (!forecast.advised || !apply_advice(a)) {
            std::fprintf(
                stderr, "barrelhaven: %s\n",
                forecast.advised ? "the advisor's plan cannot be set" : forecast.message.c_str());
            return 3;
        }
        // Starts at 1 because the first period's advice has just been applied. For periods from
        // days 1, 11 and 21 the list becomes 11 and 21.
        for (std::size_t i = 1; i < forecast.periods.size(); ++i)
            replans.push_back(forecast.periods[i].from);
        if (save_plan) {
            // The advisor's settings as a plan of the challenge's own: the
            // challenge's setup steps first, then the first period's plan.
            std::vector<PlanStep> steps = plan;
            for (const PlanStep& s : advice_plan(a)) steps.push_back(s);
            const std::string text = plan_text(steps);
            // The plan is written before the days are run, so the file is there even when the
            // challenge is then failed. If it can't be written, the challenge isn't run at all.
            if (!write_file_replacing(save_plan, text.data(), text.size(), &why)) {
                std::fprintf(stderr, "barrelhaven: cannot write %s: %s\n", save_plan, why.c_str());
                return 2;
            }
        }
    }
    // Worked out once, from the clock's speed after the scenario and the challenge are in place,
    // so every day of the challenge has the same number of steps.
    const std::int64_t steps_a_day = batch_steps_for_days(1, sim_clock().seconds_per_step);
    for (int day = 1; day <= c.days; ++day) {
        // Day 1's events were already applied before the planning, so they must not be applied
        // again. On later days the order is events, then a new plan, then the steps, so the
        // advisor sees the market the day will have.
        if (day > 1) challenge_day_events(c, day);
        if (std::find(replans.begin(), replans.end(), day) != replans.end()) {
            // The market changed today: the advisor plans what is left of it.
            const Advice a = advise(MARKET_FORECAST);
            // The advice is worked out from the refinery as it now stands, not taken from the
            // forecast made on day 1. If the advisor finds no plan today, the settings already in
            // force carry on and the challenge is not stopped.
            if (a.status == Advice::ADVISED) apply_advice(a);
        }
        batch_run_steps(steps_a_day);
    }
    // Judged before challenge_end_market, so the goals are measured while the challenge's market
    // is still in force.
    const ChallengeVerdict v = judge_challenge(c, history(), start_hour, c.days);
    challenge_end_market();
    print_verdict(c, v, json, advise_plan ? &forecast : nullptr);
    std::fflush(stdout);
    return v.passed ? 0 : 1;
}

}  // namespace

// The entry point of the batch mode. `argv` starts with the first option, not the program's name,
// since the loop reads from index 0. Options may come in any order; of one given twice the last
// value counts. The work then goes: plan, run steps, write the history, save the scenario, print.
// The first failure ends it, so later outputs are not written.
int run_batch(int argc, char** argv) {
    const char* scenario = nullptr;
    const char* save = nullptr;
    const char* days_arg = nullptr;
    const char* steps_arg = nullptr;
    const char* speed_arg = nullptr;
    const char* history_arg = nullptr;
    bool json = false;
    bool advise_plan = false;
    bool all_sales = false;
    const char* challenge = nullptr;
    const char* plan_file = nullptr;
    const char* save_plan = nullptr;
    for (int i = 0; i < argc; ++i) {
        const char* a = argv[i];
        // Acts as soon as it is reached, so the options behind it are not looked at, while a
        // mistake ahead of it is still reported first.
        if (std::strcmp(a, "--help") == 0) {
            std::fputs(USAGE, stdout);
            return 0;
        }
        // The text report is printed unless --json is asked for.
        if (std::strcmp(a, "--report") == 0) continue;
        if (std::strcmp(a, "--json") == 0) {
            json = true;
            continue;
        }
        if (std::strcmp(a, "--advise") == 0) {
            advise_plan = true;
            continue;
        }
        if (std::strcmp(a, "--all-sales") == 0) {
            all_sales = true;
            continue;
        }
        // Options with a value share the code below: `target` points at the variable to fill, and
        // the next argument goes there as it stands, even if it begins with "--".
        const char** target = nullptr;
        if (std::strcmp(a, "--scenario") == 0) target = &scenario;
        else if (std::strcmp(a, "--save") == 0) target = &save;
        else if (std::strcmp(a, "--days") == 0) target = &days_arg;
        else if (std::strcmp(a, "--steps") == 0) target = &steps_arg;
        else if (std::strcmp(a, "--speed") == 0) target = &speed_arg;
        else if (std::strcmp(a, "--history") == 0) target = &history_arg;
        else if (std::strcmp(a, "--challenge") == 0)
            target = &challenge;
        else if (std::strcmp(a, "--plan") == 0)
            target = &plan_file;
        else if (std::strcmp(a, "--save-plan") == 0)
            target = &save_plan;
        else return usage(std::string("unknown option ") + a);
        if (i + 1 >= argc) return usage(std::string(a) + " needs a value");
        *target = argv[++i];
    }
    if ((plan_file || save_plan) && !challenge)
        return usage("--plan and --save-plan belong to --challenge");
    if (save_plan && !advise_plan)
        return usage("--save-plan writes the advisor's plan: it wants --advise");
    // Options that have no meaning for a challenge are refused rather than ignored. --report was
    // skipped in the loop and so passes without a word.
    if (challenge) {
        if (days_arg || steps_arg || speed_arg || save || history_arg || all_sales)
            return usage(
                "--challenge runs the challenge's own days: only --scenario, --plan, --advise and "
                "--json go with it");
        return run_challenge(challenge, scenario, plan_file, advise_plan, save_plan, json);
    }
    if (days_arg && steps_arg) return usage("--days and --steps exclude each other");
    if (all_sales && !advise_plan) return usage("--all-sales belongs to --advise");
    // --save and --speed remain allowed with --advise. Since neither --days nor --steps can be
    // given, `steps` stays 0 and the batch_run_steps call below runs nothing.
    if (advise_plan && (days_arg || steps_arg || history_arg))
        return usage("--advise plans without running: run the saved plan with --batch --scenario FILE --days D");

    // The speed has to be known before --days is read, because it decides how many steps a day
    // takes.
    std::int16_t seconds_per_step = SPEED_NORMAL;
    if (speed_arg && !parse_speed(speed_arg, seconds_per_step))
        return usage(std::string("unknown speed ") + speed_arg);
    // Stays 0 when neither --steps nor --days is given: the run then reports the scenario just as
    // it was loaded.
    std::int64_t steps = 0;
    if (steps_arg && !parse_count(steps_arg, steps))
        return usage(std::string("--steps wants a whole number from 0 to ") +
                     std::to_string(MAX_STEPS) + ", not " + steps_arg);
    if (days_arg) {
        double days = 0;
        if (!parse_days(days_arg, days)) return usage(std::string("--days wants a number of days, not ") + days_arg);
        steps = batch_steps_for_days(days, seconds_per_step);
        // parse_days sets no upper limit, so the limit is applied to the steps the days come to.
        // The same number of days can therefore pass at one speed and be too long at another.
        if (steps > MAX_STEPS) return usage(std::string("--days ") + days_arg + " is too long a run");
    }

    // The game's start-up: routines in the unit-type table, the clock at its
    // start-up values with the chosen speed, an empty tank status list.
    register_unit_routines();
    clock_reset();
    // Must follow clock_reset, which puts the clock back to its start-up values.
    sim_clock().seconds_per_step = seconds_per_step;
    tank_status_reset();

    if (scenario) {
        std::string reason;
        if (!obj_load_checked(scenario, &reason)) {
            std::fprintf(stderr, "barrelhaven: cannot load %s: %s\n", scenario, reason.c_str());
            return 2;
        }
        // A history that could not be taken: the run starts from today's
        // date, and says so.
        if (std::string told = history_take_load_problem(); !told.empty()) {
            // The message may have several lines, as for a screen; the line breaks become blanks
            // so that it takes one line on standard error. The run goes on after it.
            std::replace(told.begin(), told.end(), '\n', ' ');
            std::fprintf(stderr, "barrelhaven: %s\n", told.c_str());
        }
    } else {
        new_scenario();
    }

    bool advised = true;
    if (advise_plan) {
        const Advice a = advise(all_sales ? MARKET_ALL_SALES : MARKET_FORECAST);
        advised = a.status == Advice::ADVISED;
        // The plan is set in the refinery only when it is going to be saved. Without --save the
        // advice is printed and the scenario stays as it was loaded.
        if (advised && save) apply_advice(a);
        if (json) {
            std::fputs((advice_json(a) + "\n").c_str(), stdout);
        } else {
            for (const std::string& line : advice_text(a)) std::printf("%s\n", line.c_str());
        }
        // The advice has been printed by now, so with --json a reader still gets a document with
        // the status and the message. Nothing is saved.
        if (!advised) {
            std::fprintf(stderr, "barrelhaven: %s\n", a.message.c_str());
            std::fflush(stdout);
            return 3;
        }
    }

    // The run's own samples: those after the hour it starts in.
    const std::int64_t start_hour = sim_clock().sim_seconds / 3600;
    batch_run_steps(steps);

    if (history_arg) {
        // Passing the hour the run began in leaves out samples that came with the loaded scenario,
        // so the CSV holds this run alone.
        const std::string csv = history_csv(start_hour);
        std::string reason;
        if (!write_file_replacing(history_arg, csv.data(), csv.size(), &reason)) {
            std::fprintf(stderr, "barrelhaven: cannot write %s: %s\n", history_arg, reason.c_str());
            return 2;
        }
    }

    if (save) {
        // Leftovers of killed saves beside the file go first.
        const std::string target = save;
        const std::size_t slash = target.rfind('/');
        // Finds the folder of the file to save: "a.dat" gives ".", "/a.dat" gives "/" and
        // "runs/a.dat" gives "runs". The root needs its own case because the text ahead of its
        // slash is empty.
        remove_stale_temporaries(slash == std::string::npos ? "."
                                 : slash == 0              ? "/"
                                                           : target.substr(0, slash));
        std::string reason, history_problem;
        // Two things can go wrong and are reported apart: a false result means the scenario was
        // not saved, while a true one can still come with a problem in writing its history file.
        if (!obj_save_checked(save, &reason, &history_problem)) {
            std::fprintf(stderr, "barrelhaven: cannot save %s: %s\n", save, reason.c_str());
            return 2;
        }
        // A file asked for that is not written is a failed run, the history
        // of the save included.
        if (!history_problem.empty()) {
            std::fprintf(stderr, "barrelhaven: cannot save %s: %s\n",
                         history_file_name(save).c_str(), history_problem.c_str());
            return 2;
        }
    }
    // With --json standard output is one JSON document, which holds the
    // reports as well; otherwise the text report, asked for or not, so that
    // a run always says where it ended.
    if (advise_plan) {
        // The plan is printed already.
    } else if (json) {
        print_json(steps);
    } else {
        print_report(steps);
        print_reports();
    }
    // Pushes out what is still buffered, so the report is complete before the caller goes on to
    // end the program.
    std::fflush(stdout);
    return 0;
}

}  // namespace bh
