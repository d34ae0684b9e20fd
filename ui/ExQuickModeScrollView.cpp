/*
 * Runs a wrap-around list that is moved either by touch or by a timed roll, never by both in one
 * frame. RandomRollItem arms the roll, RollStep advances smoothValue until the time is up and then
 * jumps to a random item, and MyUpdate takes over again from there. RollItem draws after either of
 * them, so it shows the position of the current frame. Press has an empty body here, but its calls
 * stay paired with changes of pressIndex, which the base also reads and writes.
 */
#include "ui/ExQuickModeScrollView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "ui/ScrollSupport.h"
#include "ui/TouchButton.h"

using engine::GameObject;
using engine::Ref;
using engine::ScreenImage;

namespace {

struct Centre {
    float r = 0.0f;  // the displayed position rounded, halves to even
    float f = 0.0f;  // what is left over, -0.5 .. 0.5
};

// Position 2.5 gives r = 2, f = 0.5, while 3.5 gives r = 4, f = -0.5. A position that is not
// finite yields 0 and 0, which centres the drawing on item 0.
Centre CentreOf(float position) {
    if (!std::isfinite(position)) return {};
    const float r = engine::Mathf::Round(position);
    return {r, position - r};
}

}  // namespace

engine::Rect ExQuickModeScrollView::Scale(const engine::Rect& dscale, const engine::Rect& sscale) {
    return TouchButton::Scale(dscale, sscale);
}

void ExQuickModeScrollView::Start() {
    ShowItem();
    const ScreenImage* first = Column(0) ? Column(0)->GetComponent<ScreenImage>() : nullptr;
    if (first) mScale = first->pixelInset;
    // A negative itemsLen is caught before the cast, which would turn it into a huge size.
    isActive.assign(itemsLen > 0 ? static_cast<size_t>(itemsLen) : 0u, false);
}

// Touches do not move the list while it rolls.
void ExQuickModeScrollView::Update() {
    if (isRollState) RollStep();
    else MyUpdate();
    RollItem();
}

void ExQuickModeScrollView::RandomRollItem(float time) {
    if (!std::isfinite(time)) {
        engine::Debug::LogWarning("[ui] ExQuickModeScrollView on '" + gameObject().name() +
                                  "' asked to roll for a non-finite time; stopping at the next frame");
        time = 0.0f;
    }
    // Calling this during a roll restarts the clock, and the list spins on from where it is.
    isRollState = true;
    rollTime = time;
    startRollTime = engine::Time::time();
    DisablePress();
    // A hold or a run-on in progress would carry the list off the rolled item afterwards.
    StopMotion();
}

// Press needs the old index, so pressIndex is cleared after the call. A second call then does
// nothing.
void ExQuickModeScrollView::DisablePress() {
    if (pressIndex == -1) return;
    Press(Column(pressIndex), pressIndex, false);
    pressIndex = -1;
}

void ExQuickModeScrollView::RollStep() {
    smoothValue += engine::Time::deltaTime() * ROLL_SPEED;
    // The overshoot is dropped: with 8 items, 7.95 + 0.13 restarts at 0, not at 0.08. An empty
    // list is held at 0 the same way while it rolls forward.
    if (smoothValue >= static_cast<float>(itemsLen)) smoothValue = 0.0f;
    // The roll ends in the first frame whose elapsed time exceeds rollTime, so even a time of 0
    // lasts until the game clock has moved.
    if (engine::Time::time() - startRollTime <= rollTime) return;
    isRollState = false;
    if (itemsLen < 1) {
        engine::Debug::LogWarning("[ui] ExQuickModeScrollView on '" + gameObject().name() +
                                  "' rolled without items; nothing is picked");
        return;
    }
    // The pick does not depend on where the spin had got to, so the list may jump in this frame.
    const int k = engine::Random::Range(0, itemsLen);
    StopMotion();
    // Both values are set together; with only one of them changed, the next MyUpdate would glide
    // the list away from the picked item.
    smoothValue = currentValue = static_cast<float>(k);
    pressIndex = k;
    isSelect = true;  // selected as a rest selects: the next release deselects it
    Press(Column(k), k, true);
}

void ExQuickModeScrollView::ActiveScrollViewItem(int /*index*/, Ref<GameObject> obj, float offset, float /*alpha*/) {
    if (!obj) return;
    obj->SetActiveRecursively(true);
    const float h = static_cast<float>(engine::Screen::height());
    // Here one item's height is taken as a fraction of the full screen height: 96 pixels on a 480
    // pixel screen move an item by 0.2 for each step.
    obj->transform().SetLocalPosition({0.0f, h > 0.0f ? pixel.height * offset / h : 0.0f, -4.0f});
}

void ExQuickModeScrollView::RollItem() {
    if (itemsLen < 1) return;
    if (!std::isfinite(smoothValue) && !warnedPosition_) {
        warnedPosition_ = true;
        engine::Debug::LogWarning("[ui] ExQuickModeScrollView on '" + gameObject().name() +
                                  "' is at a position that is not a number; drawing it around item 0");
    }
    // itemsLen is public and may change after Start; the marks below are indexed by it.
    if (isActive.size() != static_cast<size_t>(itemsLen)) isActive.assign(static_cast<size_t>(itemsLen), false);
    std::fill(isActive.begin(), isActive.end(), false);
    const Centre c = CentreOf(smoothValue);
    for (int step : kScrollPlaces) {
        // Wrapping joins the ends: with 8 items and the centre at 0, step -1 draws item 7 above
        // item 0.
        const int k = ScrollWrap(static_cast<double>(c.r) + step, itemsLen);
        ActiveScrollViewItem(k, Item(k), c.f - static_cast<float>(step), 1.0f);
        isActive[static_cast<size_t>(k)] = true;
        index = k;
    }
    // Hiding comes after placing, so that only objects without a mark from this frame are switched
    // off.
    for (int k = 0; k < itemsLen; ++k)
        if (!isActive[static_cast<size_t>(k)])
            if (Ref<GameObject> item = Item(k)) item->SetActiveRecursively(false);
}

// The centre item is left alone and nothing is hidden; the first RollItem completes the picture.
// At position 0 with 8 items only item 1 is placed, at offset -1.
void ExQuickModeScrollView::ShowItem() {
    const Centre c = CentreOf(smoothValue);
    for (int step : {-1, 1}) {
        const float p = c.r + static_cast<float>(step);
        // The range is tested before the cast to int, and an empty list, with its upper limit of
        // -1, places nothing.
        if (p < 0.0f || p > static_cast<float>(itemsLen - 1)) continue;
        const int k = static_cast<int>(p);
        ActiveScrollViewItem(k, Item(k), c.f - static_cast<float>(step), 1.0f);
        index = k;
    }
}

Ref<GameObject> ExQuickModeScrollView::Item(int k) {
    if (k >= 0 && k < static_cast<int>(ScrollViewItems.size())) return ScrollViewItems[k];
    if (!warnedItems_) {
        warnedItems_ = true;
        engine::Debug::LogWarning("[ui] ExQuickModeScrollView on '" + gameObject().name() +
                                  "' has no item object for index " + std::to_string(k) + "; that place stays empty");
    }
    return {};
}

// A missing object gives an empty handle without a log entry, unlike Item.
Ref<GameObject> ExQuickModeScrollView::Column(int k) const {
    return k >= 0 && k < static_cast<int>(ScrollViewItemColum.size()) ? ScrollViewItemColum[k] : Ref<GameObject>();
}
