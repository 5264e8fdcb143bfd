// How long the scenario's whole-store operations take.
#include "store/store.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <string>

#include "sim/scenario_file.h"
#include "sim/default_refinery.h"

namespace {

// Each pass after the first runs over the scenario the previous one left, so replacing it is part
// of the time.
void BM_NewScenario(benchmark::State& state) {
    for (auto _ : state) bh::new_scenario();
}
BENCHMARK(BM_NewScenario);

void BM_ScenarioBytes(benchmark::State& state) {
    bh::new_scenario();
    for (auto _ : state) benchmark::DoNotOptimize(bh::scenario_bytes());
}
BENCHMARK(BM_ScenarioBytes);

void BM_ImageCheck(benchmark::State& state) {
    bh::new_scenario();
    const std::string file = bh::scenario_bytes();
    // A view into the string's bytes past the offset, not a copy: the string must stay alive and
    // unchanged through the loop, and making it stays untimed.
    const std::span<const std::uint8_t> image(
        reinterpret_cast<const std::uint8_t*>(file.data()) + bh::SCENARIO_IMAGE_OFFSET,
        file.size() - bh::SCENARIO_IMAGE_OFFSET);
    for (auto _ : state) benchmark::DoNotOptimize(bh::scenario_image_check(image));
}
BENCHMARK(BM_ImageCheck);

}  // namespace
