/*
 * Builds a black cover as a child of the camera, fades it out through its material and then moves
 * the race on to the countdown state. StartAnimation resets everything and launches the
 * CookShaders routine, which lowers the alpha frame by frame and removes the cover at the end. The
 * alpha lives in the shared material, not in the cover object, so it outlasts each cover and has
 * to be set again for a new one.
 */
#include "race/CameraCoverPlane.h"

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "race/GameScenceState.h"

using engine::Vector3;

CameraCoverPlane::CameraCoverPlane() {
    // Called by the intro clip's event.
    OnMessage("StartAnimation", &CameraCoverPlane::StartAnimation);
}

engine::GameObject& CameraCoverPlane::BuildCover(engine::GameObject& camera,
                                                 const std::shared_ptr<engine::Material>& material) {
    engine::GameObject& cover = engine::Primitives::CreateCube("CameraCover", &camera);
    if (material) {
        if (auto* r = cover.GetComponent<engine::MeshRenderer>()) r->SetMaterial(material);
    }
    cover.transform().SetLocalPosition(Vector3(0.0f, 0.0f, 1.55f));
    cover.transform().SetLocalEulerAngles(Vector3(0.0f, 0.0f, 180.0f));
    cover.transform().SetLocalScale(Vector3(6.0f, 1.5f, 1.5f));
    return cover;
}

void CameraCoverPlane::SetCoverAlpha(engine::Material* material, float alpha) {
    if (material) material->SetColor("_TintColor", engine::Color(0.0f, 0.0f, 0.0f, alpha));
}

engine::GameObject* CameraCoverPlane::CreateCameraCoverPlane() {
    // The flag limits the warning to one per component, since every StartAnimation builds a new
    // cover.
    if (!cookShadersCover && !warnedNoMaterial_) {
        engine::Debug::LogWarning("[camera] '" + gameObject().name() + "' has no cover material; the cover is not tinted");
        warnedNoMaterial_ = true;
    }
    engine::GameObject& cover = BuildCover(gameObject(), cookShadersCover);
    cookShadersObject = &cover;
    return &cover;
}

// Does nothing when no cover exists, so it may be called before the first cover and after the
// last.
void CameraCoverPlane::DestroyCameraCoverPlane() {
    if (cookShadersObject) engine::DestroyImmediate(cookShadersObject.get());
    cookShadersObject.reset();
}

void CameraCoverPlane::StartAnimation(bool isStart) {
    // A second start replaces the first fade: an orphaned opaque cover would black out the race.
    StopCoroutine("CookShaders");
    // Must come before the create, which overwrites cookShadersObject, the reference the destroy
    // works through.
    DestroyCameraCoverPlane();
    CreateCameraCoverPlane();
    SetCoverAlpha(cookShadersCover.get(), 1.0f);
    StartCoroutine(CookShaders(isStart), "CookShaders");
}

engine::Routine CameraCoverPlane::CookShaders(bool) {
    // Half the opacity per second of game time: clear in 2 s, standing still while paused.
    float alpha = 1.0f;
    // The first step is taken before the first wait. With frames of 0.25 s each step takes off
    // 0.125, so the eighth reaches 0.
    alpha -= engine::Time::deltaTime() * 0.5f;
    SetCoverAlpha(cookShadersCover.get(), alpha);
    co_await engine::NextFrame{};
    for (;;) {
        // Tested before the next step, so the fully clear cover stays for one frame and is removed
        // on the following one.
        if (alpha <= 0.0f) {
            DestroyCameraCoverPlane();
            GameScenceState::SetCurrentState(GameScenceState::GameState::GAME_READGO_ANIMATION_STATE);
            co_return;
        }
        alpha -= engine::Time::deltaTime() * 0.5f;
        SetCoverAlpha(cookShadersCover.get(), alpha);
        co_await engine::NextFrame{};
    }
}
