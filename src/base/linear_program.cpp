/*
 * Solves a linear program with the CLP simplex and reports the outcome as a status, a message and,
 * at an optimum, the figures. With BARRELHAVEN_HAVE_CLP defined, solve_lp checks the input, turns
 * the rows into a sparse matrix, runs the solver and copies the results out. Without it, the same
 * functions are still there but answer that no solver is available, so callers need no conditional
 * code of their own. No state is kept between calls.
 */
#include "base/linear_program.h"

#include <cmath>

#if defined(BARRELHAVEN_HAVE_CLP)
#include <ClpConfig.h>

#include <ClpSimplex.hpp>
#include <CoinPackedMatrix.hpp>
#endif

namespace bh {

#if defined(BARRELHAVEN_HAVE_CLP)

namespace {

// Beyond these the simplex's scaling and tolerances stop meaning anything
// (and CLP asserts rather than answering): a coefficient or a finite bound
// this large is refused before the solver sees it.
constexpr double COEF_LIMIT = 1e12;
constexpr double BOUND_LIMIT = 1e15;

// Infinity and NaN both give false: an infinite bound is legal and means no bound, and NaN is
// caught by checks of its own.
bool too_large(double v, double limit) {
    return std::isfinite(v) && std::fabs(v) > limit;
}

}  // namespace

bool lp_solver_available() {
    return true;
}

std::string lp_solver_name() {
    return std::string("COIN-OR CLP ") + CLP_VERSION;
}

// Bad input comes back as a status and a message naming the variable or row, at the first one
// found. The objective, x, activity and dual are filled only when the status is LP_OPTIMAL.
LpSolution solve_lp(const LinearProgram& lp) {
    LpSolution out;
    const int n = lp.variables();
    const int m = lp.constraints();
    for (int j = 0; j < n; ++j) {
        if (!std::isfinite(lp.cost[j])) {
            out.status = LP_FAILED;
            out.message = "The worth of " + lp.names[j] + " is not a number: check the prices.";
            return out;
        }
        if (too_large(lp.cost[j], COEF_LIMIT) || too_large(lp.low[j], BOUND_LIMIT) ||
            too_large(lp.high[j], BOUND_LIMIT)) {
            out.status = LP_FAILED;
            out.message = "The figures of " + lp.names[j] + " are too large to plan with.";
            return out;
        }
        // A NaN would make low > high false, so it is tested by itself. Bounds of 5 and 3 leave no
        // value and end here as infeasible, without a run of the solver.
        if (std::isnan(lp.low[j]) || std::isnan(lp.high[j]) || lp.low[j] > lp.high[j]) {
            out.status = LP_INFEASIBLE;
            out.message = "The bounds of " + lp.names[j] + " leave it no value.";
            return out;
        }
    }
    std::vector<int> rows_of, cols_of;
    std::vector<double> values;
    std::vector<double> row_low(m), row_high(m);
    for (int i = 0; i < m; ++i) {
        const LpRow& r = lp.rows[static_cast<std::size_t>(i)];
        for (const LpTerm& t : r.terms) {
            // The index becomes a matrix column, so it has to lie in 0..n-1.
            if (t.var < 0 || t.var >= n) {
                out.status = LP_FAILED;
                out.message = "The row " + r.name + " names a variable the program lacks.";
                return out;
            }
            if (!std::isfinite(t.coef)) {
                out.status = LP_FAILED;
                out.message = "The row " + r.name + " has a figure that is not a number.";
                return out;
            }
            if (too_large(t.coef, COEF_LIMIT)) {
                out.status = LP_FAILED;
                out.message = "The row " + r.name + " has a figure too large to plan with.";
                return out;
            }
            // The three lists grow together: entry k is the coefficient values[k] at row
            // rows_of[k], column cols_of[k].
            rows_of.push_back(i);
            cols_of.push_back(t.var);
            values.push_back(t.coef);
        }
        if (std::isnan(r.low) || std::isnan(r.high)) {
            out.status = LP_FAILED;
            out.message = "The limit of " + r.name + " is not a number.";
            return out;
        }
        if (too_large(r.low, BOUND_LIMIT) || too_large(r.high, BOUND_LIMIT)) {
            out.status = LP_FAILED;
            out.message = "The limit of " + r.name + " is too large to plan with.";
            return out;
        }
        // CLP takes COIN_DBL_MAX, not an IEEE infinity, as the sign of a missing limit.
        row_low[i] = std::isinf(r.low) ? -COIN_DBL_MAX : r.low;
        row_high[i] = std::isinf(r.high) ? COIN_DBL_MAX : r.high;
    }
    std::vector<double> col_low(n), col_high(n);
    for (int j = 0; j < n; ++j) {
        col_low[j] = std::isinf(lp.low[j]) ? -COIN_DBL_MAX : lp.low[j];
        col_high[j] = std::isinf(lp.high[j]) ? COIN_DBL_MAX : lp.high[j];
    }
    // The first argument, false, asks for a matrix ordered by rows.
    const CoinPackedMatrix matrix(false, rows_of.data(), cols_of.data(), values.data(),
                                  static_cast<CoinBigIndex>(values.size()));
    ClpSimplex model;
    model.setLogLevel(0);
    model.loadProblem(matrix, col_low.data(), col_high.data(), lp.cost.data(), row_low.data(),
                      row_high.data());
    // The matrix takes its size from the terms: rows or columns without any
    // term still have to be there.
    if (model.numberRows() < m || model.numberColumns() < n) {
        // With three variables of which only 0 and 1 occur in terms, the matrix has two columns
        // and the third is added here. Added rows and columns do not carry our limits or costs, so
        // these are set again for all. Left out, the copies of n and m results below would read
        // past the solver's arrays.
        model.resize(m, n);
        for (int i = 0; i < m; ++i) {
            model.setRowLower(i, row_low[i]);
            model.setRowUpper(i, row_high[i]);
        }
        for (int j = 0; j < n; ++j) {
            model.setColumnLower(j, col_low[j]);
            model.setColumnUpper(j, col_high[j]);
            model.setObjectiveCoefficient(j, lp.cost[j]);
        }
    }
    // CLP minimises at 1 and maximises at -1, so the costs keep their signs.
    model.setOptimizationDirection(lp.maximise ? -1.0 : 1.0);
    model.dual();
    // Asked in this order, a program proven both infeasible and unbounded is reported as
    // infeasible.
    if (model.isProvenPrimalInfeasible()) {
        out.status = LP_INFEASIBLE;
        out.message = "No plan meets every limit at once: the program is infeasible.";
        return out;
    }
    if (model.isProvenDualInfeasible()) {
        out.status = LP_UNBOUNDED;
        out.message = "Nothing limits the margin: the program is unbounded.";
        return out;
    }
    // Catches the other endings, such as an iteration limit or numerical trouble, so the figures
    // below are read only from a proven optimum.
    if (!model.isProvenOptimal()) {
        out.status = LP_FAILED;
        out.message = "The solver stopped without an optimum.";
        return out;
    }
    out.status = LP_OPTIMAL;
    out.objective = model.objectiveValue();
    // The arrays belong to the model, which goes away on return, hence the copies.
    out.x.assign(model.getColSolution(), model.getColSolution() + n);
    out.activity.assign(model.getRowActivity(), model.getRowActivity() + m);
    // CLP's duals are for its own minimisation: turn them into what one more
    // unit of a bound adds to the objective as asked.
    const double* d = model.getRowPrice();
    out.dual.resize(static_cast<std::size_t>(m));
    // dual[i] belongs to lp.rows[i], as activity[i] does.
    for (int i = 0; i < m; ++i) out.dual[static_cast<std::size_t>(i)] = d[i];
    return out;
}

#else

bool lp_solver_available() {
    return false;
}

std::string lp_solver_name() {
    return LP_ABSENT_TEXT;
}

// The program is not looked at, so even a malformed one gets LP_NO_SOLVER.
LpSolution solve_lp(const LinearProgram&) {
    LpSolution out;
    out.status = LP_NO_SOLVER;
    out.message = LP_ABSENT_TEXT;
    return out;
}

#endif

}  // namespace bh
