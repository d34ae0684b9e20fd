#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class GameObject;

/// Scenes by name, each built by a plain function that creates its objects.
class SceneManager {
public:
    using Builder = std::function<void()>;
    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);
    static std::vector<std::string> RegisteredNames();
    /// Takes effect at the end of the frame (the last request of a frame wins); an unknown name is
    /// logged and ignored.
    static void LoadScene(std::string_view name);
    /// Builds the scene now (start-up and tests); false for an unknown name.
    static bool LoadSceneNow(std::string_view name);
    static const std::string& activeSceneName();
    /// The request waiting for the end of the frame, or "".
    static const std::string& pendingScene();
    /// How many scenes have been built since start-up.
    static int loadCount();
    /// Drops a request that has not taken effect yet.
    static void CancelPendingLoad();
    static void ClearRegistry();
};

/// Stored templates by name: a builder that creates an object tree and returns its root.
class Templates {
public:
    using Builder = std::function<GameObject&()>;
    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);
    /// Forgets one template (an unknown name is ignored).
    static void Unregister(std::string_view name);
    static void ClearRegistry();
};

/// Builds a template at once (its behaviours wake before this returns); nullptr and a logged line
/// for an unknown name.
GameObject* Instantiate(std::string_view templateName);
GameObject* Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation);

/// Groups object creation so that the behaviours wake only once the whole tree exists. Scene loads
/// and templates use it; builders that make extra trees at run time may too.
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine
