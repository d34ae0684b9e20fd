/*
 * Draws a row of level cards around a moving position and turns a tap on the centred card into a
 * message. Each frame Update runs the inherited MyUpdate, then InitItem picks the textures and
 * ShowItem switches on up to five cards, placing and shrinking each by its distance from the
 * centre. Start has to save the full-size layer rectangles before the first drawing, since drawing
 * overwrites them. Press marks a card through previsousIndex, PressLost drops the mark, and a
 * completed tap clears isActive, which stops the drawing until OnEnable sets it again.
 */
#include "menu/CareerHorizonSrollView.h"

#include <algorithm>
#include <cmath>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Message.h"
#include "menu/CareerLevel.h"
#include "ui/AudioController.h"
#include "ui/ScrollSupport.h"

using engine::GameObject;
using engine::Mathf;

namespace {

// Where layers 2..9 sit around the card's centre at full size (dx, dy scale with the card).
struct LayerPlace {
    float dx, dy, depth;
};
constexpr float kCentreX = 0.4967901f, kCentreY = 0.4982998f;
// Layer k reads entry k - 2, so the order must follow the layer numbers; layer 1 has no entry
// because the base is not moved.
constexpr LayerPlace kPlaces[CareerHorizonSrollView::LAYERS - 1] = {
    {0.08914417f, 0.1392282f, 1.0f},     // 2 grade
    {-0.07774532f, 0.13876727f, 1.0f},   // 3 mode icon
    {-0.12669131f, -0.116939396f, 3.0f}, // 4 ribbon
    {-0.15646672f, -0.116962105f, 3.0f}, // 5 points
    {0.17004728f, 0.13592348f, 1.0f},    // 6 star
    {-0.012949407f, -0.0281502f, 2.0f},  // 7 lock
    {0.0f, -0.023203999f, 1.0f},         // 8 mode picture: x fixed below
    {-0.1652258f, -0.053916395f, 2.0f},  // 9 stripe
    {0.10625f, -0.125f, 1.0f},           // 10 direction: right of the points, under the lock
};
constexpr float kPictureX = 0.4967688f;

engine::ScreenImage* ImageOf(GameObject* g) { return g ? g->GetComponent<engine::ScreenImage>() : nullptr; }

}  // namespace

// Every level pays 9, 6 or 3 points for grade 0, 1 or 2. CareerUI adds up
// GameManager::levelCpoints instead, so both tables must agree for cards and totals to match.
std::array<std::array<int, 3>, CONSTS::LEVEL_COUNT> CareerHorizonSrollView::MakeLevelCpoints() {
    std::array<std::array<int, 3>, CONSTS::LEVEL_COUNT> rows{};
    rows.fill({9, 6, 3});
    return rows;
}

const CareerHorizonSrollView::Layer& CareerHorizonSrollView::LayerArray(int k) const {
    const Layer* layers[LAYERS] = {&changeTextureObject1, &changeTextureObject2, &changeTextureObject3,
                                   &changeTextureObject4, &changeTextureObject5, &changeTextureObject6,
                                   &changeTextureObject7, &changeTextureObject8, &changeTextureObject9,
                                   &directionObject};
    return *layers[std::clamp(k, 1, LAYERS) - 1];
}

GameObject* CareerHorizonSrollView::LayerObject(int k, int i) const {
    if (k < 1 || k > LAYERS) return nullptr;
    const Layer& layer = LayerArray(k);
    if (i < 0 || i >= static_cast<int>(layer.size())) return nullptr;
    return layer[static_cast<size_t>(i)].get();
}

void CareerHorizonSrollView::Tint(int k, int i, const engine::Color& c) const {
    if (auto* image = ImageOf(LayerObject(k, i))) image->color = c;
}

void CareerHorizonSrollView::SetLayerActive(int k, int i, bool on, bool withChildren) const {
    GameObject* g = LayerObject(k, i);
    if (!g) return;
    if (withChildren) g->SetActiveRecursively(on);
    else g->SetActive(on);
}

void CareerHorizonSrollView::OnEnable() {
    isActive = true;
    // ActiveScrollViewItem darkens locked cards but does not restore unlocked ones, so this reset
    // is what brightens a card that was unlocked since the last visit.
    for (int k = 1; k <= LAYERS; ++k)
        for (int i = 0; i < CARDS; ++i) Tint(k, i, normalColor);
    // The record normally holds a card of the topic; anything else opens on the nearest end.
    const int last = std::max(1, maxValue) - 1;
    if (GameManager::selectLevel < 0 || GameManager::selectLevel > last) {
        engine::Debug::LogWarning("[menu] selected level " + std::to_string(GameManager::selectLevel) +
                                  " is not a card of the topic; opening on the nearest end");
        GameManager::selectLevel = std::clamp(GameManager::selectLevel, 0, last);
    }
    smoothValue = currentValue = static_cast<float>(GameManager::selectLevel);
}

