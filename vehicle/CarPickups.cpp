// Trigger zones by physics layer (coins, nitro canisters, line switches, survival checkpoints),
// the hiding and return of picked-up props, and the sounds and sparks of collisions.
#include <cmath>

#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "race/GameScenceState.h"
#include "ui/AudioController.h"
#include "vehicle/CarControl.h"
#include "vehicle/QualitySet.h"
#include "vehicle/WayPoints.h"
#if __has_include("race/CarGameLogic.h")
#include "race/CarGameLogic.h"
#define CAR_HAS_RACE_CONTROLLER 1
#endif
#if __has_include("race/ObjectPooling.h")
#include "engine/render/MeshRenderer.h"
#include "race/ObjectPooling.h"
#define CAR_HAS_SPARK_POOL 1
#endif

using engine::GameObject;
using engine::Mathf;
using engine::Vec3;
using State = GameScenceState::GameState;

namespace {
constexpr int kGroundLayer = 8;
constexpr int kNitroLayer = 11;
constexpr int kSwitchToFastLayer = 14;
constexpr int kSwitchToMedianLayer = 15;
constexpr int kCheckPointLayer = 18;
constexpr int kCoinLayer = 22;
// Two props of one kind count once unless the car's progress value moved this much between them.
constexpr float kPickupGuard = 15.0f;
constexpr float kPropHiddenSeconds = 2.0f;
constexpr int kCoinValue = 200;
constexpr float kNitroValue = 20.0f;

bool Playing() { return GameScenceState::GetCurrentState() == State::GAME_PLAY_STATE; }
}  // namespace

void CarControl::OnTriggerEnter(engine::Collider& other) {
    GameObject& prop = other.gameObject();
    const int layer = prop.layer();
    float* nitro = SlotNitro();

    if (!IsLocalPlayer()) {
        // Computer cars and online opponents take props away from everyone, and earn only nitro.
        if (layer == kCheckPointLayer || !Playing()) return;
        PropReset(prop);
        if (layer == kNitroLayer && nitro) *nitro += kNitroValue;
        return;
    }

    switch (layer) {
    case kCoinLayer:
        if (!Playing() || std::fabs(carSqrDistance - eatCoinsDistance) < kPickupGuard) return;
        AudioController::playSound(AUDIO_NAME::Coins);
        PropReset(prop);
#ifdef CAR_HAS_RACE_CONTROLLER
        if (CarGameLogicScripts) CarGameLogicScripts->GetPropEffert(prop, transform());
#endif
        GameManager::pickUpCoins += kCoinValue * GameManager::isDoubleMoney;
        eatCoinsDistance = carSqrDistance;
        break;
    case kNitroLayer:
        if (!Playing() || std::fabs(carSqrDistance - eatNitrolDistance) < kPickupGuard) return;
        AudioController::playSound(AUDIO_NAME::Nitrol);
        PropReset(prop);
#ifdef CAR_HAS_RACE_CONTROLLER
        if (CarGameLogicScripts) CarGameLogicScripts->GetPropEffert(prop, transform());
#endif
        // May pass the maximum until the next gain step caps it.
        if (nitro) *nitro += kNitroValue * GameManager::isDoubleNitro;
        eatNitrolDistance = carSqrDistance;
        break;
    case kSwitchToFastLayer:
        if (UseLine(WayPointsScriptsFast.get(), strFastWayPoint[GameManager::isReversalTrack == 1].c_str())) CaluDistance(true);
        break;
    case kSwitchToMedianLayer:
        if (UseLine(WayPointsScriptsMedian.get(), strMedianWayPoint[GameManager::isReversalTrack == 1].c_str())) CaluDistance(false);
        break;
    case kCheckPointLayer:
        AudioController::playSound(AUDIO_NAME::Coins);
#ifdef CAR_HAS_RACE_CONTROLLER
        if (CarGameLogicScripts) {
            if (!GameManager::isGalaxyY()) CarGameLogicScripts->GetPropEffert(prop, transform());
            CarGameLogicScripts->SurvivalMatch();
        }
#endif
        break;
    default:
        break;
    }
}

void CarControl::OnCollisionEnter(const engine::Collision& collision) {
    if (!IsLocalPlayer() || !collision.gameObject || collision.gameObject->layer() == kGroundLayer) return;
    AudioController::playSoundVolume(AUDIO_NAME::Car_ColideCar, Mathf::Clamp01(Vec3::Magnitude(collision.relativeVelocity) / 100.0f));
}

void CarControl::OnCollisionStay(const engine::Collision& collision) { CollisionSpark(collision); }

void CarControl::PropReset(GameObject& prop) {
    prop.SetActive(false);
    StartCoroutine(Wait(kPropHiddenSeconds, engine::Ref<GameObject>(prop)));
}

engine::Routine CarControl::Wait(float time, engine::Ref<GameObject> prop) {
    co_await engine::WaitForSeconds{time};
    if (prop && !prop->activeSelf()) prop->SetActive(true);
}

void CarControl::CollisionSpark(const engine::Collision& collision) {
#ifdef CAR_HAS_SPARK_POOL
    // Collision effects need quality grade 1 or more (the grade reads 4 until the options set it).
    const bool effectOn = QualitySet::QualityGrade >= QualitySet::QualityGrade_TWO;
    if (!render || !render->isVisible() || !effectOn || GameManager::isGalaxyY() || !ObjectPoolingSripts) return;
    ObjectPoolingSripts->CollisionSpark(collision, carSpeed);
#else
    (void)collision;  // the race's spark pools are not built yet
#endif
}
