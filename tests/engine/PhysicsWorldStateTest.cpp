// What the physics world remembers between steps (boxes of still colliders, the behaviours that
// hear contacts, the body each collider belongs to) must follow every change a script makes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/PhysicsFixture.h"

using namespace engine;
using namespace physicsfixture;

namespace {

// Every static collider's broadphase box is the one Bullet makes from its present pose and shape,
// and it sits in the tree of moving proxies (where Bullet's own per-step update keeps it).
void ExpectStaticBoxesAsBulletMakesThem(const std::string& when) {
    const btDiscreteDynamicsWorld& world = PhysicsWorld::Get().bullet();
    // The expected box is the shape's own AABB widened on both ends by gContactBreakingThreshold,
    // as Bullet's per-step update does. Without the margin each comparison would be off by that
    // threshold.
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    int checked = 0;
    for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
        const btCollisionObject* o = world.getCollisionObjectArray()[i];
        // Dynamic and kinematic bodies are passed over; their boxes change with their motion and
        // are not what the world remembers.
        if (!o->isStaticObject()) continue;
        btVector3 mn, mx;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), mn, mx);
        mn -= margin;
        mx += margin;
        // The cast is unchecked and holds only while the world's broadphase is a btDbvtBroadphase,
        // whose proxies are btDbvtProxy.
        const auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
        ASSERT_NE(proxy, nullptr) << when;
        const std::string name = PhysicsWorld::ColliderOf(o, -1)->gameObject().name();
        EXPECT_EQ(FromBt(proxy->m_aabbMin), FromBt(mn)) << when << ": " << name;
        EXPECT_EQ(FromBt(proxy->m_aabbMax), FromBt(mx)) << when << ": " << name;
        // btDbvtBroadphase marks a proxy that it has moved to its tree of resting proxies with
        // stage STAGECOUNT; a lower stage means the tree of moving ones.
        EXPECT_NE(proxy->stage, static_cast<int>(btDbvtBroadphase::STAGECOUNT)) << when << ": " << name;
        ++checked;
    }
    // With no static collider in the world the loop would compare nothing and pass, so at least
    // one is required.
    EXPECT_GT(checked, 0) << when;
}

}  // namespace

TEST(PhysicsWorldStateTest, StillCollidersKeepTheBoxBulletWouldMakeThroughEveryChange) {
    struct Case {
        const char* name;
        std::function<void(GameObject& prop, GameObject& stand)> change;
        Vector3 rayFrom;  // straight down onto where the prop now is
    };
    // Each ray is aimed where only an up-to-date box is sure to be met. For the resized prop, a
    // width of 5 reaches 2.5 m from the centre, so a ray at x = 2.2 falls inside it. Moving the
    // stand to x = -6 carries its child, the prop, along.
    const std::vector<Case> cases = {
        {"moved by script", [](GameObject& p, GameObject&) { p.transform().SetPosition({6, 1, 0}); }, {6, 10, 0}},
        {"parent moved", [](GameObject&, GameObject& s) { s.transform().SetPosition({-6, 0, 0}); }, {-6, 10, 0}},
        {"resized", [](GameObject& p, GameObject&) { p.GetComponent<BoxCollider>()->SetSize({5, 1, 5}); }, {2.2f, 10, 0}},
        {"scaled", [](GameObject& p, GameObject&) { p.transform().SetLocalScale({4, 1, 4}); }, {1.8f, 10, 0}},
        {"switched off and on",
         [](GameObject& p, GameObject&) {
             p.GetComponent<BoxCollider>()->SetEnabled(false);
             // The step between the two switches lets the world run once with the collider off;
             // without it the change would be undone before any step saw it.
             Physics::Simulate(0.02f);
             p.GetComponent<BoxCollider>()->SetEnabled(true);
         },
         {0, 10, 0}},
        {"under a body for a step",
         [](GameObject&, GameObject& s) {
             // The body on the parent takes over the prop's collider for one step, so it stops
             // being static. Destroying the body at once, not at the end of a frame, makes the
             // collider static again by the next step.
             auto& body = s.AddComponent<Rigidbody>();
             body.SetIsKinematic(true);
             Physics::Simulate(0.02f);
             DestroyImmediate(&body);
         },
         {0, 10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::HeadlessWorld w;
        Ground(0.0f);
        GameObject& stand = GameObject::Create("Stand");
        GameObject& prop = GameObject::Create("Prop", &stand);
        // The ray at the end is masked to layer 9, so the ground under the prop cannot answer for
        // it.
        prop.SetLayer(9);
        prop.transform().SetPosition({0, 1, 0});
        prop.AddComponent<BoxCollider>();
        Box("Faller", {0, 3, 8});
        // A second of stepping lets the world settle on its remembered boxes before the change;
        // changing a fresh scene would not show a stale box.
        w.StepSeconds(1.0);
        ExpectStaticBoxesAsBulletMakesThem(std::string(c.name) + ", before");
        c.change(prop, stand);
        w.Step(3);
        ExpectStaticBoxesAsBulletMakesThem(std::string(c.name) + ", after");
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.rayFrom, {0, -1, 0}, hit, 20.0f, 1 << 9)) << "the ray finds the prop where it is now";
        EXPECT_EQ(&hit.collider->gameObject(), &prop);
    }
}

