/*
 * Passes the static physics calls on to the single PhysicsWorld and implements its ray cast.
 * Raycast checks the input, brings the world up to date with the scene and cuts the ray to a
 * finite segment, which the broadphase then walks. For each object it meets, ExactRay picks a test
 * by shape, and accepted hits land in NearestHit. The two share m_closestHitFraction, which
 * shrinks with each nearer hit and lets later candidates be dropped early. Hits are fractions of
 * the cut segment until Raycast turns the winner into a distance.
 */
#include "engine/physics/Physics.h"


#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/physics/MeshQuery.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Assert.h"
#include "engine/runtime/Scene.h"

namespace engine {

// Looked up when called, not stored with the hit, so the answer follows the collider's present
// body.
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
    // A null hit asks only whether something was struck.
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, nullptr);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    auto& w = PhysicsWorld::Get();
    TORVANE_ASSERT(a >= 0 && a <= 31 && b >= 0 && b <= 31);  // layers are the game's own constants
    // Repeats the asserted range so that a bad layer changes nothing if execution gets past the
    // assertion; shifting 1u by 32 or more is undefined.
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (ignore) {
        // Both rows change together, so the matrix stays symmetric: layers 3 and 5 set bit 5 in
        // row 3 and bit 3 in row 5.
        w.ignoreMatrix[a] |= 1u << b;
        w.ignoreMatrix[b] |= 1u << a;
    } else {
        w.ignoreMatrix[a] &= ~(1u << b);
        w.ignoreMatrix[b] &= ~(1u << a);
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    TORVANE_ASSERT(a >= 0 && a <= 31 && b >= 0 && b <= 31);
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !PhysicsWorld::Get().LayersCollide(a, b);
}

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity; }

void Physics::SetGravity(const Vector3& g) {
    // A gravity with a NaN or infinite component is dropped and the previous one stays.
    if (std::isfinite(g.x) && std::isfinite(g.y) && std::isfinite(g.z)) PhysicsWorld::Get().gravity = g;
}

void Physics::Install() {
    PhysicsWorld::Get().ResetSettings();
    PhysicsWorld::Get().Reset();
    // The hook is assigned, not added to a list, so a second Install does not make the world step
    // twice.
    Application::hooks().physicsStep = [](float dt) { PhysicsWorld::Get().Step(dt); };
}

// Unlike Install, this does not call ResetSettings.
void Physics::ResetWorld() { PhysicsWorld::Get().Reset(); }

void Physics::Simulate(float dt) { PhysicsWorld::Get().Step(dt); }

// ---- ray casts ----

namespace {
// Keeps the nearest accepted hit. The fraction starts at 1 and a hit must be strictly smaller, so
// one exactly at the segment's end is refused, and of two equal hits the first reported stays.
struct NearestHit final : btCollisionWorld::RayResultCallback {
    int layerMask;
    const PhysicsWorld& world;
    Collider* collider = nullptr;
    btVector3 normal;
    float fraction = 1.0f;

    NearestHit(int mask, const PhysicsWorld& w) : layerMask(mask), world(w) {}

