#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxMeshCollision.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Scene.h"

namespace engine {

namespace {
// User index of a Bullet object: which component its user pointer is.
constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;

float Combine(PhysicMaterialCombine mode, float a, float b) {
    switch (mode) {
        case PhysicMaterialCombine::Minimum: return std::min(a, b);
        case PhysicMaterialCombine::Multiply: return a * b;
        case PhysicMaterialCombine::Maximum: return std::max(a, b);
        case PhysicMaterialCombine::Average: break;
    }
    return (a + b) * 0.5f;
}

PhysicMaterialCombine Stronger(PhysicMaterialCombine a, PhysicMaterialCombine b) {
    return static_cast<int>(a) > static_cast<int>(b) ? a : b;
}

// Per-contact material: Bullet's own rule is a product; ours combines like the scene data expects.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                      const btCollisionObjectWrapper* w1, int part1, int index1) {
    // A body sliding over a triangle mesh (the road) would otherwise catch the inner edges
    // between triangles and be thrown up.
    auto isMesh = [](const btCollisionObjectWrapper* w) {
        return w->getCollisionObject()->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE;
    };
    // Boxes have their own mesh contacts, which never catch on inner edges.
    auto isBox = [](const btCollisionObjectWrapper* w) {
        return w->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    };
    if (isMesh(w0) && !isBox(w1)) btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0);
    else if (isMesh(w1) && !isBox(w0)) btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
    const Collider* a = PhysicsWorld::ColliderOf(w0->getCollisionObject(), index0);
    const Collider* b = PhysicsWorld::ColliderOf(w1->getCollisionObject(), index1);
    if (!a || !b) return false;
    const PhysicMaterial& ma = a->material();
    const PhysicMaterial& mb = b->material();
    cp.m_combinedFriction = std::max(0.0f, Combine(Stronger(ma.frictionCombine, mb.frictionCombine),
                                                   ma.dynamicFriction, mb.dynamicFriction));
    cp.m_combinedRestitution = std::clamp(Combine(Stronger(ma.bounceCombine, mb.bounceCombine), ma.bounciness,
                                                  mb.bounciness), 0.0f, 1.0f);
    return true;
}

// Every pair Bullet considers passes through here each step, so a change of the collision matrix
// or of a layer applies at once.
class FilteringDispatcher final : public btCollisionDispatcher {
public:
    explicit FilteringDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return PhysicsWorld::Get().ObjectsAllowed(a, b) && btCollisionDispatcher::needsCollision(a, b);
    }
};

// Bullet re-makes the box of every object each step; the world skips that for static colliders
// whose box is known to be unchanged (see PhysicsWorld::KeepBox), in Bullet's own order.
class SceneWorld final : public btDiscreteDynamicsWorld {
public:
    SceneWorld(PhysicsWorld& owner, btDispatcher* dispatcher, btDbvtBroadphase* broadphase,
               btConstraintSolver* solver, btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), owner_(owner), broadphase_(*broadphase) {}

    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); i++) {
            btCollisionObject* object = m_collisionObjects[i];
            if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
            if (owner_.KeepBox(broadphase_, *object)) continue;
            updateSingleAabb(object);
            owner_.BoxMade(*object);
        }
    }

private:
    PhysicsWorld& owner_;
    btDbvtBroadphase& broadphase_;
};

// Most pairs the broadphase holds are two static colliders that may never touch: they are
// turned away here, before Bullet's own callback. A pair Bullet has met before that may no longer
// touch (a layer or the matrix changed) lets go at once: its manifold's old points would otherwise
// keep pushing, never refreshed.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const bool bodyless = !PhysicsWorld::BodyOf(a) && !PhysicsWorld::BodyOf(b);
    if (bodyless || !PhysicsWorld::Get().ObjectsAllowed(a, b)) {
        if (pair.m_algorithm) {
            btManifoldArray manifolds;
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

bool SamePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}
}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: components may unregister while static objects are torn down at exit.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld() {
    gContactAddedCallback = &CombineMaterials;
    CreateWorld();
}

void PhysicsWorld::ResetSettings() {
    gravity = Vector3(0.0f, -9.81f, 0.0f);
    std::fill(std::begin(ignoreMatrix), std::end(ignoreMatrix), 0u);
}

