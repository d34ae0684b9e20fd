/*
 * Drives a ring of up to ten items, of which at most five are drawn around smoothValue, and keeps
 * the Go button in step with the selection. Each frame either RollStep or the inherited MyUpdate
 * moves the list, then RollItem places the items. UnlockCount sets the limit for both the lock
 * marks and the random roll. The selected item is held in pressIndex, where -1 means none, and
 * Start must save item 0's layout before the first drawing changes it.
 */
#include "menu/ExQuickRaceScrollView.h"

#include <algorithm>
#include <cmath>

#include "core/CONSTS.h"
#include "core/GameData.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "ui/AudioController.h"
#include "ui/MySingleTouchPointButton.h"

using engine::GameObject;
using engine::Mathf;
using engine::Rect;
using engine::ScreenImage;
using engine::Time;
using engine::Vector3;

namespace {

ScreenImage* ImageOf(const engine::Ref<GameObject>& o) { return o ? o->GetComponent<ScreenImage>() : nullptr; }

engine::Ref<GameObject> At(const std::vector<engine::Ref<GameObject>>& list, int k) {
    return k >= 0 && k < static_cast<int>(list.size()) ? list[k] : engine::Ref<GameObject>();
}

}  // namespace

// ---- progress ----

int ExQuickRaceScrollView::UnlockCount() {
    // The result is the highest open index, not a number of items. The first topic whose last
    // level is not both unlocked and graded decides: with topics up to 2 unlocked it is 5, so
    // items 0 to 5 are open.
    for (int t = 0; t < CONSTS::PASS_COUNT; ++t) {
        const bool complete = GameData::ReadLevelUnlock(t) == CONSTS::EVERY_PASS_LEVEL_COUNT - 1 &&
                              GameData::ReadLevelGetGrade(t * CONSTS::EVERY_PASS_LEVEL_COUNT + 11) < CONSTS::GRADE_LEVEL;
        if (complete) continue;
        // Both directions of every unlocked topic's track; the last track needs the whole career.
        return 2 * GameData::ReadTopicUnlock() + 1;
    }
    return ITEM_COUNT - 1;
}

int ExQuickRaceScrollView::WrapIndex(float value, int len) {
    if (len < 1) return 0;
    const float n = static_cast<float>(len);
    value = std::fmod(value, n);
    if (value < 0.0f) value += n;
    int k = Mathf::RoundToInt(value);
    if (k < 0) k += len;
    // Rounding can reach len itself: with ten items -0.3 folds to 9.7, rounds to 10 and becomes 0
    // here.
    if (k > len - 1) k -= len;
    return k;
}

Rect ExQuickRaceScrollView::Scale(const Rect& d, const Rect& s) {
    return {d.x * s.x, d.y * s.y, d.width * s.width, d.height * s.height};
}

// ---- selection ----

void ExQuickRaceScrollView::Press(engine::Ref<GameObject> /*item*/, int pressindex, bool isPressed) {
    if (QuickRaceGoButton) {
        // A release or a locked item turns Go off. During a roll, a press on an open item leaves
        // the button as it is.
        if (!isPressed || UnlockCount() < pressindex) QuickRaceGoButton->setEnable(false);
        else if (!isRollState) QuickRaceGoButton->setEnable(true);
    }
    if (isPressed) AudioController::playSound(AUDIO_NAME::Slide_Vertical);
}

void ExQuickRaceScrollView::RandomRollItem(float time) {
    isRollState = true;
    rollTime = time;
    startRollTime = Time::time();
    DisablePress();
    // A hold or a run-on in progress would carry the list off the rolled track afterwards.
    StopMotion();
}

void ExQuickRaceScrollView::DisablePress() {
    if (pressIndex == -1) return;
    Press(At(ScrollViewItemColum, pressIndex), pressIndex, false);
    pressIndex = -1;
}

void ExQuickRaceScrollView::SetUnLockTips() {
    if (unLockTips && UnlockCount() == ITEM_COUNT - 1) unLockTips->SetActiveRecursively(false);
}

// ---- hooks ----

void ExQuickRaceScrollView::Awake() {
    // The drawing and the lock arrays know ten items at most.
    itemsLen = std::clamp(itemsLen, 1, ITEM_COUNT);
    ExScroll::Awake();
}

void ExQuickRaceScrollView::Start() {
    // Item 0 is the model for all the others. Its sizes and positions have to be read before
    // RollItem, which writes scaled values over them.
    const engine::Ref<GameObject> parts[3] = {LockFlag[0], ScrollViewItemBk[0], At(ScrollViewItemColum, 0)};
    for (int k = 0; k < 3; ++k) {
        if (ScreenImage* image = ImageOf(parts[k])) allPixelInSet[k] = image->pixelInset;
        if (parts[k]) ItemPosition[k] = parts[k]->transform().localPosition();
    }
    insetScreen_.Take();
    isActive.fill(false);
    RollItem();
    SetUnLockTips();
}

