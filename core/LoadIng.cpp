/*
 * Requests the menu by scene name from Awake, leaving GameManager::nextLoadScence untouched.
 */
#include "core/LoadIng.h"

#include "engine/runtime/Scene.h"

void LoadIng::Awake() { engine::SceneManager::LoadScene("MainMenu"); }
