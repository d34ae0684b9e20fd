/*
 * Turns a point given in screen fractions into a world position through a camera and moves the
 * object there, at Awake and again when the screen generation changes.
 */
#include "ui/ScalMap.h"

#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"

void ScalMap::Awake() { Pin(); }

void ScalMap::LateUpdate() {
    if (screenGeneration_ != engine::Screen::generation()) Pin();
}

void ScalMap::Pin() {
    // Stored before the camera test, so a missing camera is logged once per screen generation, not
    // every frame.
    screenGeneration_ = engine::Screen::generation();
    temp = {screenPoint.x * static_cast<float>(engine::Screen::width()),
            screenPoint.y * static_cast<float>(engine::Screen::height()), distance};
    if (!UICamera) {
        engine::Debug::LogWarning("[ui] ScalMap on '" + gameObject().name() + "' has no camera; left in place");
        return;
    }
    transform().SetPosition(UICamera->ScreenToWorldPoint(temp));
}
