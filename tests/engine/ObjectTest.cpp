/*
 * Checks the life of game objects and their components: handles, lookups by type, name, path and
 * tag, activity passed down the hierarchy, and destruction. Each test gets its own headless world,
 * and Step moves it on by frames, which is when a plain Destroy takes effect; DestroyImmediate
 * acts before it returns. Part writes its hooks to the shared gLog so their order and number can
 * be compared, while Sensor records the activity changes it is told of.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/runtime/World.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

// Kept outside the components so that entries can still be read after the Part that wrote them has
// been destroyed.
std::vector<std::string> gLog;

struct Part : Behaviour {
    explicit Part(std::string l = "part") : label(std::move(l)) {}
    std::string label;
    void OnDisable() override { gLog.push_back(label + ".OnDisable"); }
    void OnDestroy() override { gLog.push_back(label + ".OnDestroy"); }
};
struct Extra : Behaviour {};

// An engine-side component: it hears of activity changes, as a collider or a renderer would.
struct Sensor : Component {
    std::vector<bool> changes;
    bool attached = false;
    bool removed = false;
    void OnAttach() override { attached = true; }
    void OnActiveChanged(bool active) override { changes.push_back(active); }
    void OnRemove() override { removed = true; }
};

class ObjectTest : public testing::Test {
protected:
    // The world is rebuilt for each test but gLog is not, so entries from an earlier test would
    // spoil the exact comparisons.
    void SetUp() override { gLog.clear(); }
    testsupport::HeadlessWorld w;
};

TEST_F(ObjectTest, ARefReadsEmptyOnceItsObjectIsGoneEvenWhenTheSlotIsReused) {
    Ref<GameObject> none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.get(), nullptr);
    auto& g = GameObject::Create("First");
    Ref<GameObject> ref = &g;
    Ref<Part> part = &g.AddComponent<Part>();
    // A handle to a derived type converts to one of its base. Both name the same component and
    // must turn empty together.
    Ref<Component> asComponent = part;
    EXPECT_TRUE(ref && part && asComponent);
    EXPECT_EQ(asComponent.get(), part.get());
    // Destroying the object takes its components along, so the two component handles empty as well
    // as the object's own.
    DestroyImmediate(&g);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(part);
    EXPECT_FALSE(asComponent);
    // New objects take the freed slots; the old handles must not see them.
    for (int i = 0; i < 8; ++i) GameObject::Create("Next" + std::to_string(i)).AddComponent<Part>();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(part);
    EXPECT_TRUE(ref == nullptr);
}

TEST_F(ObjectTest, InstanceIdsAreUnique) {
    std::set<int> ids;
    for (int i = 0; i < 20; ++i) {
        auto& g = GameObject::Create("G");
        ids.insert(g.GetInstanceID());
        ids.insert(g.transform().GetInstanceID());
        // Every second object is destroyed on the way, so an id handed out again after its owner's
        // death would make the set smaller.
        if (i % 2) DestroyImmediate(&g);
    }
    // 20 rounds with two ids each, one for the object and one for its transform, give 40.
    EXPECT_EQ(ids.size(), 40u);
}

TEST_F(ObjectTest, ComponentsAreFoundByType) {
    auto& root = GameObject::Create("Root");
    auto& child = GameObject::Create("Child", &root);
    auto& hidden = GameObject::Create("Hidden", &root);
    auto& p = root.AddComponent<Part>("p");
    auto& c = child.AddComponent<Extra>();
    auto& h = hidden.AddComponent<Extra>();
    hidden.SetActive(false);
    EXPECT_EQ(root.GetComponent<Part>(), &p);
    EXPECT_EQ(root.GetComponent<Extra>(), nullptr);
    EXPECT_EQ(root.GetComponent<Transform>(), &root.transform());
    EXPECT_EQ(root.GetComponentInChildren<Extra>(), &c);
    // The search skips hidden because it is inactive; passing true, as in the next check, brings
    // its component back in.
    EXPECT_EQ(root.GetComponentsInChildren<Extra>(), std::vector<Extra*>{&c});
    EXPECT_EQ(root.GetComponentsInChildren<Extra>(true), (std::vector<Extra*>{&c, &h}));
    // child has no Part of its own, so the search has to climb to root.
    EXPECT_EQ(child.GetComponentInParent<Part>(), &p);
    EXPECT_EQ(c.GetComponent<Extra>(), &c);
    EXPECT_EQ(&c.transform(), &child.transform());
    EXPECT_EQ(c.name(), "Child");
    EXPECT_EQ(GameObject::FindObjectOfType<Extra>(), &c);
    // Two Extra components exist, but the one on the inactive object is not counted.
    EXPECT_EQ(GameObject::FindObjectsOfType<Extra>().size(), 1u);
}

// Both answers are kept between asks; every change that alters them must show at once.
TEST_F(ObjectTest, ComponentAndActivityAnswersFollowEveryChange) {
    auto& g = GameObject::Create("Holder");
    EXPECT_EQ(g.GetComponent<Part>(), nullptr);  // asked before there is one
    auto& first = g.AddComponent<Part>("first");
    EXPECT_EQ(g.GetComponent<Part>(), &first);
    // Asking by base type is a separate question from asking for Part, so its answer has to follow
    // the same additions and removals.
    EXPECT_EQ(g.GetComponent<Behaviour>(), &first);
    auto& second = g.AddComponent<Part>("second");
    EXPECT_EQ(g.GetComponent<Part>(), &first);  // the first added still wins
    DestroyImmediate(&first);
    EXPECT_EQ(g.GetComponent<Part>(), &second);
    EXPECT_EQ(g.GetComponent<Behaviour>(), &second);
    Destroy(&second);
    EXPECT_EQ(g.GetComponent<Part>(), &second);  // until the end of the frame
    w.Step();
    EXPECT_EQ(g.GetComponent<Part>(), nullptr);
    EXPECT_EQ(g.GetComponent<Behaviour>(), nullptr);

    auto& top = GameObject::Create("Top");
    auto& mid = GameObject::Create("Mid", &top);
    auto& leaf = GameObject::Create("Leaf", &mid);
    auto& other = GameObject::Create("Other");
    EXPECT_TRUE(leaf.activeInHierarchy());
    top.SetActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_FALSE(mid.activeInHierarchy());
    mid.transform().SetParent(&other.transform());  // moved out from under the switched-off one
    EXPECT_TRUE(leaf.activeInHierarchy());
    // Unlike SetActive on the parent, this also clears the own flag of mid and leaf. That is why
    // leaf stays off below, even after it is detached from everything.
    other.SetActiveRecursively(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_FALSE(leaf.activeSelf());
    leaf.transform().SetParent(nullptr);
    EXPECT_FALSE(leaf.activeInHierarchy());  // its own flag went off too
    leaf.SetActive(true);
    EXPECT_TRUE(leaf.activeInHierarchy());
    // top has been off since the earlier SetActive(false), so moving leaf under it switches leaf
    // off while leaf's own flag stays on. Switching top on is then enough to bring leaf back.
    leaf.transform().SetParent(&top.transform());
    EXPECT_FALSE(leaf.activeInHierarchy());
    top.SetActive(true);
    EXPECT_TRUE(leaf.activeInHierarchy());
}

TEST_F(ObjectTest, EngineComponentsHearOfEachRealChangeOnce) {
    auto& root = GameObject::Create("Root");
    auto& other = GameObject::Create("Other");
    auto& child = GameObject::Create("Child", &root);
    auto& off = GameObject::Create("Off", &root);
    off.SetActive(false);
    auto& s = child.AddComponent<Sensor>();
    auto& o = off.AddComponent<Sensor>();
    EXPECT_TRUE(s.attached);
    // Attaching to an object that is already active counts as the first change and is reported
    // once.
    EXPECT_EQ(s.changes, std::vector<bool>{true});
    EXPECT_TRUE(o.changes.empty());               // built switched off: nothing to report
    child.transform().SetParent(&other.transform());  // active to active
    child.transform().SetParent(&root.transform());
    EXPECT_EQ(s.changes, std::vector<bool>{true});
    // Only root's flag is touched, yet the child's component must hear of both changes, giving
    // true, false, true.
    root.SetActive(false);
    root.SetActive(true);
    EXPECT_EQ(s.changes, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(o.changes.empty());  // its own flag kept it off throughout
    // Now root and off are both on, so this is the first real change for o and its first report.
    off.SetActive(true);
    EXPECT_EQ(o.changes, std::vector<bool>{true});
    Ref<Sensor> ref = &s;
    DestroyImmediate(&s);
    EXPECT_FALSE(ref);
}

// Layers are clamped to 0 to 31 rather than wrapped or refused: 32 is stored as 31 and -1 as 0.
TEST_F(ObjectTest, LayersStayInRange) {
    auto& g = GameObject::Create("G");
    for (auto [in, out] : std::vector<std::pair<int, int>>{{0, 0}, {8, 8}, {31, 31}, {32, 31}, {-1, 0}}) {
        g.SetLayer(in);
        EXPECT_EQ(g.layer(), out) << in;
    }
}

TEST_F(ObjectTest, FindByNameAndByPathSeesActiveObjectsOnly) {
    auto& root = GameObject::Create("Root");
    auto& child = GameObject::Create("Child", &root);
    auto& grandchild = GameObject::Create("Grandchild", &child);
    auto& off = GameObject::Create("Off", &root);
    GameObject::Create("Under", &off);
    off.SetActive(false);
    struct Case {
        const char* query;
        GameObject* expected;
    };
    // A leading slash ties the path to a root object, while without it the first name may match at
    // any depth. Each further name must be a direct child of the one before, so "/Root/Grandchild"
    // finds nothing. An object under an inactive parent is hidden too, and an empty query gives
    // null.
    for (auto [query, expected] : std::vector<Case>{{"Root", &root},
                                                    {"Child", &child},
                                                    {"/Root", &root},
                                                    {"/Root/Child", &child},
                                                    {"Root/Child/Grandchild", &grandchild},
                                                    {"Child/Grandchild", &grandchild},  // not anchored
                                                    {"/Child/Grandchild", nullptr},     // anchored at a root
                                                    {"/Root/Grandchild", nullptr},
                                                    {"Off", nullptr},
                                                    {"/Root/Off", nullptr},
                                                    {"/Root/Off/Under", nullptr},
                                                    {"Nobody", nullptr},
                                                    {"", nullptr}})
        EXPECT_EQ(GameObject::Find(query), expected) << query;
    off.SetActive(true);
    // The object named Under never had its own flag cleared, so switching its parent on is enough
    // to make it findable.
    EXPECT_NE(GameObject::Find("/Root/Off/Under"), nullptr);
}

TEST_F(ObjectTest, FindWithTagSkipsInactiveAndDyingObjects) {
    auto& a = GameObject::Create("A");
    auto& b = GameObject::Create("B");
    auto& c = GameObject::Create("C");
    for (auto* g : {&a, &b, &c}) g->SetTag("Player");
    EXPECT_TRUE(a.CompareTag("Player"));
    a.SetActive(false);
    // a was created first but is inactive, so the answer moves on to b.
    EXPECT_EQ(GameObject::FindWithTag("Player"), &b);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player"), (std::vector<GameObject*>{&b, &c}));
    EXPECT_EQ(GameObject::FindWithTag("Nobody"), nullptr);
    Destroy(&b);
    w.Step();
    EXPECT_EQ(GameObject::FindWithTag("Player"), &c);
}

TEST_F(ObjectTest, DestroyImmediateRunsTheHooksAtOnce) {
    auto& root = GameObject::Create("Root");
    root.AddComponent<Part>("root");
    GameObject::Create("Child", &root).AddComponent<Part>("child");
    DestroyImmediate(&root);
    // The whole tree is disabled, parent before child, before the first OnDestroy runs. The hooks
    // are not run as a pair for each object.
    EXPECT_EQ(gLog, (std::vector<std::string>{"root.OnDisable", "child.OnDisable", "root.OnDestroy", "child.OnDestroy"}));
    EXPECT_TRUE(GameObject::AllObjects().empty());
}

TEST_F(ObjectTest, DestroyWithADelayWaitsInGameTime) {
    auto& g = GameObject::Create("Later");
    Ref<GameObject> ref = &g;
    w.Step();
    Destroy(&g, 0.5f);
    // The half second runs out between two frames: after 29 steps the object must still be there,
    // and the 30th removes it.
    w.Step(29);
    EXPECT_TRUE(ref);
    w.Step();
    EXPECT_FALSE(ref);
}

TEST_F(ObjectTest, DestroyTwiceOrOnATransformIsHarmless) {
    auto& g = GameObject::Create("G");
    g.AddComponent<Part>("g");
    testing::internal::CaptureStderr();
    // The transform belongs to its object for life, so the request is refused with a message and g
    // lives on for the checks below.
    Destroy(&g.transform());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("a Transform cannot be destroyed"), std::string::npos) << err;
    Destroy(&g);
    // A repeated request must not run the hooks twice, hence the single "g.OnDestroy" expected
    // after the step. A null argument is accepted and does nothing.
    Destroy(&g);
    Destroy(nullptr);
    // g may still be read here because the object stays alive until the step below.
    EXPECT_TRUE(g.destroyRequested());
    w.Step();
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "g.OnDestroy"), 1);
}

TEST_F(ObjectTest, DestroyingAParentFromAChildsOnDestroyIsSafe) {
    // Its OnDestroy asks for another object's destruction while the world is already working
    // through its queue, so the queue grows during the walk.
    struct Grabby : Behaviour {
        Ref<GameObject> other;
        void OnDestroy() override {
            if (other) Destroy(other.get());
            gLog.push_back("grabby.OnDestroy");
        }
    };
    auto& a = GameObject::Create("A");
    auto& b = GameObject::Create("B");
    // a and b are separate roots, so b can only go because the hook asked for it, not as part of
    // a's tree.
    a.AddComponent<Grabby>().other = &b;
    b.AddComponent<Part>("b");
    Ref<GameObject> bRef = &b;
    Destroy(&a);
    w.Step();
    EXPECT_FALSE(bRef);  // queued from a hook of the same flush
    // Being queued in the middle of a flush must still run b's hooks exactly once.
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "b.OnDestroy"), 1);
}

}  // namespace
