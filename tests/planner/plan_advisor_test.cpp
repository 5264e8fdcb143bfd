// The planning advisor on the default refinery: the plan it advises, applied
// through the player's routines and run for 30 simulated days, reaches the
// margin it forecast and beats plans set by hand; what it refuses it refuses
// with a reason.
#include "planner/plan_advisor.h"

#include <cmath>
#include <limits>

#include "sim/batch.h"
#include "sim/clock.h"
#include "sim/refinery_fixture.h"
#include "sim/report_figures.h"
#include "system/rules.h"
#include "units/unit_io.h"
#include "units/unit_routines.h"

namespace bh::test {
namespace {

class Advisor : public RefineryTest {
   protected:
    void SetUp() override {
        RefineryTest::SetUp();
        if (!lp_solver_available()) GTEST_SKIP() << "built without COIN-OR CLP";
    }
    // The net margin a day the report shows after 30 simulated days.
    static double margin_after_30_days() {
        batch_run_steps(batch_steps_for_days(30, SPEED_NORMAL));
        return net_margin_per_day(margin_flows());
    }
    static Ref<Material> crude_named(const char* name) {
        for (const Ref<Material> m : list_items(the_refinery()->crudes))
            if (std::strcmp(text(get(m)->name), name) == 0) return m;
        return Ref<Material>::null();
    }
};

// Whether the refinery now sells no product beyond its demand and blends
// gasoline on its grade's specification: the limits the advisor plans within.
::testing::AssertionResult within_demand_and_on_spec() {
    const RefineryRecord* r = the_refinery();
    const MarginFlows f = margin_flows();
    const int mrefs[REPORT_PRODUCTS] = {MREF_C3,     MREF_PREM_GASO, MREF_REG_GASO, MREF_JET_A,
                                        MREF_DIESEL, MREF_FUEL_OIL,  MREF_ASPHALT};
    for (std::size_t i = 0; i < REPORT_PRODUCTS; ++i)
        if (f.products[i] > 1000.0 * get(r->material_refs[mrefs[i]])->rate + 1e-6)
            return ::testing::AssertionFailure() << PRODUCT_NAMES[i] << " beyond its demand";
    const Ref<Unit> gb = r->unit_refs[UREF_GASOLINE_BLENDER];
    const bool premium = gasoline_active_output(gb) == 9;
    if (param_value(gb, 0) < (premium ? r->premium_octane_spec : r->regular_octane_spec) - 1e-9 ||
        param_value(gb, 1) > (premium ? r->premium_rvp_spec : r->regular_rvp_spec) + 1e-9)
        return ::testing::AssertionFailure() << "gasoline off spec";
    return ::testing::AssertionSuccess();
}

TEST_F(Advisor, TheDefaultRefinerysPlanReachesItsForecastIn30Days) {
    const Advice a = advise();
    ASSERT_EQ(a.status, Advice::ADVISED) << a.message;
    EXPECT_GT(a.crude_run, 0);
    EXPECT_GT(a.forecast_per_day, 0);
    // The forecast is the margin report's own figure for the plan's flows.
    EXPECT_DOUBLE_EQ(a.forecast_per_day, net_margin_per_day(a.flows));
    EXPECT_NEAR(a.forecast.net_operating_margin * a.crude_run, a.forecast_per_day, 1e-6);
    // Every case of the crudes on offer, both grades, the severity every 1
    // over the reformer's bar and both ways of the isobutane balance, in
    // both markets, was solved (and the refinements after them).
    EXPECT_GT(a.cases, 2 * 8 * 2 * 11 * 2);
    EXPECT_GT(a.variables, 20);
    EXPECT_GT(a.constraints, a.variables);

    ASSERT_TRUE(apply_advice(a));
    const double reached = margin_after_30_days();
    RecordProperty("forecast", std::to_string(a.forecast_per_day));
    RecordProperty("simulated", std::to_string(reached));
    EXPECT_NEAR(reached, a.forecast_per_day, 0.01 * a.forecast_per_day);
    EXPECT_EQ(get(the_refinery()->crude), get(a.best.crude));
}

// A spot market (a challenge's): the plan sells beyond the demand where the
// spot price still pays, earns more than the plan that keeps within it, and
// the run reaches what it forecast, as the report counts the spot barrels.
TEST_F(Advisor, ASpotMarketIsPlannedAndReached) {
    const double within = advise().forecast_per_day;
    struct Spot {
        Spot() { set_spot_price_share(0.95); }
        ~Spot() { set_spot_price_share(1.0); }
    } spot;
    const Advice a = advise();
    ASSERT_EQ(a.status, Advice::ADVISED) << a.message;
    EXPECT_GT(a.forecast_per_day, within * 1.05);
    double beyond = 0;
    for (const SlateRow& r : a.slate) beyond += std::max(0.0, r.plan - r.demand);
    EXPECT_GT(beyond, 1000);
    EXPECT_DOUBLE_EQ(a.forecast_per_day, net_margin_per_day(a.flows));
    ASSERT_TRUE(apply_advice(a));
    const double reached = margin_after_30_days();
    EXPECT_NEAR(reached, a.forecast_per_day, 0.01 * a.forecast_per_day);
}

// The default refinery's optimum with the cut points planned, checked by
// hand: heavy crude, premium, the cut points at the whole pixels below. The
// same figure comes from the program written with those offsets held (the
// path that plans nothing but the flows), and it lies within what the
// unrounded shares would earn, which is within a percent of it.
TEST_F(Advisor, TheDefaultRefinerysOptimumWithCutPoints) {
    const Advice a = advise();
    ASSERT_EQ(a.status, Advice::ADVISED) << a.message;
    EXPECT_TRUE(a.plans_cuts);
    EXPECT_EQ(a.crude_name, "heavy");
    EXPECT_EQ(a.best.premium, 1);
    const std::array<double, 9> offsets = {0, 0, 0, -8, 9, 7, 9, 6, 0};
    for (std::size_t k = 2; k <= 7; ++k) EXPECT_EQ(a.cut_offsets[k], offsets[k]) << k;
    EXPECT_NEAR(a.forecast_per_day, 352246, 1);
    // Against the held program written from scratch.
    PlanCase held = a.best;
    held.plan_cuts = false;
    held.offsets = offsets;
    const LpSolution s = solve_lp(refinery_program(held).lp);
    ASSERT_EQ(s.status, LP_OPTIMAL);
    EXPECT_NEAR(s.objective, a.forecast_per_day, 1e-3);
    EXPECT_GE(a.unrounded_per_day, a.forecast_per_day - 1e-6);
    EXPECT_LT(a.unrounded_per_day, 1.01 * a.forecast_per_day);
    // The held cut points of the first rules earned 206,897 a day here.
    EXPECT_GT(a.forecast_per_day, 1.6 * 206897);
    // The severity was refined between the grid's points, finely enough that
    // a finer step gains nothing worth showing: the program that plans the
    // cut points earns no more than a dollar a day more a little either side.
    EXPECT_EQ(a.severity_step, 1);
    EXPECT_GE(a.severity_gain, 0);
    PlanCase open = a.best;
    open.plan_cuts = true;
    open.offsets.reset();
    const double at = solve_lp(refinery_program(open).lp).objective;
    for (const double d : {-0.1, -0.05, -0.01, 0.01, 0.05, 0.1}) {
        PlanCase c = open;
        c.severity += d;
        const LpSolution near = solve_lp(refinery_program(c).lp);
        ASSERT_EQ(near.status, LP_OPTIMAL);
        std::printf("severity %+.2f | %+.2f $ a day\n", d, near.objective - at);
        EXPECT_LT(near.objective, at + 1) << d;
    }
    std::printf("severity refined to %.2f: %+.0f $ a day over the grid of 1\n", a.best.severity,
                a.severity_gain);
}

// Under the first rules of the advisor (recordings made then), the cut points
// are held, the severity tried every 2 and APPLY leaves the cut chart alone.
TEST_F(Advisor, TheFirstRulesKeepTheFirstAdvice) {
    set_rules_version(1);
    set_param_value(the_refinery()->unit_refs[UREF_CRUDE_UNIT], 4, -3);
    const Advice a = advise();
    set_rules_version(RULES_NEWEST);
    ASSERT_EQ(a.status, Advice::ADVISED) << a.message;
    EXPECT_FALSE(a.plans_cuts);
    EXPECT_EQ(a.cases, 8 * 2 * 6 * 2);
    new_scenario();
    set_rules_version(1);
    const Advice first = advise();
    set_rules_version(RULES_NEWEST);
    EXPECT_NEAR(first.forecast_per_day, 206897, 1);
    ASSERT_TRUE(apply_advice(a));
    EXPECT_EQ(param_value(the_refinery()->unit_refs[UREF_CRUDE_UNIT], 4), 0);
}

// Forecast against 30 simulated days of the plan applied, in situations
// other than the default: each within 2 %.
TEST_F(Advisor, OtherSituationsReachTheirForecastsToo) {
    struct Case {
        const char* what;
        void (*change)();
        Market market = MARKET_FORECAST;
    };
    const Case cases[] = {
        {"light crude at $14", [] { get(crude_named("light"))->price = 14; }},
        {"regular gasoline at $40",
         [] { get(the_refinery()->material_refs[MREF_REG_GASO])->price = 40; }},
        {"jet, diesel and fuel oil demand doubled",
         [] {
             get(the_refinery()->material_refs[MREF_JET_A])->rate = 60;
             get(the_refinery()->material_refs[MREF_DIESEL])->rate = 40;
             get(the_refinery()->material_refs[MREF_FUEL_OIL])->rate = 24;
         }},
        {"a cut point moved",
         [] { set_param_value(the_refinery()->unit_refs[UREF_CRUDE_UNIT], 4, -3); }},
        {"the crude unit's feed capacity halved",
         [] { port_stream(the_refinery()->unit_refs[UREF_CRUDE_UNIT], 0)->capacity *= 0.5; }},
        {"only the first two crudes on offer",
         [] { obj_set_count(the_refinery()->crudes.off, 2); }},
        {"premium octane minimum 93", [] { the_refinery()->premium_octane_spec = 93; }},
        {"asphalt worth nothing",
         [] { get(the_refinery()->material_refs[MREF_ASPHALT])->price = 0; }},
        {"the market the game pays", [] {}, MARKET_ALL_SALES},
        {"the market the game pays, light crude at $14",
         [] { get(crude_named("light"))->price = 14; }, MARKET_ALL_SALES},
    };
    for (const Case& c : cases) {
        new_scenario();
        c.change();
        const Advice a = advise(c.market);
        ASSERT_EQ(a.status, Advice::ADVISED) << c.what << ": " << a.message;
        ASSERT_TRUE(apply_advice(a)) << c.what;
        const double reached = margin_after_30_days();
        std::printf("situation | %s | %s | forecast %.0f | 30 days %.0f | %+.2f %%\n", c.what,
                    a.crude_name.c_str(), a.forecast_per_day, reached,
                    100 * (reached - a.forecast_per_day) / a.forecast_per_day);
        EXPECT_NEAR(reached, a.forecast_per_day, 0.02 * a.forecast_per_day) << c.what;
        if (c.market == MARKET_FORECAST) {
            EXPECT_TRUE(within_demand_and_on_spec()) << c.what;
        }
    }
}

// The two markets: within the sales forecast the plan sells no more than
// the demands; the game pays for every barrel, and the plan for that market
// earns what the first one says the other earns.
TEST_F(Advisor, TwoMarketsEachSayWhatTheOtherEarns) {
    const Advice within = advise(MARKET_FORECAST);
    const Advice all = advise(MARKET_ALL_SALES);
    ASSERT_EQ(within.status, Advice::ADVISED);
    ASSERT_EQ(all.status, Advice::ADVISED);
    EXPECT_EQ(within.market, MARKET_FORECAST);
    EXPECT_EQ(all.market, MARKET_ALL_SALES);
    EXPECT_TRUE(within.other_market_known);
    EXPECT_NEAR(within.other_market_per_day, all.forecast_per_day, 0.01 * all.forecast_per_day);
    EXPECT_NEAR(all.other_market_per_day, within.forecast_per_day, 0.01 * within.forecast_per_day);
    EXPECT_GT(all.forecast_per_day, within.forecast_per_day);
    const std::vector<std::string> words = advice_market_lines(within);
    ASSERT_FALSE(words.empty());
    EXPECT_NE(words[0].find("within the sales forecast"), std::string::npos) << words[0];
    EXPECT_NE(advice_market_lines(all)[0].find("every barrel sold"), std::string::npos);
    // What the game buys beyond the forecast is sold in the all-sales plan.
    bool beyond = false;
    for (const SlateRow& r : all.slate) beyond = beyond || r.plan > r.demand + 1;
    EXPECT_TRUE(beyond);
}

// A million barrels of light crude in the tank: the plan runs it until it
// runs down, then the advised crude; applied again when the crude changes,
// the 30 days reach the two-period forecast.
TEST_F(Advisor, AnotherCrudeInTheTankPlansTwoPeriods) {
    RefineryRecord* r = the_refinery();
    r->crude = crude_named("light");
    unit_params(r->tank_refs[TREF_CRUDE])[0].value = 1000000;
    const Advice a = advise();
    ASSERT_EQ(a.status, Advice::ADVISED) << a.message;
    ASSERT_TRUE(a.two_periods);
    EXPECT_EQ(a.tank_crude_name, "light");
    EXPECT_EQ(a.crude_name, "light");
    EXPECT_EQ(a.next_crude_name, "heavy");
    EXPECT_NEAR(a.first_days, 1000000 / a.crude_run, 1e-9);
    ASSERT_LT(a.first_days, 30);
    const double d = a.first_days;
    EXPECT_NEAR(a.forecast_30_per_day, (d * a.forecast_per_day + (30 - d) * a.next_per_day) / 30,
                1e-6);

    ASSERT_TRUE(apply_advice(a));
    EXPECT_EQ(r->next_crude, crude_named("heavy"));
    // The margin each simulated hour over 30 days; the advice applied again
    // when the tank's crude has run down.
    const std::int64_t hour = batch_steps_for_days(1.0 / 24, SPEED_NORMAL);
    double sum = 0;
    int hours = 0;
    bool switched = false;
    for (; hours < 30 * 24; ++hours) {
        batch_run_steps(hour);
        if (!switched && r->crude == crude_named("heavy")) {
            switched = true;
            std::printf("two periods | switched after %.2f days (forecast %.2f)\n",
                        (hours + 1) / 24.0, d);
            const Advice then = advise();
            ASSERT_EQ(then.status, Advice::ADVISED);
            EXPECT_FALSE(then.two_periods);
            ASSERT_TRUE(apply_advice(then));
        }
        sum += net_margin_per_day(margin_flows());
    }
    EXPECT_TRUE(switched);
    const double reached = sum / hours;
    std::printf("two periods | forecast %.0f | 30 days %.0f | %+.2f %%\n", a.forecast_30_per_day,
                reached, 100 * (reached - a.forecast_30_per_day) / a.forecast_30_per_day);
    EXPECT_NEAR(reached, a.forecast_30_per_day, 0.02 * a.forecast_30_per_day);
}

TEST_F(Advisor, ApplySetsThePlanThroughThePlayersControls) {
    const Advice a = advise();
    ASSERT_EQ(a.status, Advice::ADVISED) << a.message;
    ASSERT_TRUE(apply_advice(a));
    const RefineryRecord* root = the_refinery();
    EXPECT_EQ(root->next_crude, a.best.crude);
    const Ref<Unit> cu = root->unit_refs[UREF_CRUDE_UNIT];
    EXPECT_DOUBLE_EQ(port_demand(cu, 0), a.crude_run);
    // The cut chart's boundaries stand where the plan puts them, and the
    // crude unit's cuts are the plan's.
    for (int k = 2; k <= 7; ++k) {
        EXPECT_EQ(param_value(cu, k), a.cut_offsets[static_cast<std::size_t>(k)]) << k;
        EXPECT_EQ(unit_param(cu, k)->high, a.cut_temperatures[static_cast<std::size_t>(k)]) << k;
    }
    EXPECT_DOUBLE_EQ(param_value(root->unit_refs[UREF_REFORMER], 0), a.best.severity);
    const Ref<Unit> blender = root->unit_refs[UREF_GASOLINE_BLENDER];
    EXPECT_FALSE(unit_flags(blender) & UF_AUTOFLOW);
    EXPECT_EQ(gasoline_active_output(blender), a.best.premium ? 9 : 8);
    // The recipe the blender follows is the advised one, as the demand drags
    // on its inputs leave it.
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(working_recipe_fraction(i), a.recipe[static_cast<std::size_t>(i)], 1e-12) << i;
    EXPECT_NEAR(port_demand(blender, gasoline_active_output(blender)), a.gasoline_rate, 1e-6);
    EXPECT_DOUBLE_EQ(port_demand(unit("HSR Gaso Tank"), 1), a.hsr_feed);
    EXPECT_FALSE(unit_flags(unit("HSR Gaso Tank")) & UF_AUTOFLOW);
}

TEST_F(Advisor, ThePlanBeatsTheDefaultAndHandTunedPlans) {
    const Advice a = advise();
    ASSERT_EQ(a.status, Advice::ADVISED) << a.message;
    ASSERT_TRUE(apply_advice(a));
    const double advised = margin_after_30_days();
    RecordProperty("advised", std::to_string(advised));
    EXPECT_TRUE(within_demand_and_on_spec());

    // The best plans found by hand with the player's usual controls on the
    // default refinery (Auto-Refine on, every blender in AUTOFLOW): a crude and
    // its run, the grade, the severity and the residuum manifold's split
    // (a quarter to the asphalt plant, or all to fuel oil), each held to the
    // same demands and specifications.
    // The last was the best of a search by hand over crudes, runs,
    // severities, grades and cut chart settings a player would drag to
    // (every boundary down its range but the first), kept within the
    // demands and on specification.
    struct HandPlan {
        const char* crude;
        double run;
        int premium;
        double severity;
        bool asphalt;
        std::array<double, 9> cuts{};
    };
    const HandPlan plans[] = {
        {"heavy", 40000, 1, 96, true},
        {"heavy", 30000, 1, 100, false},
        {"arabian/argentina 50/50", 40000, 0, 100, false},
        {"heavy", 50000, 1, 92, false, {0, 0, 0, 9, 9, 9, 9, 9, 0}},
    };
    for (const HandPlan& p : plans) {
        new_scenario();
        RefineryRecord* r = the_refinery();
        r->next_crude = crude_named(p.crude);
        set_param_value(r->unit_refs[UREF_REFORMER], 0, p.severity);
        const Ref<Unit> cu = r->unit_refs[UREF_CRUDE_UNIT];
        for (int k = 2; k <= 7; ++k) set_cut_offset(cu, k, p.cuts[static_cast<std::size_t>(k)]);
        const StreamSetting feed{unit_ports(cu)[0].stream, p.run};
        set_stream_demands(cu, std::span<const StreamSetting>(&feed, 1));
        gasoline_set_grade(r->unit_refs[UREF_GASOLINE_BLENDER], p.premium);
        if (p.asphalt) {
            const Ref<Unit> rm = get(unit_ports(cu)[8].stream)->dest;
            const StreamSetting split[2] = {{unit_ports(rm)[1].stream, 3},
                                            {unit_ports(rm)[2].stream, 1}};
            set_stream_demands(rm, split);
        }
        network_evaluate();
        const double hand = margin_after_30_days();
        // Kept in the test report (--gtest_output=xml) beside the advised plan's.
        RecordProperty(
            std::string("hand ") + p.crude + " " + std::to_string(static_cast<int>(p.run)),
            std::to_string(hand));
        EXPECT_TRUE(within_demand_and_on_spec()) << p.crude << " at " << p.run;
        EXPECT_GT(hand, 0) << p.crude << " at " << p.run;
        std::printf("hand plan | %s at %.0f | 30 days %.0f | advised %.0f\n", p.crude, p.run, hand,
                    advised);
        EXPECT_LT(hand, advised) << p.crude << " at " << p.run;
    }
    // The default refinery as it starts runs no crude at all.
    new_scenario();
    EXPECT_EQ(margin_after_30_days(), 0);
}

TEST_F(Advisor, BindingConstraintsAreExplainedInWordsHardestFirst) {
    const Advice a = advise();
    ASSERT_EQ(a.status, Advice::ADVISED) << a.message;
    ASSERT_FALSE(a.binding.empty());
    EXPECT_LE(a.binding.size(), 3u);
    for (std::size_t i = 0; i < a.binding.size(); ++i) {
        const BindingConstraint& b = a.binding[i];
        EXPECT_GT(b.gain, 0);
        EXPECT_NE(b.text.find(" would earn $"), std::string::npos) << b.text;
        EXPECT_EQ(b.text.substr(b.text.size() - 6), " a day") << b.text;
        if (i > 0) {
            EXPECT_LE(b.gain, a.binding[i - 1].gain);
        }
    }
}

// Each binding limit's stated gain is what the advice earns planned again
// with the step taken in the scenario itself, and 30 simulated days of that
// advice reach it. The shadow price is what each unit earns at the margin:
// the plan (cut points and severity held) re-solved with half the range it
// is said to hold for earns the shadow price for each unit of it.
TEST_F(Advisor, EachBindingLimitsGainIsAReSolve) {
    const Advice a = advise();
    ASSERT_EQ(a.status, Advice::ADVISED) << a.message;
    ASSERT_FALSE(a.binding.empty());
    PlanCase held = a.best;
    held.plan_cuts = false;
    held.offsets = a.cut_offsets;
    const LpSolution base = solve_lp(refinery_program(held).lp);
    ASSERT_EQ(base.status, LP_OPTIMAL);
    for (const BindingConstraint& b : a.binding) {
        new_scenario();
        // The scenario's own figure for the limit, and the step the text names.
        RefineryRecord* r = the_refinery();
        double* spec = nullptr;
        double spec_step = 0;
        Material* product = nullptr;
        if (b.label == "premium octane minimum")
            spec = &r->premium_octane_spec, spec_step = -1;
        else if (b.label == "premium RVP maximum")
            spec = &r->premium_rvp_spec, spec_step = 1;
        else if (b.label == "fuel oil demand")
            product = get(r->material_refs[MREF_FUEL_OIL]);
        else if (b.label == "asphalt demand")
            product = get(r->material_refs[MREF_ASPHALT]);
        else if (b.label == "premium demand")
            product = get(r->material_refs[MREF_PREM_GASO]);
        else if (b.label == "jet A demand")
            product = get(r->material_refs[MREF_JET_A]);
        else
            ADD_FAILURE() << "no lever in this test for " << b.label;
        // At the margin: half the range, in the held plan.
        const double half = 0.5 * b.holds_for;
        if (spec) *spec += spec_step * half;
        if (product) {
            const LpSolution eased = [&] {
                RefineryProgram p = refinery_program(held);
                for (LpRow& row : p.lp.rows)
                    if (row.name == b.label) row.high += half;
                return solve_lp(p.lp);
            }();
            ASSERT_EQ(eased.status, LP_OPTIMAL);
            EXPECT_NEAR(eased.objective - base.objective, b.shadow * half,
                        1e-3 * b.shadow * half + 0.01)
                << b.text;
        } else if (spec) {
            const LpSolution eased = solve_lp(refinery_program(held).lp);
            ASSERT_EQ(eased.status, LP_OPTIMAL);
            EXPECT_NEAR(eased.objective - base.objective, b.shadow * half,
                        1e-3 * b.shadow * half + 0.01)
                << b.text;
            *spec -= spec_step * half;
        }
        // The whole step, advised again and simulated.
        if (spec) *spec += spec_step;
        if (product) product->rate += 1;  // thousand barrels a day
        const Advice again = advise();
        ASSERT_EQ(again.status, Advice::ADVISED);
        ASSERT_TRUE(apply_advice(again));
        const double simulated = margin_after_30_days();
        std::printf(
            "binding | %s | stated %.0f | advised again %.0f | simulated %.0f | shadow %.4f for "
            "%.2f\n",
            b.text.c_str(), b.gain, again.forecast_per_day - a.forecast_per_day,
            simulated - a.forecast_per_day, b.shadow, b.holds_for);
        EXPECT_NEAR(again.forecast_per_day - a.forecast_per_day, b.gain, 1e-6 * a.forecast_per_day)
            << b.text;
        EXPECT_NEAR(simulated - a.forecast_per_day, b.gain, 1e-3 * a.forecast_per_day) << b.text;
        EXPECT_GT(b.shadow, 0) << b.text;
        EXPECT_GT(b.holds_for, 0) << b.text;
    }
}

TEST_F(Advisor, RefusesWithAReason) {
    struct Case {
        const char* what;
        void (*spoil)();
        const char* words;
    };
    const Case cases[] = {
        {"a unit missing", [] { the_refinery()->unit_refs[UREF_FCC_UNIT] = Ref<Unit>::null(); },
         "the FCC unit is missing"},
        {"a demand below zero", [] { get(the_refinery()->material_refs[MREF_ASPHALT])->rate = -1; },
         "infeasible"},
        {"a price that is not a number",
         [] {
             get(the_refinery()->material_refs[MREF_JET_A])->price =
                 std::numeric_limits<double>::quiet_NaN();
         },
         "not a number"},
        {"no crude on offer", [] { obj_set_count(the_refinery()->crudes.off, 0); },
         "No crude is on offer"},
    };
    for (const Case& c : cases) {
        new_scenario();
        c.spoil();
        const Advice a = advise();
        EXPECT_EQ(a.status, Advice::REFUSED) << c.what;
        EXPECT_NE(a.message.find(c.words), std::string::npos) << c.what << ": " << a.message;
        EXPECT_FALSE(apply_advice(a)) << c.what;
    }
}

// Every kind of figure the program is written from, spoiled with a number no
// refinery has, is refused before the program is built, naming the field and
// what it belongs to; none reaches the solver (which would assert).
TEST_F(Advisor, RefusesUnsoundFiguresNamingTheField) {
    struct Field {
        const char* words;  // in the message
        double& (*at)();
    };
    static const Field fields[] = {
        {"price of jet A",
         []() -> double& { return get(the_refinery()->material_refs[MREF_JET_A])->price; }},
        {"price of the crude light", []() -> double& { return get(crude_named("light"))->price; }},
        {"API gravity of the crude heavy",
         []() -> double& { return get(crude_named("heavy"))->api_gravity; }},
        {"share of cut 3 in the crude heavy",
         []() -> double& { return fractions_of(get(crude_named("heavy"))->assay)[2].fraction; }},
        {"premium octane minimum", []() -> double& { return the_refinery()->premium_octane_spec; }},
        {"regular RVP maximum", []() -> double& { return the_refinery()->regular_rvp_spec; }},
        {"electricity price", []() -> double& { return the_refinery()->electricity_price; }},
        {"cost rate of the Hydrocracker",
         []() -> double& {
             return get(the_refinery()->unit_refs[UREF_HYDROCRACKER])->cost_rates[2];
         }},
        {"capacity of LGO from the Crude Unit",
         []() -> double& {
             return port_stream(the_refinery()->unit_refs[UREF_CRUDE_UNIT], 6)->capacity;
         }},
        {"octane of alkylate",
         []() -> double& {
             return port_material(the_refinery()->unit_refs[UREF_GASOLINE_BLENDER], 3)->octane;
         }},
        {"offset of cut point 3 of the crude unit",
         []() -> double& {
             return unit_param(the_refinery()->unit_refs[UREF_CRUDE_UNIT], 4)->value;
         }},
    };
    struct Bad {
        double value;
        const char* words;
    };
    const Bad bads[] = {{1e30, "no refinery has such a figure"},
                        {-1e25, "no refinery has such a figure"},
                        {std::numeric_limits<double>::quiet_NaN(), "is not a number"},
                        {std::numeric_limits<double>::infinity(), "is infinite"},
                        {-std::numeric_limits<double>::infinity(), "is infinite"}};
    for (const Field& f : fields) {
        for (const Bad& b : bads) {
            new_scenario();
            f.at() = b.value;
            const Advice a = advise();
            EXPECT_EQ(a.status, Advice::REFUSED) << f.words << " = " << b.value;
            EXPECT_NE(a.message.find(f.words), std::string::npos) << a.message;
            EXPECT_NE(a.message.find(b.words), std::string::npos) << a.message;
            EXPECT_FALSE(apply_advice(a));
        }
    }
    // A share of a cut outside 0..1 is no crude's.
    new_scenario();
    fractions_of(get(crude_named("light"))->assay)[0].fraction = -0.1;
    EXPECT_NE(advise().message.find("share of cut 1 in the crude light"), std::string::npos);
}

TEST_F(Advisor, NoCrudeOnOfferPlansNothingAtNoMargin) {
    for (const Ref<Material> m : list_items(the_refinery()->crudes)) get(m)->rate = 0;
    const Advice a = advise();
    ASSERT_EQ(a.status, Advice::ADVISED) << a.message;
    EXPECT_EQ(a.crude_run, 0);
    EXPECT_EQ(a.forecast.net_operating_margin, 0);
    EXPECT_EQ(a.forecast_per_day, 0);
}

}  // namespace
}  // namespace bh::test
