/*
 * Turns the screen size into factors against the reference screen and multiplies an image's pixel
 * inset by them. The factors are static, so objects created at one window size share them, while
 * ImageEqualRatioScale uses the same helpers with its own cached pair.
 */
#include "ui/ImageScale.h"

#include <string>

#include "core/GameIdentity.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"

engine::Vector2 ImageScale::ScreenFactors(engine::ScreenFit fit) {
    return engine::ScreenFitFactors(fit, kReferenceScreenWidth, kReferenceScreenHeight,
                                    static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
}

void ImageScale::init() {
    screenScale = ScreenFactors(engine::ScreenFit::Stretch);
    isInit = true;
    initGeneration = engine::Screen::generation();
}

engine::Rect ImageScale::ScaleRect(const engine::Rect& r, const engine::Vector2& f) {
    return {r.x * f.x, r.y * f.y, r.width * f.x, r.height * f.y};
}

void ImageScale::Scale(engine::Behaviour& scaler, const char* kind, const engine::Vector2& f, engine::ScreenFit fit) {
    auto* image = scaler.GetComponent<engine::ScreenImage>();
    if (!image) {
        engine::Debug::LogWarning(std::string("[ui] ") + kind + " on '" + scaler.gameObject().name() +
                                  "' has no screen image to scale");
        return;
    }
    // The inset is overwritten in place, so a second call would scale it again: at 1600 x 960, a
    // stretched width of 10 becomes 20, then 40.
    image->pixelInset = ScaleRect(image->pixelInset, f);
    image->fit = fit;
}

void ImageScale::Awake() {
    if (!isInit || initGeneration != engine::Screen::generation()) init();
    Scale(*this, "ImageScale", screenScale, engine::ScreenFit::Stretch);
}
