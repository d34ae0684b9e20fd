/*
 * Advances mFactor at a signed rate and hands the clamped, eased value to OnUpdate. Update feeds
 * game time to Step, which also wraps, bounces or finishes the tween according to its style. The
 * sign of mAmountPerDelta holds the direction that Play and Toggle set, and it lasts until a
 * changed duration makes amountPerDelta rebuild the rate as positive.
 */
#include "ui/Tweener.h"

#include <cmath>

#include "engine/math/Math.h"
#include "engine/runtime/Message.h"
#include "engine/runtime/Time.h"

float Tweener::amountPerDelta() {
    if (mDuration != duration) {
        mDuration = duration;
        // A duration of 0.2 gives 5 per second; zero or less gives 1000, so a 0.016 s step already
        // overshoots the end.
        mAmountPerDelta = std::fabs(duration > 0.0f ? 1.0f / duration : 1000.0f);
    }
    return mAmountPerDelta;
}

void Tweener::Play(bool forward) {
    float a = std::fabs(amountPerDelta());
    mAmountPerDelta = forward ? a : -a;
    SetEnabled(true);
}

void Tweener::Reset() { mFactor = mAmountPerDelta < 0.0f ? 1.0f : 0.0f; }

void Tweener::Toggle() {
    if (mFactor > 0.0f) mAmountPerDelta = -amountPerDelta();
    else mAmountPerDelta = std::fabs(amountPerDelta());
    SetEnabled(true);
}

float Tweener::Ease(Method m, float v) {
    constexpr float pi = engine::Mathf::PI;
    switch (m) {
        case Method::EaseIn: return 1.0f - std::sin((1.0f - v) * pi * 0.5f);
        case Method::EaseOut: return std::sin(v * pi * 0.5f);
        case Method::EaseInOut: return v - std::sin(2.0f * pi * v) / (2.0f * pi);
        case Method::Linear: break;
    }
    return v;
}

void Tweener::Update() { Step(engine::Time::deltaTime()); }

void Tweener::Step(float deltaTime) {
    mFactor += amountPerDelta() * deltaTime;
    if (style == Style::Loop) {
        if (mFactor > 1.0f) mFactor -= std::floor(mFactor);
    } else if (style == Style::PingPong) {
        if (mFactor > 1.0f) {
            // The overshoot is reflected: 1.2 becomes 0.8 and the direction turns round.
            mFactor = 1.0f - (mFactor - std::floor(mFactor));
            mAmountPerDelta = -mAmountPerDelta;
        } else if (mFactor < 0.0f) {
            mFactor = -mFactor;
            mFactor -= std::floor(mFactor);
            mAmountPerDelta = -mAmountPerDelta;
        }
    }
    OnUpdate(Ease(method, engine::Mathf::Clamp01(mFactor)));

    if (style == Style::Once && (mFactor > 1.0f || mFactor < 0.0f)) {
        mFactor = engine::Mathf::Clamp01(mFactor);
        if (callWhenFinished.empty()) {
            SetEnabled(false);
        } else {
            engine::GameObject* target = eventReceiver ? eventReceiver.get() : &gameObject();
            engine::SendMessage(target, callWhenFinished, engine::MessageArg(&gameObject()));
            // Checked after the message, so a receiver that reverses the tween during the call
            // keeps it running.
            if ((mFactor == 1.0f && mAmountPerDelta > 0.0f) || (mFactor == 0.0f && mAmountPerDelta < 0.0f))
                SetEnabled(false);
        }
    }
}
