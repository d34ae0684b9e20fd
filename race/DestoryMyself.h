#pragma once
#include "engine/math/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

namespace engine {
class ParticleAnimator;
class ParticleEmitter;
}  // namespace engine

// On each pooled effect instance (with a particle emitter and animator): plays the effect for
// destoryTime seconds, then switches itself and its object off, which frees it for the pool.
class DestoryMyself : public engine::Behaviour {
public:
    float destoryTime = 0.5f;
    float startTime = 0;  // game time when the effect started
    engine::Ref<engine::ParticleAnimator> particleAnimator;
    engine::Vector3 tempVector3{0.0f};  // the last force set; never read

    // Spark start: moves to `position`, clears the particles, emits at the given rates and
    // switches the behaviour, then the object, on.
    void Initialize(const engine::Vector3& position, float minEmission, float maxEmission);
    // Dust start: the object on first, then the same; with isLeft the y of the animator's force is
    // negated (and stays so, so every such start flips it once more).
    void Initialize(const engine::Vector3& position, float minEmission, float maxEmission, bool isLeft);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::ParticleEmitter* Emitter();
};
