#pragma once
#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class Transform;

/// The nearest hit of a ray cast. The collider is a handle, so a hit kept in a field reads empty
/// once that collider is destroyed.
struct RaycastHit {
    Vector3 point{0.0f};
    /// Unit surface normal at the point, facing the ray's origin side.
    Vector3 normal{0.0f};
    /// From the ray's origin to the point.
    float distance = 0.0f;
    Ref<Collider> collider;
    /// The collider's body, or nullptr.
    Rigidbody* rigidbody() const;
    /// The body's transform when the collider has one, else the collider's own.
    Transform* transform() const;
};

/// Scene-wide physics settings and queries. Layer masks are bit masks of layers (1 << layer).
class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int AllLayers = ~0;
    /// Every layer but "Ignore Raycast" (2).
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);

    /// The nearest non-trigger collider on a layer in `layerMask` along the ray, within
    /// `maxDistance`; a zero direction or a negative distance hits nothing.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers);

    /// Colliders on layers a and b stop colliding and touching triggers (or start again).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    /// Default (0, -9.81, 0).
    static Vector3 gravity();
    static void SetGravity(const Vector3& g);

    /// Puts the physics step into the frame and starts from a fresh world with default settings
    /// (Application::Start calls it).
    static void Install();
    /// Starts a fresh dynamics world for the live bodies and forgets every contact silently; a
    /// scene build does this by itself.
    static void ResetWorld();
    /// Brings the world up to date with the scene now and steps it by `dt` (the frame calls it
    /// once per fixed step; tests and benchmarks may call it directly).
    static void Simulate(float dt);
};

}  // namespace engine
