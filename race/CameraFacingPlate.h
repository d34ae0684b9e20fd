#pragma once
#include "engine/math/Math.h"
#include "engine/object/Behaviour.h"

// Keeps a flat quad (its face along its local up) turned to the main camera after every frame,
// upright on the screen: the rank plate above a car reads from wherever the chase camera looks.
// Close to the lens a plate of fixed size would fill the screen and hide the HUD, so there it
// shrinks to at most MAX_SCREEN_SHARE of the screen's height.
class CameraFacingPlate : public engine::Behaviour {
public:
    static constexpr float MAX_SCREEN_SHARE = 0.12f;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Vector3 restScale_{1.0f};  // the local scale content gave it
};
