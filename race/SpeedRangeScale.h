#pragma once
#include "engine/math/Math.h"
#include "engine/object/Behaviour.h"

// Stretches its object's width with the screen width (the speed gauge's frame).
class SpeedRangeScale : public engine::Behaviour {
public:
    engine::Vector3 localScale{1.0f};  // the scale at start
    engine::Vector3 tempScale{1.0f};   // the scale last set

    // The start scale with x stretched by screen width / 800.
    static engine::Vector3 Stretched(const engine::Vector3& start, int screenWidth);

protected:
    void Start() override;
    void Update() override;
};