TEST(PhysicsWorldStateTest, AStillTriggerMovedByScriptIsMetAtItsNewPlace) {
    testsupport::HeadlessWorld w;
    GameObject& zone = GameObject::Create("Zone");
    zone.transform().SetPosition({0, 0, 0});
    zone.AddComponent<BoxCollider>().SetIsTrigger(true);
    auto& log = zone.AddComponent<Recorder>();
    w.StepSeconds(1.0);  // long still: the world keeps its box
    zone.transform().SetPosition({20, 0, 0});
    // Both boxes start 3 m up, one over the new place and one over the old. A stale trigger box
    // would miss the first and report the second.
    GameObject& box = Box("Box", {20, 3, 0});
    GameObject& other = Box("Other", {0, 3, 0});
    w.StepSeconds(2.0);
    EXPECT_EQ(log.Count("TriggerEnter:Box"), 1);
    EXPECT_EQ(log.Count("TriggerExit:Box"), 1);
    EXPECT_EQ(log.Count("TriggerEnter:Other"), 0) << "nothing is left at the old place";
    // A trigger reports bodies but does not hold them, so both boxes must have fallen well past
    // it.
    EXPECT_LT(box.transform().position().y, -2.0f);
    EXPECT_LT(other.transform().position().y, -2.0f);
}

