/*
 * Keeps one shared equal-ratio factor pair, recomputed at an object's creation when the screen
 * generation has changed, and applies it to the object's image through ImageScale.
 */
#include "ui/ImageEqualRatioScale.h"

#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "ui/ImageScale.h"

void ImageEqualRatioScale::init() {
    screenScale = ImageScale::ScreenFactors(engine::ScreenFit::EqualRatio);
    isInit = true;
    initGeneration = engine::Screen::generation();
}

void ImageEqualRatioScale::Awake() {
    if (!isInit || initGeneration != engine::Screen::generation()) init();
    ImageScale::Scale(*this, "ImageEqualRatioScale", screenScale, engine::ScreenFit::EqualRatio);
}