    // Replaces Bullet's group and mask filter. Layers are left to the per-collider checks, because
    // one body's compound can hold several colliders.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object && object->getUserIndex() != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // Only a body's compound has child indices; a mesh's index is its triangle.
        if (r.m_collisionObject->getUserIndex() != 1) index = -1;
        Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, index);
        // Returning the unchanged fraction for a refused hit keeps the search open behind it, so a
        // trigger in front does not hide a wall.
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

// Walks the broadphase along the ray and tests boxes and spheres exactly. Bullet's own
// ray-versus-convex casts drift by decimetres, or miss, on large boxes (a wide ground slab), which
// wheel rays cannot live with; other shapes (triangle meshes) keep Bullet's exact tests.
class ExactRay final : public btBroadphaseRayCallback {
public:
    ExactRay(const btVector3& from, const btVector3& to, NearestHit& result) : from_(from), to_(to), result_(result) {
        btVector3 dir = (to - from).normalized();
        // A zero component gets a huge finite inverse instead of a division by zero. The
        // broadphase uses these inverses and signs for its box tests.
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0 ? 1u : 0u;
        }
        // The direction is unit length, so this limit is the segment's length in world units.
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing can be nearer than a hit at the origin, so remaining objects go untested.
        if (result_.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result_.needsCollision(object->getBroadphaseHandle())) return true;
        // A collider the ray would not report anyway (a trigger, a masked-out layer) is not worth
        // an exact test: the track's meshes are big, and every car's ground ray starts in its body.
        // A body's compound is sorted out child by child.
        const btCollisionShape* shape = object->getCollisionShape();
        if ((object->getUserIndex() == 2 || shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) &&
            !Wanted(PhysicsWorld::ColliderOf(object, -1)))
            return true;
        TestShape(object, shape, object->getWorldTransform(), -1);
        return true;
    }

private:
    // Whether a hit on the collider would be kept (the nearest-hit callback checks the same).
    bool Wanted(const Collider* c) const {
        return c && !c->isTrigger() && (result_.layerMask & (1 << c->gameObject().layer())) != 0;
    }

