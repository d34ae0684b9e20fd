#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {
class Texture;
}

// Drawing helpers for the interface textures made at start-up: coverage masks of text, and a float
// RGBA canvas (rows bottom-up, like textures) with anti-aliased rounded boxes and gradient fills.
namespace uicanvas {

// Coverage 0..1 per pixel, rows bottom-up; `ink` is the box of the covered pixels.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<float> alpha;
    engine::Rect ink;
    float at(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : alpha[static_cast<size_t>(y) * width + x];
    }
};

// The text in one line at a pixel size; an empty mask when the font is missing.
Mask TextMask(std::string_view font, std::string_view text, int pixelSize);
// The width and height TextMask gives that text, from the font's metrics alone (nothing drawn).
struct Size {
    int width = 0;
    int height = 0;
};
Size TextMaskSize(std::string_view font, std::string_view text, int pixelSize);
// Grows the covered area by `radius` pixels (a round pen), for outlines and shadows.
Mask Dilate(const Mask& m, int radius);
// How many masks Dilate has grown in this run: start-up content grows none, it draws outlines
// only when a texture's pixels are read.
int GrownMasks();

// A texture of known size that `make` draws the first time its pixels are read (clamped at the
// edges, as canvas textures are). `make` must not depend on anything that may be gone by then.
std::shared_ptr<engine::Texture> Deferred(int width, int height, std::function<std::shared_ptr<engine::Texture>()> make);

// A clear texture of known size that `paint` draws on the first time its pixels are read; the
// wrap and filter modes are the texture defaults (set them on the result).
std::shared_ptr<engine::Texture> Painted(int width, int height, std::function<void(engine::Texture&)> paint);

// Records what is drawn; the pixels are made only when the texture's pixels are first read.
class Canvas {
public:
    Canvas(int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }

    // Straight-alpha "over" of one colour with extra coverage.
    void Blend(int x, int y, const engine::Color& c, float coverage);
    // A rounded box filled with a vertical gradient (top colour at the top edge).
    void FillRoundedRect(const engine::Rect& r, float radius, const engine::Color& top, const engine::Color& bottom);
    // A line of `width` pixels along the inside of a rounded box.
    void StrokeRoundedRect(const engine::Rect& r, float radius, float width, const engine::Color& c);
    // A mask placed with its bottom-left at (x, y), filled with a vertical gradient over its ink.
    void DrawMask(const Mask& m, int x, int y, const engine::Color& top, const engine::Color& bottom);
    std::shared_ptr<engine::Texture> ToTexture() const;

    struct Dot {
        int x, y;
        engine::Color c;
        float coverage;
    };
    struct Fill {
        engine::Rect r;
        float radius;
        engine::Color top, bottom;
    };
    struct Stroke {
        engine::Rect r;
        float radius, width;
        engine::Color c;
    };
    struct Stamp {
        std::shared_ptr<const Mask> mask;
        int x, y;
        engine::Color top, bottom;
    };
    using Op = std::variant<Dot, Fill, Stroke, Stamp>;

private:
    int w_;
    int h_;
    std::shared_ptr<std::vector<Op>> ops_;
};

}  // namespace uicanvas