void PhysicsWorld::CreateWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<FilteringDispatcher>(config_.get());
    RegisterBoxMeshCollision(*dispatcher_);
    dispatcher_->setNearCallback(&NearCallback);
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    btDbvtBroadphase* tree = broadphase.get();
    broadphase_ = std::move(broadphase);
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<SceneWorld>(*this, dispatcher_.get(), tree, solver_.get(), config_.get());
    world_->setGravity(btVector3(0, 0, 0));  // each body gets its own (useGravity)
}

void PhysicsWorld::DestroyWorld() {
    for (Rigidbody* b : bodies_) RemoveBody(*b);
    for (Collider* c : colliders_) RemoveColliderObject(*c);
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
}

void PhysicsWorld::Reset() {
    DestroyWorld();
    CreateWorld();
    for (Rigidbody* b : bodies_) b->shapeDirty_ = true;
    pairs_.clear();
    listeners_.clear();
    structureDirty_ = true;
    seenLoadCount_ = SceneManager::loadCount();
}

// ---- registration ----

void PhysicsWorld::Register(Rigidbody& body) {
    if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) bodies_.push_back(&body);
    body.shapeDirty_ = true;
    body.lastPoseVersion_ = body.transform().poseVersion() - 1;  // take the transform's pose first
    structureDirty_ = true;
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    RemoveBody(body);
    for (Collider* c : body.solids_) c->owner_ = nullptr;
    for (Collider* c : colliders_)
        if (c->owner_ == &body) c->owner_ = nullptr;
    body.solids_.clear();
    std::erase(bodies_, &body);
    structureDirty_ = true;
}

void PhysicsWorld::Register(Collider& collider) {
    if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end())
        colliders_.push_back(&collider);
    structureDirty_ = true;
}

void PhysicsWorld::Unregister(Collider& collider) {
    RemoveColliderObject(collider);
    if (Rigidbody* owner = collider.owner_) {
        std::erase(owner->solids_, &collider);
        owner->shapeDirty_ = true;
    }
    collider.owner_ = nullptr;
    std::erase(colliders_, &collider);
    structureDirty_ = true;
}

// ---- Bullet objects ----

void PhysicsWorld::AddBody(Rigidbody& b) {
    if (b.inWorld_ || !world_) return;
    world_->addRigidBody(b.body_.get(), 1, -1);
    b.inWorld_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    if (!b.inWorld_) return;
    if (world_) world_->removeRigidBody(b.body_.get());
    b.inWorld_ = false;
}

void PhysicsWorld::AddColliderObject(Collider& c) {
    if (c.objectInWorld_ || !world_ || !c.object_) return;
    world_->addCollisionObject(c.object_.get(), 1, -1);
    c.objectInWorld_ = true;
    c.boxFresh_ = false;  // the box made on entry lacks the contact margin the step adds
}

void PhysicsWorld::RemoveColliderObject(Collider& c) {
    if (!c.objectInWorld_) return;
    if (world_) world_->removeCollisionObject(c.object_.get());
    c.objectInWorld_ = false;
    c.boxFresh_ = false;
}

bool PhysicsWorld::EnsureShape(Collider& c) {
    Vector3 scale = c.transform().lossyScale();
    if (!c.shapeDirty_ && c.shape_ && scale == c.shapeScale_) return true;
    bool wasIn = c.objectInWorld_;
    RemoveColliderObject(c);  // never swap the shape of an object Bullet holds
    if (c.owner_ && std::find(c.owner_->solids_.begin(), c.owner_->solids_.end(), &c) != c.owner_->solids_.end())
        c.owner_->shapeDirty_ = true;
    if (c.object_) c.object_->setCollisionShape(nullptr);
    c.shape_.reset();
    Vector3 offset(0.0f);
    c.shape_ = c.BuildShape(scale, offset);
    c.shapeScale_ = scale;
    c.shapeOffset_ = offset;
    c.shapeDirty_ = false;
    if (!c.shape_) return false;
    if (c.object_) c.object_->setCollisionShape(c.shape_.get());
    if (wasIn) AddColliderObject(c);
    return true;
}

// ---- sync ----

