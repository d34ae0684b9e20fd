#pragma once

namespace engine {
class GameObject;
}

// The scenes' sound players, each on its own object with one child per sound source, wired to
// the clips registered by RegisterAudioContent. Call inside a scene or template build.
engine::GameObject& CreateMenuAudios(engine::GameObject* parent = nullptr);  // the template "AudioController"
engine::GameObject& CreateShopAudios(engine::GameObject* parent = nullptr);
engine::GameObject& CreateGameAudios(engine::GameObject* parent = nullptr);
