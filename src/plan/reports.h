// The evaluation reports and the budgets on the screen: the two lists the
// Refinery menu and the edit view's tools open, the report windows, the
// "Product Balance" that stays open and follows the simulation, and the
// "Operating Expense Budget" form. Their figures and lines come from
// sim/report_figures.h, which the batch run prints too.
#pragma once

#include "sim/report_figures.h"
#include "ui/window.h"

namespace bh {

// Fills the menus' report and budget slots and the simulation's product
// balance slot. Start-up calls it once.
void register_plan_windows();

// The report list and the budget list on w at (x, y): a pop-up list that puts
// back `levels` saved areas when it closes; the chosen entry opens; then w is
// marked for a full repaint. A list that would reach past the right or bottom
// edge of the screen or of w (a view dragged low or right) is moved left or up
// to fit.
void report_list(Window* w, int x, int y, int levels);
void budget_list(Window* w, int x, int y, int levels);

// Opens report `report` (ReportId) or budget `budget` (BudgetId). Every one
// but the product balance runs modally and returns when it is closed.
void open_report(int report);
void open_budget(int budget);
// The "Operating Expense Budget" form (modal).
void operating_budget_open();

// The "Product Balance": opened and left open at the bottom left of the
// screen. Opening it while it is open brings it to the front.
void product_balance_open();

// "Money": the cash, and the profit of the day at today's rates, of the month
// and of the year so far, from the history and the Operating Margin Report's
// figures; a modal page like the reports.
ReportPage money_page();
void money_open();
// The open product balance, or null.
Window* product_balance_window();
// A simulation step redrew the unit windows: the product balance, if open,
// marks its numbers for redraw.
void product_balance_changed();

// The "Trends" window: the history's line plots, opened and left open.
// Opening it while it is open brings it to the front.
void trends_open();
// The open Trends window, or null.
Window* trends_window();
// Shows a span (0 Day, 1 Week, 2 Month, 3 Year, 4 All), as a click on its
// button does.
void trends_choose_span(int span);
// The history took a sample: an open Trends window redraws when it has not
// drawn that sample yet.
void trends_changed();

// The "Advisor" of Refinery > Operating Plan: the operating plan solved as a
// linear program, beside the running one, with APPLY (modal).
void advisor_open();

// Draws (or hit-tests) a page in w's current coordinates: its boxes, texts
// and rules. Value fields are left to the window that edits them.
void draw_page(Window* w, const ReportPage& page);

// Where a list of `width` × `height` pixels at (x, y) in w goes so that it
// stays on the part of w's area (current origin mode) that lies on the
// screen, in w's current coordinates.
WinPoint fit_on_screen(const Window* w, int x, int y, int width, int height);

// Forgets the product balance and the Trends window (the window stack was
// emptied: tests, and the fuzz harness between runs).
void reports_reset();
// Forgets the Trends window and its choices (tests).
void trends_reset();

}  // namespace bh
