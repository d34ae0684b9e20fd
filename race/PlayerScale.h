#pragma once
#include "engine/math/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

namespace engine {
class Camera;
}

// Pins its object to one screen point, (130.4, 300.7) on the 800 x 480 reference screen, 0.6 in
// front of the interface camera.
class PlayerScale : public engine::Behaviour {
public:
    float width = 800.0f;  // never read
    float scale = 1.0f;    // never read
    engine::Ref<engine::Camera> UICamera;
    engine::Vector3 temp{0.0f};  // the screen point last used

    // The screen point (pixels, depth 0.6) for a screen of the given size.
    static engine::Vector3 ScreenPoint(int screenWidth, int screenHeight);

protected:
    void Awake() override;
    void Update() override;
};