    void TestShape(const btCollisionObject* object, const btCollisionShape* shape, const btTransform& at, int child) {
        switch (shape->getShapeType()) {
            case COMPOUND_SHAPE_PROXYTYPE: {
                auto* compound = static_cast<const btCompoundShape*>(shape);
                const bool body = object->getUserIndex() == 1;
                // Child poses are composed with the parent's on the way down: an unrotated parent
                // at x = 10 with a child offset of 2 tests that child at 12. The index passed on
                // lets NearestHit find the child's collider.
                for (int i = 0; i < compound->getNumChildShapes(); ++i)
                    if (!body || Wanted(PhysicsWorld::ColliderOf(object, i)))
                        TestShape(object, compound->getChildShape(i), at * compound->getChildTransform(i), i);
                return;
            }
            case BOX_SHAPE_PROXYTYPE:
                TestBox(object, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), at, child);
                return;
            case SPHERE_SHAPE_PROXYTYPE:
                TestSphere(object, static_cast<const btSphereShape*>(shape)->getRadius(), at, child);
                return;
            case TRIANGLE_MESH_SHAPE_PROXYTYPE:
                meshquery::RayTest(object, *static_cast<const btBvhTriangleMeshShape*>(shape), at, from_, to_, result_);
                return;
            default: {
                // A ray has no orientation, so both ends get an identity rotation. Bullet reports
                // these hits straight to result_, without going through Report.
                btTransform fromT(btQuaternion::getIdentity(), from_), toT(btQuaternion::getIdentity(), to_);
                btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(object),
                                                const_cast<btCollisionShape*>(shape), at, result_);
            }
        }
    }

    // Slab test in the box's own axes; a ray that starts inside the box does not hit it.
    void TestBox(const btCollisionObject* object, const btVector3& half, const btTransform& at, int child) {
        // A rigid transform keeps proportions along the segment, so fractions found in local space
        // hold in the world. With half extent 1 and x running from -5 to 5, the slab spans 0.4 to
        // 0.6: the hit is at 0.4 with normal -x.
        btVector3 a = at.invXform(from_), b = at.invXform(to_), d = b - a;
        btScalar enter = 0, leave = 1;
        int axis = -1;
        btScalar side = 0;
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to this slab either misses outright or gets no bound from it;
            // dividing by d[i] would be meaningless.
            if (std::abs(d[i]) < btScalar(1e-12)) {
                if (a[i] < -half[i] || a[i] > half[i]) return;
                continue;
            }
            btScalar t1 = (-half[i] - a[i]) / d[i], t2 = (half[i] - a[i]) / d[i];
            btScalar faceSide = d[i] > 0 ? btScalar(-1) : btScalar(1);
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > enter) {
                enter = t1;
                axis = i;
                side = faceSide;
            }
            leave = std::min(leave, t2);
            if (enter > leave) return;
        }
        // No slab was entered after the start. From x = 0 to 10 in that same box, t1 is -0.1, so
        // enter stays 0 and no axis is set.
        if (axis < 0) return;
        btVector3 local(0, 0, 0);
        local[axis] = side;
        Report(object, at.getBasis() * local, enter, child);
    }

    void TestSphere(const btCollisionObject* object, btScalar radius, const btTransform& at, int child) {
        btVector3 a = from_ - at.getOrigin(), d = to_ - from_;
        // Solves |a + d * t| = radius for t; d keeps its full length, so t is already a fraction.
        // Radius 1 at the origin with x from -3 to 1 gives qa 16, qb -24, qc 8 and a discriminant
        // of 64, so the nearer root is 0.5, at x = -1.
        btScalar qa = d.dot(d), qb = 2 * a.dot(d), qc = a.dot(a) - radius * radius;
        if (qc <= 0 || qa <= 0) return;  // starts inside, or no length
        btScalar disc = qb * qb - 4 * qa * qc;
        if (disc < 0) return;
        btScalar t = (-qb - std::sqrt(disc)) / (2 * qa);
        if (t < 0 || t > 1) return;
        Report(object, (a + d * t).normalized(), t, child);
    }

    void Report(const btCollisionObject* object, const btVector3& normal, btScalar fraction, int child) {
        if (fraction >= result_.m_closestHitFraction) return;
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = child;
        // Without a child index the shape info is null, which NearestHit reads as -1.
        btCollisionWorld::LocalRayResult r(object, child >= 0 ? &info : nullptr, normal, fraction);
        // The flag says the normal is already in world space; otherwise NearestHit would rotate it
        // again.
        result_.addSingleResult(r, true);
    }

    btVector3 from_, to_;
    NearestHit& result_;
};
}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           RaycastHit* hit) {
    // Cleared before any return, so a miss leaves no stale hit.
    if (hit) *hit = RaycastHit{};
    float len = glm::length(direction);
    // Written as a negated comparison so that a NaN length fails too. Infinity is allowed for
    // maxDistance, as the reach below bounds it.
    if (!Finite(origin) || !Finite(direction) || !(len > 1e-12f) || std::isnan(maxDistance) || maxDistance < 0.0f)
        return false;
    // Must come before the broadphase bounds are read, or the reach would be measured on an
    // outdated world.
    if (structureDirty_ || seenLoadCount_ != SceneManager::loadCount()) SyncScene();
    Vector3 dir = direction / len;
    // An endless ray stops just past the far corner of everything in the world.
    btVector3 mn, mx;
    broadphase_->getBroadphaseAabb(mn, mx);
    float reach = 0.0f;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose max or min per axis: i = 5 takes max x, min y and max z.
        // No point of a box is farther from the origin than its farthest corner.
        Vector3 corner((i & 1) ? mx.x() : mn.x(), (i & 2) ? mx.y() : mn.y(), (i & 4) ? mx.z() : mn.z());
        reach = std::max(reach, glm::length(corner - origin));
    }
    // With the farthest corner at 40, an endless ray is cut to 41. The extra unit also keeps a hit
    // at that corner below fraction 1, which NearestHit would refuse.
    float distance = std::min(maxDistance, reach + 1.0f);
    if (!(distance > 0.0f)) return false;
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + dir * distance);
    NearestHit cb(layerMask, *this);
    ExactRay ray(from, to, cb);
    broadphase_->rayTest(from, to, ray);
    if (!cb.collider) return false;
    if (hit) {
        // The fraction refers to the cut distance, not maxDistance: 0.25 of 41 is 10.25.
        hit->distance = cb.fraction * distance;
        hit->point = origin + dir * hit->distance;
        hit->normal = glm::normalize(FromBt(cb.normal));
        hit->collider = cb.collider;
    }
    return true;
}

}  // namespace engine
