#pragma once
#include <memory>

namespace engine {
class Texture;
}

// Textures of the race overlays, drawn at start-up.
namespace overlayart {

// The tip banners' atlas: one row of kRowHeight texels per tip text, top row first.
inline constexpr int kAtlasWidth = 1024;
inline constexpr int kRowHeight = 128;
std::shared_ptr<engine::Texture> DrawTipsAtlas();
// A soft white ring for the touch animations.
std::shared_ptr<engine::Texture> DrawTouchRing();

}  // namespace overlayart
