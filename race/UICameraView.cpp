/*
 * Converts between world and screen through a camera, for callers that need not include the
 * camera's header. Both methods accept an empty reference.
 */
#include "race/UICameraView.h"

#include "engine/render/Camera.h"

engine::Vector2 UICameraView::ScreenPoint(const engine::Ref<engine::Camera>& camera, const engine::Vector3& world) {
    if (!camera) return {0.0f, 0.0f};
    const engine::Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
}

bool UICameraView::Ray(const engine::Ref<engine::Camera>& camera, const engine::Vector2& screen, engine::Vector3& origin,
                       engine::Vector3& direction, float& length, int& layerMask) {
    // On false no output is written, so the caller must test the result before using them.
    if (!camera) return false;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Vector3(screen.x, screen.y, 0.0f));
    origin = ray.origin;
    direction = ray.direction;
    length = camera->farClipPlane - camera->nearClipPlane;
    layerMask = camera->cullingMask;
    return true;
}
