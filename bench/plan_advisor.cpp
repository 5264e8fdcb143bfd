// The planning advisor on the default refinery: the whole advice (every case
// of both markets written and solved, the best refined and explained) and
// one case's program alone, written and solved, with the cut points held and
// planned.
#include "planner/plan_advisor.h"

#include <benchmark/benchmark.h>

#include "sim/clock.h"
#include "sim/default_refinery.h"
#include "sim/model.h"
#include "sim/tanks.h"
#include "units/unit_routines.h"

namespace {

// The benchmark library may call a benchmark function several times while it settles the iteration
// count, so each call starts again from cleared unit types, clock and tank status before the
// scenario is built.
void fresh_refinery() {
    bh::unit_types_clear();
    bh::register_unit_routines();
    bh::clock_reset();
    bh::tank_status_reset();
    bh::new_scenario();
}

void BM_AdviseDefaultRefinery(benchmark::State& state) {
    fresh_refinery();
    if (!bh::lp_solver_available()) {
        state.SkipWithError("built without COIN-OR CLP");
        return;
    }
    // Declared outside the loop so that the counters, set once timing has ended, show the sizes
    // from the last advice.
    int variables = 0, constraints = 0, cases = 0;
    for (auto _ : state) {
        const bh::Advice a = bh::advise();
        variables = a.variables;
        constraints = a.constraints;
        cases = a.cases;
        benchmark::DoNotOptimize(a.forecast_per_day);
    }
    state.counters["variables"] = variables;
    state.counters["constraints"] = constraints;
    state.counters["cases"] = cases;
}
BENCHMARK(BM_AdviseDefaultRefinery)->Unit(benchmark::kMillisecond);

void BM_OneCaseWrittenAndSolved(benchmark::State& state) {
    fresh_refinery();
    if (!bh::lp_solver_available()) {
        state.SkipWithError("built without COIN-OR CLP");
        return;
    }
    // Takes the first crude in the refinery's list, so the scenario must be built first and the
    // list must not be empty. Building the case before the loop keeps the lookup out of the time.
    const bh::PlanCase c{bh::list_items(bh::the_refinery()->crudes)[0], 1, 92, 1};
    for (auto _ : state) {
        const bh::RefineryProgram p = bh::refinery_program(c);
        benchmark::DoNotOptimize(bh::solve_lp(p.lp).objective);
    }
}
BENCHMARK(BM_OneCaseWrittenAndSolved)->Unit(benchmark::kMicrosecond);

// The same case with the crude unit's cut points as columns.
void BM_OneCaseWithCutPointsWrittenAndSolved(benchmark::State& state) {
    fresh_refinery();
    if (!bh::lp_solver_available()) {
        state.SkipWithError("built without COIN-OR CLP");
        return;
    }
    bh::PlanCase c{bh::list_items(bh::the_refinery()->crudes)[0], 1, 92, 1};
    c.plan_cuts = true;
    int variables = 0, constraints = 0;
    for (auto _ : state) {
        const bh::RefineryProgram p = bh::refinery_program(c);
        variables = p.lp.variables();
        constraints = p.lp.constraints();
        benchmark::DoNotOptimize(bh::solve_lp(p.lp).objective);
    }
    state.counters["variables"] = variables;
    state.counters["constraints"] = constraints;
}
BENCHMARK(BM_OneCaseWithCutPointsWrittenAndSolved)->Unit(benchmark::kMicrosecond);

}  // namespace
