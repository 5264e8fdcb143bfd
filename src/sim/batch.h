// Running the refinery without a screen: the batch run's engine.
#pragma once

#include <cstdint>

namespace bh {

// The number of steps of `days` simulated days at `seconds_per_step`.
std::int64_t batch_steps_for_days(double days, std::int16_t seconds_per_step);
// Runs `steps` simulation steps on the loaded scenario (the clock's steps
// without the ticks between them).
void batch_run_steps(std::int64_t steps);

}  // namespace bh
