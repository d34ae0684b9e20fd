// The car's effects: skid marks and drift dust, nitro trails and exhaust fire, shadow, rank plate
// and wheel graphics. Every costly effect follows the quality level and the low-end mode.
#include <cmath>

#include "core/Angles.h"
#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Time.h"
#include "race/ObjectPooling.h"
#include "vehicle/CarControl.h"
#include "vehicle/QualitySet.h"
#include "vehicle/Skidmarks.h"

using engine::Mathf;
using engine::Time;
using engine::Vector3;
using Effect = QualitySet::SetType;

namespace {
constexpr float kNitroTrailTime = 1.5f;  // seconds a trail point lives while nitro burns
constexpr float kWheelFactor = 3.125f;  // radians a wheel turns per metre rolled: 1 / its 0.32 m radius
}  // namespace

// Low-end mode assigns no skid marks and hides the shadow and the rank plate.
void CarControl::InitCarEffects() {
    const bool lowEnd = GameManager::isGalaxyY();
    engine::MeshRenderer* shadow = carShadow ? carShadow->GetComponent<engine::MeshRenderer>() : nullptr;
    if (lowEnd) {
        if (shadow) shadow->enabled = false;
    } else {
        Skidmarks* marks = engine::GameObject::FindObjectOfType<Skidmarks>();
        // The four wheel slots share one Skidmarks object; the separate lastSkid indices keep the
        // wheels' strips apart.
        for (auto& ref : skid) {
            ref = marks;
            if (marks) marks->InitMark();
        }
        if (ObjectPoolingSripts) ObjectPoolingSripts->Init();
        if (IsLocalPlayer() && DustObjectPoolingSripts) DustObjectPoolingSripts->Init();
        if (shadow) shadow->enabled = true;
    }
    if (RankPlane)
        if (auto* plate = RankPlane->GetComponent<engine::MeshRenderer>()) plate->enabled = !lowEnd;
}

// Takes the stronger of sideways slip and braking or accelerating, smooths it, and lays one mark
// segment per wheel while it is high enough. tt, smoothVelocity1, previousVelo and lastSkid carry
// over from frame to frame.
void CarControl::DrawSkidMark(float slipLat) {
    if (!render || !render->isVisible()) return;
    if (!QualitySet::EffectOn(Effect::CAR_SKID_MARK)) return;
    const engine::Transform& t = transform();
    origin = t.position();
    position = rayCastHitGround.point;
    currentVelo = carRigidbody ? t.InverseTransformDirection(carRigidbody->velocity()) : Vector3(0.0f);
    z = currentVelo.z;
    // Change of forward speed per second, scaled down by 12 and positive when slowing. Going from
    // 20 to 19.8 m/s in 0.02 s gives 10 / 12, about 0.83, which is enough for marks.
    acc = (previousVelo - z) / Time::smoothDeltaTime() / 12.0f;
    previousVelo = z;

    const float s = std::fabs(slipLat) > std::fabs(acc) ? slipLat : acc;
    tt = Mathf::SmoothDamp(tt, s, smoothVelocity1, 0.3f, Time::deltaTime());

    // The raw values start the marks at once on a sudden slip; the smoothed one keeps them going
    // for a moment after it ends.
    const bool skidding = std::fabs(tt) > 0.5f || std::max(std::fabs(slipLat), std::fabs(acc)) > 0.5f;
    if (!skid[0] || !skidding) {
        // The next marks start new strips.
        lastSkid = {-1, -1, -1, -1};
        return;
    }
    const float L = std::fabs(tt);
    // The sign of tt picks the side that gets the factor 1.1. With tt = 1 the front wheels get 0.4
    // and 0.6, the rear wheels 0.5 and 0.7.
    const float p = tt > 0.0f ? 0.9f : 1.1f;
    const float q = tt > 0.0f ? 1.1f : 0.9f;
    // The outer wheels of a slide mark darker.
    const float intensity[4] = {p * L - 0.5f, q * L - 0.5f, p * L - 0.4f, q * L - 0.4f};
    const engine::Ref<engine::Transform> wheels[4] = {frontWheels[0], frontWheels[1], rearWheels[0], rearWheels[1]};
    // All four marks take their height from the car's single ground hit, raised by 0.1, instead of
    // one ray per wheel.
    const float groundY = rayCastHitGround.point.y + 0.1f;
    for (int k = 0; k < 4; ++k) {
        Skidmarks* marks = skid[static_cast<std::size_t>(k)].get();
        if (!wheels[k] || !marks) {
            // A wheel that cannot be drawn loses its index, so its next mark does not join up with
            // an old one.
            lastSkid[static_cast<std::size_t>(k)] = -1;
            continue;
        }
        Vector3 point = wheels[k]->position();
        point.y = groundY;
        fourPosition[static_cast<std::size_t>(k)] = point;
        // The returned index goes back in on the next frame, which links the segments into one
        // strip.
        lastSkid[static_cast<std::size_t>(k)] =
            marks->AddSkidMark(point, rayCastHitGround.normal, intensity[k], lastSkid[static_cast<std::size_t>(k)]);
    }

    // Drift dust from the tyres.
    if (!drifState || !QualitySet::EffectOn(Effect::CAR_DRIF_EFFECT) || !(currentVelo.z > 10.0f)) return;
    ObjectPooling* dust = DustObjectPoolingSripts.get();
    if (!dust) return;
    const Vector3 e = t.eulerAngles();
    // When steering, all four tyres give dust, with wheels 0 and 2 rolled by 180 degrees to mirror
    // the other side. Nearly straight ahead only the rear pair does, rolled by 90 degrees.
    if (std::fabs(carSteer) > 0.15f) {
        const Vector3 flipped = e + Vector3(0.0f, 0.0f, 180.0f);
        dust->Dust(fourPosition[0], carSpeed * 0.002f, flipped, true);
        dust->Dust(fourPosition[1], carSpeed * 0.002f, e, true);
        dust->Dust(fourPosition[2], carSpeed * 0.003f, flipped, true);
        dust->Dust(fourPosition[3], carSpeed * 0.003f, e, true);
        euler = e;
    } else {
        euler = e + Vector3(0.0f, 0.0f, 90.0f);
        dust->Dust(fourPosition[2], carSpeed * 0.003f, euler, true);
        dust->Dust(fourPosition[3], carSpeed * 0.003f, euler, true);
    }
}

