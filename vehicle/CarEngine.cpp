#include <algorithm>

#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Message.h"
#include "engine/runtime/Time.h"
#include "ui/AudioController.h"
#include "vehicle/CarControl.h"
#include "vehicle/CarDrive.h"

using engine::Mathf;
using engine::Time;
using engine::Vector3;

namespace {
// Forward speed (m/s) at which reversing is held: the brake stops pushing and a forward push of
// up to three weights takes over.
constexpr float kReverseLimit = 15.0f;
// A nitro burst drains the pool at this rate per second.
constexpr float kNitroBurn = 15.0f;
constexpr float kNitroMinimum = 5.0f;
}  // namespace

float CarControl::CalcEngineTorque() const {
    return CarDrive::EngineTorque(carRpm, maxRPM, maxTorque, torqueRPM, maxPower, powerRPM);
}

void CarControl::EngineForce() {
    // A remote online car is moved by dead reckoning, not by its engine.
    if (isRemote) return;
    engine::Rigidbody* body = carRigidbody.get();
    if (!body) return;
    const engine::Transform& t = transform();
    const int gear = std::clamp(carGear, 0, static_cast<int>(gearRatios.size()) - 1);
    const float ratio = gearRatios[gear];
    driveForce = CarDrive::DriveForce(ratio, finalDriveRatio, CalcEngineTorque(), carThrottle);

    const Vector3 forward = t.forward();
    const float weight = body->mass() * -engine::Physics::gravity().y;
    addForce = Vector3(0.0f);
    if (onGround) {
        addForce = forward * driveForce * tyreGrip;
        LateralForce();
    }
    if (carRealNitro) addForce += forward * weight * 5.0f;

    velo = t.InverseTransformDirection(body->velocity());
    if (brakeKey && velo.z > -kReverseLimit) {
        // One weight backwards: it stops the car, then drives it backwards (from a dead stop too).
        addForce += -forward * weight;
    } else if (velo.z < 0.0f) {
        addForce += forward * weight * Mathf::Clamp01(velo.z / -kReverseLimit) * 3.0f;
    }
    if (carHasHandBrake) addForce += -forward * weight;

    localVelo = velo;
    absLocalVelo = Vector3(std::fabs(localVelo.x), std::fabs(localVelo.y), std::fabs(localVelo.z));
    airResistance = localVelo * absLocalVelo * (-2.0f * coefficients);
    addForce += t.TransformDirection(airResistance);
    if (!onGround) addForce += Vector3(0.0f, -30000.0f, 0.0f);
    body->AddForce(addForce);

    // From the ratio the force used, before shifting.
    carRpm = CarDrive::EngineRpm(ratio, finalDriveRatio, engine::Vec3::Magnitude(body->velocity()));
    carGear = CarDrive::ShiftGear(carGear, carRpm, maxRPM, throttleInput);
    if (carRpm <= minRPM) {
        carRpm = minRPM;
        carGear = CarDrive::FIRST_GEAR;
    }
}

void CarControl::LimitSpeed(float speed) {
    NitroControl();
    if (nitroAffectNoOver) {
        if (speed > topSpeed + nitroSpeed) {
            brakeKey = false;
            accelKey = false;
            carRealNitro = false;  // coast above the nitro cap
        } else {
            accelKey = true;  // a burst also holds the throttle open
            brakeKey = false;
            carRealNitro = true;
        }
    } else if (speed > topSpeed + 10.0f) {
        brakeKey = true;
        accelKey = false;
        carRealNitro = false;
    }
}

void CarControl::NitroControl() {
    float* pool = SlotNitro();
    if (!pool) return;
    float& n = *pool;
    const float dt = Time::deltaTime();
    if (carNitro && n >= kNitroMinimum) {
        if (nitrolContinue && trailFire && trailFire->activeInHierarchy()) {
            engine::SendMessage(trailFire.get(), "PlayAnimation");
        } else if (!nitroAffectNoOver) {
            // Once per burst, however long the button was already held.
            AudioController::playSound(AUDIO_NAME::Boost);
        }
        nitroAffectNoOver = true;
        carRealNitro = carNitro;
        startNitroTime = Time::time();
        n = std::max(0.0f, n - kNitroBurn * dt);
        OpenTrailRender();
        SetTrailFire(true);
    } else if (nitroAffectNoOver && n <= 0.0f) {
        EndNitroBurst();
    } else if (nitroAffectNoOver) {
        // A started burst runs on until the pool is empty; the pool never goes below 0.
        nitrolContinue = true;
        n -= kNitroBurn * dt;
        if (n <= 0.0f) {
            n = 0.0f;
            EndNitroBurst();
        }
    }
}

void CarControl::EndNitroBurst() {
    nitrolContinue = false;
    carRealNitro = false;
    nitroAffectNoOver = false;
    CloseTrailRender();
    SetTrailFire(false);
    AudioController::stopSound(AUDIO_NAME::Boost);
}

void CarControl::AutoAddNitrol() {
    float* pool = SlotNitro();
    if (!pool || !(topSpeed > 0.0f)) return;
    float gain = Time::deltaTime() * (carSpeed / topSpeed);
    if (drifState) gain *= Mathf::Clamp(std::fabs(carSteer) * 15.0f, 1.0f, 15.0f);
    *pool = std::min(*pool + gain, GameManager::MAX_NITROL);
}

void CarControl::PlayEngineAudio() {
    AudioController::SetSoundsVolumeAndPitch(AUDIO_NAME::Car_Engine, throttleInput * 0.6f + 0.4f,
                                             Mathf::Clamp01(carSpeed / topSpeed) * 0.5f + 0.5f);
    AudioController::SetSoundsVolume(AUDIO_NAME::Car_Drif, std::fabs(slipLateral) - 0.2f);
}
