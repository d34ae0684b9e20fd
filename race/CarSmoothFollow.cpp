/*
 * Moves the race camera once per late frame, by a method chosen from the race state. The grid tour
 * runs from OverLookScence or FastGoOnClick through SetStartPosition, which places each shot,
 * while LookAtCar times it and asks for the next. The last shot hands over through ResetCamera and
 * WaitOneSeconds to the countdown swing in CameraAnim, and AdjustCamera then chases the car. Tour
 * and swing share the clock t, so it is zeroed at each handover. FixedUpdate supplies the smoothed
 * velocity that the chase reads.
 */
#include "race/CarSmoothFollow.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/animation/Animation.h"
#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "race/GameScenceState.h"
#include "race/UserControlInput.h"
#include "vehicle/CarControl.h"

using engine::Mathf;
using engine::Quat;
using engine::Vec3;
using engine::Vector3;
using State = GameScenceState::GameState;

CarSmoothFollow::CarSmoothFollow() {
    OnMessage("OverLookScence", &CarSmoothFollow::OverLookScence);
    OnMessage("FastGoOnClick", &CarSmoothFollow::FastGoOnClick);
    OnMessage("transition", &CarSmoothFollow::transition);
    OnMessage("StartAlphaEvent", &CarSmoothFollow::StartAlphaEvent);
    // This message goes to the void wrapper, not to the method that bears its name and returns the
    // plane.
    OnMessage("CreateCameraCoverPlane", &CarSmoothFollow::CreateCoverPlaneEvent);
    OnMessage("DestroyCameraCoverPlane", &CarSmoothFollow::DestroyCameraCoverPlane);
    OnMessage("ResetCamera", &CarSmoothFollow::ResetCamera);
    OnMessage("WaitOneSeconds", &CarSmoothFollow::WaitOneSeconds);
    OnMessage("GameCameraAdjustOnClick", &CarSmoothFollow::GameCameraAdjustOnClick);
    OnMessage("Test", &CarSmoothFollow::Test);
}

void CarSmoothFollow::Start() {
    lookAtVector = Vector3(0.0f, lookAtHeight, 0.0f);
    if (engine::GameObject* controls = engine::GameObject::FindWithTag("UserControlInput"))
        UserControlInputScript = controls->GetComponent<UserControlInput>();
    // The first view preset replaces the distance and height set on the fields, and all three
    // distances start equal so the chase smoothing begins at rest.
    distance = usedDistance = currentDistance = cameraDistance[0];
    height = cameraHeight[0];
    speedpool.fill(0.0f);
    front = rear = 0;
    InitSpawnPoints();
}

// Slot 0 holds "RaceSpawn1", slot 1 "RaceSpawn2" and so on. A point that is not found stays null,
// and SetStartPosition then ends the tour when it reaches that slot.
void CarSmoothFollow::InitSpawnPoints() {
    for (int i = 0; i < Slots::kRacers; ++i) {
        const std::string name = "RaceSpawn" + std::to_string(i + 1);
        engine::GameObject* point = engine::GameObject::Find(name);
        spawnPoints[i] = point ? &point->transform() : nullptr;
        if (!point) engine::Debug::LogWarning("[camera] no grid point '" + name + "'");
    }
    // An offset in the grid point's own axes: 1.3 up and 4.5 along its forward direction.
    lookCarVector = Vector3(0.0f, 1.3f, 4.5f);
    if (GameManager::isReversalTrack == 1) {
        // The race controller turned these points for the reversed grid; turning them back lets
        // the shots look at each reversed car from its front.
        for (auto& p : spawnPoints)
            if (p) p->Rotate(Vec3::up, 180.0f, engine::Space::Self);
        // Slots 0 and 1 trade places with 4 and 5 while 2 and 3 stay, so the tour's pairs run from
        // the other end of the grid: RaceSpawn5 and 6, then 3 and 4, then 1 and 2.
        std::swap(spawnPoints[0], spawnPoints[4]);
        std::swap(spawnPoints[1], spawnPoints[5]);
        lookCarVector = Vector3(0.0f, 1.3f, -4.5f);
    }
}

void CarSmoothFollow::LateUpdate() {
    switch (GameScenceState::GetCurrentState()) {
        case State::GAME_LOOK_ALL_CAR_STATE:
            LookAtCar();
            break;
        case State::GAME_READGO_ANIMATION_STATE:
            CameraAnim();
            break;
        case State::GAME_PLAYER_CRASH_STATE:
        case State::GAME_PLAY_STATE:
        case State::GAME_FINISH_STATE:
            AdjustCamera();
            break;
        default:
            // These are the rates SmoothDamp carries between frames. Clearing them outside the
            // chase keeps an old turn or pull-back from jolting its first frame; crash, play and
            // finish share one branch, so they carry on across those changes.
            yVelocity = yzVelocity = zVelocity = 0.0f;
            break;
    }
}

