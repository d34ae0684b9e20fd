/*
 * Computes the effect pictures pixel by pixel from distance formulas, with no image files
 * involved. Each function hands Painted a size and a painting function, which runs later, when the
 * pixels are first read; the lambdas therefore capture their arguments by value, and capturing by
 * reference would leave them dangling. Most shapes follow one pattern: pixel coordinates are
 * normalised, and Smooth turns the distance to an edge into alpha.
 */
#include "content/effects/EffectTextures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/ui/UiCanvas.h"
#include "engine/render/Font.h"

using engine::Color;

namespace effecttextures {
namespace {
// Smoothstep: clamps to 0..1 and eases both ends, so callers may pass values outside the range.
// For example 0.25 gives 0.0625 * 2.5 = 0.156.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

using uicanvas::Painted;

std::shared_ptr<engine::Texture> SoftDot(int size, const Color& color, float hardness) {
    return Painted(size, size, [=](engine::Texture& tex) {
        // The centre lies between pixels for even sizes. For size 32 it is 15.5 and the radius
        // below is 16, so the middle of each side is at about 0.97 and the corners, beyond 1, are
        // fully clear.
        const float c = (size - 1) * 0.5f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / (c + 0.5f);
                // The lower bound of 0.05 avoids a division by zero at hardness 1 and keeps a thin
                // soft rim. At hardness 0.55 the alpha is full up to d = 0.55.
                const float a = Smooth((1.0f - d) / std::max(0.05f, 1.0f - hardness));
                tex.SetPixel(x, y, Color(color.r, color.g, color.b, color.a * a));
            }
    });
}

std::shared_ptr<engine::Texture> Sparkle(int size, const Color& color) {
    return Painted(size, size, [=](engine::Texture& tex) {
        const float c = (size - 1) * 0.5f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float dx = std::fabs(x - c) / (c + 0.5f), dy = std::fabs(y - c) / (c + 0.5f);
                const float d = std::sqrt(dx * dx + dy * dy);
                // A soft glow with four thin rays along the axes.
                const float glow = Smooth((0.55f - d) / 0.55f);
                // Each product is one thin line through the centre that also fades along its
                // length; at size 64 its half width is 0.07 * 32, about 2.2 pixels. The larger of
                // the two is taken so the crossing does not add up.
                const float rays = std::max(Smooth(1.0f - dy / 0.07f) * Smooth(1.0f - dx), Smooth(1.0f - dx / 0.07f) * Smooth(1.0f - dy));
                // Glow and rays together can exceed 1 near the centre, hence the clamp.
                const float a = std::clamp(glow * 0.85f + rays, 0.0f, 1.0f);
                // White at the heart, the colour outwards.
                const float white = Smooth((0.25f - d) / 0.25f);
                tex.SetPixel(x, y, Color(color.r + (1 - color.r) * white, color.g + (1 - color.g) * white,
                                         color.b + (1 - color.b) * white, color.a * a));
            }
    });
}

