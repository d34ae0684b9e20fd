#pragma once
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "ui/Tweener.h"

// Tweens the pixel rectangle and the tint of the screen image on its own object (the press
// feedback of buttons and lists).
class TweenScale : public Tweener {
public:
    engine::Rect from;
    engine::Rect to;
    engine::Color fromColor{0.5f, 0.5f, 0.5f, 0.5f};
    engine::Color toColor{0.5f, 0.5f, 0.5f, 0.5f};

    // The image's current pixel rectangle and tint (empty and neutral without an image).
    engine::Rect scale() const;
    engine::Color color() const;

    // Starts a tween on `go` from the image's current rectangle and tint to the given ones; the
    // caller sets `method` afterwards.
    static TweenScale& Begin(engine::GameObject& go, float duration, const engine::Rect& scale, const engine::Color& toCr);

protected:
    void OnUpdate(float factor) override;
};