// The smoothed value is kept in prevVelocity because AdjustCamera normalises currentVelocity in
// place. Smoothing from currentVelocity would mix unit vectors with real speeds. With a 0.02 s
// step the blend is 1.5 * 0.02 = 3% per step.
void CarSmoothFollow::FixedUpdate() {
    const State s = GameScenceState::GetCurrentState();
    if (s != State::GAME_PLAYER_CRASH_STATE && s != State::GAME_PLAY_STATE && s != State::GAME_FINISH_STATE) return;
    const Vector3 v = parentRigidbody ? parentRigidbody->velocity() : Vec3::zero;
    prevVelocity = Vec3::Lerp(prevVelocity, v, velocityDamping * engine::Time::fixedDeltaTime());
    currentVelocity = prevVelocity;
}

// ---- intro ----

void CarSmoothFollow::OverLookScence() {
    StopCameraAnimation();
    numCar = 0;
    SetCoverTint(0.0f);
    GameScenceState::SetCurrentState(State::GAME_LOOK_ALL_CAR_STATE);
    SetStartPosition();
}

void CarSmoothFollow::FastGoOnClick() {
    // A late press (the button's message comes after the release) must not restart the tour.
    if (GameScenceState::GetCurrentState() != State::GAME_START_ANIMATION_STATE) return;
    StopCameraAnimation();
    GameScenceState::SetCurrentState(State::GAME_LOOK_ALL_CAR_STATE);
    // The tour starts at the slot myID; when that is numPlayers - 1 or more, SetStartPosition goes
    // straight to the handover.
    numCar = GameManager::myID;
    SetCoverTint(0.0f);
    SetStartPosition();
}

// ---- grid tour ----

void CarSmoothFollow::SetStartPosition() {
    // A shot glides from point numCar to numCar + 1, so it needs both. With six players the shots
    // start at 0, 2 and 4, and 6 ends the tour. A missing point ends it the same way instead of
    // being dereferenced.
    const bool lastShot = numCar >= GameManager::numPlayers - 1;
    const bool pointsMissing = !lastShot && (numCar < 0 || numCar + 1 >= 6 || !spawnPoints[numCar] || !spawnPoints[numCar + 1]);
    if (lastShot || pointsMissing) {
        t = 0.0f;
        // The clip drives the camera's position, so it has to stop before ResetCamera places the
        // camera.
        StopCameraAnimation();
        ResetCamera();
        // The state stays on the tour during this wait, so LookAtCar keeps adding to t, about 0.12
        // in 0.3 s. Starting from 0, that stays well below the 0.9 and 1.0 marks and triggers no
        // further dip or shot.
        Invoke("WaitOneSeconds", 0.3f);
        return;
    }
    carTransformNow = spawnPoints[numCar];
    carTransformNext = spawnPoints[numCar + 1];
    const Vector3 pos = carTransformNow->position() + carTransformNow->rotation() * lookCarVector;
    transform().SetPosition(pos);
    // The camera is aimed once per shot; the clip has position curves only, so the view direction
    // stays fixed during the glide.
    transform().LookAt(carTransformNow->position());
    nowPosition = pos;
    // The end point is shifted 2 units along the next grid point's x axis, so the glide ends
    // beside the head-on view.
    nextPosition = carTransformNext->position() + carTransformNext->rotation() * (lookCarVector + Vector3(2.0f, 0.0f, 0.0f));
    wantedPosition = nextPosition;
    generationCameraAnimation(nowPosition, nextPosition);
}

void CarSmoothFollow::generationCameraAnimation(const Vector3& now, const Vector3& next) {
    // The curves last 3 s but LookAtCar cuts after about 2.5 s, so the camera is still moving at
    // the cut. They write localPosition from world positions, which agree only while no parent
    // offsets the camera.
    engine::AnimationClip clip("LookCar");
    clip.SetCurve("localPosition.x", engine::AnimationCurve::EaseInOut(0.0f, now.x, 3.0f, next.x));
    clip.SetCurve("localPosition.z", engine::AnimationCurve::EaseInOut(0.0f, now.z, 3.0f, next.z));
    clip.SetCurve("localPosition.y", engine::AnimationCurve::EaseInOut(0.0f, now.y, 3.0f, next.y));
    auto* anim = GetComponent<engine::Animation>();
    if (!anim) anim = &gameObject().AddComponent<engine::Animation>();
    // The clip keeps one name for all shots, so the previous shot's curves are removed before the
    // new ones go in under it.
    anim->RemoveClip("LookCar");
    anim->AddClip(clip, "LookCar");
    anim->Play("LookCar");
}

