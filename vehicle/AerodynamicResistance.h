#pragma once
#include "engine/math/Math.h"
#include "engine/object/Behaviour.h"

// Quadratic air drag for any body of the race, the same law as the cars' own, applied once a
// frame while the race is in play.
class AerodynamicResistance : public engine::Behaviour {
public:
    // Drag along the object's right, up and forward axes.
    engine::Vector3 coefficients{3.0f, 4.0f, 0.5f};

    // The drag force in the object's axes for a velocity in its axes.
    static engine::Vector3 LocalDrag(const engine::Vector3& localVelocity, const engine::Vector3& coefficients);

protected:
    void Update() override;
};
