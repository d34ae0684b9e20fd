// Crash detection and the two resets: a computer car is put back at once, the player's car goes
// through the crash state first. Both put the car on its racing line, facing along it.
#include <cmath>

#include "core/GameManager.h"
#include "core/PhysicsLayers.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "race/GameScenceState.h"
#include "race/RaceControl.h"
#include "ui/AudioController.h"
#include "vehicle/CarControl.h"
#include "vehicle/Skidmarks.h"

using engine::Mathf;
using engine::Physics;
using engine::Quat;
using engine::RaycastHit;
using engine::Time;
using engine::Vec3;
using engine::Vector3;
using State = GameScenceState::GameState;

namespace {
// A ray that meets no ground within 100 units counts as a miss, which sends both resets on to
// their next fallback.
constexpr float kRayLength = 100.0f;

// The road height under `from` (straight down), placed carSizeY above it; false on a miss.
bool DropOnRoad(const Vector3& from, const Vector3& down, float carSizeY, Vector3& out) {
    RaycastHit hit;
    if (!Physics::Raycast(from, down, hit, kRayLength, Layers::kGroundMask)) return false;
    // `out` is written only on a hit and keeps the x and z of `from`. With from.y at 15, a hit 14
    // below and carSizeY 0.5, the result is y = 1.5.
    out = from;
    out.y = from.y - hit.distance + carSizeY;
    return true;
}
}  // namespace

// Projects `from` onto the line through the previous and the current waypoint. With rear (0,0,0),
// front (0,0,10) and from (3,0,4), t is 40 / 100 = 0.4 and the point is (0,0,4). t is not limited
// to 0..1, so a car past either end gets a point on the extended line.
Vector3 CarControl::ResetPoint(const Vector3& from, Vector3& rear, Vector3& seg) const {
    const int n = LineCount();
    // Without a usable segment, the zero `seg` makes both resets leave the rotation alone, and
    // `rear` equal to `from` keeps their fallbacks above the car itself.
    if (n < 2 || currentWaypoint < 0 || currentWaypoint >= n) {
        rear = from;
        seg = Vector3(0.0f);
        return from;
    }
    const Vector3 front = waypoints[currentWaypoint];
    // The line is a closed loop: waypoint 0 has the last one behind it.
    rear = waypoints[currentWaypoint == 0 ? wayPointCount - 1 : currentWaypoint - 1];
    seg = front - rear;
    const float len2 = Vec3::SqrMagnitude(seg);
    // Two waypoints on one spot: the rear waypoint itself.
    const float t = len2 > 0.0f ? Vec3::Dot(from - rear, seg) / len2 : 0.0f;
    return rear + seg * t;
}

// Compares carSqrDistance with the value kept from the last call to see whether the car is getting
// closer. Pass aimKnown as true only when localTarget and targetAngle already fit the current
// waypoint.
void CarControl::AiHasCrashed(bool aimKnown) {
    if (!aimKnown && LineCount() > 0 && currentWaypoint >= 0 && currentWaypoint < LineCount()) {
        localTarget = transform().InverseTransformPoint(waypoints[currentWaypoint]);
        targetAngle = Mathf::Atan2(localTarget.x, localTarget.z) * Mathf::Rad2Deg;
    }
    const float speed2 = carRigidbody ? Vec3::SqrMagnitude(carRigidbody->velocity()) : 0.0f;
    // One sign is enough: no nearer to the waypoint, slower than about 3.2 m/s (the squared speed
    // is tested against 10), or the waypoint more than 100 degrees off the nose. A single frame
    // without a sign clears the timer.
    const bool stuck = carSqrDistance >= previsonDistance || speed2 < 10.0f || targetAngle < -100.0f || targetAngle > 100.0f;
    resetTime = stuck ? resetTime + Time::deltaTime() : 0.0f;
    previsonDistance = carSqrDistance;
    // Being off the ground resets at once, without the timer, so noCrashTime has to hold this back
    // while a freshly placed car settles.
    if (!onGround && Time::time() > noCrashTime) {
        AiReSetCar();
        return;
    }
    if (resetTime > maximumAICrashTime) AiReSetCar();
}

void CarControl::ManHasCrashed() {
    engine::Transform& t = transform();
    if (LineCount() > 0 && currentWaypoint >= 0 && currentWaypoint < LineCount()) {
        localTarget = t.InverseTransformPoint(waypoints[currentWaypoint]);
        targetAngle = Mathf::Atan2(localTarget.x, localTarget.z) * Mathf::Rad2Deg;
    }
    const float dt = Time::deltaTime();
    if (carSqrDistance >= previsonDistance) {
        wrongTipsTimeback += dt;
        // The tip needs more than a second without an approaching frame, a waypoint well behind
        // and real movement, so a standing car or a short slide does not raise it.
        if (std::fabs(targetAngle) > 120.0f && wrongTipsTimeback > 1.0f && carSpeed > 3.0f) {
            wrongTipsTime = 0.0f;
            if (CarGameLogicScripts) CarGameLogicScripts->SetWrongDirectionTips(true);
        }
    } else {
        // wrongTipsTime is cleared only when the tip is raised, so approaching frames add up
        // across interruptions and the tip goes once they total over a second.
        wrongTipsTime += dt;
        wrongTipsTimeback = 0.0f;
        if (wrongTipsTime > 1.0f) {
            if (CarGameLogicScripts) CarGameLogicScripts->SetWrongDirectionTips(false);
        }
    }

    resetTime = TippedOver() ? resetTime + dt : 0.0f;
    previsonDistance = carSqrDistance;

    // On the ground only staying tipped over longer than maximumCrashTime counts; in the air the
    // end of the grace period is enough. After a reset at 40 s, being airborne at 41 s is no crash
    // by itself, but at 42.5 s it is.
    const bool crashed = onGround ? resetTime > maximumCrashTime : Time::time() > noCrashTime || resetTime > maximumCrashTime;
    if (!crashed) return;
    CloseTrailRender();
    AudioController::SetSoundsVolumeAndPitch(AUDIO_NAME::Car_Engine, 0.0f, 0.0f);
    AudioController::SetSoundsVolume(AUDIO_NAME::Car_Drif, 0.0f);
    StartCoroutine(ManReSetCar(), "ManReSetCar");
}

