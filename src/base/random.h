// The program's one random generator: 15-bit values, seedable, the same on
// every machine, so that a recording plays back alike everywhere.
#pragma once

#include <cstdint>

namespace bh {

inline constexpr int RANDOM_MAX = 32767;

void random_seed(std::uint32_t seed);
// Next value in 0..32767.
int random15();

}  // namespace bh