TEST(PhysicsWorldStateTest, BehavioursChangedDuringAContactHearItFromTheNextStep) {
    struct Case {
        const char* name;
        // Changes the ground's behaviours; returns the recorder that should hear the contact now.
        std::function<Recorder*(GameObject& ground, Recorder* first)> change;
        // Whether the recorder present from the start survives the change and so should hear the
        // contact end.
        bool firstHearsOn;
    };
    const std::vector<Case> cases = {
        {"added", [](GameObject& g, Recorder*) { return &g.AddComponent<Recorder>(); }, true},
        {"replaced",
         [](GameObject& g, Recorder* first) {
             // The old recorder goes before the new one is added, so a list of listeners kept from
             // earlier steps would still hold the destroyed one.
             DestroyImmediate(first);
             return &g.AddComponent<Recorder>();
         },
         false},
        {"removed",
         [](GameObject&, Recorder* first) {
             DestroyImmediate(first);
             return static_cast<Recorder*>(nullptr);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::HeadlessWorld w;
        GameObject& ground = Ground();
        // A Ref turns false once its object is destroyed, which lets the checks below ask about a
        // recorder that may be gone; a plain pointer would dangle.
        Ref<Recorder> first = &ground.AddComponent<Recorder>();
        GameObject& box = Box("Box", {0, 0.6f, 0});
        w.StepSeconds(1.0);
        // The contact must have begun before the change, or the later checks on a missing second
        // start would prove nothing.
        ASSERT_EQ(first->Count("CollisionEnter:Box"), 1);
        Ref<Recorder> now = c.change(ground, first.get());
        w.Step(5);
        if (now) {
            EXPECT_EQ(now->Count("CollisionEnter:Box"), 0) << "the contact goes on: no new start";
            EXPECT_EQ(now->Count("CollisionStay:Box"), 1) << "a behaviour added mid-contact hears it go on";
        }
        // Lifting the box 10 m breaks the contact, and the next steps must report its end to
        // whichever recorder is there now.
        box.transform().SetPosition({0, 10, 0});
        w.Step(3);
        if (now) {
            EXPECT_EQ(now->Count("CollisionExit:Box"), 1);
        }
        if (first) {
            EXPECT_EQ(first->Count("CollisionExit:Box"), c.firstHearsOn ? 1 : 0);
        }
        if (!c.firstHearsOn) {
            EXPECT_FALSE(first) << "a removed behaviour is gone, and nothing called it";
        }
    }
}

TEST(PhysicsWorldStateTest, LayerOrMatrixChangedMidContactAppliesAtTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(GameObject& box)> change;
    };
    const std::vector<Case> cases = {
        {"the box's layer", [](GameObject& box) { box.SetLayer(10); }},
        {"the collision matrix", [](GameObject&) { Physics::IgnoreLayerCollision(8, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::HeadlessWorld w;
        // Layers 8 and 10 ignore each other from the start, but this matters only once the first
        // case moves the box to layer 10. The second case leaves the box's layer alone and
        // switches off the pair 8 and 0.
        Physics::IgnoreLayerCollision(8, 10);
        Ground(0.0f, 8);
        GameObject& box = Box("Box", {0, 2, 0});
        w.StepSeconds(1.5);
        // The box must rest on the ground first, its centre half a metre up, so that the fall
        // afterwards can only come from the change.
        ASSERT_NEAR(box.transform().position().y, 0.5f, 0.05f);
        c.change(box);
        w.StepSeconds(1.5);
        EXPECT_LT(box.transform().position().y, -2.0f) << "the ground no longer holds it";
    }
}

TEST(PhysicsWorldStateTest, EachColliderBelongsToTheNearestBodyAboveIt) {
    testsupport::HeadlessWorld w;
    GameObject& car = GameObject::Create("Car");
    auto& carBody = car.AddComponent<Rigidbody>();
    carBody.SetUseGravity(false);
    auto& own = car.AddComponent<BoxCollider>();
    GameObject& shell = GameObject::Create("Shell", &car);
    // Shell has no body, so the search for Deep's owner has to pass through it and go on up to
    // Car.
    GameObject& deep = GameObject::Create("Deep", &shell);
    auto& deepBox = deep.AddComponent<BoxCollider>();
    GameObject& arm = GameObject::Create("Arm", &car);
    // The arm's own body stands between the hand and the car, and being nearer it takes the hand's
    // colliders.
    auto& armBody = arm.AddComponent<Rigidbody>();
    armBody.SetUseGravity(false);
    GameObject& hand = GameObject::Create("Hand", &arm);
    auto& handBox = hand.AddComponent<BoxCollider>();
    auto& handZone = hand.AddComponent<SphereCollider>();
    handZone.SetIsTrigger(true);
    GameObject& prop = GameObject::Create("Prop");
    auto& propBox = prop.AddComponent<BoxCollider>();
    struct Expect {
        const char* name;
        const Collider* collider;
    };
    const std::vector<Expect> all = {{"own", &own}, {"grandchild", &deepBox}, {"under a nested body", &handBox},
                                     {"trigger under a nested body", &handZone}, {"no body", &propBox}};
    // Compares the owner the world remembers with what each collider answers itself. The two could
    // agree on a wrong body, so the key cases are also checked by name after each call.
    auto check = [&](const std::string& when) {
        for (const Expect& e : all) {
            EXPECT_EQ(PhysicsWorld::OwnerOf(*e.collider), e.collider->attachedRigidbody()) << when << ": " << e.name;
        }
    };
    Physics::Simulate(0.02f);
    check("at first");
    EXPECT_EQ(PhysicsWorld::OwnerOf(handBox), &armBody);
    EXPECT_EQ(PhysicsWorld::OwnerOf(deepBox), &carBody);
    EXPECT_EQ(PhysicsWorld::OwnerOf(propBox), nullptr);
    // With the arm's body gone, the next body above the hand is the car's, two levels further up
    // the chain of parents.
    DestroyImmediate(&armBody);
    Physics::Simulate(0.02f);
    check("the nested body gone");
    EXPECT_EQ(PhysicsWorld::OwnerOf(handBox), &carBody);
    // The arm leaves the car after losing its own body, so nothing above the hand has one any more
    // and its owner must become null.
    arm.transform().SetParent(nullptr);
    car.AddComponent<SphereCollider>();  // any change of the world's make-up sorts the colliders again
    Physics::Simulate(0.02f);
    EXPECT_EQ(PhysicsWorld::OwnerOf(handBox), nullptr) << "a hand carried off by its arm is static";
}
