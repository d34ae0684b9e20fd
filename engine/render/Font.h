#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

/// A TrueType font rasterised with stb_truetype. Fonts are found by name among the DejaVu fonts
/// ("DejaVuSans", "DejaVuSans-Bold", "DejaVuSansMono", ...).
class Font {
public:
    ~Font();
    /// The font of that name, loaded once; an unknown name logs one line and gives the default font.
    static std::shared_ptr<Font> Find(std::string_view name);
    /// The font every text uses unless told otherwise.
    static constexpr std::string_view kDefaultName = "DejaVuSans";
    /// The folder the fonts are read from.
    static std::string fontDirectory;

    const std::string& name() const { return name_; }
    /// Distance between baselines at a pixel size.
    float LineHeight(int pixelSize) const;
    /// The advance width of one line of text.
    float MeasureWidth(std::string_view line, int pixelSize) const;
    /// Width and height of the block that RenderText draws (lines split at '\n').
    Vector2 MeasureText(std::string_view text, int pixelSize, float lineSpacing = 1.0f) const;
    /// The text in white with coverage as alpha, lines aligned inside the block; tint it when drawing.
    std::shared_ptr<Texture> RenderText(std::string_view text, int pixelSize, TextAlignment alignment,
                                        float lineSpacing = 1.0f) const;
    /// Draws the text into an existing texture with its baseline-box's bottom-left at (x, y), blending `color`.
    void DrawText(Texture& target, std::string_view text, int pixelSize, float x, float y, const Color& color) const;

private:
    struct Impl;
    explicit Font(std::string name, std::vector<unsigned char> data);
    std::string name_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
