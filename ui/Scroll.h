#pragma once
#include <array>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "ui/ScrollSupport.h"

// Engine of a one-axis touch list whose items sit at whole positions 0 .. maxValue - 1. The finger
// drags the list (the ends give by 0.4 of an item); a release snaps the target to the nearest item,
// or further on after a flick, and the list glides there on real time. The target is the career
// level selection: every step writes it to GameManager::selectLevel, and the list starts from it.
//
// Draws nothing. A derived list sets the scene fields, calls MyUpdate once per frame before it
// draws from smoothValue, and may override Press. Positions are in items (one item = one pitch).
// A derived list that overrides Awake must call Scroll::Awake(), which runs Init.
class Scroll : public engine::Behaviour {
public:
    enum class ScrollDirection { HORIZONTAL = 0, VERTICAL = 1 };

    ScrollDirection selectDirection = ScrollDirection::HORIZONTAL;
    float pxDistBetweenValues = 0.0f;  // item pitch in screen pixels (set-up)
    float partFactor = 1.0f;           // items per pixel, 1 / pitch
    float startValue = 0.0f;           // declared; the list starts from GameManager::selectLevel
    float currentValue = 0.0f;         // target item; whole and in 0 .. maxValue - 1 after a release
    int maxValue = 0;                  // number of items (scene)
    // Where a touch must begin to grab the list: reference pixels, origin bottom-left; screen pixels
    // after set-up.
    engine::Rect activeArea{0.0f, 0.0f, 800.0f, 480.0f};
    float smoothValue = 0.0f;          // displayed position; the derived list draws from it
    float smoothStartPos = 0.0f;       // drag anchor: smoothValue + touch coordinate x partFactor at the grab
    float touchStartPos = 0.0f;        // the touch's coordinate along the axis this frame, pixels
    float smoothDragOffset = 0.1f;     // a release changes the target only when projected further than this
    std::array<float, 10> prevSmoothValue{};  // displayed positions of the last ten touched frames, newest first
    float realtimeStamp = 0.0f;        // real time of the previous step
    float velocity = 0.0f;             // glide velocity state, items per second
    float maxSpeed = 20.0f;            // glide speed limit, items per second
    engine::Vector2 pos{0.0f, 0.0f};        // touch position, origin top-left
    engine::Vector2 originPos{0.0f, 0.0f};  // touch position as reported, origin bottom-left
    int mouseStartArea = -1;           // finger holding the list, -1 when none
    bool touched = false;              // the holding finger was seen this frame
    engine::Rect imgRect;              // one item's image rectangle in reference pixels (scene); size only
    engine::Rect pixel;                // (0, 0, imgRect size in screen pixels)
    engine::Rect ClickRet;             // for derived lists
    std::vector<engine::Ref<engine::GameObject>> ScrollViewItems;  // item objects (scene), for the derived list
    int index = 0;                     // for the derived list (item under the centre)
    int itemsLen = 0;                  // for the derived list (number of item objects)
    int pressIndex = -1;               // currentValue truncated when the list was grabbed
    engine::Vector2 screenScale{1.0f, 1.0f};  // (screen width / 800, screen height / 480)
    float duration = 0.2f;             // for the derived list's press animation
    // Set at construction and by every touch that begins inside activeArea; only the derived list clears it.
    bool isActive = true;
    engine::Vector3 smallScale{-0.1f, -0.1f, -3.0f};  // for the derived list
    static constexpr int NUM_PAST = 5;
    std::array<float, NUM_PAST> prePosition{};  // touch samples: vertical coordinate as reported
    std::array<float, NUM_PAST> preTime{-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};  // game time of each sample
    int mLastTouch = 0;                // newest sample
    static constexpr float LONGEST_PAST_TIME = 0.2f;  // age limit of samples for the velocity estimate

    // Set-up; runs at creation.
    void Init();
    // Pitch, pixels and touch area from the screen size (again after a resize).
    void LayOut();
    // The per-frame step: follow the holding finger, snap at its release, glide otherwise.
    void MyUpdate();
    // Called with true when the holding touch begins, with false in every frame of a drag that takes
    // the list more than kScrollTapTolerance items from the target and when the touch ends (before
    // the target is recomputed) - so many times in a row. A tap is a Press(false) with
    // ScrollReleaseIsTap(currentValue, smoothValue).
    virtual void Press(bool isPress) {}
    // Called when a hold ends without a lift (the touch was cancelled, the finger is gone unseen, or
    // the list was switched off while held): whatever the press began is dropped, never a tap.
    virtual void PressLost() {}

    void InitScreenScale();
    static float GetAvgValue(std::span<const float> arr);
    static void FillArrayWithValue(std::span<float> arr, float val);
    void AddTheTouchPoint(float position);
    // Items per second from the recent touch samples; finger up is positive. Nothing reads it here.
    float GetCurrentVeloity() const;

protected:
    void Awake() override { Init(); }
    void OnDisable() override { LoseHold(); }
    void LoseHold();

private:
    engine::Rect referenceArea_;  // activeArea as the scene gave it, reference pixels
    int layoutGeneration_ = 0;
    ScrollWheel wheel_;
    // maxValue, or 1 for a list declared without items.
    int ItemCount() const { return maxValue < 1 ? 1 : maxValue; }
};
