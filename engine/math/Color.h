/*
 * Holds a colour as four floats, with arithmetic per channel and a set of named constants. The
 * operators do not clamp, so sums and scaled colours can leave 0..1; Lerp limits t but not the
 * channels.
 */
#pragma once

#include "engine/math/Math.h"

namespace engine {

/// A linear RGBA colour, channels nominally 0..1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Opaque, so a default Color equals black, not clear.
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

    static const Color white;
    static const Color black;
    /// Black with zero alpha.
    static const Color clear;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color yellow;
    static const Color gray;

    /// a to b per channel, t clamped to 0..1.
    static Color Lerp(const Color& from, const Color& to, float t) {
        t = Mathf::Clamp01(t);
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }

    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled too: white * 0.5f has alpha 0.5, while gray has alpha 1.
    Color operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    // Compares floats exactly, with no tolerance for rounding.
    bool operator==(const Color&) const = default;
};

inline Color operator*(float f, const Color& c) { return c * f; }

// Defined out here because Color is still incomplete inside its own body; inline lets several
// source files include the header.
inline const Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline const Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline const Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
inline const Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline const Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline const Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline const Color Color::yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline const Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};

}  // namespace engine
