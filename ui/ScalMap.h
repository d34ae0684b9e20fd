#pragma once
#include "engine/math/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

namespace engine {
class Camera;
}

// Pins a 3D object, at creation, to a point of the screen (by default the reference-screen point
// (130.4, 300.7)) at a distance in front of its interface camera.
class ScalMap : public engine::Behaviour {
public:
    float width = 800.0f;  // not read
    float scale = 1.0f;    // not read
    engine::Ref<engine::Camera> UICamera;
    engine::Vector3 temp{0.0f, 0.0f, 0.0f};
    // The point as fractions of the screen, and its distance from the camera.
    engine::Vector2 screenPoint{0.163f, 0.62645835f};
    float distance = 1.0f;
    // Above 0: the object's unit also spans this many reference pixels, scaled by the smaller of
    // the screen's factors, so it keeps its shape and size in a window of any proportions (the
    // camera must be orthographic).
    float referencePixels = 0.0f;

protected:
    void Awake() override;
    // Pins the object again after a resize of the window.
    void LateUpdate() override;

private:
    void Pin();
    int screenGeneration_ = 0;
};
