/*
 * Turns component state (active, enabled, trigger, sizes, mesh data) into Bullet shapes and into
 * membership of the physics world. Activation, removal and enabling go through UpdateRegistration,
 * which calls Register or Unregister only when the wanted state differs from registered_. Geometry
 * setters just mark the shape dirty, and the subclasses' BuildShape makes the new one from the
 * current fields and a world scale. Mesh data is the exception: Bullet reads it in place, so the
 * shape has to be released before the arrays change.
 */
#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxMeshCollision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Debug.h"

namespace engine {

namespace {
Vector3 Abs(const Vector3& v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// ---- Collider ----

Collider::Collider() = default;

Collider::~Collider() {
    if (registered_) PhysicsWorld::Get().Unregister(*this);
}

void Collider::UpdateRegistration() {
    bool want = active_ && enabled_ && !dying_;
    // Calls that change nothing stop here, so Register and Unregister stay paired however often
    // the flags are set.
    if (want == registered_) return;
    registered_ = want;
    if (want) PhysicsWorld::Get().Register(*this);
    else PhysicsWorld::Get().Unregister(*this);
}

void Collider::OnActiveChanged(bool active) {
    active_ = active;
    UpdateRegistration();
}

void Collider::OnRemove() {
    active_ = false;
    UpdateRegistration();
}

void Collider::SetEnabled(bool enabled) {
    enabled_ = enabled;
    UpdateRegistration();
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (registered_) {
        // Trigger and solid colliders live in different Bullet objects: re-enter the world.
        PhysicsWorld::Get().Unregister(*this);
        PhysicsWorld::Get().Register(*this);
    }
}

void Collider::SetMaterial(const PhysicMaterial& material) {
    material_ = material;
    if (owner_) owner_->shapeDirty_ = true;  // the body's own friction follows its first collider
}

void Collider::MarkShapeDirty() {
    // Set outside the world too, so an edit made while disabled is not lost; only a registered
    // collider has to tell the world.
    shapeDirty_ = true;
    if (registered_) PhysicsWorld::Get().MarkStructureDirty();
}

void Collider::ReleaseShape() {
    if (registered_) {
        PhysicsWorld::Get().Unregister(*this);
        // Cleared by hand because active_ and enabled_ may still ask for membership: a later
        // UpdateRegistration then sees a difference and registers again.
        registered_ = false;
    }
    // The Bullet object holds a plain pointer to the shape, so it is cleared before the shape is
    // freed.
    if (object_) object_->setCollisionShape(nullptr);
    shape_.reset();
    shapeDirty_ = true;
}

Bounds Collider::bounds() const {
    if (!registered_) return Bounds(transform().position(), Vector3(0.0f));
    return ComputeBounds();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!registered_) return nullptr;
    // The nearest registered body wins, starting with this object; an unregistered one is passed
    // over and the walk goes on upwards.
    for (Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* body = t->gameObject().GetComponent<Rigidbody>(); body && body->registered_) return body;
    return nullptr;
}

// ---- BoxCollider ----

void BoxCollider::SetCenter(const Vector3& c) {
    if (!Finite(c)) return;
    center_ = c;
    MarkShapeDirty();
}

void BoxCollider::SetSize(const Vector3& s) {
    if (!Finite(s)) return;
    size_ = Abs(s);
    MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale, Vector3& offset) const {
    offset = center_ * scale;
    // The floor keeps flat boxes from having a zero half extent: size (2, 0, 4) at scale 1 gives
    // (1, 0.001, 2).
    Vector3 half = glm::max(size_ * Abs(scale) * 0.5f, Vector3(0.001f));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet keeps the margin inside the box; thin boxes need a thinner one.
    box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    return box;
}

Bounds BoxCollider::ComputeBounds() const {
    const Transform& t = transform();
    Vector3 half = size_ * Abs(t.lossyScale()) * 0.5f;
    glm::mat3 r = glm::mat3_cast(t.rotation());
    // The columns of r are the box's axes in world space, so each world extent sums what the three
    // half sizes add to it. Half sizes (2, 0.5, 1) turned 90 degrees about y give (1, 0.5, 2).
    Vector3 ext = Abs(r[0]) * half.x + Abs(r[1]) * half.y + Abs(r[2]) * half.z;
    return Bounds(t.TransformPoint(center_), ext * 2.0f);
}

float BoxCollider::Volume(const Vector3& scale) const {
    Vector3 s = size_ * Abs(scale);
    return s.x * s.y * s.z;
}

// ---- SphereCollider ----

void SphereCollider::SetCenter(const Vector3& c) {
    if (!Finite(c)) return;
    center_ = c;
    MarkShapeDirty();
}

void SphereCollider::SetRadius(float r) {
    if (!std::isfinite(r)) return;
    radius_ = std::abs(r);
    MarkShapeDirty();
}

namespace {
// Signs are ignored, so a mirrored object keeps a positive radius: scale (1, -3, 2) gives 3, and
// radius 0.5 becomes 1.5.
float MaxAxis(const Vector3& s) { return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}); }
}  // namespace

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale, Vector3& offset) const {
    offset = center_ * scale;
    return std::make_unique<btSphereShape>(std::max(0.001f, radius_ * MaxAxis(scale)));
}

