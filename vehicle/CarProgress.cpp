// Race progress along the car's racing line and lap counting (computer cars, the player's car,
// online opponents), and the progress report to the race controller.
#include <algorithm>
#include <cmath>

#include "bridge/DataCom.h"
#include "core/GameManager.h"
#include "engine/object/Transform.h"
#include "race/RaceControl.h"
#include "vehicle/CarControl.h"
#include "vehicle/WayPoints.h"

using engine::Vec3;
using engine::Vector3;

namespace {
// On TrackThird the fast line is shorter over one stretch; these table entries follow the line.
constexpr int kPatchedTrack = 2;
constexpr int kPatchForward[2] = {26, 32};
constexpr int kPatchReversed[2] = {19, 25};

// Signed metres from the car's projection on the segment w[idx] -> w[next] to w[next]. A
// zero-length segment has no direction: the distance to w[next] stands in.
float DistanceToNext(const Vector3& car, const Vector3& from, const Vector3& next, Vector3& proj3) {
    proj3 = from - next;
    const float length = Vec3::Magnitude(proj3);
    if (!(length > 0.0f)) return Vec3::Distance(car, next);
    return Vec3::Dot(proj3, car - next) / length;
}
}  // namespace

void CarControl::CaluDistance(bool fast) {
    if (GameManager::trackNum != kPatchedTrack) return;
    const WayPoints* source = fast ? WayPointsScriptsFast.get() : WayPointsScriptsMedian.get();
    if (!source) return;
    const std::vector<float>& table = source->GetWayPointsSqrDistance();
    const int* range = GameManager::isReversalTrack == 1 ? kPatchReversed : kPatchForward;
    for (int i = range[0]; i <= range[1]; ++i)
        if (i < static_cast<int>(table.size()) && i < static_cast<int>(wayPointsSqrDistance.size()))
            wayPointsSqrDistance[i] = table[i];
}

float CarControl::CaluCurrentLapDistance(int num) const {
    if (num <= 0 || num > static_cast<int>(wayPointsSqrDistance.size())) return 0.0f;
    return wayPointsSqrDistance[num - 1];
}

namespace {
// Steps 1, 2 of the segment test: the index of the segment the car is on, judged around
// currentWaypoint. first..fourth are the car's scratch vectors.
int CurrentSegment(const std::vector<Vector3>& w, int cur, const Vector3& car, Vector3& first, Vector3& second,
                   Vector3& third, Vector3& fourth) {
    const int n = static_cast<int>(w.size());
    const int prev = cur == 0 ? n - 1 : cur - 1;
    first = w[cur] - w[prev];
    second = car - w[prev];
    third = car - w[cur];
    fourth = -first;
    if (Vec3::Dot(first, second) > 0.0f && Vec3::Dot(third, fourth) > 0.0f) return prev;
    return prev == 0 ? n - 1 : prev - 1;  // not across it yet: on the segment before
}
}  // namespace

void CarControl::CaluCarSqrDistance() {
    const int n = LineCount();
    if (n < 2 || currentWaypoint < 0 || currentWaypoint >= n) return;
    const Vector3 car = transform().position();
    const int idx = CurrentSegment(waypoints, currentWaypoint, car, first, second, third, fourth);

    if (idx == 0) {
        if (isAI && !isAlreadyAddLap) {
            ++carCurrentLap;
            isAlreadyAddLap = true;
        }
    } else {
        isAlreadyAddLap = false;
    }

    const int next = idx + 1 > n - 1 ? 0 : idx + 1;
    const float d = DistanceToNext(car, waypoints[idx], waypoints[next], proj3);
    const float value = d * 2.0f + (-static_cast<float>(carCurrentLap) * CaluCurrentLapDistance(1) + CaluCurrentLapDistance(next));
    // A car thrown out of the world must not hand the ranking a NaN.
    if (!std::isfinite(value)) return;
    carSqrDistance = value;
    if (!isRaceFinish && CarGameLogicScripts) CarGameLogicScripts->SetCarRaceProgress(carID, carCurrentLap, next == 0 ? n : next, d);
}

void CarControl::RemoteCaluCarSqrDistance() {
    const int n = LineCount();
    if (n < 2 || currentWaypoint < 0 || currentWaypoint >= n) return;
    const Vector3 car = transform().position();
    const int idx = CurrentSegment(waypoints, currentWaypoint, car, first, second, third, fourth);

    // Only the start line makes the segment index jump back by this much.
    if (preWayPoint - idx > n * 0.4f && !isAlreadyAddLap) {
        ++carCurrentLap;
        isAlreadyAddLap = true;
    } else if (currentWaypoint > 5 && currentWaypoint < n - 3) {
        isAlreadyAddLap = false;
    }
    preWayPoint = idx;

    const int next = idx + 1 > n - 1 ? 0 : idx + 1;
    const float d = DistanceToNext(car, waypoints[idx], waypoints[next], proj3);
    const float value = d * 2.0f + (-static_cast<float>(carCurrentLap) * CaluCurrentLapDistance(1) + CaluCurrentLapDistance(next));
    if (!std::isfinite(value)) return;
    carSqrDistance = value;
    if (isRaceFinish || !CarGameLogicScripts) return;
    // The ranking takes the car where its own peer last reported it (lap, waypoint, position), as
    // that peer ranks it: the gliding copy trails the car and counts its laps late.
    if (const DataCom* r = usableRecord_.get()) {
        const Vector3 at(static_cast<float>(r->px), static_cast<float>(r->py), static_cast<float>(r->pz));
        const int reported = CurrentSegment(waypoints, std::clamp(r->wayPoint, 0, n - 1), at, first, second, third, fourth);
        const int ahead = reported + 1 > n - 1 ? 0 : reported + 1;
        const float left = DistanceToNext(at, waypoints[reported], waypoints[ahead], proj3);
        if (std::isfinite(left)) {
            CarGameLogicScripts->SetCarRaceProgress(carID, r->lap, ahead == 0 ? n : ahead, left);
            return;
        }
    }
    CarGameLogicScripts->SetCarRaceProgress(carID, carCurrentLap, next == 0 ? n : next, d);
}

void CarControl::FindWithNearbyWayPoint() {
    const int n = LineCount();
    if (n < 2) return;
    if (currentWaypoint < 0 || currentWaypoint >= n) currentWaypoint = 1 % n;
    const Vector3 car = transform().position();
    int base = currentWaypoint - 2;
    if (base < 0) base += n;
    float best = 2147483648.0f;
    for (int i = 0; i < 3; ++i) {
        int a = base + i;
        if (a > n - 1) a -= n;
        int b = a + 1;
        if (b > n - 1) b -= n;
        first = car - waypoints[a];
        second = car - waypoints[b];
        third = waypoints[b] - waypoints[a];
        fourth = -third;
        const float sum = Vec3::SqrMagnitude(first) + Vec3::SqrMagnitude(second);
        if (Vec3::Dot(first, third) > 0.0f && Vec3::Dot(second, fourth) > 0.0f && sum < best) {
            currentWaypoint = b;
            best = sum;
        }
    }

    // The segment index wraps forwards past the start (a lap) or backwards (a lap given back).
    const int s = currentWaypoint == 0 ? n - 1 : currentWaypoint - 1;
    if (previsonWaypoint - s > n - 2) ++carCurrentLap;
    else if (previsonWaypoint - s < 2 - n) --carCurrentLap;
    previsonWaypoint = s;
}
