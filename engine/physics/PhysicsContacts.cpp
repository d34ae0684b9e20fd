#include <algorithm>
#include <array>
#include <exception>
#include <span>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Debug.h"

namespace engine {

namespace {

// The contact hooks are protected; a derived class may name them, and a member pointer formed
// here calls the behaviour's own override.
struct ContactHooks : Behaviour {
    using TriggerHook = void (Behaviour::*)(Collider&);
    using CollisionHook = void (Behaviour::*)(const Collision&);
    static constexpr TriggerHook kTrigger[3] = {&ContactHooks::OnTriggerEnter, &ContactHooks::OnTriggerStay,
                                                &ContactHooks::OnTriggerExit};
    static constexpr CollisionHook kCollision[3] = {&ContactHooks::OnCollisionEnter, &ContactHooks::OnCollisionStay,
                                                    &ContactHooks::OnCollisionExit};
};
constexpr const char* kPhaseName[3] = {"Enter", "Stay", "Exit"};
enum Phase { kEnter = 0, kStay = 1, kExit = 2 };

constexpr float kTouchDistance = 0.0f;  // a trigger counts overlap, not nearness

bool Live(const Ref<Collider>& c) { return c && c->enabled() && c->gameObject().activeInHierarchy(); }

// Sends one phase to one side; false once either collider is gone or switched off. The objects
// whose behaviours hear about a collider's contacts are its own and its body's (the body the
// world assigned it at this step's sync).
bool SendSide(PhysicsWorld& world, const Ref<Collider>& self, const Ref<Collider>& other, bool trigger, Phase phase,
              const std::vector<ContactPoint>* contacts, bool flip, const Vector3& relativeVelocity) {
    Ref<GameObject> receivers[2] = {Ref<GameObject>(&self->gameObject()), Ref<GameObject>()};
    if (Rigidbody* body = PhysicsWorld::OwnerOf(*self); body && &body->gameObject() != &self->gameObject())
        receivers[1] = Ref<GameObject>(&body->gameObject());
    Collision col;
    bool collisionMade = false;
    for (const Ref<GameObject>& target : receivers) {
        GameObject* g = target.get();
        if (!g) continue;
        // The behaviours there when the contact is reported; handlers may add or remove some.
        const std::vector<Behaviour*>& present = world.BehavioursOn(*g);
        if (present.empty()) continue;
        constexpr size_t kInline = 8;
        std::array<Ref<Behaviour>, kInline> inlineRefs;
        std::vector<Ref<Behaviour>> moreRefs;
        std::span<Ref<Behaviour>> behaviours;
        if (present.size() <= kInline) {
            std::copy(present.begin(), present.end(), inlineRefs.begin());
            behaviours = std::span<Ref<Behaviour>>(inlineRefs.data(), present.size());
        } else {
            moreRefs.assign(present.begin(), present.end());
            behaviours = moreRefs;
        }
        for (const Ref<Behaviour>& ref : behaviours) {
            if (!Live(self) || !Live(other)) return false;
            Behaviour* b = ref.get();
            if (!b || !b->isActiveAndEnabled()) continue;
            try {
                if (trigger) {
                    (b->*ContactHooks::kTrigger[phase])(*other);
                } else {
                    // Both colliders are alive here, so the contact list is the same for every
                    // behaviour; the body and object are looked up each time (a handler may change them).
                    if (!collisionMade) {
                        collisionMade = true;
                        if (contacts) {
                            col.contacts.reserve(contacts->size());
                            for (const ContactPoint& p : *contacts)
                                col.contacts.push_back({p.point, flip ? -p.normal : p.normal, self.get(), other.get()});
                        }
                    }
                    col.collider = other.get();
                    col.rigidbody = PhysicsWorld::OwnerOf(*other);
                    col.gameObject = col.rigidbody ? &col.rigidbody->gameObject() : &other->gameObject();
                    col.transform = &col.gameObject->transform();
                    col.relativeVelocity = relativeVelocity;
                    (b->*ContactHooks::kCollision[phase])(col);
                }
            } catch (const std::exception& e) {
                Debug::LogError(std::string("[hook] ") + (trigger ? "OnTrigger" : "OnCollision") + kPhaseName[phase] +
                                " on '" + g->name() + "' threw: " + e.what());
            }
        }
    }
    return Live(self) && Live(other);
}

void SendPair(PhysicsWorld& world, const Ref<Collider>& a, const Ref<Collider>& b, bool trigger, Phase phase,
              const std::vector<ContactPoint>* contactsFromA, const Vector3& va, const Vector3& vb) {
    if (!SendSide(world, a, b, trigger, phase, contactsFromA, false, vb - va)) return;
    SendSide(world, b, a, trigger, phase, contactsFromA, true, va - vb);
}

}  // namespace

const std::vector<Behaviour*>& PhysicsWorld::BehavioursOn(const GameObject& object) {
    Listeners& entry = listeners_[&object];
    const auto& components = object.components();
    // Instance ids are never reused, so the same list means the same components.
    bool same = entry.componentIds.size() == components.size();
    for (size_t i = 0; same && i < components.size(); ++i)
        same = entry.componentIds[i] == components[i]->GetInstanceID();
    if (!same) {
        entry.componentIds.clear();
        entry.behaviours.clear();
        for (const auto& component : components) {
            entry.componentIds.push_back(component->GetInstanceID());
            if (auto* b = dynamic_cast<Behaviour*>(component.get())) entry.behaviours.push_back(b);
        }
    }
    return entry.behaviours;
}

void PhysicsWorld::DispatchContacts() {
    // A handler may step the world again: that dispatch works on its own list.
    std::vector<FoundPair> nested;
    const bool outer = !dispatching_;
    std::vector<FoundPair>& pool = outer ? found_ : nested;
    size_t count = 0;
    struct Guard {
        bool& flag;
        bool was;
        ~Guard() { flag = was; }
    } guard{dispatching_, dispatching_};
    dispatching_ = true;

    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        // The points of one manifold mostly share their child indices: the colliders, the verdict
        // and the pair found for the last indices serve the next point too.
        int lastIndex0 = 0, lastIndex1 = 0;
        bool known = false;
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool allowed = false, trigger = false, flipped = false;
        size_t slot = 0;
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            if (!known || p.m_index0 != lastIndex0 || p.m_index1 != lastIndex1) {
                known = true;
                lastIndex0 = p.m_index0;
                lastIndex1 = p.m_index1;
                a = ColliderOf(m->getBody0(), p.m_index0);
                b = ColliderOf(m->getBody1(), p.m_index1);
                allowed = a && b && PairAllowed(a, b);
                if (!allowed) continue;
                trigger = a->isTrigger_ || b->isTrigger_;
                flipped = a->GetInstanceID() > b->GetInstanceID();
                if (flipped) std::swap(a, b);
                slot = count;  // not looked up yet: only a point that counts makes the pair
            }
            if (!allowed) continue;
            if (trigger && p.getDistance() > kTouchDistance) continue;
            if (slot == count || pool[slot].a != a || pool[slot].b != b) {
                slot = count;
                for (size_t j = 0; j < count; ++j)
                    if (pool[j].a == a && pool[j].b == b) {
                        slot = j;
                        break;
                    }
            }
            if (slot == count) {
                if (count == pool.size()) pool.emplace_back();
                FoundPair& f = pool[count++];
                f.a = a;
                f.b = b;
                f.trigger = trigger;
                f.contacts.clear();
            }
            FoundPair* it = &pool[slot];
            if (!trigger) {
                // Bullet's normal points from body 1 to body 0; ours from the other side to `a`.
                Vector3 normal = FromBt(p.m_normalWorldOnB);
                if (flipped) normal = -normal;
                Vector3 point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
                it->contacts.push_back({point, normal, a, b});
            }
        }
    }
    const std::span<const FoundPair> found(pool.data(), count);

    // Velocities before the step, when the contact was found (a kinematic body's is its sweep).
    auto velocityOf = [](const Collider& c) {
        const Rigidbody* body = c.owner_;
        if (!body) return Vector3(0.0f);
        return body->isKinematic_ ? FromBt(body->body_->getLinearVelocity()) : body->preStepVelocity_;
    };
    std::vector<Pair> previous = std::move(pairs_);
    pairs_.clear();
    std::vector<std::pair<Vector3, Vector3>> velocities;
    for (const FoundPair& f : found) {
        pairs_.push_back({Ref<Collider>(f.a), Ref<Collider>(f.b), f.trigger});
        velocities.emplace_back(velocityOf(*f.a), velocityOf(*f.b));
    }
    // Handlers may change the world (even reset it): work from copies.
    const std::vector<Pair> current = pairs_;

    // The last step's pairs as they stand now. Every collider here and in `found` is alive at this
    // point, so equal addresses are the same collider even after handlers destroy some.
    std::vector<std::pair<const Collider*, const Collider*>> before;
    before.reserve(previous.size());
    for (const Pair& p : previous) before.emplace_back(p.a.get(), p.b.get());

    // Exits first; a pair whose collider was destroyed or switched off ends silently.
    for (size_t j = 0; j < previous.size(); ++j) {
        const Pair& p = previous[j];
        // Plain names, not a structured binding: clang 14 cannot capture those in a lambda.
        const Collider* pa = before[j].first;
        const Collider* pb = before[j].second;
        bool still = pa && pb && std::any_of(found.begin(), found.end(), [&](const FoundPair& f) {
            return pa == f.a && pb == f.b && p.trigger == f.trigger;
        });
        if (still || !Live(p.a) || !Live(p.b)) continue;
        Vector3 va = p.a->owner_ ? p.a->owner_->velocity() : Vector3(0.0f);
        Vector3 vb = p.b->owner_ ? p.b->owner_->velocity() : Vector3(0.0f);
        SendPair(*this, p.a, p.b, p.trigger, kExit, nullptr, va, vb);
    }
    for (size_t i = 0; i < found.size(); ++i) {
        const FoundPair& f = found[i];
        Ref<Collider> a = current[i].a;
        Ref<Collider> b = current[i].b;
        if (!Live(a) || !Live(b)) continue;
        bool was = false;
        for (size_t j = 0; j < previous.size() && !was; ++j)
            was = before[j].first == f.a && before[j].second == f.b && previous[j].trigger == f.trigger;
        SendPair(*this, a, b, f.trigger, was ? kStay : kEnter, &f.contacts, velocities[i].first, velocities[i].second);
    }
}

}  // namespace engine