// Leaves the trails closed. Both objects must start inactive, because OpenTrailRender takes an
// active left one to mean that the trails are already open.
void CarControl::InitTrailRender() {
    if (leftTrailObject) leftTrailRender = leftTrailObject->GetComponent<engine::TrailRenderer>();
    if (rightTrailObject) rightTrailRender = rightTrailObject->GetComponent<engine::TrailRenderer>();
    if (leftTrailRender) leftTrailRender->time = 0.0f;
    if (rightTrailRender) rightTrailRender->time = 0.0f;
    if (leftTrailObject) leftTrailObject->SetActive(false);
    if (rightTrailObject) rightTrailObject->SetActive(false);
}

void CarControl::OpenTrailRender() {
    if (GameManager::isGalaxyY()) return;
    // NitroControl calls this on every frame the button feeds a burst, so the repeat calls end
    // here.
    if (leftTrailObject && leftTrailObject->activeSelf()) return;
    if (!QualitySet::GetEnableEffectType(Effect::CAR_NITROL_EFFECT)) return;
    if (leftTrailObject) leftTrailObject->SetActive(true);
    if (rightTrailObject) rightTrailObject->SetActive(true);
    if (leftTrailRender) leftTrailRender->time = kNitroTrailTime;
    if (rightTrailRender) rightTrailRender->time = kNitroTrailTime;
}

void CarControl::CloseTrailRender() {
    // Returns to the state InitTrailRender sets up, so the next burst can open the trails again.
    // Closing twice does no harm, and a crash does so whether or not nitro was burning.
    if (leftTrailRender) leftTrailRender->time = 0.0f;
    if (rightTrailRender) rightTrailRender->time = 0.0f;
    if (leftTrailObject) leftTrailObject->SetActive(false);
    if (rightTrailObject) rightTrailObject->SetActive(false);
}

void CarControl::SetTrailFire(bool enable) {
    // Turns the request into a switch-off rather than returning, so a fire already burning goes
    // out when the effect is disabled.
    if (!QualitySet::EffectOn(Effect::CAR_NITROL_EFFECT)) enable = false;
    if (trailFire) trailFire->SetActiveRecursively(enable);
}

void CarControl::UpdateTireGraphic() {
    const float dt = Time::deltaTime();
    const engine::Transform& t = transform();
    const Vector3 v = carRigidbody ? t.InverseTransformDirection(carRigidbody->velocity()) : Vector3(0.0f);
    // Stored before the wheels are turned, since TurnWheelGraphics takes the rolling speed from
    // velo.z.
    velo = v;
    // The wheels' turn is only pixels (the engine force reads velo): nothing to do while no frame is drawn.
    if (!AnythingDraws()) return;
    TurnWheelGraphics(carSteer, dt);
}

void CarControl::TurnWheelGraphics(float steer, float dt) {
    // The wheels show 80 % of the steering range: steer 0.5 with maximumTurn 30 gives 12 degrees.
    const float turn = steer * maximumTurn * 0.8f;
    // At 10 m/s a frame of 0.02 s rolls 0.2 m, which is 0.625 rad or about 36 degrees.
    const float spin = velo.z * kWheelFactor * dt * kRadToDeg;
    for (std::size_t i = 0; i < 2; ++i) {
        if (engine::Transform* front = frontWheels[i].get()) {
            Vector3 angles = front->localEulerAngles();
            // The steering angle is set outright while the spin is added on top, so steering does
            // not build up from frame to frame.
            angles.y = turn;
            front->SetLocalEulerAngles(angles);
            front->Rotate(engine::Vec3::right, spin);
        }
        if (engine::Transform* rear = rearWheels[i].get()) rear->Rotate(engine::Vec3::right, spin);
    }
}