void PhysicsWorld::Reassign() {
    structureDirty_ = false;
    std::vector<std::vector<Collider*>> solids(bodies_.size());
    // The objects that hold a registered body, sorted: a collider's walk up its parents asks an
    // object for its body only when it holds one (what attachedRigidbody finds, without the casts).
    std::vector<const GameObject*> holders;
    holders.reserve(bodies_.size());
    for (const Rigidbody* b : bodies_) holders.push_back(&b->gameObject());
    std::sort(holders.begin(), holders.end());
    auto bodyAbove = [&](const Collider& c) -> Rigidbody* {
        for (Transform* t = &c.transform(); t; t = t->parent()) {
            const GameObject& g = t->gameObject();
            if (!std::binary_search(holders.begin(), holders.end(), &g)) continue;
            if (Rigidbody* body = g.GetComponent<Rigidbody>(); body && body->registered_) return body;
        }
        return nullptr;
    };
    for (Collider* c : colliders_) {
        Rigidbody* body = bodyAbove(*c);
        size_t bi = body ? static_cast<size_t>(std::find(bodies_.begin(), bodies_.end(), body) - bodies_.begin())
                         : bodies_.size();
        if (bi >= bodies_.size()) body = nullptr;
        c->owner_ = body;
        if (body && c->staticOnly()) {
            RemoveColliderObject(*c);
            Debug::LogWarning("[physics] mesh collider on '" + c->gameObject().name() +
                              "' is under a rigid body: only static meshes are supported, ignored");
            continue;
        }
        if (body && !c->isTrigger_) {
            RemoveColliderObject(*c);
            solids[bi].push_back(c);
            continue;
        }
        if (!c->object_) {
            c->object_ = std::make_unique<btCollisionObject>();
            c->object_->setUserPointer(c);
            c->object_->setUserIndex(kColliderTag);
        }
        int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        flags |= body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (c->object_->getCollisionFlags() != flags) c->boxFresh_ = false;
        c->object_->setCollisionFlags(flags);
        c->object_->forceActivationState(DISABLE_DEACTIVATION);
        if (!c->objectInWorld_) {
            if (EnsureShape(*c)) {
                c->object_->setCollisionShape(c->shape_.get());
                AddColliderObject(*c);
            }
        }
    }
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (solids[i] != bodies_[i]->solids_) {
            bodies_[i]->solids_ = std::move(solids[i]);
            bodies_[i]->shapeDirty_ = true;
        }
}

bool PhysicsWorld::ChildrenChanged(Rigidbody& b) {
    if (b.compound_->getNumChildShapes() != static_cast<int>(b.solids_.size())) return true;
    btTransform inv = PoseOf(b.transform()).inverse();
    for (size_t i = 0; i < b.solids_.size(); ++i) {
        Collider& c = *b.solids_[i];
        if (c.shapeDirty_ || c.transform().lossyScale() != c.shapeScale_) return true;
        btTransform want = inv * PoseOf(c.transform()) * btTransform(btQuaternion::getIdentity(), ToBt(c.shapeOffset_));
        want.setOrigin(want.getOrigin() - ToBt(b.comBody_));
        if (!SamePose(want, b.compound_->getChildTransform(static_cast<int>(i)))) return true;
        if (b.compound_->getChildShape(static_cast<int>(i)) != c.shape_.get()) return true;
        if (b.body_->getCollisionShape() != b.compound_.get() && b.body_->getCollisionShape() != c.shape_.get()) return true;
    }
    return false;
}

