// The developer scene: a tap prepares the recorded race and loads it through the loader.
#include <gtest/gtest.h>

#include "core/CoreScenes.h"
#include "core/GameManager.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/runtime/Scene.h"
#include "tests/support/HeadlessWorld.h"

using engine::SceneManager;
using GM = GameManager;

TEST(DevScripts, TapInTheDeveloperSceneStartsTheRecordedRace) {
    testsupport::HeadlessWorld world;
    GM::GameManagerScript.reset();
    GM::carBox = {-1, -1, -1};
    SceneManager::ClearRegistry();
    RegisterCoreScenes();
    std::string error;
    auto script = engine::ScriptedInput::FromString("3 touch 0 100 100\n5 lift 0\n", &error);
    ASSERT_TRUE(script) << error;
    engine::Input::SetBackend(std::move(script));

    GM::CareerGenerateRaceInfo(4); // track 2
    ASSERT_TRUE(SceneManager::LoadSceneNow(kDevSceneName));
    world.Step(4);
    EXPECT_EQ(SceneManager::activeSceneName(), kDevSceneName); // nothing before the finger lifts
    world.Step(4);
    EXPECT_EQ(SceneManager::activeSceneName(), "TrackThird");
    EXPECT_EQ(GM::numPlayers, 5);
    EXPECT_EQ(GM::playerStartPosition[0], 4);
    EXPECT_EQ(GM::playerConis, 10000000);
}
