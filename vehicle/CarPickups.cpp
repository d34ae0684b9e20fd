// Trigger zones by physics layer (coins, nitro canisters, line switches, survival checkpoints),
// the hiding and return of picked-up props, and the sounds and sparks of collisions.
#include <cmath>

#include "core/GameManager.h"
#include "core/PhysicsLayers.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"
#include "race/GameScenceState.h"
#include "race/ObjectPooling.h"
#include "race/RaceControl.h"
#include "ui/AudioController.h"
#include "vehicle/CarControl.h"
#include "vehicle/QualitySet.h"
#include "vehicle/WayPoints.h"

using engine::GameObject;
using engine::Mathf;
using engine::Vec3;
using State = GameScenceState::GameState;

namespace {
// Two props of one kind count once unless the car's progress value moved this much between them.
constexpr float kPickupGuard = 15.0f;
constexpr float kPropHiddenSeconds = 2.0f;
constexpr int kCoinValue = 200;
constexpr float kNitroValue = 20.0f;

bool Playing() { return GameScenceState::GetCurrentState() == State::GAME_PLAY_STATE; }

// Holds the return timers of taken props for the rest of the scene.
class PropKeeper : public engine::Behaviour {
public:
    // Runs on the keeper, so the timer does not hang on the car that took the prop. The prop may
    // be destroyed during the wait, so the reference is tested again before use, and a prop that
    // something else has already shown is left alone.
    engine::Routine Return(float time, engine::Ref<GameObject> prop) {
        co_await engine::WaitForSeconds{time};
        if (prop && !prop->activeSelf()) prop->SetActive(true);
    }
};

// Returns the one shared keeper, creating it on first use. It is found by object name, and an
// object of that name without the component is given one.
PropKeeper& Keeper() {
    GameObject* keeper = GameObject::Find("PropKeeper");
    if (!keeper) keeper = &GameObject::Create("PropKeeper");
    auto* b = keeper->GetComponent<PropKeeper>();
    return b ? *b : keeper->AddComponent<PropKeeper>();
}
}  // namespace

void CarControl::OnTriggerEnter(engine::Collider& other) {
    GameObject& prop = other.gameObject();
    const int layer = prop.layer();
    float* nitro = SlotNitro();

    // This branch has neither the distance guard nor the isDoubleNitro factor, so a canister is
    // worth a flat 20 to these cars.
    if (!IsLocalPlayer()) {
        // Computer cars and online opponents take props away from everyone, and earn only nitro.
        if (layer == Layers::kCheckPoint || !Playing()) return;
        PropReset(prop);
        if (layer == Layers::kNitro && nitro) *nitro += kNitroValue;
        return;
    }

    // Only coins and nitro depend on the play state here; line switches and checkpoints are
    // handled in any state.
    switch (layer) {
    case Layers::kCoins:
        // Within one segment carSqrDistance changes by 2 per metre, so 15 is about 7.5 m of track.
        // With the last coin taken at 400, one met at 390 is ignored and stays visible, while one
        // at 380 counts.
        if (!Playing() || std::fabs(carSqrDistance - eatCoinsDistance) < kPickupGuard) return;
        AudioController::playSound(AUDIO_NAME::Coins);
        PropReset(prop);
        if (CarGameLogicScripts) CarGameLogicScripts->GetPropEffert(prop, transform());
        // isDoubleMoney is a factor, not a yes/no flag: 1 pays 200, 2 pays 400 and 0 would pay
        // nothing.
        GameManager::pickUpCoins += kCoinValue * GameManager::isDoubleMoney;
        // Stored only for a coin that counted, so ignored coins do not extend the guard.
        eatCoinsDistance = carSqrDistance;
        break;
    case Layers::kNitro:
        if (!Playing() || std::fabs(carSqrDistance - eatNitrolDistance) < kPickupGuard) return;
        AudioController::playSound(AUDIO_NAME::Nitrol);
        PropReset(prop);
        if (CarGameLogicScripts) CarGameLogicScripts->GetPropEffert(prop, transform());
        // May pass the maximum until the next gain step caps it.
        if (nitro) *nitro += kNitroValue * GameManager::isDoubleNitro;
        eatNitrolDistance = carSqrDistance;
        break;
    case Layers::kSwitchToFast:
        // The comparison picks name 1 on a reversed track and name 0 otherwise. The distance table
        // is patched only after UseLine returns true, so it keeps matching the line in use.
        if (UseLine(WayPointsScriptsFast.get(), strFastWayPoint[GameManager::isReversalTrack == 1].c_str())) CaluDistance(true);
        break;
    case Layers::kSwitchToMedian:
        if (UseLine(WayPointsScriptsMedian.get(), strMedianWayPoint[GameManager::isReversalTrack == 1].c_str())) CaluDistance(false);
        break;
    case Layers::kCheckPoint:
        AudioController::playSound(AUDIO_NAME::Coins);
        if (CarGameLogicScripts) {
            // The survival step below must run even where the pickup effect is skipped.
            if (!GameManager::isGalaxyY()) CarGameLogicScripts->GetPropEffert(prop, transform());
            CarGameLogicScripts->SurvivalMatch();
        }
        break;
    default:
        break;
    }
}

void CarControl::OnCollisionEnter(const engine::Collision& collision) {
    if (!IsLocalPlayer() || !collision.gameObject || collision.gameObject->layer() == Layers::kGround) return;
    // The impact speed sets the volume: 30 gives 0.3, and 100 or more gives full volume.
    AudioController::playSoundVolume(AUDIO_NAME::Car_ColideCar, Mathf::Clamp01(Vec3::Magnitude(collision.relativeVelocity) / 100.0f));
}

void CarControl::OnCollisionStay(const engine::Collision& collision) { CollisionSpark(collision); }

void CarControl::PropReset(GameObject& prop) {
    prop.SetActive(false);
    PropKeeper& keeper = Keeper();
    // Passed as a Ref, not a plain reference, because the coroutine outlives this call.
    keeper.StartCoroutine(keeper.Return(kPropHiddenSeconds, engine::Ref<GameObject>(prop)));
}

// Unlike the collision sound, sparks are not limited to the local player: any car whose renderer
// is visible can throw them.
void CarControl::CollisionSpark(const engine::Collision& collision) {
    const bool effectOn = QualitySet::GetEnableEffectType(QualitySet::SetType::CAR_COLLISON_EFFECT);
    if (!render || !render->isVisible() || !effectOn || GameManager::isGalaxyY() || !ObjectPoolingSripts) return;
    ObjectPoolingSripts->CollisionSpark(collision, carSpeed);
}
