/*
 * Pins down the numbers returned by the engine's scalar, vector, quaternion, rectangle and colour
 * helpers. Most tests run a small table of cases through one function. Exact comparison is kept
 * mainly for results that must be identical, such as a snapped target or a fallback value, and
 * computed results get a tolerance. The rotation tests lean on each other: Euler angles build the
 * expected values for the look, interpolation and axis tests, so a fault in Euler can show up
 * there too.
 */
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using engine::Color;
using engine::Mathf;
using engine::Quat;
using engine::Quaternion;
using engine::Rect;
using engine::Vec3;
using engine::Vector2;
using engine::Vector3;

namespace {

// The tolerance applies to each component on its own, not to the distance between the vectors.
void ExpectVecNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// q and -q are the same rotation.
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected, float degrees = 1e-2f) {
    // Compares by the angle between the rotations, in degrees, so the sign of the quaternion does
    // not matter.
    EXPECT_LT(Quat::Angle(actual, expected), degrees)
        << "actual (" << actual.w << ", " << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

}  // namespace

// ---- Smooth-damp ----

// Steps worked from the formula: T = 0.3 gives w = 6.667, x = 0.1333, e = 1 / 1.14243.
TEST(SmoothDamp, FollowsTheWorkedStepsFromRest) {
    struct Step { float value, velocity; };
    const Step free[] = {{0.0795709f, 7.780729f}, {0.2947231f, 13.621441f}, {0.6104145f, 17.884925f}};
    const Step limited[] = {{0.0119356f, 1.167109f}, {0.0443034f, 2.052503f}, {0.0921715f, 2.724181f}};

    // u is both input and output: SmoothDamp reads the old velocity and writes the new one, so it
    // must be carried from step to step and reset before a new run.
    float c = 0.0f, u = 0.0f;
    for (const Step& step : free) {
        // First step by hand: d = 0 - 10 and w * d * 0.02 = -1.3333. The value is then 10 -
        // 11.3333 e = 0.07957, and the velocity is 6.667 * 1.3333 * e = 7.7807.
        c = Mathf::SmoothDamp(c, 10.0f, u, 0.3f, 0.02f);
        EXPECT_NEAR(c, step.value, 1e-5f);
        EXPECT_NEAR(u, step.velocity, 1e-4f);
    }
    // Speed limit 5: d is clamped to -1.5, so the first step is 1.5 - 1.7 e with u = 1.3333 e.
    c = 0.0f, u = 0.0f;
    for (const Step& step : limited) {
        // The limit of 1.5 on the distance is the speed limit times the smooth time, 5 * 0.3.
        c = Mathf::SmoothDamp(c, 10.0f, u, 0.3f, 0.02f, 5.0f);
        EXPECT_NEAR(c, step.value, 1e-5f);
        EXPECT_NEAR(u, step.velocity, 1e-4f);
    }
}

TEST(SmoothDamp, MovingDownMirrorsMovingUp) {
    float u = 0.0f;
    float c = Mathf::SmoothDamp(10.0f, 0.0f, u, 0.3f, 0.02f);
    EXPECT_NEAR(c, 10.0f - 0.0795709f, 1e-5f);
    EXPECT_NEAR(u, -7.780729f, 1e-4f);
}

TEST(SmoothDamp, StepThatPassesTheTargetSnapsAndStops) {
    struct Case { float current, target, velocity; };
    // In the first row d = -0.1 and the velocity adds (50 - 0.667) * 0.02 = 0.987, so the
    // unsnapped value would be 10 + 0.887 e, about 10.78. The result has to be the target itself
    // with the velocity cleared, or the next step would carry on past it.
    const Case cases[] = {
        {9.9f, 10.0f, 50.0f},     // rising fast past the target
        {-9.9f, -10.0f, -50.0f},  // falling fast past it
        {10.0f, 10.0f, 0.0f},     // already there
    };
    for (const Case& k : cases) {
        float u = k.velocity;
        float c = Mathf::SmoothDamp(k.current, k.target, u, 0.3f, 0.02f);
        EXPECT_EQ(c, k.target) << k.current;
        EXPECT_EQ(u, 0.0f) << k.current;
    }
}

