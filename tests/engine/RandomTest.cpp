/*
 * Checks the seeded random source through its static interface: the same seed must repeat a
 * sequence, and draws must stay in range and spread over it. The generator's state is shared, so
 * each test calls InitState before its first draw. The integer and float range checks run once per
 * listed pair, and those pairs include equal and reversed bounds.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/runtime/Random.h"
#include "tests/support/ParamName.h"

using engine::Random;

namespace {

std::vector<float> Draw(int seed, int n) {
    Random::InitState(seed);
    std::vector<float> out;
    // Even steps draw an integer and odd steps a float, so a repeat has to match across both kinds
    // of draw. Integers below 1000 convert to float exactly, so no difference is lost.
    for (int i = 0; i < n; ++i) out.push_back(i % 2 ? Random::value() : static_cast<float>(Random::Range(0, 1000)));
    return out;
}

TEST(Random, InitStateRepeatsTheSequence) {
    EXPECT_EQ(Draw(42, 100), Draw(42, 100));
    EXPECT_EQ(Draw(-7, 50), Draw(-7, 50));
    EXPECT_NE(Draw(42, 100), Draw(43, 100));
    EXPECT_NE(Draw(0, 100), Draw(1, 100));
}

struct IntRange {
    int min, max;
};

class RandomIntRange : public testing::TestWithParam<IntRange> {};

TEST_P(RandomIntRange, StaysInsideAndExcludesTheUpperBound) {
    auto [lo, hi] = GetParam();
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        int v = Random::Range(lo, hi);
        // An empty or reversed range gives the lower argument: {5, 5} yields 5 and {9, 2} yields
        // 9.
        if (hi <= lo) {
            ASSERT_EQ(v, lo);
            continue;
        }
        ASSERT_GE(v, lo);
        ASSERT_LT(v, hi);
        seen.insert(v);
    }
    // Widened before subtracting, because the full int range spans 4294967295 and would overflow
    // int. Coverage is asked only of spans up to 10, where 5000 draws make a missed value
    // practically impossible.
    if (hi > lo && static_cast<long long>(hi) - lo <= 10) {
        EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(hi) - lo);  // each value turns up
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRange,
                         testing::Values(IntRange{0, 1}, IntRange{0, 2}, IntRange{-3, 3}, IntRange{5, 5},
                                         IntRange{9, 2}, IntRange{0, 10}, IntRange{-2147483647 - 1, 2147483647},
                                         IntRange{2147483646, 2147483647}),
                         [](const testing::TestParamInfo<IntRange>& info) {
                             // gtest takes only letters, digits and underscores in these names,
                             // and they must be unique within the suite.
                             const auto& r = info.param;
                             return testsupport::ParamName(r.min) + "_to_" + testsupport::ParamName(r.max);
                         });

struct FloatRange {
    float min, max;
};

class RandomFloatRange : public testing::TestWithParam<FloatRange> {};

TEST_P(RandomFloatRange, StaysInside) {
    auto [a, b] = GetParam();
    // Bounds may come reversed, as in {5, -5}, so they are sorted for the checks while Range gets
    // them as given.
    float lo = std::min(a, b), hi = std::max(a, b);
    Random::InitState(11);
    // Each starts at the opposite end, so the draws themselves have to move them.
    float seenLo = hi, seenHi = lo;
    for (int i = 0; i < 200000; ++i) {
        float v = Random::Range(a, b);
        ASSERT_GE(v, lo) << i;
        ASSERT_LE(v, hi) << i;
        seenLo = std::min(seenLo, v);
        seenHi = std::max(seenHi, v);
    }
    // It covers the range, not a corner of it.
    EXPECT_LT(seenLo, lo + (hi - lo) * 0.01f + 1e-6f);
    // For {0, 1} some draw must exceed 0.99. For {3, 3} the one percent is zero, and the 1e-6
    // keeps the strict comparison true.
    EXPECT_GT(seenHi, hi - (hi - lo) * 0.01f - 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomFloatRange,
                         testing::Values(FloatRange{0.0f, 1.0f}, FloatRange{0.1f, 0.7f}, FloatRange{-1.3f, 2.9f},
                                         FloatRange{5.0f, -5.0f}, FloatRange{3.0f, 3.0f},
                                         FloatRange{1000.1f, 1000.3f}, FloatRange{-0.3f, -0.1f}),
                         [](const testing::TestParamInfo<FloatRange>& info) {
                             const auto& r = info.param;
                             return testsupport::ParamName(r.min) + "_to_" + testsupport::ParamName(r.max);
                         });

TEST(Random, ValueStaysInTheUnitRange) {
    Random::InitState(3);
    double sum = 0;
    for (int i = 0; i < 100000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    // The mean of 100000 uniform draws has a standard deviation near 0.0009, so 0.01 leaves wide
    // room.
    EXPECT_NEAR(sum / 100000, 0.5, 0.01);
}

}  // namespace
