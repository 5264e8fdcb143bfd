// The report and budget windows on the screen, their lists, and the product
// balance that follows the simulation.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/draw.h"
#include "plan/plan_fixture.h"
#include "sim/flow_step.h"
#include "sim/history.h"

namespace bh::test {
namespace {

class ReportWindows : public PlanTest {
   protected:
    // A refinery with something to show: crude running, products made,
    // tanks part full.
    void busy_refinery() {
        set_flow(unit_ref(UREF_CRUDE_UNIT), 0, 100000);
        set_throughput(unit_ref(UREF_CRUDE_UNIT), 100000);
        set_level(tank_ref(TREF_CRUDE), 812345);
        const int tanks[] = {TREF_C3,     TREF_PREM_GASO, TREF_REG_GASO, TREF_JET_A,
                             TREF_DIESEL, TREF_FUEL_OIL,  TREF_ASPHALT};
        const double flows[] = {2000, 30000, 20000, 15000, 20000, 8000, 5000};
        for (int i = 0; i < 7; ++i) {
            set_flow(tank_ref(tanks[i]), 0, flows[i]);
            set_throughput(tank_ref(tanks[i]), flows[i]);
            set_level(tank_ref(tanks[i]), flows[i] * 3.5);
        }
        set_throughput(unit_ref(UREF_REFORMER), 18000);
        set_throughput(unit_ref(UREF_FCC_UNIT), 31000);
        set_throughput(unit_ref(UREF_HYDROCRACKER), 12000);
        set_throughput(unit_ref(UREF_HYDROGEN_PLANT), 4000);
        set_flow(tank_ref(TREF_MTBE), 1, 1500);
        set_flow(tank_ref(TREF_IC4), 1, 2000);
    }
    // Screen position of a point of the top window's content.
    static int cx(int x) {
        win_set_origin(win_top(), 2);
        return win_top()->origin_x + x;
    }
    static int cy(int y) {
        win_set_origin(win_top(), 2);
        return win_top()->origin_y + y;
    }
    static int windows_on_stack() {
        int n = 0;
        for (Window* w = background_window; w; w = w->next) ++n;
        return n;
    }
};

struct PageCase {
    const char* name;
    int report;  // ReportId, or -1 - BudgetId for a budget
    const char* title;
    int x, y;
    const char* text;
    const char* shot;
};

// Each window is opened, looked at from inside its modal loop, and closed
// with Esc.
TEST_F(ReportWindows, EachReportAndBudgetShowsItsPage) {
    busy_refinery();
    const PageCase cases[] = {
        {"AM report", REPORT_AM, "AM Report  --  Jan  1, 1992", 32, 138,
         "   REF                   18   Severity =  92 Octane", "report_am.png"},
        {"operating margin", REPORT_OPERATING_MARGIN, "Operating Margin Report", 32, 138,
         "Total Outturn             100.00", "report_operating_margin.png"},
        {"annual report", REPORT_ANNUAL, "Annual Report", 32, 238,
         "Net Income                           13843", "report_annual.png"},
        {"profit allocation", REPORT_PROFIT_ALLOCATION, "Performance & Profits Allocation", 32, 226,
         "Balance to Fund                               1385", "report_profit_allocation.png"},
        {"capital budget", -1 - BUDGET_CAPITAL, "Capital Budget", 32, 228,
         "Total                    85000", "budget_capital.png"},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool looked = false;
        g_look = [&] {
            looked = true;
            Window* top = win_top();
            ASSERT_NE(top, nullptr);
            EXPECT_STREQ(top->title, c.title);
            EXPECT_EQ(top->flags & (WF_CLOSE_BOX | WF_FILL | WF_TITLE_TEXT),
                      WF_CLOSE_BOX | WF_FILL | WF_TITLE_TEXT);
            EXPECT_TRUE(shows(cx(c.x), cy(c.y), c.text, 0)) << text_at(cx(c.x), cy(c.y), 50, 0);
            shot(c.shot);
        };
        keys({KEY_CTRL_L, KEY_ESC});
        if (c.report >= 0)
            open_report(c.report);
        else
            open_budget(-1 - c.report);
        EXPECT_TRUE(looked);
        EXPECT_EQ(windows_on_stack(), 1) << "only the background is left";
        win_update();
    }
}

TEST_F(ReportWindows, TheAmReportDrawsProductsInTheirColoursAndTheCutpointBox) {
    busy_refinery();
    bool looked = false;
    g_look = [&] {
        looked = true;
        const int diesel = material(MREF_DIESEL)->colour;
        EXPECT_TRUE(shows(cx(32), cy(318),
                          "Diesel                   20              20            70", diesel));
        // The cutpoint list on its colour-12 box.
        const Material* jet = get(unit_ports(unit_ref(UREF_CRUDE_UNIT))[4].material);
        EXPECT_TRUE(shows(cx(312), cy(78), " 550 jet", jet->colour));
        EXPECT_EQ(pixel(cx(312), cy(54)), 12);
        EXPECT_TRUE(shows(cx(32), cy(54), "   light                100", 0));
    };
    keys({KEY_CTRL_L, KEY_ESC});
    open_report(REPORT_AM);
    EXPECT_TRUE(looked);
}

TEST_F(ReportWindows, TheProfitAllocationDrawsItsRules) {
    bool looked = false;
    g_look = [&] {
        looked = true;
        EXPECT_EQ(row(cy(92), cx(240), cx(337)), std::string(96, '0') + "c") << "x2 is not drawn";
        EXPECT_EQ(pixel(cx(239), cy(92)), 12);
        EXPECT_EQ(row(cy(212), cx(376), cx(449)), std::string(72, '0') + "c");
    };
    keys({KEY_CTRL_L, KEY_ESC});
    open_report(REPORT_PROFIT_ALLOCATION);
    EXPECT_TRUE(looked);
}

// ---- The product balance ------------------------------------------------------------------

TEST_F(ReportWindows, TheProductBalanceFollowsTheSteps) {
    busy_refinery();
    open_report(REPORT_PRODUCT_BALANCE);
    win_update();
    Window* w = product_balance_window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->x1, 0);
    EXPECT_EQ(w->y2, 480) << "its frame ends at the bottom of the screen";
    EXPECT_EQ(win_content_size(w).width, 432);
    EXPECT_EQ(win_content_size(w).height, 144);
    win_set_origin(w, 2);
    const int ox = w->origin_x, oy = w->origin_y;
    const int diesel = material(MREF_DIESEL)->colour;
    EXPECT_TRUE(shows(ox + 16, oy + 86, "Diesel", diesel));
    EXPECT_TRUE(shows(ox + 200, oy + 86, "  20", diesel));
    EXPECT_TRUE(shows(ox + 368, oy + 86, "  70", diesel));
    shot("report_product_balance.png");

