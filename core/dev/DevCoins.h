#pragma once
#include "engine/object/Behaviour.h"

// Developer scene script: gives the player a large coin balance when the scene starts.
class DevCoins : public engine::Behaviour {
protected:
    void Start() override;
};