TEST(SmoothDamp, ZeroSmoothTimeIsRaisedToATenThousandth) {
    float u0 = 0.0f, u1 = 0.0f;
    // A smooth time of zero would make w = 2 / T infinite. With T = 0.0001, w is 20000 and x is
    // 400, which leaves the value 0.000265 short of 10 after one step.
    float raised = Mathf::SmoothDamp(0.0f, 10.0f, u0, 0.0f, 0.02f);
    float small = Mathf::SmoothDamp(0.0f, 10.0f, u1, 0.0001f, 0.02f);
    EXPECT_NEAR(raised, 9.999735f, 1e-4f);
    EXPECT_EQ(raised, small);
    EXPECT_EQ(u0, u1);
    EXPECT_TRUE(std::isfinite(u0));
}

TEST(SmoothDamp, ConvergesAndNeverOvershoots) {
    float c = 0.0f, u = 0.0f;
    // 500 steps of 0.02 s make 10 s, more than thirty smooth times, so only rounding should
    // separate the value from the target at the end.
    for (int i = 0; i < 500; ++i) {
        c = Mathf::SmoothDamp(c, 10.0f, u, 0.3f, 0.02f);
        ASSERT_LE(c, 10.0f);
    }
    EXPECT_NEAR(c, 10.0f, 1e-3f);
}

TEST(SmoothDampAngle, Crosses350To10TheShortWay) {
    float u = 0.0f;
    // The short way from 350 to 10 is +20, twice the distance in the worked steps, and the formula
    // scales with distance. Floats near 350 are about 3e-5 apart, so the value gets a wider
    // tolerance than in the scalar test.
    float c = Mathf::SmoothDampAngle(350.0f, 10.0f, u, 0.3f, 0.02f);
    // The same as damping towards 370: upwards by twice the 0 -> 10 step.
    EXPECT_NEAR(c, 350.0f + 2.0f * 0.0795709f, 1e-4f);
    EXPECT_NEAR(u, 2.0f * 7.780729f, 1e-3f);

    // The result goes back in unwrapped while the target stays 10, so the short way has to be
    // found afresh from values above 360.
    for (int i = 0; i < 500; ++i) c = Mathf::SmoothDampAngle(c, 10.0f, u, 0.3f, 0.02f);
    EXPECT_NEAR(Mathf::DeltaAngle(c, 10.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(c, 370.0f, 1e-3f);  // the value keeps counting past 360; callers wrap if they need to
}

TEST(Vec3SmoothDamp, AppliesTheScalarRuleOnEachAxis) {
    Vector3 velocity{0.0f, 0.0f, 0.0f};
    // The axes start below, above and close to their targets, so a step that mixed them would
    // disturb at least one result.
    Vector3 result = Vec3::SmoothDamp({0, 10, 9.9f}, {10, 0, 10}, velocity, 0.3f, 0.02f);
    EXPECT_NEAR(result.x, 0.0795709f, 1e-5f);
    EXPECT_NEAR(result.y, 10.0f - 0.0795709f, 1e-5f);
    EXPECT_NEAR(velocity.x, 7.780729f, 1e-4f);
    EXPECT_NEAR(velocity.y, -7.780729f, 1e-4f);

    float uz = 0.0f;
    // Exact equality: the z axis must go through the same arithmetic as the scalar function, not
    // merely come close.
    EXPECT_EQ(result.z, Mathf::SmoothDamp(9.9f, 10.0f, uz, 0.3f, 0.02f));
    EXPECT_EQ(velocity.z, uz);
}

// ---- Angles ----

TEST(DeltaAngle, GivesTheShortestSignedDifference) {
    struct Case { float current, target, expected; };
    // Results lie above -180 and up to 180 inclusive, so a half turn comes out as +180 whichever
    // way it is given: 0 to -180 and 0 to 540 both yield 180. One degree more, 181, becomes -179.
    const Case cases[] = {
        {0, 90, 90},   {90, 0, -90},  {350, 10, 20},   {10, 350, -20}, {0, 180, 180},
        {0, -180, 180}, {0, 540, 180}, {720, 30, 30},  {0, 181, -179}, {-170, 170, -20},
        {45, 45, 0},
    };
    for (const Case& k : cases) {
        EXPECT_NEAR(Mathf::DeltaAngle(k.current, k.target), k.expected, 1e-4f) << k.current << " -> " << k.target;
    }
}

TEST(AngleHelpers, LerpAndMoveGoTheShortWayRound) {
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    // The difference is -20 and t = 2 counts as 1, giving 10 - 20 = -10. The result is not wrapped
    // to 350.
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 2.0f), -10.0f, 1e-4f);  // t clamped
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    // The step of 50 exceeds the difference of 20, so the target comes back as it was passed in:
    // 10, not 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 50), 10.0f, 1e-4f);
}

