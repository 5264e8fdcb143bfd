// The report computations: figures against hand-worked values, a refinery
// with pieces missing, and the pages made from the figures.
#include "sim/report_figures.h"

#include <climits>
#include <cmath>
#include <limits>

#include "plan/plan_fixture.h"
#include "sim/refinery_fixture.h"

namespace bh::test {
namespace {

using ReportFigures = PlanTest;

// The quiet refinery with the utilities' prices set by hand as well.
void quiet_refinery_and_utilities() {
    quiet_refinery();
    RefineryRecord* r = the_refinery();
    r->fuel_gas_price = 2.0;
    r->electricity_price = 0.05;
}

// 100 MBPD of crude; product outturns 2, 30, 20, 15, 20, 8 and 5 percent;
// 4 MBPD through the hydrogen plant, 1.5 MBPD of MTBE and 2 of iC4 bought.
class Margin : public ReportFigures {
   protected:
    void SetUp() override {
        ReportFigures::SetUp();
        quiet_refinery_and_utilities();
        set_flow(unit_ref(UREF_CRUDE_UNIT), 0, 100000);
        const int tanks[] = {TREF_C3,     TREF_PREM_GASO, TREF_REG_GASO, TREF_JET_A,
                             TREF_DIESEL, TREF_FUEL_OIL,  TREF_ASPHALT};
        const double flows[] = {2000, 30000, 20000, 15000, 20000, 8000, 5000};
        for (int i = 0; i < 7; ++i) set_flow(tank_ref(tanks[i]), 0, flows[i]);
        set_throughput(unit_ref(UREF_HYDROGEN_PLANT), 4000);
        set_flow(tank_ref(TREF_MTBE), 1, 1500);
        set_flow(tank_ref(TREF_IC4), 1, 2000);
        // Running costs: the crude unit 0.1 fuel, 2 power and 0.2 others a
        // barrel; the hydrogen plant 1 fuel a barrel.
        Unit* cu = get(unit_ref(UREF_CRUDE_UNIT));
        cu->throughput = 100000;
        cu->fuel_rate = 0.1;
        cu->power_rate = 2;
        cu->cost_rates[0] = 0.1;
        cu->cost_rates[1] = 0.05;
        cu->cost_rates[5] = 0.05;
        get(unit_ref(UREF_HYDROGEN_PLANT))->fuel_rate = 1;
    }
};

TEST_F(Margin, EveryFigureAgainstHandWorkedValues) {
    const OperatingMargin m = operating_margin();
    EXPECT_DOUBLE_EQ(m.crude_feed, 100000);
    const double lv[] = {2, 30, 20, 15, 20, 8, 5};
    const double price[] = {15, 32, 28, 24, 23, 19, 12};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(PRODUCT_NAMES[static_cast<std::size_t>(i)]);
        EXPECT_NEAR(m.products[static_cast<std::size_t>(i)].lv_percent, lv[i], 1e-9);
        EXPECT_DOUBLE_EQ(m.products[static_cast<std::size_t>(i)].price, price[i]);
    }
    // 0.02 × 15 + 0.3 × 32 + 0.2 × 28 + 0.15 × 24 + 0.2 × 23 + 0.08 × 19 + 0.05 × 12
    EXPECT_NEAR(m.total_outturn, 100, 1e-9);
    EXPECT_NEAR(m.products_value, 25.82, 1e-9);
    EXPECT_EQ(m.crude_name, "light");
    EXPECT_DOUBLE_EQ(m.crude_price, 20);
    EXPECT_NEAR(m.natural_gas.quantity, 0.04, 1e-12);
    EXPECT_DOUBLE_EQ(m.natural_gas.price, 1.5);
    EXPECT_NEAR(m.mtbe.quantity, 0.015, 1e-12);
    EXPECT_NEAR(m.ic4.quantity, 0.02, 1e-12);
    // Cost: 20 + 0.04 × 1.5 + 0.015 × 36 + 0.02 × 27 = 21.14.
    EXPECT_NEAR(m.gross_margin, 25.82 - 21.14, 1e-9);
    // Crude unit 1 × (0.1 × 2 + 2 × 0.05 + 0.2); hydrogen plant 0.04 × (1 × 2).
    EXPECT_NEAR(m.operating_costs, 0.58, 1e-9);
    EXPECT_NEAR(m.net_operating_margin, 4.10, 1e-9);

