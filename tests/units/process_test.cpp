// The process models of every kind of unit, on the units of the default
// refinery with hand-set stream flows.
#include <cmath>

#include "sim/refinery_fixture.h"
#include "units/unit_routines.h"

namespace bh::test {
namespace {

using UnitsTest = RefineryTest;

// --- Crude unit ---

TEST_F(UnitsTest, CrudeUnitSplitsByAssayAtNominalCutpoints) {
    // The feed goes in on port 0 and the eight products come out on ports 1 to 8. The model reads
    // its cutpoint offsets from params 2 to 7 and writes the resulting temperatures back into the
    // low and high of those params.
    const Ref<Unit> cu = unit("Crude Unit");
    set_flow(cu, 0, 100000);
    crude_unit_process(cu);
    // The eight fractions add up to 1, so at nominal cutpoints the products together equal the
    // feed. Entry k - 1 belongs to port k.
    const double assay[8] = {0.014, 0.06, 0.11, 0.276, 0.19, 0.08, 0.09, 0.18};
    for (int k = 1; k <= 8; ++k) EXPECT_NEAR(flow(cu, k), assay[k - 1] * 100000, 1e-6) << k;
    EXPECT_DOUBLE_EQ(get(cu)->throughput, 100000);
    const double nominal[9] = {0, 55, 175, 300, 550, 750, 850, 1000, 1200};
    for (int k = 0; k <= 8; ++k) EXPECT_EQ(double{param(cu, k).low}, nominal[k]);
    // Only cuts 2 to 7 are checked for a high value. With no offset it is the same temperature as
    // low.
    for (int k = 2; k <= 7; ++k) EXPECT_EQ(double{param(cu, k).high}, nominal[k]);
}

TEST_F(UnitsTest, CrudeUnitCutpointShifts) {
    const Ref<Unit> cu = unit("Crude Unit");
    // An offset moves a boundary by 5 % per step, measured over the cut that loses volume. At -4
    // the 550 boundary drops by 20 % of 550 - 300, to 500; at +4 it rises by 20 % of 750 - 550, to
    // 590.
    struct Case {
        double offset;
        double temperature;
        double jet;     // port 4
        double diesel;  // port 5
    };
    const double jet = 0.276 * 10000;
    const double diesel = 0.19 * 10000;
    const Case cases[] = {
        {-4, 500, jet * 0.8, diesel + jet * 0.2},  // boundary up: jet moves to diesel
        {+4, 590, jet + diesel * 0.2, diesel * 0.8},  // boundary down: diesel moves to jet
        {0, 550, jet, diesel},
    };
    // Each pass sets the offset and feed again on the same unit. The last case has offset 0, so it
    // also shows that the previous shift leaves nothing behind once the offset is back to zero.
    for (const Case& c : cases) {
        param(cu, 4).value = c.offset;
        set_flow(cu, 0, 10000);
        crude_unit_process(cu);
        EXPECT_NEAR(param(cu, 4).high, c.temperature, 1e-9) << c.offset;
        EXPECT_NEAR(flow(cu, 4), c.jet, 1e-6) << c.offset;
        EXPECT_NEAR(flow(cu, 5), c.diesel, 1e-6) << c.offset;
        // A shift only moves volume between neighbouring cuts, so the sum has to stay at the feed
        // whatever the offset.
        double total = 0;
        for (int k = 1; k <= 8; ++k) total += flow(cu, k);
        EXPECT_NEAR(total, 10000, 1e-6);
    }
}

TEST_F(UnitsTest, CrudeUnitNeighbouringShiftsUseUnshiftedCuts) {
    // Boundary 3 (HSR/jet) dragged down takes 20 % of jet into HSR; boundary 4
    // (jet/diesel) dragged up sends 20 % of jet to diesel: jet loses 40 % of
    // its unshifted volume.
    const Ref<Unit> cu = unit("Crude Unit");
    // Both shifts are 0.2 * 2760 = 552, which leaves 1656 of jet. Applying them one after the
    // other would take the second 20 % from the remaining 2208 and leave 1766.4, so the shares
    // must come from volumes saved before any shift.
    param(cu, 3).value = 4;
    param(cu, 4).value = -4;
    set_flow(cu, 0, 10000);
    crude_unit_process(cu);
    const double jet = 2760;
    EXPECT_NEAR(flow(cu, 3), 1100 + 0.2 * jet, 1e-6);
    EXPECT_NEAR(flow(cu, 4), jet * 0.6, 1e-6);
    EXPECT_NEAR(flow(cu, 5), 1900 + 0.2 * jet, 1e-6);
}

TEST_F(UnitsTest, CrudeUnitWithoutCrudeLeavesOutputs) {
    const Ref<Unit> cu = unit("Crude Unit");
    // 123 is a marker. With a crude present, a feed of 5000 would put 0.06 * 5000 = 300 on this
    // port, so finding 123 afterwards shows that the outputs were not written.
    set_flow(cu, 2, 123);
    set_flow(cu, 0, 5000);
    the_refinery()->crude = Ref<Material>::null();
    crude_unit_process(cu);
    EXPECT_EQ(flow(cu, 2), 123);
}

TEST_F(UnitsTest, CrudeUnitZeroFeedStillFollowsOffsets) {
    const Ref<Unit> cu = unit("Crude Unit");
    // The temperature depends on the offset alone. A shift computed as a ratio of flows would have
    // nothing to work with at zero feed, yet the displayed cutpoint still has to move.
    param(cu, 2).value = -9;  // 175 - 0.45 * (175 - 55)
    set_flow(cu, 0, 0);
    crude_unit_process(cu);
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(flow(cu, k), 0);
    EXPECT_NEAR(param(cu, 2).high, 121, 1e-9);
}

// --- Conversion units ---

TEST_F(UnitsTest, FccYields) {
    const Ref<Unit> fcc = unit("FCC Unit");
    set_flow(fcc, 0, 1000);
    fcc_unit_process(fcc);
    // The first five outputs add up to 1100 from a feed of 1000, so this model does not conserve
    // volume and a balance check like the crude unit's would not hold here. The last entry comes
    // to 1872.
    const double expected[] = {350, 370, 180, 120, 80, 268, 1000 * 0.0013 * 24 * 60};
    for (int p = 1; p <= 7; ++p) EXPECT_NEAR(flow(fcc, p), expected[p - 1], 1e-9) << p;
    EXPECT_EQ(double{get(fcc)->throughput}, 1000);
}

TEST_F(UnitsTest, HydrocrackerUsesHydrogenPerBarrel) {
    const Ref<Unit> hc = unit("Hydrocracker");
    set_flow(hc, 0, 8000);
    set_flow(hc, 1, 2000);
    hydrocracker_process(hc);
    // Both feeds count: 8000 + 2000 = 10000, at 2.5 each, gives 25000. The process writes this
    // flow itself; the test does not set it.
    EXPECT_EQ(flow(hc, 2), 25000);
    EXPECT_NEAR(flow(hc, 5), 7300, 1e-9);
    EXPECT_NEAR(flow(hc, 8), 6780, 1e-9);
    EXPECT_NEAR(flow(hc, 9), 14400, 1e-9);
    EXPECT_EQ(double{get(hc)->throughput}, 10000);
}

TEST_F(UnitsTest, AlkylationOnFccFeedOnly) {
    const Ref<Unit> alk = unit("Alkylation Plant");
    // Emptying the first three feeds leaves port 3 as the only source, so every product below can
    // be traced to those 100 units and the isobutane that goes with them.
    for (int p = 0; p < 3; ++p) set_flow(alk, p, 0);
    set_flow(alk, 3, 100);
    set_flow(alk, 4, 54.8);
    alkylation_plant_process(alk);
    EXPECT_NEAR(demand(alk, 4), 54.8, 1e-9);
    EXPECT_NEAR(flow(alk, 7), 99.5, 1e-9);
    EXPECT_NEAR(flow(alk, 5), 18.8, 1e-9);
    EXPECT_NEAR(flow(alk, 6), 11.1, 1e-9);
    // Throughput counts the isobutane as well as the feed: 100 + 54.8.
    EXPECT_NEAR(get(alk)->throughput, 154.8, 1e-9);
}

TEST_F(UnitsTest, AlkylationSurplusIsobutaneJoinsC4) {
    const Ref<Unit> alk = unit("Alkylation Plant");
    set_flow(alk, 0, 100);
    set_flow(alk, 1, 100);
    set_flow(alk, 2, 100);
    set_flow(alk, 3, 0);
    alkylation_plant_process(alk);
    // Each of the three feeds carries 100, so the terms read as percentages, one per feed. c is 87
    // and b is 115.
    const double c = 30 + 20 + 37;
    const double b = 40 + 60 + 15;
    // With port 3 empty there is nothing to alkylate: no isobutane is requested, no alkylate is
    // made, and the whole 115 + 87 = 202 leaves on port 6.
    EXPECT_EQ(demand(alk, 4), 0);
    EXPECT_EQ(flow(alk, 7), 0);
    EXPECT_NEAR(flow(alk, 6), b + c, 1e-9);
}

TEST_F(UnitsTest, ReformerYieldsFollowSeverity) {
    struct Case {
        double severity, reformate, hydrogen, light_ends;
    };
    // The expected yields are percentages of the feed, rounded, which is why the tolerances below
    // are absolute and much wider than those on the flows.
    const Case cases[] = {
        {90, 88.0, 2.03, 4.94},
        {92, 87.6, 2.43, 5.12},
        {100, 75.8, 6.64, 12.5},
    };
    const Ref<Unit> ref = unit("Catalytic Reformer");
    for (const Case& c : cases) {
        const ReformerYields y = reformer_yields(c.severity);
        EXPECT_NEAR(y.reformate, c.reformate, 0.05) << c.severity;
        EXPECT_NEAR(y.hydrogen, c.hydrogen, 0.005) << c.severity;
        EXPECT_NEAR(y.light_ends, c.light_ends, 0.05) << c.severity;

        // The second half checks that the process applies the yields of reformer_yields to the sum
        // of both feeds. At severity 100 the 10000 of feed gives about 7580 of reformate.
        param(ref, 0).value = c.severity;
        set_flow(ref, 0, 6000);
        set_flow(ref, 1, 4000);
        catalytic_reformer_process(ref);
        EXPECT_NEAR(flow(ref, 4), 10000 * y.reformate / 100, 1e-6);
        EXPECT_NEAR(flow(ref, 2), 10000 * y.hydrogen / 100, 1e-6);
        EXPECT_NEAR(flow(ref, 3), 10000 * y.light_ends / 100, 1e-6);
        // Ports 5 and 6 depend on the feed but not on severity: 6 % and 72 % of 10000 in all three
        // cases.
        EXPECT_NEAR(flow(ref, 5), 600, 1e-9);
        EXPECT_NEAR(flow(ref, 6), 7200, 1e-9);
    }
}

TEST_F(UnitsTest, ReformateOctaneFollowsSeverityWithoutFeed) {
    const Ref<Unit> ref = unit("Catalytic Reformer");
    param(ref, 0).value = 97;
    set_flow(ref, 0, 0);
    set_flow(ref, 1, 0);
    catalytic_reformer_process(ref);
    // The severity is written into the octane of the material on port 4, not kept in the unit.
    // This has to happen even at zero feed, since whoever reads that material would otherwise see
    // the octane of an earlier setting.
    EXPECT_EQ(double{get(unit_ports(ref)[4].material)->octane}, 97);
    EXPECT_EQ(flow(ref, 4), 0);
}

// --- Treating and utility units ---

TEST_F(UnitsTest, HydrofinersTakeHydrogenPerBarrel) {
    const Ref<Unit> jhf = unit("Jet Hydrofiner");
    set_flow(jhf, 0, 1000);
    jet_hydrofiner_process(jhf);
    // Hydrogen is a fixed ratio to the feed and differs by unit: 0.075 here, 0.125 for diesel and
    // 0.05 for FCC feed. The treated product keeps the full feed volume in all three.
    EXPECT_EQ(flow(jhf, 1), 75);
    EXPECT_EQ(flow(jhf, 2), 1000);
    EXPECT_NEAR(flow(jhf, 4), 1440, 1e-9);

    const Ref<Unit> dhf = unit("Diesel Hydrofiner");
    // This unit has two feeds, on ports 0 and 2 with hydrogen between them on port 1. The ratios
    // apply to their sum of 1000.
    set_flow(dhf, 0, 600);
    set_flow(dhf, 2, 400);
    diesel_hydrofiner_process(dhf);
    EXPECT_EQ(flow(dhf, 1), 125);
    EXPECT_EQ(flow(dhf, 3), 1000);
    EXPECT_NEAR(flow(dhf, 4), 170, 1e-9);

    const Ref<Unit> ffh = unit("FCC Feed Hydrofiner");
    // The port order is reversed here: hydrogen is on port 0 and the feed on port 1.
    set_flow(ffh, 1, 1000);
    fcc_feed_hydrofiner_process(ffh);
    EXPECT_EQ(flow(ffh, 0), 50);
    EXPECT_EQ(flow(ffh, 2), 1000);
    EXPECT_NEAR(flow(ffh, 4), 2880, 1e-9);
}

TEST_F(UnitsTest, SulfurFromCrudeRun) {
    const Ref<Unit> sul = unit("Sulfur Plant");
    // The plant reads its rate from port 0 of the crude unit, not from its own inputs. That is why
    // its throughput below equals the crude run although all twelve of its feeds are zero.
    set_flow(unit("Crude Unit"), 0, 100000);
    for (int p = 0; p < 12; ++p) set_flow(sul, p, 0);  // sour feeds do not matter
    sulfur_plant_process(sul);
    EXPECT_NEAR(flow(sul, 12), 142.8, 0.05);
    EXPECT_EQ(double{get(sul)->throughput}, 100000);
}

TEST_F(UnitsTest, SulfurUsesNextCrudesSulfur) {
    const Ref<Unit> sul = unit("Sulfur Plant");
    set_flow(unit("Crude Unit"), 0, 100000);
    RefineryRecord* root = the_refinery();
    root->next_crude = list_items(root->crudes)[1];  // "medium": sulfur 0.034
    sulfur_plant_process(sul);
    // The expected value comes from sulfur_tons_per_day itself, so this test pins which sulfur
    // figure is passed in. The literal 142.8 in the test before it pins the arithmetic.
    EXPECT_NEAR(flow(sul, 12), sulfur_tons_per_day(100000, 33.1, 0.034), 1e-9);
}

TEST_F(UnitsTest, SulfurIsZeroForACrudeWithNoDensity) {
    // A loaded API gravity of -131.5 would divide by zero.
    const Ref<Unit> sul = unit("Sulfur Plant");
    set_flow(unit("Crude Unit"), 0, 100000);
    get(the_refinery()->crude)->api_gravity = -131.5;
    // 99 is a leftover from an earlier step. The guard has to write zero over it, not merely skip
    // the calculation, and throughput is still updated.
    set_flow(sul, 12, 99);
    sulfur_plant_process(sul);
    EXPECT_EQ(flow(sul, 12), 0);
    EXPECT_EQ(double{get(sul)->throughput}, 100000);
}

TEST_F(UnitsTest, HydrogenPlantMakesWhatIsAsked) {
    const Ref<Unit> h2 = unit("Hydrogen Plant");
    // Output follows the demand on port 1 even though the feed of 1500 falls short. The process
    // asks for a quarter of the output as feed, 8000 / 4 = 2000, while throughput records the 1500
    // that actually arrived.
    set_demand(h2, 1, 8000);
    set_flow(h2, 0, 1500);
    hydrogen_plant_process(h2);
    EXPECT_EQ(flow(h2, 1), 8000);
    EXPECT_EQ(demand(h2, 0), 2000);
    EXPECT_EQ(double{get(h2)->throughput}, 1500);
}

TEST_F(UnitsTest, CompressorAsksForWhatTheReformerLacks) {
    const Ref<Unit> hm = unit("H2 Compressor");
    set_flow(hm, 1, 3000);
    // The four consumers take 1000 together and port 1 supplies 3000, so the remaining demand is
    // 1000 - 3000 = -2000. It is not clamped at zero.
    const double taken[] = {100, 200, 300, 400};
    for (int p = 2; p <= 5; ++p) set_flow(hm, p, taken[p - 2]);
    get(hm)->throughput = 7;
    h2_compressor_process(hm);
    EXPECT_EQ(demand(hm, 0), -2000);  // more than enough: the demand goes negative
    // The process does not touch throughput, so the 7 set beforehand survives.
    EXPECT_EQ(double{get(hm)->throughput}, 7);
}

TEST_F(UnitsTest, LcoManifoldSplitsEvenlyThenKeepsProportions) {
    const Ref<Unit> lm = unit("LCO Manifold");
    // The current output flows act as the split ratio for the next step. With all of them zero
    // there is no ratio, and the 900 is divided into three equal parts.
    for (int p = 1; p <= 3; ++p) set_flow(lm, p, 0);
    set_flow(lm, 0, 900);
    lco_manifold_process(lm);
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(flow(lm, p), 300);
    // The old outputs add up to 400 and 800 comes in, so each is doubled. An output at zero stays
    // at zero as long as another one still flows.
    set_flow(lm, 1, 100);
    set_flow(lm, 2, 0);
    set_flow(lm, 3, 300);
    set_flow(lm, 0, 800);
    lco_manifold_process(lm);
    EXPECT_EQ(flow(lm, 1), 200);
    EXPECT_EQ(flow(lm, 2), 0);
    EXPECT_EQ(flow(lm, 3), 600);
}

TEST_F(UnitsTest, ResiduumManifoldSplitsByDemand) {
    const Ref<Unit> rm = unit("Residuum Manifold");
    set_flow(rm, 0, 1000);
    // Without any demand there is no ratio to split by, so everything goes to port 1, and its
    // demand is raised to match the flow.
    set_demand(rm, 1, 0);
    set_demand(rm, 2, 0);
    residuum_manifold_process(rm);
    EXPECT_EQ(flow(rm, 1), 1000);
    EXPECT_EQ(demand(rm, 1), 1000);
    EXPECT_EQ(flow(rm, 2), 0);

    // The inflow is still 1000. Demands of 300 and 100 are scaled by 1000 / 400 to 750 and 250,
    // and the scaled values replace the demands as well as the flows.
    set_demand(rm, 1, 300);
    set_demand(rm, 2, 100);
    residuum_manifold_process(rm);
    EXPECT_EQ(flow(rm, 1), 750);
    EXPECT_EQ(demand(rm, 2), 250);
}

TEST_F(UnitsTest, TankStepPassesInflowOnInAutoflow) {
    const Ref<Unit> tank = unit("HSR Gaso Tank");  // in autoflow after a new scenario
    ASSERT_TRUE(get(tank)->flags & UF_AUTOFLOW);
    set_flow(tank, 0, 1234);
    // Clearing the demand first means that the 1234 found below can only come from the tank step.
    set_demand(tank, 1, 0);
    tank_process(tank);
    EXPECT_EQ(double{get(tank)->throughput}, 1234);
    EXPECT_EQ(demand(tank, 1), 1234);

    tank_autoflow(tank, 0);
    EXPECT_FALSE(get(tank)->flags & UF_AUTOFLOW);
    // With autoflow off, throughput still follows the inflow, but the outlet demand keeps its old
    // value of 1234 and is not overwritten with 99.
    set_flow(tank, 0, 99);
    tank_process(tank);
    EXPECT_EQ(double{get(tank)->throughput}, 99);
    EXPECT_EQ(demand(tank, 1), 1234);  // pulled: the receiver's demand decides
}

TEST_F(UnitsTest, TankStepStopsAtAnUnconnectedPort) {
    const Ref<Unit> tank = unit("HSR Gaso Tank");
    set_demand(tank, 1, 5);
    // The port is taken by reference so that clearing its stream changes the unit itself.
    Port& in = unit_ports(tank)[0];
    in.stream = Ref<Stream>::null();
    get(tank)->throughput = 77;
    tank_process(tank);
    // Throughput is cleared before the step gives up, so the earlier 77 does not linger. The
    // outlet demand is left alone because there is no inflow to pass on.
    EXPECT_EQ(double{get(tank)->throughput}, 0);
    EXPECT_EQ(demand(tank, 1), 5);
}

// --- Blenders ---

TEST_F(UnitsTest, GasolineBlendQuality) {
    const Ref<Unit> gbl = unit("Gasoline Blender");
    // Two components (reformate on port 1, alkylate on port 3) with known
    // properties, blended half and half.
    Material* a = get(unit_ports(gbl)[1].material);
    Material* b = get(unit_ports(gbl)[3].material);
    a->octane = 90;
    a->rvp = 5;
    a->price = 40;
    b->octane = 100;
    b->rvp = 10;
    b->price = 50;
    // All eight inputs are emptied first, because any flow left over from the scenario would weigh
    // into the averages.
    for (int p = 0; p < 8; ++p) set_flow(gbl, p, 0);
    set_flow(gbl, 1, 500);
    set_flow(gbl, 3, 500);
    gasoline_blender_process(gbl);
    EXPECT_NEAR(param(gbl, 0).value, 95, 1e-9);
    // Octane and price blend linearly, but vapour pressure is averaged after raising it to the
    // power 1.156 and then brought back with 0.8651. For 5 and 10 this gives about 7.57, where a
    // plain average would give 7.5.
    EXPECT_NEAR(param(gbl, 1).value, std::pow(0.5 * std::pow(5, 1.156) + 0.5 * std::pow(10, 1.156), 0.8651),
                1e-12);
    EXPECT_NEAR(param(gbl, 1).value, 7.57, 0.005);
    EXPECT_NEAR(param(gbl, 2).value, 45, 1e-9);
    EXPECT_EQ(double{get(gbl)->throughput}, 1000);
    // Two grades share the blender, so the output port has to be looked up and not assumed.
    EXPECT_EQ(flow(gbl, gasoline_active_output(gbl)), 1000);
}

TEST_F(UnitsTest, GasolineBlenderWithoutInputReportsZeroAndStillAsks) {
    const Ref<Unit> gbl = unit("Gasoline Blender");
    // With autoflow off, the demand on the output is the starting point, and the process works
    // back from it through the recipe to the inputs.
    gasoline_blender_autoflow(gbl, 0);
    for (int p = 0; p < 8; ++p) set_flow(gbl, p, 0);
    const int out = gasoline_active_output(gbl);
    // Each input is asked for its recipe fraction of this demand: 0.15 * 10000 = 1500 and 0.1 *
    // 10000 = 1000.
    set_demand(gbl, out, 10000);
    gasoline_blender_process(gbl);
    // The averages divide by the total flow, which is zero here, so the readings have to be set to
    // zero explicitly.
    EXPECT_EQ(double{param(gbl, 0).value}, 0);
    EXPECT_EQ(double{param(gbl, 1).value}, 0);
    EXPECT_EQ(double{param(gbl, 2).value}, 0);
    // R117: C4 0.15, LSR 0.15, reformate 0.15, alkylate 0.15, then 0.1 each.
    EXPECT_NEAR(demand(gbl, 0), 1500, 1e-9);  // LSR gaso, entry 1
    EXPECT_NEAR(demand(gbl, 2), 1500, 1e-9);  // C4, entry 0
    EXPECT_NEAR(demand(gbl, 7), 1000, 1e-9);  // MTBE
}

TEST_F(UnitsTest, RecipeFromDemands) {
    const Ref<Unit> gbl = unit("Gasoline Blender");
    // Ports and recipe entries are in different orders: ports 0, 1, 2 and 3 feed entries 1, 2, 0
    // and 3. The total is 1000, so each fraction is the demand divided by 1000.
    const double demands[8] = {100, 200, 300, 400, 0, 0, 0, 0};
    for (int p = 0; p < 8; ++p) set_demand(gbl, p, demands[p]);
    gasoline_recipe_from_demands(gbl);
    const int out = gasoline_active_output(gbl);
    EXPECT_EQ(demand(gbl, out), 1000);
    EXPECT_EQ(flow(gbl, out), 1000);
    const auto comps = fractions_of(get(the_refinery()->working_recipe)->components);
    EXPECT_DOUBLE_EQ(comps[0].fraction, 0.3);  // C4 from port 2
    EXPECT_DOUBLE_EQ(comps[1].fraction, 0.1);  // LSR gaso from port 0
    EXPECT_DOUBLE_EQ(comps[2].fraction, 0.2);  // reformate from port 1
    EXPECT_DOUBLE_EQ(comps[3].fraction, 0.4);
    EXPECT_EQ(double{comps[7].fraction}, 0);

    // A zero total cannot be turned into fractions, so the call has to leave the recipe as it is.
    for (int p = 0; p < 8; ++p) set_demand(gbl, p, 0);
    gasoline_recipe_from_demands(gbl);
    EXPECT_DOUBLE_EQ(comps[3].fraction, 0.4);  // no demand: recipe unchanged
}

TEST_F(UnitsTest, NewRecipeFromBlend) {
    const Ref<Unit> gbl = unit("Gasoline Blender");
    RefineryRecord* root = the_refinery();
    const std::size_t before = list_items(root->gasoline_recipes).size();

    get(gbl)->throughput = 0;
    const Ref<Recipe> empty = gasoline_new_recipe_from_blend(gbl);
    ASSERT_TRUE(empty);
    EXPECT_STREQ(text(get(empty)->name), "new name");
    const auto zero = fractions_of(get(empty)->components);
    ASSERT_EQ(zero.size(), 8u);
    // A new recipe takes its materials from the selected recipe, entry by entry, even when the
    // blend is empty. The fractions alone come from the flows.
    const auto selected = fractions_of(get(root->selected_recipe)->components);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(double{zero[i].fraction}, 0);
        EXPECT_TRUE(zero[i].material == selected[i].material);
    }

