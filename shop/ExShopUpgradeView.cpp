/*
 * Places the centre item of a wrap-around list and its two neighbours from smoothValue, frame by
 * frame. OnEnable starts an expansion, and while isExpand is set Update runs that instead of the
 * scroll; afterwards MyUpdate moves the scroll and RollItem places the result. Both paths hide all
 * items, wrap three indexes into the list and hand offsets to ActiveScrollViewItem.
 */
#include "shop/ExShopUpgradeView.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"

using engine::GameObject;

namespace {
void ScaleBelow(engine::Transform& t, const engine::Vector3& s) {
    for (engine::Transform* child : t.children()) {
        child->SetLocalScale(s);
        ScaleBelow(*child, s);
    }
}
}  // namespace

engine::Vector2 ExShopUpgradeView::ConverPosition(const engine::Touch& touch) {
    // On an 800 by 480 screen a touch at (100, 50) becomes (700, 430).
    return {static_cast<float>(engine::Screen::width()) - touch.position.x,
            static_cast<float>(engine::Screen::height()) - touch.position.y};
}

void ExShopUpgradeView::OnEnable() {
    // The curve is copied so that the lambda does not depend on this object; a later change of
    // easeType takes effect at the next OnEnable.
    const engine::EaseCurve kind = easeType;
    ease = [kind](float start, float distance, float elapsed, float duration) {
        return engine::Ease(kind, start, distance, elapsed, duration);
    };
    isExpand = true;
    ExpandItemAnimation();
}

void ExShopUpgradeView::Start() { isActive.assign(static_cast<size_t>(std::max(itemsLen, 0)), false); }

void ExShopUpgradeView::Update() {
    if (isExpand) {
        ExpandItemAnimation();
        return;
    }
    MyUpdate();
    RollItem();
}

int ExShopUpgradeView::Wrap(int r) const {
    if (itemsLen <= 0) return 0;
    // Adding itemsLen lifts the negative remainder C++ gives: with 5 items, -1 stays -1, then
    // becomes 4, and 7 becomes 2.
    return ((r % itemsLen) + itemsLen) % itemsLen;
}

GameObject* ExShopUpgradeView::Item(int i) const {
    return i >= 0 && i < static_cast<int>(ScrollViewItems.size()) ? ScrollViewItems[i].get() : nullptr;
}

void ExShopUpgradeView::HideAll() {
    std::fill(isActive.begin(), isActive.end(), false);
    for (const auto& item : ScrollViewItems)
        if (GameObject* g = item.get()) g->SetActiveRecursively(false);
}

void ExShopUpgradeView::ActiveScrollViewItem(int /*index*/, GameObject* obj, float offset, float scale) {
    if (!obj) return;
    obj->SetActiveRecursively(true);
    const float width = static_cast<float>(std::max(engine::Screen::width(), 1));
    obj->transform().SetLocalPosition({pixel.width * offset / width, 0.0f, -4.0f});
    const float s = std::clamp(std::abs(scale), 0.0f, 1.0f);
    ScaleBelow(obj->transform(), {smallScale.x * s, smallScale.y * s, smallScale.z});
}

void ExShopUpgradeView::RollItem() {
    if (itemsLen <= 0) return;
    const int r = engine::Mathf::RoundToInt(smoothValue);
    // At 2.3, r is 2 and f is 0.3, so the items before, at and after the centre get offsets 1.3,
    // 0.3 and -0.7, one apart from each other.
    const float f = smoothValue - static_cast<float>(r);
    HideAll();
    const int centre = Wrap(r), before = Wrap(r - 1), after = Wrap(r + 1);
    // Neighbours first: with fewer than three items the centre's placement wins.
    ActiveScrollViewItem(before, Item(before), f + 1.0f, 1.0f - f);
    ActiveScrollViewItem(after, Item(after), f - 1.0f, f + 1.0f);
    ActiveScrollViewItem(centre, Item(centre), f, f);
    for (int i : {centre, before, after})
        if (i < static_cast<int>(isActive.size())) isActive[i] = true;
}

void ExShopUpgradeView::ExpandItemAnimation() {
    if (itemsLen <= 0 || !ease) {
        // With nothing to animate the expansion ends here, so Update goes on to the scroll.
        isExpand = false;
        return;
    }
    const int r = engine::Mathf::RoundToInt(smoothValue);
    const float f = smoothValue - static_cast<float>(r);
    HideAll();
    const int centre = Wrap(r), before = Wrap(r - 1), after = Wrap(r + 1);
    // With f at 0 both values run from 0 to 1, so the neighbours start on the centre and end at
    // the offsets 1 and -1 that RollItem gives them; a linear curve has them at 0.5 and -0.5 after
    // one of two seconds.
    const float a = ease(f, f + 1.0f, elapsedTime, interDuration);
    const float b = ease(f, 1.0f - f, elapsedTime, interDuration);
    ActiveScrollViewItem(before, Item(before), a, b);
    ActiveScrollViewItem(after, Item(after), -b, a);
    ActiveScrollViewItem(centre, Item(centre), f, f);
    elapsedTime += engine::Time::deltaTime();
    if (elapsedTime > interDuration) {
        elapsedTime = 0.0f;
        isExpand = false;
    }
}

void ExShopUpgradeView::DisablePress() {
    if (pressIndex == -1) return;
    const engine::Ref<GameObject> item =
        pressIndex >= 0 && pressIndex < static_cast<int>(ScrollViewItemColum.size()) ? ScrollViewItemColum[pressIndex]
                                                                                     : engine::Ref<GameObject>();
    Press(item, pressIndex, false);
    pressIndex = -1;
}

engine::Rect ExShopUpgradeView::Scale(const engine::Rect& d, const engine::Rect& s) {
    return {d.x * s.x, d.y * s.y, d.width * s.width, d.height * s.height};
}
