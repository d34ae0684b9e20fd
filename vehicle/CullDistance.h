#pragma once
#include "engine/object/Behaviour.h"

// On a camera: the road, walls and cars are culled beyond 1000 m and layer 21 beyond 600 m; the
// other layers reach the far plane. Distances are measured from the lens in every direction.
class CullDistance : public engine::Behaviour {
protected:
    void Start() override;
};
