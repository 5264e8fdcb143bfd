/*
 * Checks that the random generator repeats its sequence for a given seed, stays between 0 and
 * RANDOM_MAX, and divides its values evenly about the middle.
 */
#include "base/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace bh {
namespace {

std::vector<int> draw(std::uint32_t seed, int n) {
    random_seed(seed);
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(random15());
    return v;
}

TEST(Random, TheSameSeedGivesTheSameValuesInRange) {
    const std::vector<int> a = draw(1234, 1000);
    EXPECT_EQ(a, draw(1234, 1000));
    EXPECT_NE(a, draw(1235, 1000));
    std::set<int> distinct(a.begin(), a.end());
    EXPECT_GT(distinct.size(), 900u);
    for (int v : a) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, RANDOM_MAX);
    }
}

TEST(Random, ReachesBothEndsOfItsRangeEvenly) {
    random_seed(7);
    int low = 0, high = 0;
    // The split at 16384 halves 32768 possible values, so each side expects 50000 draws, give or
    // take 1500.
    for (int i = 0; i < 100000; ++i) (random15() < 16384 ? low : high)++;
    EXPECT_NEAR(low, 50000, 1500);
    EXPECT_NEAR(high, 50000, 1500);
}

}  // namespace
}  // namespace bh