void PhysicsWorld::RebuildBody(Rigidbody& b) {
    bool wasIn = b.inWorld_;
    RemoveBody(b);
    // The object's pose before the rebuild: the centre of mass may move under it.
    btTransform objectPose = b.body_->getCenterOfMassTransform() * btTransform(btQuaternion::getIdentity(), -ToBt(b.comBody_));
    if (b.lastPoseVersion_ != b.transform().poseVersion()) objectPose = PoseOf(b.transform());
    while (b.compound_->getNumChildShapes() > 0) b.compound_->removeChildShapeByIndex(b.compound_->getNumChildShapes() - 1);

    btTransform inv = PoseOf(b.transform()).inverse();
    std::vector<btTransform> local;
    Vector3 weighted(0.0f);
    float total = 0.0f;
    std::vector<Collider*> kept;
    for (Collider* c : b.solids_) {
        if (!EnsureShape(*c)) continue;
        btTransform t = inv * PoseOf(c->transform()) * btTransform(btQuaternion::getIdentity(), ToBt(c->shapeOffset_));
        float v = std::max(c->Volume(c->shapeScale_), 1e-6f);
        weighted += FromBt(t.getOrigin()) * v;
        total += v;
        local.push_back(t);
        kept.push_back(c);
    }
    b.solids_ = kept;
    b.comBody_ = b.comSet_ ? b.comLocal_ : (total > 0.0f ? weighted / total : Vector3(0.0f));
    for (size_t i = 0; i < kept.size(); ++i) {
        btTransform t = local[i];
        t.setOrigin(t.getOrigin() - ToBt(b.comBody_));
        b.compound_->addChildShape(t, kept[i]->shape_.get());
    }
    b.compound_->recalculateLocalAabb();
    if (!kept.empty()) {
        b.body_->setFriction(kept[0]->material().dynamicFriction);
        b.body_->setRestitution(kept[0]->material().bounciness);
    }
    // A lone collider centred on the mass centre is used as it is: Bullet's swept-sphere CCD
    // only works for convex shapes, not compounds.
    btCollisionShape* shape = b.compound_.get();
    if (kept.size() == 1 && SamePose(b.compound_->getChildTransform(0), btTransform::getIdentity()))
        shape = kept[0]->shape_.get();
    b.body_->setCollisionShape(shape);
    b.ApplyMassProps();
    b.ApplyKinematicFlags();
    b.body_->setCenterOfMassTransform(objectPose * btTransform(btQuaternion::getIdentity(), ToBt(b.comBody_)));
    // Swept-sphere CCD sized by the thinnest part of the body.
    if (b.detection_ != CollisionDetectionMode::Discrete && !kept.empty()) {
        btVector3 mn, mx;
        b.compound_->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 ext = (mx - mn) * 0.5f;
        float thin = std::max(0.01f, std::min({ext.x(), ext.y(), ext.z()}));
        b.body_->setCcdMotionThreshold(thin * 0.5f);
        b.body_->setCcdSweptSphereRadius(thin * 0.8f);
    } else {
        b.body_->setCcdMotionThreshold(0.0f);
        b.body_->setCcdSweptSphereRadius(0.0f);
    }
    b.shapeDirty_ = false;
    (void)wasIn;
    AddBody(b);
}

void PhysicsWorld::SyncBody(Rigidbody& b) {
    if (b.shapeDirty_ || ChildrenChanged(b)) RebuildBody(b);
    if (!b.inWorld_) AddBody(b);
    btRigidBody& body = *b.body_;
    Transform& t = b.transform();
    btTransform com(btQuaternion::getIdentity(), ToBt(b.comBody_));
    if (b.isKinematic_) {
        btTransform pose = PoseOf(t);
        if (b.hasMoveTarget_) pose.setOrigin(ToBt(b.movePosition_));
        if (b.hasRotateTarget_) pose.setRotation(ToBt(b.moveRotation_));
        // The step derives the kinematic velocity from the last pose to this one.
        body.setWorldTransform(pose * com);
    } else {
        bool teleport = t.poseVersion() != b.lastPoseVersion_;
        if (teleport || b.hasMoveTarget_ || b.hasRotateTarget_) {
            btTransform pose = teleport ? PoseOf(t) : body.getCenterOfMassTransform() * com.inverse();
            if (b.hasMoveTarget_) pose.setOrigin(ToBt(b.movePosition_));
            if (b.hasRotateTarget_) pose.setRotation(ToBt(b.moveRotation_));
            body.setCenterOfMassTransform(pose * com);  // velocities are kept
            world_->updateSingleAabb(&body);
        }
    }
    b.lastPoseVersion_ = t.poseVersion();
}

