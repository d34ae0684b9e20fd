#pragma once
#include "engine/render/ScreenImage.h"
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/object/Component.h"
#include "engine/render/Font.h"

namespace engine {

/// Which point of the text block sits on the text's screen point.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// Text in screen space, drawn in the screen layer with the images. Its screen point is the
/// object's position (x, y as fractions of the screen from the bottom-left) plus `pixelOffset`;
/// its z orders it among the screen images (higher in front).
class ScreenText final : public Component {
public:
    std::string text;
    /// A DejaVu font by name; an unknown one falls back to the default with a log line.
    std::string font{Font::kDefaultName};
    /// Pixel height of a line; 0 or less uses 16.
    int fontSize = 0;
    /// Set by whoever sized the font and offset for the screen, so a resize sizes them again
    /// (Stretch: the font by the height ratio).
    ScreenFit fit = ScreenFit::None;
    /// Drawn as is (no doubling, unlike screen images).
    Color color = Color::white;
    Vector2 pixelOffset{0.0f, 0.0f};
    TextAnchor anchor = TextAnchor::UpperLeft;
    /// How lines of different width line up inside the block.
    TextAlignment alignment = TextAlignment::Left;
    float lineSpacing = 1.0f;
    bool enabled = true;

    /// The block the text covers in screen pixels (origin bottom-left).
    Rect GetScreenRect() const;
    bool HitTest(const Vector2& screenPoint) const;
    /// The text rasterised in white (alpha is coverage), redone when text, font or size change; nullptr when empty.
    std::shared_ptr<Texture> texture() const;
    /// Drawn this frame: enabled, on an active object, with some text.
    bool isDrawn() const;
    /// The screen-layer depth: the object's world z.
    float depth() const;
    int effectiveFontSize() const { return fontSize > 0 ? fontSize : 16; }

protected:
    void OnAttach() override;
    void OnRemove() override;

private:
    struct Cache {
        std::string text, font;
        int size = -1;
        TextAlignment alignment = TextAlignment::Left;
        float lineSpacing = 1.0f;
        std::shared_ptr<Texture> texture;
        Vector2 blockSize{0.0f};
    };
    const Cache& Refresh() const;
    mutable Cache cache_;
};

}  // namespace engine
