// The race's prompts on the real loop: the slow-device dialog under the autopilot, and the back key
// on the slow-device dialog and on the results' rating prompt.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "content/Content.h"
#include "core/GameData.h"
#include "core/RaceCommand.h"
#include "core/SceneNames.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/store/Prefs.h"
#include "race/CarGameLogic.h"
#include "race/GameScenceState.h"
#include "race/RaceReport.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/PlayScript.h"
#include "ui/MyButton.h"
#include "ui/MySingleTouchPointButton.h"

namespace {

using State = GameScenceState::GameState;
constexpr double kSlowFrame = 0.06;  // about 16.7 frames a second: the check finds the device slow

void PressBack() { testsupport::PlayScriptFrom(engine::Time::frameCount(), "1 key Escape down\n3 key Escape up\n"); }

bool StepUntil(testsupport::HeadlessWorld& world, State state, int frames) {
    for (int i = 0; i < frames && GameScenceState::GetCurrentState() != state; ++i) world.Step(1);
    return GameScenceState::GetCurrentState() == state;
}

CarGameLogic* Logic() {
    engine::GameObject* g = engine::GameObject::FindWithTag("CarGameLogic");
    return g ? g->GetComponent<CarGameLogic>() : nullptr;
}

// The game booted, with `prepare` run on the fresh store before the first career race loads.
template <class Prepare>
void StartCareerRace(testsupport::HeadlessWorld& world, bool autopilot, Prepare prepare) {
    CarGameLogic::autopilot = autopilot;
    engine::Random::InitState(7);
    RegisterContent();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kBoot));
    world.Step(2);
    prepare();
    RaceSpec spec;
    spec.career = true;
    spec.level = 0;
    PrepareRace(spec);
    engine::SceneManager::LoadScene(Scenes::kLoader);
    RaceReport::Begin();
}

struct AutopilotOff {
    ~AutopilotOff() { CarGameLogic::autopilot = false; }
};

}  // namespace

// A slow device's first race under the autopilot: the dialog comes up once, the autopilot taps
// its no-button as a player who wants to race on would, and the race runs to its results.
TEST(RacePrompts, TheAutopilotAnswersTheSlowDeviceDialogAndFinishesTheRace) {
    AutopilotOff off;
    testsupport::HeadlessWorld world(kSlowFrame);
    StartCareerRace(world, true, [] {});
    int offers = 0, pausedAfterOffer = 0;
    bool wasOffering = false, offered = false, ended = false;
    for (int frame = 0; frame < 60 * 60 * 20 && !ended; ++frame) {
        world.Step(1);
        const State state = GameScenceState::GetCurrentState();
        const bool offering = state == State::GAME_PERFORMANCE_TIPS_STATE;
        if (offering && !wasOffering) ++offers;
        offered = offered || offering;
        if (offered && state == State::GAME_PAUSE_STATE) ++pausedAfterOffer;
        wasOffering = offering;
        ended = RaceReport::RunFinished(engine::Time::time());
    }
    std::printf("[race] game time %.1f s\n", engine::Time::time());
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(pausedAfterOffer, 0) << "the answer is no: back to the race, not the options";
    EXPECT_EQ(engine::GameObject::Find("Performance"), nullptr);
    EXPECT_EQ(engine::Prefs::GetInt(GameData::SHOW_FPS_TIPS, 0), 1);
    ASSERT_TRUE(ended) << "stuck in state " << static_cast<int>(GameScenceState::GetCurrentState());
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_SHOW_FINISH_RESULT_STATE);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// The back key on the slow-device dialog does what its no-button does: the race plays on, at full
// speed, with the buttons unlocked; the check does not ask again.
TEST(RacePrompts, TheBackKeyOnTheSlowDeviceDialogReturnsToTheRace) {
    AutopilotOff off;
    testsupport::HeadlessWorld world;
    StartCareerRace(world, false, [] {});
    ASSERT_TRUE(StepUntil(world, State::GAME_PLAY_STATE, 60 * 60));
    world.clock().step = kSlowFrame;
    ASSERT_TRUE(StepUntil(world, State::GAME_PERFORMANCE_TIPS_STATE, 200));
    world.Step(5);
    ASSERT_NE(engine::GameObject::Find("Performance"), nullptr);
    ASSERT_TRUE(MyButton::isDialogState);

    PressBack();
    world.Step(5);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);
    EXPECT_EQ(engine::GameObject::Find("Performance"), nullptr);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(MyButton::isDialogState);
    EXPECT_FALSE(MySingleTouchPointButton::isDialogState);
    EXPECT_EQ(engine::Prefs::GetInt(GameData::SHOW_FPS_TIPS, 0), 1);
    world.StepSeconds(6.0);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE) << "asked once only";
}

// The back key on the results' rating prompt answers LATER: the prompt goes, the answer is stored,
// the results stay; the next back key leaves the results as usual.
TEST(RacePrompts, TheBackKeyOnTheRatingPromptAnswersLater) {
    AutopilotOff off;
    testsupport::HeadlessWorld world;
    StartCareerRace(world, true, [] {
        GameData::SaveFpsTips();
        GameData::SaveLevelUnlock(0, 1);  // the first level passed: graded races may ask
        GameData::SaveOwnCar(0xFF);  // a car the player owns
        GameData::SaveSelectCar(7);       // the fastest car, for a grade
    });
    ASSERT_FALSE(GameData::ReadRate());
    ASSERT_TRUE(StepUntil(world, State::GAME_SHOW_FINISH_RESULT_STATE, 60 * 60 * 10));
    CarGameLogic* logic = Logic();
    ASSERT_NE(logic, nullptr);
    for (int i = 0; i < 60 * 4 && !logic->PopDialog; ++i) world.Step(1);
    ASSERT_TRUE(logic->PopDialog) << "no rating prompt; grade " << logic->finishGetGradeLevel;
    world.Step(5);
    ASSERT_TRUE(logic->isDialogState);

    PressBack();
    world.Step(30);
    EXPECT_FALSE(logic->PopDialog);
    EXPECT_EQ(engine::GameObject::Find("FiveStarTips"), nullptr);
    EXPECT_FALSE(logic->isDialogState);
    EXPECT_FALSE(MySingleTouchPointButton::isDialogState);
    EXPECT_TRUE(GameData::ReadRate()) << "answered: it does not ask again";
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_SHOW_FINISH_RESULT_STATE) << "the results stay";
    EXPECT_NE(engine::SceneManager::activeSceneName(), "MainMenu");

    PressBack();
    for (int i = 0; i < 30 && engine::SceneManager::activeSceneName() != Scenes::kMainMenu; ++i) world.Step(1);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
}