// At 0.4 per second t passes 1 after 2.5 s, and the dip starts at 0.9, some 0.25 s before the cut.
// isNotStart lets the dip start once per shot and is armed again at the cut. The step is 2 because
// one shot covers two grid points.
void CarSmoothFollow::LookAtCar() {
    if (t > 1.0f) {
        numCar += 2;
        t = 0.0f;
        isNotStart = true;
        SetStartPosition();
    } else if (t >= 0.9f && isNotStart) {
        isNotStart = false;
        StartCoroutine(SetMaterialColor(), "SetMaterialColor");
    }
    t += engine::Time::deltaTime() * 0.4f;
}

void CarSmoothFollow::StopCameraAnimation() {
    if (auto* anim = GetComponent<engine::Animation>()) anim->Stop();
}

// ---- end of the tour, swing and chase ----

void CarSmoothFollow::ResetCamera() {
    if (!target) return;
    const Vector3 car = target->position();
    const float yaw = target->eulerAngles().y;
    wantedHeight = car.y + height;
    currentDistance = distance;
    // The half turn puts the camera in front of the car: at yaw 0 and distance 5.5 the offset
    // becomes (0, 0, 5.5). wantedRotationAngle is then set to the car's own yaw, the angle behind
    // it, which CameraAnim swings towards.
    const Vector3 pos = Vector3(car.x, wantedHeight, car.z) + Quat::Euler(0.0f, yaw + 180.0f, 0.0f) * Vector3(0.0f, 0.0f, -currentDistance);
    transform().SetPosition(pos);
    transform().LookAt(car + lookAtVector);
    wantedRotationAngle = yaw;
}

void CarSmoothFollow::WaitOneSeconds() {
    // Clears what LookAtCar added during the wait, so the swing starts from zero.
    t = 0.0f;
    DestroyCameraCoverPlane();
    GameScenceState::SetCurrentState(State::GAME_READGO_ANIMATION_STATE);
}

// Sets new targets only. In the chase the distance glides to its preset through SmoothDamp, while
// the height applies on the next frame.
void CarSmoothFollow::GameCameraAdjustOnClick() {
    currentCameraView = (currentCameraView + 1) % 3;
    distance = cameraDistance[currentCameraView];
    height = cameraHeight[currentCameraView];
}

// Slots count from 1 here; one out of range or without a car returns the camera's present
// position. The camera is not moved, but wantedHeight, currentDistance and wantedRotationAngle are
// overwritten.
Vector3 CarSmoothFollow::GetNextPosition(int numCarSlot) {
    const int slot = numCarSlot - 1;
    if (slot < 0 || slot >= GameManager::MAX_NUM_CARS || !GameManager::AllPlayer[slot].carObject) return transform().position();
    engine::Transform& car = GameManager::AllPlayer[slot].carObject->transform();
    const float yaw = car.eulerAngles().y;
    wantedHeight = car.position().y + height;
    currentDistance = distance;
    wantedRotationAngle = yaw;
    const Vector3 p = car.position();
    return Vector3(p.x, wantedHeight, p.z) + Quat::Euler(0.0f, yaw + 180.0f, 0.0f) * Vector3(0.0f, 0.0f, -currentDistance) + lookAtVector;
}

void CarSmoothFollow::Test() {
    if (carTransformNext) transform().LookAt(carTransformNext->position());
}

void CarSmoothFollow::CameraAnim() {
    if (!target) return;
    const Vector3 car = target->position();
    wantedHeight = car.y + height;
    // Each frame turns by the share t of the angle still left, and t grows by 0.03 a second, so
    // the swing starts gently. With 180 degrees left and t at 0.02, one frame turns 3.6 degrees.
    t += engine::Time::deltaTime() * 0.03f;
    // Plain degree values, not the shorter arc: the swing may go the long way round.
    currentRotationAngle = Mathf::LerpUnclamped(transform().eulerAngles().y, wantedRotationAngle, Mathf::Clamp01(t));
    usedDistance = distance;
    if (std::isnan(currentRotationAngle) || std::isnan(usedDistance)) return;
    transform().SetPosition(Vector3(car.x, wantedHeight, car.z) + Quat::Euler(0.0f, currentRotationAngle, 0.0f) * Vector3(0.0f, 0.0f, -usedDistance));
    transform().LookAt(car + lookAtVector);
}

