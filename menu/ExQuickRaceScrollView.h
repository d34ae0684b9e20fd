#pragma once
#include <array>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/object/Object.h"
#include "ui/ExScroll.h"
#include "ui/ScrollSupport.h"

class MySingleTouchPointButton;

// The quick-race track list: ten items, track k / 2 in the normal (even k) or reversed (odd k)
// direction, repeating endlessly along a diagonal. Items beyond career progress are darkened with
// a lock mark; the Go button is enabled only while the list rests on an unlocked item.
class ExQuickRaceScrollView : public ExScroll {
public:
    static constexpr int ITEM_COUNT = 10;
    static constexpr float NORMAL_GREY = 0.5019608f;
    static constexpr float LOCKED_GREY = 0.28235295f;
    static constexpr float ROLL_SPEED = 5.0f;  // items a second during a random roll

    // ---- scene data ----
    std::array<engine::Ref<engine::GameObject>, ITEM_COUNT> LockFlag;
    std::array<engine::Ref<engine::GameObject>, ITEM_COUNT> ScrollViewItemBk;
    engine::Ref<MySingleTouchPointButton> QuickRaceGoButton;
    engine::Ref<engine::GameObject> unLockTips;

    // ---- state ----
    std::array<bool, ITEM_COUNT> isActive{};
    bool isRollState = false;
    float rollTime = 0.0f;       // game seconds
    float startRollTime = 0.0f;  // game time
    std::array<engine::Rect, 5> allPixelInSet{};    // item 0's lock mark, background, picture
    ScreenPixels insetScreen_;                      // the screen allPixelInSet was taken on
    std::array<engine::Vector3, 5> ItemPosition{};  // the same, local positions

    // The highest item index that may be raced.
    static int UnlockCount();
    // Selects (true) or deselects (false) the item the list rests on: Go follows its lock.
    void Press(engine::Ref<engine::GameObject> item, int pressindex, bool isPressed) override;
    void RandomRollItem(float time);
    void DisablePress();
    void SetUnLockTips();
    static engine::Rect Scale(const engine::Rect& d, const engine::Rect& s);
    // `value` brought into 0..len-1 and rounded, halves to even.
    static int WrapIndex(float value, int len);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void RollItem();
    void ActiveScrollViewItem(int index, engine::GameObject* item, float offset, float depth);
    void ChangeTextureScale(int index, float d, float depth);
    void RollStep();
};
