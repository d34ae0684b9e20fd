#pragma once
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;
class PhysicsWorld;

/// How the pose is smoothed between physics steps (kept for the renderer; the transform written
/// back after each step is always the stepped pose).
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };
/// Continuous modes sweep a sphere through fast motion instead of testing the end pose only.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic };
/// Force: newtons over the step; Acceleration: m/s^2 whatever the mass; Impulse: N s at once;
/// VelocityChange: m/s at once whatever the mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// A simulated body: the colliders on its object and on descendants without a body of their own
/// make up its shape. Forces added during a frame or a step act together at the next step.
class Rigidbody final : public Component {
public:
    using Interpolation = RigidbodyInterpolation;
    using ForceMode = engine::ForceMode;
    using CollisionDetectionMode = engine::CollisionDetectionMode;

    Rigidbody();
    ~Rigidbody() override;

    /// Kilograms; values that are not positive are kept to a small positive mass.
    float mass() const { return mass_; }
    void SetMass(float mass);
    /// World m/s.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    /// World rad/s.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    /// rad/s; the angular speed is clamped to it after every step (default 7).
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float w);
    /// Per second: after each step v *= 1 / (1 + drag * dt).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    /// Per second: after each step w *= 1 / (1 + angularDrag * dt).
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    /// A kinematic body follows its transform (or MovePosition) and pushes dynamic bodies.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    /// No rotation from contacts or torques.
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    /// Local to the object; by default the volume-weighted centre of the solid colliders.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    /// Back to the automatic centre of mass.
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    /// The body's pose (the object's pose as of the last step or teleport).
    Vector3 position() const;
    Quaternion rotation() const;
    /// Moves the body at the next step: a kinematic body sweeps there (pushing what is in the
    /// way), a dynamic one is placed there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// The force in the body's own axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// A force at a world point: also a torque about the centre of mass.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    /// World axes, N m (or the mode's unit).
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// Velocity of the body at a world point (linear plus angular part).
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    /// Stops the body until something wakes it (a force, a velocity, WakeUp).
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

protected:
    void OnActiveChanged(bool active) override;
    void OnRemove() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    void Unregister();
    void ApplyMassProps();
    void ApplyKinematicFlags();

    float mass_ = 1.0f;
    float maxAngularVelocity_ = 7.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    bool comSet_ = false;
    Vector3 comLocal_{0.0f};  // in the object's (unscaled) axes

    // Forces waiting for the next step (world axes).
    Vector3 force_{0.0f};
    Vector3 torque_{0.0f};
    Vector3 impulse_{0.0f};
    Vector3 angularImpulse_{0.0f};
    bool hasMoveTarget_ = false;
    bool hasRotateTarget_ = false;
    Vector3 movePosition_{0.0f};
    Quaternion moveRotation_{1.0f, 0.0f, 0.0f, 0.0f};

    // World-side state, kept by PhysicsWorld.
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> solids_;  // the compound's children, in order
    Vector3 comBody_{0.0f};           // centre of mass used by the Bullet body, object axes
    bool registered_ = false;
    bool inWorld_ = false;
    bool shapeDirty_ = true;
    unsigned lastPoseVersion_ = 0;
    Vector3 preStepVelocity_{0.0f};
};

}  // namespace engine
