// One simulation step of the tanks: levels follow inflow less demanded
// outflow, tanks at their limits buy, sell or throttle, and the network is
// evaluated again when any flow changed.
#pragma once

#include <cstdint>

namespace bh {

// Moves every tank on by `seconds` of simulated time (a 16-bit count). Answers
// whether a flow changed (and so the network was evaluated).
bool flow_step(std::int16_t seconds);

}  // namespace bh
