#pragma once
#include "core/GameIdentity.h"
#include "engine/math/Math.h"
#include "engine/object/Behaviour.h"

// Scales the screen image on its object from the reference screen by the smaller of the two
// stretch factors on both axes, so the picture keeps its aspect; once, at creation.
class ImageEqualRatioScale : public engine::Behaviour {
public:
    static constexpr float STANDARD_SCREEN_WIDTH = kReferenceScreenWidth;
    static constexpr float STANDARD_SCREEN_HEIGHT = kReferenceScreenHeight;
    // (s, s) with s = min(W / 800, H / 480); (0, 0) until the first one is created.
    static inline engine::Vector2 screenScale{0.0f, 0.0f};
    static inline bool isInit = false;
    static inline int initGeneration = 0;

    static void init();

protected:
    void Awake() override;
};
