/*
 * Drives small scenes through a headless world and checks which contact messages reach the
 * objects' behaviours. A test places colliders and bodies, attaches recorders before stepping,
 * lets gravity or a moved transform start and end contacts, then compares the recorded names and
 * counts. Between them the tests cover triggers, solid hits, colliders on child objects, objects
 * destroyed or deactivated during contact, and a scene loaded twice. The world object comes first
 * in each test, since everything after it is created and stepped inside it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/PhysicsFixture.h"

using namespace engine;

using namespace physicsfixture;


TEST(PhysicsContactTest, BoxFallingThroughATriggerEntersStaysAndExitsOnce) {
    testsupport::HeadlessWorld w;
    GameObject& zone = GameObject::Create("Zone");
    zone.transform().SetPosition({0, 0, 0});
    zone.AddComponent<BoxCollider>().SetIsTrigger(true);
    auto& zoneLog = zone.AddComponent<Recorder>();
    GameObject& box = Box("Box", {0, 3, 0}, 1.0f, Vector3(0.5f));
    auto& boxLog = box.AddComponent<Recorder>();
    w.StepSeconds(2.0);
    // The half-metre box overlaps the unit zone from y = 0.75 down to y = -0.75, and that whole
    // passage is expected to leave a single Stay entry between Enter and Exit. Comparing whole
    // vectors checks the order as well as the counts.
    std::vector<std::string> zoneExpected{"TriggerEnter:Box", "TriggerStay:Box", "TriggerExit:Box"};
    std::vector<std::string> boxExpected{"TriggerEnter:Zone", "TriggerStay:Zone", "TriggerExit:Zone"};
    EXPECT_EQ(zoneLog.log, zoneExpected);
    EXPECT_EQ(boxLog.log, boxExpected);
    EXPECT_LT(box.transform().position().y, -2.0f) << "a trigger never stops a body";
}

TEST(PhysicsContactTest, CollisionEnterCarriesContactsAndRelativeVelocityThenExitsWhenLifted) {
    testsupport::HeadlessWorld w;
    Ground();
    GameObject& box = Box("Box", {0, 2, 0});
    auto& log = box.AddComponent<Recorder>();
    auto& groundLog = GameObject::Find("Ground")->AddComponent<Recorder>();
    w.StepSeconds(1.0);
    // Both counts are asserted rather than expected, because front() below needs a recorded
    // collision to exist.
    ASSERT_EQ(log.Count("CollisionEnter:Ground"), 1);
    ASSERT_EQ(groundLog.Count("CollisionEnter:Box"), 1);
    const Collision& c = log.collisions.front();
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f) << "from the other side towards the receiver";
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_EQ(c.contacts[0].thisCollider, box.GetComponent<Collider>());
    // Fell 1.5 m: about sqrt(2 g h) = 5.4 m/s, the ground's view minus the box's, so upwards.
    EXPECT_NEAR(c.relativeVelocity.y, 5.4f, 0.3f);
    // One contact is reported with opposite normals: +1 to the box, which is pushed up, and -1 to
    // the ground.
    EXPECT_NEAR(groundLog.collisions.front().contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(groundLog.collisions.front().rigidbody, box.GetComponent<Rigidbody>());
    EXPECT_EQ(log.Count("CollisionExit:Ground"), 0);
    // Lifting the box by its transform leaves 4.5 m under it, so three steps cannot bring it back
    // down for a second Enter.
    box.transform().SetPosition({0, 5, 0});
    w.Step(3);
    EXPECT_EQ(log.Count("CollisionExit:Ground"), 1);
    EXPECT_EQ(groundLog.Count("CollisionExit:Box"), 1);
}

// Destroys the object it hits at once, from inside the hook.
struct Smasher : Behaviour {
    int hits = 0;
    void OnCollisionEnter(const Collision& c) override {
        ++hits;
        // The hit object is gone once this returns, so nothing after it may use c.gameObject.
        DestroyImmediate(c.gameObject);
    }
};

TEST(PhysicsContactTest, HandlerDestroyingTheOtherObjectStopsThatPairsDispatch) {
    testsupport::HeadlessWorld w;
    GameObject& ground = Ground();
    auto& smasher = ground.AddComponent<Smasher>();
    // The box's recorder comes after the ground's handler in the same dispatch.
    GameObject& box = Box("Box", {0, 1, 0});
    // Refs are held because they test false once their target is destroyed; the plain reference
    // box dangles after the step below and must not be used there.
    Ref<Recorder> boxLog = &box.AddComponent<Recorder>();
    Ref<GameObject> boxRef = &box;
    w.StepSeconds(1.0);
    EXPECT_EQ(smasher.hits, 1);
    EXPECT_FALSE(boxRef);
    EXPECT_FALSE(boxLog);
    w.Step(5);  // the vanished pair ends silently
    EXPECT_EQ(smasher.hits, 1);
}

TEST(PhysicsContactTest, ContactOnAChildColliderReachesTheBodysObjectToo) {
    testsupport::HeadlessWorld w;
    GameObject& zone = GameObject::Create("Coin");
    zone.transform().SetPosition({0, 0, 0});
    zone.AddComponent<BoxCollider>().SetIsTrigger(true);
    GameObject& car = GameObject::Create("Car");
    car.transform().SetPosition({0, 3, 0});
    car.AddComponent<Rigidbody>();
    // The car has the body but no collider of its own, so whatever this recorder logs came through
    // the shell's collider.
    auto& carLog = car.AddComponent<Recorder>();
    GameObject& shell = GameObject::Create("Shell", &car);
    shell.AddComponent<BoxCollider>().SetSize(Vector3(0.5f));
    auto& shellLog = shell.AddComponent<Recorder>();
    w.StepSeconds(2.0);
    EXPECT_EQ(carLog.Count("TriggerEnter:Coin"), 1);
    EXPECT_EQ(shellLog.Count("TriggerEnter:Coin"), 1);
    EXPECT_EQ(carLog.Count("TriggerExit:Coin"), 1);
}

TEST(PhysicsContactTest, DeactivatedObjectEndsItsContactsSilentlyAndTakesNoPart) {
    testsupport::HeadlessWorld w;
    GameObject& zone = GameObject::Create("Zone");
    zone.transform().SetPosition({0, 0, 0});
    zone.AddComponent<BoxCollider>().SetSize({4, 4, 4});
    zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto& zoneLog = zone.AddComponent<Recorder>();
    GameObject& box = Box("Box", {0, 0, 0});
    // Without gravity the box stays in the middle of the 4 m zone, so only the deactivation can
    // end the overlap.
    box.GetComponent<Rigidbody>()->SetUseGravity(false);
    w.Step(3);
    ASSERT_EQ(zoneLog.Count("TriggerEnter:Box"), 1);
    box.SetActive(false);
    w.Step(3);
    EXPECT_EQ(zoneLog.Count("TriggerExit:Box"), 0);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0})) << "neither the trigger nor the inactive box stops a ray";
    // No step runs between these changes and the ray casts, so a query has to see the new trigger
    // and enabled state at once.
    zone.GetComponent<BoxCollider>()->SetIsTrigger(false);
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
    zone.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
    EXPECT_EQ(zone.GetComponent<BoxCollider>()->bounds().size(), Vector3(0.0f));
}

TEST(PhysicsContactTest, SceneBuildStartsAFreshWorld) {
    testsupport::HeadlessWorld w;
    SceneManager::Register("Drop", [] {
        Ground();
        Box("Box", {0, 2, 0});
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow("Drop"));
    w.StepSeconds(2.0);
    EXPECT_NEAR(GameObject::Find("Box")->transform().position().y, 0.5f, 0.03f);
    // The second load runs the same builder again. Had the first load's box survived, the
    // Rigidbody count below would be 2, and Find is called afresh because the earlier box belonged
    // to the replaced scene.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Drop"));
    w.StepSeconds(2.0);
    EXPECT_NEAR(GameObject::Find("Box")->transform().position().y, 0.5f, 0.03f);
    EXPECT_EQ(GameObject::FindObjectsOfType<Rigidbody>().size(), 1u);
    SceneManager::ClearRegistry();
}
