/*
 * Turns touches, tilt and keys into the car's steering, throttle, brake and nitro. The two wheel
 * routines reset the pedal outputs, read the pedal buttons, steer by the wheel and then let the
 * keys have the last word; the tilt routines take the arrow axis instead of the sensor while
 * desktopKeys is set. Tilt and wheel both steer through SteerFromRaw, which keeps the last
 * accepted input in presAcc. The finger that holds the wheel is remembered in touchId from frame
 * to frame.
 */
#include <cmath>

#include "core/Angles.h"
#include "core/GameManager.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "race/UICameraView.h"
#include "race/UserControlInput.h"

using engine::GameObject;
using engine::Input;
using engine::KeyCode;
using engine::Mathf;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

namespace {

// At a sensitivity of 0.5 this puts full lock at about 68 degrees of wheel turn, where the input
// is 0.57.
constexpr float kWheelFactor = 0.7f;
constexpr float kDeadBand = 0.05f;  // the raw input moves in steps of at least this

// A canceled touch counts as a lift, so a finger the system takes away also lets go of its
// control.
bool Lifted(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

void SetTexture(const engine::Ref<GameObject>& widget, const std::shared_ptr<engine::Texture>& texture) {
    if (!widget) return;
    if (auto* image = widget->GetComponent<engine::ScreenImage>()) image->texture = texture;
}

void ShowRect(const engine::Ref<GameObject>& widget, bool shown) {
    if (!widget) return;
    if (auto* image = widget->GetComponent<engine::ScreenImage>()) image->enabled = shown;
}

// The touch indicators of the tilt type sit under the finger, in front of the other widgets.
void MoveTo(const engine::Ref<GameObject>& widget, const Vector2& p) {
    if (!widget) return;
    // Pixels become fractions of the screen: x = 400 on a screen 800 wide gives 0.5.
    widget->transform().SetLocalPosition(Vector3(p.x / engine::Screen::width(), p.y / engine::Screen::height(), -7.0f));
}

bool BrakeKeys() { return Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::DownArrow); }
bool ThrottleKeys() { return Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W); }
bool NitroKeys() { return Input::GetKey(KeyCode::Space); }

}  // namespace

float UserControlInput::SteeringCurve(float v, float controlSensitive) {
    // Sensitivity 0 gives 0.3 and 1 gives 0.7. At the middle, 0.5, an input of 0.2 steers 0.5 x
    // (1.728 - 1) = 0.364, and -0.2 steers -0.364.
    const float c = (controlSensitive - 0.5f) * 0.4f + 0.5f;
    if (v > 0.0f) return c * (std::pow(1.0f + v, 3.0f) - 1.0f);
    if (v < 0.0f) return -c * (std::pow(1.0f - v, 3.0f) - 1.0f);
    return 0.0f;
}

float UserControlInput::SteerFromRaw(float raw, float factor) {
    // A sensor that reads nothing sensible leaves the last accepted input.
    if (!std::isfinite(raw)) raw = presAcc;
    // The comparison is with the last accepted input, not the last frame's, so a slow tilt still
    // gets through once it has added up. With 0.20 accepted, 0.24 still steers as 0.20, while 0.26
    // is taken and becomes the new reference.
    if (std::fabs(static_cast<double>(raw) - static_cast<double>(presAcc)) < static_cast<double>(kDeadBand)) raw = presAcc;
    else presAcc = raw;
    return Mathf::Clamp(SteeringCurve(raw, GameManager::controlSensitive) * factor, -1.0f, 1.0f);
}

float UserControlInput::WheelAngle(const Vector2& grab, const Vector2& finger, const Vector2& center, float lastAngle) {
    const Vector2 a = grab - center;
    const Vector2 b = finger - center;
    const float la = std::sqrt(a.x * a.x + a.y * a.y);
    const float lb = std::sqrt(b.x * b.x + b.y * b.y);
    // On the centre itself there is no direction to measure from.
    if (!(la > 1e-5f) || !(lb > 1e-5f)) return lastAngle;
    // Negative cosines become 0, so a finger more than a quarter turn from the grab reads as 90
    // degrees. The upper bound keeps a quotient rounded just above 1 from making acos return NaN.
    const float dot = Mathf::Clamp01((a.x * b.x + a.y * b.y) / (la * lb));
    float angle = std::acos(dot) * kRadToDeg;
    // acos gives no direction, so the sign comes from the horizontal move alone; equal x counts as
    // left.
    if (!(grab.x - finger.x < 0.0f)) angle = -angle;
    return Mathf::Clamp(angle, -90.0f, 90.0f);
}

float UserControlInput::WheelInput(float angleDegrees) {
    float a = angleDegrees;
    while (a > 180.0f) a -= 360.0f;
    while (a <= -180.0f) a += 360.0f;
    a /= 90.0f;
    // The product squares the size and keeps the sign, which softens small turns: 45 degrees gives
    // 0.25 and -45 gives -0.25.
    return a * std::fabs(a);
}

