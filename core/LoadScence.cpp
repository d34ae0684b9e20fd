#include "core/LoadScence.h"

#include <algorithm>
#include <utility>

#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Scene.h"
#include "ui/AudioController.h"

void LoadScence::GoTo(std::string scene) {
    GameManager::nextLoadScence = std::move(scene);
    AudioController::stopAllSounds();
    GameManager::DisableFeatureView();
    engine::SceneManager::LoadScene(Scenes::kLoader);
}

std::string LoadScence::ResolveTarget(const std::string& target) {
    if (target.empty()) {
        engine::Debug::LogWarning("[scene] the loader has no target scene, loading '" + Scenes::kMainMenu + "'");
        return Scenes::kMainMenu;
    }
    const bool loadable = target == Scenes::kMainMenu || target == Scenes::kShop ||
                          std::find(Scenes::kTracks.begin(), Scenes::kTracks.end(), target) != Scenes::kTracks.end();
    if (!loadable) {
        // The loader itself, the boot or the developer scene are never a scene change's target.
        engine::Debug::LogWarning("[scene] the loader's target '" + target + "' is not a track, the menu or the shop; loading '" +
                                  Scenes::kMainMenu + "'");
        return Scenes::kMainMenu;
    }
    if (!engine::SceneManager::IsRegistered(target)) {
        engine::Debug::LogWarning("[scene] the loader's target '" + target + "' is unknown, loading '" +
                                  Scenes::kMainMenu + "'");
        return Scenes::kMainMenu;
    }
    return target;
}

void LoadScence::Start() {
    // Assets are owned by their scenes and freed with them; there is nothing further to unload here.
    engine::SceneManager::LoadScene(ResolveTarget(GameManager::nextLoadScence));
}
