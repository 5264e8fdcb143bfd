// The evaluation reports and the budgets as figures and as pages of text.
//
// Each report has one routine that reads the refinery into a plain record of
// its figures, and one that lays those figures out as the page its window
// shows (texts with their positions and colours, rules, filled boxes, value
// fields). The report windows draw the pages, the batch run prints them and
// writes the figures as JSON, and nothing is worked out twice.
//
// The records never point into the store (MarginFlows names its crude by its
// reference, to price it, and reads nothing through it): a missing crude, unit, tank,
// material, parameter or stream reads as an empty name or 0, so a damaged or
// half-built scenario still gives a report.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/model.h"

namespace bh {

// A flow or a level divided by 1000 and truncated, as the reports print it
// ("%4d"): NaN reads 0 and anything beyond the range of an int is held to it.
int per_thousand(double v);
// A value truncated to a whole number the same way.
int truncated(double v);

inline constexpr int REPORT_PRODUCTS = 7;
// The names of the product rows, in report order.
inline constexpr std::array<const char*, REPORT_PRODUCTS> PRODUCT_NAMES = {
    "LPG", "Premium", "Unleaded", "Jet A", "Diesel", "Fuel Oil", "Asphalt"};

// A product row of the AM report and the product balance: the tank's
// throughput /1000, the material's demand, the tank's level /1000.
struct ProductRow {
    int rate = 0;
    int demand = 0;
    int inventory = 0;
    int colour = 0;
    // The same figures before they are cut to whole thousands, for the
    // history and the Trends window: barrels per day and barrels.
    double make = 0;
    double level = 0;
};
std::array<ProductRow, REPORT_PRODUCTS> product_rows();
// The material index (MaterialRefIndex) of a product row, report order.
int product_material_index(int product);

// A value as shown with one decimal ("%.1lf"), read back, so that what is
// compared is exactly what the player sees.
double round_one_decimal(double v);

// The gasoline the blender sends to its product tank while its blend is off
// its grade's specification (octane below the minimum or vapour pressure
// above the maximum, both as the recipe screen shows them), barrels a day;
// 0 while it is on specification or makes nothing.
double off_grade_gasoline();

// The part of a product's price that a barrel beyond its demand fetches. It
// is 1 in the game itself, where every barrel sells at the full price; only
// a challenge sets a lower spot price, and its end puts 1 back.
double spot_price_share();
void set_spot_price_share(double share);

// ---- AM Report ----------------------------------------------------------------------

inline constexpr int AM_UNIT_ROWS = 6;
// "REF", "JHF", "DHF", "H/C", "FCC", "ALK".
extern const std::array<const char*, AM_UNIT_ROWS> AM_UNIT_LABELS;
inline constexpr int AM_FCC_CONVERSION = 92;  // part of the report's text
inline constexpr int CUTPOINT_LINES = 6;

struct AmReport {
    std::string date;  // format_date
    std::string crude_name;
    int crude_rate = 0;       // crude unit throughput /1000
    int crude_inventory = 0;  // Crude Tank level /1000
    struct Cutpoint {
        int temperature = 0;  // whole part of the boundary's effective temperature
        std::string name;     // the cut below it
        int colour = 0;
    };
    std::array<Cutpoint, CUTPOINT_LINES> cutpoints;
    struct UnitRow {
        int rate = 0;       // throughput /1000
        int inventory = 0;  // downstream inventory /1000
    };
    std::array<UnitRow, AM_UNIT_ROWS> units;  // in AM_UNIT_LABELS order
    int severity = 0;                         // the reformer's parameter 0, truncated
    int h2_rate = 0;                          // hydrogen plant throughput /1000
    int fish_alive = 0, fish_total = 0, fish_hours = 0;
    std::array<ProductRow, REPORT_PRODUCTS> products;
};
AmReport am_report();

// ---- Operating Margin Report ---------------------------------------------------------

struct OperatingMargin {
    double crude_feed = 0;  // C: the flow into the crude unit
    struct Product {
        double lv_percent = 0;  // share of the crude run, in percent
        double price = 0;
        int colour = 0;
    };
    std::array<Product, REPORT_PRODUCTS> products;
    double total_outturn = 0;  // percent
    double products_value = 0;
    std::string crude_name;
    double crude_price = 0;
    struct Purchase {
        double quantity = 0;  // per barrel of crude
        double price = 0;
    };
    Purchase natural_gas, mtbe, ic4;
    double gross_margin = 0;
    double operating_costs = 0;
    double net_operating_margin = 0;
};
OperatingMargin operating_margin();

// The flows the operating margin is made of, per day: the crude run, what
// enters each product tank (report order), the three purchases and the
// throughput of each of the eleven fixed units (UREF_* order). The report
// reads them from the refinery; the planning advisor fills them from a plan
// and gets its forecast, and its objective, from the same routine.
struct MarginFlows {
    Ref<Material> crude = Ref<Material>::null();  // priced as the crude run
    double crude_feed = 0;
    std::array<double, REPORT_PRODUCTS> products{};
    double natural_gas = 0, mtbe = 0, ic4 = 0;
    std::array<double, 11> throughputs{};
};
MarginFlows margin_flows();
// The report from given flows, with the prices and cost rates of the
// refinery now loaded.
OperatingMargin operating_margin_of(const MarginFlows& f);
// The net operating margin per day of given flows (per barrel × crude run).
double net_margin_per_day(const MarginFlows& f);
// What the refinery earns a day at today's rates, in dollars: the Operating
// Margin Report's net operating margin a barrel times the crude it runs (0
// while it runs none).
double profit_per_day();

// ---- Budgets ----------------------------------------------------------------------------

inline constexpr int BUDGET_ITEMS = 5;
extern const std::array<const char*, BUDGET_ITEMS> BUDGET_ITEM_NAMES;
// The fixed parts of the operating expense budget.
inline constexpr int BUDGET_SPENT_1992 = 83683;
inline constexpr std::array<int, BUDGET_ITEMS> BUDGET_ALLOCATED = {17263, 8000, 15602, 6000, 35000};
inline constexpr int BUDGET_ALLOCATED_TOTAL = 81865;

struct OperatingBudget {
    struct Item {
        std::int32_t requested = 0;  // budget_requested
        std::int16_t funding = 0;    // budget_funding, percent
        int allocated = 0;
    };
    std::array<Item, BUDGET_ITEMS> items;
    int spent = BUDGET_SPENT_1992;
    int total = BUDGET_ALLOCATED_TOTAL;
};
OperatingBudget operating_budget();

// The capital budget is a fixed statement.
inline constexpr int CAPITAL_ITEMS = 3;
struct CapitalItem {
    const char* name;
    int requested;
};
inline constexpr std::array<CapitalItem, CAPITAL_ITEMS> CAPITAL_BUDGET_ITEMS = {
    {{"Environmental", 50000}, {"Improvements", 15000}, {"New Facilities", 20000}}};
inline constexpr int CAPITAL_SPENT_1992 = 0;
inline constexpr int CAPITAL_TOTAL = 85000;

// ---- Pages -------------------------------------------------------------------------------

struct PageText {
    int x, y, colour;
    std::string text;
};
struct PageRule {  // a line from x1 to x2 (x2 not drawn)
    int x1, x2, y;
};
struct PageFill {  // x2, y2 exclusive
    int x1, y1, x2, y2, colour;
};
// A value field of the page: what it shows (already cut to its width) and
// the text row it stands on (its text is drawn 4 pixels below its top).
struct PageField {
    int x, y, width;
    std::string shown;
};
struct ReportPage {
    std::string title;
    int width = 0, height = 0;    // content
    std::vector<PageFill> fills;  // drawn first
    std::vector<PageText> texts;
    std::vector<PageRule> rules;
    std::vector<PageField> fields;
};

enum ReportId : int {
    REPORT_AM,
    REPORT_OPERATING_MARGIN,
    REPORT_ANNUAL,
    REPORT_PROFIT_ALLOCATION,
    REPORT_PRODUCT_BALANCE,
    REPORT_COUNT
};
enum BudgetId : int { BUDGET_OPERATING, BUDGET_CAPITAL, BUDGET_COUNT };
// The names of the report and budget lists, in list order.
extern const std::array<const char*, REPORT_COUNT> REPORT_NAMES;
extern const std::array<const char*, BUDGET_COUNT> BUDGET_NAMES;

ReportPage am_report_page(const AmReport& r);
ReportPage operating_margin_page(const OperatingMargin& m);
ReportPage annual_report_page();
ReportPage profit_allocation_page();
ReportPage product_balance_page(const std::array<ProductRow, REPORT_PRODUCTS>& rows);
ReportPage operating_budget_page(const OperatingBudget& b);
ReportPage capital_budget_page();

// The page of a report or a budget from the refinery as it is now.
ReportPage report_page(int report);
ReportPage budget_page(int budget);

// The page as lines of plain text, one for each row of text on it (top to
// bottom), every text and field placed at its column ((x - left) / 8, where
// left is the leftmost text); a later text fills only the blanks of an
// earlier one, as on the screen where the texts do not overlap. Trailing
// blanks are cut.
std::vector<std::string> page_rows(const ReportPage& page);

// ---- Fixed statements, for the batch run's JSON ------------------------------------------

// A label and its figure (the annual report).
struct FixedFigure {
    const char* label;
    int value;
};
extern const std::array<FixedFigure, 10> ANNUAL_FIGURES;
// A row of the profit allocation: distribution percent and amount allocated.
struct AllocationRow {
    const char* label;
    int distribution;
    int allocated;
};
inline constexpr int PROFIT_FROM_OPERATION = 13843;
extern const std::array<AllocationRow, 4> ALLOCATION_ROWS;
inline constexpr int TOTAL_ALLOCATED = 12458;
inline constexpr int BALANCE_TO_FUND = 1385;

}  // namespace bh
