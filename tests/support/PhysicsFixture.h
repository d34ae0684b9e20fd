/*
 * Builds simple bodies for a test to place in the world and logs the contact hooks that the engine
 * then calls on a Recorder. A test attaches the Recorder to an object, runs the physics and reads
 * the log or Count().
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

using namespace engine;

// The slab is 1 thick and centred half a unit below y, so its top face is at y: for y = 0 it spans
// -1 to 0. It has no Rigidbody.
inline GameObject& Ground(float y = 0.0f, int layer = 8) {
    GameObject& g = GameObject::Create("Ground");
    g.SetLayer(layer);
    g.transform().SetPosition({0, y - 0.5f, 0});
    g.AddComponent<BoxCollider>().SetSize({40, 1, 40});
    return g;
}

inline GameObject& Box(const std::string& name, const Vector3& at, float mass = 1.0f, const Vector3& size = Vector3(1.0f)) {
    GameObject& g = GameObject::Create(name);
    g.transform().SetPosition(at);
    g.AddComponent<BoxCollider>().SetSize(size);
    g.AddComponent<Rigidbody>().SetMass(mass);
    return g;
}

// Records every contact hook as "Hook:other".
struct Recorder : Behaviour {
    std::vector<std::string> log;
    std::vector<Collision> collisions;
    void OnTriggerEnter(Collider& o) override { log.push_back("TriggerEnter:" + o.name()); }
    void OnTriggerStay(Collider& o) override {
        // Consecutive repeats collapse into one entry: A, A, B, A is logged as A, B, A.
        if (log.empty() || log.back() != "TriggerStay:" + o.name()) log.push_back("TriggerStay:" + o.name());
    }
    void OnTriggerExit(Collider& o) override { log.push_back("TriggerExit:" + o.name()); }
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("CollisionEnter:" + c.gameObject->name());
        // Collisions are kept for Enter alone, so the list does not run parallel to log.
        collisions.push_back(c);
    }
    void OnCollisionStay(const Collision& c) override {
        if (log.empty() || log.back() != "CollisionStay:" + c.gameObject->name())
            log.push_back("CollisionStay:" + c.gameObject->name());
    }
    void OnCollisionExit(const Collision& c) override { log.push_back("CollisionExit:" + c.gameObject->name()); }
    // Matches whole entries, such as "TriggerEnter:Ground".
    int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
};


}  // namespace physicsfixture
