// The "Advisor" window of Refinery > Operating Plan: the plan the linear
// program advises beside the one running (crude, unit rates, gasoline grade,
// severity and recipe), the forecast net margin against today's, the three
// constraints that bind hardest with what easing each would earn, and APPLY,
// which sets the plan through the player's own controls. Modal, like the
// other planning screens: the clock stands still while it is open.
//
// Inside a challenge it plans the challenge's market, each period between
// its events on its own, and opens on a page of its own: the periods' plans
// and, for each goal, whether the plan meets it and the forecast figure.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "plan/reports.h"
#include "planner/challenge_plan.h"
#include "planner/plan_advisor.h"
#include "sim/clock.h"
#include "sim/history.h"
#include "system/rules.h"
#include "ui/controls.h"
#include "unit_windows/unit_window.h"
#include "units/unit_io.h"
#include "units/unit_routines.h"

namespace bh {

namespace {

constexpr int ADVISOR_FLAGS = WF_CLOSE_BOX | WF_FILL | WF_TITLE_TEXT;
constexpr const char* ADVISOR_TITLE = "Advisor";
constexpr int FILL_COLOUR = 12;
constexpr int TEXT_COLOUR = 0;
constexpr int DIM_COLOUR = 8;
constexpr int ADVISED_COLOUR = 2;  // dark green: what the plan would do
constexpr int RULE_COLOUR = 13;
constexpr int WIDTH = 592, HEIGHT = 272;
// Today's window is as tall as the small screen allows: the binding limits
// stand closer, and the crude in the tank has the row under them.
constexpr int TODAY_HEIGHT = 286;
constexpr int TODAY_ROW = 10, TODAY_BINDING_Y = 230;
constexpr int MARKET_X = 320, PAGE_X = 408, BUTTON_Y = 184;
constexpr int MARKET_CELLS = 5, PAGE_CELLS = 4;
constexpr int MARKET_Y = 162, PERIODS_Y = 260;
constexpr int ROW = 12;
constexpr int LEFT = 8;
constexpr int RIGHT_BLOCK = 320;
constexpr int APPLY_X = 480, APPLY_Y = 184, APPLY_CELLS = 5;
constexpr int TEXT_COLUMNS = (WIDTH - 2 * LEFT) / 8;

// Today's window shows one of three pages above the margins: the plan, the
// cut points with the slate and the gasoline's giveaway, and the limits with
// their ranges and why what is idle is idle.
enum AdvisorPage : int { PAGE_PLAN, PAGE_CUTS, PAGE_LIMITS, PAGE_GOALS, PAGES };
constexpr int PASS_COLOUR = 2, FAIL_COLOUR = 4;

struct AdvisorState {
    Advice advice;
    bool applied = false;
    Market market = MARKET_FORECAST;
    int page = PAGE_PLAN;
    // The other market's advice once it has been shown: MARKET back and
    // forth solves each only once (until APPLY changes what runs).
    Advice other;
    bool other_ready = false;
    // Inside a challenge: the plan of its periods and goals, this market's
    // and the other's.
    bool in_challenge = false;
    ChallengePlan plan, other_plan;
};
AdvisorState g_state;

// The advice for `market`: inside a challenge, of the challenge's market
// from today on (the advice shown and applied is today's period's).
void solve(Market market) {
    const RunningChallenge* rc = running_challenge();
    // A challenge whose days are over has no market of its own left to plan.
    if (rc && sim_clock().sim_seconds / 3600 - rc->start_hour >=
                  static_cast<std::int64_t>(rc->challenge.days) * 24)
        rc = nullptr;
    g_state.in_challenge = rc != nullptr;
    if (!rc) {
        g_state.advice = advise(market);
        return;
    }
    g_state.plan = plan_challenge(rc->challenge, challenge_day_at(*rc, sim_clock().sim_seconds),
                                  history(), rc->start_hour, market);
    g_state.advice = g_state.plan.advised ? g_state.plan.periods.front().advice : advise(market);
}

int page_count() {
    return g_state.in_challenge ? PAGES : PAGE_GOALS;
}

std::string money(double v) {
    char buf[32];
    const long long n = static_cast<long long>(v < 0 ? -v + 0.5 : v + 0.5);
    std::string digits = std::to_string(n), out;
    const int len = static_cast<int>(digits.size());
    for (int i = 0; i < len; ++i) {
        out += digits[static_cast<std::size_t>(i)];
        if ((len - i - 1) % 3 == 0 && i != len - 1) out += ',';
    }
    std::snprintf(buf, sizeof buf, "%s$%s", v < 0 && n != 0 ? "-" : "", out.c_str());
    return buf;
}

std::string thousand_bpod(double v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%8.1f", v / 1000.0);
    return buf;
}

// A sentence cut into lines of at most `columns` characters at its spaces.
std::vector<std::string> wrap(const std::string& s, int columns) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t j = s.find(' ', i);
        if (j == std::string::npos) j = s.size();
        const std::string word = s.substr(i, j - i);
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > columns) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        i = j + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void text_at(Window* w, int x, int y, const std::string& s, int colour) {
    draw_text(w, x, y, s.substr(0, static_cast<std::size_t>(std::max(0, (WIDTH - x) / 8))).c_str(),
              colour);
}

void draw_plan_page(Window* w, const Advice& a);
void draw_goals_page(Window* w);
void draw_cuts_page(Window* w, const Advice& a);
void draw_limits_page(Window* w, const Advice& a);
void draw_margins(Window* w, const Advice& a);

void draw_advisor(Window* w) {
    const Advice& a = g_state.advice;
    char line[96];
    // Every figure is drawn anew on a clean page (after APPLY they change).
    if (paint_mode == PAINT_DRAW) {
        const WinSize c = win_content_size(w);
        draw_fill(w, 0, 0, c.width, c.height, FILL_COLOUR);
    }
    if (a.status != Advice::ADVISED) {
        int y = 16;
        for (const std::string& l : wrap(a.message, TEXT_COLUMNS)) {
            text_at(w, LEFT, y, l, TEXT_COLOUR);
            y += ROW;
        }
        hit_flag = 0;
        return;
    }

    // The crude, advised and running.
    // A crude chosen comes with the next purchase of crude.
    std::string running = a.today.crude_name;
    if (const RefineryRecord* r = the_refinery();
        r && !(r->next_crude == r->crude) && get(r->next_crude))
        running += std::string(", next ") + text(get(r->next_crude)->name);
    const bool today = a.plans_cuts;
    const std::string advised =
        a.two_periods ? a.crude_name + ", then " + a.next_crude_name : a.crude_name;
    std::snprintf(line, sizeof line, "Crude  advised: %-21s running: %s", advised.c_str(),
                  running.c_str());
    text_at(w, LEFT, 4, line, TEXT_COLOUR);
    if (g_state.in_challenge && g_state.page == PAGE_GOALS) {
        draw_goals_page(w);
    } else if (today && g_state.page == PAGE_CUTS) {
        draw_cuts_page(w, a);
    } else if (today && g_state.page == PAGE_LIMITS) {
        draw_limits_page(w, a);
    } else {
        draw_plan_page(w, a);
    }
    if (today) {
        const std::vector<std::string> words = advice_market_lines(a);
        text_at(w, LEFT, MARKET_Y,
                a.market == MARKET_FORECAST
                    ? "Within the sales forecast. Sold all, as the game pays: " +
                          money(a.other_market_per_day) + " a day"
                    : "Every barrel sold, as the game pays. Within the forecast: " +
                          money(a.other_market_per_day) + " a day",
                TEXT_COLOUR);
        if (a.two_periods) {
            if (std::isfinite(a.first_days))
                std::snprintf(line, sizeof line,
                              "%s in the tank: %.1f days, then %s. Next 30 days: %s a day",
                              a.tank_crude_name.c_str(), a.first_days, a.next_crude_name.c_str(),
                              money(a.forecast_30_per_day).c_str());
            else
                std::snprintf(line, sizeof line, "%s in the tank is not worth running: buy %s",
                              a.tank_crude_name.c_str(), a.next_crude_name.c_str());
            text_at(w, LEFT, PERIODS_Y, line, TEXT_COLOUR);
        }
    }
    draw_margins(w, a);
}

void draw_plan_page(Window* w, const Advice& a) {
    char line[96];

    // Unit rates in thousand barrels a day (hydrogen plant: MSCFD of gas).
    text_at(w, LEFT, 20, "Unit rate, MBPD     Advised Running", TEXT_COLOUR);
    int y = 32;
    for (const PlanRate& r : a.rates) {
        // The hydrogen plant runs on natural gas, counted in MSCFD.
        const bool gas = a.plans_cuts && r.unit_word == "MSCFD";
        std::snprintf(line, sizeof line, "%-19s", gas ? "H2 Plant, MMSCFD" : r.name.c_str());
        text_at(w, LEFT, y, line, TEXT_COLOUR);
        text_at(w, LEFT + 19 * 8, y, thousand_bpod(r.advised), ADVISED_COLOUR);
        text_at(w, LEFT + 27 * 8, y, thousand_bpod(r.running), TEXT_COLOUR);
        y += ROW;
    }

    // Gasoline: grade, severity and recipe.
    const RefineryRecord* root = the_refinery();
    const Ref<Unit> blender = root ? root->unit_refs[UREF_GASOLINE_BLENDER] : Ref<Unit>::null();
    const Ref<Unit> reformer = root ? root->unit_refs[UREF_REFORMER] : Ref<Unit>::null();
    const bool running_premium = blender && gasoline_active_output(blender) == 9;
    text_at(w, RIGHT_BLOCK, 20, "Gasoline       Advised Running", TEXT_COLOUR);
    text_at(w, RIGHT_BLOCK, 32, "Grade", TEXT_COLOUR);
    text_at(w, RIGHT_BLOCK + 15 * 8, 32, a.best.premium ? "   prem" : "    reg", ADVISED_COLOUR);
    text_at(w, RIGHT_BLOCK + 23 * 8, 32, running_premium ? "   prem" : "    reg", TEXT_COLOUR);
    text_at(w, RIGHT_BLOCK, 44, "Severity", TEXT_COLOUR);
    std::snprintf(line, sizeof line, "%7.1f", a.best.severity);
    text_at(w, RIGHT_BLOCK + 15 * 8, 44, line, ADVISED_COLOUR);
    std::snprintf(line, sizeof line, "%7.1f", reformer ? param_value(reformer, 0) : 0.0);
    text_at(w, RIGHT_BLOCK + 23 * 8, 44, line, TEXT_COLOUR);
    y = 56;
    for (std::size_t i = 0; i < 8; ++i) {
        std::snprintf(line, sizeof line, "%-12s %%", RECIPE_COMPONENT_NAMES[i]);  // 14 columns
        text_at(w, RIGHT_BLOCK, y, line, TEXT_COLOUR);
        std::snprintf(line, sizeof line, "%7.1f", 100 * a.recipe[i]);
        text_at(w, RIGHT_BLOCK + 15 * 8, y, line, ADVISED_COLOUR);
        std::snprintf(line, sizeof line, "%7.1f", 100 * working_recipe_fraction(static_cast<int>(i)));
        text_at(w, RIGHT_BLOCK + 23 * 8, y, line, TEXT_COLOUR);
        y += ROW;
    }
    std::snprintf(line, sizeof line, "Gasoline MBPD%s", thousand_bpod(a.gasoline_rate).c_str());
    text_at(w, RIGHT_BLOCK, y, line, TEXT_COLOUR);
}

// The cut points (advised and running temperatures, the advised offsets),
// the gasoline against its specification, and the slate against demand.
void draw_cuts_page(Window* w, const Advice& a) {
    static constexpr const char* CUT_NAMES[9] = {"",       "",    "LSR gaso", "HSR gaso", "jet",
                                                 "diesel", "LGO", "VGO",      ""};
    char line[96];
    const RefineryRecord* root = the_refinery();
    const Ref<Unit> cu = root ? root->unit_refs[UREF_CRUDE_UNIT] : Ref<Unit>::null();
    text_at(w, LEFT, 20, "Cut point, F  pixels Advised Running", TEXT_COLOUR);
    int y = 32;
    for (std::size_t k = 2; k <= 7; ++k) {
        std::snprintf(line, sizeof line, "%-13s %+4.0f", CUT_NAMES[k], a.cut_offsets[k] + 0.0);
        text_at(w, LEFT, y, line, TEXT_COLOUR);
        std::snprintf(line, sizeof line, "%8.0f", a.cut_temperatures[k]);
        text_at(w, LEFT + 19 * 8, y, line, ADVISED_COLOUR);
        const UnitParameter* p = cu ? unit_param(cu, static_cast<int>(k)) : nullptr;
        std::snprintf(line, sizeof line, "%8.0f", p && std::isfinite(p->high) ? p->high : 0.0);
        text_at(w, LEFT + 27 * 8, y, line, TEXT_COLOUR);
        y += ROW;
    }
    y += 4;
    std::snprintf(line, sizeof line, "Octane %6.2f  minimum %6.2f", a.octane, a.octane_spec);
    text_at(w, LEFT, y, line, TEXT_COLOUR);
    std::snprintf(line, sizeof line, "giveaway %5.2f", a.octane - a.octane_spec);
    text_at(w, LEFT + 30 * 8, y, line, ADVISED_COLOUR);
    y += ROW;
    std::snprintf(line, sizeof line, "RVP    %6.2f  maximum %6.2f", a.rvp, a.rvp_spec);
    text_at(w, LEFT, y, line, TEXT_COLOUR);
    std::snprintf(line, sizeof line, "giveaway %5.2f", a.rvp_spec - a.rvp);
    text_at(w, LEFT + 30 * 8, y, line, ADVISED_COLOUR);
    y += ROW;
    std::snprintf(line, sizeof line, "Whole pixels %s; unrounded %s",
                  money(a.forecast_per_day).c_str(), money(a.unrounded_per_day).c_str());
    text_at(w, LEFT, y, line, DIM_COLOUR);

    text_at(w, RIGHT_BLOCK + 56, 20, "Product, MBPD  Plan Demand", TEXT_COLOUR);
    y = 32;
    for (const SlateRow& r : a.slate) {
        std::snprintf(line, sizeof line, "%-13s", r.name.c_str());
        text_at(w, RIGHT_BLOCK + 56, y, line, TEXT_COLOUR);
        text_at(w, RIGHT_BLOCK + 56 + 11 * 8, y, thousand_bpod(r.plan).substr(1), ADVISED_COLOUR);
        text_at(w, RIGHT_BLOCK + 56 + 18 * 8, y, thousand_bpod(r.demand).substr(1), TEXT_COLOUR);
        y += ROW;
    }
    y += 4;
    std::snprintf(line, sizeof line, "Severity %.2f: every %.0f,", a.best.severity,
                  a.severity_step);
    text_at(w, RIGHT_BLOCK + 56, y, line, DIM_COLOUR);
    std::snprintf(line, sizeof line, "refined: +%s a day", money(a.severity_gain).c_str());
    text_at(w, RIGHT_BLOCK + 56, y + ROW, line, DIM_COLOUR);
}

// The challenge's periods with their plans, and each goal: met or not by
// the plan, with the figure it forecasts (the days run and the plan's).
std::string goal_line(const GoalForecast& g) {
    return g.text + "; forecast " + g.value;
}

void draw_goals_page(Window* w) {
    const RunningChallenge* rc = running_challenge();
    const ChallengePlan& p = g_state.plan;
    if (!rc) return;
    char line[96];
    std::snprintf(line, sizeof line,
                  "%.36s, day %d of %d, planned period by period:", rc->challenge.title.c_str(),
                  challenge_day_at(*rc, sim_clock().sim_seconds), rc->challenge.days);
    int y = 20;
    text_at(w, LEFT, y, line, TEXT_COLOUR);
    y += ROW;
    // Room for the goals below the periods; the periods that do not fit are
    // counted.
    int goal_rows = 0;
    for (const GoalForecast& g : p.goals)
        goal_rows += static_cast<int>(wrap(goal_line(g), TEXT_COLUMNS - 15).size());
    const int period_rows = std::max(1, (MARKET_Y - 4 - y) / ROW - goal_rows - 1);
    for (std::size_t i = 0; i < p.periods.size(); ++i) {
        const PlanPeriod& pp = p.periods[i];
        if (static_cast<int>(i) + 1 == period_rows && i + 1 < p.periods.size()) {
            std::snprintf(line, sizeof line, "  and %d more periods (barrelhaven --challenge)",
                          static_cast<int>(p.periods.size() - i));
            text_at(w, LEFT, y, line, DIM_COLOUR);
            y += ROW;
            break;
        }
        std::snprintf(line, sizeof line, "  Days %3d-%-3d  %-24.24s %14s a day", pp.from, pp.to,
                      period_crude_words(pp).c_str(), money(pp.advice.forecast_per_day).c_str());
        text_at(w, LEFT, y, line, ADVISED_COLOUR);
        y += ROW;
    }
    y += 4;
    for (const GoalForecast& g : p.goals) {
        text_at(w, LEFT, y, g.meets ? "meets" : "does not meet",
                g.meets ? PASS_COLOUR : FAIL_COLOUR);
        for (const std::string& l : wrap(goal_line(g), TEXT_COLUMNS - 15)) {
            text_at(w, LEFT + 15 * 8, y, l, TEXT_COLOUR);
            y += ROW;
        }
    }
    std::snprintf(line, sizeof line, "Forecast score %d: the challenge %s", p.score,
                  p.passes ? "is passed" : "is not passed");
    text_at(w, LEFT, y + 2, line, p.passes ? PASS_COLOUR : FAIL_COLOUR);
}

// Each binding limit's shadow price and how far it holds; why each idle
// unit or component is idle.
void draw_limits_page(Window* w, const Advice& a) {
    text_at(w, LEFT, 20, "At the margin, each binding limit earns:", TEXT_COLOUR);
    int y = 32;
    if (a.binding.empty()) {
        text_at(w, LEFT + 8, y, "nothing binds", DIM_COLOUR);
        y += ROW;
    }
    for (const BindingConstraint& b : a.binding) {
        for (const std::string& l :
             wrap(b.label + ": " + binding_range_words(b), TEXT_COLUMNS - 1)) {
            text_at(w, LEFT + 8, y, l, TEXT_COLOUR);
            y += ROW;
        }
    }
    y += 4;
    text_at(w, LEFT, y, "Idle, and why:", TEXT_COLOUR);
    y += ROW;
    if (a.idle.empty()) text_at(w, LEFT + 8, y, "nothing is idle", DIM_COLOUR);
    // Whole reasons only: what does not fit is in --advise's text.
    for (std::size_t i = 0; i < a.idle.size(); ++i) {
        const std::vector<std::string> lines =
            wrap(a.idle[i].what + ": " + a.idle[i].why, TEXT_COLUMNS - 1);
        if (y + static_cast<int>(lines.size() + (i + 1 < a.idle.size())) * ROW > MARKET_Y) {
            text_at(w, LEFT + 8, y,
                    "and " + std::to_string(a.idle.size() - i) + " more (barrelhaven --advise)",
                    DIM_COLOUR);
            return;
        }
        for (const std::string& l : lines) {
            text_at(w, LEFT + 8, y, l, TEXT_COLOUR);
            y += ROW;
        }
    }
}

void draw_margins(Window* w, const Advice& a) {
    char line[96];
    int y = 0;
    draw_hline(w, LEFT, WIDTH - LEFT, 172, RULE_COLOUR);

    // The net margin: forecast and today.
    text_at(w, LEFT, 180, "Net margin        Forecast       Today", TEXT_COLOUR);
    std::snprintf(line, sizeof line, "%14.2f", a.forecast.net_operating_margin);
    text_at(w, LEFT, 192, "  $ a barrel", TEXT_COLOUR);
    text_at(w, LEFT + 12 * 8, 192, line, ADVISED_COLOUR);
    std::snprintf(line, sizeof line, "%12.2f", a.today.net_operating_margin);
    text_at(w, LEFT + 26 * 8, 192, line, TEXT_COLOUR);
    text_at(w, LEFT, 204, "  $ a day", TEXT_COLOUR);
    std::snprintf(line, sizeof line, "%14s", money(a.forecast_per_day).c_str());
    text_at(w, LEFT + 12 * 8, 204, line, ADVISED_COLOUR);
    std::snprintf(line, sizeof line, "%12s", money(a.today_per_day).c_str());
    text_at(w, LEFT + 26 * 8, 204, line, TEXT_COLOUR);

    // APPLY sets the plan shown as the player's own controls would.
    if (unit_button(w, APPLY_X, APPLY_Y, APPLY_CELLS, "APPLY", TEXT_COLOUR, false)) {
        if (apply_advice(g_state.advice)) {
            g_state.applied = true;
            // The running column now shows the plan.
            solve(g_state.market);
            g_state.other_ready = false;
        }
        win_invalidate_content(w);
    }
    hit_flag = 0;
    if (a.plans_cuts) {
        // MARKET shows the plan for the other market; MORE the next page.
        if (unit_button(w, MARKET_X, BUTTON_Y, MARKET_CELLS, "MARKET", TEXT_COLOUR, false)) {
            g_state.market = g_state.market == MARKET_FORECAST ? MARKET_ALL_SALES : MARKET_FORECAST;
            std::swap(g_state.advice, g_state.other);
            std::swap(g_state.plan, g_state.other_plan);
            if (!g_state.other_ready) solve(g_state.market);
            g_state.other_ready = true;
            win_invalidate_content(w);
        }
        hit_flag = 0;
        if (unit_button(w, PAGE_X, BUTTON_Y, PAGE_CELLS, "MORE", TEXT_COLOUR, false)) {
            g_state.page = (g_state.page + 1) % page_count();
            win_invalidate_content(w);
        }
        hit_flag = 0;
    }
    if (g_state.applied)
        text_at(w, APPLY_X - 16, 204, "plan applied", DIM_COLOUR);

    // The three constraints that bind hardest.
    text_at(w, LEFT, 220, "What binds, and what easing it would earn:", TEXT_COLOUR);
    y = a.plans_cuts ? TODAY_BINDING_Y : 232;
    if (a.binding.empty()) text_at(w, LEFT + 8, y, "nothing binds", DIM_COLOUR);
    for (const BindingConstraint& b : a.binding) {
        text_at(w, LEFT + 8, y, b.text, TEXT_COLOUR);
        y += a.plans_cuts ? TODAY_ROW : ROW;
    }
}

int advisor_handler(Window* w, int message, int a, int b) {
    if (message != MSG_DRAW && message != MSG_CLICK && message != MSG_REDRAW)
        return win_default_handler(w, message, a, b);
    win_set_origin(w, ORIGIN_CONTENT);
    draw_advisor(w);
    hit_flag = 0;
    return 0;
}

}  // namespace

void advisor_open() {
    g_state = AdvisorState{};
    solve(MARKET_FORECAST);
    // Inside a challenge it opens on what the challenge asks: its goals.
    if (g_state.in_challenge && g_state.advice.status == Advice::ADVISED) g_state.page = PAGE_GOALS;
    Window* w = win_create(ADVISOR_FLAGS, ADVISOR_TITLE, FILL_COLOUR, &advisor_handler, 0, 0, 16, 16);
    win_set_margins(w, 0, 0, 0, 0);
    const int height = rule_on(RULE_ADVISOR_PLANS_CUTS) ? TODAY_HEIGHT : HEIGHT;
    win_centre(w, std::min(WIDTH, screen_width - 32), std::min(height, screen_height - 64));
    if (w->y1 < 16) win_move(w, w->x1, 16);  // never over the menu bar
    win_run_modal(w);
    g_state = AdvisorState{};
}

}  // namespace bh
