#pragma once
#include "core/GameIdentity.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/render/ScreenImage.h"

// Stretches the screen image on its object from the 800 x 480 reference screen to the real one,
// once, when the object is created.
class ImageScale : public engine::Behaviour {
public:
    static constexpr float STANDARD_SCREEN_WIDTH = kReferenceScreenWidth;
    static constexpr float STANDARD_SCREEN_HEIGHT = kReferenceScreenHeight;
    // (W / 800, H / 480); (0, 0) until the first ImageScale is created.
    static inline engine::Vector2 screenScale{0.0f, 0.0f};
    static inline bool isInit = false;
    // The window's resize count the factors were computed for.
    static inline int initGeneration = 0;

    static void init();
    // The factors that carry the 800 x 480 reference screen to the screen now: (W / 800, H / 480)
    // for Stretch, the smaller of the two on both axes for EqualRatio, (1, 1) for None.
    static engine::Vector2 ScreenFactors(engine::ScreenFit fit);
    // The reference rectangle under the given factors: x and width by f.x, y and height by f.y.
    static engine::Rect ScaleRect(const engine::Rect& reference, const engine::Vector2& f);
    // Scales the screen image on `scaler`'s object by `f` and gives it `fit`; without one, a warning
    // naming the scaler's `kind`.
    static void Scale(engine::Behaviour& scaler, const char* kind, const engine::Vector2& f, engine::ScreenFit fit);

protected:
    void Awake() override;
};
