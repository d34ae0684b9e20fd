#include "core/LoadScence.h"

#include <algorithm>

#include "core/GameManager.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Scene.h"

std::string LoadScence::ResolveTarget(const std::string& target) {
    if (target.empty()) {
        engine::Debug::LogWarning("[scene] the loader has no target scene, loading '" + kFallbackScene + "'");
        return kFallbackScene;
    }
    const bool loadable = target == "MainMenu" || target == "Shop" ||
                          std::find(GameManager::trackName.begin(), GameManager::trackName.end(), target) !=
                              GameManager::trackName.end();
    if (!loadable) {
        // The loader itself, the boot or the developer scene are never a scene change's target.
        engine::Debug::LogWarning("[scene] the loader's target '" + target + "' is not a track, the menu or the shop; loading '" +
                                  kFallbackScene + "'");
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
