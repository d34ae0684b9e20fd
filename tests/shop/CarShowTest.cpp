// The stand-alone orbit camera: its own slow turn, a finger on the car, and its wider pitch limits.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Application.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "shop/CarShow.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using engine::GameObject;

// Tests the orbit camera in a headless world holding only a box collider for the car, a look
// target and a camera 7 units back. Each test steps the world, reads the camera's angles and
// fingerId, then feeds touches through Play as a script. Script frames are absolute, so a test
// reads the frame count just before it writes one.
class CarShowTest : public ::testing::Test {
protected:
    testsupport::HeadlessWorld world;
    CarShow* show = nullptr;

    void SetUp() override {
        engine::Screen::SetSize(800, 480);  // the touches below are in pixels of this screen
        engine::BuildScope scope;
        GameObject& car = GameObject::Create("Car");
        car.AddComponent<engine::BoxCollider>().SetSize({2, 1.4f, 4.6f});
        GameObject& look = GameObject::Create("LookCar");
        GameObject& cam = GameObject::Create("Camera");
        cam.AddComponent<engine::Camera>();
        cam.transform().SetPosition({0, 2, -7});
        cam.transform().LookAt(engine::Vector3(0.0f));
        show = &cam.AddComponent<CarShow>();
        show->lookCar = &look;
    }
    void Play(const std::string& text) {
        std::string error;
        auto script = engine::ScriptedInput::FromString(text, &error);
        // A failed ASSERT leaves only Play, not the test that called it, and the input backend
        // then stays as it was.
        ASSERT_TRUE(script) << error;
        engine::Input::SetBackend(std::move(script));
    }
};

TEST_F(CarShowTest, TurnsAtEightDegreesASecondUntilAFingerHoldsTheCar) {
    world.Step(2);
    const float start = show->x;
    world.Step(60);
    EXPECT_NEAR(show->x - start, 8.0f, 0.3f);
    // The touch lands on the very next frame, at the middle of the 800x480 screen, where the
    // camera's line to the origin meets the box.
    const int f = engine::Time::frameCount() + 1;
    std::string script = std::to_string(f) + " touch 0 400 240\n";
    for (int k = 1; k <= 30; ++k) script += std::to_string(f + k) + " touch 0 400 " + std::to_string(240 - 20 * k) + "\n";
    script += std::to_string(f + 31) + " lift 0\n";
    Play(script);
    world.Step(2);
    ASSERT_EQ(show->fingerId, 0) << "the finger landed on the car";
    const float held = show->x;
    // Runs frames f + 2 to f + 30, the rest of the 600 pixel drag; the lift waits at f + 31.
    world.Step(29);
    EXPECT_NEAR(show->x, held, 1e-4f) << "no turn while held";
    EXPECT_NEAR(show->y, show->orginAngel.x + 25.0f, 1e-3f) << "the pitch stops at its upper limit";
    world.Step(3);
    EXPECT_EQ(show->fingerId, -1);
    EXPECT_GT(show->x, held) << "the turn resumes at once";
}

TEST_F(CarShowTest, IgnoresTouchesWhileSwitchedOff) {
    CarShow::isEnable = false;
    world.Step(2);
    Play(std::to_string(engine::Time::frameCount() + 1) + " touch 0 400 240\n" +
         std::to_string(engine::Time::frameCount() + 5) + " lift 0\n");
    // The lift is four frames after the touch, so the finger is still down here and fingerId is
    // not -1 merely because it left.
    world.Step(3);
    EXPECT_EQ(show->fingerId, -1);
    CarShow::isEnable = true;
}

}  // namespace
