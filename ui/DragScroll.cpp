#include "ui/DragScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/TouchHold.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "ui/ScrollSupport.h"

using engine::Mathf;

void DragScroll::Init() {
    referenceArea_ = activeArea;
    LayOut();
    PlaceAtStart();
    FillArrayWithValue(prevSmoothValue, 0.0f);
    realtimeStamp = engine::Time::realtimeSinceStartup();  // the first glide step is one frame long
}

void DragScroll::LoseHold() {
    if (mouseStartArea == -1) return;
    mouseStartArea = -1;
    touched = false;
    HoldLost();
    PressLost();
}

void DragScroll::LayOut() {
    ApplyScrollLayout(*this, kind_, referenceArea_);
    layoutGeneration_ = engine::Screen::generation();
}

void DragScroll::MyUpdate() {
    // Positions are counted in items, so a new pitch after a resize keeps the list where it was.
    if (layoutGeneration_ != engine::Screen::generation()) LayOut();
    touched = false;
    StepBegins();
    if (engine::HoldEnded(mouseStartArea) == engine::HoldEnd::Lost) LoseHold();
    if (engine::Input::touchCount() > 0) {
        // Only the first touch of the frame is ever looked at.
        const engine::Touch t = engine::Input::GetTouch(0);
        const bool began = t.phase == engine::TouchPhase::Began;
        // A cancelled hold was lost above; only a lift releases the list here.
        const bool ended = engine::HoldEnded(t) == engine::HoldEnd::Lifted;
        originPos = t.position;
        pos = {t.position.x, static_cast<float>(engine::Screen::height()) - t.position.y};
        touchStartPos = selectDirection == ScrollDirection::VERTICAL ? pos.y : pos.x;
        if (began && activeArea.Contains(originPos)) {
            ScrollForgetSamples(preTime);
            isActive = true;
            mouseStartArea = t.fingerId;
            Grabbed();
        }
        if (t.fingerId == mouseStartArea) {
            touched = true;
            if (began) {
                smoothStartPos = smoothValue + touchStartPos * partFactor;
                pressIndex = Mathf::TruncToInt(currentValue);
                Press(true);
            }
            smoothValue = smoothStartPos - touchStartPos * partFactor;
            if (std::fabs(currentValue - smoothValue) > kScrollTapTolerance) Press(false);
            smoothValue = Confined(smoothValue);
            if (ended) {
                Press(false);
                Released();
                mouseStartArea = -1;
            }
        }
        TouchFrame();
        // The fling is measured on this hold only: a tap elsewhere just before is no speed of it.
        if (touched) AddTheTouchPoint(t.position.y);
    }
    if (mouseStartArea == -1) {
        const int items = wheel_.Items(selectDirection == ScrollDirection::VERTICAL,
                                       activeArea.Contains(engine::Input::mousePosition()));
        if (items != 0) Wheeled(items);
    }
    // The settling runs on real time, so it goes on while the game is paused.
    const float now = engine::Time::realtimeSinceStartup();
    Settle(now - realtimeStamp);
    realtimeStamp = now;
}

void DragScroll::InitScreenScale() { screenScale = ScrollScreenScale(); }

float DragScroll::GetAvgValue(std::span<const float> arr) { return ScrollAverage(arr); }

void DragScroll::FillArrayWithValue(std::span<float> arr, float val) { std::fill(arr.begin(), arr.end(), val); }

void DragScroll::AddTheTouchPoint(float position) { ScrollAddSample(prePosition, preTime, mLastTouch, position); }

float DragScroll::GetCurrentVeloity() const {
    return ScrollSampleVelocity(prePosition, preTime, mLastTouch, LONGEST_PAST_TIME);
}
