/*
 * Checks the physics layer from the outside: resting contact, ray casts, forces, drag, layer
 * masks, teleports, kinematic pushing, child and mesh colliders, and fast bodies. Tests that need
 * exact arithmetic call Physics::Simulate with a 0.02 s step and compare against a formula, while
 * those about settling or sliding let the headless world run and allow a few centimetres. Objects
 * are created after the world and belong to it, so a test that wants a clean start per case either
 * builds a new world or destroys the object at the end of the loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/PhysicsFixture.h"

using namespace engine;

using namespace physicsfixture;

TEST(PhysicsTest, BoxDroppedOnGroundComesToRestOnIt) {
    testsupport::HeadlessWorld w;
    Ground();
    GameObject& box = Box("Box", {0, 3, 0});
    // The 2.5 m fall takes about 0.7 s, which leaves over two seconds to settle. The centre then
    // rests half a box height above the ground, at 0.5.
    w.StepSeconds(3.0);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(box.GetComponent<Rigidbody>()->velocity()), 0.0f, 0.05f);
}

TEST(PhysicsTest, DefaultGravityAndLayers) {
    testsupport::HeadlessWorld w;
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    // Bit n of a mask stands for layer n: the default mask leaves out layer 2 and includes layer
    // 8.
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
    // The zone sits between the ray's start and Near. If triggers counted, the default mask would
    // report it at 5.5 instead of Near at 7.5.
    GameObject& zone = GameObject::Create("Zone");  // triggers never stop a ray
    zone.transform().SetPosition({0, 4, 0});
    zone.AddComponent<BoxCollider>().SetIsTrigger(true);
    struct Case {
        int mask;
        // Null means the ray must miss. The layer 8 case shows that masked-out objects do not
        // block: the ray goes through Near and reaches the ground at 10.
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
    // With the centre at the origin, the tilted top face is met at y = 0.5 / cos 30 = 0.577, so
    // the distance is about 4.423 rather than the 4.5 of a level box.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    Vector3 up = ramp.transform().up();
    EXPECT_NEAR(glm::dot(hit.normal, up), 1.0f, 1e-4f);
    // The top face is 0.5 above the centre along the ramp's up: 0.5 / cos 30 on the vertical.
    EXPECT_NEAR(hit.point.y, 0.5f / std::cos(30.0f * Mathf::Deg2Rad), 1e-3f);
    EXPECT_NEAR(hit.distance, 5.0f - hit.point.y, 1e-4f);
    EXPECT_EQ(hit.transform(), &ramp.transform());
    // A collider with no body above it reports a null rigidbody.
    EXPECT_EQ(hit.rigidbody(), nullptr);
}

TEST(PhysicsTest, ForceModesGiveExpectedVelocityAfterOneStep) {
    testsupport::HeadlessWorld w;
    const float dt = 0.02f;
    struct Case {
        ForceMode mode;
        // Force and Impulse are divided by the 2 kg mass, the other two are not; Force and
        // Acceleration are also scaled by the step. That gives 0.1, 0.2, 5 and 10 m/s, so mixing
        // up two modes fails the test.
        float expected;  // m/s along x after one step, 2 kg body, push of 10
    } cases[] = {{ForceMode::Force, 10.0f / 2.0f * dt},
                 {ForceMode::Acceleration, 10.0f * dt},
                 {ForceMode::Impulse, 10.0f / 2.0f},
                 {ForceMode::VelocityChange, 10.0f}};
    for (const Case& c : cases) {
        GameObject& g = Box("Pushed", {0, 0, 0}, 2.0f);
        auto& body = *g.GetComponent<Rigidbody>();
        body.SetUseGravity(false);
        Physics::Simulate(dt);
        body.AddForce({10, 0, 0}, c.mode);
        EXPECT_EQ(body.velocity().x, 0.0f) << "nothing moves before the step";
        Physics::Simulate(dt);
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        // The next case puts its box at the same spot. One left over would overlap it, and the
        // push apart would spoil the measured velocity.
        DestroyImmediate(&g);
    }
}

TEST(PhysicsTest, ForcesAccumulateUntilTheStepAndThenClear) {
    testsupport::HeadlessWorld w;
    GameObject& g = Box("Pushed", {0, 0, 0}, 1.0f);
    auto& body = *g.GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.AddForce({50, 0, 0});
    body.AddForce({50, 0, 0});
    // The body has not turned, so its local z is the world's z. Both axes then get 100 N in total:
    // 100 / 1 kg * 0.02 s = 2 m/s.
    body.AddRelativeForce({0, 0, 100});
    Physics::Simulate(0.02f);
    EXPECT_NEAR(body.velocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(body.velocity().z, 2.0f, 1e-4f);
    Physics::Simulate(0.02f);
    EXPECT_NEAR(body.velocity().x, 2.0f, 1e-4f) << "forces do not carry into the next step";
}

TEST(PhysicsTest, AngularVelocityIsClampedAfterEveryStep) {
    testsupport::HeadlessWorld w;
    GameObject& g = Box("Spinner", {0, 0, 0});
    auto& body = *g.GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    // With no angular drag, the clamp is what limits the spin.
    body.SetAngularDrag(0.0f);
    EXPECT_EQ(body.maxAngularVelocity(), 7.0f);
    body.SetMaxAngularVelocity(1.0f);
    body.AddTorque({0, 500, 0}, ForceMode::Impulse);
    Physics::Simulate(0.02f);
    EXPECT_NEAR(glm::length(body.angularVelocity()), 1.0f, 1e-4f);
    // Checking y as well as the length shows that the clamp shortens the vector without turning
    // its axis.
    EXPECT_NEAR(body.angularVelocity().y, 1.0f, 1e-4f);
}

TEST(PhysicsTest, DragSlowsByOneOverOnePlusDragTimesStep) {
    testsupport::HeadlessWorld w;
    GameObject& g = Box("Sliding", {0, 0, 0});
    auto& body = *g.GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetDrag(5.0f);
    body.SetVelocity({10, 0, 0});
    Physics::Simulate(0.02f);
    // This gives 10 / 1.1 = 9.0909. The tolerance is tight enough to tell it from the simpler 1 -
    // drag * step, which would give 9.0.
    EXPECT_NEAR(body.velocity().x, 10.0f / (1.0f + 5.0f * 0.02f), 1e-4f);
}

TEST(PhysicsTest, IgnoredLayerPairLetsABoxFallThrough) {
    testsupport::HeadlessWorld w;
    Ground(0.0f, 8);
    GameObject& box = Box("Box", {0, 2, 0});
    box.SetLayer(10);
    Physics::IgnoreLayerCollision(8, 10);
    // Set as (8, 10) and read as (10, 8): the pair has no order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 8));
    w.StepSeconds(1.5);
    EXPECT_LT(box.transform().position().y, -2.0f);
}

TEST(PhysicsTest, WritingTheTransformTeleportsAndKeepsVelocity) {
    testsupport::HeadlessWorld w;
    GameObject& g = Box("Mover", {0, 0, 0});
    auto& body = *g.GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({3, 0, 0});
    Physics::Simulate(0.02f);
    g.transform().SetPosition({100, 5, 0});
    Physics::Simulate(0.02f);
    // The step starts from the written position and adds one step of the old velocity, 0.06 m. The
    // 100 m jump itself must not be turned into speed.
    EXPECT_NEAR(g.transform().position().x, 100.0f + 3.0f * 0.02f, 1e-3f);
    EXPECT_NEAR(g.transform().position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(body.velocity().x, 3.0f, 1e-4f);
}

TEST(PhysicsTest, KinematicBodyMovedByItsTransformPushesADynamicOne) {
    testsupport::HeadlessWorld w;
    GameObject& pusher = Box("Pusher", {-2, 0, 0});
    pusher.GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject& crate = Box("Crate", {0, 0, 0});
    crate.GetComponent<Rigidbody>()->SetUseGravity(false);
    for (int i = 0; i < 60; ++i) {
        // At 5 cm a step the two unit boxes touch when the pusher's centre reaches -1, at i = 20.
        // It ends at 0.95, so a crate that is pushed ahead ends well past the 0.5 checked below.
        pusher.transform().SetPosition({-2.0f + 0.05f * static_cast<float>(i), 0, 0});
        w.Step();
    }
    EXPECT_GT(crate.transform().position().x, 0.5f);
    EXPECT_NEAR(pusher.transform().position().x, -2.0f + 0.05f * 59, 1e-4f) << "a kinematic body stays where it is put";
}

TEST(PhysicsTest, ColliderOnAChildIsPartOfTheBody) {
    testsupport::HeadlessWorld w;
    Ground();
    GameObject& car = GameObject::Create("Car");
    car.transform().SetPosition({0, 3, 0});
    auto& body = car.AddComponent<Rigidbody>();
    GameObject& shell = GameObject::Create("Shell", &car);
    shell.transform().SetLocalPosition({0, -0.5f, 0});
    auto& box = shell.AddComponent<BoxCollider>();
    box.SetSize({2, 1, 4});
    // The link to the parent's body must already be there before any step has run.
    EXPECT_EQ(box.attachedRigidbody(), &body);
    w.StepSeconds(3.0);
    // The child box rests on the ground: its centre at 0.5, the car's origin 0.5 above that.
    EXPECT_NEAR(shell.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(car.transform().position().y, 1.0f, 0.03f);
    EXPECT_NEAR(box.bounds().size().z, 4.0f, 0.01f);
}

TEST(PhysicsTest, MeshColliderGroundCarriesABoxAndTakesRays) {
    testsupport::HeadlessWorld w;
    GameObject& ground = GameObject::Create("Track");
    ground.SetLayer(8);
    auto& mesh = ground.AddComponent<MeshCollider>();
    // Nine indices make three triangles; the last names vertex 9 of five and is dropped, leaving
    // six. The two that remain share the diagonal x = z, and both the box at (3, 3) and the ray at
    // (-5, -5) come down exactly on that edge.
    mesh.SetMesh({{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}, {0, 0, 0}}, {0, 3, 2, 0, 2, 1, 0, 1, 9});
    EXPECT_EQ(mesh.triangles().size(), 6u) << "the out-of-range triangle is dropped";
    GameObject& box = Box("Box", {3, 2, 3});
    w.StepSeconds(2.0);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 3, -5}, {0, -1, 0}, hit, 10.0f, 1 << 8));
    EXPECT_EQ(hit.collider.get(), &mesh);
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    EXPECT_NEAR(mesh.bounds().size().x, 40.0f, 1e-3f);
}

TEST(PhysicsTest, ContinuousDetectionStopsAFastBodyAtAThinWall) {
    struct Case {
        CollisionDetectionMode mode;
        bool passes;
    } cases[] = {{CollisionDetectionMode::Discrete, true}, {CollisionDetectionMode::Continuous, false}};
    for (const Case& c : cases) {
        // Built inside the loop, so the second case does not meet the first one's wall and ball.
        testsupport::HeadlessWorld w;
        GameObject& wall = GameObject::Create("Wall");
        wall.transform().SetPosition({0, 0, 10});
        wall.AddComponent<BoxCollider>().SetSize({10, 10, 0.1f});
        GameObject& ball = GameObject::Create("Ball");
        ball.AddComponent<SphereCollider>().SetRadius(0.1f);
        auto& body = ball.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetCollisionDetectionMode(c.mode);
        body.SetVelocity({0, 0, 300});  // 6 m per step
        // Discrete positions go 6, 12, 18 and so on, jumping the 0.1 m wall at z = 10 without ever
        // overlapping it. Five steps would reach 30, so a ball still short of 10 was stopped.
        for (int i = 0; i < 5; ++i) Physics::Simulate(0.02f);
        EXPECT_EQ(ball.transform().position().z > 10.0f, c.passes) << static_cast<int>(c.mode);
    }
}

// Wheel rays against a wide ground slab must read the true height wherever they start.
TEST(PhysicsRaycast, ExactOnALargeBox) {
    testsupport::HeadlessWorld w;
    auto& ground = engine::GameObject::Create("Slab");
    ground.SetLayer(8);
    auto& box = ground.AddComponent<engine::BoxCollider>();
    box.SetSize({4000.0f, 2.0f, 4000.0f});
    // Half the 2 m height puts the top face at y = 0, so a ray starting at 0.6 must read 0.6
    // wherever it lands.
    ground.transform().SetPosition({0.0f, -1.0f, 0.0f});
    w.Step(1);
    for (float x : {0.0f, 0.03f, 0.07f, 1.3f, 150.0f, -733.2f}) {
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast({x, 0.6f, x * 0.5f}, {0.0f, -1.0f, 0.0f}, hit, 10.0f, 1 << 8)) << x;
        EXPECT_NEAR(hit.distance, 0.6f, 1e-3f) << x;
    }
}

// A box sliding fast over a road of many small triangles must not catch their inner edges: it
// keeps its height and its speed instead of being knocked up and sinking through.
TEST(PhysicsTest, ABoxSlidesOverInnerTriangleEdgesWithoutBouncing) {
    testsupport::HeadlessWorld w;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    const int n = 200;  // 1.5 m strips
    for (int i = 0; i <= n; ++i) {
        float z = -150.0f + 1.5f * static_cast<float>(i);
        vertices.push_back({-5.0f, 0.0f, z});
        vertices.push_back({5.0f, 0.0f, z});
    }
    for (int i = 0; i < n; ++i) {
        // Vertices come in left and right pairs, so a and a + 1 are the near edge of a strip, a +
        // 2 and a + 3 the far edge. Both triangles are wound to face up.
        int a = 2 * i;
        triangles.insert(triangles.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    GameObject& road = GameObject::Create("Road");
    road.SetLayer(8);
    auto& mesh = road.AddComponent<MeshCollider>();
    mesh.SetMesh(vertices, triangles);
    PhysicMaterial slick;
    // Zero friction, combined by the minimum, keeps the road from braking the sled, so lost speed
    // points to caught edges.
    slick.dynamicFriction = slick.staticFriction = 0.0f;
    slick.frictionCombine = PhysicMaterialCombine::Minimum;
    GameObject& box = Box("Sled", {0.0f, 0.5f, -140.0f}, 1000.0f, {2.0f, 1.0f, 4.0f});
    box.GetComponent<BoxCollider>()->SetMaterial(slick);
    // A few steps at rest let the contact settle before the launch, so the heights recorded below
    // belong to the slide.
    w.Step(10);
    box.GetComponent<Rigidbody>()->SetVelocity({0.0f, 0.0f, 40.0f});
    // Both start beyond any expected height on the wrong side, so the first step replaces them.
    float lowest = 10.0f, highest = -10.0f;
    // The run stops at z = 140, before the road ends at 150. It is 280 m, or 7 s at 40 m/s, which
    // is 350 steps of 0.02 s; the cap of 600 ends the loop if the sled gets stuck.
    for (int i = 0; i < 600 && box.transform().position().z < 140.0f; ++i) {
        w.Step(1);
        lowest = std::min(lowest, box.transform().position().y);
        highest = std::max(highest, box.transform().position().y);
    }
    EXPECT_GT(box.transform().position().z, 100.0f) << "it kept going";
    EXPECT_GT(lowest, 0.4f) << "it never sank into the road";
    EXPECT_LT(highest, 0.6f) << "it never jumped off an edge";
}

// A static collider moves with its parent: the world picks up pose changes made anywhere above it.
TEST(PhysicsTest, AStaticColliderFollowsAMovedParent) {
    testsupport::HeadlessWorld w;
    GameObject& stand = GameObject::Create("Stand");
    GameObject& floor = Ground(0.0f);
    floor.transform().SetParent(&stand.transform());
    GameObject& box = Box("Box", {0, 3, 0});
    w.StepSeconds(1.5);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
    // Only the parent is written, never the floor's own transform. The floor's top drops to -4, so
    // the box should come to rest at -3.5.
    stand.transform().SetPosition({0, -4, 0});
    w.StepSeconds(2.0);
    EXPECT_NEAR(box.transform().position().y, -3.5f, 0.05f) << "it fell onto the moved floor";
    RaycastHit hit;
    // Cast 10 m to the side on both axes, clear of the box, to show that queries also see the
    // floor at its new height.
    ASSERT_TRUE(Physics::Raycast({10, 5, 10}, {0, -1, 0}, hit, 20.0f, 1 << 8));
    EXPECT_NEAR(hit.point.y, -4.0f, 1e-3f);
}
