#include "bridge/NoticeToast.h"

#include <algorithm>

#include "engine/math/Color.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/render/ScreenText.h"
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
        // In front of every screen and dialog, centred a fifth of the way up.
        object->transform().SetLocalPosition(engine::Vector3(0.5f, 0.2f, 100.0f));
        auto& label = object->AddComponent<engine::ScreenText>();
        label.anchor = engine::TextAnchor::MiddleCenter;
        label.alignment = engine::TextAlignment::Center;
        label.font = "DejaVuSans-Bold";
        label.color = engine::Color(1.0f, 0.92f, 0.45f, 1.0f);
        object->AddComponent<NoticeToast>();
    }
    auto* label = object->GetComponent<engine::ScreenText>();
    label->fontSize = std::max(12, engine::Screen::height() * 20 / 480);
    label->text = text;
    label->enabled = true;
    if (auto* toast = object->GetComponent<NoticeToast>()) toast->hideAt = engine::Time::realtimeSinceStartup() + SHOW_SECONDS;
}

std::string NoticeToast::Current() {
    const engine::ScreenText* label = Text();
    return label && label->enabled ? label->text : std::string();
}

void NoticeToast::Update() {
    auto* label = gameObject().GetComponent<engine::ScreenText>();
    if (label && label->enabled && engine::Time::realtimeSinceStartup() >= hideAt) label->enabled = false;
}
