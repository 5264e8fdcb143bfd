#include "sim/batch.h"

#include <cmath>
#include <cstdint>

#include "sim/clock.h"

namespace bh {

std::int64_t batch_steps_for_days(double days, std::int16_t seconds_per_step) {
    if (seconds_per_step <= 0 || !(days > 0)) return 0;
    const double steps = std::floor(days * 86400.0 / seconds_per_step);
    // Beyond what a 64-bit count holds the answer is only "too many".
    if (!(steps < 9.0e18)) return INT64_MAX;
    return static_cast<std::int64_t>(steps);
}

void batch_run_steps(std::int64_t steps) {
    for (std::int64_t i = 0; i < steps; ++i) clock_step();
}

}  // namespace bh
