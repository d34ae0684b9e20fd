#pragma once
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"

namespace engine {

enum class Space { World, Self };

/// Position, rotation and scale of a game object, and its place in the hierarchy.
/// Axes: x right, y up, z forward (left-handed); angles in degrees, Euler order z, x, y.
class Transform final : public Component {
public:
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    /// World rotation angles, each read back in [0, 360).
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& e);
    /// Local rotation angles, each read back in [0, 360).
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& e);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    /// The world scale, ignoring any rotation between the levels.
    Vector3 lossyScale() const;

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    /// Turns the object so its forward axis points along `direction` (world up kept as up).
    void SetForward(const Vector3& direction);

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    /// Rotation only, no scale.
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    /// Rotation and scale, no translation.
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    void Translate(const Vector3& v, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    /// Rotates the object about a world axis through a world point.
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    /// Points forward at `target` with `worldUp` as up; a zero direction leaves the rotation.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3(0, 1, 0));

    Transform* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world pose is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// A child by name, or a path "a/b" below this one; inactive children are found too.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;

    /// Grows whenever a script writes the pose; physics uses it to spot teleports.
    unsigned poseVersion() const { return poseVersion_; }
    /// Writes the world pose without marking it as a script's write (physics write-back).
    void SetWorldPoseSilently(const Vector3& p, const Quaternion& q);
    /// When the world pose or scale last may have changed, by a write to this transform or to
    /// any parent, silent writes included: equal stamps mean an unchanged pose.
    unsigned long long changeStamp() const;

private:
    friend class GameObject;
    friend class World;
    void Touch();
    void DetachFromParent();

    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    unsigned poseVersion_ = 0;
    unsigned long long stamp_ = 0;
    // The world matrix as of the change stamp it was made at; a newer stamp remakes it.
    mutable Matrix4x4 world_{1.0f};
    mutable unsigned long long worldStamp_ = ~0ull;
    static inline unsigned long long clock_ = 0;  // one clock for all, so a newer write has a bigger stamp
};

}  // namespace engine
