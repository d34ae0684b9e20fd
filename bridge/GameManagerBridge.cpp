// The game manager's side of the Android bridge.
#include "core/GameManager.h"

void GameManager::InitView() {
    // A desktop run has no Android activity: every bridge call is skipped.
}

void GameManager::DisableFeatureView() {
    // Ad hook before a scene change; requests nothing.
}
