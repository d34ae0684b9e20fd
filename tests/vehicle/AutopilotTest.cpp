// The autopilot at the wheel of the player's car, on the real loop in track scenes as content
// builds them: it is held to the player's speed caps, and it steers round a car in its way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "core/GameManager.h"
#include "engine/runtime/Time.h"
#include "tests/race/PlayedRace.h"
#include "tests/support/PlayScript.h"
#include "tests/vehicle/RaceTestWorld.h"
#include "vehicle/CarControl.h"

namespace {

using namespace racetest;

constexpr int kManualThrottleWheel = 3;  // STEER_MAN_ACC: the Up key is the throttle

struct Straight {
    float topSpeed = 0;  // the car's top speed, km/h
    float highest = 0;   // highest speed on the stretch
    float cruise = 0;    // mean speed from the first time it passed its top speed
};

// A time trial alone on `track`, over the first `seconds` of play (the straight off the grid),
// with the pool kept empty so that only the speed caps count. Without the autopilot the Up key
// is held and nothing steers.
Straight FirstStraight(int track, bool autopilot, float seconds) {
    PlayedRace race(Quick(GameMode::Mode::TIME_TRIAL, track), 800, 480, autopilot, kManualThrottleWheel);
    Straight s;
    if (!race.ToPlay()) return s;
    CarControl* car = GameManager::AllPlayer[GameManager::myID].carControlScripts.get();
    if (!car) return s;
    s.topSpeed = car->topSpeed;
    if (!autopilot) testsupport::PlayScriptFrom(engine::Time::frameCount(), "0 key UpArrow down\n");
    const float end = engine::Time::time() + seconds;
    float sum = 0;
    int samples = 0;
    while (engine::Time::time() < end) {
        GameManager::AllPlayer[GameManager::myID].nitro = 0.0f;
        race.world().Step(1);
        s.highest = std::max(s.highest, car->carSpeed);
        if (s.highest > s.topSpeed) sum += car->carSpeed, ++samples;
    }
    s.cruise = samples > 0 ? sum / samples : 0.0f;
    return s;
}

TEST(AutopilotSpeed, NoFasterOnAStraightThanTheUpKey) {
    // Track 1 opens with a 430 m straight; track 3's line allows 1.2 x the top speed off the grid.
    for (const auto& [track, seconds] : {std::pair{1, 8.0f}, std::pair{3, 6.0f}}) {
        SCOPED_TRACE("track " + std::to_string(track));
        const Straight keys = FirstStraight(track, false, seconds);
        const Straight autopilot = FirstStraight(track, true, seconds);
        ASSERT_GT(keys.topSpeed, 0.0f);
        ASSERT_GT(keys.cruise, 0.0f) << "the Up key never passed the top speed";
        ASSERT_GT(autopilot.cruise, 0.0f) << "the autopilot never passed the top speed";
        // The Up key is braked above top speed + 10; the autopilot is held to the same cap (a bump
        // in the road may push either a little past it).
        EXPECT_LT(keys.highest, keys.topSpeed + 13.0f);
        EXPECT_LT(autopilot.highest, keys.topSpeed + 13.0f);
        EXPECT_NEAR(autopilot.cruise, keys.cruise, 1.0f);
    }
}

// Two cars on the fast line of a track (the scene alone, cars placed as the race places them):
// a slow computer car on the grid's front row and, right behind it, the player's car on autopilot.
// Returns how far ahead of the slow car the player's car is after `seconds` (waypoints; negative:
// still behind).
int PassTheSlowCar(int track, float seconds) {
    GameManager::trackNum = track;
    GameManager::isReversalTrack = 0;
    GameManager::myID = 0;
    GameManager::numPlayers = 2;
    testsupport::HeadlessWorld world;
    RegisterContent();
    RegisterCarContent();  // the test car
    engine::SceneManager::Register("AutopilotTrack", [track] { BuildTrackScene(track); });
    if (!engine::SceneManager::LoadSceneNow("AutopilotTrack")) return -1000;
    engine::GameObject& sound = engine::GameObject::Create("Sound");
    AudioController::init(&sound.AddComponent<racetest::SoundLog>());
    CarControl* cars[2] = {};
    // The slow car in front (grid point 1), the player's car behind it on the same side (point 3).
    const int spawn[2] = {3, 1};
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* point = engine::GameObject::Find("RaceSpawn" + std::to_string(spawn[i]));
        if (!point) return -1000;
        GameManager::AllPlayer[i].sideNum = 0;
        GameManager::AllPlayer[i].nitro = 0;
        engine::GameObject* object = engine::Instantiate("TestCar", point->transform().position(), point->transform().rotation());
        CarControl* car = object->GetComponent<CarControl>();
        car->carID = i;
        car->isAI = true;
        car->autopilot = i == 0;
        car->SetCarPerformanceParameter(i == 0 ? GameManager::carPerformanceParameter[0] : GameManager::aiCarPerformanceParameter[0]);
        if (i == 1) car->topSpeed = 100.0f;
        GameManager::AllPlayer[i].carObject = object;
        GameManager::AllPlayer[i].carControlScripts = car;
        cars[i] = car;
    }
    GameScenceState::currentState = GameScenceState::GameState::GAME_PLAY_STATE;
    world.StepSeconds(seconds);
    auto progress = [](const CarControl* c) { return c->carCurrentLap * c->wayPointCount + c->currentWaypoint; };
    return progress(cars[0]) - progress(cars[1]);
}

TEST(Autopilot, SteersRoundACarThatHoldsItUp) {
    // Tracks 1 and 4 open with long straights; the slow car holds 100 km/h on the fast line.
    for (int track : {1, 4}) {
        SCOPED_TRACE("track " + std::to_string(track));
        EXPECT_GT(PassTheSlowCar(track, 20.0f), 3);
    }
}

// The autopilot corners faster than the computer's line limit by the square root of how much
// better its tyres grip than the computer row of its top speed; never slower than the limit.
TEST(Autopilot, TakesCornersWithTheGripItHasOverTheComputerRow) {
    racetest::RaceWorld w(racetest::RaceWorld::Square());
    CarControl* car = w.PlaceCar(0, true, 0, {0, 0.7f, -50}, engine::Quat::identity);
    const struct {
        float topSpeed, grip, factor;
    } cases[] = {
        {200, 1.5f, 1.0742f},   // the starting car against row 4 (200 km/h, grip 1.3)
        {205, 1.3f, 1.0f},      // as the row below it grips
        {300, 2.8f * 1.25f, 1.3229f},  // car 4 with its handling at the top, against row 14 (grip 2)
        {150, 0.5f, 1.0f},      // below every row, gripping less: the limit as it is
        {400, 4.0f, 1.0f},
    };
    for (const auto& c : cases) {
        car->topSpeed = c.topSpeed;
        car->tyreGrip = c.grip;
        EXPECT_NEAR(car->AutopilotCornerFactor(), c.factor, 1e-3f) << c.topSpeed << " km/h, grip " << c.grip;
    }
}

}  // namespace
