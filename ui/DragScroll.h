#pragma once
#include <array>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "ui/ScrollSupport.h"

// What the snapping list (Scroll) and the spring list (SpringScroll) share: a one-axis touch list
// that a finger grabs inside activeArea and drags, that reports the press to its derived list, and
// that the mouse wheel steps while no finger holds it. Positions are in items (one item = one
// pitch). The engine decides how far a drag may go, what a release does, what the wheel does and
// how the list settles.
//
// Draws nothing. A derived list sets the scene fields, calls MyUpdate once per frame before it
// draws from smoothValue, and may override Press and PressLost. A derived list that overrides
// Awake must call the engine's Awake(), which runs Init.
class DragScroll : public engine::Behaviour {
public:
    enum class ScrollDirection { HORIZONTAL = 0, VERTICAL = 1 };

    ScrollDirection selectDirection = ScrollDirection::HORIZONTAL;
    float pxDistBetweenValues = 0.0f;  // item pitch in screen pixels (set-up)
    float partFactor = 1.0f;           // items per pixel, 1 / pitch
    float startValue = 0.0f;           // start position (scene), for the engines that read it
    float currentValue = 0.0f;         // where the list is headed
    int maxValue = 0;                  // number of items (scene), for the engines that read it
    // Where a touch must begin to grab the list: reference pixels, origin bottom-left; screen pixels
    // after set-up.
    engine::Rect activeArea{0.0f, 0.0f, 800.0f, 480.0f};
    float smoothValue = 0.0f;          // displayed position; the derived list draws from it
    float smoothStartPos = 0.0f;       // drag anchor: smoothValue + touch coordinate x partFactor at the grab
    float touchStartPos = 0.0f;        // the touch's coordinate along the axis this frame, pixels
    float smoothDragOffset = 0.1f;     // a release changes the snapping list's target only when projected further
    std::array<float, 10> prevSmoothValue{};  // the snapping list's displayed positions of its last ten touched frames
    float realtimeStamp = 0.0f;        // real time of the previous step
    float velocity = 0.0f;             // items per second: the snapping list's glide state, the spring list's run-on
    float maxSpeed = 20.0f;            // glide speed limit, items per second
    engine::Vector2 pos{0.0f, 0.0f};        // touch position, origin top-left
    engine::Vector2 originPos{0.0f, 0.0f};  // touch position as reported, origin bottom-left; for hit tests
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
    // The per-frame step: follow the holding finger, let the engine release it, step by the wheel,
    // settle.
    void MyUpdate();
    // Called with true when the holding touch begins, with false in every frame of a drag that takes
    // the list more than kScrollTapTolerance items from currentValue and when the touch ends (before
    // the engine acts on the release) - so many times in a row. A tap is a Press(false) with
    // ScrollReleaseIsTap(currentValue, smoothValue).
    virtual void Press(bool isPress) {}
    // Called when a hold ends without a lift (the touch was cancelled, the finger is gone unseen, or
    // the list was switched off while held): whatever the press began is dropped, never a tap.
    virtual void PressLost() {}

    void InitScreenScale();
    static float GetAvgValue(std::span<const float> arr);
    static void FillArrayWithValue(std::span<float> arr, float val);
    void AddTheTouchPoint(float position);
    // Items per second from the recent touch samples; finger up is positive.
    float GetCurrentVeloity() const;

protected:
    // `kind` names the engine in its log lines.
    explicit DragScroll(const char* kind) : kind_(kind) {}
    void Awake() override { Init(); }
    void OnDisable() override { LoseHold(); }
    void LoseHold();

    // What each engine does; every step calls them in this order, the ones about the finger only
    // while it holds the list.
    // Where the list stands when it is created (currentValue and smoothValue).
    virtual void PlaceAtStart() = 0;
    // First in every step, before any touch is looked at.
    virtual void StepBegins() {}
    // A touch inside activeArea has just taken the list.
    virtual void Grabbed() {}
    // How far the finger may take the list: the dragged position as shown.
    virtual float Confined(float dragged) const = 0;
    // The holding finger has lifted (after Press(false)).
    virtual void Released() = 0;
    // Once in every step with a touch on the screen, whoever holds the list.
    virtual void TouchFrame() {}
    // The hold ended without a lift (before PressLost).
    virtual void HoldLost() {}
    // The wheel turned `items` whole items over the list while no finger held it.
    virtual void Wheeled(int items) = 0;
    // Last in every step: `realDt` seconds of real time have passed since the previous one.
    virtual void Settle(float realDt) = 0;

private:
    const char* kind_;
    engine::Rect referenceArea_;  // activeArea as the scene gave it, reference pixels
    int layoutGeneration_ = 0;
    ScrollWheel wheel_;
};
