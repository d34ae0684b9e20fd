/*
 * Builds, shows, tints and removes the cover. The tint lives in the shared material rather than in
 * the plane, so it can be set before a plane exists and outlasts one that is destroyed.
 * SetCoverTint sets it at once, while the SetMaterialColor coroutine runs one dip over time.
 */
#include "race/CarSmoothFollow.h"

#include "engine/math/Color.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"

// The camera's cover: a plane just in front of the lens whose tint dips the picture to black
// between the grid shots. Kept apart from the chase code, which needs the physics headers.

using engine::Mathf;
using engine::Vector3;

// The first call shows the cover and the next hides it; the flag flips even when there is no
// cover.
void CarSmoothFollow::transition() {
    if (cookShadersObject) cookShadersObject->SetActive(isEnable);
    isEnable = !isEnable;
}

engine::GameObject* CarSmoothFollow::CreateCameraCoverPlane() {
    engine::GameObject& cover = engine::Primitives::CreateCube("CameraCover", &gameObject());
    if (auto* r = cover.GetComponent<engine::MeshRenderer>(); r && cookShadersCover) r->SetMaterial(cookShadersCover);
    cover.transform().SetLocalPosition(Vector3(0.0f, 0.0f, 1.55f));
    cover.transform().SetLocalEulerAngles(Vector3(0.0f, 0.0f, 180.0f));
    cover.transform().SetLocalScale(Vector3(4.0f, 1.0f, 1.0f) * 1.5f);
    cookShadersObject = &cover;
    return &cover;
}

void CarSmoothFollow::CreateCoverPlaneEvent() { CreateCameraCoverPlane(); }

void CarSmoothFollow::DestroyCameraCoverPlane() {
    // Stops every coroutine of this component, so a dip still under way ends here; one added for
    // another purpose would end too.
    StopAllCoroutines();
    if (cookShadersObject) engine::DestroyImmediate(cookShadersObject.get());
    cookShadersObject.reset();
}

void CarSmoothFollow::SetCoverTint(float alpha) {
    if (!cookShadersCover) {
        engine::Debug::LogWarning("[camera] no cover material; the dip to black is skipped");
        return;
    }
    cookShadersCover->SetColor("_TintColor", engine::Color(0.0f, 0.0f, 0.0f, alpha < 0.0f ? 0.0f : alpha));
}

// Alpha climbs by 0.1 per step to 1, then falls: a value of 1.5 gives 0.5. About twenty steps of
// 0.02 s make roughly 0.4 s. The clamped colour is written before the exit test, so the last write
// leaves the cover clear.
engine::Routine CarSmoothFollow::SetMaterialColor() {
    float value = 0.0f;
    for (;;) {
        co_await engine::WaitForSeconds{0.02f};
        value += 0.1f;
        const float alpha = value < 1.0f ? value : 2.0f - value;
        if (cookShadersCover) cookShadersCover->SetColor("_TintColor", engine::Color(0.0f, 0.0f, 0.0f, Mathf::Max(alpha, 0.0f)));
        if (alpha < 0.0f) co_return;
    }
}

