/*
 * Reapplies the size every frame: 1200 pixels give ratio 1.5, size 30.
 */
#include "race/CamSize.h"

#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"

void CamSize::Update() {
    if (auto* cam = GetComponent<engine::Camera>())
        cam->orthographicSize = Factor(static_cast<float>(engine::Screen::width()) / 800.0f);
}
