#pragma once
#include <array>
#include <memory>
#include <random>
#include <vector>

#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/render/Material.h"

namespace engine {

/// One live particle, in world axes.
struct Particle {
    Vector3 position{0.0f};
    Vector3 velocity{0.0f};
    float size = 1.0f;
    float energy = 1.0f;       ///< Seconds left.
    float startEnergy = 1.0f;  ///< Seconds it was born with.
    Color color = Color::white;
};

/// Spawns particles while `emit` is on (a random rate between min and max emission per second),
/// or in bursts with Emit(). The simulation is engine code, so headless and window runs agree.
class ParticleEmitter final : public Component {
public:
    bool emit = true;
    float minSize = 0.1f, maxSize = 0.1f;
    /// Lifetime range in seconds.
    float minEnergy = 3.0f, maxEnergy = 3.0f;
    /// Particles per second.
    float minEmission = 50.0f, maxEmission = 100.0f;
    Vector3 worldVelocity{0.0f};
    /// In the object's axes.
    Vector3 localVelocity{0.0f};
    /// Each component a random -v..v added per particle.
    Vector3 rndVelocity{0.0f};
    /// Particles stay where they were born (true) or move with the object.
    bool useWorldSpace = true;
    bool enabled = true;

    /// Spawns a number of particles chosen between the emission bounds.
    void Emit();
    void Emit(int count);
    void ClearParticles() { particles_.clear(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Ages, moves and spawns particles for one frame of `dt` seconds (the render step calls it).
    void Simulate(float dt);
    /// The render step's call instead of Simulate while no frame is drawn: particles are only
    /// pixels, so they are dropped and none are spawned. An emitter that removes its object once
    /// its particles are gone keeps simulating, so the object goes when it would have.
    void Idle(float dt);
    /// Nothing to simulate or drop: no particles, none owed, never emitted.
    bool dormant() const { return particles_.empty() && !emit && !emittedAny_; }

protected:
    void OnAttach() override;
    void OnRemove() override;

private:
    float Range(float a, float b);
    std::vector<Particle> particles_;
    std::mt19937 rng_{12345u};
    float owed_ = 0.0f;  // fractional particles carried to the next frame
    bool emittedAny_ = false;
};

/// Changes the particles of the emitter on the same object over their life.
class ParticleAnimator final : public Component {
public:
    bool doesAnimateColor = true;
    /// Colour over life: entry 0 at birth, 4 at death.
    std::array<Color, 5> colorAnimation{Color::white, Color::white, Color::white, Color::white, Color::white};
    /// Size change per second.
    float sizeGrow = 0.0f;
    /// Acceleration in world axes.
    Vector3 force{0.0f};
    /// Each component a random -v..v acceleration.
    Vector3 rndForce{0.0f};
    /// Velocity kept per second (1 keeps all).
    float damping = 1.0f;
    /// Destroys the object once the emitter is off and every particle has died.
    bool autodestruct = false;
};

/// Draws the particles of the emitter on the same object as camera-facing squares.
class ParticleRenderer final : public Component {
public:
    std::shared_ptr<Material> material;
    bool enabled = true;
};

}  // namespace engine
