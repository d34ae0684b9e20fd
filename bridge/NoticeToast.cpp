#include "bridge/NoticeToast.h"

#include <algorithm>

#include "engine/math/Color.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/ScreenText.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"

namespace {

engine::ScreenText* Text() {
    engine::GameObject* object = engine::GameObject::Find(NoticeToast::OBJECT_NAME);
    return object ? object->GetComponent<engine::ScreenText>() : nullptr;
}

}  // namespace

void NoticeToast::Show(const std::string& text) {
    engine::Debug::Log("[notice] " + text);
    engine::GameObject* object = engine::GameObject::Find(OBJECT_NAME);
    if (!object) {
        object = &engine::GameObject::Create(OBJECT_NAME);
        engine::DontDestroyOnLoad(*object);
        // In front of every screen and dialog, in the gap between the menus' bottom row and the
        // buttons above it.
        object->transform().SetLocalPosition(engine::Vector3(0.5f, 0.185f, 100.0f));
        auto& label = object->AddComponent<engine::ScreenText>();
        label.anchor = engine::TextAnchor::MiddleCenter;
        label.alignment = engine::TextAlignment::Center;
        label.font = "DejaVuSans-Bold";
        label.color = engine::Color(1.0f, 0.92f, 0.45f, 1.0f);
        // A dark plate behind the words, so they read over any screen.
        engine::GameObject& plate = engine::GameObject::Create("NoticePlate", object);
        plate.transform().SetLocalPosition(engine::Vector3(0.0f, 0.0f, -0.5f));
        plate.transform().SetLocalScale(engine::Vector3(0.0f, 0.0f, 1.0f));
        auto& image = plate.AddComponent<engine::ScreenImage>();
        image.texture = engine::Textures::TryFind("ui_panel_dialog");
        image.color = engine::Color(0.12f, 0.12f, 0.12f, 0.5f);
        object->AddComponent<NoticeToast>();
    }
    auto* label = object->GetComponent<engine::ScreenText>();
    label->fontSize = std::max(12, engine::Screen::height() * 20 / 480);
    label->text = text;
    label->enabled = true;
    if (engine::Transform* plate = object->transform().Find("NoticePlate")) {
        if (auto* image = plate->gameObject().GetComponent<engine::ScreenImage>()) {
            const engine::Rect words = label->GetScreenRect();
            const float padX = label->fontSize * 1.2f, padY = label->fontSize * 0.5f;
            image->pixelInset = engine::Rect{-words.width * 0.5f - padX, -words.height * 0.5f - padY,
                                             words.width + 2 * padX, words.height + 2 * padY};
            image->enabled = true;
        }
    }
    if (auto* toast = object->GetComponent<NoticeToast>()) toast->hideAt = engine::Time::realtimeSinceStartup() + SHOW_SECONDS;
}

std::string NoticeToast::Current() {
    const engine::ScreenText* label = Text();
    return label && label->enabled ? label->text : std::string();
}

void NoticeToast::Clear(const std::string& text) {
    engine::GameObject* object = engine::GameObject::Find(OBJECT_NAME);
    if (object && Current() == text) Hide(*object);
}

void NoticeToast::Hide(engine::GameObject& object) {
    if (auto* label = object.GetComponent<engine::ScreenText>()) label->enabled = false;
    for (auto* image : object.GetComponentsInChildren<engine::ScreenImage>(true)) image->enabled = false;
}

void NoticeToast::Update() {
    auto* label = gameObject().GetComponent<engine::ScreenText>();
    if (!label || !label->enabled || engine::Time::realtimeSinceStartup() < hideAt) return;
    Hide(gameObject());
}
