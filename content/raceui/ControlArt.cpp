#include "content/raceui/ControlArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/ui/UiCanvas.h"
#include "core/Angles.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

using engine::Color;
using engine::Vector2;

namespace controlart {
namespace {

// Shapes are measured in the unit square (v up, as texture rows run) by signed distance, negative
// inside; `pixel` is one texel in those units, so an edge blends over one texel.
float Coverage(float distance, float pixel) { return std::clamp(0.5f - distance / pixel, 0.0f, 1.0f); }

float Circle(Vector2 p, Vector2 c, float r) { return glm::length(p - c) - r; }

float RoundBox(Vector2 p, Vector2 c, Vector2 half, float radius) {
    const Vector2 q = glm::abs(p - c) - half + Vector2(radius);
    return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(Vector2 p, Vector2 a, Vector2 b, float halfWidth) {
    const Vector2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - a - ab * t) - halfWidth;
}

// A flame standing on a round base of radius r at c, its tip `height` above c.
float Flame(Vector2 p, Vector2 c, float r, float height) {
    const Vector2 q = p - c;
    if (q.y <= 0.0f) return Circle(p, c, r);
    if (q.y >= height) return glm::length(q - Vector2(0.0f, height));
    const float u = q.y / height;
    // Flanks curving in to the tip, a little fuller low down.
    return std::fabs(q.x) - r * std::pow(1.0f - u, 1.4f) * (1.0f + 0.25f * std::sin(u * 3.14159f));
}

// Straight-alpha "over".
void Over(Color& dst, const Color& src, float coverage) {
    const float a = src.a * coverage;
    if (a <= 0.0f) return;
    const float out = a + dst.a * (1.0f - a);
    auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1.0f - a)) / out; };
    dst = Color(mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), out);
}

Color Scaled(const Color& c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

const char* Label(Pedal pedal) {
    switch (pedal) {
        case Pedal::Brake: return "BRAKE";
        case Pedal::Accelerator: return "GAS";
        case Pedal::Nitro: return "NITRO";
    }
    return "";
}

Color BodyColour(Pedal pedal) {
    switch (pedal) {
        case Pedal::Brake: return Color(0.86f, 0.17f, 0.15f, 1.0f);
        case Pedal::Accelerator: return Color(0.16f, 0.70f, 0.24f, 1.0f);
        case Pedal::Nitro: return Color(0.16f, 0.40f, 0.95f, 1.0f);
    }
    return Color::white;
}

// The symbol in white over the disc, as coverage at p.
void DrawSymbol(Color& c, Pedal pedal, Vector2 p, float px, const Color& body) {
    const Color white(0.98f, 0.98f, 0.98f, 0.97f);
    switch (pedal) {
        case Pedal::Brake: {
            // A wide pedal with grooves across it.
            Over(c, white, Coverage(RoundBox(p, {0.5f, 0.59f}, {0.25f, 0.13f}, 0.05f), px));
            for (float y : {0.54f, 0.59f, 0.64f}) Over(c, body, Coverage(Segment(p, {0.31f, y}, {0.69f, y}, 0.011f), px));
            break;
        }
        case Pedal::Accelerator: {
            // A tall pedal with grooves, and an arrow ahead of it.
            Over(c, white, Coverage(RoundBox(p, {0.5f, 0.53f}, {0.11f, 0.17f}, 0.045f), px));
            for (float y : {0.44f, 0.50f, 0.56f, 0.62f}) Over(c, body, Coverage(Segment(p, {0.43f, y}, {0.57f, y}, 0.01f), px));
            const float arrow = std::min(Segment(p, {0.41f, 0.76f}, {0.5f, 0.84f}, 0.022f),
                                         Segment(p, {0.5f, 0.84f}, {0.59f, 0.76f}, 0.022f));
            Over(c, white, Coverage(arrow, px));
            break;
        }
        case Pedal::Nitro: {
            // A fire of three tongues, orange without and pale at its heart.
            const float fire = std::min({Flame(p, {0.5f, 0.45f}, 0.14f, 0.42f), Flame(p, {0.39f, 0.44f}, 0.085f, 0.25f),
                                         Flame(p, {0.61f, 0.44f}, 0.085f, 0.25f)});
            Over(c, Color(1.0f, 0.62f, 0.15f, 0.98f), Coverage(fire, px));
            Over(c, Color(1.0f, 0.95f, 0.6f, 1.0f), Coverage(Flame(p, {0.5f, 0.42f}, 0.075f, 0.22f), px));
            break;
        }
    }
}

}  // namespace

