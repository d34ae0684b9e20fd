/*
 * Checks the value of an animation curve at, between and beyond its keys, and how its list of keys
 * is kept. Curves come from the two factory functions, from explicit keys with tangents, or from
 * AddKey one at a time, and are then read through Evaluate. Expected values are worked out by hand
 * from the interpolation formulas.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/animation/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurve, EaseInOutFollowsTheSmoothstepOfItsEnds) {
    // 2 + 6 (3u^2 - 2u^3) with u = t / 3
    AnimationCurve c = AnimationCurve::EaseInOut(0.0f, 2.0f, 3.0f, 8.0f);
    // At t = 1, u is 1/3 and the polynomial gives 3/9 - 2/27 = 7/27.
    struct Case {
        float t, expected;
    } cases[] = {
        {0.0f, 2.0f}, {1.0f, 2.0f + 6.0f * 7.0f / 27.0f}, {1.5f, 5.0f}, {2.0f, 2.0f + 6.0f * 20.0f / 27.0f}, {3.0f, 8.0f},
    };
    for (const Case& k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.expected, 1e-5f) << "t=" << k.t;
}

TEST(AnimationCurve, HoldsItsEndValuesOutsideTheKeys) {
    AnimationCurve c = AnimationCurve::EaseInOut(1.0f, -4.0f, 2.0f, 4.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(-10.0f), -4.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.99f), -4.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(2.5f), 4.0f);
    // A time that is not a number gives the first key's value instead of spreading through the
    // result.
    EXPECT_FLOAT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), -4.0f);
}

TEST(AnimationCurve, LinearIsAStraightLine) {
    AnimationCurve c = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 10.0f);
    EXPECT_NEAR(c.Evaluate(0.5f), 2.5f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(1.0f), 5.0f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(1.9f), 9.5f, 1e-5f);
    // A line of no duration jumps to its end value.
    AnimationCurve step = AnimationCurve::Linear(1.0f, 0.0f, 1.0f, 3.0f);
    // Both ends share one time, so a single key remains and its value holds everywhere.
    ASSERT_EQ(step.length(), 1);
    EXPECT_FLOAT_EQ(step.Evaluate(0.0f), 3.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(5.0f), 3.0f);
}

TEST(AnimationCurve, TangentsShapeTheSegment) {
    // Hermite: h10 * dt * m0 + h01 * v1 at u = 0.5 is 0.125 * 2 + 0.5 * 1.
    AnimationCurve c({Keyframe{0.0f, 0.0f, 0.0f, 2.0f}, Keyframe{1.0f, 1.0f, 0.0f, 0.0f}});
    EXPECT_NEAR(c.Evaluate(0.5f), 0.75f, 1e-6f);
    // An infinite tangent makes a step that holds the left key's value.
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve s({Keyframe{0.0f, 1.0f, 0.0f, inf}, Keyframe{1.0f, 5.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(s.Evaluate(0.99f), 1.0f);
    // The step ends exactly at the right key, whose own value counts from there on.
    EXPECT_FLOAT_EQ(s.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, KeysStaySortedAndUnique) {
    AnimationCurve c;
    // A curve without keys evaluates to 0.
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 0.0f);
    EXPECT_EQ(c.AddKey(2.0f, 20.0f), 0);
    // AddKey returns the index at which the key ends up after sorting, so the earlier time moves
    // to the front.
    EXPECT_EQ(c.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(c.AddKey(1.0f, 10.0f), 1);
    // A second key at an existing time is refused with -1, and the first value stays.
    EXPECT_EQ(c.AddKey(1.0f, 99.0f), -1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c.keys()[1].value, 10.0f);
    EXPECT_FLOAT_EQ(c.startTime(), 0.0f);
    EXPECT_FLOAT_EQ(c.endTime(), 2.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 10.0f);
}
