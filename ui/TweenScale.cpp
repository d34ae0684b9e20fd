/*
 * Blends an image's pixel rectangle and tint from their state at the time of Begin to the given
 * values, so releasing a button halfway through its press tween moves the rectangle back without a
 * jump.
 */
#include "ui/TweenScale.h"

#include <cmath>

#include "engine/render/ScreenImage.h"

engine::Rect TweenScale::scale() const {
    auto* img = GetComponent<engine::ScreenImage>();
    return img ? img->pixelInset : engine::Rect{};
}

engine::Color TweenScale::color() const {
    auto* img = GetComponent<engine::ScreenImage>();
    return img ? img->color : engine::Color{0.5f, 0.5f, 0.5f, 0.5f};
}

TweenScale& TweenScale::Begin(engine::GameObject& go, float duration, const engine::Rect& scale,
                              const engine::Color& toCr) {
    TweenScale& t = BeginTween<TweenScale>(go, duration);
    t.from = t.scale();
    t.to = scale;
    t.fromColor = t.color();
    t.toColor = toCr;
    return t;
}

void TweenScale::OnUpdate(float f) {
    auto* img = GetComponent<engine::ScreenImage>();
    if (!img) return;
    img->color = fromColor * (1.0f - f) + toColor * f;
    // Rounds down to whole pixels: halfway from 101 to 90 is 95.5, stored as 95.
    auto mix = [f](float a, float b) { return std::floor((1.0f - f) * a + f * b); };
    img->pixelInset = {mix(from.x, to.x), mix(from.y, to.y), mix(from.width, to.width), mix(from.height, to.height)};
}
