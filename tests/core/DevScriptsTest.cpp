// The developer scene: a tap prepares the recorded race and loads it through the loader.
#include <gtest/gtest.h>

#include "core/CoreScenes.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Scene.h"
#include "tests/support/HeadlessWorld.h"

using engine::SceneManager;
using GM = GameManager;

TEST(DevScripts, TapInTheDeveloperSceneStartsTheRecordedRace) {
    testsupport::HeadlessWorld world;
    GM::GameManagerScript.reset();
    GM::carBox = {-1, -1, -1};
    SceneManager::ClearRegistry();
    RegisterCoreScenes(true);  // with the developer scene, as developer builds have it
    std::string error;
    auto script = engine::ScriptedInput::FromString("3 touch 0 100 100\n5 lift 0\n", &error);
    ASSERT_TRUE(script) << error;
    engine::Input::SetBackend(std::move(script));

    GM::CareerGenerateRaceInfo(4); // track 2
    ASSERT_TRUE(SceneManager::LoadSceneNow(Scenes::kDevTest));
    world.Step(4);
    EXPECT_EQ(SceneManager::activeSceneName(), Scenes::kDevTest); // nothing before the finger lifts
    world.Step(4);
    EXPECT_EQ(SceneManager::activeSceneName(), "TrackThird");
    EXPECT_EQ(GM::numPlayers, 5);
    EXPECT_EQ(GM::playerStartPosition[0], 4);
    EXPECT_EQ(GM::playerConis, 10000000);
}

// ThirdDTest keeps its object on one viewport point of the interface camera, wherever it started.
TEST(DevScripts, ThirdDTestPinsItsObjectToTheInterfaceCamerasViewport) {
    testsupport::HeadlessWorld world;
    SceneManager::ClearRegistry();
    RegisterCoreScenes(true);  // with the developer scene, as developer builds have it
    ASSERT_TRUE(SceneManager::LoadSceneNow(Scenes::kDevTest));
    engine::GameObject* pinned = engine::GameObject::Find("ThirdDTest");
    engine::GameObject* ui = engine::GameObject::Find("Camera_UI");
    ASSERT_TRUE(pinned && ui);
    pinned->transform().SetPosition({40.0f, -3.0f, 7.0f});
    world.Step(2);
    engine::Vector3 v = ui->GetComponent<engine::Camera>()->WorldToViewportPoint(pinned->transform().position());
    EXPECT_NEAR(v.x, 0.202f, 1e-3f);
    EXPECT_NEAR(v.y, 0.619f, 1e-3f);
    EXPECT_NEAR(v.z, 0.644649f, 1e-3f);
}
