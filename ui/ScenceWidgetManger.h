#pragma once
#include <memory>

#include "engine/math/Math.h"
#include "engine/object/Behaviour.h"

namespace engine {
class Material;
}

// Flips a shared track material between the two frames that sit side by side in its texture,
// every 0.2 s of game time; mirrored on reversed tracks.
class ScenceWidgetManger : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> material;
    engine::Vector2 tempVector2{0.0f, 0.0f};  // the offset last written
    engine::Vector2 Scale{1.0f, 1.0f};

    ScenceWidgetManger();
    void RepeatAnimation();

protected:
    void Start() override;
};