void PhysicsWorld::SyncColliderObject(Collider& c) {
    if (!c.object_) return;
    c.object_->setFriction(c.material_.dynamicFriction);
    c.object_->setRestitution(c.material_.bounciness);
    // Most colliders are props and zones that never move: nothing to do unless the pose changed.
    const unsigned long long stamp = c.transform().changeStamp();
    if (c.objectInWorld_ && !c.shapeDirty_ && c.shape_ && stamp == c.syncedStamp_) return;
    if (!EnsureShape(c)) return;
    if (!c.objectInWorld_) {
        c.object_->setCollisionShape(c.shape_.get());
        AddColliderObject(c);
    }
    btTransform pose = PoseOf(c.transform()) * btTransform(btQuaternion::getIdentity(), ToBt(c.shapeOffset_));
    if (!SamePose(pose, c.object_->getWorldTransform())) {
        c.object_->setWorldTransform(pose);
        c.object_->setInterpolationWorldTransform(pose);
        world_->updateSingleAabb(c.object_.get());
        c.boxFresh_ = true;
    }
    c.syncedStamp_ = stamp;
}

void PhysicsWorld::SyncScene() {
    if (seenLoadCount_ != SceneManager::loadCount()) Reset();
    if (structureDirty_) Reassign();
    for (Rigidbody* b : bodies_) SyncBody(*b);
    for (Collider* c : colliders_)
        if (c->object_ && (c->owner_ == nullptr || c->isTrigger_) && !(c->owner_ && c->staticOnly()))
            SyncColliderObject(*c);
}

// ---- the step ----

void PhysicsWorld::PrepareStep(float dt) {
    const btVector3 g = ToBt(gravity);
    for (Rigidbody* rb : bodies_) {
        Rigidbody& b = *rb;
        btRigidBody& body = *b.body_;
        if (!b.isKinematic_) {
            body.setGravity(b.useGravity_ ? g : btVector3(0, 0, 0));
            if (body.getInvMass() > 0.0f) {
                body.setLinearVelocity(body.getLinearVelocity() + ToBt(b.impulse_) * body.getInvMass());
                btVector3 dw = body.getInvInertiaTensorWorld() * ToBt(b.angularImpulse_);
                body.setAngularVelocity(body.getAngularVelocity() + dw * body.getAngularFactor());
            }
            body.applyCentralForce(ToBt(b.force_));
            body.applyTorque(ToBt(b.torque_));
            // Driven bodies never fall asleep by themselves; Sleep() is the only way.
            if (body.getActivationState() != ISLAND_SLEEPING) body.forceActivationState(DISABLE_DEACTIVATION);
        }
        b.preStepVelocity_ = FromBt(body.getLinearVelocity());
        b.force_ = b.torque_ = b.impulse_ = b.angularImpulse_ = Vector3(0.0f);
    }
    (void)dt;
}

void PhysicsWorld::WriteBack(float dt) {
    for (Rigidbody* rb : bodies_) {
        Rigidbody& b = *rb;
        btRigidBody& body = *b.body_;
        if (!b.isKinematic_ && body.getActivationState() != ISLAND_SLEEPING) {
            btVector3 v = body.getLinearVelocity() * (1.0f / (1.0f + b.drag_ * dt));
            btVector3 w = body.getAngularVelocity() * (1.0f / (1.0f + b.angularDrag_ * dt));
            float speed = w.length();
            if (speed > b.maxAngularVelocity_ && speed > 0.0f) w *= b.maxAngularVelocity_ / speed;
            body.setLinearVelocity(v);
            body.setAngularVelocity(w);
        }
        btTransform pose = body.getWorldTransform() * btTransform(btQuaternion::getIdentity(), -ToBt(b.comBody_));
        b.transform().SetWorldPoseSilently(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        b.lastPoseVersion_ = b.transform().poseVersion();
        b.hasMoveTarget_ = b.hasRotateTarget_ = false;
    }
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    SyncScene();
    PrepareStep(dt);
    world_->stepSimulation(dt, 0);
    WriteBack(dt);
    DispatchContacts();
}

// ---- boxes of still colliders ----

namespace {
// A static collider of the scene (not a part or trigger of a body), or nullptr.
Collider* StillColliderOf(const btCollisionObject& object) {
    if (object.getUserIndex() != kColliderTag || !object.isStaticObject()) return nullptr;
    auto* c = static_cast<Collider*>(object.getUserPointer());
    return PhysicsWorld::OwnerOf(*c) == nullptr ? c : nullptr;
}
}  // namespace

// What the broadphase's setAabb does for a proxy of the dynamic tree whose box is unchanged and
// inside its leaf: the tree stays as it is, no pairs are searched, and the proxy joins the list of
// this step's updated proxies (so it is never moved to the fixed tree). Doing only that leaves the
// tree, the pairs and their order, and so every contact, exactly as Bullet's own update would.
bool PhysicsWorld::KeepBox(btDbvtBroadphase& bp, btCollisionObject& object) {
    Collider* c = StillColliderOf(object);
    auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
    if (!c || !c->boxFresh_ || !proxy || !proxy->leaf || proxy->stage == btDbvtBroadphase::STAGECOUNT) return false;
    if (!proxy->leaf->volume.Contain(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax))) return false;
    ++bp.m_updates_call;
    btDbvtProxy*& from = bp.m_stageRoots[proxy->stage];
    if (proxy->links[0]) proxy->links[0]->links[1] = proxy->links[1];
    else from = proxy->links[1];
    if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
    btDbvtProxy*& to = bp.m_stageRoots[bp.m_stageCurrent];
    proxy->stage = bp.m_stageCurrent;
    proxy->links[0] = nullptr;
    proxy->links[1] = to;
    if (to) to->links[0] = proxy;
    to = proxy;
    return true;
}