void CarControl::AiReSetCar() {
    engine::Transform& t = transform();
    const Vector3 here = t.position();
    Vector3 rear, seg;
    const Vector3 point = ResetPoint(here, rear, seg);
    if (carRigidbody) carRigidbody->SetIsKinematic(true);
    // Turned before the rays below, since the first two are cast along the car's own down
    // direction.
    if (Vec3::SqrMagnitude(seg) > 0.0f) t.SetRotation(Quat::LookRotation(seg));

    // A stalled car on the road is only turned; one off the road goes back to the line.
    Vector3 placed;
    if (!DropOnRoad(here, -t.up(), carSizeY, placed)) {
        const Vector3 raised = point + Vector3(0.0f, 25.0f, 0.0f);
        if (!DropOnRoad(raised, -t.up(), carSizeY, placed)) {
            const Vector3 above = rear + Vector3(0.0f, 10.0f, 0.0f);
            if (!DropOnRoad(above, Vec3::down, carSizeY, placed)) placed = above;
        }
    }

    resetTime = 0.0f;
    previousResetPosition = placed;
    t.SetPosition(placed);
    if (carRigidbody) {
        // The body is dynamic again before its velocities are cleared, so the car starts from rest
        // at the new place.
        carRigidbody->SetIsKinematic(false);
        carRigidbody->SetVelocity(Vector3(0.0f));
        carRigidbody->SetAngularVelocity(Vector3(0.0f));
    }
    // The reset finds the car's segment again; a computer car's laps are its own lap rule's.
    const int lap = carCurrentLap;
    FindWithNearbyWayPoint();
    carCurrentLap = lap;
    noCrashTime = Time::time() + 2.0f;
}

engine::Routine CarControl::ManReSetCar() {
    // Taken before the wait, so the reset point follows from where the crash happened and not from
    // where the car slid meanwhile.
    memVector3 = transform().position();
    GameScenceState::SetCurrentState(State::GAME_PLAYER_CRASH_STATE);
    if (!GameManager::isGalaxyY())
        for (const engine::Ref<Skidmarks>& marks : skid)
            if (marks) marks->InitMark();
    if (CarGameLogicScripts) CarGameLogicScripts->CarCrash();
    co_await engine::WaitForSeconds{1.5f};

    engine::Transform& t = transform();
    Vector3 rear, seg;
    Vector3 point = ResetPoint(memVector3, rear, seg);
    if (carRigidbody) carRigidbody->SetIsKinematic(true);
    if (Vec3::SqrMagnitude(seg) > 0.0f) t.SetRotation(Quat::LookRotation(seg));

    const Vector3 aboveRear = rear + Vector3(0.0f, 10.0f, 0.0f);
    Vector3 placed;
    if (DropOnRoad(point + Vector3(0.0f, 15.0f, 0.0f), Vec3::down, carSizeY, placed)) point = placed;
    else if (DropOnRoad(aboveRear, Vec3::down, carSizeY, placed)) point = placed;
    else point = aboveRear;
    resetTime = 0.0f;

    // The same spot as last time did not help: start from the rear waypoint instead.
    if (Vec3::SqrMagnitude(previousResetPosition - point) < TwoResetMinDistance) {
        // The test compares a squared length, so TwoResetMinDistance is a squared distance too: a
        // value of 4 would mean 2 units apart.
        point = aboveRear;
        if (DropOnRoad(aboveRear, Vec3::down, carSizeY, placed)) point = placed;
    }

    // Stored after the choice above, so the next reset is compared with the place really used.
    previousResetPosition = point;
    t.SetPosition(point);
    if (carRigidbody) {
        carRigidbody->SetIsKinematic(false);
        carRigidbody->SetVelocity(Vector3(0.0f));
        carRigidbody->SetAngularVelocity(Vector3(0.0f));
    }
    FindWithNearbyWayPoint();
    // Play resumes only from the crash state: a race that finished meanwhile stays finished.
    if (GameScenceState::GetCurrentState() == State::GAME_PLAYER_CRASH_STATE) GameScenceState::ReturnState(State::GAME_PLAY_STATE);
    if (CarGameLogicScripts) CarGameLogicScripts->CarCrashReset();
    noCrashTime = Time::time() + 2.0f;
}