// ---- Rounding ----

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case { float value, expected; };
    // Rounding halves away from zero would turn 2.5 into 3 and fail. 1000000.5 is exactly
    // representable as a float, so it is a true half. For -0.5 a negative zero would also pass, as
    // it compares equal to 0.
    const Case cases[] = {
        {2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4}, {0.5f, 0}, {1.5f, 2}, {-0.5f, 0},
        {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {-2.4f, -2}, {7.0f, 7}, {1000000.5f, 1000000},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(Mathf::Round(k.value), k.expected) << k.value;
        EXPECT_EQ(Mathf::RoundToInt(k.value), static_cast<int>(k.expected)) << k.value;
    }
}

TEST(Rounding, ConversionsTruncateFloorAndCeil) {
    struct Case { float value; int trunc, floor, ceil; };
    // Negative values tell the three apart: -2.9 truncates to -2, floors to -3 and has the ceiling
    // -2.
    const Case cases[] = {
        {2.9f, 2, 2, 3}, {-2.9f, -2, -3, -2}, {0.99f, 0, 0, 1}, {-0.1f, 0, -1, 0}, {5.0f, 5, 5, 5},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(Mathf::TruncToInt(k.value), k.trunc) << k.value;
        EXPECT_EQ(Mathf::FloorToInt(k.value), k.floor) << k.value;
        EXPECT_EQ(Mathf::CeilToInt(k.value), k.ceil) << k.value;
    }
}

