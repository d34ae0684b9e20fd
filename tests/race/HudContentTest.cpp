/*
 * Builds the race camera, the countdown and the minimap texture and checks how they behave. The
 * first two tests register the HUD content, set the static race state and step a headless world
 * until a clip has moved that state on. The texture test needs no world and reads single pixels of
 * the drawn map.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/hud/HudContent.h"
#include "core/GameManager.h"
#include "engine/animation/Animation.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Scene.h"
#include "race/CarGameLogic.h"
#include "race/CarSmoothFollow.h"
#include "race/CountDown.h"
#include "engine/render/ScreenImage.h"
#include "race/GameScenceState.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;
using State = GameScenceState::GameState;

TEST(HudContentTest, IntroClipEndsInTheGridTour) {
    testsupport::HeadlessWorld world;
    RegisterHudContent();
    GameManager::numPlayers = 1;
    GameScenceState::currentState = State::GAME_START_ANIMATION_STATE;
    auto& car = GameObject::Create("car1");
    GameObject* cam = nullptr;
    {
        BuildScope scope;
        cam = &GameObject::Create("Main Camera");
        cam->AddComponent<Camera>();
        BuildRaceCamera(*cam, 0);
    }
    cam->GetComponent<CarSmoothFollow>()->target = &car.transform();
    // The two steps bracket the change of state: at 3.9 s the intro still runs, at 4.1 s it is
    // over.
    world.StepSeconds(3.9);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_START_ANIMATION_STATE);
    world.StepSeconds(0.2);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_LOOK_ALL_CAR_STATE);
    world.StepSeconds(0.4);  // one car: straight to the countdown
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_READGO_ANIMATION_STATE);
}

TEST(HudContentTest, CountdownClipStepsToPlayAndHidesTheGoPicture) {
    testsupport::HeadlessWorld world;
    RegisterHudContent();
    GameScenceState::currentState = State::GAME_READGO_ANIMATION_STATE;
    auto& ui = GameObject::Create("UICamera");
    ui.AddComponent<Camera>().orthographic = true;
    auto& logicObj = GameObject::Create("CarGameLogic");
    auto& logic = logicObj.AddComponent<CarGameLogic>();
    BuildRaceHud(logic, ui, {});
    ASSERT_TRUE(logic.CountDown);
    world.Step(1);  // the controller's start opens the race at the intro
    // Set again because the step above put the race back at the intro, so the first assignment did
    // not last.
    GameScenceState::currentState = State::GAME_READGO_ANIMATION_STATE;
    logic.CountDown->PlayAnimation();
    world.StepSeconds(3.2);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);
    EXPECT_TRUE(logic.CountDown->GetComponent<ScreenImage>()->enabled);
    world.StepSeconds(2.0);
    EXPECT_FALSE(logic.CountDown->GetComponent<ScreenImage>()->enabled);
    EXPECT_EQ(logic.CountDown->countDown, -3);
}

TEST(HudContentTest, MiniMapTextureDrawsTheLineInMapCoordinates) {
    const std::vector<Vector3> line = {{-100, 0, -50}, {100, 0, -50}, {100, 0, 50}, {-100, 0, 50}};
    // The corners span 400 by 200, so x = -100 falls at 100 / 400 = 0.25, pixel 32 of 128, and z =
    // -50 at 1 - 50 / 200 = 0.75, row 96.
    auto tex = DrawMiniMapTexture(line, Vector3(-200, 0, -100), Vector3(200, 0, 100), 128);
    // (-100, -50) lies a quarter in from the left and a quarter down from the top (y = 1 - z share).
    EXPECT_GT(tex->GetPixel(32, 96).a, 0.5f);
    EXPECT_GT(tex->GetPixel(64, 96).a, 0.5f);  // along the first straight
    EXPECT_EQ(tex->GetPixel(64, 64).a, 0.0f);  // the infield stays clear
    // With no line and both corners equal the map has no extent, yet a texture must come back with
    // its centre clear.
    EXPECT_EQ(DrawMiniMapTexture({}, Vector3(0), Vector3(0), 8)->GetPixel(4, 4).a, 0.0f);
}
