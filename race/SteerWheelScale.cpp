/*
 * Puts the object at a fixed fraction of the screen in Awake and again each frame, so it follows a
 * changed screen size or a moved camera; without a camera it stays put.
 */
#include "race/SteerWheelScale.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"

void SteerWheelScale::Awake() {
    position = transform().position();
    Place();
}

void SteerWheelScale::Update() { Place(); }

void SteerWheelScale::Place() {
    // (154, 17.5) on the 800 x 480 reference screen, 0.3 in front of the interface camera.
    temp = engine::Vector3(engine::Screen::width() * 0.1925f, engine::Screen::height() * 0.036458332f, 0.3f);
    if (UICamera) transform().SetPosition(UICamera->ScreenToWorldPoint(temp));
}
