#pragma once

namespace engine {

/// Easing kinds that screen data sets on animated lists and screens; the numbers are stored.
enum class EaseCurve {
    Linear = 0,
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInCubic,
    EaseOutCubic,
    EaseInOutCubic,
    EaseInQuart,
    EaseOutQuart,
    EaseInOutQuart,
    EaseInQuint,
    EaseOutQuint,
    EaseInOutQuint,
    EaseInSine,
    EaseOutSine,
    EaseInOutSine,
    EaseInExpo,
    EaseOutExpo,
    EaseInOutExpo,
    EaseInCirc,
    EaseOutCirc,
    EaseInOutCirc,
    EaseOutBounce = 22,
    EaseOutElastic = 23,
};

/// Value of the curve at elapsed seconds of duration, going from start to start + distance.
/// Holds start + distance once elapsed >= duration (or duration <= 0); a negative elapsed
/// reads as 0; an unknown kind eases linearly.
float Ease(EaseCurve kind, float start, float distance, float elapsed, float duration);

}  // namespace engine
