#pragma once
#include <memory>

#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/runtime/Routine.h"

namespace engine {
class Material;
}

// Ends a camera intro by fading a black cover in front of the camera from opaque to clear over
// 2 seconds of game time, then starts the countdown. A track scene puts it on its camera and calls
// StartAnimation from the intro clip's events.
class CameraCoverPlane : public engine::Behaviour {
public:
    // Scene data: the cover's material; its "_TintColor" alpha is the cover's opacity.
    std::shared_ptr<engine::Material> cookShadersCover;
    engine::Ref<engine::GameObject> cookShadersObject;  // the cover while it exists

    CameraCoverPlane();

    void StartAnimation(bool isStart);
    // The fade; isStart has no effect.
    engine::Routine CookShaders(bool isStart);
    engine::GameObject* CreateCameraCoverPlane();
    void DestroyCameraCoverPlane();

    // The black cube 1.55 in front of `camera`, drawn with `material`; shared with CameraTransition.
    static engine::GameObject& BuildCover(engine::GameObject& camera, const std::shared_ptr<engine::Material>& material);
    // Sets the cover tint to black at `alpha`; a missing material is logged once by the caller.
    static void SetCoverAlpha(engine::Material* material, float alpha);

private:
    bool warnedNoMaterial_ = false;
};