std::shared_ptr<engine::Texture> PedalTexture(Pedal pedal, bool pressed, int size) {
    auto texture = uicanvas::Painted(size, size, [pedal, pressed, size](engine::Texture& t) {
        const float px = 1.0f / static_cast<float>(size);
        const Color body = pressed ? Scaled(BodyColour(pedal), 1.25f) : BodyColour(pedal);
        const float alpha = pressed ? 0.92f : 0.78f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const Vector2 p((x + 0.5f) * px, (y + 0.5f) * px);
                Color c = Color::clear;
                // A dark rim, so the button reads over snow and sky; then the body, lighter at the top.
                Over(c, Color(0.04f, 0.05f, 0.08f, 0.85f), Coverage(Circle(p, {0.5f, 0.5f}, 0.49f), px));
                const Color shaded = Scaled(body, 0.75f + 0.4f * p.y);
                Over(c, Color(shaded.r, shaded.g, shaded.b, alpha), Coverage(Circle(p, {0.5f, 0.5f}, 0.455f), px));
                if (pressed) Over(c, Color(1, 1, 1, 0.95f), Coverage(std::fabs(Circle(p, {0.5f, 0.5f}, 0.44f)) - 0.015f, px));
                DrawSymbol(c, pedal, p, px, Scaled(body, 0.8f));
                t.SetPixel(x, y, c);
            }
        if (auto font = engine::Font::Find("DejaVuSans-Bold")) {
            const std::string label = Label(pedal);
            const int height = size * 15 / 100;
            const float w = font->MeasureWidth(label, height);
            font->DrawText(t, label, height, (size - w) * 0.5f, size * 0.17f, Color(1.0f, 1.0f, 1.0f, 0.97f));
        }
    });
    // Its smaller pictures keep the edges smooth in a small window.
    texture->filterMode = engine::FilterMode::Trilinear;
    return texture;
}

std::shared_ptr<engine::Texture> WheelTexture(int size) {
    auto texture = uicanvas::Painted(size, size, [size](engine::Texture& t) {
        const float px = 1.0f / static_cast<float>(size);
        const Vector2 centre(0.5f, 0.5f);
        const Color rim(0.78f, 0.78f, 0.82f, 0.8f), mark(1.0f, 0.55f, 0.1f, 0.95f), edge(0.04f, 0.05f, 0.08f, 0.6f);
        const float inner = 0.39f, outer = 0.485f;
        const Vector2 spokes[] = {{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}};
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const Vector2 p((x + 0.5f) * px, (y + 0.5f) * px);
                const float r = glm::length(p - centre);
                const float band = std::max(inner - r, r - outer);
                float shape = std::min(band, r - 0.095f);  // the rim and the hub
                for (const Vector2& d : spokes) shape = std::min(shape, Segment(p, centre, centre + d * inner, 0.04f));
                Color c = Color::clear;
                // A dark edge all round, then the light metal, the mark on the rim at the top.
                Over(c, edge, Coverage(shape - 0.012f, px));
                const float angle = std::atan2(p.x - centre.x, p.y - centre.y) * kRadToDeg;  // 0 straight up
                Over(c, std::fabs(angle) < 12.0f && r > inner - 0.01f ? mark : rim, Coverage(shape, px));
                t.SetPixel(x, y, c);
            }
    });
    texture->filterMode = engine::FilterMode::Trilinear;
    return texture;
}

}  // namespace controlart
