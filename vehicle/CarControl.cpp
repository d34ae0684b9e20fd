/*
 * Runs a race car from set-up through each frame and physics step, with the race state deciding
 * which cars act. A frame measures the speed, probes the road, takes the controls from the
 * computer driver or the player's input, and turns them into throttle, brake and steering. The
 * physics step then applies the engine force from those fields, and the late pass removes pitch
 * and roll spin. Remote copies skip the probe and the controls and follow their peer's records
 * when online. The control fields are the link between these passes, so they keep their last value
 * whenever nothing writes them.
 */
#include "vehicle/CarControl.h"

#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "core/PhysicsLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "race/GameScenceState.h"
#include "race/RaceControl.h"
#include "race/UserControlInput.h"
#include "ui/AudioController.h"

using engine::Debug;
using engine::Mathf;
using engine::Time;
using engine::Vector3;
using State = GameScenceState::GameState;

namespace {
// Only the drivable ground answers the ground probe, this far down.
constexpr float kProbeLength = 13.0f;

// Angles read back in [0, 360): a car tipped past 70 degrees either way counts as flipped.
bool Tipped(float angle) { return angle > 70.0f && angle < 320.0f; }
}  // namespace

bool CarControl::TippedOver() const {
    const Vector3 angles = engine::Quat::PitchAndRoll(transform().localRotation());
    return Tipped(angles.z) || Tipped(angles.x);
}

void CarControl::Awake() { InitData(); }

void CarControl::InitData() {
    carTransform = &transform();
    carRigidbody = GetComponent<engine::Rigidbody>();
    if (carRigidbody) carRigidbody->SetMaxAngularVelocity(1.0f);
    // Stamped two seconds ahead of the clock, as DetectGround does while there is road below, so a
    // new car starts with the same grace.
    noCrashTime = Time::time() + 2.0f;
}

void CarControl::Start() {
    GetScriptsInstance();
    if (carRigidbody) carRigidbody->SetMaxAngularVelocity(1.0f);
    InitTrailRender();
    // Has to come before the first ground probe: carSizeY starts at 0, and DetectGround measures
    // its distances from it.
    GetCarSize();
    SetTrailFire(false);
    InitCarEffects();
    prePosition = transform().position();
}

void CarControl::GetScriptsInstance() {
    FindRacingLines();
    if (engine::GameObject* controls = engine::GameObject::FindWithTag("UserControlInput"))
        UserControlInputScripts = controls->GetComponent<UserControlInput>();
    if (!CarGameLogicScripts)
        if (engine::GameObject* logic = engine::GameObject::FindWithTag("CarGameLogic"))
            CarGameLogicScripts = logic->GetComponent<RaceControl>();
}

void CarControl::GetCarSize() {
    engine::Collider* collider = GetComponentInChildren<engine::Collider>();
    if (!collider) {
        Debug::LogWarning("[car] '" + gameObject().name() + "' has no collider; its ground probe assumes a flat car");
        carSizeY = 0.1f;
        return;
    }
    // A collider 1.4 m high gives 0.8, so DetectGround counts the car as on the road below 1.3 m
    // and lets the player's car draw skid marks below 0.9 m.
    carSizeY = collider->bounds().size().y * 0.5f + 0.1f;
}

// All checks on length and finite values come before the first write, so a refused row leaves the
// old figures whole. Values after the eleventh are ignored.
void CarControl::SetCarPerformanceParameter(std::span<const float> row) {
    if (row.size() < 11) {
        Debug::LogWarning("[car] performance row of " + std::to_string(row.size()) + " values, 11 needed; kept the car's own");
        return;
    }
    for (float v : row.first(11))
        if (!std::isfinite(v)) {
            Debug::LogWarning("[car] performance row holds a value that is not a number; kept the car's own");
            return;
        }
    minRPM = row[0] <= 800.0f ? 1000.0f : row[0];
    maxRPM = row[1];
    maxTorque = row[2];
    torqueRPM = row[3];
    maxPower = row[4];
    powerRPM = row[5];
    // CarAI divides by half the top speed, so zero or less is refused here while the rest of the
    // row is still taken.
    if (row[6] > 0.0f) topSpeed = row[6];
    else Debug::LogWarning("[car] performance row with top speed " + std::to_string(row[6]) + "; kept " + std::to_string(topSpeed));
    tyreGrip = row[7];
    maximumTurn = row[8];
    minimumTurn = row[9];
    nitroSpeed = row[10];
}

