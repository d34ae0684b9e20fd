/*
 * Checks each easing curve against its closed form at half time and against shared rules for the
 * ends. One table, kHalfWay, lists the kinds in the order of their stored numbers, and most tests
 * loop over it, so a new kind needs a row there. The rules are that a curve begins near the start
 * value, gives exactly start plus distance from the duration on, and treats odd times, durations
 * and kinds without failing.
 */
#include "engine/math/EaseCurve.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Ease;
using engine::EaseCurve;

namespace {

// A start other than 0 and a duration other than 1 reveal a curve that forgets to add the one or
// divide by the other.
constexpr float kStart = 2.0f;
constexpr float kDistance = 10.0f;
constexpr float kDuration = 2.0f;

struct HalfWay {
    EaseCurve kind;
    float fraction;  // of the distance covered at half the duration
};

// Closed forms of each curve at progress 0.5.
const HalfWay kHalfWay[] = {
    {EaseCurve::Linear, 0.5f},
    {EaseCurve::EaseInQuad, 0.25f},
    {EaseCurve::EaseOutQuad, 0.75f},
    {EaseCurve::EaseInOutQuad, 0.5f},
    {EaseCurve::EaseInCubic, 0.125f},
    {EaseCurve::EaseOutCubic, 0.875f},
    {EaseCurve::EaseInOutCubic, 0.5f},
    {EaseCurve::EaseInQuart, 0.0625f},
    {EaseCurve::EaseOutQuart, 0.9375f},
    {EaseCurve::EaseInOutQuart, 0.5f},
    {EaseCurve::EaseInQuint, 0.03125f},
    {EaseCurve::EaseOutQuint, 0.96875f},
    {EaseCurve::EaseInOutQuint, 0.5f},
    {EaseCurve::EaseInSine, 1.0f - std::sqrt(0.5f)},
    {EaseCurve::EaseOutSine, std::sqrt(0.5f)},
    {EaseCurve::EaseInOutSine, 0.5f},
    {EaseCurve::EaseInExpo, 0.03125f},   // 2^-5
    {EaseCurve::EaseOutExpo, 0.96875f},  // 1 - 2^-5
    {EaseCurve::EaseInOutExpo, 0.5f},
    {EaseCurve::EaseInCirc, 1.0f - std::sqrt(0.75f)},
    {EaseCurve::EaseOutCirc, std::sqrt(0.75f)},
    {EaseCurve::EaseInOutCirc, 0.5f},
    {EaseCurve::EaseOutBounce, 0.765625f},   // 7.5625 (0.5 - 1.5/2.75)^2 + 0.75
    {EaseCurve::EaseOutElastic, 1.015625f},  // 2^-5 sin(150 degrees) + 1: past the end, springing back
};

}  // namespace

TEST(EaseCurve, EveryKindIsListedWithItsStoredNumber) {
    ASSERT_EQ(std::size(kHalfWay), 24u);
    // The row index must equal the enum's number, so reordering the enum, which would change the
    // meaning of stored numbers, fails here.
    for (size_t i = 0; i < std::size(kHalfWay); ++i) EXPECT_EQ(static_cast<int>(kHalfWay[i].kind), static_cast<int>(i));
}

TEST(EaseCurve, StartsAtTheStartValue) {
    for (const HalfWay& k : kHalfWay) {
        // The tolerance is wide for the exponential curves: 2^(10(p - 1)) gives the table's 2^-5
        // at half way and 2^-10 at the start, which over a distance of 10 is 0.0098.
        EXPECT_NEAR(Ease(k.kind, kStart, kDistance, 0.0f, kDuration), kStart, 1e-2f) << static_cast<int>(k.kind);
    }
}

TEST(EaseCurve, HalfWayMatchesTheCurve) {
    for (const HalfWay& k : kHalfWay) {
        EXPECT_NEAR(Ease(k.kind, kStart, kDistance, kDuration / 2, kDuration), kStart + kDistance * k.fraction, 1e-4f)
            << static_cast<int>(k.kind);
    }
}

// The circular curves are steep at the end, so this has to be very close to it.
TEST(EaseCurve, ComesCloseToTheEndJustBeforeIt) {
    for (const HalfWay& k : kHalfWay) {
        // For 1 - sqrt(1 - p^2) at p = 0.999999 the gap is about sqrt(0.000002) = 0.0014, or 0.014
        // over the distance of 10, just within 0.02.
        EXPECT_NEAR(Ease(k.kind, kStart, kDistance, kDuration * 0.999999f, kDuration), kStart + kDistance, 0.02f)
            << static_cast<int>(k.kind);
    }
}

TEST(EaseCurve, HoldsTheEndValueAtAndPastTheDuration) {
    const float elapsed[] = {kDuration, kDuration + 0.001f, kDuration * 10};
    for (const HalfWay& k : kHalfWay) {
        for (float t : elapsed) {
            // Compared exactly: at the end the curve's own rounding must not show.
            EXPECT_EQ(Ease(k.kind, kStart, kDistance, t, kDuration), kStart + kDistance) << static_cast<int>(k.kind);
        }
        // A duration of zero or less counts as already over, even at elapsed 0, so there is no
        // division by zero to leak out.
        EXPECT_EQ(Ease(k.kind, kStart, kDistance, 0.0f, 0.0f), kStart + kDistance);
        EXPECT_EQ(Ease(k.kind, kStart, kDistance, 1.0f, -1.0f), kStart + kDistance);
    }
}

TEST(EaseCurve, NegativeDistanceEasesDownwards) {
    // 10 - 8 * 0.25 = 8, and for the cubic below 10 - 8 * 0.875 = 3.
    EXPECT_NEAR(Ease(EaseCurve::EaseInQuad, 10, -8, 1, 2), 8.0f, 1e-5f);
    EXPECT_NEAR(Ease(EaseCurve::EaseOutCubic, 10, -8, 1, 2), 3.0f, 1e-5f);
}

TEST(EaseCurve, NegativeElapsedReadsAsTheStart) {
    for (const HalfWay& k : kHalfWay) {
        // Unclamped, progress would be -2.5, and a circular curve would take the root of 1 - 6.25
        // and return NaN.
        float value = Ease(k.kind, kStart, kDistance, -5.0f, kDuration);
        EXPECT_TRUE(std::isfinite(value)) << static_cast<int>(k.kind);
        EXPECT_NEAR(value, kStart, 1e-2f) << static_cast<int>(k.kind);
    }
}

TEST(EaseCurve, AnUnknownKindEasesLinearly) {
    // 24 is the first number past the table. At 0.5 of 2 seconds the linear fallback has covered
    // 0.25 of the way.
    for (int stored : {24, 99, -1}) {
        auto kind = static_cast<EaseCurve>(stored);
        EXPECT_FLOAT_EQ(Ease(kind, kStart, kDistance, 0.5f, kDuration), kStart + kDistance * 0.25f) << stored;
        EXPECT_EQ(Ease(kind, kStart, kDistance, kDuration, kDuration), kStart + kDistance) << stored;
    }
}
