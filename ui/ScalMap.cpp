/*
 * Places the object at a screen fraction in front of UICamera, on waking and again when the screen
 * generation changes.
 */
#include "ui/ScalMap.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"

void ScalMap::Awake() { Pin(); }

void ScalMap::LateUpdate() {
    if (screenGeneration_ != engine::Screen::generation()) Pin();
}

void ScalMap::Pin() {
    // Recorded before the camera check, so a missing camera warns once per generation, not every
    // frame.
    screenGeneration_ = engine::Screen::generation();
    temp = {screenPoint.x * static_cast<float>(engine::Screen::width()),
            screenPoint.y * static_cast<float>(engine::Screen::height()), distance};
    if (!UICamera) {
        engine::Debug::LogWarning("[ui] ScalMap on '" + gameObject().name() + "' has no camera; left in place");
        return;
    }
    transform().SetPosition(UICamera->ScreenToWorldPoint(temp));
    if (referencePixels > 0.0f && UICamera->orthographic && engine::Screen::height() > 0) {
        const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
        const float pixels = referencePixels * std::min(w / 800.0f, h / 480.0f);
        // An orthographic view is 2 * orthographicSize units high: 48 pixels at height 480 and
        // size 5 give a scale of 1.
        transform().SetLocalScale(engine::Vector3(pixels * 2.0f * UICamera->orthographicSize / h));
    }
}
