#include "core/CoreScenes.h"

#include "bridge/OnlineManager.h"
#include "core/GameManager.h"
#include "core/LoadIng.h"
#include "core/LoadScence.h"
#include "core/SceneNames.h"
#include "core/dev/DevCoins.h"
#include "core/dev/ShowControllerRaycasts.h"
#include "core/dev/Test.h"
#include "core/dev/Test1.h"
#include "core/dev/ThirdDTest.h"
#include "engine/render/Camera.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Scene.h"

namespace {

// The Android side addresses its callbacks to this object name.
void AddGameManager() { engine::GameObject::Create(GameManager::kObjectName).AddComponent<GameManager>(); }

void BuildBoot() {
    AddGameManager();
    engine::GameObject::Create(OnlineManager::kObjectName).AddComponent<OnlineManager>(); // online callbacks by name
    engine::GameObject::Create("LoadIng").AddComponent<LoadIng>();
}

// The loader object is named after its behaviour, as the boot scene's are.
void BuildLoader() { engine::GameObject::Create("LoadScence").AddComponent<LoadScence>(); }

void BuildDevTest() {
    AddGameManager(); // a second copy removes itself when the boot scene made one already
    auto& dev = engine::GameObject::Create("DevTest");
    dev.AddComponent<Test>();
    dev.AddComponent<Test1>();
    dev.AddComponent<DevCoins>();
    dev.AddComponent<ShowControllerRaycasts>();
    auto& ui = engine::GameObject::Create("Camera_UI");
    ui.AddComponent<engine::Camera>().orthographic = true;
    engine::GameObject::Create("ThirdDTest").AddComponent<ThirdDTest>();
}

// An earlier registration wins, so a name that occurs twice among the tracks is also harmless. The
// lambda captures the name by value because it is kept after this call returns.
void RegisterPlaceholder(const std::string& name) {
    if (engine::SceneManager::IsRegistered(name)) return;
    engine::SceneManager::Register(name, [name] { engine::GameObject::Create(name); });
}

}  // namespace

void RegisterCoreScenes(bool withDeveloperScene) {
    engine::SceneManager::Register(Scenes::kBoot, BuildBoot);
    engine::SceneManager::Register(Scenes::kLoader, BuildLoader);
    if (withDeveloperScene) engine::SceneManager::Register(Scenes::kDevTest, BuildDevTest);
    RegisterPlaceholder(Scenes::kMainMenu);
    RegisterPlaceholder(Scenes::kShop);
    for (const auto& track : Scenes::kTracks) RegisterPlaceholder(track);
}
