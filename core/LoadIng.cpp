/*
 * Requests the main menu as soon as the boot object awakes.
 */
#include "core/LoadIng.h"

#include "core/SceneNames.h"
#include "engine/runtime/Scene.h"

void LoadIng::Awake() { engine::SceneManager::LoadScene(Scenes::kMainMenu); }
