/*
 * Drives one Bullet rigid body per component. Velocity setters write straight into Bullet, while
 * forces, torques and move targets only collect in fields. Changes to mass, centre of mass,
 * kinematic state or detection mode raise shapeDirty_ instead, so Bullet's mass properties stay as
 * they were until ApplyMassProps runs. Pose reads come from Bullet while inWorld_ holds and from
 * the transform otherwise.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Setters drop NaN or infinite input and keep the old value, since one such number would spread
// through the solver.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(float f) { return std::isfinite(f); }
// Bullet takes a mass of zero to mean immovable, so a dynamic body needs a floor above it.
constexpr float kMinMass = 1e-7f;
}  // namespace

Rigidbody::Rigidbody() {
    compound_ = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_.get(), btVector3(1, 1, 1));
    info.m_friction = 0.6f;
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserPointer(this);
    body_->setUserIndex(1);
    // Bullet's world gravity would otherwise reach the body whatever useGravity_ says.
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    body_->setDamping(0.0f, 0.0f);  // drag is ours, applied after the step
    // With zero thresholds and deactivation disabled, Bullet does not put a slow body to sleep by
    // itself; Sleep() does it explicitly.
    body_->setSleepingThresholds(0.0f, 0.0f);
    body_->forceActivationState(DISABLE_DEACTIVATION);
}

Rigidbody::~Rigidbody() { Unregister(); }

// The flag is cleared before the call, so removal followed by destruction unregisters once.
void Rigidbody::Unregister() {
    if (!registered_) return;
    registered_ = false;
    PhysicsWorld::Get().Unregister(*this);
}

void Rigidbody::OnActiveChanged(bool active) {
    if (active && !dying_ && !registered_) {
        registered_ = true;
        PhysicsWorld::Get().Register(*this);
    } else if (!active) {
        Unregister();
    }
}

void Rigidbody::OnRemove() { Unregister(); }

void Rigidbody::ApplyMassProps() {
    if (isKinematic_) {
        body_->setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        // Without child shapes the 2/5·m·r² of a solid ball with radius 1 is used: mass 2 gives
        // 0.8 on each axis.
        if (compound_->getNumChildShapes() > 0) compound_->calculateLocalInertia(mass_, inertia);
        else inertia = btVector3(1, 1, 1) * (0.4f * mass_);  // a body with no solid collider: a unit ball
        body_->setMassProps(mass_, inertia);
    }
    body_->setAngularFactor(freezeRotation_ ? 0.0f : 1.0f);
    // setMassProps changes only the local inertia; the world-space tensor stays stale until this
    // call.
    body_->updateInertiaTensor();
}

void Rigidbody::ApplyKinematicFlags() {
    int flags = body_->getCollisionFlags();
    if (isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    body_->setCollisionFlags(flags);
    // Speed left from the dynamic phase must not carry over into the kinematic one.
    if (isKinematic_) {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        body_->forceActivationState(DISABLE_DEACTIVATION);
    }
}

void Rigidbody::SetMass(float mass) {
    if (!Finite(mass)) return;
    // SetMass(0) and SetMass(-5) both store 1e-7.
    mass_ = std::max(mass, kMinMass);
    shapeDirty_ = true;
}

Vector3 Rigidbody::velocity() const { return FromBt(body_->getLinearVelocity()); }

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!Finite(v) || isKinematic_) return;
    body_->setLinearVelocity(ToBt(v));
    // Setting zero leaves a sleeping body asleep.
    if (v != Vector3(0.0f)) WakeUp();
}

Vector3 Rigidbody::angularVelocity() const { return FromBt(body_->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!Finite(w) || isKinematic_) return;
    Vector3 clamped = w;
    float speed = glm::length(w);
    // Scales the length and keeps the axis: with a limit of 7, (0, 14, 0) becomes (0, 7, 0).
    if (speed > maxAngularVelocity_ && speed > 0.0f) clamped *= maxAngularVelocity_ / speed;
    // The angular factor is zero while rotation is frozen, so the request then has no effect.
    body_->setAngularVelocity(ToBt(clamped) * body_->getAngularFactor());
    if (w != Vector3(0.0f)) WakeUp();
}

void Rigidbody::SetMaxAngularVelocity(float w) {
    if (Finite(w)) maxAngularVelocity_ = std::max(0.0f, w);
}

void Rigidbody::SetDrag(float drag) {
    if (Finite(drag)) drag_ = std::max(0.0f, drag);
}

void Rigidbody::SetAngularDrag(float drag) {
    if (Finite(drag)) angularDrag_ = std::max(0.0f, drag);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    WakeUp();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    shapeDirty_ = true;  // re-enters the world with the new mass and flags
    if (registered_) PhysicsWorld::Get().MarkStructureDirty();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    detection_ = mode;
    shapeDirty_ = true;
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    body_->setAngularFactor(freeze ? 0.0f : 1.0f);
    // The factor only blocks new angular changes; spin already present would go on without this.
    if (freeze) body_->setAngularVelocity(btVector3(0, 0, 0));
}

Vector3 Rigidbody::centerOfMass() const { return comSet_ ? comLocal_ : comBody_; }

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    if (!Finite(local)) return;
    comSet_ = true;
    comLocal_ = local;
    shapeDirty_ = true;
}

void Rigidbody::ResetCenterOfMass() {
    comSet_ = false;
    shapeDirty_ = true;
}

Vector3 Rigidbody::worldCenterOfMass() const { return position() + rotation() * centerOfMass(); }

Vector3 Rigidbody::position() const {
    if (!inWorld_) return transform().position();
    // Bullet's origin is the centre of mass, so the offset is taken back in body space. It uses
    // comBody_ because a newly set comLocal_ still waits behind shapeDirty_. With comBody_ (0, 1,
    // 0) and Bullet's origin at (5, 3, 0), an unrotated body is at (5, 2, 0).
    btTransform t = body_->getCenterOfMassTransform() * btTransform(btQuaternion::getIdentity(), -ToBt(comBody_));
    return FromBt(t.getOrigin());
}

Quaternion Rigidbody::rotation() const {
    if (!inWorld_) return transform().rotation();
    return FromBt(body_->getCenterOfMassTransform().getRotation());
}

// Only records the target, so a later call replaces an earlier one. Unlike AddForce, it also
// accepts kinematic bodies.
void Rigidbody::MovePosition(const Vector3& p) {
    if (!Finite(p)) return;
    movePosition_ = p;
    hasMoveTarget_ = true;
    WakeUp();
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) return;
    // A quaternion of almost no length has no direction to normalize.
    if (glm::length(q) < 1e-6f) return;
    moveRotation_ = glm::normalize(q);
    hasRotateTarget_ = true;
    WakeUp();
}

// Modes that ignore mass are multiplied by the mass at the time of the call, which cancels the
// later division. With mass 2, a VelocityChange of 3 adds an impulse of 6, worth 3 in speed.
void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
    if (!Finite(f) || isKinematic_) return;
    switch (mode) {
        case ForceMode::Force: force_ += f; break;
        case ForceMode::Acceleration: force_ += f * mass_; break;
        case ForceMode::Impulse: impulse_ += f; break;
        case ForceMode::VelocityChange: impulse_ += f * mass_; break;
    }
    WakeUp();
}

void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& p, ForceMode mode) {
    if (!Finite(f) || !Finite(p) || isKinematic_) return;
    AddForce(f, mode);
    // The lever arm runs from the centre of mass: an arm of (1, 0, 0) and a force of (0, 10, 0)
    // give a torque of (0, 0, 10).
    AddTorque(glm::cross(p - worldCenterOfMass(), f), mode);
}

void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
    if (!Finite(t) || isKinematic_) return;
    switch (mode) {
        case ForceMode::Force: torque_ += t; break;
        case ForceMode::Impulse: angularImpulse_ += t; break;
        // Whatever the inertia: turn the wanted angular change into the torque that gives it.
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Bullet keeps inertia per body axis, so the vector is turned into body space, scaled
            // and turned back. Unrotated with inertia (1, 2, 1), a change of (0, 3, 0) needs (0,
            // 6, 0).
            btVector3 inertia = body_->getLocalInertia();
            btMatrix3x3 basis(body_->getCenterOfMassTransform().getRotation());
            btVector3 local = basis.transpose() * ToBt(t);
            btVector3 scaled(local.x() * inertia.x(), local.y() * inertia.y(), local.z() * inertia.z());
            Vector3 world = FromBt(basis * scaled);
            if (mode == ForceMode::Acceleration) torque_ += world;
            else angularImpulse_ += world;
            break;
        }
    }
    WakeUp();
}

void Rigidbody::AddRelativeTorque(const Vector3& t, ForceMode mode) { AddTorque(rotation() * t, mode); }

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // Adds the spin's share: at rest with angular velocity (0, 0, 2), a point at offset (1, 0, 0)
    // moves at (0, 2, 0).
    return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

void Rigidbody::Sleep() {
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    // The plain setActivationState would be ignored here, as Bullet does not let it leave
    // DISABLE_DEACTIVATION.
    body_->forceActivationState(ISLAND_SLEEPING);
}

// Returns to the constructor's state rather than ACTIVE_TAG, which would let Bullet manage
// sleeping again.
void Rigidbody::WakeUp() {
    if (body_->getActivationState() != DISABLE_DEACTIVATION) body_->forceActivationState(DISABLE_DEACTIVATION);
}

bool Rigidbody::IsSleeping() const { return body_->getActivationState() == ISLAND_SLEEPING; }

}  // namespace engine