void CarControl::SetTopSpeedReduce() {
    if (IsLocalPlayer()) {
        AudioController::stopSound(AUDIO_NAME::Car_Engine);
        AudioController::stopSound(AUDIO_NAME::Car_Drif);
        AudioController::stopSound(AUDIO_NAME::Boost);
        AudioController::stopSound(AUDIO_NAME::Brake);
        CloseTrailRender();
        SetTrailFire(false);
    }
    // Repeated calls compound: 220 becomes 176, then 140.8.
    topSpeed *= 0.8f;
}

void CarControl::EnableCarRank(bool enable) {
    if (RankPlane) RankPlane->SetActive(enable);
}

// Negative when the wheel turns slower than the road passes: radius 0.32 at 50 rad/s is 16 m/s,
// which against 20 m/s forward gives -0.2. A standing car returns 0 to avoid dividing by zero.
float CarControl::SlipRatio(float angularVelocity) const {
    if (!carRigidbody) return 0.0f;
    const float forward = transform().InverseTransformDirection(carRigidbody->velocity()).z;
    if (forward == 0.0f) return 0.0f;
    return (wheelRadius * angularVelocity - forward) / std::fabs(forward);
}

// The pieces meet at their ends, 0.2 at t = 0.2 and 0.68 at t = 0.6, so there is no jump. The top
// is not capped: t = 1 gives 1.12.
float CarControl::Factor(float t) {
    if (t < 0.2f) return 0.2f;
    if (t < 0.6f) return 0.2f + (t - 0.2f) * 1.2f;
    return 0.68f + (t - 0.6f) * 1.1f;
}

float CarControl::GetSmoothTime() { return Time::smoothDeltaTime(); }

bool CarControl::IsLocalPlayer() const { return carID == GameManager::myID; }

// Points at the slot's own value, so a write through it changes the shared pool. Callers must test
// for null.
float* CarControl::SlotNitro() const {
    if (carID < 0 || carID >= static_cast<int>(GameManager::AllPlayer.size())) return nullptr;
    return &GameManager::AllPlayer[carID].nitro;
}

void CarControl::Update() {
    if (carRigidbody) carSpeed = engine::Vec3::Magnitude(carRigidbody->velocity()) * 3.6f;
    switch (GameScenceState::GetCurrentState()) {
    case State::GAME_PLAYER_CRASH_STATE:
        // The player's car waits for its reset; the others drive on.
        if (!IsLocalPlayer() && !isRemote) {
            DetectGround();
            UpdateCarControl();
        }
        break;
    case State::GAME_PLAY_STATE:
    case State::GAME_FINISH_STATE:
        if (isRemote) {
            // Outside an online race a copy has no peer to follow.
            if (isOnline) RemoteBoatAI();
        } else {
            // The probe goes first because the steering needs this frame's onGround.
            DetectGround();
            UpdateCarControl();
            UpdateTireGraphic();
        }
        break;
    default:
        break;
    }
}

void CarControl::FixedUpdate() {
    switch (GameScenceState::GetCurrentState()) {
    case State::GAME_PLAYER_CRASH_STATE:
        // The opponents' copies keep following their peers while the player's car is reset.
        if (isRemote) {
            if (isOnline) UpdateRemoteDR();
        } else if (!IsLocalPlayer()) {
            EngineForce();
        }
        break;
    case State::GAME_PLAY_STATE:
    case State::GAME_FINISH_STATE:
        if (isRemote) {
            if (isOnline) UpdateRemoteDR();
        } else {
            EngineForce();
            if (isOnline) SendCarMotion();
        }
        break;
    default:  // nothing moves under its own power before play starts
        break;
    }
}

