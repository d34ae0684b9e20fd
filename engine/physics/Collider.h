#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"

class btCollisionObject;
class btCollisionShape;
class btTriangleIndexVertexArray;
struct btTriangleInfoMap;

namespace engine {

class Rigidbody;
class PhysicsWorld;

/// How two materials' values combine; when the two differ, Maximum beats Multiply beats Minimum
/// beats Average.
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

/// Surface response of a collider. The solver uses one friction value per contact: the combined
/// dynamicFriction (staticFriction is kept for the scene data but not simulated separately).
struct PhysicMaterial {
    using Combine = PhysicMaterialCombine;
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    /// 0 no bounce .. 1 fully elastic.
    float bounciness = 0.0f;
    Combine frictionCombine = Combine::Average;
    Combine bounceCombine = Combine::Average;
};

/// Base of the colliders. A collider on an object (or a descendant) of a Rigidbody is part of that
/// body; one with no Rigidbody above it is static. Triggers report contacts but never push.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// A disabled collider takes no part in the simulation, ray casts or contacts.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    const PhysicMaterial& material() const { return material_; }
    void SetMaterial(const PhysicMaterial& material);
    /// World AABB; an empty box at the object's position when disabled or inactive.
    Bounds bounds() const;
    /// The body this collider is part of, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;

protected:
    Collider();
    void OnActiveChanged(bool active) override;
    void OnRemove() override;
    /// The geometry changed: the world rebuilds the shape at its next sync.
    void MarkShapeDirty();
    /// Leaves the world and drops the Bullet shape (before data the shape reads changes).
    void ReleaseShape();
    /// Joins the world again if the collider is active and enabled.
    void UpdateRegistration();

    /// Builds the shape for the given world scale; `offset` receives the shape's centre in the
    /// object's local (unscaled) axes.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, Vector3& offset) const = 0;
    /// World AABB of the enabled collider.
    virtual Bounds ComputeBounds() const = 0;
    /// Static-only shapes (triangle meshes) are never put into a moving body.
    virtual bool staticOnly() const { return false; }
    /// Volume in world units, used to place an automatic centre of mass.
    virtual float Volume(const Vector3& scale) const = 0;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    bool isTrigger_ = false;
    bool enabled_ = true;
    bool active_ = false;  // its object is active in the hierarchy
    bool registered_ = false;
    PhysicMaterial material_;

    // World-side state, kept by PhysicsWorld.
    std::unique_ptr<btCollisionShape> shape_;
    Vector3 shapeScale_{0.0f};
    Vector3 shapeOffset_{0.0f};
    bool shapeDirty_ = true;
    std::unique_ptr<btCollisionObject> object_;  // own object: static colliders and triggers
    bool objectInWorld_ = false;
    bool boxFresh_ = false;  // Bullet's box for the object was made from its present pose and shape
    unsigned long long syncedStamp_ = 0;  // the transform's change stamp when the object last took its pose
    Rigidbody* owner_ = nullptr;  // the body this collider was last assigned to
    int layerCache_ = 0;
};

/// A box of `size` around `center`, in the object's local axes (scaled by the object's scale).
class BoxCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    Vector3 size() const { return size_; }
    /// Negative sizes count as their absolute value.
    void SetSize(const Vector3& s);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, Vector3& offset) const override;
    Bounds ComputeBounds() const override;
    float Volume(const Vector3& scale) const override;

private:
    Vector3 center_{0.0f};
    Vector3 size_{1.0f};
};

/// A sphere of `radius` (scaled by the largest axis of the object's scale).
class SphereCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    /// Negative radii count as their absolute value.
    void SetRadius(float r);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, Vector3& offset) const override;
    Bounds ComputeBounds() const override;
    float Volume(const Vector3& scale) const override;

private:
    Vector3 center_{0.0f};
    float radius_ = 0.5f;
};

/// A static, non-convex triangle mesh (the track's ground and walls). Under a Rigidbody it is
/// ignored with a warning: only static meshes are supported.
class MeshCollider final : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;
    /// Vertices in the object's local axes; three indices per triangle. Triangles with an index
    /// out of range, a NaN corner or no area are dropped with one warning.
    void SetMesh(const std::vector<Vector3>& vertices, const std::vector<int>& triangles);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, Vector3& offset) const override;
    Bounds ComputeBounds() const override;
    bool staticOnly() const override { return true; }
    float Volume(const Vector3& scale) const override { return 0.0f; }

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    std::vector<float> packedVertices_;  // what Bullet reads
    std::vector<std::uint8_t> features_;  // per triangle: the edges and corners a box can catch on
    mutable std::unique_ptr<btTriangleIndexVertexArray> meshData_;
    // Which triangle edges are inner ones, so contacts sliding over them are not knocked upwards.
    mutable std::unique_ptr<btTriangleInfoMap> edgeInfo_;
};

}  // namespace engine
