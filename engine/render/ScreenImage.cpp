/*
 * Works out where screen images land in pixels, which part of them shows, and how pixel layouts
 * follow a change of screen size. Hit tests and drawing both start from `GetScreenRect`; clipping
 * happens later, in `DrawnRect`, and hit tests ignore it. The reference screen is one shared value
 * that the fit functions read at each call. `RescaleScreenLayer` finds images through the render
 * list they join in `OnAttach`.
 */
#include "engine/render/ScreenImage.h"
#include "engine/render/ScreenText.h"

#include <cmath>

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/runtime/Application.h"

namespace engine {

Rect ScreenImage::GetScreenRect() const {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const Vector3 p = transform().position();
    const Vector3 s = transform().localScale();
    Rect r;
    r.width = pixelInset.width + s.x * w;
    r.height = pixelInset.height + s.y * h;
    // On an 800 x 600 screen, position (0.5, 0.5), scale 0 and inset (-50, -20, 100, 40) give x =
    // 400 - 50 = 350, y = 300 - 20 = 280, size 100 x 40.
    r.x = p.x * w - 0.5f * s.x * w + pixelInset.x;
    r.y = p.y * h - 0.5f * s.y * h + pixelInset.y;
    // The size checks below also keep `std::clamp` valid: it needs a lower bound no higher than
    // the upper one.
    if (keepOnScreen) {
        // A rect larger than the screen stays centred where it was put.
        if (r.width <= w) r.x = std::clamp(r.x, 0.0f, w - r.width);
        if (r.height <= h) r.y = std::clamp(r.y, 0.0f, h - r.height);
    }
    return r;
}

Rect ScreenImage::GetScreenRect(const Camera* camera) const {
    Rect r = GetScreenRect();
    if (camera) {
        Rect px = camera->pixelRect();
        r.x += px.x;
        r.y += px.y;
    }
    return r;
}

bool ScreenImage::HitTest(const Vector2& screenPoint) const { return GetScreenRect().Contains(screenPoint); }

bool ScreenImage::HitTest(const Vector2& screenPoint, const Camera* camera) const {
    return GetScreenRect(camera).Contains(screenPoint);
}

bool ScreenImage::DrawnRect(Rect& rect, Rect& uv) const {
    rect = GetScreenRect();
    uv = Rect{0.0f, 0.0f, 1.0f, 1.0f};
    // Returns before the divisions by width and height further down.
    if (rect.width == 0.0f || rect.height == 0.0f) return false;
    if (!clipTo) return true;
    const ScreenImage& frame = *clipTo;
    if (!frame.gameObject().activeInHierarchy()) return false;
    // The frame's own `clipTo` is not followed, so clipping goes one level deep.
    const Rect f = frame.GetScreenRect();
    const float x0 = std::max(rect.xMin(), f.xMin()), x1 = std::min(rect.xMax(), f.xMax());
    const float y0 = std::max(rect.yMin(), f.yMin()), y1 = std::min(rect.yMax(), f.yMax());
    if (x1 <= x0 || y1 <= y0) return false;
    // A rect from x 100, 200 wide, in a frame spanning 150 to 250 shows u from 50 / 200 = 0.25,
    // 100 / 200 = 0.5 wide.
    uv = Rect{(x0 - rect.x) / rect.width, (y0 - rect.y) / rect.height, (x1 - x0) / rect.width, (y1 - y0) / rect.height};
    rect = Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

bool ScreenImage::isDrawn() const { return enabled && texture && gameObject().activeInHierarchy(); }

float ScreenImage::depth() const { return transform().position().z; }

void ScreenImage::OnAttach() { detail::RenderListAdd(this); }

namespace {
Vector2& Reference() {
    static Vector2 reference{1.0f, 1.0f};
    return reference;
}
}  // namespace

void SetReferenceScreen(float width, float height) {
    if (width > 0.0f && height > 0.0f) Reference() = {width, height};
}

Vector2 ReferenceScreen() { return Reference(); }

Vector2 ScreenFitFactors(ScreenFit fit, float fromWidth, float fromHeight, float toWidth, float toHeight) {
    switch (fit) {
        case ScreenFit::Stretch: return {toWidth / fromWidth, toHeight / fromHeight};
        case ScreenFit::EqualRatio: {
            const Vector2 ref = Reference();
            const auto equal = [ref](float w, float h) { return std::min(w / ref.x, h / ref.y); };
            // With an 800 x 600 reference, going from 1600 x 600 to 1600 x 1200 gives min(2, 2) /
            // min(2, 1) = 2. The old sizes are divisors and must not be zero.
            const float s = equal(toWidth, toHeight) / equal(fromWidth, fromHeight);
            return {s, s};
        }
        case ScreenFit::None: break;
    }
    return {1.0f, 1.0f};
}

Rect ReferenceRectOnScreen(const Rect& reference, ScreenFit fit) {
    if (fit == ScreenFit::None) return reference;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const Vector2 ref = Reference();
    const Vector2 stretch(w / ref.x, h / ref.y);
    if (fit == ScreenFit::Stretch)
        return {reference.x * stretch.x, reference.y * stretch.y, reference.width * stretch.x, reference.height * stretch.y};
    const Vector2 size = Vector2(reference.width, reference.height) *
                         ScreenFitFactors(ScreenFit::EqualRatio, ref.x, ref.y, w, h);
    const Vector2 centre = Vector2(reference.x + reference.width * 0.5f, reference.y + reference.height * 0.5f) * stretch;
    // With an 800 x 600 reference on 1600 x 900, a 100 x 100 rect at the origin grows by 1.5 and
    // its centre moves to (100, 75), giving (25, 0, 150, 150).
    return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

namespace detail {

void RescaleScreenLayer(int oldWidth, int oldHeight, int newWidth, int newHeight) {
    const auto factors = [&](ScreenFit fit) {
        return ScreenFitFactors(fit, static_cast<float>(oldWidth), static_cast<float>(oldHeight),
                                static_cast<float>(newWidth), static_cast<float>(newHeight));
    };
    for (ScreenImage* image : RenderList<ScreenImage>()) {
        if (image->fit == ScreenFit::None) continue;
        const Vector2 f = factors(image->fit);
        const Rect& r = image->pixelInset;
        // `r` refers to the inset being replaced; the new rect is complete before it is assigned.
        image->pixelInset = {r.x * f.x, r.y * f.y, r.width * f.x, r.height * f.y};
    }
    for (ScreenText* text : RenderList<ScreenText>()) {
        if (text->fit == ScreenFit::None) continue;
        const Vector2 f = factors(text->fit);
        // Zero or less stands for the default size and stays so. The floor of 1 stops a tiny font
        // from rounding to 0 and jumping to that default.
        if (text->fontSize > 0) text->fontSize = std::max(1, static_cast<int>(std::lround(text->fontSize * f.y)));
        text->pixelOffset = {text->pixelOffset.x * f.x, text->pixelOffset.y * f.y};
    }
}

}  // namespace detail
void ScreenImage::OnRemove() { detail::RenderListRemove(this); }

}  // namespace engine
