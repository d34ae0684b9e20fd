#pragma once
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/physics/Physics.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Texture;
class TrailRenderer;
class Transform;
}  // namespace engine
class RaceControl;
struct DataCom;
class ObjectPooling;
class Skidmarks;
class UserControlInput;
class WayPoints;

// The behaviour on every race car. The car is a rigid body moved only by the forces computed
// here (and by turning its transform about a pivot while steering). Speeds shown to the player
// and all limits are km/h; the physics is metres, seconds and newtons of the body's own mass.
class CarControl : public engine::Behaviour {
public:
    // ---- drive train ----
    std::array<float, 7> gearRatios{-2.66f, 0.0f, 2.66f, 1.91f, 1.39f, 1.0f, 0.71f};  // 0 reverse, 1 neutral
    static constexpr int numberOfFrontGears = 5;
    float finalDriveRatio = 3.23f;
    float carRpm = 800;
    // Engine figures and handling, from the performance row.
    float minRPM = 800, maxRPM = 6400, maxTorque = 664, torqueRPM = 4000, maxPower = 317000, powerRPM = 5000;
    float topSpeed = 220;  // km/h
    float tyreGrip = 1;
    float maximumTurn = 20, minimumTurn = 15;  // degrees
    float nitroSpeed = 60;                     // extra top speed under nitro, km/h
    float wheelRadius = 0.32f, wheelWidth = 0.16f;

    // ---- controls of this frame ----
    float carSteer = 0;       // -1 full left .. 1 full right
    float carThrottle = 1;    // 0..1, multiplies the engine torque
    float throttleInput = 0;  // slow 0..1: shift point and engine-sound volume
    float carBrake = 0;
    bool accelKey = true;
    bool brakeKey = false;
    bool carNitro = false;           // nitro requested
    bool carRealNitro = false;       // the nitro force acts in the physics step
    bool nitroAffectNoOver = false;  // a burst is in effect (raises the speed cap)
    bool nitrolContinue = false;     // the player's burst runs on after the button was released
    float startNitroTime = -1;
    bool carHasHandBrake = false;
    bool drifState = false;
    bool drifCameraRation = false;
    float driftAngel = 0;  // degrees
    int carGear = 2;
    float driveForce = 0;
    bool onGround = true;
    float carSpeed = 0;  // km/h
    engine::Vector3 coefficients{3.0f, 4.0f, 0.5f};  // drag along right, up, forward
    engine::Vector3 addForce{0.0f};
    engine::Vector3 velo{0.0f}, localVelo{0.0f}, absLocalVelo{0.0f}, airResistance{0.0f};
    engine::Ref<engine::Transform> carTransform;
    engine::Ref<engine::Rigidbody> carRigidbody;
    float carSizeY = 0;
    engine::RaycastHit rayCastHitGround;
    engine::Vector3 origin{0.0f};
    int carID = 0;  // slot in GameManager::AllPlayer
    bool isAI = true;
    bool isRaceFinish = false;
    bool isOnline = false, isRemote = false;
    // The computer driver holds the wheel of the player's car (the --autopilot runs): it works the
    // player's keys, and the car keeps the player's speed caps and nitro until it finishes.
    bool autopilot = false;
    float passOffset = 0;     // metres right of the middle line the autopilot aims at; 0: its own line
    float keepPassUntil = 0;  // game time before which it keeps the line or side it took to pass
    engine::Ref<UserControlInput> UserControlInputScripts;
    engine::Ref<RaceControl> CarGameLogicScripts;  // the race, through the calls a car makes
    bool useObstacleAvoidance = true;

    // ---- racing line and computer driver ----
    std::vector<engine::Vector3> waypoints;
    int wayPointCount = 0;
    int currentWaypoint = 1;
    float targetAngle = 0, currentAngle = 0;
    float yVelocity = 1;
    engine::Vector3 target{0.0f}, moveDirection{0.0f}, localTarget{0.0f};
    float currentMaxSteerAngle = 0;
    engine::Ref<WayPoints> WayPointsScriptsFast, WayPointsScriptsMedian, WayPointsScriptsSlow;
    // The racing lines' root objects, forward and reversed; the race reads the middle one too.
    static inline const std::array<std::string, 2> strFastWayPoint{"WayPoints_Fast", "WayPoints_Fast_1"};
    static inline const std::array<std::string, 2> strMedianWayPoint{"WayPoints_Median", "WayPoints_Median_1"};
    static inline const std::array<std::string, 2> strSlowWayPoint{"WayPoints_Slow", "WayPoints_Slow_1"};
    // [track][direction][waypoint]: fraction of the top speed allowed towards that waypoint.
    static const std::vector<std::vector<std::vector<float>>> wayPointsSpeedFactor;

