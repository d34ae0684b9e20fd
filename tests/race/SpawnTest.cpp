/*
 * Loads a real track scene with a given number of cars and direction, then checks where the cars
 * were put. Static GameManager fields are the input and must be filled before the scene loads,
 * because spawning reads them as the scene starts. The results are read back from the AllPlayer
 * slots, the RaceSpawn objects and the CarGameLogic found in the scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "engine/math/Math.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Scene.h"
#include "race/CarGameLogic.h"
#include "race/GameScenceState.h"
#include "tests/support/HeadlessWorld.h"
#include "vehicle/CarControl.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using engine::Vector3;

// One parameter set; reversed is copied into isReversalTrack, 0 for forward and 1 for reversed.
struct SpawnCase {
    int cars;
    int reversed;
};

// Slot i has grid place i; the cars are spawned when the scene starts (state 2).
class Spawn : public ::testing::TestWithParam<SpawnCase> {};

TEST_P(Spawn, EachCarStandsOnItsGridPointFacingTheRightWay) {
    testsupport::HeadlessWorld world;
    const auto [cars, reversed] = GetParam();
    GameMode::SetGameMode(cars == 1 ? GameMode::Mode::TIME_TRIAL : GameMode::Mode::NORMAL_MATCH);
    GameManager::trackNum = 2;
    GameManager::isReversalTrack = reversed;
    GameManager::numPlayers = GameManager::orginNumPlayers = cars;
    GameManager::myID = 0;
    // The slots are static and would keep cars from the previous case, which would break the null
    // check for unused slots, so all six are cleared whatever the car count.
    for (int i = 0; i < 6; ++i) {
        GameManager::AllPlayer[i] = CarPlayer{};
        GameManager::AllPlayer[i].carType = i;
        GameManager::AllPlayer[i].carPerformanceID = i;
        GameManager::playerStartPosition[i] = i;
    }
    RegisterContent();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(GameManager::trackName[2]));
    // Lets the scene start, so that the cars exist before anything is looked up.
    world.Step(1);
    Vector3 pos[6], fwd[6];
    auto* logic = GameObject::FindWithTag("CarGameLogic")->GetComponent<CarGameLogic>();
    ASSERT_NE(logic, nullptr);
    for (int i = 0; i < 6; ++i) {
        GameObject* point = GameObject::Find("RaceSpawn" + std::to_string(i + 1));
        ASSERT_NE(point, nullptr);
        pos[i] = point->transform().position();
        fwd[i] = point->transform().forward();
    }
    // Reversed: slots 0,1,2,3,4,5 take points 5,6,3,4,1,2. The controller turned the points at
    // creation and spawned the cars on them; the race camera's start then turned them back for its
    // grid shots, so a car on a reversed track faces against its point now.
    const int expected[6] = {4, 5, 2, 3, 0, 1};
    int count = 0;
    for (int i = 0; i < 6; ++i) {
        GameObject* car = GameManager::AllPlayer[i].carObject.get();
        if (i >= cars) {
            EXPECT_EQ(car, nullptr) << i;
            continue;
        }
        ASSERT_NE(car, nullptr) << i;
        ++count;
        EXPECT_EQ(car->name(), "car" + std::to_string(i + 1));
        const int p = reversed ? expected[i] : i;
        // Compares addresses, so the slot must hold the transform of that very point.
        EXPECT_EQ(logic->spawnPoints[i].get(), &GameObject::Find("RaceSpawn" + std::to_string(p + 1))->transform());
        EXPECT_LT(Vec3::Distance(car->transform().position(), pos[p]), 0.5f) << i;
        // For unit vectors a dot product above 0.99 allows about 8 degrees of deviation.
        EXPECT_GT(Vec3::Dot(car->transform().forward(), reversed ? -fwd[p] : fwd[p]), 0.99f) << i;
        CarControl* control = GameManager::AllPlayer[i].carControlScripts.get();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->carID, i);
        EXPECT_FALSE(control->useObstacleAvoidance);
        // Slot 0 is the player, matching myID above; the other cars are driven by the computer.
        EXPECT_EQ(control->isAI, i != 0);
        EXPECT_FALSE(control->RankPlane->activeSelf());
    }
    EXPECT_EQ(count, cars);
    EXPECT_EQ(logic->PlayerCarObject.get(), GameManager::AllPlayer[0].carObject.get());
    // The ranking table always holds six records.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(logic->carRaceData[k].carId, k);
    // Static state again: later tests would otherwise run on a reversed track.
    GameManager::isReversalTrack = 0;
}

INSTANTIATE_TEST_SUITE_P(CarCounts, Spawn,
                         ::testing::Values(SpawnCase{1, 0}, SpawnCase{4, 0}, SpawnCase{6, 0}, SpawnCase{1, 1},
                                           SpawnCase{5, 1}, SpawnCase{6, 1}),
                         [](const auto& info) {
                             // Builds a distinct, readable test name from letters and digits, as
                             // GoogleTest requires: SpawnCase{5, 1} becomes "5Reversed".
                             return std::to_string(info.param.cars) + (info.param.reversed ? "Reversed" : "Forward");
                         });

}  // namespace