void PhysicsWorld::BoxMade(btCollisionObject& object) {
    if (Collider* c = StillColliderOf(object)) c->boxFresh_ = true;
}

// ---- lookups ----

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int index) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kColliderTag) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyTag) return nullptr;
    auto* body = static_cast<Rigidbody*>(object->getUserPointer());
    if (body->solids_.empty()) return nullptr;
    if (index >= 0 && index < static_cast<int>(body->solids_.size())) return body->solids_[static_cast<size_t>(index)];
    return body->solids_.front();
}

Rigidbody* PhysicsWorld::OwnerOf(const Collider& collider) { return collider.owner_; }

Rigidbody* PhysicsWorld::BodyOf(const btCollisionObject* object) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kBodyTag) return static_cast<Rigidbody*>(object->getUserPointer());
    if (object->getUserIndex() == kColliderTag) return static_cast<Collider*>(object->getUserPointer())->owner_;
    return nullptr;
}

// Contacts need a rigid body: a trigger reports anything that touches it when either side has a
// body (kinematic or not); a solid contact needs a dynamic (non-kinematic) body on one side.
// Parts of one body never touch each other.
bool PhysicsWorld::PairAllowed(const Collider* a, const Collider* b) const {
    if (!a || !b || a == b) return false;
    if (!LayersCollide(a->gameObject().layer(), b->gameObject().layer())) return false;
    const Rigidbody* ra = a->owner_;
    const Rigidbody* rb = b->owner_;
    if (ra && ra == rb) return false;
    if (a->isTrigger_ || b->isTrigger_) return ra || rb;
    return (ra && !ra->isKinematic_) || (rb && !rb->isKinematic_);
}

bool PhysicsWorld::ObjectsAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    if (a->getUserIndex() == 0 || b->getUserIndex() == 0) return false;
    // Most pairs the broadphase offers are two static colliders (props inside the road's box):
    // without a body on either side nothing can touch, so that answer comes first.
    Rigidbody* ra = BodyOf(a);
    Rigidbody* rb = BodyOf(b);
    if (!ra && !rb) return false;
    if (ra && ra == rb) return false;
    auto layerOf = [](const btCollisionObject* o) {
        if (o->getUserIndex() == kBodyTag) return static_cast<Rigidbody*>(o->getUserPointer())->gameObject().layer();
        return static_cast<Collider*>(o->getUserPointer())->gameObject().layer();
    };
    if (!LayersCollide(layerOf(a), layerOf(b))) return false;
    auto trigger = [](const btCollisionObject* o) {
        return o->getUserIndex() == kColliderTag && static_cast<Collider*>(o->getUserPointer())->isTrigger_;
    };
    if (trigger(a) || trigger(b)) return true;
    return (ra && !ra->isKinematic_) || (rb && !rb->isKinematic_);
}

}  // namespace engine
