#include <cmath>

#include "core/Angles.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Time.h"
#include "vehicle/CarControl.h"
#include "vehicle/CarDrive.h"

using engine::Mathf;
using engine::Vector3;

float CarControl::EvaluateSpeedToTurn(float speed) const {
    return CarDrive::TurnLimit(speed, topSpeed, maximumTurn, minimumTurn);
}

Vector3 CarControl::RearAxleMidpoint() const {
    if (rearWheels[0] && rearWheels[1]) return (rearWheels[0]->position() + rearWheels[1]->position()) * 0.5f;
    return transform().position();
}

void CarControl::TurnAbout(const Vector3& pivot, float degrees) {
    // Writing the pose teleports the body: leave it alone when there is nothing to turn.
    if (degrees == 0.0f) return;
    engine::Transform& t = transform();
    t.RotateAround(pivot, t.up(), degrees);
}

void CarControl::ApplySteering(bool canSteer, const Vector3& relativeVelocity) {
    drifCameraRation = false;
    float vz = relativeVelocity.z;
    const float dt = GetSmoothTime();
    engine::Transform& t = transform();

    if (!canSteer || vz <= 3.0f || !drifState) {
        // Turn about a pivot beside the rear axle, at a rate set by the forward speed.
        turnRadius = CarDrive::TurnRadius(carSteer);
        minMaxTurn = EvaluateSpeedToTurn(carSpeed);
        position = RearAxleMidpoint();
        const Vector3 pivot = position + t.right() * turnRadius * carSteer;
        if (!canSteer) {
            // In the air: a fifth of the ground rate, with a tighter limit.
            turnSpeed = Mathf::Clamp(vz * turnRadius, -0.13f * minMaxTurn, 0.13f * minMaxTurn);
            TurnAbout(pivot, turnSpeed * kRadToDeg * dt * carSteer * 0.2f);
            return;
        }
        // A car pulling away turns on the spot.
        if (std::fabs(vz) <= 3.0f && std::fabs(carSteer) > 0.2f && accelKey) vz = 15.0f * Mathf::Sign(vz);
        turnSpeed = Mathf::Clamp(vz * turnRadius, -0.14f * minMaxTurn, 0.14f * minMaxTurn);
        TurnAbout(pivot, turnSpeed * kRadToDeg * dt * carSteer);
        return;
    }

    // Drift: the car swings about the middle of its rear axle; the rate falls as the angle grows.
    angelSpeed = std::fabs(carSteer) * 0.2f + 1.0f;
    const float k = CarDrive::DriftTurnRate(driftAngel, carSpeed);
    const float degrees = k * carSteer * dt * angelSpeed;
    driftAngel += degrees;
    Vector3 localMid(0.0f);
    if (rearWheels[0] && rearWheels[1])
        localMid = (t.InverseTransformPoint(rearWheels[0]->position()) + t.InverseTransformPoint(rearWheels[1]->position())) * 0.5f;
    TurnAbout(t.TransformPoint(localMid), degrees);
}

void CarControl::LateralForce() {
    engine::Rigidbody* body = carRigidbody.get();
    if (!body) return;
    const engine::Transform& t = transform();
    car_velo = t.InverseTransformDirection(body->velocity());
    slipLateral = car_velo.x * GetSmoothTime() * 6.25f;
    slip = Mathf::Clamp(std::fabs(slipLateral), 0.0f, 10.0f);
    lateral_force = CarDrive::LateralGrip(slip, body->mass(), engine::Physics::gravity().y, drifState, tyreGrip);
    // Always against the sideways motion.
    addForce += t.right() * Mathf::Sign(-car_velo.x) * lateral_force;
}
