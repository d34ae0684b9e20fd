#pragma once
// What the shop's two orbiting cameras (the shop's own and the stand-alone one) share.
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

// Whether a screen point lies on something the camera sees (the car on show).
inline bool ShowCameraHits(const engine::Camera* camera, const engine::Vector2& screenPoint) {
    if (!camera) return false;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Vector3(screenPoint, 0.0f));
    engine::RaycastHit hit;
    return engine::Physics::Raycast(ray.origin, ray.direction, hit, camera->farClipPlane - camera->nearClipPlane,
                                    camera->cullingMask);
}
