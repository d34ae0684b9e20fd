/*
 * Keeps the sign-in image in step with GameManager::IsSignIn. UpdateState picks the texture when
 * the component is enabled, when onConnecteda fires and after a click has called SignInOut.
 */
#include "bridge/OnlineStateControl.h"

#include "bridge/OnlineManager.h"
#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"

OnlineStateControl::OnlineStateControl() { OnMessage("LogButtonUIOnClick", &OnlineStateControl::LogButtonUIOnClick); }

void OnlineStateControl::OnEnable() {
    OnlineManager::onConnecteda.Add(this, &OnlineStateControl::UpdateState);
    // Catches up with a sign-in that happened while this component was disabled and not
    // subscribed.
    UpdateState();
}

void OnlineStateControl::OnDisable() { OnlineManager::onConnecteda.Remove(this); }

void OnlineStateControl::UpdateState() {
    engine::GameObject* shown = LogTextture.get();
    auto* img = shown ? shown->GetComponent<engine::ScreenImage>() : nullptr;
    if (img) img->texture = GameManager::IsSignIn() ? TextureLogOut : TexttureLogIn;
}

void OnlineStateControl::LogButtonUIOnClick() {
    GameManager::SignInOut();
    UpdateState();
}
