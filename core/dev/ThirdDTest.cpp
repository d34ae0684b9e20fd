/*
 * Looks up the camera object once in Start, then recomputes the world point from the same viewport
 * coordinates at every update, so the object keeps following a moving camera.
 */
#include "core/dev/ThirdDTest.h"

#include "engine/object/Transform.h"
#include "engine/render/Camera.h"

using namespace engine;

void ThirdDTest::Start() {
    cameraObj = GameObject::Find("Camera_UI");
    Camera* cam = cameraObj ? cameraObj->GetComponent<Camera>() : nullptr;
    if (cam) position = cam->WorldToViewportPoint(transform().position());
}

void ThirdDTest::Update() {
    Camera* cam = cameraObj ? cameraObj->GetComponent<Camera>() : nullptr;
    if (!cam) return;  // no interface camera in this scene
    transform().SetLocalPosition(cam->ViewportToWorldPoint({0.202f, 0.619f, 0.644649f}));
}
