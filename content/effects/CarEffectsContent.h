#pragma once

namespace engine {
class GameObject;
}
class CarControl;

// Where a car's effects sit, in the car's own axes (metres; the origin is the body's centre).
struct CarEffectsLayout {
    float halfWidth = 0.9f;
    float halfLength = 2.1f;
    float bottom = -0.6f;  // the road under the car
    float top = 0.6f;      // the roof
};

// The skid-mark object of a track scene (one per scene; every car finds it by its type).
engine::GameObject& BuildSkidmarks(engine::GameObject* parent = nullptr);

// The burst where a pickup was taken: an emitter the race places and runs for a second.
engine::GameObject& BuildPickupBurst(engine::GameObject* parent = nullptr);

// Builds the effect objects of a car template and wires them into its CarControl: the two
// nitro trails, the exhaust flame with its parts, the shadow, the rank plate with the rank
// textures (a plate the template placed is kept), and the spark and dust pools. A body renderer
// is taken from the car's own meshes when the template set none.
void DressCarEffects(engine::GameObject& car, CarControl& control, const CarEffectsLayout& layout = {});