void CarControl::LateUpdate() {
    const State state = GameScenceState::GetCurrentState();
    if (state != State::GAME_PLAY_STATE && state != State::GAME_FINISH_STATE) return;
    // No pitch or roll spin is carried from one frame into the next.
    if (carTransform && carRigidbody && !carRigidbody->isKinematic()) {
        const Vector3 w = carRigidbody->angularVelocity();
        carRigidbody->SetAngularVelocity(Vector3(0.0f, w.y, 0.0f));
    }
}

void CarControl::DetectGround() {
    const engine::Transform& t = transform();
    origin = t.position();
    // The ray follows the car's own down axis, not the world's, so a tilted car probes at a slant.
    const bool hit = engine::Physics::Raycast(origin, -t.up(), rayCastHitGround, kProbeLength, Layers::kGroundMask);
    const float now = Time::time();
    if (hit && rayCastHitGround.distance < carSizeY + 0.1f) {
        // Wheels on the road: this is where the player's car leaves its skid marks.
        noCrashTime = now + 2.0f;
        if (IsLocalPlayer()) DrawSkidMark(slipLateral);
        onGround = true;
    } else if (hit && rayCastHitGround.distance < carSizeY + 0.5f) {
        noCrashTime = now + 2.0f;
        onGround = true;
    } else if (hit) {
        // In the air with road still below, as in a jump: no grip, but the crash stamp is renewed.
        onGround = false;
        noCrashTime = now + 2.0f;
    } else {
        // No road within 13 m below: the crash test fires at once.
        onGround = false;
        // Puts the stamp 0.2 s further back than the 2 s of maximumCrashTime.
        noCrashTime = now - 2.2f;
    }
    // Comes after the distance tests so that a tipped car loses its grip even when the ray finds
    // road close by.
    if (TippedOver()) onGround = false;
    if (carShadow) carShadow->SetActive(onGround);
}

void CarControl::UpdateCarControl() {
    const float dt = Time::deltaTime();
    UserControlInput* input = UserControlInputScripts.get();
    if (isAI) {
        // The result is handed straight on, because the aim holds only while the car has not
        // moved.
        const bool aimKnown = CarAI();
        AiHasCrashed(aimKnown);
    } else {
        if (input) {
            carSteer = input->CarSteer();
            accelKey = input->AccelKey();
            brakeKey = drifState = input->BrakeKey();  // the brake also asks for a drift
            carNitro = input->CarNitro();
        }
        LimitSpeed(carSpeed);
        FindWithNearbyWayPoint();
        ManHasCrashed();
        // A crash found just now silenced the engine; the crash wait keeps it silent.
        if (GameScenceState::GetCurrentState() != GameScenceState::GameState::GAME_PLAYER_CRASH_STATE) PlayEngineAudio();
    }
    AutoAddNitrol();
    CaluCarSqrDistance();

    // These read the player's buttons themselves, not accelKey and brakeKey, and a computer car
    // counts as holding both. Without an input object the player's throttleInput stays put even
    // while accelKey is true.
    const bool throttleHeld = isAI || (input && input->AccelKey());
    const bool brakeHeld = isAI || (input && input->BrakeKey());
    if (accelKey) {
        carBrake = 0.0f;
        carThrottle += dt;
        if (throttleHeld) throttleInput += dt;
    } else {
        // Throttle builds in one second and fades in half of one.
        carThrottle -= 2.0f * dt;
    }
    carThrottle = Mathf::Clamp01(carThrottle);
    // Tested after the throttle, so with both keys down the brake wins and carThrottle ends at 0.
    if (brakeKey) {
        carBrake += dt;
        carThrottle = 0.0f;
        if (brakeHeld) throttleInput -= dt;
    } else {
        driftAngel = 0.0f;
        carBrake -= 2.0f * dt;
    }
    carBrake = Mathf::Clamp01(carBrake);
    throttleInput = Mathf::Clamp01(throttleInput);

    const Vector3 local = carRigidbody ? transform().InverseTransformDirection(carRigidbody->velocity()) : Vector3(0.0f);
    ApplySteering(onGround, local);
    ShowCarRank();
}
