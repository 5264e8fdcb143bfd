#include "base/random.h"

namespace bh {

namespace {
std::uint32_t g_state = 1;
}

void random_seed(std::uint32_t seed) { g_state = seed; }

int random15() {
    // A linear congruential generator; the upper bits are the good ones.
    g_state = g_state * 1103515245u + 12345u;
    return static_cast<int>((g_state >> 16) & 0x7FFF);
}

}  // namespace bh
