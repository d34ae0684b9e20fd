#pragma once
#include <memory>

#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/runtime/Routine.h"

namespace engine {
class Material;
}

// Keeps a hidden black cover in front of its camera that the intro clip's events show and hide
// (transition); the intro's end event (OverLookScence) starts the countdown and removes the cover
// 0.2 s later.
class CameraTransition : public engine::Behaviour {
public:
    // Scene data: the cover's material; its "_TintColor" alpha is the cover's opacity.
    std::shared_ptr<engine::Material> cookShadersCover;
    engine::Ref<engine::GameObject> cookShadersObject;  // the cover while it exists
    bool isEnable = true;  // the next transition shows the cover when true

    CameraTransition();

    void transition();
    engine::Routine OverLookScence();
    engine::GameObject* CreateCameraCoverPlane();
    void DestroyCameraCoverPlane();

protected:
    void Awake() override;

private:
    void StartOverLookScence();
};
