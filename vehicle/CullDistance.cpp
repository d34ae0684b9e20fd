/*
 * Gives the camera on the same object its draw distance per layer, once at start; without a camera
 * it only logs a warning.
 */
#include "vehicle/CullDistance.h"

#include "core/PhysicsLayers.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Debug.h"

void CullDistance::Start() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera) {
        engine::Debug::LogWarning("[camera] CullDistance on '" + gameObject().name() + "', which has no camera");
        return;
    }
    // Zero sets no limit of its own, so layers not listed below reach the far plane.
    camera->layerCullDistances.fill(0.0f);
    camera->layerCullDistances[Layers::kGround] = 1000.0f;
    camera->layerCullDistances[Layers::kWalls] = 1000.0f;
    camera->layerCullDistances[Layers::kCars] = 1000.0f;
    camera->layerCullDistances[Layers::kFarScenery] = 600.0f;
    camera->layerCullSpherical = true;
}
