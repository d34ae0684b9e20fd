// The computer driver: the choice of racing line, steering towards the line's next waypoint,
// the per-waypoint speed limit and the computer's nitro.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "race/GameScenceState.h"
#include "race/RaceControl.h"
#include "vehicle/CarControl.h"
#include "vehicle/WayPoints.h"
#include "vehicle/WayPointsSpeedFactor.h"

using engine::Debug;
using engine::GameObject;
using engine::Mathf;
using engine::Time;
using engine::Vector3;

const std::vector<std::vector<std::vector<float>>> CarControl::wayPointsSpeedFactor = WayPointsSpeedFactorTable();

namespace {
WayPoints* FindLine(const std::string& name) {
    GameObject* root = GameObject::Find(name);
    return root ? root->GetComponent<WayPoints>() : nullptr;
}

// 0 forward, 1 reversed; anything else is read as forward.
int Direction() {
    const int d = GameManager::isReversalTrack;
    if (d == 0 || d == 1) return d;
    Debug::LogWarning("[car] track direction " + std::to_string(d) + " is neither 0 nor 1; driving the forward lines");
    return 0;
}
}  // namespace

// Gives the full count or 0, so a line that disagrees with the median count fails CarAI's range
// check for every index and the car gets no aim.
int CarControl::LineCount() const {
    return static_cast<int>(waypoints.size()) == wayPointCount ? wayPointCount : 0;
}

// A refusal leaves waypoints as they were, so the caller has nothing to undo. wayPointCount must
// already hold the median line's count.
bool CarControl::UseLine(const WayPoints* line, const char* name) {
    if (!line) {
        Debug::LogWarning(std::string("[car] no racing line '") + name + "'; the car keeps its line");
        return false;
    }
    if (line->GetWayPointsCount() != wayPointCount) {
        // Progress and laps index the median line's table with this line's waypoint numbers.
        Debug::LogWarning(std::string("[car] racing line '") + name + "' has " + std::to_string(line->GetWayPointsCount()) +
                          " waypoints, the median line " + std::to_string(wayPointCount) + "; the car keeps its line");
        return false;
    }
    waypoints = line->GetWayPoints();
    return true;
}

// The median line is loaded first, both as the default and as the measure of the others: UseLine
// compares against the wayPointCount set here. Clearing beforehand keeps a repeated call from
// leaving parts of an earlier line when no median is found.
void CarControl::FindRacingLines() {
    const int d = Direction();
    WayPointsScriptsFast = FindLine(strFastWayPoint[d]);
    WayPointsScriptsMedian = FindLine(strMedianWayPoint[d]);
    WayPointsScriptsSlow = FindLine(strSlowWayPoint[d]);

    waypoints.clear();
    wayPointsSqrDistance.clear();
    wayPointCount = 0;
    if (WayPoints* median = WayPointsScriptsMedian.get()) {
        wayPointCount = median->GetWayPointsCount();
        wayPointsSqrDistance = median->GetWayPointsSqrDistance();
        waypoints = median->GetWayPoints();
        // Zeros in place of a table of the wrong length keep each waypoint number a valid index.
        if (static_cast<int>(wayPointsSqrDistance.size()) != wayPointCount) wayPointsSqrDistance.assign(wayPointCount, 0.0f);
    } else {
        Debug::LogWarning("[car] no racing line '" + strMedianWayPoint[d] + "'; '" + gameObject().name() + "' has no line to follow");
    }
    if (wayPointCount < 2 && WayPointsScriptsMedian)
        Debug::LogWarning("[car] racing line '" + strMedianWayPoint[d] + "' has fewer than 2 waypoints");

    const int side = carID >= 0 && carID < GameManager::MAX_NUM_CARS ? GameManager::AllPlayer[carID].sideNum : 1;
    if (WayPointsScriptsMedian) {
        if (side == 0) {
            if (UseLine(WayPointsScriptsFast.get(), strFastWayPoint[d].c_str())) CaluDistance(true);
        } else if (side == 2) {
            UseLine(WayPointsScriptsSlow.get(), strSlowWayPoint[d].c_str());
        }
    }
    if (GameObject* logic = GameObject::FindWithTag("CarGameLogic")) CarGameLogicScripts = logic->GetComponent<RaceControl>();
}

