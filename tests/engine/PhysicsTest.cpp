#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

GameObject& Ground(float y = 0.0f, int layer = 8) {
    GameObject& g = GameObject::Create("Ground");
    g.SetLayer(layer);
    g.transform().SetPosition({0, y - 0.5f, 0});
    g.AddComponent<BoxCollider>().SetSize({40, 1, 40});
    return g;
}

GameObject& Box(const std::string& name, const Vector3& at, float mass = 1.0f, const Vector3& size = Vector3(1.0f)) {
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
        if (log.empty() || log.back() != "TriggerStay:" + o.name()) log.push_back("TriggerStay:" + o.name());
    }
    void OnTriggerExit(Collider& o) override { log.push_back("TriggerExit:" + o.name()); }
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("CollisionEnter:" + c.gameObject->name());
        collisions.push_back(c);
    }
    void OnCollisionStay(const Collision& c) override {
        if (log.empty() || log.back() != "CollisionStay:" + c.gameObject->name())
            log.push_back("CollisionStay:" + c.gameObject->name());
    }
    void OnCollisionExit(const Collision& c) override { log.push_back("CollisionExit:" + c.gameObject->name()); }
    int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
};

}  // namespace

TEST(PhysicsTest, BoxDroppedOnGroundComesToRestOnIt) {
    testsupport::HeadlessWorld w;
    Ground();
    GameObject& box = Box("Box", {0, 3, 0});
    w.StepSeconds(3.0);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(box.GetComponent<Rigidbody>()->velocity()), 0.0f, 0.05f);
}

TEST(PhysicsTest, DefaultGravityAndLayers) {
    testsupport::HeadlessWorld w;
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    EXPECT_EQ(Physics::DefaultRaycastLayers & (1 << 2), 0);
    EXPECT_NE(Physics::DefaultRaycastLayers & (1 << 8), 0);
}

TEST(PhysicsTest, RaycastFindsNearestSolidOnMaskedLayers) {
    testsupport::HeadlessWorld w;
    Ground(0.0f, 8);
    GameObject& near = GameObject::Create("Near");  // a box on layer 10 above the ground
    near.SetLayer(10);
    near.transform().SetPosition({0, 2, 0});
    near.AddComponent<BoxCollider>();
    GameObject& zone = GameObject::Create("Zone");  // triggers never stop a ray
    zone.transform().SetPosition({0, 4, 0});
    zone.AddComponent<BoxCollider>().SetIsTrigger(true);
    struct Case {
        int mask;
        const char* hit;
        float distance;
    } cases[] = {{Physics::DefaultRaycastLayers, "Near", 10.0f - 2.5f}, {1 << 8, "Ground", 10.0f}, {1 << 3, nullptr, 0}};
    for (const Case& c : cases) {
        RaycastHit hit;
        bool any = Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 100.0f, c.mask);
        ASSERT_EQ(any, c.hit != nullptr) << c.mask;
        if (!c.hit) continue;
        EXPECT_EQ(hit.collider->name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    }
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 5.0f, 1 << 8));  // too short
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 0, 0}));                 // no direction
}

TEST(PhysicsTest, RaycastOnRampGivesSlopeNormalAndDistance) {
    testsupport::HeadlessWorld w;
    GameObject& ramp = GameObject::Create("Ramp");
    ramp.transform().SetRotation(Quat::Euler(0, 0, 30));  // tilted 30 degrees about forward
    ramp.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    w.Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    Vector3 up = ramp.transform().up();
    EXPECT_NEAR(glm::dot(hit.normal, up), 1.0f, 1e-4f);
    // The top face is 0.5 above the centre along the ramp's up: 0.5 / cos 30 on the vertical.
    EXPECT_NEAR(hit.point.y, 0.5f / std::cos(30.0f * Mathf::Deg2Rad), 1e-3f);
    EXPECT_NEAR(hit.distance, 5.0f - hit.point.y, 1e-4f);
    EXPECT_EQ(hit.transform(), &ramp.transform());
    EXPECT_EQ(hit.rigidbody(), nullptr);
}
