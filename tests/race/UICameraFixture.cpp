/*
 * Gives an object a camera limited to the layers in the mask and returns a reference to that
 * component.
 */
#include "tests/race/UICameraFixture.h"

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"

namespace testsupport {
engine::Ref<engine::Camera> AddUICamera(engine::GameObject& object, int layerMask) {
    auto& camera = object.AddComponent<engine::Camera>();
    camera.cullingMask = layerMask;
    return engine::Ref<engine::Camera>(camera);
}
}  // namespace testsupport
