/*
 * Gives a bare object its physical parts in one call, with CarControl added last, when the body
 * and collider are already there.
 */
#include "content/CarFrame.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "vehicle/CarControl.h"

namespace {

// Minimum takes the lower value of two touching surfaces, so these zeros win whatever friction or
// bounce the other material has.
engine::PhysicMaterial Frictionless() {
    engine::PhysicMaterial m;
    m.dynamicFriction = 0.0f;
    m.staticFriction = 0.0f;
    m.bounciness = 0.0f;
    m.frictionCombine = engine::PhysicMaterialCombine::Minimum;
    m.bounceCombine = engine::PhysicMaterialCombine::Minimum;
    return m;
}

}  // namespace

CarControl& BuildCarFrame(engine::GameObject& car, int layer) {
    car.SetLayer(layer);
    auto& body = car.AddComponent<engine::Rigidbody>();
    body.SetMass(1000.0f);
    auto& box = car.AddComponent<engine::BoxCollider>();
    box.SetCenter(engine::Vector3(0.0f));
    box.SetSize(engine::Vector3(1.8f, 1.2f, 4.2f));
    box.SetMaterial(Frictionless());
    return car.AddComponent<CarControl>();
}