TEST(Rounding, OutOfRangeValuesSaturateInsteadOfOverflowing) {
    // Converting an out-of-range float to int is undefined behaviour in C++, so the helpers have
    // to limit the value before the cast. NaN has no nearest int and is defined here as 0.
    EXPECT_EQ(Mathf::TruncToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(-1e20f), INT_MIN);
    EXPECT_EQ(Mathf::FloorToInt(Mathf::Infinity), INT_MAX);
    EXPECT_EQ(Mathf::CeilToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

// ---- Scalar helpers ----

TEST(Repeat, WrapsIntoZeroToLength) {
    struct Case { float t, length, expected; };
    // The lower end is included and the upper one is not: 360 wraps to 0. Negative input counts
    // back from the end, so -10 gives 350, where a plain remainder would give -10.
    const Case cases[] = {
        {370, 360, 10}, {-10, 360, 350}, {360, 360, 0}, {0, 360, 0}, {5.5f, 2, 1.5f}, {-0.5f, 2, 1.5f},
        {3, 0, 0},  // no length: nothing to wrap into
        {3, -2, 0},
    };
    for (const Case& k : cases) {
        EXPECT_NEAR(Mathf::Repeat(k.t, k.length), k.expected, 1e-5f) << k.t << " in " << k.length;
    }
}

TEST(InverseLerp, ClampsAndTreatsEqualBoundsAsZero) {
    struct Case { float a, b, value, expected; };
    // The bounds may be reversed: for 10..0 and 2.5 the result is (2.5 - 10) / (0 - 10) = 0.75.
    // Equal bounds would divide by zero and give 0 instead, even when the value lies outside them.
    const Case cases[] = {
        {0, 10, 5, 0.5f}, {5, 5, 5, 0}, {5, 5, 7, 0}, {0, 10, -5, 0}, {0, 10, 15, 1}, {10, 0, 2.5f, 0.75f},
    };
    for (const Case& k : cases) {
        EXPECT_FLOAT_EQ(Mathf::InverseLerp(k.a, k.b, k.value), k.expected) << k.a << ".." << k.b << " " << k.value;
    }
}

TEST(ScalarHelpers, LerpClampMoveAndPingPong) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 0.5f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_EQ(Mathf::Clamp(-1, 0, 5), 0);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(1.2f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    // The value climbs to 2 and falls back over a period of 4, so 3 maps to 4 - 3 = 1, and 5 is
    // already 1 into the next climb.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(5, 2), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(1.5f, 2), 1.5f);
    // Zero counts as positive, so Sign gives no zero here.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.5f), -1.0f);
    // Around 1.0 floats are about 1.2e-7 apart, so the second argument is the very next float.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

// ---- Vectors ----

TEST(Vec3, DefaultConstructedVectorsAndRotationsAreAtRest) {
    // Code that declares a vector or rotation without values can rely on zero and identity.
    Vector3 v;
    Quaternion q;
    EXPECT_EQ(v, Vec3::zero);
    EXPECT_EQ(q, Quat::identity);
}

TEST(Vec3, NormalizingAZeroOrTinyVectorGivesZero) {
    // The last vector has length 1.7e-6, which is not zero but still falls below the cut-off.
    // Dividing by such a length would blow rounding noise up into a direction.
    const Vector3 cases[] = {{0, 0, 0}, {1e-7f, 0, 0}, {1e-6f, -1e-6f, 1e-6f}};
    for (const Vector3& v : cases) EXPECT_EQ(Vec3::Normalized(v), Vec3::zero);
    ExpectVecNear(Vec3::Normalized({3, 0, 4}), {0.6f, 0, 0.8f});
}

TEST(Vec3, AnglesProjectionsAndMoves) {
    EXPECT_NEAR(Vec3::Angle(Vec3::forward, Vec3::right), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec3::Angle(Vec3::forward, Vec3::back), 180.0f, 1e-4f);
    // The angle to a zero vector has no meaning; 0 is returned instead of a NaN.
    EXPECT_EQ(Vec3::Angle(Vec3::zero, Vec3::right), 0.0f);
    // Seen along the given axis, turning from forward to right is positive. This matches the Euler
    // tests, where a yaw of +90 takes forward to right.
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward, Vec3::right, Vec3::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward, Vec3::left, Vec3::up), -90.0f, 1e-4f);

    // The axis need not have unit length: 15 / 25 * 5 = 3, so the 5 cancels out. A zero axis would
    // make that division 0 / 0, hence the separate check for it.
    ExpectVecNear(Vec3::Project({2, 3, 4}, {0, 5, 0}), {0, 3, 0});
    ExpectVecNear(Vec3::ProjectOnPlane({2, 3, 4}, {0, 5, 0}), {2, 0, 4});
    EXPECT_EQ(Vec3::Project({2, 3, 4}, Vec3::zero), Vec3::zero);

    ExpectVecNear(Vec3::ClampMagnitude({0, 0, 10}, 2), {0, 0, 2});
    ExpectVecNear(Vec3::ClampMagnitude({0, 1, 0}, 2), {0, 1, 0});
    ExpectVecNear(Vec3::MoveTowards({0, 0, 0}, {0, 0, 10}, 4), {0, 0, 4});
    // The remaining distance of 3 is shorter than the step of 4, so the move ends on the target
    // instead of passing it.
    ExpectVecNear(Vec3::MoveTowards({0, 0, 0}, {0, 0, 3}, 4), {0, 0, 3});
    ExpectVecNear(Vec3::Lerp({0, 0, 0}, {2, 4, 6}, 2.0f), {2, 4, 6});
    ExpectVecNear(Vec3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, 1.5f), {3, 6, 9});
    ExpectVecNear(Vec3::Scale({1, 2, 3}, {2, 3, 4}), {2, 6, 12});
    EXPECT_FLOAT_EQ(Vec3::Distance({1, 0, 0}, {4, 4, 0}), 5.0f);
    ExpectVecNear(Vec3::Cross(Vec3::up, Vec3::forward), Vec3::right);
}

