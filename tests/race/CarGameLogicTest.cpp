/*
 * Plays the rules of the race modes without a track or cars, by feeding the controller the
 * progress reports and clock ticks that a race would give it. Start sets the static race settings,
 * loads a scene with only the controller and its state machine, and switches to play.
 * SetCarRaceProgress then drives ranking and laps, while RaceClock drives the knockout and
 * survival timers. Both can end the race, which shows as the static state turning to finish with a
 * grade in finishGradeValue.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/GameMode.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "race/CarGameLogic.h"
#include "race/GameScenceState.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using State = GameScenceState::GameState;

// A race controller with its state machine in an empty scene (no track, no cars), started and
// put into play, so the ranking and mode rules run on the real loop.
class RaceRules : public ::testing::Test {
protected:
    // The static settings come before the scene load, so the controller already finds them when it
    // starts. A test that needs another static, such as cardCheckTime, must set it before calling
    // this too. The car count goes into two fields because a knockout lowers numPlayers as cars
    // drop out.
    void Start(GameMode::Mode mode, int cars, int laps) {
        GameMode::SetGameMode(mode);
        GameManager::numPlayers = GameManager::orginNumPlayers = cars;
        GameManager::raceLapCount = laps;
        GameManager::myID = 0;
        GameManager::ModeType = GameManager::MODETYPE::CAREER;
        engine::SceneManager::Register("RulesScene", [] {
            auto& root = engine::GameObject::Create("CarGameLogic");
            root.SetTag("CarGameLogic");
            auto& state = root.AddComponent<GameScenceState>();
            state.carGameLogicScipts = &root.AddComponent<CarGameLogic>();
        });
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("RulesScene"));
        // One frame lets the components start before the state is forced to play.
        world.Step(1);
        logic = engine::GameObject::FindWithTag("CarGameLogic")->GetComponent<CarGameLogic>();
        ASSERT_NE(logic, nullptr);
        GameScenceState::SetCurrentState(State::GAME_PLAY_STATE);
    }
    testsupport::HeadlessWorld world;
    CarGameLogic* logic = nullptr;
};

TEST_F(RaceRules, NormalRaceEndsOnlyWhenThePlayerFinishes) {
    Start(GameMode::Mode::NORMAL_MATCH, 3, 2);
    logic->SetCarRaceProgress(0, 1, 10, 50);
    logic->SetCarRaceProgress(2, 1, 8, 50);
    logic->SetCarRaceProgress(1, 2, 0, 400);  // a computer car crosses the line first
    EXPECT_EQ(logic->GetCarRank(1), 0);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);
    // Car 1 and the player now have equal laps and points, and the player is nearer the next one,
    // 10 against 400. Car 1 still keeps rank 0, so a finished car is not overtaken.
    logic->SetCarRaceProgress(0, 2, 0, 10);  // the player finishes second, nearer the next point
    EXPECT_EQ(logic->GetCarRank(1), 0);
    EXPECT_EQ(logic->GetCarRank(0), 1);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_FINISH_STATE);
    // The grade is the zero-based rank: 1 stands for second place.
    EXPECT_FLOAT_EQ(logic->finishGradeValue, 1.0f);
    EXPECT_GE(logic->finishTime, 0.0f);
}

TEST_F(RaceRules, KnockoutEliminatesTheLastCarEachPeriodUntilThePlayerIsAlone) {
    Start(GameMode::Mode::KONCKOUT_MATCH, 4, 9);
    // The player leads; cars 1, 2, 3 follow in that order.
    for (int car = 0; car < 4; ++car) logic->SetCarRaceProgress(car, 0, 20 - car, 10);
    EXPECT_FLOAT_EQ(logic->remainTime, 60.0f);
    const float steps[] = {59.9f, 0.2f};
    logic->RaceClock(steps[0]);
    EXPECT_EQ(GameManager::numPlayers, 4);
    logic->RaceClock(steps[1]);  // 60.1 s: car 3 goes
    EXPECT_EQ(GameManager::numPlayers, 3);
    EXPECT_EQ(logic->remainCount, 1);
    // The clock went 0.1 s past the period, yet the next one starts at a full 50 s: the excess is
    // not carried over.
    EXPECT_NEAR(logic->remainTime, 50.0f, 1e-4);
    logic->RaceClock(50.0f);  // 110 s: car 2 goes
    EXPECT_EQ(GameManager::numPlayers, 2);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);
    // The periods shrink from 60 to 50 to 45 s, and numPlayers falls by one at the end of each.
    logic->RaceClock(45.0f);  // 155 s: car 1 goes, the player is alone and wins
    EXPECT_EQ(GameManager::numPlayers, 1);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_FINISH_STATE);
    EXPECT_FLOAT_EQ(logic->finishGradeValue, 0.0f);
}

TEST_F(RaceRules, KnockoutEndsAtOnceWhenThePlayerIsLast) {
    Start(GameMode::Mode::KONCKOUT_MATCH, 4, 9);
    for (int car = 0; car < 4; ++car) logic->SetCarRaceProgress(car, 0, 10 + car, 10);  // the player last
    logic->RaceClock(60.0f);
    // With the player last, the race ends without taking a car off the count, and the grade is
    // rank 3.
    EXPECT_EQ(GameManager::numPlayers, 4);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_FINISH_STATE);
    EXPECT_FLOAT_EQ(logic->finishGradeValue, 3.0f);
}

TEST_F(RaceRules, TimeTrialGradesTheBestLap) {
    Start(GameMode::Mode::TIME_TRIAL, 1, 3);
    // This first report, still on lap 0, comes before the timed laps of 2.0, 1.0 and 1.5 s. The
    // best is the second, and the third report of a new lap reaches the lap count of 3.
    logic->SetCarRaceProgress(0, 0, 1, 10);
    const float begin = engine::Time::time();
    world.StepSeconds(2.0);
    logic->SetCarRaceProgress(0, 1, 1, 10);
    world.StepSeconds(1.0);
    logic->SetCarRaceProgress(0, 2, 1, 10);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);
    world.StepSeconds(1.5);
    logic->SetCarRaceProgress(0, 3, 1, 10);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_FINISH_STATE);
    EXPECT_NEAR(logic->lapsTime[0], 2.0f, 0.02f);
    EXPECT_NEAR(logic->playerBestTime, 1.0f, 0.02f);
    EXPECT_NEAR(logic->finishGradeValue, 1.0f, 0.02f);
    EXPECT_GT(engine::Time::time(), begin);
}

TEST_F(RaceRules, SurvivalRunsOutOfTimeAndGradesTheDistance) {
    // Set ahead of Start because the clock is filled while the scene starts: 3 + 2 gives 5 s. It
    // is static, so the test puts it back to 0 at the end.
    GameManager::cardCheckTime = 3;
    Start(GameMode::Mode::SURVIVAL_MATCH, 1, 3);
    // No line in this scene: the first gate adds no time, so the clock is the card time + 2.
    EXPECT_EQ(logic->checkPoints, 1);
    EXPECT_FLOAT_EQ(logic->remainTime, 5.0f);
    logic->trivalDistance = 1234;
    // Using up exactly 5 s does not end the race; the clock has to go below zero. A knockout
    // period, by contrast, does end at exactly 60 s.
    logic->RaceClock(5.0f);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);
    logic->RaceClock(0.01f);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_FINISH_STATE);
    EXPECT_FLOAT_EQ(logic->finishGradeValue, 1234.0f);
    GameManager::cardCheckTime = 0;
}

TEST_F(RaceRules, ReportsFromCarsOutsideTheSlotsAreIgnored) {
    Start(GameMode::Mode::NORMAL_MATCH, 3, 2);
    // The slots run from 0 to 5, so -1 and 6 lie just outside either end. Five laps would be more
    // than the two needed to finish, yet neither the state nor the starting order of ranks
    // changes.
    logic->SetCarRaceProgress(-1, 5, 0, 0);
    logic->SetCarRaceProgress(6, 5, 0, 0);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(logic->GetCarRank(k), k);
}

}  // namespace
