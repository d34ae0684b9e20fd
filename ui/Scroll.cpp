#include "ui/Scroll.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "engine/input/Input.h"
#include "engine/input/TouchHold.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "ui/ImageScale.h"
#include "ui/ScrollSupport.h"

using engine::Mathf;

namespace {
constexpr float kDragGive = 0.4f;     // how far the ends give while dragged, items
constexpr float kSmoothTime = 0.2f;
}  // namespace

void Scroll::Init() {
    referenceArea_ = activeArea;
    LayOut();
    if (maxValue < 1)
        engine::Debug::LogWarning("[ui] Scroll on '" + gameObject().name() + "' has " + std::to_string(maxValue) +
                                  " items; it is held at item 0");
    int start = GameManager::selectLevel;
    if (start < 0 || start > ItemCount() - 1) {
        engine::Debug::LogWarning("[ui] Scroll on '" + gameObject().name() + "' starts at item " +
                                  std::to_string(start) + ", outside its list; using the nearest end");
        start = std::clamp(start, 0, ItemCount() - 1);
    }
    currentValue = smoothValue = static_cast<float>(start);
    FillArrayWithValue(prevSmoothValue, 0.0f);
    realtimeStamp = engine::Time::realtimeSinceStartup();  // the first glide step is one frame long
}

void Scroll::LoseHold() {
    if (mouseStartArea == -1) return;
    mouseStartArea = -1;
    touched = false;
    PressLost();
}

void Scroll::LayOut() {
    ApplyScrollLayout(*this, "Scroll", referenceArea_);
    layoutGeneration_ = engine::Screen::generation();
}

void Scroll::MyUpdate() {
    // Positions are counted in items, so a new pitch after a resize keeps the list where it was.
    if (layoutGeneration_ != engine::Screen::generation()) LayOut();
    touched = false;
    const float last = static_cast<float>(ItemCount() - 1);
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
            FillArrayWithValue(prevSmoothValue, smoothValue);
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
            smoothValue = Mathf::Clamp(smoothValue, -kDragGive, last + kDragGive);
            if (ended) {
                Press(false);
                const float avg = GetAvgValue(prevSmoothValue);
                const float projected = smoothValue + (smoothValue - avg);
                if (std::fabs(currentValue - projected) > smoothDragOffset) {
                    currentValue = Mathf::Clamp(Mathf::Round(projected), 0.0f, last);
                    velocity = smoothValue - avg;
                }
                mouseStartArea = -1;
            }
        }
        // The history moves on in every touched frame, whoever holds the list.
        std::copy_backward(prevSmoothValue.begin(), prevSmoothValue.end() - 1, prevSmoothValue.end());
        prevSmoothValue[0] = smoothValue;
        // The fling is measured on this hold only: a tap elsewhere just before is no speed of it.
        if (touched) AddTheTouchPoint(t.position.y);
    }
    if (mouseStartArea == -1) {
        // The wheel moves the target as a drag and release would; the glide takes the list there.
        const int items = wheel_.Items(selectDirection == ScrollDirection::VERTICAL,
                                       activeArea.Contains(engine::Input::mousePosition()));
        if (items != 0) currentValue = Mathf::Clamp(Mathf::Round(currentValue) + static_cast<float>(items), 0.0f, last);
    }
    GameManager::selectLevel = Mathf::TruncToInt(currentValue);
    // The glide runs on real time, so it goes on while the game is paused.
    const float now = engine::Time::realtimeSinceStartup();
    if (!touched) smoothValue = CriticalDamp(smoothValue, currentValue, velocity, kSmoothTime, maxSpeed, now - realtimeStamp);
    realtimeStamp = now;
}

void Scroll::InitScreenScale() { screenScale = ScrollScreenScale(); }

float Scroll::GetAvgValue(std::span<const float> arr) { return ScrollAverage(arr); }

void Scroll::FillArrayWithValue(std::span<float> arr, float val) { std::fill(arr.begin(), arr.end(), val); }

void Scroll::AddTheTouchPoint(float position) { ScrollAddSample(prePosition, preTime, mLastTouch, position); }

float Scroll::GetCurrentVeloity() const {
    return ScrollSampleVelocity(prePosition, preTime, mLastTouch, LONGEST_PAST_TIME);
}