float UserControlInput::WheelAngleNow() const {
    if (!SteerWheel) return 0.0f;
    float a = SteerWheel->transform().eulerAngles().x;
    // Angles past 180 are turned into negative ones, so 350 reads as -10 and the wheel springs
    // back the short way.
    if (a > 180.0f) a -= 360.0f;
    return a;
}

void UserControlInput::SetWheelAngle(float angle) {
    // The turn lives in the x angle, the one WheelAngleNow reads back, so the wheel object itself
    // holds the angle between frames.
    if (SteerWheel) SteerWheel->transform().SetEulerAngles(Vector3(angle, 90.0f, 270.0f));
}

void UserControlInput::TiltSteer() { carSteer = SteerFromRaw(Input::acceleration().x, 1.0f); }

void UserControlInput::WheelTypeKeys(bool manualThrottle) {
    if (!desktopKeys) return;
    const float axis = Input::GetAxis("Horizontal");
    // An axis at rest leaves the steering the wheel has just set; any other value replaces it for
    // this frame without touching presAcc.
    if (axis != 0.0f) carSteer = axis;
    // The brake is tested first, so holding brake and throttle keys together brakes.
    if (BrakeKeys()) {
        brakeKey = true;
        accelKey = false;
    } else if (manualThrottle && ThrottleKeys()) {
        accelKey = true;
    }
    if (NitroKeys()) carNitro = true;
}

void UserControlInput::SensorAutoAcc() {
    if (desktopKeys) {
        carSteer = Input::GetAxis("Horizontal");
        brakeKey = BrakeKeys();
        accelKey = !brakeKey;
        carNitro = NitroKeys();
        carHasHandBrake = Input::GetKey(KeyCode::LeftShift);
        return;
    }
    UpdateSensorTexture();
    TiltSteer();
}

void UserControlInput::UpdateSensorTexture() {
    isHasBrakeArea = false;
    isHasNitroArea = false;
    brakeKey = false;
    accelKey = true;
    carNitro = false;
    // The defaults above must be set before this return: a frame without touches means throttle
    // on, with no brake and no nitro.
    if (Input::touchCount() == 0) return;
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    const bool lowEnd = GameManager::isGalaxyY();
    for (const Touch& touch : Input::touches()) {
        if (touch.position.y > 0.8f * height) continue;  // the top of the screen belongs to the HUD
        // The left half of the screen brakes and the right half fires nitro; fingers on both
        // halves do both in the same frame.
        if (touch.position.x < 0.5f * width) {
            if (Lifted(touch)) {
                ShowRect(BrakeObj, false);
                continue;
            }
            brakeKey = true;
            accelKey = false;
            SetTexture(BrakeObj, brakeActiveTexture);
            // The first finger held on this half places the indicator; further ones keep the brake
            // on but do not move it.
            if (!isHasBrakeArea) {
                MoveTo(BrakeObj, touch.position);
                // On a low-end device the indicator is never switched on, but the brake works all
                // the same.
                if (!lowEnd) ShowRect(BrakeObj, true);
            }
            isHasBrakeArea = true;
        } else {
            if (Lifted(touch)) {
                ShowRect(NitroObj, false);
                continue;
            }
            carNitro = true;
            if (!lowEnd) ShowRect(NitroObj, true);
            SetTexture(NitroObj, NitroActiveTexture);
            if (!isHasNitroArea) MoveTo(NitroObj, touch.position);
            isHasNitroArea = true;
        }
    }
    if (!isHasBrakeArea) ShowRect(BrakeObj, false);
    if (!isHasNitroArea) ShowRect(NitroObj, false);
}

void UserControlInput::SensorManAcc() {
    isNitrol1 = false;
    isNitrol = false;
    brakeKey = false;
    accelKey = false;
    carNitro = false;
    // The four pedal buttons answer the mouse on the desktop as they answer fingers.
    ReadPedalTouches(true, true);
    // The keys add to the buttons here, so unlike in ReadPedalTouches the brake and the throttle
    // can both end up true. Steering comes from the axis, and the tilt is not read.
    if (desktopKeys) {
        carSteer = Input::GetAxis("Horizontal");
        accelKey = accelKey || ThrottleKeys();
        brakeKey = brakeKey || BrakeKeys();
        carNitro = carNitro || NitroKeys();
        return;
    }
    TiltSteer();
}

