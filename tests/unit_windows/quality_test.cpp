/*
 * Checks the octane and RVP worked out for a blend, and the verdicts that compare them with a
 * grade's limits. The fixture turns the working recipe's stored fractions into the percentages
 * that blend_quality takes. Tests that expect real figures evaluate the network first, because the
 * reformate's octane depends on it.
 */
#include "unit_windows/quality.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "unit_windows/blend_fixture.h"

namespace bh {
namespace {

class QualityTest : public test::BlendTest {
   protected:
    // The working recipe's shares in percent.
    static std::vector<double> working_percentages() {
        // Shares are stored as fractions, so 0.15 becomes 15 here.
        std::vector<double> p;
        for (const Fraction& f : shares(root()->working_recipe)) p.push_back(f.fraction * 100);
        return p;
    }
};

TEST_F(QualityTest, R117BlendsTo87Point7And13Point1WithTheReformerSeverityAsReformateOctane) {
    network_evaluate();
    ASSERT_EQ(name_of(root()->working_recipe), "R117");
    const BlendQuality q = blend_quality(working_percentages());
    // Exact comparison works because blend_quality rounds its results to one decimal.
    EXPECT_DOUBLE_EQ(q.octane, 87.7);
    EXPECT_DOUBLE_EQ(q.rvp, 13.1);

    const ProductSpec regular = spec_for_grade(0);
    // Octane has a minimum and RVP a maximum: 87.7 is more than regular needs, while 13.1 is over
    // the limit of 11.0.
    EXPECT_EQ(octane_verdict(regular.octane, q.octane), GIVE_AWAY);
    EXPECT_EQ(rvp_verdict(regular.rvp, q.rvp), OFF_SPEC);
    const ProductSpec premium = spec_for_grade(1);
    EXPECT_DOUBLE_EQ(premium.octane, 91);
    EXPECT_EQ(octane_verdict(premium.octane, q.octane), OFF_SPEC);
    EXPECT_EQ(rvp_verdict(premium.rvp, q.rvp), OFF_SPEC);
}

TEST_F(QualityTest, VerdictsAtTheLimitAndOneTenthEitherSide) {
    struct Case {
        const char* what;
        double required, actual;
        int octane, rvp;
    };
    // The same pair of numbers goes to both verdicts, so each miss reads as the opposite for
    // octane and RVP.
    const Case cases[] = {
        {"at the limit", 87.0, 87.0, ON_SPEC, ON_SPEC},
        {"a tenth below", 87.0, 86.9, OFF_SPEC, GIVE_AWAY},
        {"a tenth above", 87.0, 87.1, GIVE_AWAY, OFF_SPEC},
        {"RVP a tenth under its maximum", 11.0, 10.9, OFF_SPEC, GIVE_AWAY},
        {"RVP a tenth over its maximum", 11.0, 11.1, GIVE_AWAY, OFF_SPEC},
        // The screen shows a limit of 87.05 as 87.0: the blend that shows
        // 87.0 meets it.
        {"a limit with a second decimal, shown 87.0", 87.05, 87.0, ON_SPEC, ON_SPEC},
        {"a limit with a second decimal, shown 87.2", 87.15, 87.2, ON_SPEC, ON_SPEC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The verdicts expect the actual value already rounded, while the limit goes in unrounded.
        const double actual = round_one_decimal(c.actual);
        EXPECT_EQ(octane_verdict(c.required, actual), c.octane);
        EXPECT_EQ(rvp_verdict(c.required, actual), c.rvp);
    }
    EXPECT_STREQ(verdict_text(ON_SPEC), "On Spec");
    EXPECT_STREQ(verdict_text(OFF_SPEC), "Off Spec");
    EXPECT_STREQ(verdict_text(GIVE_AWAY), "Give Away");
}

TEST_F(QualityTest, SharesAreUsedAsTheyAreNotScaledToAHundred) {
    network_evaluate();
    std::vector<double> p = working_percentages();
    p[0] = 20;  // C4: the shares now total 105
    double octane = 0;
    const std::span<Fraction> comps = shares(root()->working_recipe);
    // The expected octane is a plain weighted sum without division by 1.05; five more points of C4
    // at octane 93 add about 4.65.
    for (std::size_t i = 0; i < comps.size(); ++i)
        octane += p[i] / 100 * get(comps[i].material)->octane;
    EXPECT_DOUBLE_EQ(blend_quality(p).octane, round_one_decimal(octane));
    EXPECT_GT(blend_quality(p).octane, 87.7);
}

TEST_F(QualityTest, ABlendWithoutVapourPressureShowsZeroNotNaN) {
    const std::vector<double> none(8, 0.0);
    EXPECT_EQ(blend_quality(none).rvp, 0.0);
    EXPECT_EQ(blend_quality(none).octane, 0.0);

    // A component with a negative vapour pressure (from a damaged file).
    get(shares(root()->working_recipe)[0].material)->rvp = -5;
    // With the whole blend in the negative component, nothing positive can hide its effect.
    std::vector<double> c4_only(8, 0.0);
    c4_only[0] = 100;
    const BlendQuality q = blend_quality(c4_only);
    EXPECT_FALSE(std::isnan(q.rvp));
    EXPECT_EQ(q.rvp, 0.0);
}

// Fourteen characters of 8 pixels make 112.
TEST_F(QualityTest, TheNameColumnFitsTheLongestComponentName) {
    // "FCC hvy gaso": twelve characters and two spaces.
    EXPECT_EQ(component_name_column(), 112);
}

}  // namespace
}  // namespace bh
