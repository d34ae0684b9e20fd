/*
 * Spawns particles, then ages, moves, recolours and removes them step by step. Simulate ages and
 * culls first, moves the survivors and spawns last, so new particles stay unmoved until the next
 * step. Settings from a ParticleAnimator on the same object are applied when there is one. Random
 * values come from one generator per emitter with a fixed seed, so adding or reordering draws
 * changes the particles that follow.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

float ParticleEmitter::Range(float a, float b) {
    if (b < a) std::swap(a, b);
    // The distribution excludes its upper bound; moving that one float up lets b itself occur and
    // keeps the interval non-empty when a equals b.
    return std::uniform_real_distribution<float>(a, std::nextafter(b, b + 1.0f))(rng_);
}

void ParticleEmitter::Emit() { Emit(static_cast<int>(std::lround(Range(minEmission, maxEmission)))); }

void ParticleEmitter::Emit(int count) {
    if (count <= 0) return;
    // Caps the emitter at 10000 live particles: with 9990 alive, a request for 50 adds 10.
    count = std::min(count, 10000 - particleCount());
    const Vector3 origin = transform().position();
    const Vector3 base = worldVelocity + transform().TransformDirection(localVelocity);
    const Color start = GetComponent<ParticleAnimator>() ? GetComponent<ParticleAnimator>()->colorAnimation[0] : Color::white;
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = useWorldSpace ? origin : Vector3(0.0f);
        p.velocity = base + Vector3(Range(-rndVelocity.x, rndVelocity.x), Range(-rndVelocity.y, rndVelocity.y),
                                    Range(-rndVelocity.z, rndVelocity.z));
        p.size = Range(minSize, maxSize);
        // The floor keeps startEnergy above zero, as Simulate divides by it.
        p.startEnergy = p.energy = std::max(Range(minEnergy, maxEnergy), 1e-4f);
        p.color = start;
        particles_.push_back(p);
    }
    emittedAny_ = true;
}

void ParticleEmitter::Simulate(float dt) {
    if (!gameObject().activeInHierarchy()) return;
    ParticleAnimator* anim = GetComponent<ParticleAnimator>();
    for (Particle& p : particles_) p.energy -= dt;
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.energy <= 0.0f; }),
                     particles_.end());
    for (Particle& p : particles_) {
        if (anim) {
            Vector3 acc = anim->force + Vector3(Range(-anim->rndForce.x, anim->rndForce.x),
                                                Range(-anim->rndForce.y, anim->rndForce.y),
                                                Range(-anim->rndForce.z, anim->rndForce.z));
            p.velocity += acc * dt;
            // Raising to dt makes the loss independent of step length: damping 0.25 gives a factor
            // of 0.5 over half a second, and two such steps give 0.25.
            if (anim->damping != 1.0f) p.velocity *= std::pow(std::clamp(anim->damping, 0.0f, 1.0f), dt);
            p.size = std::max(0.0f, p.size + p.size * anim->sizeGrow * dt);
            if (anim->doesAnimateColor) {
                float life = 1.0f - p.energy / p.startEnergy;  // 0 at birth .. 1 at death
                float f = std::clamp(life, 0.0f, 1.0f) * 4.0f;
                // Five colours make four spans. Life 0.625 gives f = 2.5, halfway between entries
                // 2 and 3; the cap keeps i + 1 within the array at life 1.
                int i = std::min(3, static_cast<int>(f));
                p.color = Color::Lerp(anim->colorAnimation[static_cast<std::size_t>(i)],
                                      anim->colorAnimation[static_cast<std::size_t>(i) + 1], f - static_cast<float>(i));
            }
        }
        p.position += p.velocity * dt;
    }
    if (emit && enabled && dt > 0.0f) {
        // At 10 per second and dt 0.25, 2.5 are owed: 2 spawn and 0.5 carries over, so the next
        // step spawns 3.
        owed_ += Range(minEmission, maxEmission) * dt;
        int n = static_cast<int>(owed_);
        owed_ -= static_cast<float>(n);
        Emit(n);
    }
    // emittedAny_ keeps an emitter that has not yet emitted from destroying its object.
    if (anim && anim->autodestruct && emittedAny_ && !emit && particles_.empty() && !destroyRequested()) Destroy(&gameObject());
}

void ParticleEmitter::Idle(float dt) {
    if (dormant()) return;  // Simulate would do nothing either
    if (const ParticleAnimator* anim = GetComponent<ParticleAnimator>(); anim && anim->autodestruct) {
        Simulate(dt);
        return;
    }
    // An inactive object keeps its particles, just as Simulate leaves them frozen.
    if (!particles_.empty() && gameObject().activeInHierarchy()) particles_.clear();
}

void ParticleEmitter::OnAttach() { detail::RenderListAdd(this); }
void ParticleEmitter::OnRemove() { detail::RenderListRemove(this); }

}  // namespace engine
