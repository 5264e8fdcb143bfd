// The report windows: four modal pages, the capital budget (a fixed page as
// well) and the product balance, which stays open and follows the steps.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "plan/reports.h"
#include "sim/clock.h"
#include "sim/history.h"
#include "sim/sim_hooks.h"
#include "ui/controls.h"
#include "ui/menu_hooks.h"
#include "ui/popup.h"

namespace bh {

namespace {

constexpr int REPORT_FLAGS = WF_CLOSE_BOX | WF_FILL | WF_TITLE_TEXT;
constexpr int REPORT_COLOUR = 12;
constexpr int TEXT_COLOUR = 0;

// The product balance sits at the left edge, its frame ending at the bottom
// of the screen.
constexpr int BALANCE_X = 0;
constexpr int BALANCE_FROM_BOTTOM = 160;

Window* g_balance = nullptr;

// A modal page: made afresh from the refinery each time it is drawn; the
// title is taken once, when the window opens, and lives as long as it.
struct PageWindow {
    ReportPage (*make)(int which);
    int which;
    std::string title;
};

int page_handler(Window* w, int message, int a, int b) {
    if (message != MSG_DRAW && message != MSG_CLICK && message != MSG_REDRAW)
        return win_default_handler(w, message, a, b);
    const auto* s = static_cast<const PageWindow*>(win_get_data(w));
    win_set_origin(w, ORIGIN_CONTENT);
    if (s) draw_page(w, s->make(s->which));
    hit_flag = 0;
    return 0;
}

void run_page(ReportPage (*make)(int), int which) {
    const ReportPage first = make(which);
    PageWindow state{make, which, first.title};
    Window* w =
        win_create(REPORT_FLAGS, state.title.c_str(), REPORT_COLOUR, &page_handler, 0, 0, 16, 16);
    win_set_data(w, &state);
    win_set_margins(w, 0, 0, 0, 0);
    win_centre(w, first.width, first.height);
    // Closing queues the record to be freed; the modal run's last repaint
    // frees it, before this frame's state goes.
    win_run_modal(w);
}

int balance_handler(Window* w, int message, int a, int b) {
    switch (message) {
        case MSG_DRAW:
        case MSG_CLICK:
        case MSG_REDRAW:
            win_set_origin(w, ORIGIN_CONTENT);
            draw_page(w, report_page(REPORT_PRODUCT_BALANCE));
            hit_flag = 0;
            return 0;
        case MSG_CLOSE:
            // The record is freed at the next repaint: no step may mark it
            // after this.
            if (w == g_balance) g_balance = nullptr;
            return win_default_handler(w, message, a, b);
        default:
            return win_default_handler(w, message, a, b);
    }
}

}  // namespace

void draw_page(Window* w, const ReportPage& page) {
    for (const PageFill& f : page.fills) draw_fill(w, f.x1, f.y1, f.x2, f.y2, f.colour);
    for (const PageText& t : page.texts) draw_text(w, t.x, t.y, t.text.c_str(), t.colour);
    for (const PageRule& r : page.rules) draw_hline(w, r.x1, r.x2, r.y, TEXT_COLOUR);
}

void open_report(int report) {
    if (report == REPORT_PRODUCT_BALANCE) {
        product_balance_open();
    } else if (report >= 0 && report < REPORT_COUNT) {
        run_page(&report_page, report);
    }
}

namespace {

// Whole dollars with a comma every three figures: "$10,213,456", "-$4,100".
std::string dollars(double d) {
    if (!std::isfinite(d)) d = 0;
    const long long v = std::llround(std::fabs(d));
    std::string figures = std::to_string(v);
    for (int i = static_cast<int>(figures.size()) - 3; i > 0; i -= 3)
        figures.insert(static_cast<std::size_t>(i), ",");
    return (d <= -0.5 ? "-$" : "$") + figures;
}

constexpr const char* MONTH_NAMES[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};

}  // namespace

ReportPage money_page() {
    ReportPage page;
    page.title = "Money";
    page.width = 416;
    page.height = 160;
    const History& h = history();
    const std::int64_t now = sim_clock().sim_seconds / 3600;
    const UtcTime t = utc_from_seconds(sim_clock().sim_seconds + calendar_base);
    const OperatingMargin m = operating_margin();
    const double crude = std::isfinite(m.crude_feed) && m.crude_feed > 0 ? m.crude_feed : 0.0;
    auto line = [&](int y, const std::string& label, const std::string& value) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%-30s%14s", label.c_str(), value.c_str());
        page.texts.push_back(PageText{32, y, TEXT_COLOUR, buf});
    };
    char figure[32];
    line(18, "Cash", dollars(history_cash(h)));
    line(30, "Opening Cash", dollars(OPENING_CASH));
    line(54, "Profit a Day at Today's Rates", dollars(profit_per_day()));
    std::snprintf(figure, sizeof figure, "%.2lf",
                  std::isfinite(m.net_operating_margin) ? m.net_operating_margin : 0.0);
    line(66, "   Net Operating Margin $/Bbl", figure);
    std::snprintf(figure, sizeof figure, "%.1lf", crude / 1000.0);
    line(78, "   Crude Run MBPD", figure);
    line(102, std::string("Profit in ") + MONTH_NAMES[t.month],
         dollars(history_earned_from(h, month_start_hour(now))));
    line(114, "Profit in " + std::to_string(t.year),
         dollars(history_earned_from(h, year_start_hour(now))));
    page.texts.push_back(PageText{32, 138, TEXT_COLOUR, "Every hour adds its profit to the cash."});
    return page;
}

void money_open() {
    run_page([](int) { return money_page(); }, 0);
}

void open_budget(int budget) {
    if (budget == BUDGET_OPERATING)
        operating_budget_open();
    else if (budget == BUDGET_CAPITAL)
        run_page(&budget_page, BUDGET_CAPITAL);
}

void product_balance_open() {
    if (g_balance) {
        win_to_front(g_balance);
        return;
    }
    Window* w = win_create(REPORT_FLAGS, REPORT_NAMES[REPORT_PRODUCT_BALANCE], REPORT_COLOUR,
                           &balance_handler, BALANCE_X,
                           std::max(0, screen_height - BALANCE_FROM_BOTTOM), 16, 16);
    win_set_margins(w, 0, 0, 0, 0);
    const ReportPage page = report_page(REPORT_PRODUCT_BALANCE);
    win_set_content_size(w, page.width, page.height);
    g_balance = w;
    win_open(w);
}

Window* product_balance_window() {
    return g_balance;
}

void product_balance_changed() {
    if (g_balance) win_invalidate_content(g_balance);
}

void reports_reset() {
    g_balance = nullptr;
    trends_reset();
}

}  // namespace bh
