/*
 * Checks the formulas for engine, gearbox, steering, drift and grip as plain calculations, without
 * a world or a car. The tests call CarDrive functions with fixed numbers and compare the results
 * with values worked out by hand, including the places where a curve is cut off or a division
 * could fail.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "vehicle/CarDrive.h"

namespace {

// The built-in engine figures.
constexpr float kMaxRpm = 6400, kMaxTorque = 664, kTorqueRpm = 4000, kMaxPower = 317000, kPowerRpm = 5000;

float Torque(float rpm) { return CarDrive::EngineTorque(rpm, kMaxRpm, kMaxTorque, kTorqueRpm, kMaxPower, kPowerRpm); }

// The rising part fits 664 x (1 - (1 - rpm / 4000)^2): at 2000 rpm that is 1 - 0.25 = 0.75 of the
// peak. At 5000 rpm, or 523.6 rad/s, 317000 W give about 605. Below 0 the parabola would turn
// negative, so it is cut to 0.
TEST(CarDriveTest, TorqueCurvePassesItsPeaks) {
    EXPECT_FLOAT_EQ(Torque(kTorqueRpm), kMaxTorque);
    // At the power speed the torque is the power over the angular speed.
    EXPECT_NEAR(Torque(kPowerRpm), kMaxPower / (kPowerRpm * 2 * 3.14159265f / 60), 0.05f);
    EXPECT_FLOAT_EQ(Torque(0), 0.0f);
    EXPECT_NEAR(Torque(2000), 0.75f * kMaxTorque, 0.01f);
    EXPECT_FLOAT_EQ(Torque(-100), 0.0f);
}

// The fade factor reaches 0 about 167 rpm above the maximum; at 200 above it would be -0.2, which
// must not become a braking torque. The maximum of 1e9 keeps the fade out of the comparison value.
TEST(CarDriveTest, TorqueFadesAboveMaximumRpm) {
    const float atMax = Torque(kMaxRpm);
    // The parabola value at maxRPM + 100 scaled by 1 - 0.006 x 100.
    const float parabola = CarDrive::EngineTorque(kMaxRpm + 100, 1e9f, kMaxTorque, kTorqueRpm, kMaxPower, kPowerRpm);
    EXPECT_NEAR(Torque(kMaxRpm + 100), parabola * 0.4f, 0.01f);
    EXPECT_GT(atMax, 0.0f);
    EXPECT_FLOAT_EQ(Torque(kMaxRpm + 200), 0.0f);  // the factor is negative there
}

// Equal speeds leave the falling part of the curve no width, which would mean a division by zero.
// The torque stays at its peak instead, and 6450 also takes this case through the fade.
TEST(CarDriveTest, TorqueWithEqualTorqueAndPowerSpeedsStaysFinite) {
    for (float rpm : {0.0f, 3999.0f, 4000.0f, 4500.0f, 6400.0f, 6450.0f}) {
        const float t = CarDrive::EngineTorque(rpm, kMaxRpm, kMaxTorque, 4000, kMaxPower, 4000);
        EXPECT_TRUE(std::isfinite(t)) << rpm;
        EXPECT_GE(t, 0.0f) << rpm;
    }
    EXPECT_FLOAT_EQ(CarDrive::EngineTorque(4500, kMaxRpm, kMaxTorque, 4000, kMaxPower, 4000), kMaxTorque);
    EXPECT_FLOAT_EQ(CarDrive::EngineTorque(4500, kMaxRpm, kMaxTorque, 4000, kMaxPower, 0), kMaxTorque);
}

// A single threshold moves with the throttle, from 1920 rpm when closed to 5120 when full. No band
// separates shifting up from shifting down: one rpm below it, gear 4 already drops to 3.
TEST(CarDriveTest, ShiftsAtEightyAndThirtyPercent) {
    struct Case { int gear; float rpm; float throttle; int expected; };
    const Case cases[] = {
        {2, 0.8f * kMaxRpm, 1.0f, 3},          // full throttle shifts up at 80 %
        {2, 0.8f * kMaxRpm - 1, 1.0f, 2},      // just below: down, but not below first gear
        {4, 0.8f * kMaxRpm - 1, 1.0f, 3},
        {2, 0.3f * kMaxRpm, 0.0f, 3},          // closed throttle shifts up at 30 %
        {5, 0.3f * kMaxRpm - 1, 0.0f, 4},
        {6, 0.9f * kMaxRpm, 1.0f, 6},          // top gear holds
        {2, 0.0f, 0.0f, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CarDrive::ShiftGear(c.gear, c.rpm, kMaxRpm, c.throttle), c.expected)
            << "gear " << c.gear << " rpm " << c.rpm << " throttle " << c.throttle;
}

// A speed of 10 turns the wheels at 10 x 3.125 = 31.25 rad/s, and 9.55 converts rad/s to rpm; the
// engine speed comes to about 2051.
TEST(CarDriveTest, EngineSpeedAndDriveForceFollowTheGear) {
    EXPECT_NEAR(CarDrive::EngineRpm(2.66f, 3.23f, 10.0f), 2.66f * 3.23f * 31.25f * 9.55f * 0.8f, 0.01f);
    EXPECT_FLOAT_EQ(CarDrive::EngineRpm(2.66f, 3.23f, 0.0f), 0.0f);
    EXPECT_NEAR(CarDrive::DriveForce(2.66f, 3.23f, 664, 1), 2.66f * 3.23f * 664 * 3.125f * 1.5f, 0.1f);
    EXPECT_FLOAT_EQ(CarDrive::DriveForce(2.66f, 3.23f, 664, 0), 0.0f);
}

TEST(CarDriveTest, TurnLimitFallsToMinimumAtHalfTopSpeed) {
    EXPECT_FLOAT_EQ(CarDrive::TurnLimit(0, 220, 20, 15), 20);
    EXPECT_FLOAT_EQ(CarDrive::TurnLimit(55, 220, 20, 15), 17.5f);
    EXPECT_FLOAT_EQ(CarDrive::TurnLimit(110, 220, 20, 15), 15);
    EXPECT_FLOAT_EQ(CarDrive::TurnLimit(200, 220, 20, 15), 15);
}

TEST(CarDriveTest, TurnRadiusIsPositiveAndWidestAtFullLock) {
    EXPECT_FLOAT_EQ(CarDrive::TurnRadius(0), 3.0f);
    EXPECT_NEAR(CarDrive::TurnRadius(1), 3.0f / std::sin(60 * 3.14159265f / 180), 1e-4f);
    EXPECT_NEAR(CarDrive::TurnRadius(-1), CarDrive::TurnRadius(1), 1e-4f);
}

// At 100 km/h the limit is 0.8 x 75 = 60 degrees. The -90 case shows that the sign does not count
// and that the floor holds beyond the limit.
TEST(CarDriveTest, DriftRateFallsToItsFloorAtTheAngleLimit) {
    // 2.5 rad/s at the start, 0.5 rad/s at c x 75 degrees (c = 0.8 up to 160 km/h).
    EXPECT_NEAR(CarDrive::DriftTurnRate(0, 100), 2.5f * 57.29578f, 1e-3f);
    EXPECT_NEAR(CarDrive::DriftTurnRate(60, 100), 0.5f * 57.29578f, 1e-3f);
    EXPECT_NEAR(CarDrive::DriftTurnRate(-90, 100), 0.5f * 57.29578f, 1e-3f);
    EXPECT_NEAR(CarDrive::DriftTurnRate(105.0f, 300), 0.5f * 57.29578f, 1e-3f);
    EXPECT_GT(CarDrive::DriftTurnRate(60, 300), 0.5f * 57.29578f);  // faster cars drift further
}

// Grip grows by 3 weights per unit of slip up to 1, jumps to about 3.6 just above, then falls to 2
// at slip 6 and stays there. Drifting scales 3 down to 2.4. Gravity goes in negative, yet the grip
// comes out positive.
TEST(CarDriveTest, LateralGripByWeightsOfSlip) {
    const float m = 1000, g = -9.81f, weight = m * 9.81f;
    struct Case { float slip; bool drift; float weights; };
    const Case cases[] = {
        {0.0f, false, 0.0f}, {0.5f, false, 1.5f}, {1.0f, false, 3.0f},
        {1.01f, false, 2.0f * ((6 - 1.01f) * 0.16f + 1)},  // about 3.6
        {6.0f, false, 2.0f}, {10.0f, false, 2.0f}, {1.0f, true, 2.4f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CarDrive::LateralGrip(c.slip, m, g, c.drift, 1.0f), c.weights * weight, 0.5f) << c.slip;
    EXPECT_NEAR(CarDrive::LateralGrip(1.01f, m, g, false, 1.0f) / weight, 3.6f, 0.01f);
    EXPECT_NEAR(CarDrive::LateralGrip(1.0f, m, g, false, 1.5f), 4.5f * weight, 0.5f);
}

}  // namespace
