// A race played with the gamepad alone, through scripted pad input on the real loop: the triggers
// drive, the stick steers, south fires the nitro, east pauses and resumes, and a resize mid-race
// leaves the race running.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "core/GameManager.h"
#include "core/RaceCommand.h"
#include "core/SceneNames.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "race/CarGameLogic.h"
#include "race/GameScenceState.h"
#include "race/UserControlInput.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/PlayScript.h"
#include "vehicle/CarControl.h"

namespace {

using State = GameScenceState::GameState;

// Each script replaces the last, so each one plugs the pad in and holds what it needs.
void Pad(const std::string& text) { testsupport::PlayScriptFrom(engine::Time::frameCount(), "1 pad connect\n" + text); }

bool StepUntil(testsupport::HeadlessWorld& world, State state, int frames) {
    for (int i = 0; i < frames && GameScenceState::GetCurrentState() != state; ++i) world.Step(1);
    return GameScenceState::GetCurrentState() == state;
}

}  // namespace

TEST(GamepadRace, TheTriggersStickAndButtonsPlayTheRace) {
    testsupport::HeadlessWorld world;
    CarGameLogic::autopilot = false;
    engine::Random::InitState(5);
    RegisterContent();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kBoot));
    world.Step(2);
    StartRace(RaceSpec{});
    ASSERT_TRUE(StepUntil(world, State::GAME_START_ANIMATION_STATE, 600));
    ASSERT_TRUE(StepUntil(world, State::GAME_PLAY_STATE, 60 * 60));
    CarControl* car = GameManager::AllPlayer[GameManager::myID].carControlScripts.get();
    UserControlInput* controls = GameScenceState::UserControlInputScriptsStatic.get();
    ASSERT_TRUE(car && controls);

    // Plugged in mid-race; full right trigger.
    Pad("1 pad trigger right 1\n");
    world.StepSeconds(4.0);
    EXPECT_TRUE(engine::Input::padConnected());
    EXPECT_GT(car->carSpeed, 40.0f) << "the right trigger drives";

    Pad("1 pad trigger right 1\n1 pad stick -1\n");
    world.Step(5);
    EXPECT_LT(controls->carSteer, -0.5f) << "the stick steers";
    Pad("1 pad trigger right 1\n1 pad button south down\n");
    world.Step(3);
    EXPECT_TRUE(controls->carNitro) << "south fires the nitro";
    Pad("1 pad trigger left 1\n");
    const float fast = car->carSpeed;
    world.StepSeconds(1.5);
    EXPECT_LT(car->carSpeed, fast - 10.0f) << "the left trigger brakes";

    // The window changes size mid-race: the race goes on.
    engine::Screen::Resize(1280, 720);
    Pad("1 pad trigger right 1\n");
    world.StepSeconds(1.0);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);

    Pad("1 pad button east down\n3 pad button east up\n");
    world.Step(5);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PAUSE_STATE) << "east is the back key";
    Pad("1 pad button start down\n3 pad button start up\n");
    world.Step(5);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE) << "start resumes as the back key does";
    engine::Screen::SetSize(800, 480);
}