// ---- Euler angles ----

TEST(Euler, AppliesZThenXThenY) {
    struct Case { Vector3 angles, input, expected; };
    const Case cases[] = {
        {{0, 90, 0}, Vec3::forward, Vec3::right},
        {{90, 0, 0}, Vec3::forward, Vec3::down},
        {{0, 0, 90}, Vec3::right, Vec3::up},
        // z first takes right to up, x then takes up to forward, y then takes forward to right;
        // x, y, z in that order would give back instead.
        {{90, 90, 90}, Vec3::right, Vec3::right},
        // x before y: up -> forward -> right (y before x would give forward).
        {{90, 90, 0}, Vec3::up, Vec3::right},
    };
    for (const Case& k : cases) {
        ExpectVecNear(Quat::Euler(k.angles) * k.input, k.expected);
    }
    Vector3 v{0.3f, -1.2f, 2.0f};
    // The innermost factor acts first: 40 degrees about z, then 25 about x, then -70 about y.
    // Quaternion products apply from right to left, so swapping factors changes the result.
    Vector3 byParts = Quat::AngleAxis(-70, Vec3::up) * (Quat::AngleAxis(25, Vec3::right) * (Quat::AngleAxis(40, Vec3::forward) * v));
    ExpectVecNear(Quat::Euler(25, -70, 40) * v, byParts);
}

TEST(Euler, ReadsBackAnglesInZeroTo360) {
    struct Case { Vector3 angles, expected; };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{45, 370, 0}, {45, 10, 0}},
        {{80, 200, 300}, {80, 200, 300}},
        {{0, 359.5f, 0}, {0, 359.5f, 0}},
        {{-89, 45, 10}, {271, 45, 10}},
        {{30, 0, -720}, {30, 0, 0}},
        {{0, 0, 180}, {0, 0, 180}},
    };
    // These pitches all lie within 90 degrees of level, so the same triple comes back, wrapped
    // into range: -89 reads as 271 and 370 as 10.
    for (const Case& k : cases) {
        Vector3 read = Quat::EulerAngles(Quat::Euler(k.angles));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(read[i], 0.0f);
            EXPECT_LT(read[i], 360.0f);
            // 359.99997 is as good as 0: compare round the circle.
            EXPECT_NEAR(Mathf::DeltaAngle(read[i], k.expected[i]), 0.0f, 2e-3f) << "axis " << i << " of " << read[i];
        }
        // Checked as a rotation too, in case three angles that each look close do not add up to
        // the same turn.
        ExpectSameRotation(Quat::Euler(read), Quat::Euler(k.angles));
    }
}

TEST(Euler, PitchBeyond90ReadsAnEquivalentTriple) {
    const Vector3 cases[] = {{100, 0, 0}, {170, 30, 60}, {-135, 250, 10}, {200, 200, 200}};
    for (const Vector3& angles : cases) {
        Quaternion q = Quat::Euler(angles);
        Vector3 read = Quat::EulerAngles(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(read[i], 0.0f);
            EXPECT_LT(read[i], 360.0f);
        }
        // A pitch past 90 is read as its mirror with yaw and roll turned by 180: (100, 0, 0) is
        // the same rotation as (80, 180, 180). Code that reads the angles back must therefore not
        // expect the triple it set.
        EXPECT_TRUE(read.x <= 90.0f || read.x >= 270.0f) << read.x;
        ExpectSameRotation(Quat::Euler(read), q);
    }
}

TEST(Euler, StraightUpOrDownPutsTheTurnInY) {
    struct Case { Vector3 angles; float x; };
    // At a pitch of 90 yaw and roll turn about the same line, so only their combination can be
    // recovered: (90, 30, 20) is a yaw of 30 - 20 = 10. At -90 they add up instead, and (-90, 30,
    // 20) is a yaw of 50.
    const Case cases[] = {
        {{90, 30, 0}, 90}, {{90, 30, 20}, 90}, {{-90, 30, 20}, 270}, {{90, 0, 45}, 90}, {{-90, 200, 0}, 270},
    };
    for (const Case& k : cases) {
        Quaternion q = Quat::Euler(k.angles);
        Vector3 read = Quat::EulerAngles(q);
        EXPECT_NEAR(read.x, k.x, 1e-2f);
        // Exact, because the roll is set to zero here and not computed.
        EXPECT_EQ(read.z, 0.0f);
        ExpectSameRotation(Quat::Euler(read), q, 2e-2f);
    }
    EXPECT_NEAR(Quat::EulerAngles(Quat::Euler(90, 30, 0)).y, 30.0f, 1e-2f);
}

TEST(Euler, NearlyStraightUpStillRoundTrips) {
    const Vector3 cases[] = {{89.9f, 30, 20}, {-89.99f, 120, 50}, {89.999f, 10, 5}};
    for (const Vector3& angles : cases) {
        Quaternion q = Quat::Euler(angles);
        // Compares rotations and not angles: this close to the pole, small errors can shift a lot
        // between yaw and roll while the rotation barely changes.
        ExpectSameRotation(Quat::Euler(Quat::EulerAngles(q)), q, 2e-2f);
    }
}

// The car's flip test reads pitch and roll from here: the numbers must be EulerAngles' own.
TEST(Euler, PitchAndRollAreTheSameNumbersAsEulerAngles) {
    const Vector3 cases[] = {{0, 0, 0},     {10, 20, 30},    {75, 200, -15}, {-80, 45, 300},  {90, 30, 20},
                             {-90, 120, 0}, {89.999f, 10, 5}, {179, -33, 71}, {5, 359.5f, 250}, {320.5f, 0, 69.9f}};
    for (const Vector3& angles : cases) {
        const Quaternion q = Quat::Euler(angles);
        const Vector3 full = Quat::EulerAngles(q);
        const Vector3 pr = Quat::PitchAndRoll(q);
        // Exact equality on purpose, including at the poles and just beside them, where the two
        // functions must switch to the special reading at the same point.
        EXPECT_EQ(pr.x, full.x) << angles.x << " " << angles.y << " " << angles.z;
        EXPECT_EQ(pr.z, full.z) << angles.x << " " << angles.y << " " << angles.z;
        // The y slot does not hold the yaw; it stays 0.
        EXPECT_EQ(pr.y, 0.0f);
    }
    // Unnormalised input is read like EulerAngles reads it.
    const Quaternion scaled = Quat::Euler(40, 70, 100) * 3.0f;
    EXPECT_EQ(Quat::PitchAndRoll(scaled).x, Quat::EulerAngles(scaled).x);
    EXPECT_EQ(Quat::PitchAndRoll(scaled).z, Quat::EulerAngles(scaled).z);
}

// ---- Rotations ----

TEST(LookRotation, TurnsForwardToTheDirectionWithUpKept) {
    struct Case { Vector3 forward, up; Quaternion expected; };
    // The first two rows differ only in the length of forward, which must not matter. In the last
    // row up points right, which leaves forward alone and gives a pure roll of -90.
    const Case cases[] = {
        {{0, 0, 1}, Vec3::up, Quat::identity},
        {{0, 0, 5}, Vec3::up, Quat::identity},
        {{1, 0, 0}, Vec3::up, Quat::Euler(0, 90, 0)},
        {{0, 0, -1}, Vec3::up, Quat::Euler(0, 180, 0)},
        {{-1, 0, 0}, Vec3::up, Quat::Euler(0, 270, 0)},
        {{1, 0, 0}, {0.5f, 1, 0}, Quat::Euler(0, 90, 0)},  // up need not be square to forward
        {{0, -1, 0}, Vec3::forward, Quat::Euler(90, 0, 0)},
        {{0, 0, 1}, Vec3::right, Quat::Euler(0, 0, -90)},
    };
    for (const Case& k : cases) {
        ExpectSameRotation(Quat::LookRotation(k.forward, k.up), k.expected);
    }
}

TEST(LookRotation, KeepsTheRightAxisLevel) {
    Vector3 direction = Vec3::Normalized({1, 1, 1});
    Quaternion q = Quat::LookRotation(direction);
    ExpectVecNear(q * Vec3::forward, direction);
    // A level right axis means no roll, and the next check excludes the upside-down solution,
    // which has a level right axis too.
    EXPECT_NEAR((q * Vec3::right).y, 0.0f, 1e-5f);
    EXPECT_GT((q * Vec3::up).y, 0.0f);
    // x and z are equal in the direction, so the yaw is 45 degrees.
    EXPECT_NEAR(Quat::EulerAngles(q).y, 45.0f, 1e-3f);
}

TEST(LookRotation, DegenerateInputsStayValid) {
    EXPECT_EQ(Quat::LookRotation(Vec3::zero), Quat::identity);
    // With forward along up, their cross product is zero and gives no right axis. The test demands
    // a finite unit rotation that faces forward, and leaves the roll open.
    const Vector3 parallel[] = {Vec3::up, Vec3::down, {0, 3, 0}};
    for (const Vector3& forward : parallel) {
        Quaternion q = Quat::LookRotation(forward, Vec3::up);
        ASSERT_TRUE(IsFinite(q));
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        ExpectVecNear(q * Vec3::forward, Vec3::Normalized(forward));
    }
    Quaternion zeroUp = Quat::LookRotation(Vec3::right, Vec3::zero);
    ASSERT_TRUE(IsFinite(zeroUp));
    ExpectVecNear(zeroUp * Vec3::forward, Vec3::right);
}

TEST(Quat, InterpolationAndTurningTowards) {
    Quaternion a = Quat::identity;
    Quaternion b = Quat::Euler(0, 90, 0);
    ExpectSameRotation(Quat::Slerp(a, b, 0.5f), Quat::Euler(0, 45, 0));
    ExpectSameRotation(Quat::Slerp(a, b, 2.0f), b);
    // Unclamped, t = 2 carries on past b to twice its 90 degrees.
    ExpectSameRotation(Quat::SlerpUnclamped(a, b, 2.0f), Quat::Euler(0, 180, 0));
    ExpectSameRotation(Quat::Lerp(a, b, 0.5f), Quat::Euler(0, 45, 0));
    // -b is the same rotation: both still take the short way.
    ExpectSameRotation(Quat::Slerp(a, -b, 0.5f), Quat::Euler(0, 45, 0));
    // Not constant speed: a quarter of the way is (0.75 + 0.25 cos 45, 0.25 sin 45 y), 21.58 degrees.
    float quarter = 2.0f * std::atan2(0.25f * std::sin(45.0f * Mathf::Deg2Rad),
                                      0.75f + 0.25f * std::cos(45.0f * Mathf::Deg2Rad)) * Mathf::Rad2Deg;
    // Slerp would give 22.5 degrees at this point, so the check tells the two apart. At t = 0.5
    // they agree and could not.
    ExpectSameRotation(Quat::Lerp(a, b, 0.25f), Quat::Euler(0, quarter, 0));
    ExpectSameRotation(Quat::Lerp(a, -b, 0.25f), Quat::Euler(0, quarter, 0));
    ExpectSameRotation(Quat::Lerp(a, b, 3.0f), b);
    // Equal ends have no angle between them, and the usual slerp weights would divide by the sine
    // of zero.
    ExpectSameRotation(Quat::Slerp(b, b, 0.3f), b);

    EXPECT_NEAR(Quat::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(b, -b), 0.0f, 1e-3f);
    ExpectSameRotation(Quat::RotateTowards(a, b, 30), Quat::Euler(0, 30, 0));
    ExpectSameRotation(Quat::RotateTowards(a, b, 200), b);
    ExpectSameRotation(Quat::Inverse(b) * b, Quat::identity);
    ExpectVecNear(Quat::Rotate(b, Vec3::forward), Vec3::right);
    // The dot product of two unit quaternions is the cosine of half the angle between them: 90
    // degrees gives cos 45.
    EXPECT_NEAR(Quat::Dot(a, b), std::cos(45.0f * Mathf::Deg2Rad), 1e-6f);
}

