#include "core/LoadScence.h"

#include "core/GameManager.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Scene.h"

std::string LoadScence::ResolveTarget(const std::string& target) {
    if (target.empty()) {
        engine::Debug::LogWarning("[scene] the loader has no target scene, loading '" + kFallbackScene + "'");
        return kFallbackScene;
    }
    if (!engine::SceneManager::IsRegistered(target)) {
        engine::Debug::LogWarning("[scene] the loader's target '" + target + "' is unknown, loading '" +
                                  kFallbackScene + "'");
        return kFallbackScene;
    }
    return target;
}

void LoadScence::Start() {
    // Assets are owned by their scenes and freed with them; there is nothing further to unload here.
    engine::SceneManager::LoadScene(ResolveTarget(GameManager::nextLoadScence));
}
