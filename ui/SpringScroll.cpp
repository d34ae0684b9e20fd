#include "ui/SpringScroll.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/TouchHold.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "ui/ImageScale.h"
#include "ui/ScrollSupport.h"

using engine::Mathf;

namespace {
constexpr float kStretch = 1.4f;     // how far past a limit the list may be pulled or run on, items
constexpr float kRunOnSpeed = 1.0f;  // above this a released list runs on, items/s
constexpr float kRunOnSlowing = 30.0f;
constexpr float kSmoothTime = 0.2f;
}  // namespace

void SpringScroll::Init() {
    referenceArea_ = activeArea;
    LayOut();
    currentValue = startValue;
    smoothValue = Mathf::Round(startValue);
    FillArrayWithValue(prevSmoothValue, 0.0f);
    realtimeStamp = engine::Time::realtimeSinceStartup();  // the first glide step is one frame long
}

void SpringScroll::LoseHold() {
    if (mouseStartArea == -1) return;
    mouseStartArea = -1;
    touched = false;
    velocity = 0.0f;  // no release was seen: nothing to run on with
    PressLost();
}

float SpringScroll::EndLimit() {
    if (endSpringPosition >= startSpringPosition) return endSpringPosition;
    // Fewer items than fit on the page gives an upper limit below the lower one: the list rests at the lower.
    if (!warnedLimits_) {
        warnedLimits_ = true;
        engine::Debug::LogWarning("[ui] SpringScroll on '" + gameObject().name() + "' ends at " +
                                  std::to_string(endSpringPosition) + ", before its start " +
                                  std::to_string(startSpringPosition) + "; it rests at the start");
    }
    return startSpringPosition;
}

void SpringScroll::LayOut() {
    ApplyScrollLayout(*this, "SpringScroll", referenceArea_);
    layoutGeneration_ = engine::Screen::generation();
}

void SpringScroll::MyUpdate() {
    // Positions are counted in items, so a new pitch after a resize keeps the list where it was.
    if (layoutGeneration_ != engine::Screen::generation()) LayOut();
    touched = false;
    const float lower = startSpringPosition;
    const float upper = EndLimit();
    if (engine::HoldEnded(mouseStartArea) == engine::HoldEnd::Lost) LoseHold();
    if (engine::Input::touchCount() > 0) {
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
            if (smoothValue < lower - kStretch) smoothValue = lower - kStretch;
            else if (smoothValue > upper + kStretch) smoothValue = upper + kStretch;
            if (ended) {
                Press(false);
                currentValue = Mathf::Clamp(smoothValue, lower, upper);
                mouseStartArea = -1;
                velocity = GetCurrentVeloity();
            }
        }
        // The fling is measured on this hold only: a tap elsewhere just before is no speed of it.
        if (touched) AddTheTouchPoint(t.position.y);
    }
    if (mouseStartArea == -1) {
        // The wheel moves the resting place by whole items; the spring-back glides there.
        const int items = wheel_.Items(selectDirection == ScrollDirection::VERTICAL,
                                       activeArea.Contains(engine::Input::mousePosition()));
        if (items != 0) {
            velocity = 0.0f;
            currentValue = Mathf::Clamp(currentValue + static_cast<float>(items), lower, upper);
        }
    }
    const float now = engine::Time::realtimeSinceStartup();
    if (!touched) {
        if (std::fabs(velocity) > kRunOnSpeed) {
            const float dt = ScrollRunOnStep();
            velocity = ScrollSlowDown(velocity, kRunOnSlowing * dt);
            smoothValue += velocity * dt;
            currentValue = smoothValue;
            if (smoothValue < lower - kStretch) {
                smoothValue = lower - kStretch;
                velocity = 0.0f;
            } else if (smoothValue > upper + kStretch) {
                smoothValue = upper + kStretch;
                velocity = 0.0f;
            }
        } else {
            // The spring-back goes by real time.
            if (currentValue < lower) currentValue = lower;
            else if (currentValue > upper) currentValue = upper;
            smoothValue = CriticalDamp(smoothValue, currentValue, tempVelocity, kSmoothTime, maxSpeed, now - realtimeStamp);
        }
    }
    realtimeStamp = now;
}

void SpringScroll::InitScreenScale() { screenScale = ScrollScreenScale(); }

float SpringScroll::GetAvgValue(std::span<const float> arr) { return ScrollAverage(arr); }

void SpringScroll::FillArrayWithValue(std::span<float> arr, float val) { std::fill(arr.begin(), arr.end(), val); }

void SpringScroll::AddTheTouchPoint(float position) { ScrollAddSample(prePosition, preTime, mLastTouch, position); }

float SpringScroll::GetCurrentVeloity() const {
    return ScrollSampleVelocity(prePosition, preTime, mLastTouch, LONGEST_PAST_TIME);
}
