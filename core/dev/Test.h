#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

// Developer scene script: shows a car, and on a tap prepares the recorded race and loads it.
class Test : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> t;

protected:
    void Start() override;
    void Update() override;
};