TEST(Quat, AxisAndDirectionBuilders) {
    // The axis has length 2 and must be normalised first, or the result would not be a unit
    // quaternion.
    ExpectSameRotation(Quat::AngleAxis(90, {0, 2, 0}), Quat::Euler(0, 90, 0));
    EXPECT_EQ(Quat::AngleAxis(90, Vec3::zero), Quat::identity);

    struct Case { Vector3 from, to; };
    // The opposite pairs are the hard ones: their cross product is zero although a half turn is
    // needed, and any axis at right angles will do. So the test checks where the vector ends up
    // and not which rotation was chosen.
    const Case cases[] = {
        {Vec3::forward, Vec3::right}, {{0, 0, 3}, {0, 2, 2}}, {Vec3::forward, Vec3::back},
        {Vec3::right, Vec3::left},    {Vec3::up, Vec3::up},   {{1, 2, 3}, {-1, -2, -3}},
    };
    for (const Case& k : cases) {
        Quaternion q = Quat::FromToRotation(k.from, k.to);
        ASSERT_TRUE(IsFinite(q));
        // Both sides are normalised because a rotation keeps length, while {0, 0, 3} and {0, 2, 2}
        // differ in theirs.
        ExpectVecNear(q * Vec3::Normalized(k.from), Vec3::Normalized(k.to));
    }
    EXPECT_EQ(Quat::FromToRotation(Vec3::zero, Vec3::up), Quat::identity);
    EXPECT_EQ(Quat::Normalize(Quaternion(0, 0, 0, 0)), Quat::identity);
    // The constructor takes w first, so this is identity scaled by 2.
    ExpectSameRotation(Quat::Normalize(Quaternion(2, 0, 0, 0)), Quat::identity);
}

// ---- Rect and Color ----

TEST(Rect, EdgesContainmentAndOverlap) {
    Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.xMax(), 40.0f);
    EXPECT_EQ(r.yMax(), 60.0f);
    EXPECT_EQ(r.center(), Vector2(25, 40));

    struct Case { Vector2 point; bool inside; };
    // The minimum edges belong to the rectangle and the maximum edges do not, so a point on the
    // border between two adjoining rectangles lies in just one of them.
    const Case cases[] = {
        {{10, 20}, true}, {{39.9f, 59.9f}, true}, {{40, 30}, false}, {{20, 60}, false}, {{9.9f, 30}, false},
    };
    for (const Case& k : cases) EXPECT_EQ(r.Contains(k.point), k.inside) << k.point.x << ", " << k.point.y;

    EXPECT_TRUE(r.Overlaps({30, 50, 20, 20}));
    EXPECT_FALSE(r.Overlaps({40, 20, 10, 10}));  // only touching
    // Here r lies wholly inside the other rectangle, so no edges cross and the overlap must still
    // be found.
    EXPECT_TRUE(r.Overlaps({0, 0, 100, 100}));
}

TEST(Color, ArithmeticAndLerp) {
    Color tint{0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_EQ(Color::white * tint, tint);
    EXPECT_EQ(tint * 2.0f, (Color{1, 1, 1, 1}));
    EXPECT_EQ(2.0f * tint, Color::white);
    // Addition works on all four channels without clamping, so two opaque colours add up to an
    // alpha of 2.
    EXPECT_EQ(Color::red + Color::green, (Color{1, 1, 0, 2}));
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
    // t is clamped to 1; otherwise the channels would run up to 3.
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 3.0f), Color::white);
    EXPECT_EQ(Color::clear.a, 0.0f);
    // Leaving out the fourth value gives an opaque colour.
    EXPECT_EQ((Color{0.2f, 0.3f, 0.4f}).a, 1.0f);
}
