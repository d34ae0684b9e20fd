#pragma once
#include "engine/math/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

// Developer scene script: pins its object to a fixed viewport point of the interface camera.
class ThirdDTest : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> cameraObj;
    engine::Vector3 position{0.0f};

protected:
    void Start() override;
    void Update() override;
};
