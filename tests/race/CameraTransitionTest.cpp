/*
 * Checks the cover that the intro camera shows and hides between its shots, and the hand-over to
 * the countdown. The camera is built inside a BuildScope, so the component has its material by the
 * time it wakes and makes the cover. From then on transition() flips the cover's visibility,
 * called directly or through the events of an animation clip. OverLookScence ends the intro: the
 * race state changes at once and the cover goes a little later.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/runtime/Message.h"
#include "engine/runtime/Scene.h"
#include "race/CameraTransition.h"
#include "race/GameScenceState.h"
#include "tests/support/HeadlessWorld.h"

using State = GameScenceState::GameState;
using engine::GameObject;

namespace {

// The build scope closes at the end of the constructor, so the camera is awake once a test holds
// this object. The world is declared first because the constructor body creates objects in it.
struct TransitionCamera {
    TransitionCamera() {
        GameScenceState::currentState = State::GAME_START_ANIMATION_STATE;
        engine::BuildScope build;  // the scene data is set before the camera wakes
        GameObject& cam = GameObject::Create("Main Camera");
        cam.AddComponent<engine::Camera>();
        transition = &cam.AddComponent<CameraTransition>();
        transition->cookShadersCover = material;
        camera = &cam;
    }
    // The cover is removed after the intro, so the pointer is tested before its active flag is
    // read.
    bool shown() const { return transition->cookShadersObject && transition->cookShadersObject->activeSelf(); }

    testsupport::HeadlessWorld world;
    std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>("Unlit/TintColor");
    CameraTransition* transition = nullptr;
    GameObject* camera = nullptr;
};

}  // namespace

TEST(CameraTransitionTest, TheCoverExistsHiddenAndOpaqueFromCreation) {
    // The scene sets the material before the camera wakes, as a builder does.
    testsupport::HeadlessWorld world;
    auto material = std::make_shared<engine::Material>("Unlit/TintColor");
    GameObject* cam = nullptr;
    {
        engine::BuildScope build;
        cam = &GameObject::Create("Main Camera");
        cam->AddComponent<CameraTransition>().cookShadersCover = material;
    }
    auto* t = cam->GetComponent<CameraTransition>();
    ASSERT_TRUE(t->cookShadersObject);
    EXPECT_FALSE(t->cookShadersObject->activeSelf());
    EXPECT_FLOAT_EQ(material->GetColor("_TintColor").a, 1.0f);
    EXPECT_FLOAT_EQ(material->GetColor("_TintColor").r, 0.0f);
}

TEST(CameraTransitionTest, EachTransitionTogglesTheCoverStartingWithShown) {
    TransitionCamera c;
    // The cover is created hidden, so odd calls show it and even calls hide it.
    const bool expected[] = {true, false, true, false};
    for (bool e : expected) {
        c.transition->transition();
        EXPECT_EQ(c.shown(), e);
    }
}

TEST(CameraTransitionTest, ThreeTransitionsLeaveTheCoverShown) {
    TransitionCamera c;
    for (int i = 0; i < 3; ++i) c.transition->transition();
    EXPECT_TRUE(c.shown());
}

TEST(CameraTransitionTest, TheIntroClipsEventsShowHideAndEndWithTheCountdown) {
    TransitionCamera c;
    engine::AnimationClip intro("Intro");
    // Events name the method to call, and the Animation sits on the same object as
    // CameraTransition. The steps below stop just past each event: 0.6 s after the one at 0.5, 1.1
    // s after 1.0 and 1.6 s after 1.5.
    intro.AddEvent({0.5f, "transition", {}});
    intro.AddEvent({1.0f, "transition", {}});
    intro.AddEvent({1.5f, "OverLookScence", {}});
    // This event is never reached, as the test stops at 1.85 s.
    intro.AddEvent({2.5f, "Unused", {}});
    auto& anim = c.camera->AddComponent<engine::Animation>();
    anim.AddClip(intro);
    anim.clip = "Intro";
    anim.Play("Intro");

    c.world.StepSeconds(0.6);
    EXPECT_TRUE(c.shown());
    c.world.StepSeconds(0.5);
    EXPECT_FALSE(c.shown());
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_START_ANIMATION_STATE);
    c.world.StepSeconds(0.5);  // 1.6 s: the intro's end
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_READGO_ANIMATION_STATE);
    EXPECT_TRUE(c.transition->cookShadersObject);  // removed 0.2 s later
    // The cover goes at about 1.7 s, and this step ends at 1.85 s.
    c.world.StepSeconds(0.25);
    EXPECT_FALSE(c.transition->cookShadersObject);
    EXPECT_TRUE(c.camera->transform().children().empty());
}
