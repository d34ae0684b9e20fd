/*
 * Checks the order in which the engine calls behaviour hooks through scene loads, activation,
 * destruction and errors. Probe behaviours append "label.Hook" to the shared gLog, and the tests
 * compare positions, counts or whole stretches of it after stepping the headless world. Scene
 * builders and templates are registered by name and then loaded or instantiated, so waking can be
 * seen both during a load and inside a running hook. Destruction is followed through Ref handles,
 * which turn false once their object is gone. Several cases run once for each way of triggering
 * the same rule.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/runtime/Scene.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/ParamName.h"

using namespace engine;

namespace {

// Shared by all probes and tests in the file, so it also keeps the entries of objects that have
// since been destroyed.
std::vector<std::string> gLog;

// Writes "label.Hook" for every hook it gets.
struct Probe : Behaviour {
    explicit Probe(std::string l = "?") : label(std::move(l)) {}
    std::string label;
    void Awake() override { gLog.push_back(label + ".Awake"); }
    void OnEnable() override { gLog.push_back(label + ".OnEnable"); }
    void Start() override { gLog.push_back(label + ".Start"); }
    void FixedUpdate() override { gLog.push_back(label + ".FixedUpdate"); }
    void Update() override { gLog.push_back(label + ".Update"); }
    void OnDisable() override { gLog.push_back(label + ".OnDisable"); }
    void OnDestroy() override { gLog.push_back(label + ".OnDestroy"); }
};
struct EarlyProbe : Probe {
    using Probe::Probe;
    // A lower number starts earlier. A plain Probe falls between this -10 and LateProbe's 5.
    static constexpr int ExecutionOrder = -10;
};
struct LateProbe : Probe {
    using Probe::Probe;
    static constexpr int ExecutionOrder = 5;
};

// Gives the first match, or -1 if there is none. Since -1 is below every real position, a missing
// entry satisfies a less-than check when it stands on the left and fails it when it stands on the
// right; use Has or CountOf where presence itself matters.
int IndexOf(const std::string& entry) {
    auto it = std::find(gLog.begin(), gLog.end(), entry);
    return it == gLog.end() ? -1 : static_cast<int>(it - gLog.begin());
}
int CountOf(const std::string& entry) { return static_cast<int>(std::count(gLog.begin(), gLog.end(), entry)); }
bool Has(const std::string& entry) { return IndexOf(entry) >= 0; }

// Keeps the entries that end in the suffix, in log order, so Only(".Start") shows who started and
// in what sequence.
std::vector<std::string> Only(const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& e : gLog)
        if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(e);
    return out;
}

class Lifecycle : public testing::Test {
protected:
    // The log outlives a test, so without this the entries of the previous one would be counted
    // again.
    void SetUp() override { gLog.clear(); }
    testsupport::HeadlessWorld w;
};

TEST_F(Lifecycle, SceneLoadWakesTheWholeTreeInBuildOrderBeforeAnyStart) {
    // Static because a member function of a local struct cannot reach the ordinary local variables
    // of the function around it.
    static bool otherFoundFromRootAwake = false;
    struct Finder : Probe {
        using Probe::Probe;
        void Awake() override {
            Probe::Awake();
            // Other exists only if the builder has run to its end, so finding it proves that no
            // Awake runs while the scene is still being built.
            otherFoundFromRootAwake = GameObject::Find("Other") != nullptr;  // built after this one
        }
    };
    SceneManager::Register("LifeA", [] {
        auto& root = GameObject::Create("Root");
        root.AddComponent<Finder>("root");
        GameObject::Create("Child", &root).AddComponent<Probe>("child");
        GameObject::Create("Other").AddComponent<Probe>("other");
        gLog.push_back("built");
    });
    SceneManager::Register("LifeB", [] {
        GameObject::Create("B1").AddComponent<Probe>("b1");
        GameObject::Create("B2").AddComponent<Probe>("b2");
        gLog.push_back("builtB");
    });

    SceneManager::LoadScene("LifeA");
    w.Step();  // the load happens at the end of this frame
    EXPECT_TRUE(otherFoundFromRootAwake);
    // Awake and OnEnable come as a pair for each object before the next object wakes, parent
    // before child. "built" at the front shows that the builder finished first.
    const std::vector<std::string> woke = {"built",       "root.Awake",  "root.OnEnable", "child.Awake",
                                           "child.OnEnable", "other.Awake", "other.OnEnable"};
    ASSERT_GE(gLog.size(), woke.size());
    // Compares only the front of the log, so entries that follow the waking do not matter here.
    EXPECT_EQ(std::vector<std::string>(gLog.begin(), gLog.begin() + woke.size()), woke);
    EXPECT_FALSE(Has("root.Start"));
    w.Step();
    EXPECT_EQ(Only(".Start"), (std::vector<std::string>{"root.Start", "child.Start", "other.Start"}));

    gLog.clear();
    SceneManager::LoadScene("LifeB");
    // The first frame ends with the load, and the second runs the new scene's Starts.
    w.Step(2);
    for (std::string old : {"root", "child", "other"}) {
        // The old scene is torn down before the new builder runs, so a builder never finds the old
        // objects.
        EXPECT_LT(IndexOf(old + ".OnDestroy"), IndexOf("builtB")) << old;
        EXPECT_LT(IndexOf(old + ".OnDisable"), IndexOf(old + ".OnDestroy")) << old;
    }
    // Both objects must be fully awake before either one starts, so a Start may rely on the Awake
    // of any other object in the scene.
    for (std::string a : {"b1.Awake", "b1.OnEnable", "b2.Awake", "b2.OnEnable"}) {
        EXPECT_GT(IndexOf(a), IndexOf("builtB")) << a;
        EXPECT_LT(IndexOf(a), IndexOf("b1.Start")) << a;
        EXPECT_LT(IndexOf(a), IndexOf("b2.Start")) << a;
    }
}

TEST_F(Lifecycle, StartsRunByExecutionOrderThenByCreation) {
    GameObject::Create("a").AddComponent<Probe>("a");
    GameObject::Create("b").AddComponent<EarlyProbe>("b");
    GameObject::Create("c").AddComponent<LateProbe>("c");
    GameObject::Create("d").AddComponent<Probe>("d");
    GameObject::Create("e").AddComponent<EarlyProbe>("e");
    w.Step();
    // b and e have order -10, a and d the default, c has 5. Within the same order the one created
    // first goes first, so creating b after a does not hold it back.
    EXPECT_EQ(Only(".Start"), (std::vector<std::string>{"b.Start", "e.Start", "a.Start", "d.Start", "c.Start"}));
    // Start precedes the behaviour's first FixedUpdate and Update.
    EXPECT_LT(IndexOf("c.Start"), IndexOf("a.Update"));
    // A fixed step is 0.02 s and a frame 1/60 s, so the first frame need not contain a
    // FixedUpdate; a few more make sure there is one to compare.
    w.Step(3);
    EXPECT_LT(IndexOf("a.Start"), IndexOf("a.FixedUpdate"));
    EXPECT_EQ(CountOf("a.Start"), 1);
}

enum class SwitchOff { DisableBehaviour, DeactivateObject, DeactivateParent };

std::string CaseName(SwitchOff value) {
    // Indexed by the enum's value, so the names must stay in the order of the enumerators.
    const char* const names[] = {"DisableBehaviour", "DeactivateObject", "DeactivateParent"};
    return names[static_cast<int>(value)];
}

class SwitchedOffBeforeStart : public Lifecycle, public testing::WithParamInterface<SwitchOff> {};

TEST_P(SwitchedOffBeforeStart, StartsOnlyOnceOnAgainThenBeforeItsFirstUpdate) {
    auto& parent = GameObject::Create("Parent");
    auto& child = GameObject::Create("Child", &parent);
    auto& probe = child.AddComponent<Probe>("c");
    // Hides which of the three switches is in use, so the test body reads the same for all of
    // them.
    auto set = [&](bool on) {
        switch (GetParam()) {
            case SwitchOff::DisableBehaviour: probe.SetEnabled(on); break;
            case SwitchOff::DeactivateObject: child.SetActive(on); break;
            case SwitchOff::DeactivateParent: parent.SetActive(on); break;
        }
    };
    // Holds before any frame has run: outside a scene load, AddComponent wakes the behaviour at
    // once.
    ASSERT_TRUE(Has("c.OnEnable"));
    set(false);
    EXPECT_TRUE(Has("c.OnDisable"));
    // The pending Start must outlast these frames, not be dropped when the behaviour is passed
    // over.
    w.Step(5);
    EXPECT_FALSE(Has("c.Start"));
    EXPECT_FALSE(Has("c.Update"));
    EXPECT_FALSE(Has("c.FixedUpdate"));
    set(true);
    set(false);
    set(true);  // back and forth before a frame: still one Start
    w.Step();
    ASSERT_TRUE(Has("c.Start"));
    EXPECT_LT(IndexOf("c.Start"), IndexOf("c.Update"));
    w.Step(5);
    EXPECT_EQ(CountOf("c.Start"), 1);
    // Switching on again repeats OnEnable but never Awake.
    EXPECT_EQ(CountOf("c.Awake"), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, SwitchedOffBeforeStart,
                         testing::Values(SwitchOff::DisableBehaviour, SwitchOff::DeactivateObject,
                                         SwitchOff::DeactivateParent),
                         [](const testing::TestParamInfo<SwitchOff>& info) { return CaseName(info.param); });

TEST_F(Lifecycle, ABehaviourSwitchedOffByAnEarlierStartWaitsForItsOwn) {
    // Static so that the local struct's Start can reach it.
    static Ref<Probe> victim;
    // Order -10 makes its Start run before the victim's in the same frame, when both are already
    // waiting for theirs.
    struct Switcher : EarlyProbe {
        using EarlyProbe::EarlyProbe;
        void Start() override {
            Probe::Start();
            victim->SetEnabled(false);
        }
    };
    GameObject::Create("s").AddComponent<Switcher>("s");
    victim = &GameObject::Create("v").AddComponent<Probe>("v");
    w.Step(3);
    EXPECT_TRUE(Has("s.Start"));
    EXPECT_FALSE(Has("v.Start"));
    EXPECT_FALSE(Has("v.Update"));
    victim->SetEnabled(true);
    w.Step();
    EXPECT_EQ(CountOf("v.Start"), 1);
    EXPECT_LT(IndexOf("v.Start"), IndexOf("v.Update"));
    // A static handle outlives the test, so it is let go here before the world goes away.
    victim.reset();
}

// Destroys its target from Update and looks at the handle again in LateUpdate.
struct Killer : Behaviour {
    // Typed as Object so that the same Killer can destroy either a whole GameObject or a single
    // behaviour.
    Ref<Object> target;
    Ref<GameObject> watch;
    bool fire = false;
    bool watchLiveInLateUpdate = false;
    void Update() override {
        // Testing the handle first keeps Destroy from being called with a target that is already
        // gone.
        if (fire && target) Destroy(target.get());
    }
    void LateUpdate() override {
        if (fire) {
            // LateUpdate comes after Update in the same frame, so a true value here shows that
            // Destroy only marked the object.
            watchLiveInLateUpdate = static_cast<bool>(watch);
            gLog.push_back("killer.LateUpdate");
            // Cleared so that the next frame neither destroys nor logs again.
            fire = false;
        }
    }
};

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameWithItsChildren) {
    auto& root = GameObject::Create("Root");
    root.AddComponent<Probe>("root");
    auto& child = GameObject::Create("Child", &root);
    child.AddComponent<Probe>("child");
    auto& grandchild = GameObject::Create("Grandchild", &child);
    grandchild.AddComponent<Probe>("grandchild");
    auto& hidden = GameObject::Create("Hidden", &root);
    hidden.AddComponent<Probe>("hidden");
    auto& killer = GameObject::Create("Killer").AddComponent<Killer>();
    // One frame first, so that the Starts are over and the log later holds only what the
    // destruction causes.
    w.Step();
    hidden.SetActive(false);
    // Handles taken while all four are alive; after the destruction the plain references must not
    // be used, but a handle can still be asked.
    Ref<GameObject> rootRef = &root, childRef = &child, grandRef = &grandchild, hiddenRef = &hidden;
    Ref<Probe> probeRef = root.GetComponent<Probe>();
    killer.target = &root;
    killer.watch = &grandchild;
    killer.fire = true;
    gLog.clear();

    w.Step();
    EXPECT_TRUE(killer.watchLiveInLateUpdate);  // not before the end of the frame
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(grandRef);
    EXPECT_FALSE(hiddenRef);
    EXPECT_FALSE(probeRef);
    // Serves as a time mark: an OnDisable logged after it belongs to the end of the frame.
    int late = IndexOf("killer.LateUpdate");
    ASSERT_GE(late, 0);
    for (std::string n : {"root", "child", "grandchild"}) {
        EXPECT_GT(IndexOf(n + ".OnDisable"), late) << n;
        EXPECT_LT(IndexOf(n + ".OnDisable"), IndexOf(n + ".OnDestroy")) << n;
    }
    EXPECT_FALSE(Has("hidden.OnDisable"));  // it was off already
    EXPECT_TRUE(Has("hidden.OnDestroy"));
    EXPECT_EQ(GameObject::Find("Root"), nullptr);

    gLog.clear();
    // Two more frames with an empty log show that no hook reaches a destroyed behaviour.
    w.Step(2);
    EXPECT_TRUE(gLog.empty());
}

TEST_F(Lifecycle, DestroyingABehaviourLeavesItsObject) {
    auto& g = GameObject::Create("Holder");
    auto& probe = g.AddComponent<Probe>("p");
    // A second Probe on the same object: GetComponent must move on to it once the first is gone.
    auto& other = g.AddComponent<Probe>("q");
    auto& killer = GameObject::Create("Killer").AddComponent<Killer>();
    w.Step();
    Ref<Probe> probeRef = &probe;
    killer.target = &probe;
    killer.watch = &g;
    killer.fire = true;
    gLog.clear();
    w.Step();
    EXPECT_FALSE(probeRef);
    EXPECT_LT(IndexOf("p.OnDisable"), IndexOf("p.OnDestroy"));
    // Asserted before g is used again, since the reference would be invalid if the object had died
    // with its behaviour.
    ASSERT_TRUE(Ref<GameObject>(&g));
    EXPECT_EQ(g.GetComponent<Probe>(), &other);
    gLog.clear();
    w.Step();
    EXPECT_TRUE(Has("q.Update"));
    for (auto& e : gLog) EXPECT_EQ(e.rfind("p.", 0), std::string::npos) << e;
}

struct SceneRequest {
    std::vector<std::string> requests;
    std::string expected;
};

class SceneLoadRequests : public Lifecycle, public testing::WithParamInterface<SceneRequest> {};

TEST_P(SceneLoadRequests, TheLastKnownRequestOfTheFrameWins) {
    // Static so that builders without captures can count. They keep their values from one
    // parameter to the next, hence the reset.
    static int builtB = 0, builtC = 0;
    builtB = builtC = 0;
    SceneManager::Register("ReqA", [] { GameObject::Create("A").AddComponent<Probe>("a"); });
    SceneManager::Register("ReqB", [] { ++builtB; });
    SceneManager::Register("ReqC", [] { ++builtC; });
    // Loads at once, unlike LoadScene below, which only notes a request for the end of the frame.
    ASSERT_TRUE(SceneManager::LoadSceneNow("ReqA"));
    w.Step();
    Ref<GameObject> a = GameObject::Find("A");
    ASSERT_TRUE(a);
    gLog.clear();
    for (auto& r : GetParam().requests) SceneManager::LoadScene(r);
    EXPECT_EQ(SceneManager::activeSceneName(), "ReqA");  // nothing happens before the end of the frame
    w.Step();
    EXPECT_EQ(SceneManager::activeSceneName(), GetParam().expected);
    // Exact counts: asking for ReqB twice must build it once, and a request that was overruled
    // must not build at all.
    EXPECT_EQ(builtB, GetParam().expected == "ReqB" ? 1 : 0);
    EXPECT_EQ(builtC, GetParam().expected == "ReqC" ? 1 : 0);
    EXPECT_FALSE(a);
    EXPECT_TRUE(Has("a.Update"));  // the old scene ran its frame
    EXPECT_LT(IndexOf("a.Update"), IndexOf("a.OnDisable"));
    EXPECT_LT(IndexOf("a.OnDisable"), IndexOf("a.OnDestroy"));
}

// A name that was never registered does not replace an earlier good request: ReqC then NoSuchScene
// still loads ReqC.
INSTANTIATE_TEST_SUITE_P(Requests, SceneLoadRequests,
                         testing::Values(SceneRequest{{"ReqB", "ReqC"}, "ReqC"}, SceneRequest{{"ReqC", "ReqB"}, "ReqB"},
                                         SceneRequest{{"ReqC", "NoSuchScene"}, "ReqC"},
                                         SceneRequest{{"ReqB", "ReqB"}, "ReqB"}),
                         [](const testing::TestParamInfo<SceneRequest>& info) {
                             std::string line;
                             // Joins the requests as "ReqB then ReqC" before ParamName makes a
                             // test name of it.
                             for (const std::string& r : info.param.requests)
                                 line += (line.empty() ? "" : " then ") + r;
                             return testsupport::ParamName(line);
                         });

TEST_F(Lifecycle, ASurvivorKeepsItselfAndItsChildrenAcrossLoads) {
    SceneManager::Register("KeepA", [] {
        auto& keeper = GameObject::Create("Keeper");
        keeper.AddComponent<Probe>("keeper");
        GameObject::Create("KeeperChild", &keeper).AddComponent<Probe>("keeperChild");
        GameObject::Create("Plain").AddComponent<Probe>("plain");
        // Only the keeper is marked; its child must survive because it hangs below it, while Plain
        // beside them must not.
        DontDestroyOnLoad(keeper);
    });
    SceneManager::Register("KeepB", [] { GameObject::Create("B").AddComponent<Probe>("b"); });
    SceneManager::Register("KeepC", [] { GameObject::Create("Plain").AddComponent<Probe>("plainC"); });
    ASSERT_TRUE(SceneManager::LoadSceneNow("KeepA"));
    w.Step();
    Ref<GameObject> keeper = GameObject::Find("Keeper");
    // A leading slash starts the path at a root object.
    Ref<GameObject> keeperChild = GameObject::Find("/Keeper/KeeperChild");
    Ref<GameObject> plain = GameObject::Find("Plain");
    ASSERT_TRUE(keeper && keeperChild && plain);
    EXPECT_TRUE(keeper->dontDestroyOnLoad());

    // Two loads in a row, since surviving the first does not by itself show that the mark still
    // holds for the second.
    for (const char* next : {"KeepB", "KeepC"}) {
        SCOPED_TRACE(next);
        gLog.clear();
        SceneManager::LoadScene(next);
        w.Step(2);
        EXPECT_EQ(SceneManager::activeSceneName(), next);
        EXPECT_FALSE(plain);
        EXPECT_TRUE(keeper);
        EXPECT_TRUE(keeperChild);
        EXPECT_FALSE(Has("keeper.OnDisable") || Has("keeper.OnDestroy"));
        EXPECT_FALSE(Has("keeperChild.OnDisable") || Has("keeperChild.OnDestroy"));
        EXPECT_TRUE(Has("keeper.Update"));
        EXPECT_TRUE(Has("keeperChild.Update"));
        // A survivor simply goes on updating; a new scene does not wake or start it again.
        EXPECT_EQ(CountOf("keeper.Start"), 0);
        EXPECT_EQ(CountOf("keeper.Awake"), 0);
        // After KeepB the old Plain is gone and the handle moves to B, so the check in the KeepC
        // round is about B and not about an object that died long before.
        if (GameObject* b = GameObject::Find("B")) plain = b;  // the next pass must destroy it
    }
    EXPECT_EQ(GameObject::AllObjects().size(), 3u);  // Keeper, KeeperChild, and KeepC's Plain
}

TEST_F(Lifecycle, SetActiveFalseIsImmediateForEveryActiveDescendant) {
    auto& root = GameObject::Create("Root");
    root.AddComponent<Probe>("root");
    auto& child = GameObject::Create("Child", &root);
    child.AddComponent<Probe>("child");
    GameObject::Create("Grandchild", &child).AddComponent<Probe>("grandchild");
    auto& off = GameObject::Create("Off", &root);
    auto& offProbe = off.AddComponent<Probe>("off");
    auto& disabled = child.AddComponent<Probe>("disabled");
    w.Step();
    // Both are switched off beforehand, so they must stay silent when the root goes off and must
    // not come back with it.
    off.SetActive(false);
    disabled.SetEnabled(false);
    gLog.clear();

    root.SetActive(false);
    // Checked with no frame in between: the hooks run inside SetActive itself, parents before
    // children.
    EXPECT_EQ(gLog, (std::vector<std::string>{"root.OnDisable", "child.OnDisable", "grandchild.OnDisable"}));
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag is untouched by its parent; only the combined state changes, and that
    // is what lets the child return with the root.
    EXPECT_TRUE(child.activeSelf());
    gLog.clear();
    w.Step(3);
    EXPECT_TRUE(gLog.empty());

    root.SetActive(true);
    EXPECT_EQ(gLog, (std::vector<std::string>{"root.OnEnable", "child.OnEnable", "grandchild.OnEnable"}));
    EXPECT_FALSE(offProbe.isActiveAndEnabled());
    EXPECT_EQ(CountOf("root.Awake"), 0);
}

TEST_F(Lifecycle, SetActiveRecursivelySetsEveryOwnFlag) {
    auto& root = GameObject::Create("Root");
    auto& child = GameObject::Create("Child", &root);
    auto& probe = child.AddComponent<Probe>("child");
    child.SetActive(false);
    // Switches the child's own flag back on, which a plain SetActive(true) on the root would leave
    // off.
    root.SetActiveRecursively(true);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_TRUE(probe.isActiveAndEnabled());
    root.SetActiveRecursively(false);
    EXPECT_FALSE(root.activeSelf());
    EXPECT_FALSE(child.activeSelf());
    EXPECT_FALSE(probe.isActiveAndEnabled());
    // One OnDisable from the child's own SetActive(false) and one from the recursive switch off,
    // with an OnEnable between them.
    EXPECT_EQ(CountOf("child.OnDisable"), 2);
}

TEST_F(Lifecycle, AnObjectBuiltInactiveWakesWhenFirstSwitchedOn) {
    SceneManager::Register("Sleepy", [] {
        auto& sleeper = GameObject::Create("Sleeper");
        sleeper.AddComponent<Probe>("sleeper");
        GameObject::Create("SleeperChild", &sleeper).AddComponent<Probe>("sleeperChild");
        // Runs inside the builder, before anything wakes, so neither the sleeper nor its child may
        // get a single hook during the load.
        sleeper.SetActive(false);
        GameObject::Create("Awake").AddComponent<Probe>("awake");
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow("Sleepy"));
    w.Step(3);
    EXPECT_TRUE(Has("awake.Start"));
    // The prefix covers "sleeperChild" as well.
    for (auto& e : gLog) EXPECT_EQ(e.rfind("sleeper", 0), std::string::npos) << e;

    gLog.clear();
    EXPECT_EQ(GameObject::Find("Sleeper"), nullptr);  // inactive objects are not found
    GameObject* s = nullptr;
    // AllObjects lists inactive objects too, which is how the sleeper can be reached when Find
    // passes it by.
    for (GameObject* g : GameObject::AllObjects())
        if (g->name() == "Sleeper") s = g;
    ASSERT_NE(s, nullptr);
    s->SetActive(true);
    // The delayed Awake runs inside SetActive, each one followed by its own OnEnable, in the same
    // order as in a scene load.
    EXPECT_EQ(gLog, (std::vector<std::string>{"sleeper.Awake", "sleeper.OnEnable", "sleeperChild.Awake",
                                              "sleeperChild.OnEnable"}));
    w.Step();
    EXPECT_LT(IndexOf("sleeper.Start"), IndexOf("sleeper.Update"));
    EXPECT_LT(IndexOf("sleeperChild.Start"), IndexOf("sleeperChild.Update"));
    s->SetActive(false);
    s->SetActive(true);
    EXPECT_EQ(CountOf("sleeper.Awake"), 1);
}

// Set in Awake, so whoever instantiates can tell whether the template has woken.
struct Marker : Behaviour {
    bool woke = false;
    bool enabledOnce = false;
    void Awake() override { woke = true; }
    void OnEnable() override { enabledOnce = true; }
};

enum class SpawnIn { Awake, Start, Update, Message, Routine };

std::string CaseName(SpawnIn value) {
    // Must keep the order of SpawnIn, whose value is the index.
    const char* const names[] = {"Awake", "Start", "Update", "Message", "Routine"};
    return names[static_cast<int>(value)];
}

struct Spawner : Behaviour {
    SpawnIn when = SpawnIn::Update;
    bool done = false;
    bool rootAwake = false;
    bool childAwake = false;
    Spawner() {
        // The strings are what SendMessage and StartCoroutine look up, so they have to match the
        // names used in Update and Start.
        OnMessage("Spawn", &Spawner::Spawn);
        OnRoutine("SpawnLater", &Spawner::SpawnLater);
    }
    void Awake() override {
        if (when == SpawnIn::Awake) Spawn();
    }
    void Start() override {
        if (when == SpawnIn::Start) Spawn();
        if (when == SpawnIn::Routine) StartCoroutine("SpawnLater");
    }
    void Update() override {
        if (when == SpawnIn::Update) Spawn();
        if (when == SpawnIn::Message) SendMessage("Spawn");
    }
    Routine SpawnLater() {
        // Puts the spawn into a later frame, where it runs from the resumed routine and not from a
        // hook's own call.
        co_await NextFrame{};
        Spawn();
    }
    void Spawn() {
        // Update comes every frame, and with it the direct or message call; this keeps it to one
        // instance.
        if (done) return;
        done = true;
        GameObject* g = Instantiate("Spawned");
        if (!g) return;
        // Read right after Instantiate returns, because a moment later the marker could have woken
        // by other means and the flags would prove nothing.
        rootAwake = g->GetComponent<Marker>()->woke && g->GetComponent<Marker>()->enabledOnce;
        Transform* c = g->transform().Find("SpawnedChild");
        childAwake = c && c->gameObject().GetComponent<Marker>()->woke;
    }
};

class InstantiateInsideAHook : public Lifecycle, public testing::WithParamInterface<SpawnIn> {};

TEST_P(InstantiateInsideAHook, TheTemplateIsAwakeBeforeInstantiateReturns) {
    Templates::Register("Spawned", []() -> GameObject& {
        auto& root = GameObject::Create("Spawned");
        root.AddComponent<Marker>();
        GameObject::Create("SpawnedChild", &root).AddComponent<Marker>();
        return root;
    });
    static SpawnIn when;
    // Assigned apart from the declaration: a static's initializer runs once, so the later
    // parameters would otherwise all see the first value.
    when = GetParam();
    // The field is set after AddComponent has returned. The Awake case works only because a
    // scene's objects wake after the builder is done; otherwise Awake would see the default,
    // Update.
    SceneManager::Register("Spawning", [] { GameObject::Create("Spawner").AddComponent<Spawner>().when = when; });
    ASSERT_TRUE(SceneManager::LoadSceneNow("Spawning"));
    // Four frames leave room for the slowest case, where Start launches the routine and the spawn
    // follows a frame later.
    w.Step(4);
    auto* spawner = GameObject::Find("Spawner")->GetComponent<Spawner>();
    ASSERT_TRUE(spawner->done);
    EXPECT_TRUE(spawner->rootAwake);
    EXPECT_TRUE(spawner->childAwake);
    EXPECT_NE(GameObject::Find("Spawned/SpawnedChild"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Hooks, InstantiateInsideAHook,
                         testing::Values(SpawnIn::Awake, SpawnIn::Start, SpawnIn::Update, SpawnIn::Message,
                                         SpawnIn::Routine),
                         [](const testing::TestParamInfo<SpawnIn>& info) { return CaseName(info.param); });

enum class DieIn { Awake, OnEnable, OnDisable, Start, Update };

std::string CaseName(DieIn value) {
    // Same order as DieIn, since the value is the index.
    const char* const names[] = {"Awake", "OnEnable", "OnDisable", "Start", "Update"};
    return names[static_cast<int>(value)];
}

// Destroys its own object at once from one hook; the engine must not touch it afterwards.
struct Kamikaze : Behaviour {
    // Static so that it can be chosen before the object exists; for the Awake case the hook
    // already runs during the load.
    static inline DieIn when = DieIn::Awake;
    void Die(DieIn hook) {
        // Takes effect inside the call, not at the end of the frame, so the engine comes back from
        // the hook to an object that is gone. The hooks do nothing after Die for the same reason.
        if (hook == when) DestroyImmediate(&gameObject());
    }
    void Awake() override { Die(DieIn::Awake); }
    void OnEnable() override { Die(DieIn::OnEnable); }
    void OnDisable() override { Die(DieIn::OnDisable); }
    void Start() override { Die(DieIn::Start); }
    void Update() override { Die(DieIn::Update); }
};

class DestroyedInItsOwnHook : public Lifecycle, public testing::WithParamInterface<DieIn> {};

TEST_P(DestroyedInItsOwnHook, LeavesTheWorldConsistent) {
    Kamikaze::when = GetParam();
    SceneManager::Register("Kamikaze", [] {
        auto& g = GameObject::Create("K");
        g.AddComponent<Kamikaze>();
        GameObject::Create("KChild", &g).AddComponent<Probe>("kchild");
        GameObject::Create("Bystander").AddComponent<Probe>("bystander");
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow("Kamikaze"));
    w.Step(2);
    // In the other four cases K is already gone by now and Find gives null; here the switch off is
    // what calls the fatal hook.
    if (GameObject* k = GameObject::Find("K")) k->SetActive(false);  // for OnDisable
    w.Step(2);
    EXPECT_EQ(GameObject::Find("K"), nullptr);
    // If K dies in its Awake, the child may never have woken, and then both counts are 0.
    EXPECT_EQ(CountOf("kchild.OnDestroy"), CountOf("kchild.Awake"));  // only a woken child hears it
    // In the OnDisable case K lives through the first two frames, so there its child does get
    // updates.
    if (GetParam() != DieIn::OnDisable) {
        EXPECT_EQ(CountOf("kchild.Update"), 0);
    }
    EXPECT_EQ(CountOf("bystander.Start"), 1);
    // The bystander is built after K, so a loop that lost its place when K vanished would skip it.
    // Over four frames, three updates are asked for.
    EXPECT_GE(CountOf("bystander.Update"), 3);
}

INSTANTIATE_TEST_SUITE_P(Hooks, DestroyedInItsOwnHook,
                         testing::Values(DieIn::Awake, DieIn::OnEnable, DieIn::OnDisable, DieIn::Start, DieIn::Update),
                         [](const testing::TestParamInfo<DieIn>& info) { return CaseName(info.param); });

TEST_F(Lifecycle, HooksThatThrowAreLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject::Create("Thrower").AddComponent<Thrower>();
    // Created after the thrower, so its Update comes later in the same pass and would be lost if
    // the exception ended the pass.
    GameObject::Create("After").AddComponent<Probe>("after");
    testing::internal::CaptureStderr();
    w.Step(2);
    std::string err = testing::internal::GetCapturedStderr();
    // The log line names the hook, the object and the exception's text.
    EXPECT_NE(err.find("Update on 'Thrower' threw: boom"), std::string::npos) << err;
    // One update for each of the two frames: a throw costs neither the rest of its own frame nor
    // the next one.
    EXPECT_EQ(CountOf("after.Update"), 2);
}

}  // namespace

namespace {
// Each overrides one per-frame hook; the loop passes by the hooks a class leaves empty.
struct OnlyLate : Behaviour {
    void LateUpdate() override { gLog.push_back("late"); }
};
struct OnlyFixed : Behaviour {
    void FixedUpdate() override { gLog.push_back("fixed"); }
};
struct OnlyUpdate : Behaviour {
    void Update() override { gLog.push_back("update"); }
};
// Inherits LateUpdate and adds Update, so the check for overridden hooks has to see both the
// class's own and those from its base.
struct UpdateFromBelow : OnlyLate {
    void Update() override { gLog.push_back("below"); }
};
}  // namespace

TEST_F(Lifecycle, EveryOverriddenPerFrameHookRunsEveryFrameTheEmptyOnesAreSkipped) {
    auto& g = GameObject::Create("Hooks");
    g.AddComponent<OnlyLate>();
    g.AddComponent<OnlyFixed>();
    g.AddComponent<OnlyUpdate>();
    g.AddComponent<UpdateFromBelow>();
    // Drops whatever the setup logged, so the counts below start at zero.
    gLog.clear();
    const int frames = 30;  // 0.5 s: 25 fixed steps of 0.02 s
    w.Step(frames);
    // Two behaviours log "late" in each frame: OnlyLate and UpdateFromBelow, which inherits it.
    EXPECT_EQ(CountOf("late"), 2 * frames);
    EXPECT_EQ(CountOf("update"), frames);
    EXPECT_EQ(CountOf("below"), frames);
    // 0.5 s / 0.02 s = 25, so fixed steps follow elapsed time and not the number of frames.
    EXPECT_EQ(CountOf("fixed"), 25);
    // Switched off and on again: the hooks come back.
    g.SetActive(false);
    g.SetActive(true);
    gLog.clear();
    w.Step(3);
    // Two behaviours over three frames. The fixed hook is not counted here, since 0.05 s is two
    // and a half fixed steps and the count would depend on the time left over from before.
    EXPECT_EQ(CountOf("late"), 6);
    EXPECT_EQ(CountOf("update"), 3);
}
