#pragma once
#include <memory>

#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

namespace engine {
class Texture;
}

// The sign-in button of the online menu: shows whether the player is signed in and signs in or out.
class OnlineStateControl : public engine::Behaviour {
public:
    std::shared_ptr<engine::Texture> TexttureLogIn;   // shown while signed out
    std::shared_ptr<engine::Texture> TextureLogOut;   // shown while signed in
    engine::Ref<engine::GameObject> LogTextture;      // the screen image that shows it

    OnlineStateControl();
    void UpdateState();
    void LogButtonUIOnClick();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
