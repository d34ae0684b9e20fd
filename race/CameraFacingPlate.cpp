#include "race/CameraFacingPlate.h"

#include "engine/object/Transform.h"
#include "engine/render/Camera.h"

void CameraFacingPlate::LateUpdate() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // The quad's up turned a quarter back becomes the camera's backward axis, the picture's top
    // the camera's up. The chase camera moves in its own after-frame hook, which runs first.
    transform().SetRotation(camera->transform().rotation() * engine::Quat::Euler(-90.0f, 0.0f, 0.0f));
}
