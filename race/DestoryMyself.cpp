/*
 * Runs a reusable effect for a limited time: Initialize restarts the emitter and notes the game
 * time, and Update turns emission, behaviour and object off once destoryTime has passed. Nothing
 * is destroyed, so the same instance can be started again.
 */
#include "race/DestoryMyself.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/runtime/Time.h"

void DestoryMyself::Awake() { particleAnimator = GetComponent<engine::ParticleAnimator>(); }

engine::ParticleEmitter* DestoryMyself::Emitter() { return GetComponent<engine::ParticleEmitter>(); }

void DestoryMyself::Initialize(const engine::Vector3& position, float minEmission, float maxEmission) {
    transform().SetPosition(position);
    if (engine::ParticleEmitter* emitter = Emitter()) {
        emitter->ClearParticles();
        emitter->emit = true;
        emitter->minEmission = minEmission;
        emitter->maxEmission = maxEmission;
    }
    startTime = engine::Time::time();
    SetEnabled(true);
    gameObject().SetActive(true);
}

void DestoryMyself::Initialize(const engine::Vector3& position, float minEmission, float maxEmission, bool isLeft) {
    gameObject().SetActive(true);
    Initialize(position, minEmission, maxEmission);
    if (!isLeft) return;
    // The reference is still empty if Awake has not filled it, so it is looked up once more before
    // the force is touched.
    if (!particleAnimator) particleAnimator = GetComponent<engine::ParticleAnimator>();
    if (!particleAnimator) return;
    engine::Vector3& force = particleAnimator->force;
    force = engine::Vector3(force.x, -force.y, force.z);
    tempVector3 = force;
}

void DestoryMyself::Update() {
    // With destoryTime at 0.5, an effect started at 10.0 still runs at 10.5 and ends on the first
    // update after that.
    if (engine::Time::time() - startTime <= destoryTime) return;
    SetEnabled(false);
    if (engine::ParticleEmitter* emitter = Emitter()) emitter->emit = false;
    gameObject().SetActive(false);
}
