/*
 * Measures and rasterises a text on demand and places its block on the screen. The rect and the
 * texture both go through Refresh, which redoes the work when text, font, size, alignment or line
 * spacing differ from the cached ones. Position, offset, anchor and colour are no part of the
 * cache, so moving or tinting a text costs no new raster.
 */
#include "engine/render/ScreenText.h"

#include "engine/object/GameObject.h"
#include "engine/render/RenderRegistry.h"
#include "engine/runtime/Application.h"

namespace engine {

const ScreenText::Cache& ScreenText::Refresh() const {
    const int size = effectiveFontSize();
    // The cached size starts at -1 while the effective size is at least 1, so the first call
    // cannot match.
    if (cache_.size == size && cache_.text == text && cache_.font == font && cache_.alignment == alignment &&
        cache_.lineSpacing == lineSpacing)
        return cache_;
    cache_.text = text;
    cache_.font = font;
    cache_.size = size;
    cache_.alignment = alignment;
    cache_.lineSpacing = lineSpacing;
    // Cleared first, so that a font not found or an empty text does not leave the old picture
    // behind.
    cache_.texture.reset();
    cache_.blockSize = {0.0f, 0.0f};
    if (auto f = Font::Find(font)) {
        cache_.blockSize = f->MeasureText(text, size, lineSpacing);
        if (!text.empty()) cache_.texture = f->RenderText(text, size, alignment, lineSpacing);
    }
    return cache_;
}

Rect ScreenText::GetScreenRect() const {
    const Cache& c = Refresh();
    const Vector3 p = transform().position();
    float px = p.x * static_cast<float>(Screen::width()) + pixelOffset.x;
    float py = p.y * static_cast<float>(Screen::height()) + pixelOffset.y;
    const int a = static_cast<int>(anchor);
    // LowerCenter is 7, giving column 1 and row 2: the block moves left by half its width and its
    // bottom edge sits on the point. In row 0 it moves down by its full height.
    const int col = a % 3, row = a / 3;  // row 0 upper, 2 lower
    Rect r;
    r.width = c.blockSize.x;
    r.height = c.blockSize.y;
    r.x = px - r.width * 0.5f * static_cast<float>(col);
    r.y = py - r.height * (1.0f - 0.5f * static_cast<float>(row));
    return r;
}

bool ScreenText::HitTest(const Vector2& screenPoint) const { return GetScreenRect().Contains(screenPoint); }

std::shared_ptr<Texture> ScreenText::texture() const { return Refresh().texture; }

bool ScreenText::isDrawn() const { return enabled && !text.empty() && gameObject().activeInHierarchy(); }

float ScreenText::depth() const { return transform().position().z; }

void ScreenText::OnAttach() { detail::RenderListAdd(this); }
void ScreenText::OnRemove() { detail::RenderListRemove(this); }

}  // namespace engine
