/*
 * Plans the days left in a challenge by writing one period's prices and capacities after another
 * into the loaded refinery, asking advise for a plan under them, and putting today's market back
 * at the end or on a refusal. Periods run between the days on which events start or cuts end. Each
 * goal is then forecast from the history's figure so far and what the plans add on the days of its
 * span still to come. Events up to today must already be applied, because the market found at the
 * start is taken as today's.
 */
#include "planner/challenge_plan.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "sim/model.h"
#include "sim/report_figures.h"

namespace bh {

namespace {

bool takes_down(const ChallengeEvent& e) {
    return e.kind == ChallengeEvent::CAPACITY || e.kind == ChallengeEvent::FIRE;
}

Material* product_material(int product) {
    RefineryRecord* root = the_refinery();
    const int i = product_material_index(product);
    return root && i >= 0 ? get(root->material_refs[i]) : nullptr;
}

Material* crude_named(const std::string& name) {
    const RefineryRecord* root = the_refinery();
    if (!root) return nullptr;
    for (Ref<Material> m : list_items(root->crudes))
        if (get(m) && get(m)->name && name == text(get(m)->name)) return get(m);
    return nullptr;
}

// The figures an event changes, as they stand now, to be put back.
struct MarketState {
    std::vector<std::pair<Material*, double>> prices;
    std::vector<std::pair<Stream*, double>> capacities;
};

// A price or capacity named by several events is kept once. This must run before market_of_day
// first writes to the refinery, or put_back would restore a later day's market.
MarketState market_now(const Challenge& c) {
    MarketState m;
    auto keep_price = [&](Material* p) {
        if (p && std::none_of(m.prices.begin(), m.prices.end(),
                              [&](const auto& k) { return k.first == p; }))
            m.prices.emplace_back(p, double{p->price});  // a copy: the field is packed
    };
    auto keep_capacity = [&](Stream* s) {
        if (s && std::none_of(m.capacities.begin(), m.capacities.end(),
                              [&](const auto& k) { return k.first == s; }))
            m.capacities.emplace_back(s, double{s->capacity});
    };
    for (const ChallengeEvent& e : c.events) {
        if (e.kind == ChallengeEvent::CRUDE_PRICE) keep_price(crude_named(e.name));
        if (e.kind == ChallengeEvent::PRODUCT_PRICE) keep_price(product_material(e.product));
        if (takes_down(e)) keep_capacity(get(challenge_event_stream(e.name)));
    }
    return m;
}

void put_back(const MarketState& m) {
    for (const auto& [p, v] : m.prices) p->price = v;
    for (const auto& [s, v] : m.capacities) s->capacity = v;
}

// Sets the market of day `day` on the refinery, from the market of today
// (`now`, whose events up to `today` are applied).
void market_of_day(const Challenge& c, int today, int day, const MarketState& now) {
    // Going back to today's market first makes the result independent of the period that was set
    // before this one.
    put_back(now);
    std::vector<const ChallengeEvent*> order;
    for (const ChallengeEvent& e : c.events) order.push_back(&e);
    std::stable_sort(
        order.begin(), order.end(),
        [](const ChallengeEvent* a, const ChallengeEvent* b) { return a->day < b->day; });
    for (const ChallengeEvent* e : order) {
        // Events up to today are already in `now`. With today 5 and day 12, a price of day 3 is
        // skipped, one of day 8 is set and one of day 15 waits. Events of one day keep the
        // challenge's order, so the last listed wins.
        if (e->day <= today || e->day > day) continue;
        if (e->kind == ChallengeEvent::CRUDE_PRICE) {
            if (Material* m = crude_named(e->name)) m->price = e->value;
        } else if (e->kind == ChallengeEvent::PRODUCT_PRICE) {
            if (Material* m = product_material(e->product)) m->price = e->value;
        }
    }
    // Each cut or burning stream from the capacity it has when nothing holds
    // it down, then the cuts that still hold on that day, in their order.
    std::map<Stream*, double> base;
    for (const auto& [s, v] : now.capacities) base[s] = v;
    for (const auto& [ref, v] : challenge_cut_capacities())
        if (Stream* s = get(ref); s && base.count(s)) base[s] = v;
    for (auto& [s, v] : base) {
        double cap = v;
        // Cuts begun before today count here too, since the base is the uncut capacity. From
        // 40,000, a cut to 50 percent on day 10 for 5 days gives 20,000 on days 10 to 14 and
        // 40,000 again on day 15; two such cuts at once give 10,000.
        for (const ChallengeEvent* e : order)
            if (takes_down(*e) && get(challenge_event_stream(e->name)) == s && e->day <= day &&
                day < e->day + e->days)
                cap = e->kind == ChallengeEvent::FIRE ? 0 : cap * e->value / 100.0;
        s->capacity = cap;
    }
}

bool off_grade(const Advice& a) {
    return round_one_decimal(a.octane) < round_one_decimal(a.octane_spec) ||
           round_one_decimal(a.rvp) > round_one_decimal(a.rvp_spec);
}

// What a day of the period's plan adds to the goal's figure.
double plan_day_figure(const ChallengeGoal& g, const Advice& a) {
    const std::size_t p = g.product >= 0 ? static_cast<std::size_t>(g.product) : 0;
    switch (g.figure) {
        case ChallengeGoal::MARGIN:
            return a.forecast.net_operating_margin;
        case ChallengeGoal::PROFIT:
            return a.forecast_per_day / 1000.0;
        case ChallengeGoal::CRUDE_RUN:
            return a.crude_run / 1000.0;
        case ChallengeGoal::MAKE:
            return a.flows.products[p] / 1000.0;
        case ChallengeGoal::DEMAND_MET: {
            const double demand = p < a.slate.size() ? a.slate[p].demand : 0;
            // The half barrel absorbs the solver's rounding: 19,999.6 meets a demand of 20,000. A
            // product without demand counts as not met.
            return demand > 0 && a.flows.products[p] + 0.5 >= demand ? 1 : 0;
        }
        case ChallengeGoal::OFF_GRADE:
            return off_grade(a) ? a.gasoline_rate / 1000.0 : 0;
    }
    return 0;
}

}  // namespace

std::vector<int> challenge_market_changes(const Challenge& c, int today) {
    std::vector<int> days;
    for (const ChallengeEvent& e : c.events) {
        days.push_back(e.day);
        // The end of a cut is the first day without it: a fire on day 10 for 5 days changes the
        // market on days 10 and 15.
        if (takes_down(e)) days.push_back(e.day + e.days);
    }
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    days.erase(
        std::remove_if(days.begin(), days.end(), [&](int d) { return d <= today || d > c.days; }),
        days.end());
    return days;
}

ChallengePlan plan_challenge(const Challenge& c, int today, const History& h,
                             std::int64_t start_hour, Market market) {
    ChallengePlan plan;
    today = std::clamp(today, 1, c.days);
    std::vector<int> starts = challenge_market_changes(c, today);
    starts.insert(starts.begin(), today);
    const MarketState now = market_now(c);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        PlanPeriod period;
        period.from = starts[i];
        // A period ends the day before the next one starts. In a challenge of 30 days, with today
        // 5 and changes on days 10 and 15, the periods are 5-9, 10-14 and 15-30.
        period.to = i + 1 < starts.size() ? starts[i + 1] - 1 : c.days;
        market_of_day(c, today, period.from, now);
        period.advice = advise(market);
        if (period.advice.status != Advice::ADVISED) {
            put_back(now);
            plan.message = period.advice.message;
            return plan;
        }
        plan.periods.push_back(std::move(period));
    }
    put_back(now);
    plan.advised = true;