    // ---- progress ----
    int carCurrentLap = 0;
    float carSqrDistance = 0;
    std::vector<float> wayPointsSqrDistance;
    bool isAlreadyAddLap = true;
    int previsonWaypoint = 0;
    int preWayPoint = 1;
    engine::Vector3 first{0.0f}, second{0.0f}, third{0.0f}, fourth{0.0f}, proj3{0.0f};

    // ---- crash and reset ----
    float noCrashTime = 0;
    float resetTime = 0;
    float previsonDistance = 2147483648.0f;
    float wrongTipsTime = 0, wrongTipsTimeback = 0;
    engine::Vector3 previousResetPosition{0.0f};
    engine::Vector3 memVector3{0.0f};
    static constexpr float TwoResetMinDistance = 25;
    static constexpr float maximumCrashTime = 2;
    static constexpr float maximumAICrashTime = 2;

    // ---- pickups ----
    float eatCoinsDistance = -50, eatNitrolDistance = -50;

    // ---- online ----
    int netId = 0;
    float WaitTime = 0;
    engine::Vector3 preVelocity{0.0f}, realVelocity{0.0f}, prePosition{0.0f}, targetPosition{0.0f};
    engine::Quaternion targetQua{1.0f, 0.0f, 0.0f, 0.0f};

    // ---- steering ----
    float turnRadius = 0;
    float minMaxTurn = 0;
    float turnSpeed = 0;
    float angelSpeed = 0;
    engine::Vector3 position{0.0f};  // midpoint of the rear wheels
    float slip = 0;
    float slipLateral = 0;
    float lateral_force = 0;
    engine::Vector3 car_velo{0.0f};
    static constexpr float MAX_ANGEL = 75;

    // ---- effects (scene data of the car template) ----
    engine::Ref<engine::MeshRenderer> render;
    std::array<engine::Ref<engine::Transform>, 2> frontWheels;  // left first
    std::array<engine::Ref<engine::Transform>, 2> rearWheels;   // left first
    std::array<engine::Ref<Skidmarks>, 4> skid;
    std::array<int, 4> lastSkid{-1, -1, -1, -1};
    std::array<engine::Vector3, 4> fourPosition{};
    engine::Vector3 currentVelo{0.0f};
    float z = 0, acc = 0, previousVelo = 0, smoothVelocity1 = 0, tt = 0;
    engine::Vector3 euler{0.0f}, ea{0.0f};
    engine::Ref<ObjectPooling> ObjectPoolingSripts, DustObjectPoolingSripts;
    engine::Ref<engine::GameObject> leftTrailObject, rightTrailObject;
    engine::Ref<engine::TrailRenderer> leftTrailRender, rightTrailRender;
    engine::Ref<engine::GameObject> trailFire;
    engine::Ref<engine::GameObject> carShadow;
    std::vector<std::shared_ptr<engine::Texture>> RankNum;  // index = rank 0..6
    engine::Ref<engine::GameObject> RankPlane;

    // ---- called by the race ----
    // Copies the 11 values of a performance row; a minimum rpm of 800 or less idles at 1000.
    void SetCarPerformanceParameter(std::span<const float> row);
    void SetTopSpeedReduce();
    void EnableCarRank(bool enable);

    // ---- small utilities ----
    bool IsAI() const { return isAI; }
    void SetIsAI(bool ai) {
        isAI = ai;
        if (!ai) useObstacleAvoidance = false;
    }
    bool IsRaceFinish() const { return isRaceFinish; }
    void SetIsRaceFinish(bool finish) { isRaceFinish = finish; }
    bool UseObstacleAvoidance() const { return useObstacleAvoidance; }
    void SetUseObstacleAvoidance(bool use) { useObstacleAvoidance = use; }
    void SetCarID(int id) { carID = id; }
    int GetCarID() const { return carID; }
    void ShiftUp() {
        if (carGear < 6) ++carGear;
    }
    void ShiftDown() {
        if (carGear > 0) --carGear;
    }
    static float Sqr(float x) { return x * x; }
    float SlipRatio(float angularVelocity) const;
    static float Factor(float t);
    static float GetSmoothTime();
    void Aerodynamic() {}
    void InitObstacleAvoidance() {}

    // ---- the frame and the physics step ----
    void InitData();
    void GetScriptsInstance();
    void GetCarSize();
    void DetectGround();
    void UpdateCarControl();
    float CalcEngineTorque() const;
    void EngineForce();
    void LimitSpeed(float speed);
    void NitroControl();
    void AutoAddNitrol();
    void PlayEngineAudio();

    // ---- steering, drift and lateral grip ----
    void ApplySteering(bool canSteer, const engine::Vector3& relativeVelocity);
    void LateralForce();
    float EvaluateSpeedToTurn(float speed) const;

