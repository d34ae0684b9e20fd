/*
 * Exercises how cars notice that they are stuck, flipped or off the road, and how they are put
 * back on their line. Computer cars are held in the countdown, so a test steps the world and then
 * calls DetectGround, AiHasCrashed or AiReSetCar itself. The player's car runs in play, where a
 * crash passes through GAME_PLAYER_CRASH_STATE and back without further help. Results are read
 * from the car's public fields, the game state and the log of sound calls. Steps are sixtieths of
 * a second, so step counts stand in for the waits.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "tests/vehicle/RaceTestWorld.h"

namespace {

using namespace racetest;

// Waypoints of the square track: 0 (0, 0, -50), 1 (20, 0, -50), 2 (40, 0, -50), ...; the road
// is the square 600 m around the origin, its top at y = 0.
class CrashWorld : public ::testing::Test {
protected:
    explicit CrashWorld(TestTrack track = RaceWorld::Square()) : w(track) {
        GameManager::trackNum = 0;
        GameManager::isReversalTrack = 0;
    }
    // A computer car whose frame the test runs by hand (the race waits in the countdown).
    CarControl* IdleComputerCar(const Vector3& position, const Quaternion& rotation = Quat::identity) {
        // No slot has the number -1, so the car in slot 0 does not count as the local player's.
        // The countdown state keeps it from driving off and leaves its crash checks to the test.
        GameManager::myID = -1;
        GameScenceState::currentState = State::GAME_READGO_ANIMATION_STATE;
        CarControl* car = w.PlaceCar(0, true, 1, position, rotation);
        car->FindRacingLines();
        w.world.Step();  // the car starts: its size is known
        return car;
    }
    CarControl* Player(const Vector3& position, const Quaternion& rotation = Quat::identity) {
        GameManager::myID = 0;
        GameScenceState::currentState = State::GAME_PLAY_STATE;
        return w.PlaceCar(0, false, 1, position, rotation);
    }
    Vector3 Waypoint(int i) const { return RaceWorld::Square().median[i]; }

    RaceWorld w;
};

// The same line of waypoints with a ground of half-width 0, so a ray looking for road finds none.
// Without is static because it runs before the base class has been constructed.
class NoRoadWorld : public CrashWorld {
protected:
    NoRoadWorld() : CrashWorld(Without()) {}
    static TestTrack Without() {
        TestTrack s = RaceWorld::Square();
        s.groundHalf = 0;
        return s;
    }
};

// The crash check reuses the driver's aim only while it is still the aim at the current
// waypoint: a waypoint reached in the same frame is aimed at afresh.
TEST_F(CrashWorld, CrashCheckAimsAtTheWaypointTheDriverLeavesCurrent) {
    CarControl* car = IdleComputerCar({0, 0.6f, -50}, Quat::Euler(0, 30, 0));
    // Waypoints 0 and 1 are 20 m apart. At 0.3 the car stands at x = 6, 14 m short of waypoint 1,
    // which stays current; at 0.8 it stands at x = 16 and 3 m to the side, 5 m away, which counts
    // as reached, so 2 becomes current.
    struct Case { float along; int current; };
    for (const Case c : {Case{0.3f, 1}, Case{0.8f, 2}}) {
        car->currentWaypoint = 1;
        // Lies outside the -180 to 180 degrees an arctangent can give, so a stale aim cannot pass
        // for a computed one.
        car->targetAngle = 1234.0f;
        car->transform().SetPosition(Vec3::Lerp(Waypoint(0), Waypoint(1), c.along) + Vector3(0, 0.6f, 3));
        const bool aimKnown = car->CarAI();
        car->AiHasCrashed(aimKnown);
        ASSERT_EQ(car->currentWaypoint, c.current) << c.along;
        const Vector3 local = car->transform().InverseTransformPoint(car->waypoints[c.current]);
        EXPECT_EQ(car->targetAngle, Mathf::Atan2(local.x, local.z) * Mathf::Rad2Deg) << c.along;
        EXPECT_EQ(car->localTarget, local) << c.along;
    }
}

TEST_F(CrashWorld, ComputerCarStandingStillIsTurnedAlongItsLineAfterTwoSeconds) {
    // Upright on the road, facing across the line.
    CarControl* car = IdleComputerCar({10, 0.6f, -50});
    const Vector3 before = car->transform().position();
    int frames = 0;
    // 119 frames are 1.98 s, just under the two-second limit; the three frames further down bring
    // the total to 122, or 2.03 s. Checking on both sides pins the limit without depending on the
    // exact frame.
    while (frames < 119) {
        w.world.Step();
        car->AiHasCrashed();
        ++frames;
    }
    EXPECT_GT(HeadingError(*car, Vector3(1, 0, 0)), 80.0f) << "not before 2 s";
    EXPECT_GT(car->resetTime, 1.9f);
    for (int i = 0; i < 3; ++i) {
        w.world.Step();
        car->AiHasCrashed();
    }
    EXPECT_LT(HeadingError(*car, Vector3(1, 0, 0)), 0.5f);
    EXPECT_LT(car->resetTime, 0.1f);
    // Dropped where it stood, its size above the road.
    EXPECT_NEAR(car->transform().position().x, before.x, 0.05f);
    EXPECT_NEAR(car->transform().position().z, before.z, 0.05f);
    EXPECT_NEAR(car->transform().position().y, car->carSizeY, 0.05f);
    EXPECT_FALSE(car->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_LT(Vec3::Distance(car->previousResetPosition, car->transform().position()), 0.05f);
}

TEST_F(CrashWorld, ComputerCarWithoutRoadBelowGoesBackToTheLineAtOnce) {
    struct Case { Vector3 at; Vector3 expected; const char* what; };
    // The projection is not clamped to the segment: from x = 10 it lands at 10, between waypoints
    // 0 and 1, but from x = 700 it lands at 700, where the road has already ended, and the reset
    // falls back to waypoint 0.
    const Case cases[] = {
        // Beside the road: the projection on segment 0 -> 1, found from 25 m above.
        {{10, 0.7f, -700}, {10, 0, -50}, "projection"},
        // Beyond the road along the line: the projection is off the road too; the rear waypoint.
        {{700, 0.7f, -50}, {0, 0, -50}, "rear waypoint"},
    };
    for (const Case& c : cases) {
        CarControl* car = IdleComputerCar(c.at, Quat::Euler(0, 40, 0));
        car->GetComponent<Rigidbody>()->SetIsKinematic(true);  // hold it in the air
        car->DetectGround();
        EXPECT_FALSE(car->onGround);
        car->AiHasCrashed();
        const Vector3 p = car->transform().position();
        EXPECT_NEAR(p.x, c.expected.x, 0.05f) << c.what;
        EXPECT_NEAR(p.z, c.expected.z, 0.05f) << c.what;
        EXPECT_NEAR(p.y, car->carSizeY, 0.05f) << c.what;
        EXPECT_LT(HeadingError(*car, Vector3(1, 0, 0)), 0.5f) << c.what;
        EXPECT_NEAR(car->noCrashTime, Time::time() + 2.0f, 1e-3f);
        Destroy(&car->gameObject());
        w.world.Step();
    }
}

TEST_F(CrashWorld, ComputerCarFlyingHighIsResetOnlyAfterTwoStuckSeconds) {
    CarControl* car = IdleComputerCar({10, 8.0f, -50});
    car->GetComponent<Rigidbody>()->SetIsKinematic(true);
    // 110 frames are 1.83 s, and the 15 that follow make 2.08 s. Being off the ground does not
    // shorten the wait here, since there is still road 8 m below.
    for (int i = 0; i < 110; ++i) {
        w.world.Step();
        car->DetectGround();
        car->AiHasCrashed();
    }
    EXPECT_FALSE(car->onGround);
    EXPECT_NEAR(car->transform().position().y, 8.0f, 1e-3f) << "the road is within 13 m: no reset yet";
    for (int i = 0; i < 15; ++i) {
        w.world.Step();
        car->DetectGround();
        car->AiHasCrashed();
    }
    EXPECT_LT(car->transform().position().y, 1.5f);
}

TEST_F(NoRoadWorld, ResetWithoutAnyRoadLeavesTheCarAboveTheRearWaypoint) {
    CarControl* car = IdleComputerCar({10, 0.7f, -50});
    car->GetComponent<Rigidbody>()->SetIsKinematic(true);
    // With neither the projection nor the waypoint over road there is no surface to rest on, so
    // the car ends 10 m above waypoint 0 instead of its own size above the road.
    car->AiReSetCar();
    const Vector3 p = car->transform().position();
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, 10.0f, 1e-3f);
    EXPECT_NEAR(p.z, -50.0f, 1e-3f);
}

TEST_F(CrashWorld, ComputerResetKeepsItsLap) {
    // On the closing segment in its third lap: the segment search would wrap backwards.
    CarControl* car = IdleComputerCar({-10, 0.6f, -50}, Quat::LookRotation(Vector3(1, 0, 0)));
    car->carCurrentLap = 2;
    // Current waypoint 0 means the car is on the segment from the last waypoint to the first, so
    // the one behind it has to wrap to wayPointCount - 1 while the lap stays 2.
    car->currentWaypoint = 0;
    car->AiReSetCar();
    EXPECT_EQ(car->carCurrentLap, 2);
    EXPECT_EQ(car->currentWaypoint, 0);
    EXPECT_EQ(car->previsonWaypoint, car->wayPointCount - 1);
}

TEST_F(CrashWorld, PlayerStandingStillUprightIsNotReset) {
    CarControl* car = Player({10, 0.6f, -50}, Quat::Euler(0, 90, 0));
    car->accelKey = false;
    w.world.Step(60 * 3);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);
    EXPECT_LT(car->resetTime, 1e-6f);
}

TEST_F(CrashWorld, FlippedPlayerGoesThroughTheCrashStateAndBackOntoTheLine) {
    CarControl* car = Player({10, 0.7f, -50}, Quat::Euler(0, 30, 180));
    w.world.Step(3);
    ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAYER_CRASH_STATE);
    EXPECT_GE(w.sounds->Count("volumePitch", AUDIO_NAME::Car_Engine), 1);
    bool silenced = false;
    for (const SoundLog::Call& c : w.sounds->calls)
        silenced = silenced || (c.what == "volumePitch" && c.id == AUDIO_NAME::Car_Engine && c.volume == 0 && c.pitch == 0);
    EXPECT_TRUE(silenced);
    bool driftSilenced = false;
    for (const SoundLog::Call& c : w.sounds->calls) driftSilenced = driftSilenced || (c.what == "volume" && c.id == AUDIO_NAME::Car_Drif && c.volume == 0);
    EXPECT_TRUE(driftSilenced);
    w.world.Step(60);  // 1 s: still waiting
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAYER_CRASH_STATE);
    w.world.Step(35);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);
    // Play has resumed by now and the car may already be rolling, so the recorded reset position
    // is checked rather than the present one.
    const Vector3 placed = car->previousResetPosition;
    EXPECT_NEAR(placed.z, -50.0f, 0.05f);
    EXPECT_NEAR(placed.y, car->carSizeY, 0.05f);
    EXPECT_NEAR(placed.x, car->memVector3.x, 0.05f);
    EXPECT_GT(car->transform().up().y, 0.99f) << "upright again";
    EXPECT_LT(HeadingError(*car, Vector3(1, 0, 0)), 1.0f);
    EXPECT_GT(car->noCrashTime, Time::time() + 1.9f);
}

TEST_F(CrashWorld, CrashWaitKeepsTheEngineAndDriftSilent) {
    Player({10, 0.7f, -50}, Quat::Euler(0, 30, 180));
    w.world.Step(3);
    ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAYER_CRASH_STATE);
    w.world.Step(30);  // half the wait
    const SoundLog::Call* engine = nullptr;
    const SoundLog::Call* drift = nullptr;
    // Each match overwrites the pointer, which leaves the last call of its kind. The world is not
    // stepped after this, so the log cannot grow and move the calls the pointers refer to.
    for (const SoundLog::Call& c : w.sounds->calls) {
        if (c.what == "volumePitch" && c.id == AUDIO_NAME::Car_Engine) engine = &c;
        if (c.what == "volume" && c.id == AUDIO_NAME::Car_Drif) drift = &c;
    }
    ASSERT_TRUE(engine && drift);
    EXPECT_EQ(engine->volume, 0.0f) << "the last engine setting before the reset";
    EXPECT_EQ(drift->volume, 0.0f);
}

TEST_F(CrashWorld, SecondPlayerResetOnTheSameSpotUsesTheRearWaypoint) {
    CarControl* car = Player({10, 0.7f, -50}, Quat::Euler(0, 0, 180));
    w.world.Step(3 + 95);
    ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);
    EXPECT_NEAR(car->previousResetPosition.x, 10.0f, 0.5f);
    // Upside down again at the same spot.
    car->transform().SetPosition(Vector3(10, 0.7f, -50));
    car->transform().SetRotation(Quat::Euler(0, 0, 180));
    w.world.Step(3);
    ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAYER_CRASH_STATE);
    w.world.Step(95);
    // Waypoint 0 has no lower neighbour, so its rear waypoint is the last of the closed line. A
    // repeated reset near x = 10 goes back to the rear waypoint instead of the projection used the
    // first time.
    const Vector3 rear = Waypoint(car->currentWaypoint == 0 ? car->wayPointCount - 1 : car->currentWaypoint - 1);
    EXPECT_NEAR(car->previousResetPosition.x, rear.x, 0.05f);
    EXPECT_NEAR(car->previousResetPosition.z, rear.z, 0.05f);
    EXPECT_NEAR(car->previousResetPosition.y, car->carSizeY, 0.05f);
}

TEST_F(CrashWorld, ResetRoutineLeavesAFinishedRaceFinished) {
    CarControl* car = Player({10, 0.7f, -50}, Quat::Euler(0, 0, 180));
    w.world.Step(3);
    ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAYER_CRASH_STATE);
    // The time ran out meanwhile: the race retires the car to the computer driver.
    GameScenceState::currentState = State::GAME_FINISH_STATE;
    car->isAI = true;
    w.world.Step(95);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_FINISH_STATE);
    EXPECT_FALSE(car->GetComponent<Rigidbody>()->isKinematic()) << "the car is still put back";
    EXPECT_NEAR(car->transform().position().z, -50.0f, 0.2f);
}

TEST_F(CrashWorld, ResetOnAZeroLengthSegmentUsesTheRearWaypoint) {
    CarControl* car = IdleComputerCar({10, 0.6f, -50});
    car->GetComponent<Rigidbody>()->SetIsKinematic(true);
    // Both ends now coincide, so a plain projection would divide by a squared length of 0 and
    // yield NaN; the finite check below would catch that.
    car->waypoints[1] = car->waypoints[0];
    car->transform().SetPosition(Vector3(10, 0.7f, -700));  // off the road: back to the line
    car->AiReSetCar();
    const Vector3 p = car->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_NEAR(p.x, 0.0f, 0.05f);
    EXPECT_NEAR(p.z, -50.0f, 0.05f);
}

}  // namespace