    // Every step redraws the numbers from the refinery as the step left it.
    const auto follows = [&] {
        const std::array<ProductRow, REPORT_PRODUCTS> rows = product_rows();
        char number[16];
        std::snprintf(number, sizeof number, "%4d", rows[4].inventory);
        return shows(ox + 368, oy + 86, number, diesel);
    };
    // A diesel tank room for more than 99999 MBbls: a five-digit number
    // stays clear of its neighbour, and a shorter one then replaces it cleanly.
    unit_params(tank_ref(TREF_DIESEL))[0].high = 1e9;
    set_level(tank_ref(TREF_DIESEL), 123456789);
    clock_step();
    win_update();
    EXPECT_TRUE(follows());
    EXPECT_TRUE(shows(ox + 368, oy + 86, "12345", diesel)) << text_at(ox + 16, oy + 86, 50, diesel);
    EXPECT_TRUE(shows(ox + 288, oy + 86, "  20", diesel));
    set_level(tank_ref(TREF_DIESEL), 5000000);
    clock_step();
    win_update();
    EXPECT_TRUE(follows());
    EXPECT_TRUE(shows(ox + 368, oy + 86, "5000      ", diesel))
        << text_at(ox + 16, oy + 86, 50, diesel);
}

TEST_F(ReportWindows, OpeningItAgainBringsTheOpenOneToTheFront) {
    open_report(REPORT_PRODUCT_BALANCE);
    Window* first = product_balance_window();
    Window* other = win_create(WF_FILL, "", 12, nullptr, 0, 0, 320, 320);
    win_open(other);
    EXPECT_EQ(win_top(), other);
    open_report(REPORT_PRODUCT_BALANCE);
    EXPECT_EQ(product_balance_window(), first);
    EXPECT_EQ(win_top(), first);
    EXPECT_EQ(windows_on_stack(), 3);
}

// Closed, it is forgotten: the steps after it touch no freed window (ASan).
TEST_F(ReportWindows, ClosingItAndSteppingOnIsClean) {
    open_report(REPORT_PRODUCT_BALANCE);
    win_update();
    win_send(product_balance_window(), MSG_CLOSE, 0, 0);
    EXPECT_EQ(product_balance_window(), nullptr);
    win_update();  // frees the record
    for (int i = 0; i < 3; ++i) clock_step();
    win_update();
    EXPECT_EQ(windows_on_stack(), 1);
    // And it opens again as new.
    open_report(REPORT_PRODUCT_BALANCE);
    EXPECT_NE(product_balance_window(), nullptr);
    EXPECT_EQ(windows_on_stack(), 2);
}

// ---- The operating expense budget -------------------------------------------------------

TEST_F(ReportWindows, TypingALaborRequestKeepsTheFixedColumns) {
    // Figures from a file that do not fit their fields.
    root()->budget_requested[1] = 123456;
    root()->budget_requested[3] = -12345;
    root()->budget_funding[2] = 1000;
    bool looked = false;
    g_look = [&] {
        looked = true;
        EXPECT_STREQ(win_top()->title, "Operating Expense Budget");
        EXPECT_TRUE(shows(cx(224), cy(132), "20000", 0));
        EXPECT_TRUE(shows(cx(32), cy(132), "Labor", 0));
        EXPECT_TRUE(shows(cx(456), cy(132), "17263", 0)) << "the allocated column is fixed";
        EXPECT_TRUE(shows(cx(456), cy(292), "81865", 0)) << "so is the total";
        EXPECT_TRUE(shows(cx(224), cy(164), "12345", 0)) << "shown cut to the field";
        EXPECT_EQ(pixel(cx(224), cy(128)), 15) << "the field's white box";
        shot("budget_operating.png");
    };
    type("20000");
    keys({KEY_TAB, KEY_CTRL_L});
    for (int i = 0; i < 9; ++i) keys({KEY_TAB});  // round to Labor again
    keys({KEY_ESC});
    open_budget(BUDGET_OPERATING);
    EXPECT_TRUE(looked);
    EXPECT_EQ(windows_on_stack(), 1);
    const std::int32_t requested[] = {20000, 123456, 15602, -12345, 35000};
    const std::int16_t funding[] = {100, 100, 1000, 100, 100};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(+root()->budget_requested[i], requested[i]);
        EXPECT_EQ(+root()->budget_funding[i], funding[i]);
    }
}

