// A small linear program and its solution by COIN-OR CLP.
//
// The planning advisor writes the refinery as a linear program: named
// variables with bounds and objective coefficients, named rows that bound a
// sum of variables. The solver answers the values, the objective, and for
// every row its dual value (what one more unit of the row's bound would add
// to the objective). Built without CLP, `lp_solver_available` is false and
// every solve answers LP_NO_SOLVER.
#pragma once

#include <limits>
#include <string>
#include <vector>

namespace bh {

inline constexpr double LP_INFINITY = std::numeric_limits<double>::infinity();

struct LpTerm {
    int var;
    double coef;
};

struct LpRow {
    std::string name;
    std::vector<LpTerm> terms;
    double low = -LP_INFINITY;
    double high = LP_INFINITY;
};

struct LinearProgram {
    std::vector<std::string> names;
    std::vector<double> low, high, cost;  // cost: the objective's coefficient
    std::vector<LpRow> rows;
    bool maximise = true;

    int add_var(std::string name, double lo, double hi, double objective = 0) {
        names.push_back(std::move(name));
        low.push_back(lo);
        high.push_back(hi);
        cost.push_back(objective);
        return static_cast<int>(names.size()) - 1;
    }
    // sum of terms in [lo, hi]; answers the row's index.
    int add_row(std::string name, std::vector<LpTerm> terms, double lo, double hi) {
        rows.push_back(LpRow{std::move(name), std::move(terms), lo, hi});
        return static_cast<int>(rows.size()) - 1;
    }
    int variables() const { return static_cast<int>(names.size()); }
    int constraints() const { return static_cast<int>(rows.size()); }
};

enum LpStatus : int { LP_OPTIMAL, LP_INFEASIBLE, LP_UNBOUNDED, LP_FAILED, LP_NO_SOLVER };

struct LpSolution {
    LpStatus status = LP_FAILED;
    std::string message;  // a sentence for the player when not optimal
    double objective = 0;
    std::vector<double> x;         // one per variable
    std::vector<double> dual;      // one per row: objective gained per unit of the row's bound
    std::vector<double> activity;  // one per row: the row's sum at the solution
};

bool lp_solver_available();
// "COIN-OR CLP 1.17.6", or the sentence that says the solver is absent.
std::string lp_solver_name();
// The message shown wherever the advisor would be when the solver is absent.
inline constexpr const char* LP_ABSENT_TEXT =
    "The planning advisor is not part of this build: it needs the COIN-OR CLP library.";

LpSolution solve_lp(const LinearProgram& lp);

}  // namespace bh
