// Online car motion: the local car's motion records to its peers, and the copies of the other
// players' cars moved by dead reckoning from the records their peers send.
#include <algorithm>
#include <cmath>
#include <string>

#include "bridge/DataCom.h"
#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "vehicle/CarControl.h"

using engine::Debug;
using engine::Mathf;
using engine::Quaternion;
using engine::Time;
using engine::Vec3;
using engine::Vector3;

namespace {
// A record leaves every 0.04 s: every second step at 0.02 s, 25 a second.
constexpr float kSendPeriod = 0.04f;
// Farther than 50 m from where it should be, a copy jumps instead of gliding.
constexpr float kJumpSqrDistance = 2500.0f;
// Share of the way to the target covered per second of glide (6% per 0.02 s step).
constexpr float kGlideRate = 3.0f;
// A record is extrapolated at most this far: a peer that went silent leaves its car standing
// just ahead of its last report instead of flinging it ever faster along its last curve.
constexpr double kMaxExtrapolation = 1.0;
// Bounds of a believable record; the tracks are a few kilometres across, no car reaches
// 1800 km/h, and a crash into a wall changes the velocity by well under 5000 m/s^2.
constexpr double kMaxCoordinate = 100000.0;
constexpr double kMaxSpeed = 500.0;
constexpr double kMaxAcceleration = 5000.0;
constexpr int kMaxLap = 1000;

// The record slot of an online racer slot 0..3; none for the others.
const std::shared_ptr<const DataCom>* RecordSlot(int carID) {
    switch (carID) {
    case 0: return &GameManager::data1;
    case 1: return &GameManager::data2;
    case 2: return &GameManager::data3;
    case 3: return &GameManager::data4;
    default: return nullptr;
    }
}

bool Finite(double v) { return std::isfinite(v); }
double Length(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

// Heading of a direction on the ground plane, degrees from +z towards +x.
float Heading(const Vector3& direction) { return Mathf::Atan2(direction.x, direction.z) * Mathf::Rad2Deg; }
}  // namespace

void CarControl::SendCarMotion() {
    engine::Rigidbody* body = carRigidbody.get();
    if (!body) return;
    WaitTime += Time::fixedDeltaTime();
    if (WaitTime < kSendPeriod) return;

    const engine::Transform& t = transform();
    const Vector3 p = t.position();
    const Vector3 v = body->velocity();
    const Quaternion q = t.rotation();
    const Vector3 a = (v - preVelocity) / WaitTime;
    DataCom record;
    record.ids = carID;
    record.px = p.x;
    record.py = p.y;
    record.pz = p.z;
    record.avx = a.x;
    record.avy = a.y;
    record.avz = a.z;
    record.netId = netId++;
    record.vx = v.x;
    record.vy = v.y;
    record.vz = v.z;
    record.ax = q.x;
    record.ay = q.y;
    record.az = q.z;
    record.aw = q.w;
    record.wayPoint = currentWaypoint;
    record.lap = carCurrentLap;
    // The send time on the host's clock.
    record.startTime = static_cast<double>(Time::realtimeSinceStartup()) - static_cast<double>(GameManager::timeDiff);
    WaitTime = 0.0f;
    GameManager::SendMotion(record);
    preVelocity = v;
}

std::string CarControl::RecordProblem(const DataCom& r) const {
    if (r.ids != carID) return "it is for slot " + std::to_string(r.ids) + ", not " + std::to_string(carID);
    for (double value : {r.startTime, r.px, r.py, r.pz, r.vx, r.vy, r.vz, r.avx, r.avy, r.avz, r.ax, r.ay, r.az, r.aw})
        if (!Finite(value)) return "a value is not a finite number";
    if (std::max({std::abs(r.px), std::abs(r.py), std::abs(r.pz)}) > kMaxCoordinate) return "the position is off the world";
    if (Length(r.vx, r.vy, r.vz) > kMaxSpeed) return "the velocity is out of range";
    if (Length(r.avx, r.avy, r.avz) > kMaxAcceleration) return "the acceleration is out of range";
    // Scaled by its largest part first so that squaring cannot overflow.
    const double largest = std::max({std::abs(r.ax), std::abs(r.ay), std::abs(r.az), std::abs(r.aw)});
    if (!(largest > 1e-12)) return "the rotation is zero";
    if (r.wayPoint < 0 || (wayPointCount > 0 && r.wayPoint >= wayPointCount))
        return "waypoint " + std::to_string(r.wayPoint) + " is not on a line of " + std::to_string(wayPointCount);
    if (r.lap < -kMaxLap || r.lap > kMaxLap) return "lap " + std::to_string(r.lap) + " is out of range";
    if (usableRecord_ && r.netId <= usableRecord_->netId)
        return "sequence number " + std::to_string(r.netId) + " is not newer than " + std::to_string(usableRecord_->netId);
    return {};
}

const DataCom* CarControl::RemoteRecord() {
    const std::shared_ptr<const DataCom>* slot = RecordSlot(carID);
    if (slot && *slot && *slot != seenRecord_) {
        // Each record is judged once; the slot is read every step.
        seenRecord_ = *slot;
        const std::string problem = RecordProblem(*seenRecord_);
        if (problem.empty()) {
            usableRecord_ = seenRecord_;
        } else {
            Debug::LogWarning("[car] '" + gameObject().name() + "' ignored a motion record: " + problem);
        }
    }
    return usableRecord_.get();
}

void CarControl::UpdateRemoteDR() {
    engine::Transform& t = transform();
    const float step = Time::fixedDeltaTime();
    if (const DataCom* r = RemoteRecord()) {
        // The record's age on the local clock; a stamp from the future is taken as it stands.
        const double age = static_cast<double>(Time::realtimeSinceStartup()) -
                           (r->startTime + static_cast<double>(GameManager::timeDiff));
        double px = r->px, py = r->py, pz = r->pz;
        if (age >= 0.0) {
            const double dt = std::min(age, kMaxExtrapolation);
            px += r->vx * dt + r->avx * dt * dt * 0.5;
            py += r->vy * dt + r->avy * dt * dt * 0.5;
            pz += r->vz * dt + r->avz * dt * dt * 0.5;
        }
        targetPosition = Vector3(static_cast<float>(px), static_cast<float>(py), static_cast<float>(pz));
        targetQua = engine::Quat::Normalize(Quaternion(static_cast<float>(r->aw), static_cast<float>(r->ax),
                                                      static_cast<float>(r->ay), static_cast<float>(r->az)));

        if (Vec3::SqrMagnitude(t.position() - targetPosition) > kJumpSqrDistance) {
            t.SetRotation(targetQua);
            t.SetPosition(targetPosition);
            currentWaypoint = preWayPoint = r->wayPoint;
            carCurrentLap = r->lap;
            // The measured velocity keeps its value; the jump is not a movement to measure next step.
            prePosition = targetPosition;
            return;
        }
        t.SetRotation(engine::Quat::Slerp(t.rotation(), targetQua, kGlideRate * step));
        t.SetPosition(Vec3::Lerp(t.position(), targetPosition, kGlideRate * step));
    }
    const Vector3 p = t.position();
    if (step > 0.0f) realVelocity = (p - prePosition) / step;
    prePosition = p;
}

void CarControl::RemoteBoatAI() {
    const int n = LineCount();
    if (currentWaypoint >= 0 && currentWaypoint < n) {
        const Vector3 here = transform().position();
        target = waypoints[currentWaypoint];
        moveDirection = target - here;
        // Reached once the car is at least as near the waypoint as the one before it.
        const int prev = currentWaypoint == 0 ? n - 1 : currentWaypoint - 1;
        if (Vec3::SqrMagnitude(here - waypoints[currentWaypoint]) <= Vec3::SqrMagnitude(here - waypoints[prev]))
            currentWaypoint = GetNextWayPoints(currentWaypoint);
    }
    RemoteCaluCarSqrDistance();
    ShowCarRank();
    UpdateTireGrapgicOnline();
}

float CarControl::getsimSteer() const {
    const float now = Heading(transform().forward());
    const float wanted = Heading(targetQua * Vec3::forward);
    return Mathf::Clamp(Mathf::DeltaAngle(now, wanted) / 180.0f, -1.0f, 1.0f);
}

void CarControl::UpdateTireGrapgicOnline() {
    // Until its first record the copy keeps the heading it was spawned with: its wheels stay straight.
    if (!usableRecord_) targetQua = transform().rotation();
    velo = transform().InverseTransformDirection(realVelocity);
    TurnWheelGraphics(getsimSteer(), Time::deltaTime());
}
