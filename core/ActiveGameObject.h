#pragma once
#include <memory>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace engine {
class Material;
}

// Switches on extra scene objects and gives a material the game's interface shader at start,
// except on a low-end device, which keeps both as the scene built them.
class ActiveGameObject : public engine::Behaviour {
public:
    // The shader `materials` takes.
    static constexpr const char* kShaderName = "Unlit/MyGameUI";

    std::vector<engine::Ref<engine::GameObject>> activeGameObject;  // scene data: switched on with their children
    std::shared_ptr<engine::Material> materials;                    // scene data: one material

protected:
    void Start() override;
};
