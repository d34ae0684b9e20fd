#include "ui/MySingleTouchPointButton.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Debug.h"

MySingleTouchPointButton::MySingleTouchPointButton()
    : TouchButton(Kind{.allTouches = false,
                       .extendShortArea = true,
                       .guardDoubleClick = true,
                       .restoreRectOnEnable = true,
                       .initTexture = Kind::Texture::IfImageEmpty}) {}

void MySingleTouchPointButton::ResolveTarget() {
    // The options screen's back button is built without a target in one scene; it answers to the
    // menu controller.
    if (!ReciveMessage && gameObject().name() == "OptionsBackButtonUI") {
        engine::Debug::Log("Name" + gameObject().name());
        ReciveMessage = engine::Ref<engine::GameObject>(engine::GameObject::Find("ScreenManger"));
    }
}

void MySingleTouchPointButton::setChangeTextureEnable(bool enable) {
    isEnable = enable;
    const size_t n = changeTexture.size();
    if (n == 0) return;
    // Every object but the last takes look i, as far as both texture arrays reach.
    const size_t looks = std::min({n - 1, changeNormaleTexture.size(), changeActiveTexture.size()});
    for (size_t i = 0; i < looks; ++i) {
        engine::GameObject* g = changeTexture[i].get();
        auto* img = g ? g->GetComponent<engine::ScreenImage>() : nullptr;
        if (img) img->texture = enable ? changeNormaleTexture[i] : changeActiveTexture[i];
    }
    if (engine::GameObject* first = changeTexture.front().get()) first->SetActive(enable);
    if (engine::GameObject* last = changeTexture.back().get()) last->SetActive(!enable);
}
