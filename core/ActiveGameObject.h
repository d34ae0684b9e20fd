#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

// Switches on extra scene objects, except on a low-end device.
class ActiveGameObject : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> activeGameObject; // scene data

protected:
    void Start() override;
};