void CareerHorizonSrollView::Start() {
    for (int m = 0; m < 4; ++m) GameModeShowTexture[m] = engine::Textures::Find("tu" + std::to_string(m + 1));
    // Card 0 supplies the full-size rectangles for all cards. They must be read before ShowItem,
    // which writes scaled values into the same pixelInset fields.
    for (int k = 1; k <= LAYERS; ++k)
        if (auto* image = ImageOf(LayerObject(k, 0))) allPixelInSet[k - 1] = image->pixelInset;
    insetScreen_.Take();
    InitItem();
    ShowItem();
}

void CareerHorizonSrollView::Update() {
    insetScreen_.Follow(allPixelInSet);
    MyUpdate();
    if (!isActive) return;
    InitItem();
    ShowItem();
}

void CareerHorizonSrollView::InitItem() {
    const int topic = CareerLevel::CurrentTopic();
    const int u = GameData::ReadLevelUnlock(topic);
    auto pick = [](const std::vector<std::shared_ptr<engine::Texture>>& set, int k) {
        return k >= 0 && k < static_cast<int>(set.size()) ? set[static_cast<size_t>(k)] : nullptr;
    };
    for (int i = 0; i < CARDS; ++i) {
        // Levels are numbered through all topics: with twelve cards each, card 3 of topic 2 is
        // level 27.
        const int level = topic * CONSTS::EVERY_PASS_LEVEL_COUNT + i;
        const int mode = GameManager::LevelMode[level];
        if (auto* icon = ImageOf(LayerObject(3, i))) icon->texture = pick(GameModeTexture, mode);
        if (auto* picture = ImageOf(LayerObject(8, i)))
            picture->texture = mode >= 0 && mode < 4 ? GameModeShowTexture[mode] : nullptr;
        if (auto* direction = ImageOf(LayerObject(DIRECTION_LAYER, i)))
            direction->texture = DirectionTexture[GameManager::LevelIsReverse[level] == 1 ? 1 : 0];
        // Layers 2 and 5 of a locked card keep whatever texture they had, which does not show
        // because ActiveScrollViewItem switches them off.
        if (i > u) continue;  // locked: no grade to show
        const int g = GameData::ReadLevelGetGrade(level);
        auto* grade = ImageOf(LayerObject(2, i));
        auto* points = ImageOf(LayerObject(5, i));
        // The test also guards the row of three points: grade 1 gives 6 and so CpointTexture[6],
        // while grade 3 means no result, clears the grade picture and shows the texture for 0
        // points.
        if (g >= 0 && g < CONSTS::GRADE_LEVEL) {
            if (grade) grade->texture = pick(GradeTexture, g);
            if (points) points->texture = pick(CpointTexture, levelCpoints[level][g]);
        } else {
            if (grade) grade->texture.reset();
            if (points) points->texture = pick(CpointTexture, 0);
        }
    }
}

void CareerHorizonSrollView::ShowItem() {
    // c is the nearest card and f the signed rest: at 4.3 card 4 is centred with f 0.3, at 3.7 it
    // is card 4 again with f -0.3.
    const int c = Mathf::RoundToInt(smoothValue);
    const float f = smoothValue - static_cast<float>(c);
    for (int i = 0; i < static_cast<int>(ScrollViewItems.size()); ++i)
        if (GameObject* card = ScrollViewItems[static_cast<size_t>(i)].get()) card->SetActiveRecursively(false);
    struct Shown {
        int index;
        float offset, scale;
    };
    // The third value is the distance that shrinks the card. At 4.3, card 4 gets 0.3, card 5 gets
    // 0.7 and card 3 gets 1.3, which the later clamp cuts to 1; the outermost two have the
    // smallest size throughout.
    const Shown order[] = {{c, f, f}, {c - 1, f + 1.0f, f + 1.0f}, {c - 2, f + 2.0f, 1.0f},
                           {c + 1, f - 1.0f, 1.0f - f}, {c + 2, f - 2.0f, 1.0f}};
    for (const Shown& s : order) {
        if (s.index < 0 || s.index >= itemsLen || s.index >= static_cast<int>(ScrollViewItems.size())) continue;
        GameObject* card = ScrollViewItems[static_cast<size_t>(s.index)].get();
        if (!card) continue;
        index = s.index;
        ActiveScrollViewItem(s.index, card, s.offset, s.scale);
    }
}