    const std::vector<std::string> rows = page_rows(operating_margin_page(m));
    const std::vector<std::string> expected = {
        "Product                LV% Crude       $/Bbl",
        "   LPG                      2.00       15.00",
        "   Gasoline: Premium       30.00       32.00",
        "             Unleaded      20.00       28.00",
        "             Jet A         15.00       24.00",
        "             Diesel        20.00       23.00",
        "             Fuel Oil       8.00       19.00",
        "             Asphalt        5.00       12.00",
        "Total Outturn             100.00",
        "Products Value                         25.82",
        "Crude Charge",
        "   light                  100.00       20.00",
        "Purchased Stocks / bbl Crude",
        "   Natural Gas              0.04MSCF    1.50",
        "   MTBE                     0.0150     36.00",
        "   iC4                      0.0200     27.00",
        "Gross Margin                            4.68",
        "Less Operating Costs                    0.58",
        "Net Operating Margin                    4.10",
    };
    EXPECT_EQ(rows, expected);
}

// Without a crude feed every share, purchase and running cost is 0; the
// crude's price still shows.
TEST_F(Margin, NoCrudeFeedGivesZeroShares) {
    for (double c : {0.0, -5000.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(c);
        set_flow(unit_ref(UREF_CRUDE_UNIT), 0, c);
        const OperatingMargin m = operating_margin();
        for (const OperatingMargin::Product& p : m.products) EXPECT_EQ(p.lv_percent, 0);
        EXPECT_EQ(m.total_outturn, 0);
        EXPECT_EQ(m.products_value, 0);
        EXPECT_DOUBLE_EQ(m.crude_price, 20);
        EXPECT_EQ(m.natural_gas.quantity, 0);
        EXPECT_EQ(m.mtbe.quantity, 0);
        EXPECT_EQ(m.ic4.quantity, 0);
        EXPECT_EQ(m.gross_margin, 0);
        EXPECT_EQ(m.operating_costs, 0);
        EXPECT_EQ(m.net_operating_margin, 0);
        const std::vector<std::string> rows = page_rows(operating_margin_page(m));
        EXPECT_EQ(rows[11], "   light                  100.00       20.00");
        EXPECT_EQ(rows[16], "Gross Margin                            0.00");
    }
}

// A scenario from a file may lack any piece: the reports read 0 or "" there.
TEST_F(Margin, MissingPiecesReadAsZero) {
    RefineryRecord* r = root();
    // The crude unit's feed unconnected: no crude run.
    unit_ports(unit_ref(UREF_CRUDE_UNIT))[0].stream = Ref<Stream>::null();
    EXPECT_EQ(operating_margin().crude_feed, 0);
    // Every other reference gone.
    r->crude = Ref<Material>::null();
    for (auto& u : r->unit_refs) u = Ref<Unit>::null();
    for (auto& t : r->tank_refs) t = Ref<Unit>::null();
    for (auto& m : r->material_refs) m = Ref<Material>::null();
    const OperatingMargin m = operating_margin();
    EXPECT_EQ(m.crude_name, "");
    EXPECT_EQ(m.crude_price, 0);
    EXPECT_EQ(m.net_operating_margin, 0);
    const AmReport a = am_report();
    EXPECT_EQ(a.crude_name, "");
    EXPECT_EQ(a.crude_rate, 0);
    EXPECT_EQ(a.cutpoints[0].name, "");
    for (const ProductRow& p : a.products) {
        EXPECT_EQ(p.rate, 0);
        EXPECT_EQ(p.demand, 0);
        EXPECT_EQ(p.inventory, 0);
    }
    // The pages are still whole.
    EXPECT_EQ(page_rows(am_report_page(a))[2].substr(0, 27), "                          0");
    EXPECT_EQ(page_rows(operating_margin_page(m)).size(), 19u);
}

TEST_F(ReportFigures, AnUnconnectedProductTankAndATankWithoutParameters) {
    quiet_refinery_and_utilities();
    set_flow(unit_ref(UREF_CRUDE_UNIT), 0, 50000);
    set_flow(tank_ref(TREF_DIESEL), 0, 10000);
    unit_ports(tank_ref(TREF_JET_A))[0].stream = Ref<Stream>::null();
    get(tank_ref(TREF_C3))->params = Ref<UnitParameter>::null();
    const OperatingMargin m = operating_margin();
    EXPECT_EQ(m.products[3].lv_percent, 0);
    EXPECT_NEAR(m.products[4].lv_percent, 20, 1e-12);
    EXPECT_EQ(product_rows()[0].inventory, 0);
}

TEST(PerThousand, TruncatesAndHoldsToTheIntRange) {
    const struct {
        double value;
        int shown;
    } cases[] = {
        {999.9, 0},
        {1000, 1},
        {-1500, -1},
        {1e12, 1000000000},
        {1e13, INT_MAX},
        {-1e300, INT_MIN},
        {std::numeric_limits<double>::infinity(), INT_MAX},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(per_thousand(c.value), c.shown);
    }
}

TEST_F(ReportFigures, TheAmReportReadsRatesLevelsAndSettings) {
    quiet_refinery_and_utilities();
    set_throughput(unit_ref(UREF_CRUDE_UNIT), 999.9);
    set_level(tank_ref(TREF_CRUDE), -1500);
    set_throughput(unit_ref(UREF_REFORMER), 1e12);
    unit_params(unit_ref(UREF_REFORMER))[0].value = 95.7;
    set_throughput(unit_ref(UREF_FCC_UNIT), 31000);
    set_throughput(unit_ref(UREF_HYDROGEN_PLANT), 12345);
    // The reformer's downstream inventory: the tanks its outputs feed.
    double fed = 0;
    for (const Port& p : unit_ports(unit_ref(UREF_REFORMER))) {
        if (!(p.flags & PF_OUT) || !p.stream) continue;
        const Ref<Unit> dest = get(p.stream)->dest;
        if (get(dest)->kind != KIND_TANK) continue;
        set_level(dest, 45000);
        fed += 45000;
    }
    ASSERT_GT(fed, 0) << "the reformer feeds a tank";
    set_throughput(tank_ref(TREF_DIESEL), 20500);
    set_level(tank_ref(TREF_DIESEL), 150000);
    material(MREF_DIESEL)->rate = 21;

    const AmReport a = am_report();
    EXPECT_EQ(a.crude_rate, 0);
    EXPECT_EQ(a.crude_inventory, -1);
    EXPECT_EQ(a.units[0].rate, 1000000000);
    EXPECT_EQ(a.units[0].inventory, static_cast<int>(fed / 1000));
    EXPECT_EQ(a.severity, 95);
    EXPECT_EQ(a.h2_rate, 12);
    EXPECT_EQ(a.products[4].rate, 20);
    EXPECT_EQ(a.products[4].demand, 21);
    EXPECT_EQ(a.products[4].inventory, 150);
    EXPECT_EQ(a.products[4].colour, material(MREF_DIESEL)->colour);

    const ReportPage page = am_report_page(a);
    EXPECT_EQ(page.title.rfind("AM Report  --  Jan  1, 1992", 0), 0u) << page.title;
    const std::vector<std::string> rows = page_rows(page);
    EXPECT_EQ(rows[2], "   light                  0         175 LSR gaso       -1");
    EXPECT_EQ(rows[9], "   REF                 1000000000   Severity =  95 Octane    " +
                           std::to_string(static_cast<int>(fed / 1000)));
    EXPECT_EQ(rows[13], "   FCC                   31   Conversion =  92%         0");
    EXPECT_EQ(rows[15], "   H2                    12 MMSCFD");
    EXPECT_EQ(rows[16], "Fish  40/40 in 78 Hrs");
    EXPECT_EQ(rows[23], "Diesel                   20              21           150");
}

// Bounded text: a crude name longer than its column stands whole on a line of
// its own and the numbers keep their columns on the next; a huge price is
// written whole.
TEST_F(ReportFigures, LongNamesAndHugeNumbersFormatSafely) {
    quiet_refinery_and_utilities();
    const char* long_name = "a crude of twenty-nine chars.";
    ASSERT_EQ(std::strlen(long_name), 29u);
    // A name object with room for it, as a loaded file may hold.
    Material* crude = get(root()->crude);
    crude->name = TextRef{obj_create(nullptr, 0, OBJ_STRING, 1, 30)};
    std::strcpy(get(crude->name), long_name);
    crude->price = 1e300;
    set_level(tank_ref(TREF_CRUDE), 7000);
    const AmReport a = am_report();
    EXPECT_EQ(a.crude_name, long_name);
    const std::vector<std::string> am = page_rows(am_report_page(a));
    EXPECT_EQ(am[2], "   a crude of twenty-nine chars.    175 LSR gaso");
    EXPECT_EQ(am[3].substr(0, 27), "                          0");
    EXPECT_EQ(am[3].substr(53), "   7");
    const OperatingMargin m = operating_margin();
    const std::vector<std::string> rows = page_rows(operating_margin_page(m));
    EXPECT_EQ(rows[11], "   a crude of twenty-nine chars.");
    EXPECT_EQ(rows[12].substr(0, 39), "                          100.00      1");
    EXPECT_EQ(rows[12].size(), 38u + 301u + 3u);  // "1" and 300 more digits, ".00"
    // A name of exactly 20 characters still shares its line with the numbers.
    std::strcpy(get(crude->name), "arabian/caribbean 50");
    EXPECT_EQ(page_rows(am_report_page(am_report()))[2],
              "   arabian/caribbean 50   0         175 LSR gaso        7");
}

// The product balance writes each number on its own, so a five-digit number
// does not run into its neighbour.
TEST_F(ReportFigures, TheProductBalanceFormatsEachNumberOnItsOwn) {
    std::array<ProductRow, REPORT_PRODUCTS> rows{};
    rows[0] = {12345, 3, 99999, 6};
    const ReportPage page = product_balance_page(rows);
    std::vector<std::string> numbers;
    for (const PageText& t : page.texts)
        if (t.y == 38 && t.x >= 200) numbers.push_back(t.text);
    EXPECT_EQ(numbers, (std::vector<std::string>{"12345", "   3", "99999"}));
    EXPECT_EQ(page_rows(page)[2], "LPG                    12345         3      99999");
    // Each number stands on a box that reaches the next column.
    for (const PageFill& f : page.fills) EXPECT_GE(f.x2 - f.x1, 40);
}

// The budget's fields show the stored figures, cut to their width like a
// field; the allocated column and the total stay as they are.
TEST_F(ReportFigures, TheBudgetPageShowsStoredFiguresInItsFields) {
    root()->budget_requested[0] = 20000;
    root()->budget_requested[1] = 123456;
    root()->budget_requested[2] = -12345;
    root()->budget_funding[3] = 1000;
    const std::vector<std::string> rows = page_rows(budget_page(BUDGET_OPERATING));
    EXPECT_EQ(rows[4], "Labor                   20000          100           17263");
    EXPECT_EQ(rows[5], "Training/Safety         12345          100            8000");
    EXPECT_EQ(rows[6], "Maintenance             -1234          100           15602");
    EXPECT_EQ(rows[7], "Technology               6000          100            6000");
    EXPECT_EQ(rows[7 + 2], "Total                                                81865");
    const OperatingBudget b = operating_budget();
    EXPECT_EQ(b.items[1].requested, 123456);
    EXPECT_EQ(b.items[3].funding, 1000);
    EXPECT_EQ(b.items[0].allocated, 17263);
    EXPECT_EQ(b.total, 81865);
}

}  // namespace
}  // namespace bh::test
