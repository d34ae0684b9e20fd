// The shop camera circling the showcase car: it turns by itself, a finger on the car drags it, a
// flick coasts out, pauses and hands back to the slow turn.
#include <algorithm>

#include "core/GameIdentity.h"
#include "engine/input/Input.h"
#include "engine/input/TouchHold.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "shop/ShopScreenManger.h"
#include "shop/ShowCamera.h"
#include "ui/ScrollSupport.h"

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

// Takes the camera's present pose as the start of the orbit: x holds the yaw and y the pitch, so
// the letters cross over from the Euler axes. ShowSelectCar calls it again after putting the
// camera back, so that angles and pose agree.
void ShopScreenManger::InitCarShow() {
    engine::GameObject* cam = CameraObject.get();
    if (!cam) return;
    originPosition = cam->transform().position();
    orginAngel = cam->transform().eulerAngles();
    showCamera = cam->GetComponent<engine::Camera>();
    x = orginAngel.y;
    y = orginAngel.x;
    z = orginAngel.z;
    // The pitch limits are relative to the starting pitch: a start of 10 degrees allows 5 to 30.
    Ymin = y - 5.0f;
    Ymax = y + 20.0f;
    if (engine::GameObject* look = lookCar.get())
        distance = originDistance = glm::distance(originPosition, look->transform().position());
}

bool ShopScreenManger::Raycast(const Vector2& inpos) const { return ShowCameraHits(showCamera.get(), inpos); }

void ShopScreenManger::AddTheTouchPoint(const Vector2& position) {
    ScrollAddSample(prePosition, preTime, mLastTouch, position);
}

// Walks back round the ring from the newest sample while the older ones are recent enough; p != n
// stops it after one full circle. The speed is the straight line between both ends over the time
// between them.
Vector2 ShopScreenManger::GetCurrentVeloity() const {
    const int n = mLastTouch;
    int b = n;
    while (true) {
        const int p = b - 1 < 0 ? NUM_PAST - 1 : b - 1;
        if (p != n && preTime[p] >= preTime[n] - LONGEST_PAST_TIME) b = p;
        else break;
    }
    // Adding NUM_PAST keeps the difference positive after a wrap: in a ring of 10, n = 1 and b = 8
    // give 3 + 1 = 4 samples.
    const int count = (n + NUM_PAST - b) % NUM_PAST + 1;
    if (count < 2) return Vector2(0.0f);
    const float dt = preTime[n] - preTime[b];
    // Samples of one frame: no time between them, no speed to tell.
    if (dt <= 0.0f) return Vector2(0.0f);
    return (prePosition[n] - prePosition[b]) / dt;
}

namespace {

// Reference pixels per pixel of the window as it is now: the same drag across the window turns the
// car the same angle at any size, and after a resize.
Vector2 DragScale() {
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    if (!(w > 0.0f && h > 0.0f)) return {1.0f, 1.0f};
    return engine::ScreenFitFactors(engine::ScreenFit::Stretch, w, h, kReferenceScreenWidth, kReferenceScreenHeight);
}

}  // namespace

void ShopScreenManger::GetOneTouchEvent() {
    if (isLock) return;
    const Vector2 scale = DragScale();
    const int count = Input::touchCount();
    if (count == 1) {
        const engine::Touch t = Input::GetTouch(0);
        const bool ending = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (t.phase == TouchPhase::Began && Raycast(t.position)) {
            fingerId = t.fingerId;
            rotationType = 3;
            // A new hold starts a new history: a tap too short to add samples must not coast on
            // the samples of the previous flick.
            preTime.fill(-1.0f);
            AddTheTouchPoint(t.position);
        } else if (!ending || t.fingerId != fingerId) {
            if (t.fingerId == fingerId) {
                AddTheTouchPoint(t.position);
                x += t.deltaPosition.x * 0.1f * scale.x;
                y -= t.deltaPosition.y * 0.1f * scale.y;
                distance -= t.deltaPosition.y * 0.01f * scale.y;
            }
        } else if (engine::HoldEnded(t) == engine::HoldEnd::Lost) {
            ReleaseCar();  // a cancelled hold lets go where it is: no flick
        } else {
            cancelVelocity = GetCurrentVeloity() * scale.x;
            lastV = cancelVelocity.x * 0.1f;
            fingerId = -1;
            rotationType = 1;
        }
    } else if (count >= 2) {
        fingerId = -1;
        rotationType = 0;
    }
    distance = std::clamp(distance, originDistance - 0.5f, originDistance + 0.5f);
}

void ShopScreenManger::ReleaseCar() {
    if (rotationType != 3 && fingerId == -1) return;
    fingerId = -1;
    rotationType = 0;
}

// Advances the yaw by state: 0 turns slowly, 1 coasts after a flick, 2 pauses for 0.3 seconds and
// returns to 0. State 3, a finger holding the car, changes nothing here because GetOneTouchEvent
// moves the angles.
void ShopScreenManger::RotationCar() {
    if (isLock) return;
    const float dt = engine::Time::deltaTime();
    switch (rotationType) {
        case 0: x += dt * 10.0f; break;
        case 1:
            lastV = engine::Mathf::SmoothDamp(lastV, 0.0f, v, 1.0f, dt);
            x += dt * lastV;
            // The damping only creeps towards zero, so a small threshold has to end the coast.
            if (std::abs(lastV) <= 0.1f) rotationType = 2;
            break;
        case 2:
            stopTime += dt;
            if (stopTime > 0.3f) {
                rotationType = 0;
                stopTime = 0;
            }
            break;
        default: break;
    }
}

void ShopScreenManger::PlaceCamera() {
    if (!lookCar || isLock) return;
    engine::GameObject* cam = CameraObject.get();
    if (!cam) return;
    if (x < -360.0f) x += 360.0f;
    if (x > 360.0f) x -= 360.0f;
    y = std::clamp(y, Ymin, Ymax);
    const engine::Quaternion rotation = engine::Quat::Euler(y, x, z);
    cam->transform().SetRotation(rotation);
    // Stepping back by distance along the rotated view axis keeps the camera facing the world
    // origin at whatever yaw and pitch.
    cam->transform().SetPosition(rotation * Vector3(0.0f, 0.0f, -distance));
}

void ShopScreenManger::LateUpdate() { PlaceCamera(); }
