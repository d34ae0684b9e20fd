#pragma once
#include <array>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "ui/ScrollSupport.h"

// Engine of a one-axis touch list that rests anywhere, without snapping, between
// startSpringPosition and endSpringPosition (items). The finger may pull it up to 1.4 items past
// either limit; a release lets it run on with the finger's speed, slowing by 30 items/s^2; once
// slow, it springs back inside the limits.
//
// Draws nothing. A derived list sets the scene fields and the two limits, calls MyUpdate every
// frame before it draws from smoothValue, and overrides Press. A derived list that overrides Awake
// must call SpringScroll::Awake(), which runs Init.
class SpringScroll : public engine::Behaviour {
public:
    enum class ScrollDirection { HORIZONTAL = 0, VERTICAL = 1 };

    ScrollDirection selectDirection = ScrollDirection::HORIZONTAL;
    float pxDistBetweenValues = 0.0f;  // item pitch in screen pixels (set-up)
    float partFactor = 1.0f;           // items per pixel, 1 / pitch
    float startValue = 0.0f;           // start position (scene)
    float currentValue = 0.0f;         // where the list comes to rest; inside the limits once slow
    int maxValue = 0;                  // declared; not used by this engine
    // Where a touch must begin to grab the list: reference pixels, origin bottom-left; screen pixels
    // after set-up.
    engine::Rect activeArea{0.0f, 0.0f, 800.0f, 480.0f};
    float smoothValue = 0.0f;          // displayed position
    float smoothStartPos = 0.0f;       // drag anchor
    float touchStartPos = 0.0f;        // touch coordinate along the axis this frame, pixels
    float smoothDragOffset = 0.1f;     // not used by this engine
    std::array<float, 10> prevSmoothValue{};  // not used by this engine
    float realtimeStamp = 0.0f;        // real time of the previous step
    float velocity = 0.0f;             // run-on speed, items per second
    float maxSpeed = 20.0f;            // spring-back speed limit, items per second
    engine::Vector2 pos{0.0f, 0.0f};        // touch position, origin top-left
    engine::Vector2 originPos{0.0f, 0.0f};  // touch position as reported, origin bottom-left; for hit tests
    int mouseStartArea = -1;           // finger holding the list, -1 when none
    bool touched = false;              // the holding finger was seen this frame
    engine::Rect imgRect;              // one item's image rectangle in reference pixels (scene)
    engine::Rect pixel;                // (0, 0, imgRect size in screen pixels)
    engine::Rect ClickRet;             // declared; not used
    std::vector<engine::Ref<engine::GameObject>> ScrollViewItems;  // item objects (scene), for the derived list
    int index = 0;                     // for the derived list
    int itemsLen = 0;                  // for the derived list (number of items)
    int pressIndex = -1;               // currentValue truncated at the grab
    engine::Vector2 screenScale{1.0f, 1.0f};  // (screen width / 800, screen height / 480)
    float duration = 0.2f;             // for the derived list
    // Set at construction and by every touch that begins inside activeArea; never cleared here.
    bool isActive = true;
    engine::Vector3 smallScale{-0.1f, -0.1f, -3.0f};  // for the derived list
    static constexpr int NUM_PAST = 5;
    std::array<float, NUM_PAST> prePosition{};  // touch samples: vertical coordinate as reported
    std::array<float, NUM_PAST> preTime{-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};  // game time of each sample
    int mLastTouch = 0;                // newest sample
    static constexpr float LONGEST_PAST_TIME = 0.2f;  // age limit of samples for the velocity estimate
    float tempVelocity = 0.0f;         // spring-back velocity state
    float startSpringPosition = 0.0f;  // lower limit of the resting position, items
    float endSpringPosition = 0.0f;    // upper limit; a value below the lower limit counts as the lower limit

    // Set-up; runs at creation.
    void Init();
    // Pitch, pixels and touch area from the screen size (again after a resize).
    void LayOut();
    // The per-frame step: follow the finger within the elastic limits, run on, spring back.
    void MyUpdate();
    // Called with true when the holding touch begins, with false in every frame of a drag more than
    // kScrollTapTolerance items from currentValue and when the touch ends (before currentValue moves
    // to the release position). A tap is a Press(false) with ScrollReleaseIsTap(currentValue, smoothValue).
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
    void Awake() override { Init(); }
    void OnDisable() override { LoseHold(); }
    void LoseHold();

private:
    engine::Rect referenceArea_;  // activeArea as the scene gave it, reference pixels
    int layoutGeneration_ = 0;
    ScrollWheel wheel_;
    // The upper limit as used: never below the lower one.
    float EndLimit();
    bool warnedLimits_ = false;
};
