/*
 * Scales an image's pixel rectangle by one factor for both axes when its object awakes. The factor
 * sits in static members shared by all instances and is computed again once the screen generation
 * has changed.
 */
#include "ui/ImageEqualRatioScale.h"

#include <algorithm>

#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "ui/ImageScale.h"

void ImageEqualRatioScale::init() {
    float sx = static_cast<float>(engine::Screen::width()) / STANDARD_SCREEN_WIDTH;
    float sy = static_cast<float>(engine::Screen::height()) / STANDARD_SCREEN_HEIGHT;
    // A 1600 x 720 screen gives 2.0 and 1.5, so both axes use 1.5.
    float s = std::min(sx, sy);
    screenScale = {s, s};
    isInit = true;
    initGeneration = engine::Screen::generation();
}

void ImageEqualRatioScale::Awake() {
    if (!isInit || initGeneration != engine::Screen::generation()) init();
    auto* image = GetComponent<engine::ScreenImage>();
    if (!image) {
        engine::Debug::LogWarning("[ui] ImageEqualRatioScale on '" + gameObject().name() +
                                  "' has no screen image to scale");
        return;
    }
    image->pixelInset = ImageScale::ScaleRect(image->pixelInset, screenScale);
    image->fit = engine::ScreenFit::EqualRatio;
}
