#include "ui/SpringScroll.h"

#include <cmath>
#include <string>

#include "engine/runtime/Debug.h"

using engine::Mathf;

namespace {
constexpr float kStretch = 1.4f;     // how far past a limit the list may be pulled or run on, items
constexpr float kRunOnSpeed = 1.0f;  // above this a released list runs on, items/s
constexpr float kRunOnSlowing = 30.0f;
constexpr float kSmoothTime = 0.2f;
}  // namespace

void SpringScroll::PlaceAtStart() {
    currentValue = startValue;
    smoothValue = Mathf::Round(startValue);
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
    // With start 2 and end 0.5 both limits become 2. The clamps in MyUpdate need a lower limit
    // that is not above the upper one.
    return startSpringPosition;
}

void SpringScroll::StepBegins() {
    lower_ = startSpringPosition;
    upper_ = EndLimit();
}

float SpringScroll::Confined(float dragged) const {
    if (dragged < lower_ - kStretch) return lower_ - kStretch;
    if (dragged > upper_ + kStretch) return upper_ + kStretch;
    return dragged;
}

void SpringScroll::Released() {
    currentValue = Mathf::Clamp(smoothValue, lower_, upper_);
    velocity = GetCurrentVeloity();
}

void SpringScroll::Wheeled(int items) {
    // The wheel moves the resting place by whole items; the spring-back glides there.
    velocity = 0.0f;
    currentValue = Mathf::Clamp(currentValue + static_cast<float>(items), lower_, upper_);
}

void SpringScroll::Settle(float realDt) {
    if (touched) return;
    if (std::fabs(velocity) > kRunOnSpeed) {
        const float dt = ScrollRunOnStep();
        velocity = ScrollSlowDown(velocity, kRunOnSlowing * dt);
        smoothValue += velocity * dt;
        currentValue = smoothValue;
        if (smoothValue < lower_ - kStretch) {
            smoothValue = lower_ - kStretch;
            velocity = 0.0f;
        } else if (smoothValue > upper_ + kStretch) {
            smoothValue = upper_ + kStretch;
            velocity = 0.0f;
        }
    } else {
        // The spring-back goes by real time.
        if (currentValue < lower_) currentValue = lower_;
        else if (currentValue > upper_) currentValue = upper_;
        smoothValue = CriticalDamp(smoothValue, currentValue, tempVelocity, kSmoothTime, maxSpeed, realDt);
    }
}
