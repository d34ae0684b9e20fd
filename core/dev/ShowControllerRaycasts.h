#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

class CarControl;

// Developer scene data: a computer car and its front wheels to inspect; no operations.
class ShowControllerRaycasts : public engine::Behaviour {
public:
    bool show = false;
    engine::Ref<CarControl> aiDriverController;
    engine::Ref<engine::GameObject> flWheel;
    engine::Ref<engine::GameObject> frWheel;
};
