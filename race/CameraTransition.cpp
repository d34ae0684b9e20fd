/*
 * Switches a prebuilt black cover on and off at the intro clip's events and ends the intro. Awake
 * builds the cover once, opaque and inactive; transition then only toggles its active flag. The
 * closing event starts a routine that enters the countdown state first and destroys the cover
 * after a short wait.
 */
#include "race/CameraTransition.h"

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/runtime/Debug.h"
#include "race/CameraCoverPlane.h"
#include "race/GameScenceState.h"

CameraTransition::CameraTransition() {
    // Both are reached by the intro clip's events.
    OnMessage("transition", &CameraTransition::transition);
    // One name serves twice: the message runs StartOverLookScence, which starts the routine
    // registered under the same name.
    OnMessage("OverLookScence", &CameraTransition::StartOverLookScence);
    OnRoutine("OverLookScence", &CameraTransition::OverLookScence);
}

void CameraTransition::Awake() {
    if (!cookShadersCover)
        engine::Debug::LogWarning("[camera] '" + gameObject().name() + "' has no cover material; the cover is not tinted");
    CreateCameraCoverPlane();
    CameraCoverPlane::SetCoverAlpha(cookShadersCover.get(), 1.0f);
    if (cookShadersObject) cookShadersObject->SetActive(false);
}

// The first call shows the cover and the second hides it. Once the cover is destroyed, only the
// flag still flips.
void CameraTransition::transition() {
    if (cookShadersObject) cookShadersObject->SetActive(isEnable);
    isEnable = !isEnable;
}

void CameraTransition::StartOverLookScence() { StartCoroutine("OverLookScence"); }

engine::Routine CameraTransition::OverLookScence() {
    GameScenceState::SetCurrentState(GameScenceState::GameState::GAME_READGO_ANIMATION_STATE);
    co_await engine::WaitForSeconds{0.2f};
    DestroyCameraCoverPlane();
}

engine::GameObject* CameraTransition::CreateCameraCoverPlane() {
    engine::GameObject& cover = CameraCoverPlane::BuildCover(gameObject(), cookShadersCover);
    cookShadersObject = &cover;
    return &cover;
}

void CameraTransition::DestroyCameraCoverPlane() {
    if (cookShadersObject) engine::DestroyImmediate(cookShadersObject.get());
    cookShadersObject.reset();
}