Bounds SphereCollider::ComputeBounds() const {
    const Transform& t = transform();
    float r = radius_ * MaxAxis(t.lossyScale());
    return Bounds(t.TransformPoint(center_), Vector3(r * 2.0f));
}

float SphereCollider::Volume(const Vector3& scale) const {
    float r = radius_ * MaxAxis(scale);
    return 4.0f / 3.0f * Mathf::PI * r * r * r;
}

// ---- MeshCollider ----

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() {
    // The shape reads the mesh data: it must go first.
    ReleaseShape();
}

void MeshCollider::SetMesh(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
    int dropped = 0;
    std::vector<int> kept;
    kept.reserve(triangles.size());
    const int n = static_cast<int>(vertices.size());
    // Leftover indices count as one bad triangle: 7 indices give two triangles and one drop.
    if (triangles.size() % 3 != 0) ++dropped;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        bool inRange = a >= 0 && a < n && b >= 0 && b < n && c >= 0 && c < n;
        // The range test comes first because the tests after it index vertices. The cross
        // product's length is twice the area, so repeated or collinear corners fail it.
        if (!inRange || !Finite(vertices[a]) || !Finite(vertices[b]) || !Finite(vertices[c]) ||
            glm::length(glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a])) < 1e-12f) {
            ++dropped;
            continue;
        }
        kept.insert(kept.end(), {a, b, c});
    }
    if (dropped > 0)
        Debug::LogWarning("[physics] mesh collider on '" + gameObject().name() + "': dropped " +
                          std::to_string(dropped) + " bad triangle(s)");
    // Bullet reads these arrays in place, so the old shape goes before they change.
    ReleaseShape();
    meshData_.reset();
    // Every vertex is kept, even unused or non-finite ones, so the kept indices still point at the
    // right corners.
    vertices_ = vertices;
    triangles_ = std::move(kept);
    packedVertices_.clear();
    for (const Vector3& v : vertices_) packedVertices_.insert(packedVertices_.end(), {v.x, v.y, v.z});
    features_ = FindMeshFeatures(vertices_, triangles_);
    // ReleaseShape left the collider unregistered; this puts it back if it is active and enabled.
    UpdateRegistration();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale, Vector3& offset) const {
    offset = Vector3(0.0f);
    if (triangles_.empty()) return nullptr;
    meshData_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangles_.size() / 3), const_cast<int*>(triangles_.data()), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(vertices_.size()), const_cast<float*>(packedVertices_.data()), 3 * static_cast<int>(sizeof(float)));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(meshData_.get(), true);
    // The vertices stay in local axes and the scale is applied here, which is why offset is zero.
    // It precedes the edge info, which is worked out from the scaled triangles.
    shape->setLocalScaling(ToBt(scale));
    shape->setUserPointer(const_cast<std::vector<std::uint8_t>*>(&features_));
    edgeInfo_ = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(shape.get(), edgeInfo_.get());
    return shape;
}

Bounds MeshCollider::ComputeBounds() const {
    const Transform& t = transform();
    if (triangles_.empty()) return Bounds(t.position(), Vector3(0.0f));
    // Starts from a corner in use, not from vertices_[0], which may belong to no triangle and even
    // be NaN.
    Bounds b(t.TransformPoint(vertices_[static_cast<size_t>(triangles_[0])]), Vector3(0.0f));
    for (int i : triangles_) b.Encapsulate(t.TransformPoint(vertices_[static_cast<size_t>(i)]));
    return b;
}

}  // namespace engine
