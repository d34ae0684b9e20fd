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

// Null until the first Show has made the object, in which case Current answers with an empty
// string.
engine::ScreenText* Text() {
    engine::GameObject* object = engine::GameObject::Find(NoticeToast::OBJECT_NAME);
    return object ? object->GetComponent<engine::ScreenText>() : nullptr;
}

// Where the notice stands first, as a fraction of the screen's height from the bottom: in the gap
// between the menus' bottom row and the buttons above it.
constexpr float MENU_GAP_Y = 0.185f;

float OverlapArea(const engine::Rect& a, const engine::Rect& b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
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

// Moves the notice to the first height where its plate covers no button on the screen (or, when
// every height covers one, to where it covers least), so a player can still press what it lies over:
// the menus' gap first; on other screens (the race, its results) the bottom edge, then the top, then
// between.
void NoticeToast::Place() {
    placedAt = engine::Time::realtimeSinceStartup();
    engine::Transform* plate = transform().Find("NoticePlate");
    const auto* image = plate ? plate->gameObject().GetComponent<engine::ScreenImage>() : nullptr;
    if (!image) return;
    std::vector<engine::Rect> buttons;
    for (const TouchButton* button : engine::GameObject::FindObjectsOfType<TouchButton>())
        if (const auto* b = button->gameObject().GetComponent<engine::ScreenImage>(); b && b->isDrawn())
            buttons.push_back(b->GetScreenRect());
    const float height = static_cast<float>(std::max(1, engine::Screen::height()));
    const float edge = (image->pixelInset.height * 0.5f + 2.0f) / height;
    float best = -1.0f, bestY = MENU_GAP_Y;
    for (const float y : {MENU_GAP_Y, edge, 1.0f - edge, 0.3f, 0.7f, 0.5f}) {
        transform().SetLocalPosition(engine::Vector3(0.5f, y, 100.0f));
        const engine::Rect r = image->GetScreenRect();
        float covered = 0.0f;
        for (const engine::Rect& b : buttons) covered += OverlapArea(r, b);
        if (best < 0.0f || covered < best) best = covered, bestY = y;
        if (covered == 0.0f) return;
    }
    transform().SetLocalPosition(engine::Vector3(0.5f, bestY, 100.0f));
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
    if (!label || !label->enabled) return;
    const float now = engine::Time::realtimeSinceStartup();
    // Screens and dialogs come and go under a notice: it keeps clear of their buttons.
    if (now - placedAt >= PLACE_SECONDS) Place();
    if (now >= hideAt) Hide(gameObject());
}
