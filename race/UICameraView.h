#pragma once
#include "engine/math/Math.h"
#include "engine/object/Object.h"

namespace engine {
class Camera;
}

// The interface camera's screen conversions for the player controls, kept apart from the
// physics headers.
struct UICameraView {
    // Screen pixels (from the bottom-left) of a world point; the origin without a camera.
    static engine::Vector2 ScreenPoint(const engine::Ref<engine::Camera>& camera, const engine::Vector3& world);
    // The ray through a screen point, its length (far minus near clip distance) and the layers
    // the camera draws; false without a camera.
    static bool Ray(const engine::Ref<engine::Camera>& camera, const engine::Vector2& screen, engine::Vector3& origin,
                    engine::Vector3& direction, float& length, int& layerMask);
};
