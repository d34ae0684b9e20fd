#include "engine/render/ScreenImage.h"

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
void ScreenImage::OnRemove() { detail::RenderListRemove(this); }

}  // namespace engine
