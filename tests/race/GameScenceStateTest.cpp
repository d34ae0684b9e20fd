/*
 * Drives the race's static state machine through its changes and checks the current state, the
 * remembered one, and whether the player controls were told. Being told is seen through side
 * effects: a pause zeroes the steering, and the finish drops nitro and holds the throttle. A test
 * therefore plants a value in the controls, changes the state and looks whether the value
 * survived. SetCurrentState notifies and remembers, while ReturnCurrentState and ReturnState lead
 * back out of a pause or a crash. The controls must be wired before the state object wakes, which
 * the build scope ensures.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/runtime/Scene.h"
#include "race/GameScenceState.h"
#include "race/UserControlInput.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using namespace engine;
using S = GameScenceState::GameState;

// A track scene's state object wired to real player controls.
struct StateScene {
    // Declared first so that the world is up before the constructor body creates objects in it.
    testsupport::HeadlessWorld world;
    UserControlInput* controls = nullptr;
    StateScene() {
        BuildScope scope;  // as a scene build: the references are set before the behaviours wake
        GameObject& c = GameObject::Create("Controls");
        controls = &c.AddComponent<UserControlInput>();
        GameObject& g = GameObject::Create("GameScenceState");
        g.AddComponent<GameScenceState>().UserControlInputScripts = controls;
    }
};

TEST(GameScenceStateTest, ChangesRememberTheStateLeftExceptTheFrameRateDialog) {
    StateScene s;
    struct Step { S to; S current; S previous; };
    // 2 -> 2 (spawn) -> 5 -> 6 -> 8 -> 3 -> 0: leaving 3 keeps 8 as the state to return to.
    const Step steps[] = {
        {S::GAME_START_ANIMATION_STATE, S::GAME_START_ANIMATION_STATE, S::GAME_START_ANIMATION_STATE},
        {S::GAME_LOOK_ALL_CAR_STATE, S::GAME_LOOK_ALL_CAR_STATE, S::GAME_START_ANIMATION_STATE},
        {S::GAME_READGO_ANIMATION_STATE, S::GAME_READGO_ANIMATION_STATE, S::GAME_LOOK_ALL_CAR_STATE},
        {S::GAME_PLAY_STATE, S::GAME_PLAY_STATE, S::GAME_READGO_ANIMATION_STATE},
        {S::GAME_PERFORMANCE_TIPS_STATE, S::GAME_PERFORMANCE_TIPS_STATE, S::GAME_PLAY_STATE},
        {S::GAME_PAUSE_STATE, S::GAME_PAUSE_STATE, S::GAME_PLAY_STATE},
    };
    // The rows form one chain over static state, so each expected previous state depends on the
    // rows before it; moving a row breaks those after it.
    for (const Step& step : steps) {
        GameScenceState::SetCurrentState(step.to);
        EXPECT_EQ(GameScenceState::GetCurrentState(), step.current);
        EXPECT_EQ(GameScenceState::prevousState, step.previous);
    }
    // Going back copies the remembered state into the current one and leaves the remembered one
    // alone, so both now read play.
    GameScenceState::ReturnCurrentState();
    EXPECT_EQ(GameScenceState::GetCurrentState(), S::GAME_PLAY_STATE);
    EXPECT_EQ(GameScenceState::prevousState, S::GAME_PLAY_STATE);
}

TEST(GameScenceStateTest, APauseWhilePausedChangesNothingAndTellsNobody) {
    StateScene s;
    GameScenceState::SetCurrentState(S::GAME_PLAY_STATE);
    s.controls->carSteer = 0.5f;
    GameScenceState::SetCurrentState(S::GAME_PAUSE_STATE);
    EXPECT_FLOAT_EQ(s.controls->carSteer, 0.0f);  // the controls heard of the first pause
    // A fresh non-zero value works as a probe: a second notification would zero it again.
    s.controls->carSteer = 0.7f;
    GameScenceState::SetCurrentState(S::GAME_PAUSE_STATE);
    EXPECT_FLOAT_EQ(s.controls->carSteer, 0.7f);
    // If the repeated pause were remembered, the previous state would become pause and resuming
    // would lead back into it.
    EXPECT_EQ(GameScenceState::prevousState, S::GAME_PLAY_STATE);
    EXPECT_EQ(GameScenceState::GetCurrentState(), S::GAME_PAUSE_STATE);
}

TEST(GameScenceStateTest, PauseDuringTheCrashResetResumesIntoTheCrashThenSilentlyIntoPlay) {
    StateScene s;
    GameScenceState::SetCurrentState(S::GAME_PLAY_STATE);
    GameScenceState::SetCurrentState(S::GAME_PLAYER_CRASH_STATE);
    GameScenceState::SetCurrentState(S::GAME_PAUSE_STATE);
    GameScenceState::ReturnCurrentState();
    EXPECT_EQ(GameScenceState::GetCurrentState(), S::GAME_PLAYER_CRASH_STATE);
    // Planted after the resume, so that it tests ReturnState alone and not the return from the
    // pause.
    s.controls->carSteer = 0.4f;
    GameScenceState::ReturnState(S::GAME_PLAY_STATE);
    EXPECT_EQ(GameScenceState::GetCurrentState(), S::GAME_PLAY_STATE);
    // Unlike ReturnCurrentState, this call records the state it leaves.
    EXPECT_EQ(GameScenceState::prevousState, S::GAME_PLAYER_CRASH_STATE);
    EXPECT_FLOAT_EQ(s.controls->carSteer, 0.4f);  // nobody was told
}

TEST(GameScenceStateTest, TheFinishTellsTheControls) {
    StateScene s;
    GameScenceState::SetCurrentState(S::GAME_PLAY_STATE);
    // Both flags start opposite to what the finish should set, so neither check can pass on a
    // value that was already there.
    s.controls->carNitro = true;
    s.controls->accelKey = false;
    GameScenceState::SetCurrentState(S::GAME_FINISH_STATE);
    EXPECT_FALSE(s.controls->carNitro);
    EXPECT_TRUE(s.controls->accelKey);
}

TEST(GameScenceStateTest, ASecondInstanceRemovesItselfButTakesItsScenesReferences) {
    StateScene s;
    GameScenceState::SetCurrentState(S::GAME_PLAY_STATE);
    UserControlInput* controls2 = nullptr;
    GameScenceState* second = nullptr;
    {
        // The scope closes before the step below, so the second instance wakes with its own
        // controls already assigned.
        BuildScope scope;
        GameObject& c2 = GameObject::Create("Controls2");
        controls2 = &c2.AddComponent<UserControlInput>();
        GameObject& g2 = GameObject::Create("GameScenceState2");
        second = &g2.AddComponent<GameScenceState>();
        second->UserControlInputScripts = controls2;
    }
    // Once this frame has run the second object is gone, and the raw pointer to it must not be
    // used. Its arrival has also put the state back from play to the start animation.
    s.world.Step();
    EXPECT_EQ(GameObject::Find("GameScenceState2"), nullptr);
    EXPECT_EQ(GameScenceState::GetCurrentState(), S::GAME_START_ANIMATION_STATE);
    EXPECT_EQ(GameScenceState::UserControlInputScriptsStatic.get(), controls2);
    EXPECT_NE(GameScenceState::GameScenceStateScript.get(), nullptr);
}

}  // namespace

#if TORVANE_ASSERTS
// Nothing in the race leads into the options or the look-at-the-scene state; asking for one is a
// mistake in the caller, which a checked build stops at.
TEST(GameScenceStateDeathTest, TheStatesNothingEntersStopACheckedBuild) {
    // In this style the child process runs the test again from its beginning instead of carrying
    // on from a fork, so the scene is built afresh there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (S never : {S::GAME_OPTIONS_STATE, S::GAME_LOOK_SCENCE_STATE}) {
        StateScene s;
        // The pattern needs to match just part of the message. Both states trip the same
        // assertion, so its opening words serve for either.
        EXPECT_DEATH(GameScenceState::SetCurrentState(never), "\\[assert\\] state != State::GAME_OPTIONS_STATE");
    }
}
#endif
