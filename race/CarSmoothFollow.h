#pragma once
#include <array>
#include <memory>

#include "core/Slots.h"
#include "engine/math/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

namespace engine {
class GameObject;
class Material;
class Rigidbody;
class Transform;
}  // namespace engine
class CarControl;
class UserControlInput;

// The main camera of a track scene through the race: after the intro clip it tours the grid in
// short moving shots with a dip to black between them (state 5), swings from the front of the
// player's car to behind it during the countdown (6), then chases the car (7 to 9), rolling with
// the steering at speed and pulling back under nitro.
class CarSmoothFollow : public engine::Behaviour {
public:
    // Starts after the race controller, which spawns the cars on the grid points this turns back.
    static constexpr int ExecutionOrder = 10;
    static constexpr int POOL_NUM = 20;

    engine::Ref<engine::Transform> target;
    float distance = 20.0f;
    float height = 5.0f;
    float lookAtHeight = 1.5f;
    engine::Ref<engine::Rigidbody> parentRigidbody;
    engine::Ref<CarControl> carControlScript;
    float distanceSnapTime = 0.5f;  // scene data: smoothing time of the nitro pull-back
    engine::Vector3 lookAtVector{0.0f};
    float usedDistance = 0.0f, currentDistance = 0.0f;
    float wantedRotationAngle = 0.0f, wantedRotationAngleZ = 0.0f;
    float currentRotationAngle = 0.0f, currentRotationAngleZ = 0.0f;
    float wantedHeight = 0.0f;
    engine::Vector3 wantedPosition{0.0f};
    float yVelocity = 0.0f, yzVelocity = 0.0f, zVelocity = 0.0f, smoothVelocity = 0.0f;
    engine::Vector3 currentVelocity{0.0f}, prevVelocity{0.0f};
    float velocityDamping = 1.5f;
    std::array<float, POOL_NUM> speedpool{};
    int front = 0, rear = 0;
    float preSpeed = 0.0f;  // scene data: subtracted from every speed sample (km/h)
    float addDistance = 0.0f;
    engine::Ref<UserControlInput> UserControlInputScript;
    int currentCameraView = 0;
    std::array<float, 3> cameraDistance{5.5f, 3.0f, 1.0f};
    std::array<float, 3> cameraHeight{1.3f, 1.3f, 1.3f};
    engine::Vector3 lookCarVector{0.0f};
    std::array<engine::Ref<engine::Transform>, Slots::kRacers> spawnPoints{};
    bool isEnable = true;
    std::shared_ptr<engine::Material> cookShadersCover;
    engine::Ref<engine::GameObject> cookShadersObject;
    float t = 0.0f;
    engine::Ref<engine::Transform> carTransformNow, carTransformNext;
    engine::Vector3 nowPosition{0.0f}, nextPosition{0.0f};
    int numCar = 0;
    bool isNotStart = true;

    CarSmoothFollow();

    // Intro clip events and buttons.
    void OverLookScence();
    void FastGoOnClick();
    void transition();
    void StartAlphaEvent() {}
    engine::GameObject* CreateCameraCoverPlane();
    void DestroyCameraCoverPlane();
    void ResetCamera();
    void WaitOneSeconds();
    void GameCameraAdjustOnClick();
    engine::Vector3 GetNextPosition(int numCarSlot);
    void Test();

    // Grid tour.
    void InitSpawnPoints();
    void SetStartPosition();
    void generationCameraAnimation(const engine::Vector3& now, const engine::Vector3& next);
    void LookAtCar();
    // Countdown swing and chase.
    void CameraAnim();
    void AdjustCamera();

    // Nitro pull-back: one speed sample (m/s) into the ring, then the new addDistance.
    float CaluCameraDistance(float speedMetresPerSecond, bool nitroInEffect);
    void AddPool(float sample);
    // Mean of every stored sample but the newest; 0 with one sample or none.
    float GetAveSpeed() const;
    // 0..1: the share of the full roll at this speed (full at 30 m/s).
    static float GetFactor(float sqrSpeed);

protected:
    void Start() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    engine::Routine SetMaterialColor();
    void SetCoverTint(float alpha);
    void StopCameraAnimation();
    void CreateCoverPlaneEvent();
};
