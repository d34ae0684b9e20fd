/*
 * Computes engine, gearbox, steering and grip values from arguments and constants alone, keeping
 * no state between calls. In a drive step the torque at the current engine speed becomes a force,
 * the body speed then gives the new engine speed, and that picks the gear for the next step. Force
 * and engine speed must use the same gear ratio, so shifting comes last.
 */
#include "vehicle/CarDrive.h"

#include <cmath>

#include "core/Angles.h"
#include "engine/math/Math.h"

using engine::Mathf;

float CarDrive::EngineTorque(float rpm, float maxRPM, float maxTorque, float torqueRPM, float maxPower,
                             float powerRPM) {
    if (rpm < 0.0f) return 0.0f;
    float torque;
    if (rpm < torqueRPM) {
        const float x = rpm / torqueRPM - 1.0f;
        // At half of torqueRPM x is -0.5, which gives 75 % of maxTorque; at 0 rpm the torque is 0.
        torque = (1.0f - x * x) * maxTorque;
    } else {
        const float denominator = 2.0f * torqueRPM * powerRPM - powerRPM * powerRPM - torqueRPM * torqueRPM;
        // Equal torque and power speeds (or no power speed) leave no parabola: hold the peak.
        if (denominator == 0.0f || powerRPM == 0.0f) {
            torque = maxTorque;
        } else {
            const float d = rpm - torqueRPM;
            // The denominator is -(powerRPM - torqueRPM) squared, and the bracket is maxTorque
            // less the torque of maxPower at powerRPM, so the curve drops from the peak to exactly
            // that torque.
            torque = maxTorque + d * d * (maxTorque + maxPower / (powerRPM * -2.0f * Mathf::PI / 60.0f)) / denominator;
        }
        if (!(torque > 0.0f)) torque = 0.0f;
    }
    if (rpm > maxRPM) {
        // Each rpm over the limit costs 0.6 %: 100 over leaves 40 %, and about 167 over leaves
        // nothing.
        torque *= 1.0f - 0.006f * (rpm - maxRPM);
        if (torque < 0.0f) torque = 0.0f;
    }
    return std::isfinite(torque) ? torque : 0.0f;
}

float CarDrive::DriveForce(float gearRatio, float finalDriveRatio, float torque, float throttle) {
    return gearRatio * finalDriveRatio * (torque * throttle) * WHEEL_FACTOR * 1.5f;
}

float CarDrive::EngineRpm(float gearRatio, float finalDriveRatio, float speed) {
    return gearRatio * finalDriveRatio * (speed * WHEEL_FACTOR) * 9.55f * 0.8f;
}

float CarDrive::ShiftPoint(float maxRPM, float throttleInput) { return maxRPM * (throttleInput * 0.5f + 0.3f); }

int CarDrive::ShiftGear(int gear, float rpm, float maxRPM, float throttleInput) {
    // With maxRPM 6000 and half throttle the shift point is 3300. A call moves at most one gear.
    if (rpm >= ShiftPoint(maxRPM, throttleInput)) {
        if (gear < TOP_GEAR) return gear + 1;
    } else if (gear > FIRST_GEAR) {
        return gear - 1;
    }
    return gear;
}

float CarDrive::TurnLimit(float speedKmh, float topSpeed, float maximumTurn, float minimumTurn) {
    const float half = topSpeed * 0.5f;
    if (speedKmh > half) return minimumTurn;
    return minimumTurn + (1.0f - speedKmh / half) * (maximumTurn - minimumTurn);
}

float CarDrive::TurnRadius(float steer) { return 3.0f / std::sin((90.0f - 30.0f * steer) * Mathf::Deg2Rad); }

float CarDrive::DriftSpeedFactor(float speedKmh) { return Mathf::Clamp(speedKmh * 0.005f, 0.8f, 1.4f); }

float CarDrive::DriftTurnRate(float driftAngle, float speedKmh) {
    // At 200 km/h the speed factor is 1, so a drift of 37.5 degrees gives r = 0.5 and a rate of 2
    // rad/s.
    const float r = std::fabs(driftAngle) / (DriftSpeedFactor(speedKmh) * MAX_ANGEL);
    return (Mathf::Clamp((1.0f - r * r) * 2.0f, 0.0f, 2.0f) + 0.5f) * kRadToDeg;
}

float CarDrive::LateralGrip(float slip, float mass, float gravityY, bool drifting, float tyreGrip) {
    float force;
    if (slip <= 1.0f) force = slip * mass * gravityY * -3.0f;
    else if (slip <= 6.0f) force = mass * gravityY * -2.0f * ((6.0f - slip) * 0.2f * 0.8f + 1.0f);
    else force = mass * gravityY * -2.0f;
    if (drifting) force *= 0.8f;
    return force * tyreGrip;
}