    // The process is not run here, so throughput is set by hand to the sum of the flows. The
    // fractions are flow over throughput: 250 / 1000 and 750 / 1000.
    for (int p = 0; p < 8; ++p) set_flow(gbl, p, p == 2 ? 250 : p == 1 ? 750 : 0);
    get(gbl)->throughput = 1000;
    const Ref<Recipe> blend = gasoline_new_recipe_from_blend(gbl);
    const auto shares = fractions_of(get(blend)->components);
    EXPECT_DOUBLE_EQ(shares[0].fraction, 0.25);  // C4 on port 2
    EXPECT_DOUBLE_EQ(shares[2].fraction, 0.75);  // reformate on port 1
    // Both calls added a recipe, the empty one included, and new recipes go to the end of the
    // list.
    EXPECT_EQ(list_items(root->gasoline_recipes).size(), before + 2);
    EXPECT_TRUE(list_items(root->gasoline_recipes).back() == blend);
}

TEST_F(UnitsTest, NewRecipeRefusedWhenTheListIsFull) {
    const Ref<Unit> gbl = unit("Gasoline Blender");
    // The assertion inside the loop also ends the test if a recipe is refused too early, which
    // would otherwise keep the loop running forever.
    while (list_items(the_refinery()->gasoline_recipes).size() < MAX_GASOLINE_RECIPES)
        ASSERT_TRUE(gasoline_new_recipe_from_blend(gbl));
    // The store's top must not move on a refusal, so the limit has to be tested before any record
    // is allocated.
    const std::uint32_t top = store().top();
    EXPECT_FALSE(gasoline_new_recipe_from_blend(gbl));
    EXPECT_EQ(store().top(), top);
    EXPECT_EQ(list_items(the_refinery()->gasoline_recipes).size(),
              static_cast<std::size_t>(MAX_GASOLINE_RECIPES));
}

TEST_F(UnitsTest, GradeSwitchMovesTheOutput) {
    const Ref<Unit> gbl = unit("Gasoline Blender");
    gasoline_blender_autoflow(gbl, 0);
    // Param 3 holds the grade: 0 uses output port 8 and 1 uses port 9. It is set directly here, so
    // that gasoline_set_grade sees a real change from 1 to 0 and has something to move.
    param(gbl, 3).value = 1;  // premium
    set_flow(gbl, 9, 800);
    set_demand(gbl, 9, 900);
    gasoline_set_grade(gbl, 0);
    EXPECT_EQ(double{param(gbl, 3).value}, 0);
    EXPECT_EQ(flow(gbl, 8), 800);
    EXPECT_EQ(demand(gbl, 8), 900);
    // The old port must be cleared after the move, or both grades would appear to be produced at
    // once.
    EXPECT_EQ(flow(gbl, 9), 0);
    EXPECT_EQ(demand(gbl, 9), 0);
    EXPECT_TRUE(unit_ports(gbl)[8].flags & PF_MANUAL);
    EXPECT_FALSE(unit_ports(gbl)[9].flags & PF_MANUAL);

    // Copying port 8 onto itself and then clearing the source would lose the 800, so a call for
    // the current grade has to be a special case.
    gasoline_set_grade(gbl, 0);  // already regular: nothing moves
    EXPECT_EQ(flow(gbl, 8), 800);
}

TEST_F(UnitsTest, GasolineAutoflowSwitchesUpstreamTanks) {
    const Ref<Unit> gbl = unit("Gasoline Blender");
    const Ref<Unit> mtbe = unit("MTBE Tank");
    // The demand is zero and the flow is not, so the check below can tell which of the two the
    // manual setting starts from.
    set_flow(gbl, 8, 4321);
    set_demand(gbl, 8, 0);
    gasoline_blender_autoflow(gbl, 0);
    EXPECT_FALSE(get(gbl)->flags & UF_AUTOFLOW);
    EXPECT_EQ(demand(gbl, 8), 4321);  // the player's demand starts from what flows
    EXPECT_FALSE(get(mtbe)->flags & UF_AUTOFLOW);
    EXPECT_TRUE(unit_ports(gbl)[7].flags & PF_MANUAL);
    EXPECT_TRUE(unit_ports(gbl)[8].flags & PF_MANUAL);  // regular is active

    // Returning to autoflow clears the flow and demand on the input, so that amounts set by hand
    // do not carry over.
    set_flow(gbl, 7, 400);
    set_demand(gbl, 7, 400);
    gasoline_blender_autoflow(gbl, 1);
    EXPECT_TRUE(get(gbl)->flags & UF_AUTOFLOW);
    EXPECT_TRUE(get(mtbe)->flags & UF_AUTOFLOW);
    EXPECT_EQ(flow(gbl, 7), 0);
    EXPECT_EQ(demand(gbl, 7), 0);
    EXPECT_FALSE(unit_ports(gbl)[7].flags & PF_MANUAL);
    // Both output ports are checked because either could have been the active one while the
    // blender was manual.
    EXPECT_FALSE(unit_ports(gbl)[8].flags & PF_MANUAL);
    EXPECT_FALSE(unit_ports(gbl)[9].flags & PF_MANUAL);
}

TEST_F(UnitsTest, SimpleBlendersAddTheirInputs) {
    // The inputs occupy the first ports and the output follows directly, so the number of inputs
    // is also the index of the output port.
    struct Case {
        const char* name;
        void (*process)(Ref<Unit>);
        int inputs;
    };
    const Case cases[] = {{"Jet Blender", jet_blender_process, 2},
                          {"Diesel Blender", diesel_blender_process, 2},
                          {"Fuel Oil Blender", fuel_oil_blender_process, 3}};
    for (const Case& c : cases) {
        const Ref<Unit> b = unit(c.name);
        // The inputs are 100, 200 and, for fuel oil, 300. Their different sizes make a skipped or
        // doubled input show up in the total.
        for (int p = 0; p < c.inputs; ++p) set_flow(b, p, 100.0 * (p + 1));
        c.process(b);
        const double total = c.inputs == 2 ? 300 : 600;
        EXPECT_EQ(flow(b, c.inputs), total) << c.name;
        EXPECT_EQ(double{get(b)->throughput}, total) << c.name;
    }
}

TEST_F(UnitsTest, SimpleBlenderAutoflowSwitchesItsSources) {
    const Ref<Unit> fbl = unit("Fuel Oil Blender");
    fuel_oil_blender_autoflow(fbl, 0);
    EXPECT_FALSE(get(fbl)->flags & UF_AUTOFLOW);
    for (const char* t : {"LCO Tank", "HCO Tank", "Residuum Tank"}) {
        EXPECT_FALSE(get(unit(t))->flags & UF_AUTOFLOW) << t;
        // Port 1 is the tank's outlet. Under manual blending it waits for the blender's demand;
        // returning to autoflow sets it to pass its flow on.
        EXPECT_TRUE(unit_ports(unit(t))[1].flags & PF_WAIT) << t;
    }
    fuel_oil_blender_autoflow(fbl, 1);
    EXPECT_TRUE(get(fbl)->flags & UF_AUTOFLOW);
    for (const char* t : {"LCO Tank", "HCO Tank", "Residuum Tank"})
        EXPECT_TRUE(unit_ports(unit(t))[1].flags & PF_PROPAGATE) << t;
}

TEST_F(UnitsTest, EveryKindHasItsRoutines) {
    const auto table = unit_types();
    // The first two rows of the table have no process routine, so code that runs through the table
    // has to test the pointer before calling it.
    EXPECT_FALSE(table[0].process);
    EXPECT_FALSE(table[1].process);
    for (int row = 2; row < UNIT_TYPE_COUNT; ++row) EXPECT_TRUE(table[static_cast<std::size_t>(row)].process) << row;
    for (int row : {UT_GASOLINE_BLENDER, UT_JET_BLENDER, UT_DIESEL_BLENDER, UT_FUEL_OIL_BLENDER, UT_TANK})
        EXPECT_TRUE(table[static_cast<std::size_t>(row)].autoflow) << row;
    // Units without a manual mode leave this entry empty, so callers need the same test before
    // switching autoflow.
    EXPECT_FALSE(table[UT_CRUDE_UNIT].autoflow);
}

}  // namespace
}  // namespace bh::test
