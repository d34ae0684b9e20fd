/*
 * Recomputes the screen point from the current screen size every frame, so the object follows a
 * resize or a camera move; without UICamera only temp changes.
 */
#include "race/PlayerScale.h"

#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"

// The fractions scale with the screen: 1600 x 960 gives (260.8, 601.4).
engine::Vector3 PlayerScale::ScreenPoint(int screenWidth, int screenHeight) {
    return {static_cast<float>(screenWidth) * 0.163f, static_cast<float>(screenHeight) * 0.62645835f, 0.6f};
}

void PlayerScale::Awake() {
    temp = ScreenPoint(engine::Screen::width(), engine::Screen::height());
    if (UICamera) transform().SetPosition(UICamera->ScreenToWorldPoint(temp));
}

void PlayerScale::Update() {
    temp = ScreenPoint(engine::Screen::width(), engine::Screen::height());
    if (UICamera) transform().SetLocalPosition(UICamera->ScreenToWorldPoint(temp));
}
