#pragma once
#include <array>
#include <span>
#include <vector>

#include "engine/input/InputTypes.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "ui/ScrollSupport.h"

// Engine of a one-axis touch list whose items repeat endlessly: item k sits at every position
// k + n x itemsLen. The finger drags the list; a fast release lets it run on and slow down; then it
// glides to the nearest whole position and, as that glide starts, selects the item it will rest on
// with Press(..., true). The next release of a holding touch deselects it with Press(..., false).
// Positions are unbounded; the derived list wraps smoothValue itself for drawing.
//
// Draws nothing. A derived list sets the scene fields (itemsLen >= 1, ScrollViewItemColum with an
// entry per item), calls MyUpdate every frame before it draws, and overrides Press and, to mirror
// the touch axes, ConverPosition. Init runs at creation: a derived list that overrides Awake must
// call ExScroll::Awake(), not Init a second time (Init scales activeArea in place).
class ExScroll : public engine::Behaviour {
public:
    enum class ScrollDirection { HORIZONTAL = 0, VERTICAL = 1 };

    ScrollDirection selectDirection = ScrollDirection::HORIZONTAL;
    float pxDistBetweenValues = 0.0f;  // item pitch in screen pixels (set-up)
    float partFactor = 1.0f;           // items per pixel, 1 / pitch
    float startValue = 0.0f;           // start position (scene)
    float currentValue = 0.0f;         // target position, unbounded; whole after a release and in the run-on
    int maxValue = 0;                  // declared; the engine wraps by itemsLen
    // Where a touch must begin to grab the list: reference pixels in ConverPosition's coordinates
    // (origin top-left for the base); screen pixels after set-up.
    engine::Rect activeArea{0.0f, 0.0f, 800.0f, 480.0f};
    float smoothValue = 0.0f;          // displayed position, unbounded
    float smoothStartPos = 0.0f;       // drag anchor
    float touchStartPos = 0.0f;        // touch coordinate along the axis this frame, pixels
    float smoothDragOffset = 0.1f;     // not used by this engine
    float realtimeStamp = 0.0f;        // real time of the previous step
    float velocity = 0.0f;             // run-on speed measured at the release, items per second
    float tempVelocity = 0.0f;         // glide velocity state
    float maxSpeed = 20.0f;            // glide speed limit, items per second
    engine::Vector2 pos{0.0f, 0.0f};        // the touch position given by ConverPosition
    engine::Vector2 originPos{0.0f, 0.0f};  // declared; not written by this engine
    int mouseStartArea = -1;           // finger holding the list, -1 when none
    bool touched = false;              // the holding finger was seen this frame
    engine::Rect imgRect;              // one item's image rectangle in reference pixels (scene)
    engine::Rect pixel;                // (0, 0, imgRect size in screen pixels)
    engine::Rect ClickRet;             // for derived lists
    std::vector<engine::Ref<engine::GameObject>> ScrollViewItems;      // objects the derived list draws (scene)
    std::vector<engine::Ref<engine::GameObject>> ScrollViewItemColum;  // objects handed to Press, one per item
    int index = 0;                     // for the derived list
    int itemsLen = 0;                  // number of items; at least 1 (scene)
    int pressIndex = -1;               // the selected item, -1 when none
    static constexpr int NUM_PAST = 10;
    std::array<float, NUM_PAST> prePosition{};  // touch samples: vertical coordinate as reported
    std::array<float, NUM_PAST> preTime{-1.0f, -1.0f, -1.0f, -1.0f, -1.0f,
                                        -1.0f, -1.0f, -1.0f, -1.0f, -1.0f};  // game time of each sample
    int mLastTouch = 0;                // newest sample
    static constexpr float LONGEST_PAST_TIME = 0.8f;  // age limit of samples for the velocity estimate
    bool isSelect = false;             // the resting item has been selected since the last grab
    engine::Vector2 screenScale{1.0f, 1.0f};  // (screen width / 800, screen height / 480)

    // Set-up; runs at creation.
    void Init();
    // Pitch, pixels and touch area from the screen size (again after a resize).
    void LayOut();
    // The per-frame step: drag, run-on after a flick, glide to the nearest whole position.
    void MyUpdate();
    // With (ScrollViewItemColum[i], i, true) when the list starts gliding to rest on item i; with
    // the selected item and false when the next holding touch ends or is cancelled. An item index
    // without an object in ScrollViewItemColum comes with an empty handle.
    virtual void Press(engine::Ref<engine::GameObject> tweenObject, int pressindex, bool isPressed) {}
    // The frame's touch in the list's coordinates: (x, screen height - y), origin top-left. pos, the
    // drag and the activeArea test use it; the velocity samples do not.
    virtual engine::Vector2 ConverPosition(const engine::Touch& touch);

    // currentValue wrapped into an item index 0 .. itemsLen - 1 (0 for a list without items).
    int GetSelectIndex() const;
    // currentValue = smoothValue = index.
    void SetSelectIndex(int index);
    // value brought above -1 and to at most itemsLen - 1 by whole turns.
    float MOD(float value) const;
    // position lies strictly inside the screen rectangle of the screen image on mArea (origin bottom-left).
    static bool inArea(engine::Vector2 position, const engine::GameObject* mArea);
    void InitScreenScale();
    static float GetAvgValue(std::span<const float> arr);
    static void FillArrayWithValue(std::span<float> arr, float val);
    void AddTheTouchPoint(float position);
    // Items per second from the recent touch samples; finger up is positive, at most 10 either way.
    float GetCurrentVeloity() const;
    // Ends any hold, run-on and glide speed at once, so the list stays where it is put (a roll).
    void StopMotion();

protected:
    void Awake() override { Init(); }
    void OnDisable() override { LoseHold(); }
    // A hold that ended without a lift (cancelled, finger gone, list switched off) moves nothing.
    void LoseHold();

private:
    engine::Rect referenceArea_;  // activeArea as the scene gave it, reference pixels
    int layoutGeneration_ = 0;
    ScrollWheel wheel_;
    // A position wrapped into an item index 0 .. itemsLen - 1; 0 for a list without items.
    int WrapIndex(float value) const;
    engine::Ref<engine::GameObject> ColumnItem(int item);
    bool warnedColumn_ = false;
};
