#pragma once
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

namespace engine {
struct Collision;
}
class DestoryMyself;

// A fixed pool of short particle effects (collision sparks or tyre dust). The instances are made
// once when the car starts, far out of sight, and handed out while free; nothing is created or
// destroyed during a race. When every instance is busy the effect is skipped.
class ObjectPooling : public engine::Behaviour {
public:
    int maximumInstanceCount = 15;
    std::string ObjectPrefab;  // the effect template
    std::vector<engine::Ref<DestoryMyself>> objectPooling;
    engine::Vector3 stackPosition{-9999.0f, -9999.0f, -9999.0f};
    engine::Ref<DestoryMyself> tempDestory;  // the instance handed out last

    // Makes the instances under the pool object's parent, switched off.
    void Init();
    // The first free instance in pool order, or nullptr when all are in use.
    DestoryMyself* GetNextAvailiableInstance();
    // Sparks at each contact point against walls (layer 9) and cars (layer 10) from 62.5 km/h.
    void CollisionSpark(const engine::Collision& collision, float carSpeed);
    // A dust puff turned to `euler` at `position`, emitting 2 x slip to 4 x slip.
    void Dust(const engine::Vector3& position, float slip, const engine::Vector3& euler, bool isLeft);
    // A dust puff emitting 3 to 5; `slip` has no effect.
    void Dust(const engine::Vector3& position, float slip, const engine::Vector3& euler);
};
