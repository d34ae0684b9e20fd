#include "bridge/NoticeToast.h"

#include <algorithm>
#include <vector>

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

// Heights (fractions of the screen) a notice may stand at, the usual one first: in the gap between
// the menus' bottom row and the buttons above it, then the bottom and top edges, then between.
constexpr float kHeights[] = {0.185f, 0.055f, 0.945f, 0.3f, 0.7f, 0.5f};

float OverlapArea(const engine::Rect& a, const engine::Rect& b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

// Moves the notice to the first height where its plate covers no button on the screen (or, when
// every height covers one, to where it covers least), so a player can still press what it lies over.
void PlaceClearOfButtons(engine::GameObject& notice) {
    const engine::Transform* plateTransform = notice.transform().Find("NoticePlate");
    const engine::ScreenImage* plate = plateTransform ? plateTransform->gameObject().GetComponent<engine::ScreenImage>() : nullptr;
    if (!plate) return;
    std::vector<engine::Rect> buttons;
    for (const TouchButton* button : engine::GameObject::FindObjectsOfType<TouchButton>())
        if (const auto* image = button->gameObject().GetComponent<engine::ScreenImage>(); image && image->isDrawn())
            buttons.push_back(image->GetScreenRect());
    engine::Vector3 place = notice.transform().localPosition();
    float best = -1.0f, bestHeight = kHeights[0];
    for (const float height : kHeights) {
        notice.transform().SetLocalPosition({place.x, height, place.z});
        const engine::Rect r = plate->GetScreenRect();
        float covered = 0.0f;
        for (const engine::Rect& b : buttons) covered += OverlapArea(r, b);
        if (best < 0.0f || covered < best) best = covered, bestHeight = height;
        if (covered == 0.0f) break;
    }
    notice.transform().SetLocalPosition({place.x, bestHeight, place.z});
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
    PlaceClearOfButtons(*object);
    if (auto* toast = object->GetComponent<NoticeToast>()) {
        toast->hideAt = engine::Time::realtimeSinceStartup() + SHOW_SECONDS;
        toast->placedAt = engine::Time::realtimeSinceStartup();
    }
}

std::string NoticeToast::Current() {
    const engine::ScreenText* label = Text();
    return label && label->enabled ? label->text : std::string();
}

void NoticeToast::Update() {
    auto* label = gameObject().GetComponent<engine::ScreenText>();
    if (!label || !label->enabled) return;
    const float now = engine::Time::realtimeSinceStartup();
    // Screens and dialogs come and go under a notice: it keeps clear of their buttons.
    if (now - placedAt >= PLACE_SECONDS) {
        placedAt = now;
        PlaceClearOfButtons(gameObject());
    }
    if (now < hideAt) return;
    label->enabled = false;
    for (auto* image : gameObject().GetComponentsInChildren<engine::ScreenImage>(true)) image->enabled = false;
}
