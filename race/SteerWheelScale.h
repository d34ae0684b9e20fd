#pragma once
#include "engine/math/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

namespace engine {
class Camera;
}

// Keeps the on-screen wheel at a fixed point of the screen, whatever the screen size.
class SteerWheelScale : public engine::Behaviour {
public:
    float scale = 1.5f;
    engine::Vector3 position{0.0f};
    engine::Vector3 temp{0.0f};
    engine::Ref<engine::Camera> UICamera;

    static float Factor(float f) { return f <= 1.0f ? f : 1.0f; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Place();
};