std::shared_ptr<engine::Texture> FlameAtlas(int frameSize) {
    const int n = frameSize;
    auto atlas = Painted(2 * n, 2 * n, [=](engine::Texture& tex) {
        const Color core(0.75f, 0.85f, 1.0f, 1.0f), mid(1.0f, 0.75f, 0.25f, 1.0f), tip(0.9f, 0.25f, 0.05f, 1.0f);
        for (int frame = 0; frame < 4; ++frame) {
            // Frames 0 and 1 fill the row at y = 0, frames 2 and 3 the row above it.
            const int ox = (frame % 2) * n, oy = (frame / 2) * n;
            // The lengths are 0.82, 0.88, 0.94 and 1.0 of the frame height.
            const float flicker = 0.82f + 0.06f * frame;  // each frame a little longer
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) {
                    // u across the flame, v along it from the nozzle (v = 0) to the tip.
                    const float u = (x + 0.5f) / n * 2.0f - 1.0f;
                    const float v = (y + 0.5f) / n;
                    const float wobble = 0.08f * std::sin(v * 9.0f + frame * 1.7f);
                    // The flame narrows linearly to its tip at v = flicker. The added 0.001 keeps
                    // the division below defined past the tip, where the width is 0.
                    const float halfWidth = std::max(0.0f, 0.55f * (1.0f - v / flicker)) + 0.001f;
                    const float across = std::fabs(u - wobble) / halfWidth;
                    // The second factor fades the last 0.35 before the tip; in frame 0 that starts
                    // at v = 0.47.
                    const float a = Smooth(1.0f - across) * Smooth((flicker - v) / 0.35f);
                    // Both ramps meet at `mid` for v = 0.3, so no colour step shows.
                    const Color c = v < 0.3f ? Color::Lerp(core, mid, v / 0.3f) : Color::Lerp(mid, tip, (v - 0.3f) / 0.7f);
                    tex.SetPixel(ox + x, oy + y, Color(c.r, c.g, c.b, a));
                }
        }
    });
    // With repeat, texture offsets of 1 and more come round to the same frames.
    atlas->wrapMode = engine::TextureWrapMode::Repeat;
    return atlas;
}

std::shared_ptr<engine::Texture> TrailBand(int width, int height, const Color& color) {
    return Painted(width, height, [=](engine::Texture& tex) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const float v = (y + 0.5f) / height * 2.0f - 1.0f;
                const float u = (x + 0.5f) / width;
                // Along u the alpha drops to about 0.4 of its value at the far end; the trail's
                // own colours fade it further.
                const float a = Smooth(1.0f - std::fabs(v)) * (1.0f - 0.6f * u);
                const float white = Smooth(1.0f - std::fabs(v) * 2.5f);
                tex.SetPixel(x, y, Color(color.r + (1 - color.r) * white, color.g + (1 - color.g) * white,
                                          color.b + (1 - color.b) * white, a));
            }
    });
}

std::shared_ptr<engine::Texture> ShadowBlob(int width, int height) {
    return Painted(width, height, [=](engine::Texture& tex) {
        const float cx = (width - 1) * 0.5f, cy = (height - 1) * 0.5f;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Each axis is normalised by its own half size, which turns the circle into an
                // ellipse filling a picture of any proportions.
                const float dx = (x - cx) / (cx + 0.5f), dy = (y - cy) / (cy + 0.5f);
                const float d = std::sqrt(dx * dx + dy * dy);
                // The alpha peaks at 0.6 and holds that up to d = 0.55, so the road still shows
                // through.
                tex.SetPixel(x, y, Color(0.0f, 0.0f, 0.0f, 0.6f * Smooth((1.0f - d) / 0.45f)));
            }
    });
}

std::shared_ptr<engine::Texture> RankPlate(int size, const std::string& label) {
    return Painted(size, size, [=](engine::Texture& tex) {
        // At size 128 the corner radius is 25.6, leaving an inner square that reaches 38.4 from
        // the centre.
        const float r = size * 0.2f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Distance outside the inner square of the rounded corners.
                const float qx = std::max(0.0f, std::fabs(x + 0.5f - size * 0.5f) - (size * 0.5f - r));
                const float qy = std::max(0.0f, std::fabs(y + 0.5f - size * 0.5f) - (size * 0.5f - r));
                const float d = std::sqrt(qx * qx + qy * qy);
                // The clamp spreads the edge over one pixel, which smooths the corners.
                const float a = std::clamp(r - d, 0.0f, 1.0f);
                tex.SetPixel(x, y, Color(0.08f, 0.10f, 0.16f, 0.8f * a));
            }
        // Without the font the plate is still painted, just with no label on it.
        auto font = engine::Font::Find("DejaVuSans-Bold");
        if (font) {
            const int px = size * 3 / 4;
            // The measured width centres the label, so labels of other widths stay in the middle
            // too.
            const float w = font->MeasureWidth(label, px);
            font->DrawText(tex, label, px, (size - w) * 0.5f, size * 0.14f, Color(1.0f, 0.92f, 0.4f, 1.0f));
        }
    });
}

}  // namespace effecttextures
