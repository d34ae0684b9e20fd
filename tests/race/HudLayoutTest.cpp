/*
 * Checks three components that fit HUD objects and track props to the screen size and the race
 * direction. Each test sets the static input, screen size or track direction, before the component
 * first runs, then steps a headless world and reads the transform.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "race/PlayerScale.h"
#include "race/RotationProp.h"
#include "race/SpeedRangeScale.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

TEST(HudLayoutTest, SpeedRangeScaleStretchesTheWidthWithTheScreen) {
    testsupport::HeadlessWorld world;
    Screen::SetSize(1280, 720);
    auto& o = GameObject::Create("SpeedRangeFrame");
    o.transform().SetLocalScale(Vector3(2.0f, 3.0f, 1.0f));
    o.AddComponent<SpeedRangeScale>();
    world.Step(2);
    // 1280 / 800 = 1.6, and 2.0 * 1.6 = 3.2. The height keeps its scale although the screen is 1.5
    // times as tall.
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 3.2f);  // 1.6 times
    EXPECT_FLOAT_EQ(o.transform().localScale().y, 3.0f);
    Screen::SetSize(800, 480);
    world.Step(1);
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 2.0f);  // from the start scale, not compounded
}

TEST(HudLayoutTest, PlayerScalePinsTheObjectToItsScreenPoint) {
    testsupport::HeadlessWorld world;
    Screen::SetSize(800, 480);
    const Vector3 p = PlayerScale::ScreenPoint(800, 480);
    EXPECT_NEAR(p.x, 130.4f, 1e-3f);
    EXPECT_NEAR(p.y, 300.7f, 1e-3f);
    auto& camObj = GameObject::Create("UICamera");
    auto& cam = camObj.AddComponent<Camera>();
    cam.orthographic = true;
    auto& o = GameObject::Create("PlayerTips");
    auto& ps = o.AddComponent<PlayerScale>();
    ps.UICamera = &cam;
    world.Step(1);
    // Projecting the position back through the camera shows whether the object landed on the
    // point; z is its depth in front of the camera.
    const Vector3 screen = cam.WorldToScreenPoint(o.transform().position());
    EXPECT_NEAR(screen.x, 130.4f, 1e-2f);
    EXPECT_NEAR(screen.y, 300.7f, 1e-2f);
    EXPECT_NEAR(screen.z, 0.6f, 1e-4f);
}

TEST(HudLayoutTest, RotationPropTurnsEveryActivePropBelowItOnTheNormalDirectionOnly) {
    for (int reversed : {0, 1}) {
        testsupport::HeadlessWorld world;
        GameManager::isReversalTrack = reversed;
        auto& root = GameObject::Create("Props");
        auto& sign = GameObject::Create("Sign", &root);
        auto& arrow = GameObject::Create("Arrow", &sign);
        auto& off = GameObject::Create("Off", &root);
        off.SetActive(false);
        root.AddComponent<RotationProp>();
        world.Step(1);
        const float expected = reversed ? 0.0f : 180.0f;
        // The object that carries the component does not turn itself, only what hangs below it.
        EXPECT_NEAR(root.transform().localEulerAngles().y, 0.0f, 1e-3f);
        EXPECT_NEAR(sign.transform().localEulerAngles().y, expected, 1e-3f);
        EXPECT_NEAR(arrow.transform().localEulerAngles().y, expected, 1e-3f);  // its own turn, once
        EXPECT_NEAR(off.transform().localEulerAngles().y, 0.0f, 1e-3f);
    }
    // The flag is static and outlives the world, so it is put back for later tests.
    GameManager::isReversalTrack = 0;
}