// The pedal buttons any finger holds this frame (brake, throttle when the layout has one, the
// tilt layout's nitro, the second nitro), each shown pressed or released.
void UserControlInput::ReadPedalTouches(bool accelerator, bool tiltNitro) {
    for (const Touch& touch : Input::touches()) {
        // Brake and throttle clear each other, so when fingers hold both pedals the later touch in
        // the list wins. The callers reset the outputs first, because a touch can set nitro here
        // but nothing clears it.
        if (inArea(touch, BrakeObj.get())) {
            brakeKey = true;
            accelKey = false;
            SetTexture(BrakeObj, brakeActiveTexture);
        }
        if (accelerator && inArea(touch, AcceleratorObj.get())) {
            brakeKey = false;
            accelKey = true;
            SetTexture(AcceleratorObj, accActiveTexture);
        }
        if (tiltNitro && inArea(touch, NitroObj.get())) {
            carNitro = true;
            isNitrol = true;
            SetTexture(NitroObj, NitroActiveTexture);
        }
        if (inArea(touch, NitroObj1.get())) {
            carNitro = true;
            // carNitro is shared by both nitro buttons; these separate flags let the one being
            // held show as pressed while the other shows released.
            isNitrol1 = true;
            SetTexture(NitroObj1, NitroActiveTexture);
        }
    }
    // The release pass comes after all touches and goes by the final values, so a pedal overruled
    // by a later finger is drawn released too.
    if (!brakeKey) SetTexture(BrakeObj, brakeNormalTexture);
    if (accelerator && !accelKey) SetTexture(AcceleratorObj, accNormalTexture);
    if (tiltNitro && !isNitrol) SetTexture(NitroObj, NitroNormalTexture);
    if (!isNitrol1) SetTexture(NitroObj1, NitroNormalTexture);
}

void UserControlInput::SteerAutoAcc() {
    brakeKey = false;
    // The throttle is on unless a brake button or key clears it.
    accelKey = true;
    carNitro = false;
    isNitrol1 = false;
    ReadPedalTouches(false, false);
    UpdateSteerWheel();
    // This must follow UpdateSteerWheel, which writes carSteer on each call and would wipe out the
    // keys' steering.
    WheelTypeKeys(false);
}

void UserControlInput::SteerManAcc() {
    brakeKey = false;
    accelKey = false;
    carNitro = false;
    isNitrol1 = false;
    ReadPedalTouches(true, false);
    UpdateSteerWheel();
    WheelTypeKeys(true);
}

void UserControlInput::UpdateSteerWheel() {
    const auto& touches = Input::touches();
    if (touchId != -1) {
        // A finger that left the list without ending must not keep the wheel forever.
        bool present = false;
        for (const Touch& t : touches) present = present || t.fingerId == touchId;
        if (!present) touchId = -1;
    }
    bool held = false;
    const bool takeResting = takeRestingFinger_;
    // The request lasts for a single pass: a resting finger that is not on the wheel now cannot
    // take it later by sliding onto it.
    takeRestingFinger_ = false;
    for (const Touch& touch : touches) {
        const bool fresh = touch.phase == TouchPhase::Began || (takeResting && !Lifted(touch));
        // While one finger holds the wheel, others cannot take it. The frame of the grab turns
        // nothing; it records the point that later angles are measured from.
        if (fresh && touchId == -1 && Raycast(touch.position, rayHit)) {
            // The window may have been resized since the race began, and the wheel moved with it:
            // the turn is measured around where the wheel is drawn now.
            if (SteerWheel) center2dPosition = UICameraView::ScreenPoint(UICamera, SteerWheel->transform().position());
            touchId = touch.fingerId;
            start2dPotion = touch.position;
            startPostion = rayHit.point;
            held = true;
        } else if ((touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary) && touch.fingerId == touchId) {
            const Vector2 a = start2dPotion - center2dPosition;
            const Vector2 b = touch.position - center2dPosition;
            const float la = std::sqrt(a.x * a.x + a.y * a.y), lb = std::sqrt(b.x * b.x + b.y * b.y);
            // A finger exactly on the centre has no direction, so the previous one is kept rather
            // than dividing by zero.
            if (la > 1e-5f) firstPosition = a / la;
            if (lb > 1e-5f) secondPosition = b / lb;
            SetWheelAngle(WheelAngle(start2dPotion, touch.position, center2dPosition, WheelAngleNow()));
            // A finger that rests without moving still counts as holding; otherwise the wheel
            // would spring back under it.
            held = true;
        } else if (Lifted(touch) && touch.fingerId == touchId) {
            // held stays false for this finger, so the spring back can begin in the same frame as
            // the release.
            touchId = -1;
        }
    }
    if (!held) {
        // Free: spring back to the centre.
        SetWheelAngle(Mathf::SmoothDampAngle(WheelAngleNow(), 0.0f, yVelocity1, 0.3f, engine::Time::deltaTime()));
    }
    float v = WheelInput(WheelAngleNow());
    // An input of 0.05 is about 20 degrees of turn, so the car already runs straight while the
    // wheel is still swinging through its last 20 degrees.
    if (!held && std::fabs(v) < kDeadBand) {
        // Back within the dead band of the centre, a free wheel steers straight: the band would
        // otherwise keep the last accepted value, and the car would drift until the next touch.
        presAcc = 0.0f;
        v = 0.0f;
    }
    carSteer = SteerFromRaw(v, kWheelFactor);
}
