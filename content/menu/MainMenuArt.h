#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {
class GameObject;
class Texture;
}  // namespace engine
class MySingleTouchPointButton;
class ShowNum;

// Drawing and building helpers shared by the menu scene and the career screens.
namespace menuart {

// A line of text with a soft shadow on a transparent texture of `w` x `h` reference pixels.
std::shared_ptr<engine::Texture> TextTexture(std::string_view text, int w, int h, const engine::Color& top,
                                             const engine::Color& bottom);
// A rounded tile with a vertical gradient, an outline and an optional title, its middle at
// `titleAt` of the height and its letters `titleSize` of the height tall.
std::shared_ptr<engine::Texture> TileTexture(int w, int h, const engine::Color& top, const engine::Color& bottom,
                                             const engine::Color& outline, std::string_view title = {},
                                             float titleAt = 0.8f, float titleSize = 0.2f);
// A full-screen backdrop: a sky gradient over a road that runs to the horizon.
std::shared_ptr<engine::Texture> BackdropTexture(const engine::Color& skyTop, const engine::Color& skyBottom,
                                                 const engine::Color& ground);
// Laid over the 3D backdrop of the main screen: mostly clear, darker where the lettering needs it.
std::shared_ptr<engine::Texture> VeilTexture();

// A screen image of `w` x `h` reference pixels centred on (x, y) in screen fractions, depth `z`,
// stretched to the real screen when it is created.
engine::GameObject& Image(const std::string& name, engine::GameObject* parent, float x, float y, float z,
                          const std::string& texture, float w, float h);
// A menu button: an image of the texture `texture` (with its "_pressed" look) that sends
// "<name>OnClick" to `target`.
MySingleTouchPointButton& Button(const std::string& name, engine::GameObject* parent, float x, float y, float z,
                                 const std::string& texture, float w, float h, engine::GameObject& target);
// A number drawn with the gold digits; glyphs `glyph` reference pixels high.
ShowNum& Number(const std::string& name, engine::GameObject* parent, float x, float y, float z, float glyph);
// A full-screen dark overlay with a "LOADING" line.
engine::GameObject& LoadingOverlay(engine::GameObject* parent, float z);
// Adds the overlay's fade-out clip ("BkLoadingFade", 0.4 s) and makes it the default clip.
void AddFadeClip(engine::GameObject& overlay);

void RegisterArt();

}  // namespace menuart
