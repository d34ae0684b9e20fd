#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit::transform() const {
    if (!collider) return nullptr;
    if (Rigidbody* body = collider->attachedRigidbody()) return &body->transform();
    return &collider->transform();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, &hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, nullptr);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    auto& w = PhysicsWorld::Get();
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (ignore) {
        w.ignoreMatrix[a] |= 1u << b;
        w.ignoreMatrix[b] |= 1u << a;
    } else {
        w.ignoreMatrix[a] &= ~(1u << b);
        w.ignoreMatrix[b] &= ~(1u << a);
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !PhysicsWorld::Get().LayersCollide(a, b);
}

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity; }

void Physics::SetGravity(const Vector3& g) {
    if (std::isfinite(g.x) && std::isfinite(g.y) && std::isfinite(g.z)) PhysicsWorld::Get().gravity = g;
}

void Physics::Install() {
    PhysicsWorld::Get().ResetSettings();
    PhysicsWorld::Get().Reset();
    Application::hooks().physicsStep = [](float dt) { PhysicsWorld::Get().Step(dt); };
}

void Physics::ResetWorld() { PhysicsWorld::Get().Reset(); }

void Physics::Simulate(float dt) { PhysicsWorld::Get().Step(dt); }

// ---- ray casts ----

namespace {
struct NearestHit final : btCollisionWorld::RayResultCallback {
    int layerMask;
    const PhysicsWorld& world;
    Collider* collider = nullptr;
    btVector3 normal;
    float fraction = 1.0f;

    NearestHit(int mask, const PhysicsWorld& w) : layerMask(mask), world(w) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object && object->getUserIndex() != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // Only a body's compound has child indices; a mesh's index is its triangle.
        if (r.m_collisionObject->getUserIndex() != 1) index = -1;
        Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, index);
        if (!c || c->isTrigger() || (layerMask & (1 << c->gameObject().layer())) == 0) return m_closestHitFraction;
        if (r.m_hitFraction >= fraction) return m_closestHitFraction;
        fraction = r.m_hitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           RaycastHit* hit) {
    if (hit) *hit = RaycastHit{};
    float len = glm::length(direction);
    if (!Finite(origin) || !Finite(direction) || !(len > 1e-12f) || std::isnan(maxDistance) || maxDistance < 0.0f)
        return false;
    if (structureDirty_ || seenLoadCount_ != SceneManager::loadCount()) SyncScene();
    Vector3 dir = direction / len;
    // An endless ray stops just past the far corner of everything in the world.
    btVector3 mn, mx;
    broadphase_->getBroadphaseAabb(mn, mx);
    float reach = 0.0f;
    for (int i = 0; i < 8; ++i) {
        Vector3 corner((i & 1) ? mx.x() : mn.x(), (i & 2) ? mx.y() : mn.y(), (i & 4) ? mx.z() : mn.z());
        reach = std::max(reach, glm::length(corner - origin));
    }
    float distance = std::min(maxDistance, reach + 1.0f);
    if (!(distance > 0.0f)) return false;
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + dir * distance);
    NearestHit cb(layerMask, *this);
    world_->rayTest(from, to, cb);
    if (!cb.collider) return false;
    if (hit) {
        hit->distance = cb.fraction * distance;
        hit->point = origin + dir * hit->distance;
        hit->normal = glm::normalize(FromBt(cb.normal));
        hit->collider = cb.collider;
    }
    return true;
}

}  // namespace engine