// Takes the squared speed, so no root is needed: 15 m/s gives 225 / 900 = 0.25, which is 5 of the
// 20 degrees of roll at full steering.
float CarSmoothFollow::GetFactor(float sqrSpeed) { return Mathf::Clamp01(sqrSpeed / 900.0f); }

void CarSmoothFollow::AdjustCamera() {
    if (!target) return;
    const float dt = engine::Time::deltaTime();
    const Vector3 car = target->position();
    const Vector3 velocity = parentRigidbody ? parentRigidbody->velocity() : Vec3::zero;
    wantedHeight = car.y + height;
    wantedRotationAngle = target->eulerAngles().y;
    const float steer = UserControlInputScript ? UserControlInputScript->CarSteer() : 0.0f;
    wantedRotationAngleZ = steer * 20.0f * GetFactor(Vec3::SqrMagnitude(velocity));
    // The transform itself holds the smoothing state: the yaw and roll written last frame are read
    // back here.
    const Vector3 angles = transform().eulerAngles();
    currentRotationAngle = Mathf::SmoothDampAngle(angles.y, wantedRotationAngle, yVelocity, 0.3f, dt);
    currentRotationAngleZ = Mathf::SmoothDampAngle(angles.z, wantedRotationAngleZ, yzVelocity, 0.3f, dt);
    // Above 0.1 m/s only the direction counts, so the height shift below stays within 2 units: a
    // climb lowers the camera and a fall raises it. The threshold avoids normalising a vector near
    // zero.
    if (Vec3::SqrMagnitude(currentVelocity) > 0.010000001f) currentVelocity = Vec3::Normalized(currentVelocity);
    wantedPosition = Vector3(car.x, wantedHeight - 2.0f * currentVelocity.y, car.z);
    currentDistance = Mathf::SmoothDamp(currentDistance, distance, smoothVelocity, 0.5f, dt);
    const bool nitro = carControlScript && carControlScript->nitroAffectNoOver;
    const float extra = CaluCameraDistance(Vec3::Magnitude(velocity), nitro);
    // Smoothed from last frame's distance, so the pull-back really reaches currentDistance + extra.
    if (std::isnan(usedDistance)) {
        // A NaN would feed itself back through SmoothDamp for good, so the distance restarts
        // without a carried rate.
        usedDistance = currentDistance;
        zVelocity = 0.0f;
    }
    usedDistance = Mathf::SmoothDamp(usedDistance, currentDistance + extra, zVelocity, distanceSnapTime, dt);
    // Leaving before the transform is written keeps the last good pose; a NaN written here would
    // come back as next frame's angles.
    if (std::isnan(currentRotationAngle) || std::isnan(currentRotationAngleZ) || std::isnan(usedDistance) ||
        std::isnan(currentDistance))
        return;
    wantedPosition += Quat::Euler(0.0f, currentRotationAngle, 0.0f) * Vector3(0.0f, 0.0f, -usedDistance);
    transform().SetPosition(wantedPosition);
    transform().LookAt(car + lookAtVector);
    const Vector3 looked = transform().eulerAngles();
    // LookAt sets the whole rotation and drops the roll, so the roll goes on last.
    transform().SetEulerAngles(Vector3(looked.x, looked.y, currentRotationAngleZ));
}

// ---- nitro pull-back ----

void CarSmoothFollow::AddPool(float sample) {
    speedpool[front] = sample;
    front = (front + 1) % POOL_NUM;
    if (front == rear) rear = (rear + 1) % POOL_NUM;
}

float CarSmoothFollow::GetAveSpeed() const {
    if (front == rear) return 0.0f;
    const int last = (front + POOL_NUM - 1) % POOL_NUM;
    if (rear == last) return 0.0f;
    float sum = 0.0f;
    int count = 0;
    // The loop stops before the newest sample: 10, 20, 90 gives 15. The early returns guarantee at
    // least one pass, so count is not zero.
    for (int i = rear; i != last; i = (i + 1) % POOL_NUM) {
        sum += speedpool[i];
        ++count;
    }
    return sum / static_cast<float>(count);
}

float CarSmoothFollow::CaluCameraDistance(float speedMetresPerSecond, bool nitroInEffect) {
    // Runs once per chase frame, so the change is per frame, not per second. At a mean of 100 km/h
    // the distance moves by 0.01 a frame and needs 100 frames for the full unit. In views 1 and 2
    // nitro does not extend it.
    AddPool(speedMetresPerSecond * 3.6f - preSpeed);
    const float step = (nitroInEffect && currentCameraView == 0) ? 0.0001f : -0.0001f;
    addDistance = Mathf::Clamp(addDistance + GetAveSpeed() * step, 0.0f, 1.0f);
    return addDistance;
}
