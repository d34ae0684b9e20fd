// The autopilot: the computer driver at the wheel of the player's car. It works the player's keys
// (the car keeps the player's caps and nitro), and it steers round a car that holds it up, as a
// player would.
#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Time.h"
#include "race/GameScenceState.h"
#include "vehicle/CarControl.h"
#include "vehicle/WayPoints.h"
#include "vehicle/WayPointsSpeedFactor.h"

using engine::Vec3;
using engine::Vector3;

namespace {
// A car up to this far ahead (metres, along the car) and this near its way sideways holds it up;
// a line as far from that car leads past it.
constexpr float kLookAhead = 30.0f;
constexpr float kBlockWidth = 2.4f;
// Where no line leads past (on a straight they run together), the autopilot aims this far
// (metres) beside the middle line, at a point this far ahead of itself.
constexpr float kPassOffset = 2.5f;
constexpr float kAimAhead = 25.0f;
// It keeps a line or a side it took to pass this long (seconds) after the way is clear.
constexpr float kKeepPass = 1.0f;

// The line's limit there is the car's top speed or more: a straight.
bool Straight(int waypoint) {
    return WayPointsSpeedFactorAt(GameManager::trackNum, GameManager::isReversalTrack, waypoint) >= 1.0f;
}
}  // namespace

// The computer's line limits are a share of the top speed for every car, whatever its tyres, and
// the player's cars grip better than the computer rows of the same top speed (the starting car
// 1.5 against 1.3). A player uses that grip in the corners: the autopilot takes the line's limit
// times the square root of its grip over the grip of the computer row with its top speed (the
// speed a corner allows goes with the square root of the grip).
float CarControl::AutopilotCornerFactor() const {
    float rowGrip = GameManager::aiCarPerformanceParameter[0][GameManager::ROW_TYRE_GRIP];
    for (const GameManager::PerformanceRow& row : GameManager::aiCarPerformanceParameter)
        if (row[GameManager::ROW_TOP_SPEED] <= topSpeed) rowGrip = row[GameManager::ROW_TYRE_GRIP];
    return rowGrip > 0.0f && tyreGrip > rowGrip ? std::sqrt(tyreGrip / rowGrip) : 1.0f;
}

// Throttle open, the brake where the line's limit (for its grip) asks for it, the nitro button
// once the pool holds what a computer car fires at; then the car's own caps and nitro
// (LimitSpeed), so the autopilot is never faster than a player holding the same keys.
void CarControl::AutopilotLimitSpeed(float speed) {
    accelKey = true;
    brakeKey = false;
    const float* pool = SlotNitro();
    carNitro = pool && *pool >= AUTO_NITRO_AT && GameScenceState::GetCurrentState() == GameScenceState::GameState::GAME_PLAY_STATE;
    if (!nitroAffectNoOver && speed > CurrentWayPointTopSpeed(AutopilotCornerFactor()) + 10.0f) {
        brakeKey = true;
        accelKey = false;
    }
    LimitSpeed(speed);
}

void CarControl::AutopilotPass() {
    const int n = LineCount();
    if (n < 2 || currentWaypoint < 0 || currentWaypoint >= n) return;
    const engine::Transform& t = transform();
    const WayPoints* lines[3] = {WayPointsScriptsFast.get(), WayPointsScriptsMedian.get(), WayPointsScriptsSlow.get()};
    // The waypoint ahead on each line and on the car's own, in the car's axes; a line's sideways
    // place at a distance d ahead is read off the straight towards it.
    auto across = [&t](const Vector3& point, float d) {
        const Vector3 p = t.InverseTransformPoint(point);
        return p.x * d / std::max(p.z, 1.0f);
    };
    float room[3] = {1e9f, 1e9f, 1e9f};  // the least sideways gap from each line to a car ahead
    bool blocked = false;
    float side = 0.0f;  // where the car in the way is, sideways
    for (int i = 0; i < GameManager::numPlayers && i < GameManager::MAX_NUM_CARS; ++i) {
        const CarControl* other = i == carID ? nullptr : GameManager::AllPlayer[i].carControlScripts.get();
        if (!other || !other->gameObject().activeInHierarchy()) continue;
        const Vector3 local = t.InverseTransformPoint(other->transform().position());
        if (local.z < 0.0f || local.z > kLookAhead) continue;
        // Passing beside the middle line, the car's way is straight ahead.
        const float mine = passOffset != 0.0f ? 0.0f : across(waypoints[currentWaypoint], local.z);
        if (std::fabs(local.x - mine) < kBlockWidth) blocked = true, side = local.x;
        for (int k = 0; k < 3; ++k)
            if (lines[k] && lines[k]->GetWayPointsCount() == n)
                room[k] = std::min(room[k], std::fabs(local.x - across(lines[k]->GetWayPoints()[currentWaypoint], local.z)));
    }
    const float now = engine::Time::time();
    int want = -1;
    if (blocked) {
        for (int k = 0; k < 3; ++k)
            if (lines[k] && room[k] >= kBlockWidth && (want < 0 || room[k] > room[want])) want = k;
        if (want < 0 && passOffset == 0.0f && Straight(currentWaypoint) && Straight(GetNextWayPoints(currentWaypoint)))
            passOffset = side > 0.0f ? -kPassOffset : kPassOffset;
        if (passOffset != 0.0f) keepPassUntil = now + kKeepPass;
    } else if (now >= keepPassUntil) {
        passOffset = 0.0f;
        if (room[0] >= kBlockWidth) want = 0;  // back on the fast line once nothing is in the way
    }
    if (want < 0 || !lines[want] || lines[want]->GetWayPoints() == waypoints) return;
    if (!UseLine(lines[want], want == 0 ? "fast" : want == 1 ? "median" : "slow")) return;
    if (want < 2) CaluDistance(want == 0);
    passOffset = 0.0f;
    keepPassUntil = now + kKeepPass;
}

Vector3 CarControl::AutopilotAim(const Vector3& onLine) const {
    const WayPoints* median = WayPointsScriptsMedian.get();
    if (passOffset == 0.0f || !median) return onLine;
    const std::vector<Vector3>& m = median->GetWayPoints();
    const int n = static_cast<int>(m.size());
    if (currentWaypoint < 0 || currentWaypoint >= n || n < 2) return onLine;
    // A point a short way ahead on the middle line's segment, moved sideways: waypoints on a
    // straight lie far apart, and a step aside aimed at one far off would hardly turn the car.
    const Vector3 rear = m[currentWaypoint == 0 ? n - 1 : currentWaypoint - 1];
    const Vector3 along = m[currentWaypoint] - rear;
    const float length2 = Vec3::SqrMagnitude(along);
    if (!(length2 > 0.0f)) return onLine;
    const float length = std::sqrt(length2);
    const float u = std::clamp(Vec3::Dot(transform().position() - rear, along) / length2 + kAimAhead / length, 0.0f, 1.0f);
    const Vector3 right = Vec3::Normalized(Vector3(along.z, 0.0f, -along.x));
    return rear + along * u + right * passOffset;
}
