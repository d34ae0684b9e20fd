/*
 * Builds ready-made physics objects and logs the contacts they cause. Both builders create a named
 * object, place it, give it a box collider and return a reference for further setup. The slab gets
 * no rigidbody, while the box gets one with the given mass. A recorder added to an object turns
 * its hooks into strings that a test can compare or count.
 */
#pragma once
// Small physics fixtures shared by the physics tests: a ground slab, a box body and a recorder of
// contact hooks.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace physicsfixture {

inline engine::GameObject& Ground(float y = 0.0f, int layer = 8) {
    engine::GameObject& g = engine::GameObject::Create("Ground");
    g.SetLayer(layer);
    // The slab is 1 thick, so its centre goes half a unit below y: with y = 2 it spans 1 to 2 and
    // its top lies at y.
    g.transform().SetPosition({0, y - 0.5f, 0});
    g.AddComponent<engine::BoxCollider>().SetSize({40, 1, 40});
    return g;
}

inline engine::GameObject& Box(const std::string& name, const engine::Vector3& at, float mass = 1.0f,
                               const engine::Vector3& size = engine::Vector3(1.0f)) {
    engine::GameObject& g = engine::GameObject::Create(name);
    g.transform().SetPosition(at);
    g.AddComponent<engine::BoxCollider>().SetSize(size);
    g.AddComponent<engine::Rigidbody>().SetMass(mass);
    return g;
}

// Records every contact hook as "Hook:other".
struct Recorder : engine::Behaviour {
    std::vector<std::string> log;
    std::vector<engine::Collision> collisions;
    void OnTriggerEnter(engine::Collider& o) override { log.push_back("TriggerEnter:" + o.name()); }
    void OnTriggerStay(engine::Collider& o) override {
        // Repeated stays collapse into one entry while nothing else is logged between them. Two
        // colliders staying in turn, A, B, A, B, still add four.
        if (log.empty() || log.back() != "TriggerStay:" + o.name()) log.push_back("TriggerStay:" + o.name());
    }
    void OnTriggerExit(engine::Collider& o) override { log.push_back("TriggerExit:" + o.name()); }
    void OnCollisionEnter(const engine::Collision& c) override {
        log.push_back("CollisionEnter:" + c.gameObject->name());
        // Stay and exit add nothing here, so indexes do not match those of the log.
        collisions.push_back(c);
    }
    void OnCollisionStay(const engine::Collision& c) override {
        if (log.empty() || log.back() != "CollisionStay:" + c.gameObject->name())
            log.push_back("CollisionStay:" + c.gameObject->name());
    }
    void OnCollisionExit(const engine::Collision& c) override {
        log.push_back("CollisionExit:" + c.gameObject->name());
    }
    // Matches whole entries; for a stay this gives the number of runs, not of physics steps.
    int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
};


}  // namespace physicsfixture
