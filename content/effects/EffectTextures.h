#pragma once
#include <memory>

#include "engine/render/Texture.h"

// The effect pictures, each drawn when its pixels are first read.
namespace effecttextures {
// A soft round dot of `color`, alpha falling off to the rim.
std::shared_ptr<engine::Texture> SoftDot(int size, const engine::Color& color, float hardness);
// A glow with four thin rays, white at the heart: the burst where a pickup was taken.
std::shared_ptr<engine::Texture> Sparkle(int size, const engine::Color& color);
// Four flame frames in a 2 x 2 atlas (each frame a quarter), blue-white core to orange tips.
std::shared_ptr<engine::Texture> FlameAtlas(int frameSize);
// A band across v: bright in the middle, fading to both edges and along u.
std::shared_ptr<engine::Texture> TrailBand(int width, int height, const engine::Color& color);
// A dark blurred ellipse for under a car.
std::shared_ptr<engine::Texture> ShadowBlob(int width, int height);
// A rank plate: a dark round-cornered square with `label` drawn in white.
std::shared_ptr<engine::Texture> RankPlate(int size, const std::string& label);
}  // namespace effecttextures
