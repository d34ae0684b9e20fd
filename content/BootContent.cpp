#include "engine/object/GameObject.h"
#include "engine/runtime/Scene.h"

// The boot scene: the game's first scene; the game core adds its managers to it.
void RegisterBootContent() {
    engine::SceneManager::Register("Boot", [] { engine::GameObject::Create("Boot"); });
}
