/*
 * Checks the black cover that fades away in front of the race camera and then lets the countdown
 * begin. CoverCamera sets up a headless world holding one camera with the cover component, and
 * keeps the material so that the tests can read the fade from its tint. StartAnimation creates the
 * cube; stepping the world then lowers the alpha, and a check on a later frame removes the cube
 * and moves the game state on. The tests cover the length of the fade at several frame rates, the
 * cube's placement, a near-stopped clock, a restart and removal with no cube there.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Time.h"
#include "race/CameraCoverPlane.h"
#include "race/GameScenceState.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/ParamName.h"

using State = GameScenceState::GameState;
using engine::GameObject;
using engine::Time;

namespace {

struct CoverCamera {
    explicit CoverCamera(double frameStep) : world(frameStep) {
        // The state is static and outlives a test, so it is set anew here. A countdown state left
        // by an earlier test would end the fade loop before its first step.
        GameScenceState::currentState = State::GAME_LOOK_ALL_CAR_STATE;
        GameObject& cam = GameObject::Create("Main Camera");
        cam.AddComponent<engine::Camera>();
        cover = &cam.AddComponent<CameraCoverPlane>();
        cover->cookShadersCover = material;
        // One frame has to pass before StartAnimation, because the fade's first step uses the last
        // frame's time.
        world.Step();
    }
    float alpha() const { return material->GetColor("_TintColor").a; }

    // Declared first, so it exists before the constructor body creates objects and is destroyed
    // after the other members.
    testsupport::HeadlessWorld world;
    std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>("Unlit/TintColor");
    CameraCoverPlane* cover = nullptr;
};

}  // namespace

// The parameter is the length of a frame in seconds.
class CameraCoverFadeTest : public ::testing::TestWithParam<double> {};

TEST_P(CameraCoverFadeTest, ClearsAfterTwoSecondsOfGameTimeAndStartsTheCountdownOnTheNextCheck) {
    CoverCamera c(GetParam());
    c.cover->StartAnimation(true);
    ASSERT_TRUE(c.cover->cookShadersObject);
    // Moves the start back by the frame already counted. With 0.25 s frames and a call at time T,
    // start is T - 0.25, so a cover that clears at T + 1.75 took 2.0 s.
    const float start = Time::time() - Time::deltaTime();  // the first step takes the last frame's time
    bool cleared = false;
    float clearedAt = -1.0f;
    for (int frame = 0; frame < 1000 && GameScenceState::GetCurrentState() != State::GAME_READGO_ANIMATION_STATE; ++frame) {
        // Read before the step, to tell whether the alpha had reached 0 on an earlier frame than
        // the one that changes the state.
        const bool wasClear = c.alpha() <= 0.0f;
        c.world.Step();
        if (GameScenceState::GetCurrentState() == State::GAME_READGO_ANIMATION_STATE) {
            // Only the check after the frame that reached 0 changes the state.
            EXPECT_TRUE(wasClear);
            EXPECT_FALSE(c.cover->cookShadersObject);
            break;
        }
        EXPECT_TRUE(c.cover->cookShadersObject);
        if (!cleared && c.alpha() <= 0.0f) {
            cleared = true;
            clearedAt = Time::time() - start;
        }
    }
    ASSERT_TRUE(cleared);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_READGO_ANIMATION_STATE);
    EXPECT_GE(clearedAt, 2.0f - 1e-3f);
    // A fade can end only on a frame, so it may run over by less than one. Frames of 0.07 s reach
    // 1.96 s after 28 and 2.03 s after 29, inside the limit of 2.07. The 1e-3 absorbs float
    // rounding.
    EXPECT_LT(clearedAt, 2.0f + GetParam() + 1e-3f);
    // The material is shared: the last tint stays on it.
    EXPECT_LE(c.alpha(), 0.0f);
}

// 0.25 divides two seconds evenly and 0.07 does not, so both an exact end and an overshoot are
// tried.
INSTANTIATE_TEST_SUITE_P(FrameRates, CameraCoverFadeTest, ::testing::Values(1.0 / 60.0, 1.0 / 30.0, 0.07, 0.25),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return "FramesOf" + testsupport::ParamName(info.param) + "s";
                         });

TEST(CameraCoverTest, TheCoverIsABlackCubeJustInFrontOfTheCamera) {
    CoverCamera c(1.0 / 60.0);
    c.cover->StartAnimation(false);
    GameObject* cube = c.cover->cookShadersObject.get();
    ASSERT_NE(cube, nullptr);
    // As a child of the camera the cube follows it, and the local position below is measured from
    // the camera.
    EXPECT_EQ(&cube->transform().parent()->gameObject(), &c.cover->gameObject());
    const engine::Vector3 p = cube->transform().localPosition();
    const engine::Vector3 s = cube->transform().localScale();
    EXPECT_FLOAT_EQ(p.z, 1.55f);
    EXPECT_FLOAT_EQ(s.x, 6.0f);
    EXPECT_FLOAT_EQ(s.y, 1.5f);
    EXPECT_FLOAT_EQ(s.z, 1.5f);
    EXPECT_NEAR(cube->transform().localEulerAngles().z, 180.0f, 1e-3f);
    EXPECT_EQ(cube->GetComponent<engine::MeshRenderer>()->material(), c.material);
    const engine::Color tint = c.material->GetColor("_TintColor");
    EXPECT_FLOAT_EQ(tint.r + tint.g + tint.b, 0.0f);
    EXPECT_GT(tint.a, 0.95f);
}

TEST(CameraCoverTest, PausedTheFadeStandsStill) {
    CoverCamera c(1.0 / 60.0);
    // Tiny but not zero: five seconds at this scale add only 0.00005 s of game time, too little to
    // show in the alpha or end the fade.
    Time::SetTimeScale(0.00001f);
    c.cover->StartAnimation(true);
    const float first = c.alpha();  // the first step used the last unpaused frame's time
    c.world.StepSeconds(5.0);
    EXPECT_GT(c.alpha(), first - 1e-3f);
    EXPECT_TRUE(c.cover->cookShadersObject);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_LOOK_ALL_CAR_STATE);
}

TEST(CameraCoverTest, StartingTheFadeAgainKeepsOneCoverAndOneStateChange) {
    CoverCamera c(1.0 / 60.0);
    c.cover->StartAnimation(true);
    c.world.StepSeconds(1.0);
    c.cover->StartAnimation(true);
    EXPECT_EQ(c.cover->gameObject().transform().children().size(), 1u);
    EXPECT_GT(c.alpha(), 0.99f);
    // Now 2.9 s after the first start but 1.9 s after the second. If the first fade were still
    // running, it would have changed the state by now; the next 0.3 s take the second past its two
    // seconds.
    c.world.StepSeconds(1.9);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_LOOK_ALL_CAR_STATE);
    c.world.StepSeconds(0.3);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_READGO_ANIMATION_STATE);
    EXPECT_TRUE(c.cover->gameObject().transform().children().empty());
}

TEST(CameraCoverTest, DestroyingAMissingCoverDoesNothing) {
    CoverCamera c(1.0 / 60.0);
    // StartAnimation was not called, so both calls find no cube.
    c.cover->DestroyCameraCoverPlane();
    c.cover->DestroyCameraCoverPlane();
    EXPECT_FALSE(c.cover->cookShadersObject);
}
