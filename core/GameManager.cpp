#include "core/GameManager.h"

#include "core/GameData.h"
#include "core/SaveNotice.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"

GameManager::GameManager() = default;

void GameManager::Awake() {
    if (GameManagerScript && GameManagerScript.get() != this) {
        // The first manager stays the only one; the record and the settings are left untouched.
        engine::Destroy(&gameObject());
        return;
    }
    GameManagerScript = engine::Ref<GameManager>(this);
    engine::DontDestroyOnLoad(gameObject());

    SaveNotice::Watch();
    GameData::init();
    playerConis = GameData::ReadCoins();
    InitView();
    InitCarPlayer();
    InitScreenScale();
    judgeGalaxyY();
    currentGameCount = 0;
}

void GameManager::InitScreenScale() { InitScreenScale(engine::Screen::width(), engine::Screen::height()); }

void GameManager::judgeGalaxyY() { judgeGalaxyY(engine::Screen::width(), engine::Screen::height()); }

// The store is written out whenever the app may be about to disappear.
void GameManager::OnApplicationPause(bool paused) {
    if (paused && GameManagerScript.get() == this) GameData::Save();
}

void GameManager::OnApplicationFocus(bool focused) {
    if (!focused && GameManagerScript.get() == this) GameData::Save();
}

void GameManager::OnApplicationQuit() {
    if (GameManagerScript.get() == this) GameData::Save();
}

void GameManager::OnDestroy() {
    if (GameManagerScript.get() == this) SaveNotice::Stop();
}
