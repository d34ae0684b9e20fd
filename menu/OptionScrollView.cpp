/*
 * Slides the control-scheme pictures and stores the choice. Buttons, wheel and swipes all end in
 * Slide, which picks the neighbour, places its picture off to one side and reports the new scheme;
 * Update then moves both pictures until the old one can be switched off. While isRoll is set no
 * new turn starts. ShowScheme is the entry for choices made elsewhere and jumps without a slide.
 */
#include "menu/OptionScrollView.h"

#include <algorithm>

#include "core/GameManager.h"
#include "menu/OptionsControl.h"
#include "engine/input/Input.h"
#include "engine/input/TouchHold.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"

using engine::GameObject;
using engine::Input;
using engine::TouchPhase;

namespace {
constexpr int kSchemes = 4;  // the control schemes, 0..3
}  // namespace

OptionScrollView::OptionScrollView() {
    OnMessage("LeftButtonUIOnClick", &OptionScrollView::LeftButtonUIOnClick);
    OnMessage("RightButtonUIOnClick", &OptionScrollView::RightButtonUIOnClick);
}

void OptionScrollView::Start() {
    currentControlID = static_cast<int>(GameManager::currentType);
    AllOff();
    if (Valid(currentControlID)) Items[currentControlID]->SetActiveRecursively(true);
}

void OptionScrollView::OnEnable() { ShowOnly(currentControlID, 0.0f); }

// Abandons a slide or swipe in progress; the next OnEnable shows the current picture alone and
// centred.
void OptionScrollView::OnDisable() {
    isRoll = false;
    elapsedTime = 0.0f;
    touchId = -1;
}

void OptionScrollView::LeftButtonUIOnClick() { Slide(-1, true); }
void OptionScrollView::RightButtonUIOnClick() { Slide(+1, false); }

void OptionScrollView::Slide(int step, bool left) {
    if (isRoll) return;
    isRoll = true;
    isLeft = left;
    prevsControlID = currentControlID;
    int next = currentControlID;
    do {
        // The second modulo handles the negative remainder: from 0 a step of -1 gives -1, then 3.
        // On a low-end device 3 and 2 are passed over and the loop stops at 1. Coming back to the
        // start also ends it.
        next = ((next + step) % kSchemes + kSchemes) % kSchemes;
    } while (GameManager::isGalaxyY() && next >= 2 && next != currentControlID);  // no wheel on low-end
    currentControlID = next;
    if (Valid(currentControlID)) {
        Items[currentControlID]->SetActiveRecursively(true);
        SetX(currentControlID, left ? -SLIDE_OFFSET : SLIDE_OFFSET);
    }
    // Both ids are updated before ChangeControl is called, so a ShowScheme call with the new id
    // returns early and does not cut the slide short.
    GameManager::currentType = static_cast<GameManager::ControlType>(currentControlID);
    // The rest of the screen follows, and the race reads the scheme from the store.
    if (auto* options = gameObject().GetComponentInParent<OptionsControl>()) options->ChangeControl();
}

void OptionScrollView::ShowScheme(int id) {
    if (id == currentControlID || id < 0 || id >= kSchemes) return;
    // Ends a running slide, as Update would otherwise go on moving the pictures. The choice itself
    // is not stored here.
    isRoll = false;
    elapsedTime = 0.0f;
    currentControlID = id;
    ShowOnly(id, 0.0f);
}

void OptionScrollView::Update() {
    if (isRoll) {
        // Both pictures share one eased value and stay 1.1 apart. Turning left, at v = 0.55 the
        // old one is at 0.55 and the new one at -0.55, on its way to 0.
        const float a = isLeft ? SLIDE_OFFSET : -SLIDE_OFFSET;
        const float v = ease(0.0f, a, elapsedTime, duration);
        SetX(prevsControlID, v);
        SetX(currentControlID, v - a);
        // A fixed step per frame, as the slide was tuned on it.
        elapsedTime += 0.01f;
        // At 0.01 a frame and a duration of 0.6, a slide takes about sixty frames at any frame
        // rate.
        if (elapsedTime > duration) {
            isRoll = false;
            elapsedTime = 0.0f;
            if (Valid(prevsControlID)) Items[prevsControlID]->SetActiveRecursively(false);
        }
        return;
    }
    // The wheel over the carousel turns it one scheme, as a swipe does.
    const int items = wheel_.Items(false, inArea(Input::mousePosition(), RectObject.get()));
    if (items > 0) RightButtonUIOnClick();
    else if (items < 0) LeftButtonUIOnClick();
    if (Input::touchCount() != 1) return;
    const engine::Touch touch = Input::GetTouch(0);
    pos = touch.position;
    if (touch.phase == TouchPhase::Began && inArea(touch.position, RectObject.get())) {
        touchId = touch.fingerId;
        starPos = touch.position;
    } else if (const engine::HoldEnd end = engine::HoldEnded(touch);
               touchId != -1 && touch.fingerId == touchId && end != engine::HoldEnd::None) {
        // Only a lift is a swipe; a cancelled touch turns nothing.
        const float dx = starPos.x - touch.position.x;
        // A finger moving left gives a positive dx: from x 300 to 280 it is 20, which turns right.
        // Movements of up to 5 pixels count as a tap and turn nothing.
        if (end == engine::HoldEnd::Lifted && dx > SWIPE_PIXELS) RightButtonUIOnClick();
        else if (end == engine::HoldEnd::Lifted && dx < -SWIPE_PIXELS) LeftButtonUIOnClick();
        touchId = -1;
    }
}

bool OptionScrollView::inArea(const engine::Vector2& p, const GameObject* area) {
    if (!area || !area->activeInHierarchy()) return false;
    const engine::ScreenImage* image = area->GetComponent<engine::ScreenImage>();
    if (!image) return false;
    const engine::Rect r = image->GetScreenRect();
    return r.xMin() < p.x && p.x < r.xMax() && r.yMin() < p.y && p.y < r.yMax();
}

void OptionScrollView::AllOff() {
    // Bounded by both values, so a list shorter than maxLen is not overrun.
    const int n = std::min(maxLen, static_cast<int>(Items.size()));
    for (int k = 0; k < n; ++k)
        if (Items[k]) Items[k]->SetActiveRecursively(false);
}

void OptionScrollView::ShowOnly(int id, float x) {
    AllOff();
    if (!Valid(id)) return;
    Items[id]->SetActiveRecursively(true);
    SetX(id, x);
}

void OptionScrollView::SetX(int id, float x) {
    if (!Valid(id)) return;
    // Height and depth come from tempPosition for every picture; only x differs.
    engine::Vector3 p = tempPosition;
    p.x = x;
    Items[id]->transform().SetLocalPosition(p);
}
