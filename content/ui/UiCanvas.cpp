/*
 * Turns text and simple shapes into textures, with the drawing put off until the pixels are
 * wanted. A canvas only records its operations; ToTexture copies that recording into a lazy
 * texture, whose callback replays it in order on a Raster and writes out the bytes. Text arrives
 * as coverage masks, which can be measured without rendering, thickened by Dilate and stamped in a
 * gradient. Rows run bottom-up, so a gradient's top colour belongs to the highest y. Deferred and
 * Painted put off whole pictures in the same way.
 */
#include "content/ui/UiCanvas.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Debug.h"

namespace uicanvas {

using engine::Color;
using engine::Rect;

namespace {
// Finds the smallest box around the pixels that visibly show: the 0.02 threshold ignores alpha
// bytes up to 5 of 255. The corners start inverted, so a mask with nothing above the threshold
// leaves x1 at -1 and gets an empty box.
void FindInk(Mask& m) {
    int x0 = m.width, y0 = m.height, x1 = -1, y1 = -1;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.at(x, y) > 0.02f) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) m.ink = {0.0f, 0.0f, 0.0f, 0.0f};
    else m.ink = {float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
}

// Signed distance from a pixel centre to a rounded box (negative inside).
float RoundedBoxDistance(float px, float py, const Rect& r, float radius) {
    // A radius over half the shorter side would turn the inner half sizes negative; capped, the
    // box becomes a pill or a circle.
    radius = std::min(radius, std::min(r.width, r.height) * 0.5f);
    const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
    const float hx = r.width * 0.5f - radius, hy = r.height * 0.5f - radius;
    const float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // The root measures points beyond the inner box and the second term points within it, so at
    // least one of the two is zero. For a 10 x 10 box at the origin with radius 2, the point (9.5,
    // 5) has qx = 1.5 and qy = -3, giving 1.5 + 0 - 2 = -0.5.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}
}  // namespace

Mask TextMask(std::string_view font, std::string_view text, int pixelSize) {
    Mask m;
    auto f = engine::Font::Find(font);
    if (!f || text.empty()) return m;
    auto tex = f->RenderText(text, pixelSize, engine::TextAlignment::Left);
    if (!tex) return m;
    m.width = tex->width();
    m.height = tex->height();
    m.alpha.resize(static_cast<size_t>(m.width) * m.height);
    const auto& p = tex->pixels();
    for (size_t i = 0; i < m.alpha.size(); ++i) m.alpha[i] = p[i * 4 + 3] / 255.0f;
    FindInk(m);
    return m;
}

Size TextMaskSize(std::string_view font, std::string_view text, int pixelSize) {
    auto f = engine::Font::Find(font);
    if (!f || text.empty()) return {};
    // The block RenderText draws, as a texture sizes it (at least one pixel each way).
    const auto block = f->MeasureText(text, pixelSize);
    return {std::max(1, static_cast<int>(block.x)), std::max(1, static_cast<int>(block.y))};
}

namespace {
std::atomic<int> g_grown{0};
}  // namespace

int GrownMasks() { return g_grown.load(); }

// Grows each side by `radius` so that the pen, centred on a border pixel, stays inside the new
// mask; this is what lets the stamping below go without bounds checks.
Mask Dilate(const Mask& m, int radius) {
    ++g_grown;
    Mask out;
    out.width = m.width + 2 * radius;
    out.height = m.height + 2 * radius;
    out.alpha.assign(static_cast<size_t>(out.width) * out.height, 0.0f);
    struct Tap {
        int dx, dy;
        float weight;  // a soft rim at the pen's edge
    };
    std::vector<Tap> pen;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const float d = std::sqrt(float(dx * dx + dy * dy));
            // With radius 2 the tap (1, 1) weighs 1, (2, 0) weighs 0.5 and (2, 2), at distance
            // 2.83, is left out.
            if (d <= radius + 0.5f) pen.push_back({dx, dy, std::clamp(radius + 0.5f - d, 0.0f, 1.0f)});
        }
    // Each covered source pixel stamps the pen; most of a text mask is empty, so this is cheap.
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            const float a = m.alpha[static_cast<size_t>(y) * m.width + x];
            if (a <= 0.0f) continue;
            const int cx = x + radius, cy = y + radius;
            for (const Tap& t : pen) {
                float& o = out.alpha[static_cast<size_t>(cy + t.dy) * out.width + (cx + t.dx)];
                // Taking the maximum rather than the sum keeps overlapping stamps from exceeding
                // the source's coverage.
                o = std::max(o, a * t.weight);
            }
        }
    // Moving the text in by `radius` and growing it out by `radius` cancel, so x and y stay: ink
    // at 3, 10 wide, with radius 2 becomes ink at 3, 14 wide.
    out.ink = {m.ink.x, m.ink.y, m.ink.width + 2 * radius, m.ink.height + 2 * radius};
    return out;
}