TEST_F(ReportWindows, ANewScenarioShowsTheDefaultBudget) {
    bool looked = false;
    g_look = [&] {
        looked = true;
        const char* amounts[] = {"17263", " 8000", "15602", " 6000", "35000"};
        for (int i = 0; i < 5; ++i) {
            // Labor's request is being edited: selected, white on black.
            EXPECT_TRUE(shows(cx(224), cy(132 + 32 * i), amounts[i], i == 0 ? 15 : 0)) << i;
            EXPECT_TRUE(shows(cx(344), cy(132 + 32 * i), "100", 0)) << i;
        }
    };
    keys({KEY_CTRL_L, KEY_ESC});
    open_budget(BUDGET_OPERATING);
    EXPECT_TRUE(looked);
}

// A press on the close box while the form waits in Labor's field ends the
// form and closes the window, with what was typed kept: the 2 typed over the
// selected request.
TEST_F(ReportWindows, TheCloseBoxClosesTheBudget) {
    type("2");
    // Centred for 544 × 352: the frame at (48, 64); its close box at the left
    // of the title bar.
    machine.push_mouse(MC_LEFT_PRESSED, 1, 52, 68);
    machine.push_mouse(MC_LEFT_RELEASED, 0, 52, 68);
    open_budget(BUDGET_OPERATING);
    EXPECT_EQ(windows_on_stack(), 1);
    EXPECT_EQ(+root()->budget_requested[0], 2);
}

// ---- The lists -------------------------------------------------------------------------------

TEST_F(ReportWindows, TheMenusReachBothLists) {
    EXPECT_EQ(menu_hooks().evaluation, &report_list);
    EXPECT_EQ(menu_hooks().budget, &budget_list);
    // Down twice and Enter: the third report.
    std::string seen;
    g_look = [&] { seen = win_top()->title; };
    keys({KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_CTRL_L, KEY_ESC});
    menu_hooks().evaluation(screen_window, 280, 96, 0);
    EXPECT_EQ(seen, "Annual Report");
    keys({KEY_DOWN, KEY_ENTER, KEY_CTRL_L, KEY_ESC});
    menu_hooks().budget(screen_window, 280, 112, 0);
    EXPECT_EQ(seen, "Capital Budget");
    keys({KEY_ESC});
    report_list(screen_window, 280, 96, 0);  // nothing chosen
    EXPECT_EQ(windows_on_stack(), 1);
    restore_all_areas();
}

