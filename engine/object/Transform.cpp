/*
 * Stores each pose relative to the parent and works out world values by walking up the parent
 * links, so moving a parent needs no writes to its children. World setters convert their input
 * through the parent's inverse into the same local fields the local setters write. Writes take a
 * fresh stamp from one shared clock, and the cached world matrix is rebuilt when the newest stamp
 * on the way to the root has changed. Code that writes a local field directly must therefore stamp
 * it too.
 */
#include "engine/object/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/GameObject.h"
#include "engine/runtime/World.h"

namespace engine {

namespace {
const Vector3 kForward(0, 0, 1);
const Vector3 kRight(1, 0, 0);
const Vector3 kUp(0, 1, 0);
}  // namespace

void Transform::Touch() {
    ++poseVersion_;
    stamp_ = ++clock_;
}

// A write to a parent does not touch its children, so the newest stamp up the chain counts: own 5
// and parent 9 give 9, and a later write here at 10 gives 10.
unsigned long long Transform::changeStamp() const {
    unsigned long long latest = stamp_;
    for (const Transform* t = parent_; t; t = t->parent_) latest = std::max(latest, t->stamp_);
    return latest;
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Touch();
}

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const Quaternion& q) {
    Quaternion n = glm::normalize(q);
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalising
    // again keeps rounding errors out of the stored quaternion's length.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * n) : n;
    Touch();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    Touch();
}

Vector3 Transform::eulerAngles() const { return Quat::EulerAngles(rotation()); }
void Transform::SetEulerAngles(const Vector3& e) { SetRotation(Quat::Euler(e)); }
Vector3 Transform::localEulerAngles() const { return Quat::EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quat::Euler(e)); }

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Touch();
}

Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

Vector3 Transform::forward() const { return rotation() * kForward; }
Vector3 Transform::right() const { return rotation() * kRight; }
Vector3 Transform::up() const { return rotation() * kUp; }

void Transform::SetForward(const Vector3& direction) {
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(Quat::LookRotation(direction, kUp));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    // Scale first, then rotate, then move: with scale 2 and position (1, 0, 0), unrotated, the
    // point (3, 0, 0) lands at (7, 0, 0) in the parent.
    Vector3 local = localPosition_ + localRotation_ * (localScale_ * p);
    return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes TransformPoint from the outside in: the recursion first brings the point into the
// parent's space, then position, rotation and scale are taken off in that order.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    // A zero scale flattens that axis and cannot be undone, so the result there is 0 instead of an
    // infinity.
    auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

Vector3 Transform::TransformVector(const Vector3& v) const { return TransformPoint(v) - TransformPoint(Vector3(0)); }

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return InverseTransformPoint(v) - InverseTransformPoint(Vector3(0));
}

Matrix4x4 Transform::localToWorldMatrix() const {
    const unsigned long long stamp = changeStamp();
    // A new transform has stamp 0 while worldStamp_ starts at its largest value, so the first call
    // does not match and builds the matrix.
    if (stamp == worldStamp_) return world_;
    // T * R * S written out: the same numbers as the three products, without them.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    Matrix4x4 local(Vector4(r[0] * localScale_.x, 0.0f), Vector4(r[1] * localScale_.y, 0.0f),
                    Vector4(r[2] * localScale_.z, 0.0f), Vector4(localPosition_, 1.0f));
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldStamp_ = stamp;
    return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Transform::Translate(const Vector3& v, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(v) : v));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion q = Quat::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    if (glm::dot(axis, axis) < 1e-12f) return;
    Quaternion q = Quat::AngleAxis(degrees, axis);
    // The offset from the pivot is turned, not the position itself: from (2, 0, 0), half a turn
    // about y through (1, 0, 0) ends at (0, 0, 0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(Quat::LookRotation(d, worldUp));
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    ++GameObject::activityEpoch_;
    stamp_ = ++clock_;  // the world pose may change with the parent gone
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a loop
    // Read before the links change, since these values come through the old parent.
    Vector3 pos = position();
    Quaternion rot = rotation();
    Vector3 scale = lossyScale();
    DetachFromParent();
    parent_ = parent;
    ++GameObject::activityEpoch_;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        // The setters convert through the new parent, so they must run after parent_ is set.
        SetPosition(pos);
        SetRotation(rot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.0f);
        // World scale 2 under a parent scale of 4 gives a local 0.5; under a zero parent scale the
        // world value is stored as it is.
        auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : v; };
        localScale_ = {safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)};
    }
    // Also covers the scale written straight to the field, and the case where the local pose is
    // kept but the parent changed.
    Touch();
    World::Get().RefreshActive(gameObject());
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Takes the first child that matches each part and does not go back to try a namesake. Empty parts
// are skipped, so "/a//b" finds the same as "a/b", and a path with no parts gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetWorldPoseSilently(const Vector3& p, const Quaternion& q) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
    // Only the stamp moves: the cached matrix must refresh, but poseVersion_ must not, or physics
    // would take its own write-back for a teleport.
    stamp_ = ++clock_;
}

}  // namespace engine