    // ---- racing line and computer driver ----
    /// True when localTarget and targetAngle were just read for the current waypoint at this pose.
    bool CarAI();
    void AiLimitSpeed(float speed);
    // A computer car fires its nitro once its pool holds this much; the autopilot presses then too.
    static constexpr float AUTO_NITRO_AT = 10.0f;
    void AutopilotLimitSpeed(float speed);
    // How much faster than the computer's line limit the autopilot takes a corner (1 or more).
    float AutopilotCornerFactor() const;
    // Decides whether the autopilot steers round a car ahead that holds it up, and on which side.
    void AutopilotPass();
    // Where the autopilot aims instead of `onLine`, the waypoint of its line: beside the middle
    // line while it passes.
    engine::Vector3 AutopilotAim(const engine::Vector3& onLine) const;
    bool AutopilotDrives() const { return autopilot && isAI && !isRaceFinish; }
    // km/h; `grip` raises the line's share of the top speed (the autopilot's corners).
    float CurrentWayPointTopSpeed(float grip = 1.0f) const;
    void CarAutoNitro();
    void NextWaypoint();
    int GetNextWayPoints() const;
    int GetNextWayPoints(int cur) const;
    int GetBackWayPoints() const;

    // ---- progress ----
    void CaluDistance(bool fast);
    float CaluCurrentLapDistance(int num) const;
    void CaluCarSqrDistance();
    void FindWithNearbyWayPoint();
    void RemoteCaluCarSqrDistance();

    // ---- crash and reset ----
    /// aimKnown: localTarget and targetAngle are already those of the current waypoint (CarAI just
    /// read them and nothing moved since).
    void AiHasCrashed(bool aimKnown = false);
    void ManHasCrashed();
    void AiReSetCar();
    engine::Routine ManReSetCar();

    // ---- pickups and contacts ----
    void PropReset(engine::GameObject& prop);
    // The prop's return runs on the scene's prop keeper, not on the car: a car eliminated meanwhile
    // must not take the return with it.
    void CollisionSpark(const engine::Collision& collision);

    // ---- online ----
    // Frame work of a remote car in play and at the finish: waypoint, progress, plate, wheels.
    void RemoteBoatAI();
    // Physics step of a remote car: dead reckoning from its peer's newest usable record.
    void UpdateRemoteDR();
    // Physics step of the local online car: a motion record to the peers every 0.04 s.
    void SendCarMotion();
    void UpdateTireGrapgicOnline();
    // Turn from the car's heading to the received one, -1..1 (half a turn is 1).
    float getsimSteer() const;

    // ---- effects ----
    void DrawSkidMark(float slip);
    void InitTrailRender();
    void OpenTrailRender();
    void CloseTrailRender();
    void SetTrailFire(bool enable);
    void ShowCarRank();
    void UpdateTireGraphic();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    // The player's car slot's nitro, or nullptr for a car outside the slots.
    float* SlotNitro() const;
    bool IsLocalPlayer() const;
    void EndNitroBurst();
    // Rotates the car about a vertical axis through `pivot`.
    void TurnAbout(const engine::Vector3& pivot, float degrees);
    // Midpoint of the rear wheels in world space (the car's position without wheels).
    engine::Vector3 RearAxleMidpoint() const;
    // Pitched or rolled past 70 degrees either way (the heading is not needed): on its side or roof.
    bool TippedOver() const;


    // ---- added for the racing lines, progress, crash reset and pickups ----
public:
    // The line look-up of the start, GetScriptsInstance's first step: the three lines of this
    // direction, the car's own line by its slot's sideNum, the median line's count and table, and
    // the race controller.
    void FindRacingLines();

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;

private:
    // Waypoints of the car's line usable this frame (0 when the line and the count disagree).
    int LineCount() const;
    // The point on the line through the waypoint before currentWaypoint ("rear") and
    // currentWaypoint ("front") nearest to `from`, unclamped; seg = front - rear.
    engine::Vector3 ResetPoint(const engine::Vector3& from, engine::Vector3& rear, engine::Vector3& seg) const;
    // Makes `line` the car's line when it matches the median count; false (and a warning) if not.
    bool UseLine(const WayPoints* line, const char* name);

    // ---- effects
public:
    // Puts the texture of `rank` (0 leading) on the rank plate; a rank without a texture shows none.
    void ShowRank(int rank);

private:
    // The start-time set-up: the skid-mark references, the effect pools, the shadow and the plate.
    void InitCarEffects();
    // The wheels' picture, the local car's and a remote copy's alike: the front wheels turned by
    // `steer` (-1..1) of the lock, all four spun by the roll at velo.z over `dt`.
    void TurnWheelGraphics(float steer, float dt);

    // ---- online
    // The newest record of this car's slot that passed the checks, or null. A record that fails
    // them is logged once and the one before it stays in use.
    const DataCom* RemoteRecord();
    // Empty when the record is usable, otherwise why not.
    std::string RecordProblem(const DataCom& record) const;

    std::shared_ptr<const DataCom> seenRecord_;    // the slot's record last looked at
    std::shared_ptr<const DataCom> usableRecord_;  // the newest one that passed the checks
};
