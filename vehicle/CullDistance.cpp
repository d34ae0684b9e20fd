/*
 * Sets the draw limit of each layer once, on the camera of the same object; without a camera it
 * logs a warning and changes nothing.
 */
#include "vehicle/CullDistance.h"

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Debug.h"

void CullDistance::Start() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera) {
        engine::Debug::LogWarning("[camera] CullDistance on '" + gameObject().name() + "', which has no camera");
        return;
    }
    // Clears earlier values, so layers not listed below fall back to the far plane.
    camera->layerCullDistances.fill(0.0f);
    camera->layerCullDistances[8] = 1000.0f;
    camera->layerCullDistances[9] = 1000.0f;
    camera->layerCullDistances[10] = 1000.0f;
    camera->layerCullDistances[21] = 600.0f;
    camera->layerCullSpherical = true;
}