namespace {
// The float RGBA pixels a recording is played into (rows bottom-up).
class Raster {
public:
    Raster(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, Color{1.0f, 1.0f, 1.0f, 0.0f}) {}
    void Blend(int x, int y, const Color& c, float coverage);
    void FillRoundedRect(const Rect& r, float radius, const Color& top, const Color& bottom);
    void StrokeRoundedRect(const Rect& r, float radius, float width, const Color& c);
    void DrawMask(const Mask& m, int x, int y, const Color& top, const Color& bottom);
    void Play(const Canvas::Op& op);
    void WriteBytes(std::vector<std::uint8_t>& bytes) const;

private:
    int w_;
    int h_;
    std::vector<Color> px_;
};

void Raster::Play(const Canvas::Op& op) {
    if (auto* d = std::get_if<Canvas::Dot>(&op)) Blend(d->x, d->y, d->c, d->coverage);
    else if (auto* f = std::get_if<Canvas::Fill>(&op)) FillRoundedRect(f->r, f->radius, f->top, f->bottom);
    else if (auto* k = std::get_if<Canvas::Stroke>(&op)) StrokeRoundedRect(k->r, k->radius, k->width, k->c);
    else if (auto* m = std::get_if<Canvas::Stamp>(&op)) DrawMask(*m->mask, m->x, m->y, m->top, m->bottom);
}

void Raster::Blend(int x, int y, const Color& c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float a = c.a * coverage;
    if (a <= 0.0f) return;
    if (a > 1.0f) a = 1.0f;
    Color& d = px_.data()[static_cast<size_t>(y) * w_ + x];
    // Source-over with colours not premultiplied, hence the division by the new alpha, which
    // cannot be zero as `a` is above zero here. Over a clear pixel `keep` is 0 and the new colour
    // lands unchanged, so the starting white does not mix in.
    const float keep = d.a * (1.0f - a);
    const float oa = a + keep;
    const float inv = 1.0f / oa;
    d.r = (c.r * a + d.r * keep) * inv;
    d.g = (c.g * a + d.g * keep) * inv;
    d.b = (c.b * a + d.b * keep) * inv;
    d.a = oa;
}

void Raster::FillRoundedRect(const Rect& r, float radius, const Color& top, const Color& bottom) {
    const float rad = std::min(radius, std::min(r.width, r.height) * 0.5f);
    for (int y = std::max(0, int(r.y) - 1); y < std::min(h_, int(r.yMax()) + 1); ++y) {
        const float t = r.height > 0.0f ? std::clamp((y + 0.5f - r.y) / r.height, 0.0f, 1.0f) : 0.0f;
        const Color c = Color::Lerp(bottom, top, t);
        const float py = y + 0.5f;
        // Rows clear of the corners and the top and bottom edges are covered fully between the sides.
        const bool middleRow = py >= r.y + rad && py <= r.yMax() - rad;
        for (int x = std::max(0, int(r.x) - 1); x < std::min(w_, int(r.xMax()) + 1); ++x) {
            const float px = x + 0.5f;
            // Pixel centres at least half a pixel inside have distance -0.5 or less, so full
            // coverage here equals what the slower path below would give.
            if ((middleRow && px >= r.x + 0.5f && px <= r.xMax() - 0.5f) ||
                (px >= r.x + rad && px <= r.xMax() - rad && py >= r.y + 0.5f && py <= r.yMax() - 0.5f)) {
                Blend(x, y, c, 1.0f);
                continue;
            }
            const float d = RoundedBoxDistance(px, py, r, radius);
            // Coverage falls from 1 to 0 over one pixel centred on the edge: a pixel centre right
            // on it gets 0.5.
            const float cov = 0.5f - d;
            if (cov > 0.0f) Blend(x, y, c, cov > 1.0f ? 1.0f : cov);
        }
    }
}

void Raster::StrokeRoundedRect(const Rect& r, float radius, float width, const Color& c) {
    for (int y = std::max(0, int(r.y) - 1); y < std::min(h_, int(r.yMax()) + 1); ++y)
        for (int x = std::max(0, int(r.x) - 1); x < std::min(w_, int(r.xMax()) + 1); ++x) {
            const float d = RoundedBoxDistance(x + 0.5f, y + 0.5f, r, radius);
            const float outer = std::clamp(0.5f - d, 0.0f, 1.0f);
            // The shape shrunk by `width` is taken away from the whole one, leaving a band inside
            // the edge: with width 2, distance -1 gives 1 - 0 and distance -3 gives 1 - 1.
            const float inner = std::clamp(0.5f - (d + width), 0.0f, 1.0f);
            Blend(x, y, c, outer - inner);
        }
}

void Raster::DrawMask(const Mask& m, int ox, int oy, const Color& top, const Color& bottom) {
    // The gradient spans the ink, not the mask's margins; the minimum of 1 avoids dividing by zero
    // when the ink is empty.
    const float y0 = m.ink.y, h = std::max(1.0f, m.ink.height);
    for (int y = 0; y < m.height; ++y) {
        const Color c = Color::Lerp(bottom, top, std::clamp((y + 0.5f - y0) / h, 0.0f, 1.0f));
        for (int x = 0; x < m.width; ++x) {
            const float a = m.at(x, y);
            if (a > 0.0f) Blend(ox + x, oy + y, c, a);
        }
    }
}

void Raster::WriteBytes(std::vector<std::uint8_t>& bytes) const {
    // Transparent pixels take the colour of their covered neighbours, so filtering at the edges
    // does not pull in a pale fringe.
    std::vector<Color> out = px_;
    // Reads come from the untouched pixels and writes go to the copy, so a borrowed colour spreads
    // one pixel only; its alpha stays 0.
    const Color* src = px_.data();
    Color* dst = out.data();
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            if (src[static_cast<size_t>(y) * w_ + x].a > 0.0f) continue;
            float r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                const int ny = y + dy;
                if (ny < 0 || ny >= h_) continue;
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    if (nx < 0 || nx >= w_) continue;
                    const Color& o = src[static_cast<size_t>(ny) * w_ + nx];
                    if (o.a <= 0.0f) continue;
                    r += o.r;
                    g += o.g;
                    b += o.b;
                    n += 1.0f;
                }
            }
            if (n > 0.0f) dst[static_cast<size_t>(y) * w_ + x] = {r / n, g / n, b / n, 0.0f};
        }
    // The buffer is filled without being resized, so it must already hold width * height * 4
    // bytes.
    std::uint8_t* p = bytes.data();
    auto byte = [](float v) { return static_cast<std::uint8_t>((v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v) * 255.0f + 0.5f); };
    for (size_t i = 0, n = out.size(); i < n; ++i) {
        const Color& c = dst[i];
        p[i * 4 + 0] = byte(c.r);
        p[i * 4 + 1] = byte(c.g);
        p[i * 4 + 2] = byte(c.b);
        p[i * 4 + 3] = byte(c.a);
    }
}

}  // namespace

