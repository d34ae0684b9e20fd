#pragma once
#include "engine/object/Behaviour.h"

// Boot scene: goes straight to the main menu, without the loader scene.
class LoadIng : public engine::Behaviour {
protected:
    void Awake() override;
};
