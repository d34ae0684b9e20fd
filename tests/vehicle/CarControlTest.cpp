#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "core/PhysicsLayers.h"
#include "tests/vehicle/CarTestWorld.h"

namespace {

using namespace cartest;
using State = GameScenceState::GameState;

constexpr int kFps = 60;
constexpr int kManualThrottle = 1;  // G_SENSOR_MAN_ACC: nothing pressed means no throttle

TEST(CarControlTest, PerformanceRowIdlesAtAThousandRpm) {
    CarWorld w(kManualThrottle);
    EXPECT_FLOAT_EQ(w.car->minRPM, 1000.0f);
    EXPECT_FLOAT_EQ(w.car->topSpeed, 200.0f);
    EXPECT_FLOAT_EQ(w.car->nitroSpeed, 50.0f);
    w.CloseThrottle();
    w.world.Step(30);
    EXPECT_FLOAT_EQ(w.car->carRpm, 1000.0f);
    EXPECT_EQ(w.car->carGear, 2);
    EXPECT_TRUE(w.car->onGround);
    EXPECT_NEAR(w.car->carSpeed, 0.0f, 0.5f);
}

TEST(CarControlTest, ShortOrBadPerformanceRowKeepsTheCarsOwnFigures) {
    CarWorld w;
    const float shortRow[3] = {900, 7000, 500};
    w.car->SetCarPerformanceParameter(shortRow);
    const float nanRow[11] = {900, 7000, 500, 4000, 300000, 5000, NAN, 1, 20, 15, 60};
    w.car->SetCarPerformanceParameter(nanRow);
    EXPECT_FLOAT_EQ(w.car->maxRPM, 8000.0f);  // row 0's, unchanged
    EXPECT_FLOAT_EQ(w.car->topSpeed, 200.0f);
    const float row[11] = {900, 7000, 500, 4000, 300000, 5000, 180, 1, 20, 15, 60};
    w.car->SetCarPerformanceParameter(row);
    EXPECT_FLOAT_EQ(w.car->minRPM, 900.0f);  // above 800 it is kept
    EXPECT_FLOAT_EQ(w.car->topSpeed, 180.0f);
}

TEST(CarControlTest, NothingDrivesBeforePlay) {
    CarWorld w;  // automatic throttle
    GameScenceState::currentState = State::GAME_READGO_ANIMATION_STATE;
    w.world.Step(60);
    EXPECT_NEAR(w.LocalVelocity().z, 0.0f, 0.05f);
    GameScenceState::currentState = State::GAME_PLAY_STATE;
    w.world.Step(60);
    EXPECT_GT(w.LocalVelocity().z, 5.0f);
}

// Full throttle from a standstill: the car climbs through the gears (the box hunts between
// neighbouring gears around each shift point) until row 0's cap of 200 + 10 km/h, reached in
// gear 4 (gear 5 would need 6400 rpm there), and is held at it by braking.
TEST(CarControlTest, AcceleratesThroughTheGearsAndHoldsTheTopSpeedCap) {
    CarWorld w;  // automatic throttle on the desktop keys
    std::vector<int> highest{w.car->carGear};
    int lowestGear = 6;
    for (int frame = 0; frame < 25 * kFps; ++frame) {
        w.world.Step();
        if (w.car->carGear > highest.back()) highest.push_back(w.car->carGear);
        lowestGear = std::min(lowestGear, w.car->carGear);
    }
    EXPECT_EQ(highest, (std::vector<int>{2, 3, 4}));
    EXPECT_GE(lowestGear, 2);  // reverse and neutral are never selected
    float lo = 1e9f, hi = 0;
    for (int frame = 0; frame < 5 * kFps; ++frame) {
        w.world.Step();
        lo = std::min(lo, w.car->carSpeed);
        hi = std::max(hi, w.car->carSpeed);
    }
    EXPECT_GT(lo, 200.0f);
    EXPECT_LT(hi, 200.0f + 10.0f + 3.0f);
}

// The engine speed a step reports is the one it shifted on (taken before the shift): an up-shift
// needs it at the shift point, a down-shift below it.
void CheckShiftPoints(float throttleInput, int topGear) {
    CarWorld w;
    int ups = 0, downs = 0, highest = 2;
    for (int frame = 0; frame < 8 * kFps; ++frame) {
        w.car->throttleInput = throttleInput;  // the steps of this frame shift on it
        const int gear = w.car->carGear;
        w.world.Step();
        const float shiftPoint = w.car->maxRPM * (throttleInput * 0.5f + 0.3f);
        highest = std::max(highest, w.car->carGear);
        if (w.car->carRpm <= w.car->minRPM) continue;  // idle resets the gear
        if (w.car->carGear == gear + 1) {
            ++ups;
            EXPECT_GE(w.car->carRpm, shiftPoint) << "frame " << frame;
        } else if (w.car->carGear == gear - 1) {
            ++downs;
            EXPECT_LT(w.car->carRpm, shiftPoint) << "frame " << frame;
        }
    }
    EXPECT_GT(ups, 3);
    EXPECT_GT(downs, 0);
    EXPECT_EQ(highest, topGear);
}

TEST(CarControlTest, FullThrottleShiftsUpAtEightyPercent) { CheckShiftPoints(1.0f, 4); }
TEST(CarControlTest, ClosedThrottleShiftsUpAtThirtyPercent) { CheckShiftPoints(0.0f, 6); }

TEST(CarControlTest, BrakingFromStandstillReversesToAboutFifteenMetresASecond) {
    CarWorld w;
    w.Hold(KeyCode::LeftShift, true);
    w.world.Step(10 * kFps);
    EXPECT_NEAR(w.LocalVelocity().z, -15.0f, 1.0f);
    EXPECT_FALSE(w.car->accelKey);
    // Released while rolling backwards (manual throttle: nothing pressed): pushed forwards to rest.
    GameManager::currentType = GameManager::ControlType::G_SENSOR_MAN_ACC;
    w.Hold(KeyCode::LeftShift, false);
    w.world.Step(4 * kFps);
    EXPECT_GT(w.LocalVelocity().z, -1.0f);
}

TEST(CarControlTest, NitroRaisesTheCapThenCoasts) {
    CarWorld w;
    GameManager::AllPlayer[0].nitro = 100;
    w.Hold(KeyCode::Space, true);
    float hi = 0;
    for (int frame = 0; frame < 6 * kFps; ++frame) {
        w.world.Step();
        if (w.car->nitroAffectNoOver) hi = std::max(hi, w.car->carSpeed);
    }
    EXPECT_GT(hi, 200.0f + 50.0f - 5.0f);
    EXPECT_LT(hi, 200.0f + 50.0f + 8.0f);
    // One Boost for the whole press, not one per frame.
    EXPECT_EQ(w.audios->Count(w.audios->played, AUDIO_NAME::Boost), 1);
}

TEST(CarControlTest, ABurstStartedAtFiveLastsAThirdOfASecond) {
    CarWorld w;
    GameManager::AllPlayer[0].nitro = 5;
    w.Hold(KeyCode::Space, true);
    w.world.Step();
    ASSERT_TRUE(w.car->nitroAffectNoOver);
    w.Hold(KeyCode::Space, false);
    int frames = 1;
    float lowest = 5;
    while (w.car->nitroAffectNoOver && frames < 10 * kFps) {
        w.world.Step();
        lowest = std::min(lowest, GameManager::AllPlayer[0].nitro);
        ++frames;
    }
    EXPECT_NEAR(frames / float(kFps), 1.0f / 3.0f, 0.05f);
    EXPECT_GE(lowest, 0.0f);
    EXPECT_EQ(w.audios->Count(w.audios->stopped, AUDIO_NAME::Boost), 1);
}

TEST(CarControlTest, BurstStartingWhileTheKeyIsHeldPlaysTheBoost) {
    CarWorld w;
    GameManager::AllPlayer[0].nitro = 0;
    w.Hold(KeyCode::Space, true);
    w.world.Step(10);
    ASSERT_FALSE(w.car->nitroAffectNoOver);
    GameManager::AllPlayer[0].nitro = 50;  // a canister, say, with the key still down
    w.world.Step(2);
    ASSERT_TRUE(w.car->nitroAffectNoOver);
    EXPECT_EQ(w.audios->Count(w.audios->played, AUDIO_NAME::Boost), 1);
}

TEST(CarControlTest, NitroBelowFiveDoesNothing) {
    CarWorld w(kManualThrottle);
    GameManager::AllPlayer[0].nitro = 4.9f;
    w.CloseThrottle();
    w.Hold(KeyCode::Space, true);
    w.world.Step(10);
    EXPECT_FALSE(w.car->nitroAffectNoOver);
    EXPECT_FALSE(w.car->carRealNitro);
    EXPECT_FLOAT_EQ(GameManager::AllPlayer[0].nitro, 4.9f);
    EXPECT_EQ(w.audios->Count(w.audios->played, AUDIO_NAME::Boost), 0);
}

TEST(CarControlTest, DrivingFillsTheNitroPool) {
    CarWorld w;
    w.world.Step(5 * kFps);
    const float n = GameManager::AllPlayer[0].nitro;
    EXPECT_GT(n, 0.5f);
    EXPECT_LT(n, 5.0f);  // less than a second's worth of top speed per second
    GameManager::AllPlayer[0].nitro = 99.99f;
    w.world.Step(kFps);
    EXPECT_FLOAT_EQ(GameManager::AllPlayer[0].nitro, GameManager::MAX_NITROL);
}

// On its side beside a kerb of road: the probe hits the kerb close by, yet the car is flipped.
TEST(CarControlTest, FlippedCarIsOffTheGroundWhileItsRayHits) {
    CarWorld w(0, Quat::Euler(0, 0, 90), Vector3(0, 0.9f, 0));
    for (float x : {-0.95f, 0.95f}) {
        GameObject& kerb = GameObject::Create("Kerb");
        kerb.SetLayer(Layers::kGround);
        kerb.transform().SetPosition(Vector3(x + (x > 0 ? 0.5f : -0.5f), 1.0f, 0));
        kerb.AddComponent<BoxCollider>().SetSize(Vector3(1, 2, 6));
    }
    w.world.Step();
    EXPECT_TRUE(w.car->rayCastHitGround.collider);
    EXPECT_LT(w.car->rayCastHitGround.distance, w.car->carSizeY + 0.1f);
    EXPECT_FALSE(w.car->onGround);
    w.world.Step();
    // No drive, no grip: only drag and the airborne push.
    EXPECT_GT(w.car->driveForce, 0.0f);
    EXPECT_NEAR(w.car->addForce.z, 0.0f, 50.0f);
    EXPECT_NEAR(w.car->addForce.y, -30000.0f, 50.0f);
}

TEST(CarControlTest, NoRoadBelowCountsAsCrashedAtOnce) {
    CarWorld w(kManualThrottle, Quat::identity, Vector3(0, 40, 0));
    w.world.Step();
    EXPECT_FALSE(w.car->onGround);
    EXPECT_LT(w.car->noCrashTime, Time::time());
}

TEST(CarControlTest, PitchAndRollSpinIsNotCarriedIntoTheNextFrame) {
    CarWorld w(kManualThrottle);
    w.world.Step();
    auto* body = w.car->GetComponent<Rigidbody>();
    body->SetAngularVelocity(Vector3(0.5f, 0.3f, 0.5f));
    w.world.Step();
    EXPECT_FLOAT_EQ(body->angularVelocity().x, 0.0f);
    EXPECT_FLOAT_EQ(body->angularVelocity().z, 0.0f);
}

TEST(CarControlTest, PlayersCarWaitsDuringItsCrashReset) {
    CarWorld w;
    GameScenceState::currentState = State::GAME_PLAYER_CRASH_STATE;
    w.CloseThrottle();
    w.world.Step(60);
    EXPECT_NEAR(w.LocalVelocity().z, 0.0f, 0.05f);
}

}  // namespace