std::shared_ptr<engine::Texture> Deferred(int width, int height, std::function<std::shared_ptr<engine::Texture>()> make) {
    width = std::max(1, width);
    height = std::max(1, height);
    auto tex = engine::Texture::Lazy(width, height, [make = std::move(make), width, height](std::vector<std::uint8_t>& bytes) {
        const auto made = make();
        // A picture of another size is refused, because the texture's size was fixed when it was
        // created; a null result is treated the same.
        if (made && made->width() == width && made->height() == height) bytes = made->pixels();
        else engine::Debug::LogWarning("[ui] a deferred texture came out of another size; left clear");
    });
    tex->wrapMode = engine::TextureWrapMode::Clamp;
    return tex;
}

std::shared_ptr<engine::Texture> Painted(int width, int height, std::function<void(engine::Texture&)> paint) {
    auto draw = [width, height, paint = std::move(paint)](std::vector<std::uint8_t>& bytes) {
        engine::Texture tex(width, height, Color::clear);
        // Can run long after Painted returns, so whatever `paint` refers to must still be alive
        // then.
        paint(tex);
        bytes = tex.pixels();
    };
    return engine::Texture::Lazy(width, height, std::move(draw));
}

Canvas::Canvas(int width, int height)
    : w_(std::max(1, width)), h_(std::max(1, height)), ops_(std::make_shared<std::vector<Op>>()) {}

void Canvas::Blend(int x, int y, const Color& c, float coverage) {
    // Dots that could not show are dropped here, before they take room in the recording.
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || c.a * coverage <= 0.0f) return;
    ops_->push_back(Dot{x, y, c, coverage});
}

void Canvas::FillRoundedRect(const Rect& r, float radius, const Color& top, const Color& bottom) {
    ops_->push_back(Fill{r, radius, top, bottom});
}

void Canvas::StrokeRoundedRect(const Rect& r, float radius, float width, const Color& c) {
    ops_->push_back(Stroke{r, radius, width, c});
}

void Canvas::DrawMask(const Mask& m, int x, int y, const Color& top, const Color& bottom) {
    if (m.width <= 0 || m.height <= 0) return;
    // The mask is copied, so the caller may change or drop it afterwards; copying the recording
    // then copies only the pointer.
    ops_->push_back(Stamp{std::make_shared<const Mask>(m), x, y, top, bottom});
}

std::shared_ptr<engine::Texture> Canvas::ToTexture() const {
    // The recording is shared, so drawing more on this canvas later does not change the texture.
    auto ops = std::make_shared<const std::vector<Op>>(*ops_);
    // Captures the size and the recording but not the canvas, which may be gone when the texture
    // is painted. Order matters, as later operations blend over earlier ones.
    auto tex = engine::Texture::Lazy(w_, h_, [ops, w = w_, h = h_](std::vector<std::uint8_t>& bytes) {
        Raster raster(w, h);
        for (const Op& op : *ops) raster.Play(op);
        raster.WriteBytes(bytes);
    });
    tex->wrapMode = engine::TextureWrapMode::Clamp;
    return tex;
}

}  // namespace uicanvas
