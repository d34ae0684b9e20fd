/*
 * Runs the flame's texture steps on a repeating timer that lives only while the component is
 * enabled.
 */
#include "race/CarTrailFire.h"

#include "engine/animation/Animation.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"

CarTrailFire::CarTrailFire() {
    OnMessage("PlayAnimation", &CarTrailFire::PlayAnimation);
    OnMessage("TextureAnimation", &CarTrailFire::TextureAnimation);
}

void CarTrailFire::OnEnable() { InvokeRepeating("TextureAnimation", 0.0f, 0.05f); }

// Without this, each new enable would add another timer.
void CarTrailFire::OnDisable() { CancelInvoke("TextureAnimation"); }

void CarTrailFire::TextureAnimation() {
    // Indices 0 to 3 give (0, 0), (0.5, 0.5), (1, 0) and (1.5, 0.5).
    if (animMaterial) animMaterial->mainTextureOffset = engine::Vector2(index * 0.5f, index % 2 == 1 ? 0.5f : 0.0f);
    index = index >= 3 ? 0 : index + 1;
}

void CarTrailFire::PlayAnimation() {
    for (auto& part : PartFire)
        if (part)
            if (auto* animation = part->GetComponent<engine::Animation>()) animation->Play();
}
