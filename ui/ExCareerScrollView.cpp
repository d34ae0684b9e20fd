/*
 * Moves a wrap-around list and redraws it in each frame: the base's MyUpdate changes smoothValue
 * first, then ShowItem places the items from it, so the drawing never lags the motion by a frame.
 * Press is called by the base from inside that step, when a glide starts or a hold ends, and
 * relies on the mScale that Start has read. Drawing works on ScrollViewItems, while press feedback
 * works on the objects of ScrollViewItemColum.
 */
#include "ui/ExCareerScrollView.h"

#include <cmath>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "ui/ScrollSupport.h"
#include "ui/TouchButton.h"
#include "ui/TweenScale.h"

using engine::GameObject;
using engine::Ref;
using engine::ScreenImage;

engine::Rect ExCareerScrollView::Scale(const engine::Rect& dscale, const engine::Rect& sscale) {
    return TouchButton::Scale(dscale, sscale);
}

void ExCareerScrollView::Start() {
    ShowItem();
    const ScreenImage* first = !ScrollViewItemColum.empty() && ScrollViewItemColum[0]
                                   ? ScrollViewItemColum[0]->GetComponent<ScreenImage>()
                                   : nullptr;
    // One rectangle serves as the resting size of every item, so the items are expected to share
    // the size of the first.
    if (first)
        mScale = first->pixelInset;
    else
        engine::Debug::LogWarning("[ui] ExCareerScrollView on '" + gameObject().name() +
                                  "' has no first item image; the pressed look scales an empty rectangle");
}

void ExCareerScrollView::Update() {
    MyUpdate();
    ShowItem();
}

void ExCareerScrollView::ActiveScrollViewItem(int /*index*/, Ref<GameObject> obj, float offset, float /*alpha*/) {
    if (!obj) return;
    obj->SetActiveRecursively(true);
    const float span = static_cast<float>(engine::Screen::height()) * 0.6f;
    // Offsets are measured upwards in fractions of 60% of the screen height. With pixel.height 96
    // on a 480 pixel screen, offset -1 gives 96 * -1 / 288, about -0.33, so a larger index sits
    // lower.
    const float y = span > 0.0f ? pixel.height * offset / span : 0.0f;
    obj->transform().SetLocalPosition({0.0f, y, -4.0f});
}

void ExCareerScrollView::ShowItem() {
    if (itemsLen < 1) return;  // the engine has said so at set-up
    if (!std::isfinite(smoothValue) && !warnedPosition_) {
        warnedPosition_ = true;
        engine::Debug::LogWarning("[ui] ExCareerScrollView on '" + gameObject().name() +
                                  "' is at a position that is not a number; drawing it around item 0");
    }
    // Everything goes off first because the five places move on with the list. With fewer than
    // five items an object is placed more than once, and the last place wins.
    for (int k = 0; k < itemsLen; ++k)
        if (Ref<GameObject> item = Item(k)) item->SetActiveRecursively(false);
    // Position 2.75 gives r = 3 and f = -0.25: item 3 is drawn a quarter item below the centre and
    // item 4 at offset -1.25.
    const float r = std::isfinite(smoothValue) ? engine::Mathf::Round(smoothValue) : 0.0f;
    const float f = std::isfinite(smoothValue) ? smoothValue - r : 0.0f;
    for (int step : kScrollPlaces) {
        // The sum is made in double because a float as large as 2^24 would swallow a step of 1.
        const int k = ScrollWrap(static_cast<double>(r) + step, itemsLen);
        ActiveScrollViewItem(k, Item(k), f - static_cast<float>(step), 1.0f);
        index = k;
    }
}

Ref<GameObject> ExCareerScrollView::Item(int k) {
    if (k >= 0 && k < static_cast<int>(ScrollViewItems.size())) return ScrollViewItems[k];
    if (!warnedItems_) {
        warnedItems_ = true;
        engine::Debug::LogWarning("[ui] ExCareerScrollView on '" + gameObject().name() + "' has no item object for index " +
                                  std::to_string(k) + "; that place stays empty");
    }
    return {};
}

// An object without a ScreenImage gets no texture or direct colour change, but the scaling states
// still start their tween on it.
void ExCareerScrollView::Press(Ref<GameObject> tweenObject, int /*pressindex*/, bool isPressed) {
    if (!tweenObject) return;
    ScreenImage* image = tweenObject->GetComponent<ScreenImage>();
    auto swapTexture = [&] {
        if (image) image->texture = isPressed ? activatedTexture : normalTexture;
    };
    auto animate = [&] {
        // The factors apply to x and y as well, so a rectangle centred on its origin stays
        // centred: x -100, width 200 becomes x -110, width 220. Release goes back to mScale
        // itself, so repeated presses do not add up.
        TweenScale& t = TweenScale::Begin(*tweenObject, duration, isPressed ? Scale(mScale, pressed) : mScale,
                                          isPressed ? activatedColor : normalColor);
        t.method = Tweener::Method::EaseInOut;
    };
    switch (currentState) {
        case ActiveState::BLACK:
            if (image) image->color = isPressed ? activatedColor : normalColor;
            break;
        case ActiveState::CHANGE:
            swapTexture();
            break;
        case ActiveState::SCALE:
        // Both states tween the rectangle and the colour together; BLACK alone sets the colour at
        // once.
        case ActiveState::SCALE_BLACK:
            animate();
            break;
        case ActiveState::SCALE_CHANGE:
            swapTexture();
            animate();
            break;
        default:
            break;  // a state outside 0 .. 4 gives no feedback
    }
}