void CareerHorizonSrollView::ActiveScrollViewItem(int i, GameObject* card, float offset, float scale) {
    // This switches the whole card on, so the choices below must come after it; layer 9 of an
    // unlocked card relies on this call alone.
    card->SetActiveRecursively(true);
    const bool locked = GameData::ReadLevelUnlock(CareerLevel::CurrentTopic()) < i;
    if (locked) {
        for (int k : {1, 3, 6, 8, DIRECTION_LAYER}) Tint(k, i, activatedColor);
        SetLayerActive(2, i, false, false);
        SetLayerActive(4, i, false, false);
        SetLayerActive(5, i, false, true);
        SetLayerActive(7, i, true, false);
        SetLayerActive(9, i, false, true);
    } else {
        // No tint is written here, so the press tint on layers 1 and 2 survives the redraw of each
        // frame.
        SetLayerActive(2, i, true, false);
        SetLayerActive(4, i, true, false);
        SetLayerActive(5, i, true, true);
        SetLayerActive(7, i, false, false);
    }
    const float width = static_cast<float>(std::max(1, engine::Screen::width()));
    // A step of 1 is pixel.width pixels, turned into a fraction of the screen: 400 pixels on a
    // width of 800 put the card at offset 1 at x -0.5, left of the centre.
    card->transform().SetLocalPosition({-(pixel.width * offset) / width, 0.0f, -4.0f});
    ChangeTextureScale(i, Mathf::Clamp01(std::fabs(scale)));
}

void CareerHorizonSrollView::ChangeTextureScale(int i, float d) {
    // Full size at the centre, 0.6 from one step away onwards; d 0.3 gives 0.88.
    const float s = 1.0f - 0.4f * d;
    for (int k = 1; k <= LAYERS; ++k) {
        GameObject* layer = LayerObject(k, i);
        if (!layer) continue;
        if (auto* image = layer->GetComponent<engine::ScreenImage>()) {
            // Scaling starts from the saved rectangle, not the current one, or the layer would
            // shrink further each frame.
            const engine::Rect& r = allPixelInSet[k - 1];
            image->pixelInset = {r.x * s, r.y * s, r.width * s, r.height * s};
        }
        if (k == 1) continue;  // the base keeps its place
        const LayerPlace& p = kPlaces[k - 2];
        const float x = k == 8 ? kPictureX : kCentreX + s * p.dx;
        layer->transform().SetLocalPosition({x, kCentreY + s * p.dy, p.depth});
    }
}

bool CareerHorizonSrollView::inArea(float x, float y, const GameObject* area) {
    auto* image = area ? area->GetComponent<engine::ScreenImage>() : nullptr;
    if (!image) return false;
    const engine::Rect r = image->GetScreenRect();
    return r.xMin() < x && x < r.xMax() && r.yMin() < y && y < r.yMax();
}

void CareerHorizonSrollView::PressLost() {
    if (previsousIndex != -1) {
        Tint(1, previsousIndex, normalColor);
        Tint(2, previsousIndex, normalColor);
    }
    previsousIndex = -1;
}

void CareerHorizonSrollView::Press(bool isPress) {
    // The card comes from currentValue, because ShowItem leaves index at the last card it drew.
    index = Mathf::TruncToInt(currentValue);
    const bool unlocked = GameData::ReadLevelUnlock(CareerLevel::CurrentTopic()) >= index;
    if (isPress) {
        PressLost();  // a new press never finishes an earlier one
        if (inArea(originPos.x, originPos.y, LayerObject(1, index)) && unlocked) {
            previsousIndex = index;
            Tint(1, index, activatedColor);
            Tint(2, index, activatedColor);
        }
        return;
    }
    if (previsousIndex != -1) {
        Tint(1, previsousIndex, normalColor);
        Tint(2, previsousIndex, normalColor);
        // Only a press that began on an unlocked card is a tap: a touch elsewhere, on a locked card
        // or one whose card a drag cleared never chooses a level.
        if (ScrollReleaseIsTap(currentValue, smoothValue)) {
            isActive = false;
            AudioController::playSound(AUDIO_NAME::ButtonPress);
            engine::SendMessage(ReciveMessageObject.get(), kickName, previsousIndex);
        }
    }
    previsousIndex = -1;
}