TEST_F(ReportWindows, AListThatWouldLeaveTheScreenMovesToFit) {
    const struct {
        int x, y;  // asked for, screen
        int fx, fy;
    } cases[] = {
        {280, 96, 280, 96},    // fits: stays
        {600, 96, 384, 96},    // too far right
        {280, 450, 280, 400},  // too low
        {620, 470, 384, 400}, {-20, -5, 0, 0},
    };
    win_set_origin(screen_window, 0);
    for (const auto& c : cases) {
        const WinPoint p = fit_on_screen(screen_window, c.x, c.y, 256, 80);
        EXPECT_EQ(p.x, c.fx) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.fy) << c.x << "," << c.y;
    }
    // A view dragged low and right: the report list from its tool at (64, 224)
    // would start at the screen's bottom edge.
    Window* view =
        win_create(WF_CLOSE_BOX | WF_TITLE_BAR | WF_FILL, "", 14, nullptr, 320, 240, 480, 320);
    win_open(view);
    win_update();
    win_set_origin(view, 1);
    ASSERT_EQ(view->origin_x + 64, 384);
    ASSERT_EQ(view->origin_y + 224, 480);
    bool looked = false;
    g_look = [&] {
        looked = true;
        // The list of six entries, the first highlighted, now ends at the
        // screen's bottom.
        EXPECT_TRUE(shows(384, 388, "AM Report", 15));
        // (The outline runs through the first letter of each entry.)
        EXPECT_TRUE(shows(392, 404, "perating Margin Report", 0));
        EXPECT_TRUE(shows(392, 452, "roduct Balance", 0));
        EXPECT_TRUE(shows(392, 468, "rends", 0));
        EXPECT_EQ(pixel(384, 479), 0) << "the outline's bottom edge";
    };
    keys({KEY_CTRL_L, KEY_ESC});
    report_list(view, 64, 224, 1);
    EXPECT_TRUE(looked);
}

// The text after `label` on the line of `page` that begins with it.
std::string after(const ReportPage& page, const std::string& label) {
    for (const PageText& t : page.texts)
        if (t.text.compare(0, label.size(), label) == 0) {
            const std::string rest = t.text.substr(label.size());
            return rest.substr(rest.find_first_not_of(' '));
        }
    return "(no " + label + ")";
}

// "Money" holds the figures the menu bar and the Operating Margin Report
// show: the history's cash, the profit of today's rates, the report's net
// margin, and what the cash gained in the month and the year so far.
TEST_F(ReportWindows, MoneyAgreesWithTheOperatingMarginReport) {
    busy_refinery();
    history().clear();
    // Three days in January, then hours into February at today's rates.
    for (std::int64_t hour = 28 * 24; hour < 32 * 24 + 5; ++hour)
        history().add(history_figures(hour));
    sim_clock().sim_seconds = (32 * 24 + 5) * 3600;
    clock_update_calendar();
    const ReportPage page = money_page();
    EXPECT_EQ(page.title, "Money");
    const double profit = profit_per_day();
    ASSERT_GT(profit, 1000);
    char buf[64];
    std::snprintf(buf, sizeof buf, "$%.0f", std::round(profit));
    std::string with_commas = buf;
    for (int i = static_cast<int>(with_commas.size()) - 3; i > 1; i -= 3)
        with_commas.insert(static_cast<std::size_t>(i), ",");
    EXPECT_EQ(after(page, "Profit a Day at Today's Rates"), with_commas);
    const ReportPage margin = report_page(REPORT_OPERATING_MARGIN);
    EXPECT_EQ(after(page, "   Net Operating Margin $/Bbl"), after(margin, "Net Operating Margin"));
    EXPECT_EQ(after(page, "   Crude Run MBPD"), "100.0");
    // 101 hours in all, 29 of them in February (hours 744 to 772); the year
    // counts from the history's start.
    const double hour_profit = history().hourly().back().cash - history().hourly().at(0).cash;
    EXPECT_NEAR(hour_profit, 100 * profit / 24, 1e-3);
    auto dollars_of = [](const std::string& t) {
        std::string digits;
        for (char ch : t)
            if (ch >= '0' && ch <= '9') digits += ch;
        return std::stod(digits);
    };
    EXPECT_NEAR(dollars_of(after(page, "Profit in February")), 29 * profit / 24, 1.0);
    EXPECT_NEAR(dollars_of(after(page, "Profit in 1992")), 101 * profit / 24, 1.0);
    EXPECT_NEAR(dollars_of(after(page, "Cash")), OPENING_CASH + 101 * profit / 24, 1.0);
    EXPECT_EQ(after(page, "Opening Cash"), "$10,000,000");

    bool looked = false;
    g_look = [&] {
        looked = true;
        EXPECT_STREQ(win_top()->title, "Money");
        EXPECT_TRUE(shows(cx(32), cy(18), "Cash", 0));
        shot("money_window.png");
    };
    keys({KEY_CTRL_L, KEY_ESC});
    money_open();
    EXPECT_TRUE(looked);
    history().clear();
}

}  // namespace
}  // namespace bh::test
