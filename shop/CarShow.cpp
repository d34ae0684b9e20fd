/*
 * Orbits a camera around the world origin, turning by itself until a finger lands on the car and
 * drags it. Start takes the angles, tilt limits and distance from the scene. Update then changes
 * the angles from touch or time, and LateUpdate limits them and places the camera.
 */
#include "shop/CarShow.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "shop/ShowCamera.h"
#include "ui/ScrollSupport.h"

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

void CarShow::Start() {
    originPosition = transform().position();
    orginAngel = transform().eulerAngles();
    showCamera = GetComponent<engine::Camera>();
    // The names cross over: x holds the turn about the vertical axis and y the tilt, as the Euler
    // call in LateUpdate expects.
    x = orginAngel.y;
    y = orginAngel.x;
    z = orginAngel.z;
    Ymin = y - 10.0f;
    Ymax = y + 25.0f;
    if (engine::GameObject* look = lookCar.get())
        distance = originDistance = glm::distance(originPosition, look->transform().position());
}

bool CarShow::Raycast(const Vector2& inpos) const { return ShowCameraHits(showCamera.get(), inpos); }

void CarShow::AddTheTouchPoint(const Vector2& position) {
    ScrollAddSample(prePosition, preTime, mLastTouch, position);
}

float CarShow::GetXSpeed() const { return engine::Time::deltaTime() * 8.0f; }

void CarShow::Update() {
    // The desktop mouse arrives as finger 0, so the touch path serves it too.
    if (Input::touchCount() >= 1 && isEnable) {
        const engine::Touch t = Input::GetTouch(0);
        // A touch that misses the car leaves fingerId at -1, so its later movement is ignored and
        // the orbit goes on.
        if (t.phase == TouchPhase::Began && Raycast(t.position)) {
            fingerId = t.fingerId;
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            fingerId = -1;
        } else if (fingerId != -1) {
            AddTheTouchPoint(t.position);
            // A tenth of a degree per pixel: a 100 pixel drag turns the view by 10 degrees.
            x += t.deltaPosition.x * 0.1f;
            y -= t.deltaPosition.y * 0.1f;
        }
    }
    if (fingerId == -1) x += GetXSpeed();
    distance = std::clamp(distance, originDistance - 1.0f, originDistance + 1.0f);
}

void CarShow::LateUpdate() {
    if (!lookCar) return;
    // Whole turns are dropped so that x stays small and precise over a long show.
    if (x < -360.0f) x += 360.0f;
    if (x > 360.0f) x -= 360.0f;
    y = std::clamp(y, Ymin, Ymax);
    const engine::Quaternion rotation = engine::Quat::Euler(y, x, z);
    transform().SetRotation(rotation);
    // The camera backs off along its own view axis, so it faces the origin at every angle.
    transform().SetPosition(rotation * Vector3(0.0f, 0.0f, -distance));
}
