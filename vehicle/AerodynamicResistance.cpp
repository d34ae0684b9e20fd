/*
 * Computes drag separately along the object's own axes, so a sideways slide can be braked harder
 * than forward motion, and applies it in world space.
 */
#include "vehicle/AerodynamicResistance.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "race/GameScenceState.h"

engine::Vector3 AerodynamicResistance::LocalDrag(const engine::Vector3& v, const engine::Vector3& c) {
    const engine::Vector3 absV(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
    // The absolute value keeps the sign: 10 forward with coefficient 0.5 gives -100.
    return v * absV * (-2.0f * c);
}

void AerodynamicResistance::Update() {
    if (GameScenceState::GetCurrentState() != GameScenceState::GameState::GAME_PLAY_STATE) return;
    auto* body = GetComponent<engine::Rigidbody>();
    if (!body) return;
    engine::Transform& t = transform();
    const engine::Vector3 local = t.InverseTransformDirection(body->velocity());
    body->AddForce(t.TransformDirection(LocalDrag(local, coefficients)));
}
