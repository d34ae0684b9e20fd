/*
 * Checks how scenes and templates are built by name and when the behaviours in them wake. SetUp
 * registers one of each; the tests load or instantiate them, and Woken records whether its Awake
 * ran and how many objects existed by then. The rule behind most of it is that waking is put off
 * while a build is open, so that Awake sees the whole tree. BuildScope opens such a build
 * directly.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/runtime/Scene.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

struct Woken : Behaviour {
    bool awake = false;
    int peers = -1;  // objects that existed when Awake ran
    void Awake() override {
        awake = true;
        peers = static_cast<int>(GameObject::AllObjects().size());
    }
};

class SceneTest : public testing::Test {
protected:
    void SetUp() override {
        SceneManager::Register("One", [] { GameObject::Create("InOne").AddComponent<Woken>(); });
        Templates::Register("Pair", []() -> GameObject& {
            auto& root = GameObject::Create("Pair");
            root.AddComponent<Woken>();
            GameObject::Create("Second", &root).AddComponent<Woken>();
            return root;
        });
    }
    testsupport::HeadlessWorld w;
};

TEST_F(SceneTest, AnUnknownSceneIsLoggedAndIgnored) {
    // A scene is loaded first so that the failed loads have something to lose; it must still be
    // active at the end.
    ASSERT_TRUE(SceneManager::LoadSceneNow("One"));
    testing::internal::CaptureStderr();
    SceneManager::LoadScene("Nowhere");
    EXPECT_FALSE(SceneManager::LoadSceneNow("Nowhere"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[scene] unknown scene 'Nowhere'"), std::string::npos) << err;
    EXPECT_EQ(SceneManager::pendingScene(), "");
    w.Step();
    EXPECT_EQ(SceneManager::activeSceneName(), "One");
    EXPECT_NE(GameObject::Find("InOne"), nullptr);
}

TEST_F(SceneTest, LoadSceneWaitsForTheEndOfTheFrame) {
    // Compared with its value before the load, so the test does not depend on the count starting
    // at 0.
    int loads = SceneManager::loadCount();
    SceneManager::LoadScene("One");
    EXPECT_EQ(SceneManager::pendingScene(), "One");
    EXPECT_EQ(GameObject::Find("InOne"), nullptr);
    w.Step();
    EXPECT_EQ(SceneManager::loadCount(), loads + 1);
    EXPECT_EQ(SceneManager::pendingScene(), "");
    EXPECT_TRUE(SceneManager::IsRegistered("One"));
    auto* g = GameObject::Find("InOne");
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->GetComponent<Woken>()->awake);
}

TEST_F(SceneTest, InstantiateBuildsTheWholeTreeThenWakesItAtThePose) {
    GameObject* g = Instantiate("Pair", {1, 2, 3}, Quat::Euler(0, 90, 0));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->name(), "Pair");
    auto* second = g->transform().Find("Second");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(g->GetComponent<Woken>()->awake);
    // Waking the root as soon as its component was added would have given 1.
    EXPECT_EQ(g->GetComponent<Woken>()->peers, 2);  // the child already existed
    EXPECT_EQ(g->transform().position(), Vector3(1, 2, 3));
    EXPECT_NEAR(g->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NE(Instantiate("Pair"), g);
}

TEST_F(SceneTest, AnUnknownTemplateGivesNullAndALogLine) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Instantiate("Nothing"), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[template] unknown template 'Nothing'"), std::string::npos) << err;
    EXPECT_FALSE(Templates::IsRegistered("Nothing"));
}

// The object is gone before Instantiate can return it, so the caller must get null and not a
// pointer to a destroyed object.
TEST_F(SceneTest, ATemplateThatDestroysItselfOnWakingGivesNull) {
    struct Suicidal : Behaviour {
        void Awake() override { DestroyImmediate(&gameObject()); }
    };
    Templates::Register("Gone", []() -> GameObject& {
        auto& g = GameObject::Create("Gone");
        g.AddComponent<Suicidal>();
        return g;
    });
    EXPECT_EQ(Instantiate("Gone"), nullptr);
    EXPECT_EQ(GameObject::AllObjects().size(), 0u);
}

TEST_F(SceneTest, ABuildScopeDefersWakingToItsEnd) {
    Woken* first = nullptr;
    {
        BuildScope scope;
        first = &GameObject::Create("A").AddComponent<Woken>();
        EXPECT_FALSE(first->awake);
        {
            BuildScope inner;
            GameObject::Create("B").AddComponent<Woken>();
        }
        EXPECT_FALSE(first->awake);  // only the outermost scope wakes
        GameObject::Create("C");
    }
    EXPECT_TRUE(first->awake);
    // A, B and C: even C, made after the inner scope had closed, exists before the first Awake
    // runs.
    EXPECT_EQ(first->peers, 3);
}

TEST_F(SceneTest, ABuilderThatThrowsDoesNotLeaveABuildOpen) {
    SceneManager::Register("Throws", [] {
        GameObject::Create("Half").AddComponent<Woken>();
        throw std::runtime_error("broken builder");
    });
    // The test accepts both a load that lets the exception out and one that handles it; what
    // counts is the state left behind.
    try {
        SceneManager::LoadSceneNow("Throws");
    } catch (const std::exception&) {
    }
    auto& later = GameObject::Create("Later").AddComponent<Woken>();
    // With a build still open, this component would be waiting to wake and the flag would be
    // false.
    EXPECT_TRUE(later.awake);
}

}  // namespace