// The keys are set before the line is checked, so a car without a usable line still gets them,
// while its steering keeps the last value. AutopilotPass comes before the target is read because
// it may swap the line or set the offset that AutopilotAim uses.
bool CarControl::CarAI() {
    AiLimitSpeed(Mathf::Round(carSpeed));
    if (AutopilotDrives()) AutopilotPass();
    const int n = LineCount();
    if (currentWaypoint < 0 || currentWaypoint >= n) return false;

    const engine::Transform& t = transform();
    const Vector3 here = t.position();
    target = AutopilotDrives() ? AutopilotAim(waypoints[currentWaypoint]) : waypoints[currentWaypoint];
    moveDirection = target - here;
    localTarget = t.InverseTransformPoint(target);

    // v in m/s against half the top speed in km/h: computer cars keep a wide limit.
    const float v = carRigidbody ? engine::Vec3::Magnitude(carRigidbody->velocity()) : 0.0f;
    const float half = topSpeed * 0.5f;
    // With topSpeed 220 and turns of 15 to 20 degrees, half is 110: standing still gives 20, v =
    // 55 gives 15 + 0.5 * 5 = 17.5, and anything above 110 gives 15.
    currentMaxSteerAngle = v > half ? minimumTurn : minimumTurn + (1.0f - v / half) * (maximumTurn - minimumTurn);

    targetAngle = Mathf::Atan2(localTarget.x, localTarget.z) * Mathf::Rad2Deg;
    if (targetAngle != currentAngle && currentMaxSteerAngle > 0.0f) {
        const float dt = Time::deltaTime();
        const float smoothed = Mathf::SmoothDamp(0.0f, targetAngle, yVelocity, dt, dt);
        // Flipping the sign for a left turn makes one drift threshold serve both sides; carSteer
        // gets the sign back below. From a currentAngle of 0 with a limit of 18, a smoothed -9
        // gives ratio 0.5 and carSteer -0.5.
        const float ratio = (targetAngle > currentAngle ? smoothed : -smoothed) / currentMaxSteerAngle;
        if (ratio > 0.8f) {
            drifState = carHasHandBrake = true;
        } else {
            drifState = carHasHandBrake = false;
            driftAngel = 0.0f;
        }
        carSteer = targetAngle > currentAngle ? Mathf::Clamp01(ratio) : -Mathf::Clamp01(ratio);
    }

    // Reached once the car is at least as near the waypoint as the one before it.
    const int prev = currentWaypoint == 0 ? n - 1 : currentWaypoint - 1;
    // Equal distances lie halfway between the two waypoints, so with 40 m between them the car
    // turns to the next one about 20 m early.
    if (engine::Vec3::SqrMagnitude(here - waypoints[currentWaypoint]) <= engine::Vec3::SqrMagnitude(here - waypoints[prev])) {
        currentWaypoint = GetNextWayPoints(currentWaypoint);
        // localTarget and targetAngle still belong to the waypoint just left, so the caller must
        // not reuse them.
        return false;
    }
    return true;
}

float CarControl::CurrentWayPointTopSpeed(float grip) const {
    const float factor = WayPointsSpeedFactorAt(GameManager::trackNum, GameManager::isReversalTrack, currentWaypoint);
    float limit = topSpeed * factor * grip + 10.0f;
    if (carNitro) limit += nitroSpeed;
    return limit;
}

void CarControl::AiLimitSpeed(float speed) {
    if (AutopilotDrives()) {
        AutopilotLimitSpeed(carSpeed);  // the player's caps read the speed as it is
        return;
    }
    accelKey = true;
    brakeKey = false;
    // Must run before the limit is read: a burst that starts or ends here changes carNitro, and
    // with it this frame's limit.
    CarAutoNitro();
    const float limit = CurrentWayPointTopSpeed();
    // In a burst the car coasts instead of braking. Only the push is cut above the limit; the
    // burst flags stay, so the pool goes on burning and the push returns once the speed drops.
    if (nitroAffectNoOver) {
        if (speed > limit) {
            brakeKey = false;
            accelKey = false;
            carRealNitro = false;  // coast above the limit
        } else {
            accelKey = true;
            carRealNitro = true;
        }
        return;
    }
    // Outside a burst there is slack before the brake: with a limit of 120 the throttle stays open
    // up to 130.
    if (speed > limit + 10.0f) {
        brakeKey = true;
        accelKey = false;
        carRealNitro = false;
    }
}

// Each call starts a burst, ends it or burns one frame's share, at 10 units a second, so a pool of
// 10 lasts about a second without gains. Only the start needs the play state; a running burst
// burns on without it.
void CarControl::CarAutoNitro() {
    float* pool = SlotNitro();
    if (!pool) return;
    float& n = *pool;
    const float burn = 10.0f * Time::deltaTime();
    if (!carNitro && n >= AUTO_NITRO_AT && GameScenceState::GetCurrentState() == GameScenceState::GameState::GAME_PLAY_STATE) {
        carNitro = carRealNitro = nitroAffectNoOver = true;
        startNitroTime = Time::time();
        n = std::max(0.0f, n - burn);
        OpenTrailRender();
        SetTrailFire(true);
    } else if (nitroAffectNoOver && (n <= 0.0f || n - burn <= 0.0f)) {
        // The pool never goes below 0, for the computer cars as for the player's; the burst ends
        // with the burn that empties it, before the frame's gain can keep it going.
        n = 0.0f;
        nitroAffectNoOver = carNitro = carRealNitro = false;
        CloseTrailRender();
        SetTrailFire(false);
    } else if (nitroAffectNoOver) {
        n -= burn;
    }
}

void CarControl::NextWaypoint() { currentWaypoint = GetNextWayPoints(currentWaypoint); }

int CarControl::GetNextWayPoints() const { return GetNextWayPoints(currentWaypoint); }

// With 30 waypoints, 29 leads to 0. A negative number or an empty line also gives 0.
int CarControl::GetNextWayPoints(int cur) const {
    if (wayPointCount <= 0) return 0;
    return cur + 1 > wayPointCount - 1 || cur + 1 < 0 ? 0 : cur + 1;
}

int CarControl::GetBackWayPoints() const {
    if (wayPointCount <= 0) return 0;
    return currentWaypoint - 1 < 0 || currentWaypoint - 1 > wayPointCount - 1 ? wayPointCount - 1 : currentWaypoint - 1;
}
