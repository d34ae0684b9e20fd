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
    r.x = p.x * w - 0.5f * s.x * w + pixelInset.x;
    r.y = p.y * h - 0.5f * s.y * h + pixelInset.y;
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

bool ScreenImage::isDrawn() const { return enabled && texture && gameObject().activeInHierarchy(); }

float ScreenImage::depth() const { return transform().position().z; }

void ScreenImage::OnAttach() { detail::RenderListAdd(this); }

namespace detail {

void RescaleScreenLayer(int oldWidth, int oldHeight, int newWidth, int newHeight) {
    const float rw = static_cast<float>(newWidth) / static_cast<float>(oldWidth);
    const float rh = static_cast<float>(newHeight) / static_cast<float>(oldHeight);
    const auto equal = [](int w, int h) {
        return std::min(static_cast<float>(w) / kReferenceScreenWidth, static_cast<float>(h) / kReferenceScreenHeight);
    };
    const float s = equal(newWidth, newHeight) / equal(oldWidth, oldHeight);
    for (ScreenImage* image : RenderList<ScreenImage>()) {
        if (image->fit == ScreenFit::None) continue;
        const float fx = image->fit == ScreenFit::Stretch ? rw : s;
        const float fy = image->fit == ScreenFit::Stretch ? rh : s;
        const Rect& r = image->pixelInset;
        image->pixelInset = {r.x * fx, r.y * fy, r.width * fx, r.height * fy};
    }
    for (ScreenText* text : RenderList<ScreenText>()) {
        if (text->fit == ScreenFit::None) continue;
        const float fx = text->fit == ScreenFit::Stretch ? rw : s;
        const float fy = text->fit == ScreenFit::Stretch ? rh : s;
        if (text->fontSize > 0) text->fontSize = std::max(1, static_cast<int>(std::lround(text->fontSize * fy)));
        text->pixelOffset = {text->pixelOffset.x * fx, text->pixelOffset.y * fy};
    }
}

}  // namespace detail
void ScreenImage::OnRemove() { detail::RenderListRemove(this); }

}  // namespace engine
