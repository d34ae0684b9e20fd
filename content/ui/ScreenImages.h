#pragma once
#include <memory>
#include <string>

#include "core/GameIdentity.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"

namespace engine {
class GameObject;
class Texture;
}  // namespace engine

// The one way content makes a screen image: placed at a fraction of its parent's screen point,
// sized in 800 x 480 reference pixels and adapted to the real screen by the behaviour of its fit.
namespace screenimages {

enum class Fit {
    Stretch,     // x and width by W / 800, y and height by H / 480
    EqualRatio,  // both by the smaller of the two, keeping the aspect
};

inline constexpr float kReferenceWidth = kReferenceScreenWidth;
inline constexpr float kReferenceHeight = kReferenceScreenHeight;

// A rectangle of w x h reference pixels centred on the image's point.
engine::Rect Centred(float w, float h);
// A font size in reference pixels on the real screen (by its height, or for EqualRatio by the
// smaller of the two factors), at least 8 pixels.
int FontSize(int referenceSize, Fit fit = Fit::Stretch);
// A point of the reference screen as fractions of the screen (the image's local x, y).
engine::Vector2 Fraction(float referenceX, float referenceY);

// An image object under `parent` (none for a root) at local (x, y) = `place`.x/.y, depth
// `place`.z, zero scale so the picture is the pixel rectangle alone.
engine::GameObject& Image(const std::string& name, engine::GameObject* parent, const engine::Vector3& place,
                          std::shared_ptr<engine::Texture> texture, const engine::Rect& reference,
                          Fit fit = Fit::Stretch);
// The same with a centred rectangle of w x h reference pixels.
engine::GameObject& Centred(const std::string& name, engine::GameObject* parent, const engine::Vector3& place,
                            std::shared_ptr<engine::Texture> texture, float w, float h, Fit fit = Fit::Stretch);

// The same under a parent, placed at (x, y) fractions and `depth`.
engine::GameObject& Image(const std::string& name, engine::GameObject& parent, float x, float y, float depth,
                          std::shared_ptr<engine::Texture> texture, const engine::Rect& reference,
                          Fit fit = Fit::Stretch);
engine::GameObject& Centred(const std::string& name, engine::GameObject& parent, float x, float y, float depth,
                            std::shared_ptr<engine::Texture> texture, float w, float h, Fit fit = Fit::Stretch);

// A part of a panel that keeps its shape in a window of any proportions: at (x, y) fractions of the
// reference screen from the parent's point, the offset carried in the pixel rectangle so that the
// equal-ratio fit scales place and size alike.
engine::GameObject& PanelPart(const std::string& name, engine::GameObject& parent, float x, float y, float depth,
                              std::shared_ptr<engine::Texture> texture, const engine::Rect& reference);

}  // namespace screenimages
