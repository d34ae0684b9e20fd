#pragma once
#include <memory>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

// The nitro exhaust flame of a car: while on, the flame material steps through its atlas every
// 0.05 s; the car's "PlayAnimation" message replays the flame parts' animations.
class CarTrailFire : public engine::Behaviour {
public:
    int index = 0;  // 0..3, the next atlas step
    std::shared_ptr<engine::Material> animMaterial;
    std::vector<engine::Ref<engine::GameObject>> PartFire;

    CarTrailFire();

    void PlayAnimation();
    // One atlas step: offset (index x 0.5, 0.5 for odd index), then the next index.
    void TextureAnimation();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
