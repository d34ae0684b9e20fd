/*
 * Start sets the material's texture scale and schedules a repeating message that toggles its
 * offset; the constructor binds that message name to its handler.
 */
#include "ui/ScenceWidgetManger.h"

#include "core/GameManager.h"
#include "engine/render/Material.h"
#include "engine/runtime/Debug.h"

ScenceWidgetManger::ScenceWidgetManger() { OnMessage("RepeatAnimation", &ScenceWidgetManger::RepeatAnimation); }

void ScenceWidgetManger::Start() {
    if (!material) {
        engine::Debug::LogWarning("[ui] ScenceWidgetManger on '" + gameObject().name() + "' has no material");
        return;
    }
    material->mainTextureScale = Scale;
    if (GameManager::isReversalTrack == 1) {
        Scale.x = -Scale.x;
        material->mainTextureScale = Scale;
    }
    InvokeRepeating("RepeatAnimation", 0.1f, 0.2f);
}

void ScenceWidgetManger::RepeatAnimation() {
    if (!material) return;
    const engine::Vector2 offset = material->mainTextureOffset;
    // Applying this twice restores x: 0 becomes 0.5, then 0.5 - 0.5 = 0; y is kept.
    tempVector2 = {0.5f - offset.x, offset.y};
    material->mainTextureOffset = tempVector2;
}
