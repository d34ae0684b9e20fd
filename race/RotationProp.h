#pragma once
#include "engine/object/Behaviour.h"

// Turns a track's props about when the track is driven in its normal direction, so that signs
// and arrows built for the reversed direction face the cars.
class RotationProp : public engine::Behaviour {
protected:
    void Start() override;
};
