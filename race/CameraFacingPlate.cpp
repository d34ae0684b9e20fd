#include "race/CameraFacingPlate.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Transform.h"
#include "engine/render/Camera.h"

void CameraFacingPlate::Start() { restScale_ = transform().localScale(); }

void CameraFacingPlate::LateUpdate() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Transform& eye = camera->transform();
    // The quad's up turned a quarter back becomes the camera's backward axis, the picture's top
    // the camera's up. The chase camera moves in its own after-frame hook, which runs first.
    transform().SetRotation(eye.rotation() * engine::Quat::Euler(-90.0f, 0.0f, 0.0f));

    // The unit quad's height in the world at rest, against what the view spans at its depth.
    const engine::Transform* parent = transform().parent();
    const float restHeight = restScale_.z * (parent ? parent->lossyScale().z : 1.0f);
    const float depth = glm::dot(transform().position() - eye.position(), eye.forward());
    const float span = camera->orthographic ? 2.0f * camera->orthographicSize
                                            : 2.0f * depth * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    float shrink = 1.0f;
    if (depth > 0.0f && restHeight > 0.0f) shrink = std::min(1.0f, MAX_SCREEN_SHARE * span / restHeight);
    transform().SetLocalScale(restScale_ * shrink);
}
