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
#include "ui/TouchButton.h"

namespace {

engine::ScreenText* Text() {
    engine::GameObject* object = engine::GameObject::Find(NoticeToast::OBJECT_NAME);
    return object ? object->GetComponent<engine::ScreenText>() : nullptr;
}

// Where the notice may sit, as a fraction of the screen's height from the bottom, first choice first.
constexpr float MENU_GAP_Y = 0.185f;  // between the menus' bottom row and the buttons above it

bool CoversAButton(const engine::Rect& plate) {
    for (const TouchButton* button : engine::GameObject::FindObjectsOfType<TouchButton>()) {
        const auto* image = button->gameObject().GetComponent<engine::ScreenImage>();
        if (image && image->enabled && image->GetScreenRect().Overlaps(plate)) return true;
    }
    return false;
}

}  // namespace

void NoticeToast::Show(const std::string& text, float seconds) {
    engine::Debug::Log("[notice] " + text);
    engine::GameObject* object = engine::GameObject::Find(OBJECT_NAME);
    if (!object) {
        object = &engine::GameObject::Create(OBJECT_NAME);
        engine::DontDestroyOnLoad(*object);
        // In front of every screen and dialog, in the gap between the menus' bottom row and the
        // buttons above it.
        object->transform().SetLocalPosition(engine::Vector3(0.5f, MENU_GAP_Y, 100.0f));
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
    if (auto* toast = object->GetComponent<NoticeToast>()) {
        toast->hideAt = engine::Time::realtimeSinceStartup() + seconds;
        toast->Place();
    }
}

void NoticeToast::Place() {
    engine::Transform* plate = transform().Find("NoticePlate");
    auto* image = plate ? plate->gameObject().GetComponent<engine::ScreenImage>() : nullptr;
    if (!image) return;
    // The menus' gap first; on other screens (the race, its results) the bottom edge, then the top.
    const float height = static_cast<float>(std::max(1, engine::Screen::height()));
    const float edge = (image->pixelInset.height * 0.5f + 2.0f) / height;
    for (const float y : {MENU_GAP_Y, edge, 1.0f - edge}) {
        transform().SetLocalPosition(engine::Vector3(0.5f, y, 100.0f));
        if (!CoversAButton(image->GetScreenRect())) return;
    }
    transform().SetLocalPosition(engine::Vector3(0.5f, MENU_GAP_Y, 100.0f));
}

std::string NoticeToast::Current() {
    const engine::ScreenText* label = Text();
    return label && label->enabled ? label->text : std::string();
}

void NoticeToast::Update() {
    auto* label = gameObject().GetComponent<engine::ScreenText>();
    if (!label || !label->enabled) return;
    if (engine::Time::realtimeSinceStartup() < hideAt) {
        // Screens come and go under it: buttons that appear take the place it had.
        Place();
        return;
    }
    label->enabled = false;
    for (auto* image : gameObject().GetComponentsInChildren<engine::ScreenImage>(true)) image->enabled = false;
}