// Touches do not move the list while a roll runs.
void ExQuickRaceScrollView::Update() {
    insetScreen_.Follow(allPixelInSet);
    if (isRollState) RollStep();
    else MyUpdate();
    RollItem();
}

void ExQuickRaceScrollView::RollStep() {
    smoothValue += ROLL_SPEED * Time::deltaTime();
    if (Time::time() - startRollTime <= rollTime) return;
    // With UnlockCount() 5 the bound passed is 6, one past the last open index.
    const int r = engine::Random::Range(0, UnlockCount() + 1);
    smoothValue = currentValue = static_cast<float>(r);
    const int p = WrapIndex(static_cast<float>(r), itemsLen);
    // The roll must be over before Press, which does not enable Go while isRollState is set.
    isRollState = false;
    StopMotion();
    // Selected as a rest selects, so the next grab of the list deselects it again.
    pressIndex = p;
    isSelect = true;
    Press(At(ScrollViewItemColum, p), p, true);
}

// ---- drawing ----

void ExQuickRaceScrollView::RollItem() {
    const float c = Mathf::Round(smoothValue);
    const float f = smoothValue - c;
    const int k0 = WrapIndex(smoothValue, itemsLen);
    isActive.fill(false);
    const struct {
        int step;
        float depth;
    } rows[] = {{0, 0.0f}, {-1, -3.0f}, {1, -3.0f}, {-2, -3.0f}, {2, -3.0f}};
    // Offsets come from the unfolded position. At 9.8 with ten items, item 0 is the centre at
    // -0.2, and step -1 gives item 9 at 0.8.
    for (const auto& row : rows) {
        const int k = ((k0 + row.step) % itemsLen + itemsLen) % itemsLen;
        ActiveScrollViewItem(k, At(ScrollViewItems, k).get(), f - static_cast<float>(row.step), row.depth);
        isActive[k] = true;
    }
    for (int k = 0; k < itemsLen; ++k)
        if (!isActive[k])
            if (GameObject* item = At(ScrollViewItems, k).get()) item->SetActiveRecursively(false);
}

void ExQuickRaceScrollView::ActiveScrollViewItem(int index, GameObject* item, float offset, float depth) {
    if (!item) return;
    item->SetActiveRecursively(true);
    float g = LOCKED_GREY;
    // The recursive switch above also turned the lock mark on, so an open item has to hide it
    // again; a locked one keeps it.
    if (index <= UnlockCount()) {
        if (LockFlag[index]) LockFlag[index]->SetActive(false);
        g = NORMAL_GREY;
    }
    if (ScreenImage* picture = ImageOf(At(ScrollViewItemColum, index))) picture->color = {g, g, g, NORMAL_GREY};
    // h measures the distance in units of 0.6 screen heights: 120 pixels at height 800 give 0.25,
    // so the item moves by 0.15 in y and 0.075 in x.
    const float h = pixel.height * offset / (static_cast<float>(engine::Screen::height()) * 0.6f);
    item->transform().SetLocalPosition({0.3f * h, 0.6f * h, -4.0f});
    ChangeTextureScale(index, Mathf::Clamp01(std::fabs(h)), depth);
}

void ExQuickRaceScrollView::ChangeTextureScale(int index, float d, float depth) {
    // Size falls from 1 at the centre to 0.2 at distance 1; a distance of 0.25 gives 0.8.
    const float s = 1.0f - 0.8f * d;
    const Rect scale{s, s, s, s};
    if (LockFlag[index]) {
        if (ScreenImage* image = ImageOf(LockFlag[index])) image->pixelInset = Scale(allPixelInSet[0], scale);
        LockFlag[index]->transform().SetLocalPosition(
            {0.6798f - 0.004799962f * s, 0.4896586f + 0.040341377f * s, ItemPosition[0].z + depth});
    }
    if (ScrollViewItemBk[index]) {
        // The background keeps its place and changes in size and depth, while lock and picture
        // drift in y as they shrink.
        ScrollViewItemBk[index]->transform().SetLocalPosition(
            {ItemPosition[1].x, ItemPosition[1].y, ItemPosition[1].z + depth});
        if (ScreenImage* image = ImageOf(ScrollViewItemBk[index])) image->pixelInset = Scale(allPixelInSet[1], scale);
    }
    if (const auto picture = At(ScrollViewItemColum, index)) {
        if (ScreenImage* image = ImageOf(picture)) image->pixelInset = Scale(allPixelInSet[2], scale);
        picture->transform().SetLocalPosition({ItemPosition[2].x, 0.4896586f + 0.048628986f * s, ItemPosition[2].z + depth});
    }
}
