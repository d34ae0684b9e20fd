/*
 * Drives the player's controls with made-up touches, keys and axis values and checks the steering,
 * brake, accelerator and nitro that come out. Controls builds a small scene, keeps the raw input
 * in one struct, and hands it to the engine through a backend that copies it on each poll. A test
 * changes that struct, steps a frame and reads the result from the control component. Play has to
 * run first, because the controls must have started before the game enters its play state. The
 * control type, sensitivity, desktop flag and low-end flag are static, so they are set before the
 * scene is built.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputBackend.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Scene.h"
#include "race/GameScenceState.h"
#include "race/UserControlInput.h"
#include "tests/race/UICameraFixture.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using namespace engine;
using S = GameScenceState::GameState;
using Type = GameManager::ControlType;

class HeldInput : public InputBackend {
public:
    // Only borrows the state, which therefore has to stay alive for as long as the backend is
    // polled.
    explicit HeldInput(RawInput* state) : state_(state) {}
    // Copies the whole state, so touches and keys remain held from frame to frame until the test
    // removes them.
    void Poll(int, RawInput& raw) override { raw = *state_; }

private:
    RawInput* state_;
};

constexpr int kUiLayer = 5;

// A track scene's controls: the widgets under ControlUI (80 x 80 px rectangles), the wheel at the
// screen centre in front of the interface camera, and the state object, playing.
struct Controls {
    testsupport::HeadlessWorld world;
    RawInput raw;
    UserControlInput* in = nullptr;
    GameObject* wheel = nullptr;

    explicit Controls(int type, bool desktop = false) {
        UserControlInput::desktopKeys = desktop;
        GameManager::controlSensitive = 0.5f;
        // The type goes through the saved data, and the controls pick it up from there once the
        // scene runs.
        GameData::SaveControlType(type);
        Input::SetBackend(std::make_unique<HeldInput>(&raw));
        BuildScope scope;
        GameObject& cam = GameObject::Create("UICamera");
        Ref<Camera> camera = testsupport::AddUICamera(cam, 1 << kUiLayer);
        GameObject& root = GameObject::Create("ControlUI");
        auto widget = [&](const char* name) {
            GameObject& g = GameObject::Create(name, &root);
            // With zero scale the size comes from pixelInset alone, which spans 40 px to each side
            // of the widget's position.
            g.transform().SetLocalScale(Vector3(0.0f));
            g.AddComponent<ScreenImage>().pixelInset = Rect{-40, -40, 80, 80};
            return &g;
        };
        GameObject& c = GameObject::Create("Controls");
        in = &c.AddComponent<UserControlInput>();
        in->ControlUI = &root;
        in->BrakeObj = widget("BrakeObj");
        in->AcceleratorObj = widget("AcceleratorObj");
        in->NitroObj = widget("NitroObj");
        in->NitroObj1 = widget("NitroObj1");
        wheel = &GameObject::Create("SteerWheel", &root);
        // The wheel must sit on the layer the interface camera covers (mask 1 << 5, which is 32);
        // its collider is what a touch has to hit.
        wheel->SetLayer(kUiLayer);
        wheel->transform().SetPosition(Vector3(0, 0, 5));
        wheel->AddComponent<BoxCollider>().SetSize(Vector3(2, 2, 2));
        in->SteerWheel = wheel;
        in->UICamera = camera;
        GameObject& g = GameObject::Create("GameScenceState");
        // Links the state object to the controls, so that changes of game state such as pausing
        // reach them.
        g.AddComponent<GameScenceState>().UserControlInputScripts = in;
    }
    void Play() {
        world.Step();  // start
        GameScenceState::SetCurrentState(S::GAME_PLAY_STATE);
    }
    // Moves the finger if it is already down and adds it otherwise, so one finger id never appears
    // twice. New fingers go to the end of the list, and that order matters when two buttons are
    // touched.
    void Touch(int finger, float x, float y) {
        for (auto& t : raw.touches)
            if (t.fingerId == finger) {
                t.position = {x, y};
                return;
            }
        raw.touches.push_back({finger, {x, y}, RawTouch::State::Down});
    }
    // The finger simply disappears from the list, with no final released state; an id that is not
    // there changes nothing.
    void Lift(int finger) {
        std::erase_if(raw.touches, [&](const RawTouch& t) { return t.fingerId == finger; });
    }
    bool On(const Ref<GameObject>& g) const { return g && g->activeInHierarchy(); }
    // Screen pixel of a widget's centre.
    Vector2 At(const Ref<GameObject>& g) const { return g->GetComponent<ScreenImage>()->GetScreenRect().center(); }
};

TEST(UserControlInputTest, SteeringCurveTable) {
    testsupport::HeadlessWorld world;
    GameManager::controlSensitive = 0.5f;
    struct Case { float previous; float raw; float factor; float steer; };
    // At sensitivity 0.5 the steer is 0.5 x ((1 + |raw|)^3 - 1) x factor, with the sign put back
    // and the result held to 1. For 0.45 that is 0.5 x 2.05 = 1.02, so 1. The wheel row equals
    // 0.364 x 0.7, so 40.25 degrees act like a raw input of 0.2.
    const Case cases[] = {
        {0.0f, 0.03f, 1.0f, 0.0f},        // inside the dead band: stays 0
        {0.0f, 0.2f, 1.0f, 0.364f},       // 0.5 x (1.2^3 - 1)
        {0.0f, -0.2f, 1.0f, -0.364f},
        {0.0f, UserControlInput::WheelInput(40.25f), 0.7f, 0.2548f},
        {0.0f, 0.45f, 1.0f, 1.0f},        // saturates
        {0.3f, 0.34f, 1.0f, 0.5f * (std::pow(1.3f, 3.0f) - 1.0f)},  // the accepted 0.3 stays
    };
    for (const Case& c : cases) {
        UserControlInput in;
        // presAcc holds the last accepted raw input. A new value too close to it is dropped: 0.34
        // after 0.3 still steers as 0.3.
        in.presAcc = c.previous;
        EXPECT_NEAR(in.SteerFromRaw(c.raw, c.factor), c.steer, 5e-4f) << c.raw;
    }
    GameManager::controlSensitive = 1.0f;  // c = 0.7
    UserControlInput in;
    EXPECT_NEAR(in.SteerFromRaw(0.2f, 1.0f), 0.7f * (1.728f - 1.0f), 1e-4f);
}

TEST(UserControlInputTest, WheelAngleFollowsTheFingerAroundTheCentre) {
    // Screen y grows upwards, so the grab point lies straight above the centre, and turning
    // clockwise from there gives positive angles.
    const Vector2 c(400, 240), grab(400, 340);
    EXPECT_NEAR(UserControlInput::WheelAngle(grab, {500, 240}, c, 0), 90.0f, 1e-3f);
    EXPECT_NEAR(UserControlInput::WheelAngle(grab, {300, 240}, c, 0), -90.0f, 1e-3f);
    EXPECT_NEAR(UserControlInput::WheelAngle(grab, {500, 340}, c, 0), 45.0f, 1e-3f);
    // A finger exactly opposite the grab point gives a quarter turn, not a half.
    EXPECT_NEAR(UserControlInput::WheelAngle(grab, {400, 100}, c, 0), -90.0f, 1e-3f);  // behind: clamped dot
    // On the centre itself there is no angle: the last one is kept, never NaN.
    EXPECT_FLOAT_EQ(UserControlInput::WheelAngle(c, {500, 240}, c, 12.0f), 12.0f);
    EXPECT_FLOAT_EQ(UserControlInput::WheelAngle(grab, c, c, -7.0f), -7.0f);
}

TEST(UserControlInputTest, ButtonEdgesDoNotCountAndTheLaterTouchDecides) {
    Controls k(static_cast<int>(Type::G_SENSOR_MAN_ACC));
    k.Play();
    const Rect brake = k.in->BrakeObj->GetComponent<ScreenImage>()->GetScreenRect();
    engine::Touch edge;
    // A point exactly on the border is outside, at the low x side as well as the high y side; half
    // a pixel further in already counts.
    edge.position = {brake.xMin(), brake.center().y};
    EXPECT_FALSE(k.in->inArea(edge, k.in->BrakeObj.get()));
    edge.position = {brake.center().x, brake.yMax()};
    EXPECT_FALSE(k.in->inArea(edge, k.in->BrakeObj.get()));
    edge.position = {brake.xMin() + 0.5f, brake.center().y};
    EXPECT_TRUE(k.in->inArea(edge, k.in->BrakeObj.get()));

    const Vector2 b = k.At(k.in->BrakeObj), a = k.At(k.in->AcceleratorObj);
    // Both buttons are touched in the same frame. The accelerator's finger comes second in the
    // list and wins, and the brake is dropped.
    k.Touch(0, b.x, b.y);
    k.Touch(1, a.x, a.y);
    k.world.Step();
    EXPECT_TRUE(k.in->accelKey);
    EXPECT_FALSE(k.in->brakeKey);
    // A frame without touches lies between the two halves, so the second pair starts fresh with
    // the order reversed.
    k.raw.touches.clear();
    k.world.Step();
    k.Touch(0, a.x, a.y);
    k.Touch(1, b.x, b.y);
    k.world.Step();
    EXPECT_TRUE(k.in->brakeKey);
    EXPECT_FALSE(k.in->accelKey);
}

TEST(UserControlInputTest, TiltTypeZones) {
    struct Case { Vector2 at; bool brake; bool nitro; };
    // On the 800 x 480 screen the middle is x = 400 and the ignored top band starts at y = 384, so
    // the touches at 400 and 390 both fall inside it.
    const Case cases[] = {
        {{100, 100}, true, false},
        {{400, 100}, false, true},   // exactly half the width fires nitro
        {{100, 400}, false, false},  // the top 20 % is ignored
        {{700, 390}, false, false},
    };
    for (const Case& c : cases) {
        Controls k(static_cast<int>(Type::G_SENSOR_AUTO_ACC));
        k.Play();
        k.Touch(0, c.at.x, c.at.y);
        k.world.Step();
        EXPECT_EQ(k.in->brakeKey, c.brake) << c.at.x << "," << c.at.y;
        // This type accelerates by itself, so the accelerator is on whenever the brake is not.
        EXPECT_EQ(k.in->accelKey, !c.brake);
        EXPECT_EQ(k.in->carNitro, c.nitro);
        if (c.brake) {
            EXPECT_TRUE(k.in->BrakeObj->GetComponent<ScreenImage>()->enabled);
            // The brake image moves to the touch, in fractions of the screen: x = 100 becomes
            // 0.125.
            EXPECT_NEAR(k.in->BrakeObj->transform().localPosition().x, c.at.x / 800.0f, 1e-5f);
        }
    }
}

TEST(UserControlInputTest, WheelGrabTurnSpringBackAndNoTakeOver) {
    Controls k(static_cast<int>(Type::STEER_AUTO_ACC));
    k.Play();
    EXPECT_NEAR(k.in->center2dPosition.x, 400, 0.5f);
    k.Touch(0, 400, 300);  // on the wheel, above the centre
    k.world.Step();
    EXPECT_EQ(k.in->touchId, 0);
    // From 60 px above the centre to 60 px right of it, which is 90 degrees clockwise.
    k.Touch(0, 460, 240);  // a quarter turn right
    k.world.Step();
    EXPECT_GT(k.in->carSteer, 0.5f);
    k.Touch(1, 400, 260);  // a second finger on the wheel does not take it over
    k.world.Step();
    EXPECT_EQ(k.in->touchId, 0);
    k.Lift(0);
    k.world.Step();
    // Finger 1 is still down on the wheel, yet the wheel stays free: letting go does not pass it
    // to a finger that was already there.
    EXPECT_EQ(k.in->touchId, -1);
    k.Lift(1);
    // Gives the released wheel time to turn back to its rest position.
    k.world.StepSeconds(2.0);
    // The wheel is back at the centre; the dead band may keep the last accepted small input.
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, k.wheel->transform().eulerAngles().x), 0.0f, 0.1f);
    EXPECT_LT(std::fabs(k.in->carSteer), 0.06f);
    EXPECT_FALSE(std::isnan(k.in->carSteer));
}

TEST(UserControlInputTest, AWheelFingerThatVanishesFreesTheWheel) {
    Controls k(static_cast<int>(Type::STEER_MAN_ACC));
    k.Play();
    k.in->touchId = 7;  // a finger the touch list no longer has
    k.world.Step();
    // A stale id has to be cleared, because a wheel that still counts as held would refuse the
    // next finger.
    EXPECT_EQ(k.in->touchId, -1);
    k.Touch(0, 400, 300);
    k.world.Step();
    EXPECT_EQ(k.in->touchId, 0);
}

TEST(UserControlInputTest, ResumeLaysOutTheTypeChosenDuringThePause) {
    Controls k(static_cast<int>(Type::STEER_AUTO_ACC));
    k.Play();
    EXPECT_TRUE(k.On(k.in->SteerWheel));
    EXPECT_FALSE(k.On(k.in->AcceleratorObj));
    GameScenceState::SetCurrentState(S::GAME_PAUSE_STATE);
    EXPECT_FALSE(k.On(k.in->ControlUI));
    // Only the current type is changed here; the widgets are hidden during the pause and take the
    // new layout when the game returns from it.
    GameManager::currentType = Type::G_SENSOR_MAN_ACC;
    GameScenceState::ReturnCurrentState();
    EXPECT_FALSE(k.On(k.in->SteerWheel));
    for (auto* w : {&k.in->BrakeObj, &k.in->AcceleratorObj, &k.in->NitroObj, &k.in->NitroObj1}) EXPECT_TRUE(k.On(*w));
    // Widget positions are screen fractions, so 0.9 puts the accelerator near the right edge.
    EXPECT_NEAR(k.in->AcceleratorObj->transform().localPosition().x, 0.9f, 1e-6f);
}

TEST(UserControlInputTest, ResumingIntoTheCrashResetBringsTheControlsBack) {
    Controls k(static_cast<int>(Type::STEER_AUTO_ACC));
    k.Play();
    GameScenceState::SetCurrentState(S::GAME_PLAYER_CRASH_STATE);
    GameScenceState::SetCurrentState(S::GAME_PAUSE_STATE);
    // Returns to the crash state, which was current before the pause, and not to play. The
    // controls must be back once play follows.
    GameScenceState::ReturnCurrentState();
    GameScenceState::ReturnState(S::GAME_PLAY_STATE);
    EXPECT_TRUE(k.On(k.in->SteerWheel));
    EXPECT_TRUE(k.On(k.in->BrakeObj));
}

TEST(UserControlInputTest, LowEndModeTurnsAStoredWheelTypeIntoTilt) {
    // Has to be set before the scene is built, so that the stored wheel type is already read in
    // low-end mode.
    GameManager::isgalaxyY = true;
    Controls k(static_cast<int>(Type::STEER_MAN_ACC));
    k.Play();
    EXPECT_EQ(GameManager::currentType, Type::G_SENSOR_MAN_ACC);
    // The replacement is written back to the saved data too, so the wheel type does not return
    // with the next load.
    EXPECT_EQ(GameData::ReadControlType(), static_cast<int>(Type::G_SENSOR_MAN_ACC));
    GameManager::isgalaxyY = false;
}

TEST(UserControlInputTest, DesktopKeysForEveryType) {
    struct Case { Type type; KeyCode key; bool brake; bool accel; bool nitro; };
    // The rows without a key show the resting state: automatic types accelerate on their own,
    // manual types do nothing until a key is pressed.
    const Case cases[] = {
        {Type::G_SENSOR_AUTO_ACC, KeyCode::None, false, true, false},
        {Type::G_SENSOR_AUTO_ACC, KeyCode::LeftShift, true, false, false},
        {Type::G_SENSOR_AUTO_ACC, KeyCode::DownArrow, true, false, false},
        {Type::G_SENSOR_AUTO_ACC, KeyCode::Space, false, true, true},
        {Type::G_SENSOR_MAN_ACC, KeyCode::None, false, false, false},
        {Type::G_SENSOR_MAN_ACC, KeyCode::W, false, true, false},
        {Type::G_SENSOR_MAN_ACC, KeyCode::UpArrow, false, true, false},
        {Type::STEER_AUTO_ACC, KeyCode::LeftShift, true, false, false},
        {Type::STEER_AUTO_ACC, KeyCode::Space, false, true, true},
        {Type::STEER_MAN_ACC, KeyCode::None, false, false, false},
        {Type::STEER_MAN_ACC, KeyCode::UpArrow, false, true, false},
        {Type::STEER_MAN_ACC, KeyCode::DownArrow, true, false, false},
    };
    for (const Case& c : cases) {
        Controls k(static_cast<int>(c.type), true);
        k.Play();
        if (c.key != KeyCode::None) k.raw.SetKey(c.key, true);
        k.raw.axisOverrides["Horizontal"] = -0.5f;
        k.world.Step();
        const std::string what = std::to_string(static_cast<int>(c.type)) + " " + std::string(KeyCodeName(c.key));
        EXPECT_EQ(k.in->brakeKey, c.brake) << what;
        EXPECT_EQ(k.in->accelKey, c.accel) << what;
        EXPECT_EQ(k.in->carNitro, c.nitro) << what;
        // The axis value arrives unchanged. Through the steering curve at sensitivity 0.5 it would
        // have reached the full -1.
        EXPECT_FLOAT_EQ(k.in->carSteer, -0.5f) << what;
    }
}

TEST(UserControlInputTest, NoInputOutsideCrashAndPlay) {
    Controls k(static_cast<int>(Type::G_SENSOR_AUTO_ACC), true);
    // Steps without calling Play, so the controls have started but the game has not entered play.
    k.world.Step();
    GameScenceState::SetCurrentState(S::GAME_READGO_ANIMATION_STATE);
    k.raw.SetKey(KeyCode::Space, true);
    k.world.Step();
    // Space fires nitro for this type during play, so its absence here comes from the game state
    // alone.
    EXPECT_FALSE(k.in->carNitro);
}

}  // namespace
