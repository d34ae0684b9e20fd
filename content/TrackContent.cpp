#include "content/track/TrackScene.h"
#include "content/track/TrackVisuals.h"
#include "core/GameManager.h"
#include "engine/runtime/Scene.h"

// The five track scenes, built from content/data/tracks at each load.
void RegisterTrackContent() {
    RegisterTrackMaterials();
    for (int t = 0; t < GameManager::TRACK_COUNT; ++t)
        engine::SceneManager::Register(GameManager::trackName[t], [t] { BuildTrackScene(t); });
}
