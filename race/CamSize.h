#pragma once
#include "engine/object/Behaviour.h"

// Sizes the orthographic camera on its object to the screen width: 20 units of half height up to
// an 800-pixel-wide screen, growing in proportion on wider ones.
class CamSize : public engine::Behaviour {
public:
    // The orthographic size for a screen of `widthRatio` = width / 800.
    static float Factor(float widthRatio) { return widthRatio <= 1.0f ? 20.0f : widthRatio * 20.0f; }

protected:
    void Update() override;
};
