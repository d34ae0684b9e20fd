#include "ui/ScalMap.h"

#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"

void ScalMap::Awake() {
    temp = {0.163f * static_cast<float>(engine::Screen::width()),
            0.62645835f * static_cast<float>(engine::Screen::height()), 1.0f};
    if (!UICamera) {
        engine::Debug::LogWarning("[ui] ScalMap on '" + gameObject().name() + "' has no camera; left in place");
        return;
    }
    transform().SetPosition(UICamera->ScreenToWorldPoint(temp));
}
