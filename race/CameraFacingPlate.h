#pragma once
#include "engine/object/Behaviour.h"

// Keeps a flat quad (its face along its local up) turned to the main camera after every frame,
// upright on the screen: the rank plate above a car reads from wherever the chase camera looks.
class CameraFacingPlate : public engine::Behaviour {
protected:
    void LateUpdate() override;
};
