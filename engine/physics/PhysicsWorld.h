#pragma once
// Internal to the physics module: the only engine header that pulls in Bullet.
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "engine/physics/Collision.h"

namespace engine {

class Behaviour;
class Collider;
class GameObject;
class Rigidbody;
struct RaycastHit;

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

/// The scene's Bullet world and the bookkeeping between it and the components.
class PhysicsWorld {
public:
    static PhysicsWorld& Get();

    // Settings that outlive a scene.
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    std::uint32_t ignoreMatrix[32] = {};
    bool LayersCollide(int a, int b) const { return (ignoreMatrix[a & 31] & (1u << (b & 31))) == 0; }
    void ResetSettings();

    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void MarkStructureDirty() { structureDirty_ = true; }

    /// A fresh Bullet world for the live components; contacts are forgotten silently.
    void Reset();
    /// Brings Bullet up to date with the scene (registrations, shapes, poses, teleports).
    void SyncScene();
    /// One step: sync, forces, Bullet's step, write-back, contact hooks.
    void Step(float dt);
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, RaycastHit* hit);

    /// The collider a contact point or ray hit on `object` (child `index` of a body) stands for.
    static Collider* ColliderOf(const btCollisionObject* object, int index);
    /// The body on the side of a collision object: the body itself, or a trigger's body.
    static Rigidbody* BodyOf(const btCollisionObject* object);
    /// The body a collider was assigned to at the last sync (its attached body, without the search).
    static Rigidbody* OwnerOf(const Collider& collider);
    /// Whether two sides may touch at all (layers, and at least one body on the right terms).
    bool PairAllowed(const Collider* a, const Collider* b) const;
    bool ObjectsAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    /// The step's box update for a static collider whose box was made from its present pose and
    /// shape: true when it was done without Bullet's recomputation.
    bool KeepBox(btDbvtBroadphase& broadphase, btCollisionObject& object);
    /// Bullet just made the object's box from its present pose and shape.
    void BoxMade(btCollisionObject& object);
    /// The Bullet world (for checks of what Bullet holds).
    const btDiscreteDynamicsWorld& bullet() const { return *world_; }
    /// The behaviours on `object` now, in component order (remembered until its components change).
    const std::vector<Behaviour*>& BehavioursOn(const GameObject& object);

private:
    PhysicsWorld();
    void CreateWorld();
    void DestroyWorld();
    void Reassign();
    void SyncBody(Rigidbody& body);
    void SyncColliderObject(Collider& collider);
    bool EnsureShape(Collider& collider);
    void RebuildBody(Rigidbody& body);
    bool ChildrenChanged(Rigidbody& body, const btTransform& bodyPose);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddColliderObject(Collider& collider);
    void RemoveColliderObject(Collider& collider);
    void PrepareStep(float dt);
    void WriteBack(float dt);
    void DispatchContacts();

    struct Pair {
        Ref<Collider> a;
        Ref<Collider> b;
        bool trigger = false;
    };
    // A pair touching in this step's manifolds, its contacts as seen from a.
    struct FoundPair {
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        std::vector<ContactPoint> contacts;
    };
    // An object's behaviours, valid while its components carry these instance ids in this order.
    struct Listeners {
        std::vector<int> componentIds;
        std::vector<Behaviour*> behaviours;
    };

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    bool structureDirty_ = true;
    int seenLoadCount_ = -1;
    std::vector<Pair> pairs_;  // touching after the last step
    std::vector<FoundPair> found_;  // reused by each dispatch (its contact lists keep their room)
    bool dispatching_ = false;
    std::unordered_map<const GameObject*, Listeners> listeners_;
};

}  // namespace engine
