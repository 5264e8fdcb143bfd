// The planning advisor on the default refinery: the plan it advises, applied
// through the player's routines and run for 30 simulated days, reaches the
// margin it forecast and beats plans set by hand; what it refuses it refuses
// with a reason.
#include <cmath>
#include <limits>

#include "sim/batch.h"
#include "sim/clock.h"
#include "sim/refinery_fixture.h"
#include "sim/report_figures.h"
#include "units/plan_advisor.h"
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
    // Every case of the crudes on offer, both grades, six severities and both
    // ways of the isobutane balance was solved.
    EXPECT_EQ(a.cases, 8 * 2 * 6 * 2);
    EXPECT_GT(a.variables, 20);
    EXPECT_GT(a.constraints, a.variables);

    ASSERT_TRUE(apply_advice(a));
    const double reached = margin_after_30_days();
    EXPECT_NEAR(reached, a.forecast_per_day, 0.05 * a.forecast_per_day);
    EXPECT_EQ(get(the_refinery()->crude), get(a.best.crude));
}

TEST_F(Advisor, OtherPricesDemandsAndCutPointsReachTheirForecastsToo) {
    struct Case {
        const char* what;
        void (*change)();
    };
    const Case cases[] = {
        {"light crude at $14", [] { get(crude_named("light"))->price = 14; }},
        {"regular gasoline at $40",
         [] { get(the_refinery()->material_refs[MREF_REG_GASO])->price = 40; }},
        {"jet and diesel demand doubled",
         [] {
             get(the_refinery()->material_refs[MREF_JET_A])->rate = 60;
             get(the_refinery()->material_refs[MREF_DIESEL])->rate = 40;
             get(the_refinery()->material_refs[MREF_FUEL_OIL])->rate = 30;
         }},
        {"a cut point moved",
         [] { set_param_value(the_refinery()->unit_refs[UREF_CRUDE_UNIT], 4, -3); }},
    };
    for (const Case& c : cases) {
        new_scenario();
        c.change();
        const Advice a = advise();
        ASSERT_EQ(a.status, Advice::ADVISED) << c.what << ": " << a.message;
        ASSERT_TRUE(apply_advice(a)) << c.what;
        EXPECT_NEAR(margin_after_30_days(), a.forecast_per_day, 0.05 * a.forecast_per_day) << c.what;
        EXPECT_TRUE(within_demand_and_on_spec()) << c.what;
    }
}

TEST_F(Advisor, ApplySetsThePlanThroughThePlayersControls) {
    const Advice a = advise();
    ASSERT_EQ(a.status, Advice::ADVISED) << a.message;
    ASSERT_TRUE(apply_advice(a));
    const RefineryRecord* root = the_refinery();
    EXPECT_EQ(root->next_crude, a.best.crude);
    const Ref<Unit> cu = root->unit_refs[UREF_CRUDE_UNIT];
    EXPECT_DOUBLE_EQ(port_demand(cu, 0), a.crude_run);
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
    struct HandPlan {
        const char* crude;
        double run;
        int premium;
        double severity;
        bool asphalt;
    };
    const HandPlan plans[] = {
        {"heavy", 40000, 1, 96, true},
        {"heavy", 30000, 1, 100, false},
        {"arabian/argentina 50/50", 40000, 0, 100, false},
    };
    for (const HandPlan& p : plans) {
        new_scenario();
        RefineryRecord* r = the_refinery();
        r->next_crude = crude_named(p.crude);
        set_param_value(r->unit_refs[UREF_REFORMER], 0, p.severity);
        const Ref<Unit> cu = r->unit_refs[UREF_CRUDE_UNIT];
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
        RecordProperty(std::string("hand ") + p.crude + " " + std::to_string(static_cast<int>(p.run)),
                       std::to_string(hand));
        EXPECT_TRUE(within_demand_and_on_spec()) << p.crude << " at " << p.run;
        EXPECT_GT(hand, 0) << p.crude << " at " << p.run;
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

TEST_F(Advisor, EasingTheHardestConstraintEarnsWhatItsShadowPriceSays) {
    // Raise the fuel oil demand by one thousand barrels a day: when that is
    // what binds hardest, the new optimum gains what the text promised (the
    // shadow price holds over that step unless another row starts to bind,
    // so the gain is at most the promise).
    const Advice a = advise();
    ASSERT_EQ(a.status, Advice::ADVISED) << a.message;
    ASSERT_FALSE(a.binding.empty());
    if (a.binding[0].text.rfind("fuel oil demand", 0) != 0) GTEST_SKIP() << a.binding[0].text;
    get(the_refinery()->material_refs[MREF_FUEL_OIL])->rate += 1;
    const Advice eased = advise();
    ASSERT_EQ(eased.status, Advice::ADVISED);
    EXPECT_GT(eased.forecast_per_day, a.forecast_per_day);
    EXPECT_LE(eased.forecast_per_day - a.forecast_per_day, a.binding[0].gain + 1);
    EXPECT_GT(eased.forecast_per_day - a.forecast_per_day, 0.5 * a.binding[0].gain);
}

TEST_F(Advisor, RefusesWithAReason) {
    struct Case {
        const char* what;
        void (*spoil)();
        const char* words;
    };
    const Case cases[] = {
        {"a unit missing",
         [] { the_refinery()->unit_refs[UREF_FCC_UNIT] = Ref<Unit>::null(); },
         "the FCC unit is missing"},
        {"a demand below zero",
         [] { get(the_refinery()->material_refs[MREF_ASPHALT])->rate = -1; }, "infeasible"},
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
