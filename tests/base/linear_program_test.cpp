// The linear program and its solver: a hand-sized plan worked by hand, and
// the programs the solver must refuse with a clear message.
#include "base/linear_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace bh {
namespace {

#define NEED_SOLVER() \
    if (!lp_solver_available()) GTEST_SKIP() << "built without COIN-OR CLP"

// Two crudes, A and B, in thousand barrels a day. The crude unit takes 4 of
// both together, the cracker x + 3y <= 7, and A is offered up to 3; A earns
// $3 and B $2 a barrel. By hand: the corner x = 3, y = 1 earns 11; the crude
// unit (dual u1) and the supply of A (u3) bind, with u1 + u3 = 3 and
// u1 = 2, so one more of the crude unit's capacity earns 2, one more of A's
// supply 1, and the cracker, with 1 to spare, nothing.
LinearProgram two_crudes() {
    LinearProgram lp;
    const int x = lp.add_var("crude A", 0, LP_INFINITY, 3);
    const int y = lp.add_var("crude B", 0, LP_INFINITY, 2);
    lp.add_row("crude unit", {{x, 1}, {y, 1}}, -LP_INFINITY, 4);
    lp.add_row("cracker", {{x, 1}, {y, 3}}, -LP_INFINITY, 7);
    lp.add_row("supply of A", {{x, 1}}, -LP_INFINITY, 3);
    return lp;
}

TEST(LinearProgram, HandWorkedPlanItsValueAndShadowPrices) {
    NEED_SOLVER();
    const LpSolution s = solve_lp(two_crudes());
    ASSERT_EQ(s.status, LP_OPTIMAL) << s.message;
    EXPECT_NEAR(s.objective, 11, 1e-9);
    EXPECT_NEAR(s.x[0], 3, 1e-9);
    EXPECT_NEAR(s.x[1], 1, 1e-9);
    EXPECT_NEAR(s.dual[0], 2, 1e-9);
    EXPECT_NEAR(s.dual[1], 0, 1e-9);
    EXPECT_NEAR(s.dual[2], 1, 1e-9);
    EXPECT_NEAR(s.activity[1], 6, 1e-9);  // 3 + 3 × 1, one short of full
}

TEST(LinearProgram, MinimisingAndLowerBoundsWorkedByHand) {
    NEED_SOLVER();
    // The cheapest blend of two components (cost 5 and 8) that makes 10
    // barrels with at least 4 of the second: 6 × 5 + 4 × 8 = 62; one more
    // barrel of product costs 5, one more of the second's minimum 3.
    LinearProgram lp;
    lp.maximise = false;
    const int a = lp.add_var("first", 0, LP_INFINITY, 5);
    const int b = lp.add_var("second", 0, LP_INFINITY, 8);
    lp.add_row("product", {{a, 1}, {b, 1}}, 10, 10);
    lp.add_row("second minimum", {{b, 1}}, 4, LP_INFINITY);
    const LpSolution s = solve_lp(lp);
    ASSERT_EQ(s.status, LP_OPTIMAL) << s.message;
    EXPECT_NEAR(s.objective, 62, 1e-9);
    EXPECT_NEAR(s.dual[0], 5, 1e-9);
    EXPECT_NEAR(s.dual[1], 3, 1e-9);
}

TEST(LinearProgram, RefusesWhatHasNoOptimumWithAClearMessage) {
    NEED_SOLVER();
    struct Case {
        const char* what;
        LinearProgram lp;
        LpStatus status;
        const char* words;
    };
    LinearProgram infeasible = two_crudes();
    infeasible.add_row("contract for B", {{1, 1}}, 5, LP_INFINITY);  // B >= 5 but x + 3y <= 7
    LinearProgram unbounded;
    const int x = unbounded.add_var("crude", 0, LP_INFINITY, 1);
    unbounded.add_row("nothing that limits", {{x, -1}}, -LP_INFINITY, 0);
    LinearProgram no_price = two_crudes();
    no_price.cost[1] = std::nan("");
    LinearProgram crossed = two_crudes();
    crossed.low[0] = 5;
    crossed.high[0] = 2;
    // Figures this large make the simplex assert rather than answer.
    LinearProgram huge_price = two_crudes();
    huge_price.cost[0] = 1e25;
    LinearProgram huge_coef = two_crudes();
    huge_coef.rows[0].terms[0].coef = 1e30;
    LinearProgram nan_coef = two_crudes();
    nan_coef.rows[0].terms[0].coef = std::nan("");
    LinearProgram huge_limit = two_crudes();
    huge_limit.rows[0].high = 1e25;
    const Case cases[] = {
        {"infeasible", infeasible, LP_INFEASIBLE, "infeasible"},
        {"a price of 1e25", huge_price, LP_FAILED, "crude A are too large"},
        {"a coefficient of 1e30", huge_coef, LP_FAILED, "too large"},
        {"a coefficient that is not a number", nan_coef, LP_FAILED, "not a number"},
        {"a limit of 1e25", huge_limit, LP_FAILED, "too large"},
        {"unbounded", unbounded, LP_UNBOUNDED, "unbounded"},
        {"a price that is not a number", no_price, LP_FAILED, "crude B is not a number"},
        {"crossed bounds", crossed, LP_INFEASIBLE, "crude A"},
    };
    for (const Case& c : cases) {
        const LpSolution s = solve_lp(c.lp);
        EXPECT_EQ(s.status, c.status) << c.what;
        EXPECT_NE(s.message.find(c.words), std::string::npos) << c.what << ": " << s.message;
        EXPECT_TRUE(s.x.empty()) << c.what;
    }
}

TEST(LinearProgram, WithoutTheSolverEverySolveSaysSo) {
    if (lp_solver_available()) GTEST_SKIP() << "this build has COIN-OR CLP";
    const LpSolution s = solve_lp(two_crudes());
    EXPECT_EQ(s.status, LP_NO_SOLVER);
    EXPECT_EQ(s.message, LP_ABSENT_TEXT);
}

}  // namespace
}  // namespace bh
