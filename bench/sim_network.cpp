// One evaluation of the default refinery's network, and a simulated year of
// flow steps at Normal speed (idle and with crude running).
#include <benchmark/benchmark.h>

#include <cstring>

#include "sim/batch.h"
#include "sim/clock.h"
#include "sim/history.h"
#include "sim/model.h"
#include "sim/tanks.h"
#include "store/store.h"
#include "units/unit_routines.h"
#include "sim/default_refinery.h"

namespace {

void fresh_refinery(double crude_feed) {
    bh::unit_types_clear();
    bh::register_unit_routines();
    bh::clock_reset();
    bh::tank_status_reset();
    bh::new_scenario();
    for (bh::Ref<bh::Unit> u = bh::the_refinery()->units; u; u = bh::get(u)->next) {
        if (std::strcmp(bh::text(bh::get(u)->name), "Crude Unit") != 0) continue;
        bh::Stream* feed = bh::get(bh::unit_ports(u)[0].stream);
        feed->dflow = crude_feed;
        feed->flow = crude_feed;
    }
    bh::network_evaluate();
}

void BM_NetworkEvaluate(benchmark::State& state) {
    fresh_refinery(90000);
    for (auto _ : state) benchmark::DoNotOptimize(bh::network_evaluate());
}
BENCHMARK(BM_NetworkEvaluate);

// A year at Normal speed: 175200 steps.
void BM_SimulatedYear(benchmark::State& state) {
    const double feed = static_cast<double>(state.range(0));
    const std::int64_t steps = bh::batch_steps_for_days(365, bh::SPEED_NORMAL);
    for (auto _ : state) {
        state.PauseTiming();
        fresh_refinery(feed);
        state.ResumeTiming();
        bh::batch_run_steps(steps);
    }
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_SimulatedYear)->Arg(0)->Arg(90000)->Unit(benchmark::kMillisecond);

// The same year with crude running, with the hourly history sampler (1) and
// without it (0): what the history costs a batch run.
void BM_SimulatedYearHistory(benchmark::State& state) {
    const std::int64_t steps = bh::batch_steps_for_days(365, bh::SPEED_NORMAL);
    bh::history_set_sampling(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        fresh_refinery(90000);
        state.ResumeTiming();
        bh::batch_run_steps(steps);
    }
    state.counters["hourly"] = static_cast<double>(bh::history().hourly().size());
    bh::history_set_sampling(true);
}
BENCHMARK(BM_SimulatedYearHistory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One tick at Max speed: the fixed count of steps, crude running.
void BM_MaxSpeedTick(benchmark::State& state) {
    fresh_refinery(90000);
    bh::sim_clock().steps_per_tick = bh::MAX_STEPS_PER_TICK;
    for (auto _ : state) bh::clock_tick();
    state.counters["steps"] = bh::MAX_STEPS_PER_TICK;
}
BENCHMARK(BM_MaxSpeedTick)->Unit(benchmark::kMillisecond);

}  // namespace
