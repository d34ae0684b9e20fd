#pragma once
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One point of a solid contact, as seen by the receiving object.
struct ContactPoint {
    /// World point between the two surfaces.
    Vector3 point{0.0f};
    /// Unit normal pointing from the other collider towards this one.
    Vector3 normal{0.0f};
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// A solid contact handed to OnCollisionEnter/Stay/Exit; every pointer names the OTHER side and
/// is valid only during the call.
struct Collision {
    Collider* collider = nullptr;
    /// The other rigid body's object when it has one, else the other collider's object.
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    /// Empty on exit.
    std::vector<ContactPoint> contacts;
    /// Other body's velocity minus this body's, taken before the step that found the contact.
    Vector3 relativeVelocity{0.0f};
};

}  // namespace engine
