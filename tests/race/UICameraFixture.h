#pragma once
#include "engine/object/Object.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace testsupport {
// Adds an interface camera drawing only `layerMask` to the object (kept apart from the physics
// headers, which the render ones cannot share a file with yet).
engine::Ref<engine::Camera> AddUICamera(engine::GameObject& object, int layerMask);
}  // namespace testsupport
