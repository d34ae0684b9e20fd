/*
 * Gives the value of an animated quantity at a moment along an easing curve. Ease settles the
 * times outside the run, turns the rest into progress in [0, 1) and scales the result of Fraction
 * by the distance. Fraction sees only the kind and the progress. No state is kept, so moments can
 * be asked for in any order.
 */
#include "engine/math/EaseCurve.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Each curve maps progress p in [0, 1) to a fraction of the distance (0 at p = 0).
float Bounce(float p) {
    // Four parabolas with the same steepness. 7.5625 is 2.75 squared, so the first reaches 1 at p
    // = 1 / 2.75. Each later one is shifted to its own low point and raised to meet 1 at both
    // ends: the second dips to 0.75 at p = 1.5 / 2.75.
    if (p < 1.0f / 2.75f) return 7.5625f * p * p;
    if (p < 2.0f / 2.75f) {
        p -= 1.5f / 2.75f;
        return 7.5625f * p * p + 0.75f;
    }
    if (p < 2.5f / 2.75f) {
        p -= 2.25f / 2.75f;
        return 7.5625f * p * p + 0.9375f;
    }
    p -= 2.625f / 2.75f;
    return 7.5625f * p * p + 0.984375f;
}

float Fraction(EaseCurve kind, float p) {
    float q = p - 1.0f;     // for the ease-out halves
    float h = p * 2.0f;     // for the in-out halves
    // Runs from -1 to 0 over the second half, as h goes from 1 to 2.
    float k = h - 2.0f;
    switch (kind) {
        case EaseCurve::Linear: return p;
        case EaseCurve::EaseInQuad: return p * p;
        case EaseCurve::EaseOutQuad: return -p * (p - 2.0f);
        case EaseCurve::EaseInOutQuad:
            if (h < 1.0f) return 0.5f * h * h;
            // For p = 0.75, h is 1.5 and becomes 0.5, giving -0.5 * (0.5 * -1.5 - 1) = 0.875.
            h -= 1.0f;
            return -0.5f * (h * (h - 2.0f) - 1.0f);
        case EaseCurve::EaseInCubic: return p * p * p;
        case EaseCurve::EaseOutCubic: return q * q * q + 1.0f;
        case EaseCurve::EaseInOutCubic:
            if (h < 1.0f) return 0.5f * h * h * h;
            return 0.5f * (k * k * k + 2.0f);
        case EaseCurve::EaseInQuart: return p * p * p * p;
        // An even power of q is positive, so it is taken from 1, where the odd powers are added.
        case EaseCurve::EaseOutQuart: return -(q * q * q * q - 1.0f);
        case EaseCurve::EaseInOutQuart:
            if (h < 1.0f) return 0.5f * h * h * h * h;
            return -0.5f * (k * k * k * k - 2.0f);
        case EaseCurve::EaseInQuint: return p * p * p * p * p;
        case EaseCurve::EaseOutQuint: return q * q * q * q * q + 1.0f;
        case EaseCurve::EaseInOutQuint:
            if (h < 1.0f) return 0.5f * h * h * h * h * h;
            return 0.5f * (k * k * k * k * k + 2.0f);
        case EaseCurve::EaseInSine: return 1.0f - std::cos(p * kPi / 2.0f);
        case EaseCurve::EaseOutSine: return std::sin(p * kPi / 2.0f);
        case EaseCurve::EaseInOutSine: return -0.5f * (std::cos(kPi * p) - 1.0f);
        // The power alone would give 2^-10 at p = 0, a small jump at the start.
        case EaseCurve::EaseInExpo: return p == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (p - 1.0f));
        // Reaches only about 0.999 as p nears 1; Ease supplies the exact end value.
        case EaseCurve::EaseOutExpo: return 1.0f - std::pow(2.0f, -10.0f * p);
        case EaseCurve::EaseInOutExpo:
            if (p == 0.0f) return 0.0f;
            if (h < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (h - 1.0f));
            return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (h - 1.0f)));
        case EaseCurve::EaseInCirc: return 1.0f - std::sqrt(1.0f - p * p);
        case EaseCurve::EaseOutCirc: return std::sqrt(1.0f - q * q);
        case EaseCurve::EaseInOutCirc:
            if (h < 1.0f) return -0.5f * (std::sqrt(1.0f - h * h) - 1.0f);
            return 0.5f * (std::sqrt(1.0f - k * k) + 1.0f);
        case EaseCurve::EaseOutBounce: return Bounce(p);
        case EaseCurve::EaseOutElastic: {
            if (p == 0.0f) return 0.0f;
            constexpr float period = 0.3f;
            constexpr float shift = period / 4.0f;
            // A sine wave under a fading envelope, which overshoots the end: at p = 0.15 the sine
            // is 1 and the result about 1.35.
            return std::pow(2.0f, -10.0f * p) * std::sin((p - shift) * (2.0f * kPi) / period) + 1.0f;
        }
    }
    return p;  // a stored number outside the list
}

}  // namespace

float Ease(EaseCurve kind, float start, float distance, float elapsed, float duration) {
    // The negated test also catches a NaN duration, which ends the move at once.
    if (!(duration > 0.0f) || elapsed >= duration) return start + distance;
    float progress = elapsed > 0.0f ? elapsed / duration : 0.0f;  // also turns NaN into 0
    return start + distance * Fraction(kind, progress);
}

}  // namespace engine
