#include <cmath>

#include <gtest/gtest.h>

#include "core/Angles.h"
#include "tests/vehicle/CarTestWorld.h"

namespace {

using namespace cartest;

// One frame from a standstill with the throttle on or off: only an open throttle and more than
// 0.2 of steering turn the car on the spot, at the rate of 15 m/s limited to 0.14 x 20 degrees.
TEST(CarSteeringTest, TurnsOnTheSpotOnlyWithThrottleAndMoreThanAFifthOfLock) {
    struct Case { int type; float steer; bool turns; };
    const Case cases[] = {
        {0, 1.0f, true}, {0, -1.0f, true}, {0, 0.5f, true},
        {0, 0.2f, false},  // not more than 0.2
        {1, 1.0f, false},  // manual throttle, nothing pressed
    };
    for (const Case& c : cases) {
        CarWorld w(c.type);
        if (c.type == 1) w.CloseThrottle();
        w.Steer(c.steer);
        w.world.Step();
        const float expected = c.turns ? 0.14f * 20.0f * kRadToDeg * Time::smoothDeltaTime() * c.steer : 0.0f;
        EXPECT_NEAR(w.Yaw(), expected, 0.05f) << "type " << c.type << " steer " << c.steer;
    }
}

TEST(CarSteeringTest, ReversingTurnsTheOtherWay) {
    float yaw[2];
    const float speeds[2] = {8.0f, -8.0f};
    for (int i = 0; i < 2; ++i) {
        CarWorld w(1);
        w.CloseThrottle();
        w.car->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, speeds[i]));
        w.Steer(1.0f);
        w.world.Step(10);
        yaw[i] = w.Yaw();
    }
    EXPECT_GT(yaw[0], 2.0f);
    EXPECT_LT(yaw[1], -2.0f);
}

TEST(CarSteeringTest, TurnRateFallsFromMaximumToMinimumTurnWithSpeed) {
    CarWorld w(1);
    w.car->carSpeed = 0;
    EXPECT_FLOAT_EQ(w.car->EvaluateSpeedToTurn(0), 20.0f);   // row 0: maximum 20
    EXPECT_FLOAT_EQ(w.car->EvaluateSpeedToTurn(100), 10.0f); // half of 200: minimum 10
}

// Braking at speed with the wheel turned drifts: the angle builds; releasing the brake ends the
// drift in the next frame.
TEST(CarSteeringTest, BrakeAtSpeedDriftsAndReleasingEndsIt) {
    CarWorld w;
    w.world.Step(3 * 60);  // pull away to about 150 km/h
    ASSERT_GT(w.LocalVelocity().z, 20.0f);
    w.Steer(1.0f);
    w.Hold(KeyCode::LeftShift, true);
    w.world.Step(20);
    EXPECT_TRUE(w.car->drifState);
    EXPECT_GT(w.car->driftAngel, 20.0f);
    EXPECT_GT(std::fabs(w.car->slipLateral), 0.0f);
    w.Hold(KeyCode::LeftShift, false);
    w.world.Step();
    EXPECT_FALSE(w.car->drifState);
    EXPECT_FLOAT_EQ(w.car->driftAngel, 0.0f);
}

// The grip force opposes the sideways slide and scales with the slip.
TEST(CarSteeringTest, LateralGripOpposesASidewaysSlide) {
    CarWorld w(1);
    w.CloseThrottle();
    auto* body = w.car->GetComponent<Rigidbody>();
    body->SetVelocity(Vector3(4.0f, 0, 0));
    w.world.Step(2);  // the first frame has no physics step yet
    EXPECT_GT(w.car->slip, 0.0f);
    EXPECT_LT(w.car->slip, 1.0f);
    EXPECT_NEAR(w.car->lateral_force, w.car->slip * 1000.0f * 9.81f * 3.0f * 1.5f, 1.0f);  // row 0: tyre grip 1.5
    w.world.Step(30);
    EXPECT_LT(std::fabs(body->velocity().x), 0.5f);
}

TEST(CarSteeringTest, InTheAirTheCarTurnsAtAFifthOfTheRate) {
    CarWorld w(1, Quat::identity, Vector3(0, 8, 0));
    w.CloseThrottle();
    w.car->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, 20));
    w.Steer(1.0f);
    w.world.Step();
    ASSERT_FALSE(w.car->onGround);
    const float limit = 0.13f * w.car->minMaxTurn;
    EXPECT_NEAR(w.Yaw(), limit * kRadToDeg * Time::smoothDeltaTime() * 0.2f, 0.02f);
}

}  // namespace