    // Each goal: the history's figure of the days run, then the plans'.
    const ChallengeVerdict so_far = judge_challenge(c, h, start_hour, today - 1);
    plan.passes = true;
    for (std::size_t gi = 0; gi < c.goals.size(); ++gi) {
        const ChallengeGoal& g = c.goals[gi];
        const GoalResult& r = so_far.goals[gi];
        // The part of today the history holds already (not for whole days met).
        const double today_done =
            g.figure == ChallengeGoal::DEMAND_MET
                ? 0
                : std::clamp(r.covered - std::max(0, today - g.from), 0.0, 1.0);
        double sum = 0, days = 0;
        bool sold = r.gasoline_sold;
        for (const PlanPeriod& p : plan.periods) {
            const int from = std::max({p.from, g.from, today}), to = std::min(p.to, g.by);
            if (from > to) continue;
            double n = to - from + 1;
            // Today is shared between the history and the plan. For a goal from day 1, with today
            // 5 and 4.25 days covered, 0.25 of today is done and the plan adds the other 0.75.
            if (from == today) n -= today_done;
            sum += n * plan_day_figure(g, p.advice);
            days += n;
            if (n > 0 && p.advice.gasoline_rate > 0) sold = true;
        }
        GoalForecast f;
        f.text = r.text;
        // A margin is an average weighted by days, the other figures are sums. Four days at $3.00
        // in the history and six planned at $4.00 give (12 + 24) / 10 = $3.60.
        if (g.figure == ChallengeGoal::MARGIN)
            f.figure = r.covered + days > 0 ? (r.value * r.covered + sum) / (r.covered + days) : 0;
        else
            f.figure = r.value + sum;
        f.value = goal_value_text(g, f.figure);
        f.meets = goal_reached(g, f.figure, sold);
        f.score = goal_score(g, f.figure, sold);
        plan.score += f.score;
        plan.passes = plan.passes && f.meets;
        plan.goals.push_back(f);
    }
    return plan;
}

std::string period_crude_words(const PlanPeriod& p) {
    return p.advice.crude_run > 0 ? p.advice.crude_name : "no crude run";
}

std::vector<std::string> challenge_plan_lines(const ChallengePlan& p) {
    std::vector<std::string> out;
    if (!p.advised) return {"The advisor has no plan: " + p.message};
    for (const GoalForecast& g : p.goals)
        out.push_back(std::string(g.meets ? "meets" : "does not meet") + ": " + g.text +
                      " (forecast " + g.value + ")");
    return out;
}

}  // namespace bh
