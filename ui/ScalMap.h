#pragma once
#include "engine/math/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

namespace engine {
class Camera;
}

// Pins a 3D object, at creation, to the reference-screen point (130.4, 300.7) one unit in front of
// its interface camera.
class ScalMap : public engine::Behaviour {
public:
    float width = 800.0f;  // not read
    float scale = 1.0f;    // not read
    engine::Ref<engine::Camera> UICamera;
    engine::Vector3 temp{0.0f, 0.0f, 0.0f};

protected:
    void Awake() override;
};
