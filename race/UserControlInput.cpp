/*
 * Sets up the on-screen controls and sends each frame of driving to the method for the chosen
 * control type. Start loads the stored type into GameManager::currentType, and both LayOut and
 * ControlCar switch on it, so widgets and handling agree. State changes drive the layout: pause
 * and finish reset the inputs and hide the controls, entering play lays them out, and a return to
 * play or crash does a full layout. inArea and Raycast are the hit tests, for screen images and
 * for physics objects.
 */
#include "race/UserControlInput.h"

#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/ScreenImage.h"
#include "race/UICameraView.h"

using engine::GameObject;
using engine::Vector3;
using State = GameScenceState::GameState;
using Type = GameManager::ControlType;

namespace {

// Switches the image and not the widget, which stays active. inArea does not look at this flag, so
// it can still match a hidden image's rectangle.
void ShowRect(const engine::Ref<GameObject>& widget, bool shown) {
    if (!widget) return;
    if (auto* image = widget->GetComponent<engine::ScreenImage>()) image->enabled = shown;
}

// Switches the widget and all its children on, at a place given as fractions of the screen.
void PlaceOn(const engine::Ref<GameObject>& widget, float x, float y) {
    if (!widget) return;
    widget->transform().SetLocalPosition(Vector3(x, y, 0.0f));
    widget->SetActiveRecursively(true);
}

void SwitchOn(const engine::Ref<GameObject>& widget) {
    if (widget) widget->SetActiveRecursively(true);
}

void SwitchOff(const engine::Ref<GameObject>& widget) {
    if (widget) widget->SetActiveRecursively(false);
}

}  // namespace

void UserControlInput::Start() {
    if (SteerWheel) {
        // Measured once, in screen pixels; without a camera it is (0, 0).
        center2dPosition = UICameraView::ScreenPoint(UICamera, SteerWheel->transform().position());
    }
    SwitchOff(ControlUI);
    int type = GameData::ReadControlType();
    if (GameManager::isGalaxyY()) {
        // No wheel on a low-end device: the tilt type with the same throttle mode.
        if (type == static_cast<int>(Type::STEER_AUTO_ACC)) type = static_cast<int>(Type::G_SENSOR_AUTO_ACC);
        else if (type == static_cast<int>(Type::STEER_MAN_ACC)) type = static_cast<int>(Type::G_SENSOR_MAN_ACC);
        // Written back so that the stored setting agrees with the type used here.
        GameData::SaveControlType(type);
    }
    GameManager::currentType = static_cast<Type>(type);
}

void UserControlInput::Update() {
    const State state = GameScenceState::GetCurrentState();
    // In other states the inputs keep their last values, which is why EnterGameState resets them
    // on pause and finish.
    if (state == State::GAME_PLAYER_CRASH_STATE || state == State::GAME_PLAY_STATE) ControlCar();
}

void UserControlInput::EnterGameState(State state) {
    switch (state) {
    case State::GAME_PAUSE_STATE:
    case State::GAME_FINISH_STATE:
        carSteer = 0.0f;
        brakeKey = false;
        // Unlike the other inputs, the accelerator is left on.
        accelKey = true;
        carNitro = false;
        isNitrol1 = false;
        SwitchOff(ControlUI);
        break;
    case State::GAME_PLAY_STATE:
        LayOut(false);
        takeRestingFinger_ = true;
        break;
    default:
        break;
    }
}

void UserControlInput::ReturnGameState(State state) {
    // Pausing switched every widget off, and the pause menu's options may have changed the type.
    // A return to the crash state lays out too, so the player can steer once the reset is done.
    if (state == State::GAME_PLAY_STATE || state == State::GAME_PLAYER_CRASH_STATE) ChangeControlType();
}

void UserControlInput::ChangeControlType() {
    touchId = -1;
    takeRestingFinger_ = true;
    LayOut(true);
}

void UserControlInput::LayOut(bool full) {
    // Switches on the root by itself; the cases below decide which widgets come on with it.
    if (ControlUI) ControlUI->SetActive(true);
    switch (GameManager::currentType) {
    case Type::G_SENSOR_AUTO_ACC:
        SwitchOn(BrakeObj);
        ShowRect(BrakeObj, false);
        SwitchOn(NitroObj);
        ShowRect(NitroObj, false);
        // After a change of type, widgets of the former type may still be on, so the full layout
        // puts them out.
        if (full) {
            SwitchOff(AcceleratorObj);
            SwitchOff(SteerWheel);
            SwitchOff(NitroObj1);
        }
        break;
    case Type::G_SENSOR_MAN_ACC:
        PlaceOn(BrakeObj, 0.13f, 0.1f);
        // The tilt type with automatic throttle disables this image, and activating the widget
        // does not touch that flag, so it is set again here.
        ShowRect(BrakeObj, true);
        PlaceOn(AcceleratorObj, 0.9f, 0.1f);
        PlaceOn(NitroObj, 0.05f, 0.31f);
        ShowRect(NitroObj, true);
        PlaceOn(NitroObj1, 0.95f, 0.31f);
        break;
    case Type::STEER_AUTO_ACC:
        SwitchOn(SteerWheel);
        PlaceOn(BrakeObj, 0.78f, 0.1f);
        if (full) ShowRect(BrakeObj, true);
        PlaceOn(NitroObj1, 0.91f, 0.1f);
        if (full) {
            SwitchOff(NitroObj);
            SwitchOff(AcceleratorObj);
        }
        break;
    case Type::STEER_MAN_ACC:
        SwitchOn(SteerWheel);
        PlaceOn(BrakeObj, 0.78f, 0.1f);
        if (full) ShowRect(BrakeObj, true);
        PlaceOn(NitroObj1, 0.91f, 0.33f);
        PlaceOn(AcceleratorObj, 0.915f, 0.1f);
        break;
    default:  // an unknown type lays out nothing
        break;
    }
}

void UserControlInput::ControlCar() {
    switch (GameManager::currentType) {
    case Type::G_SENSOR_AUTO_ACC: SensorAutoAcc(); break;
    case Type::G_SENSOR_MAN_ACC: SensorManAcc(); break;
    case Type::STEER_AUTO_ACC: SteerAutoAcc(); break;
    case Type::STEER_MAN_ACC: SteerManAcc(); break;
    default: break;
    }
}

bool UserControlInput::inArea(const engine::Touch& touch, GameObject* area) const {
    if (!area) return false;
    const auto* image = area->GetComponent<engine::ScreenImage>();
    if (!image) return false;
    const engine::Rect r = image->GetScreenRect();
    const engine::Vector2 p = touch.position;
    // The comparisons are strict, so a touch exactly on the edge is outside: with x from 100 to
    // 200, 100 misses and 101 is in.
    return p.x > r.xMin() && p.x < r.xMax() && p.y > r.yMin() && p.y < r.yMax();
}

bool UserControlInput::Raycast(const engine::Vector2& screenPoint, engine::RaycastHit& hit) const {
    Vector3 origin, direction;
    float length = 0.0f;
    int mask = 0;
    // Taking the length and mask from the camera limits hits to its clip range and the layers it
    // draws. Without a camera, hit is left untouched.
    if (!UICameraView::Ray(UICamera, screenPoint, origin, direction, length, mask)) return false;
    return engine::Physics::Raycast(origin, direction, hit, length, mask);
}
