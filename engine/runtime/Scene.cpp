/*
 * Keeps scene and template builders by name in one shared state and runs them inside a BuildScope,
 * so that behaviours wake when the scope closes. LoadScene only records a name, while LoadSceneNow
 * removes the old scene's objects and then builds. Both Instantiate forms go through Build, which
 * returns the root by way of a Ref.
 */
#include "engine/runtime/Scene.h"

#include <map>

#include "engine/object/GameObject.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Quote.h"
#include "engine/runtime/World.h"

namespace engine {

namespace {
struct SceneState {
    // std::less<> lets find take a string_view without making a std::string first.
    std::map<std::string, SceneManager::Builder, std::less<>> scenes;
    std::map<std::string, Templates::Builder, std::less<>> templates;
    std::string active;
    std::string pending;
    int loads = 0;
};
// Created at the first call, so a registration made during static initialisation finds it ready.
SceneState& S() {
    static SceneState s;
    return s;
}
}  // namespace

BuildScope::BuildScope() { World::Get().BeginBuild(); }
BuildScope::~BuildScope() { World::Get().EndBuild(); }

void SceneManager::Register(std::string name, Builder builder) { S().scenes[std::move(name)] = std::move(builder); }

bool SceneManager::IsRegistered(std::string_view name) { return S().scenes.find(name) != S().scenes.end(); }

std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::string> out;
    for (auto& [name, _] : S().scenes) out.push_back(name);
    return out;
}

void SceneManager::LoadScene(std::string_view name) {
    if (!IsRegistered(name)) {
        Debug::LogWarning("[scene] unknown scene " + Quote(name));
        return;
    }
    S().pending = std::string(name);
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    auto it = S().scenes.find(name);
    if (it == S().scenes.end()) {
        Debug::LogWarning("[scene] unknown scene " + Quote(name));
        return false;
    }
    // A copy, because the builder may replace or clear its own entry while it runs.
    auto builder = it->second;
    World& world = World::Get();
    world.DestroySceneObjects();
    // Also carries out what the teardown hooks queued, before the new scene is built.
    world.FlushDestroyQueue();
    S().active = std::string(name);
    // Cleared before the builder runs, so a LoadScene call made during the build stays pending.
    S().pending.clear();
    ++S().loads;
    // Closes after builder() has returned; unless an outer scope is open, the behaviours wake
    // then.
    BuildScope scope;
    builder();
    return true;
}

const std::string& SceneManager::activeSceneName() { return S().active; }
const std::string& SceneManager::pendingScene() { return S().pending; }
int SceneManager::loadCount() { return S().loads; }

void SceneManager::CancelPendingLoad() { S().pending.clear(); }

void SceneManager::ClearRegistry() {
    S().scenes.clear();
    S().active.clear();
    S().pending.clear();
    S().loads = 0;
}

void Templates::Register(std::string name, Builder builder) { S().templates[std::move(name)] = std::move(builder); }

bool Templates::IsRegistered(std::string_view name) { return S().templates.find(name) != S().templates.end(); }

void Templates::Unregister(std::string_view name) {
    if (auto it = S().templates.find(name); it != S().templates.end()) S().templates.erase(it);
}

void Templates::ClearRegistry() { S().templates.clear(); }

namespace {
GameObject* Build(std::string_view templateName, const Vector3* position, const Quaternion* rotation) {
    auto it = S().templates.find(templateName);
    if (it == S().templates.end()) {
        Debug::LogWarning("[template] unknown template '" + std::string(templateName) + "'");
        return nullptr;
    }
    auto builder = it->second;  // a builder may register templates itself
    Ref<GameObject> root;
    {
        BuildScope scope;
        GameObject& g = builder();
        // Placed while the scope is open, so Awake already sees the given position and rotation.
        // Without them the builder's own placement stays.
        if (position) g.transform().SetPosition(*position);
        if (rotation) g.transform().SetRotation(*rotation);
        root = &g;
    }
    return root.get();  // empty if a woken behaviour destroyed it at once
}
}  // namespace

GameObject* Instantiate(std::string_view templateName) { return Build(templateName, nullptr, nullptr); }

GameObject* Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation) {
    return Build(templateName, &position, &rotation);
}

}  // namespace engine
