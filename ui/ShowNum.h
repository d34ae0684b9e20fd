#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

namespace engine {
class Texture;
class ScreenImage;
}  // namespace engine

// A number or short text drawn as a row of glyph images, laid out on the 800 x 480 reference
// screen and scaled to the real one. The row is drawn by a pool of ten glyph children.
class ShowNum : public engine::Behaviour {
public:
    enum class NumberAlignment { Left = 0, Middle = 1, Right = 2 };
    static constexpr int POOL_CAPTICY = 10;

    // Entries 0-9 the digits, 10 the punctuation picture, 11 "m"/"$", 12 "r".
    std::vector<std::shared_ptr<engine::Texture>> numberTextures;
    std::string showNum;
    engine::Rect pixelInset;           // the first digit, relative to the widget's screen point
    engine::Rect punctuatePixelInset;  // only width and height: a non-digit glyph
    std::vector<engine::Rect> specialPixelInset;
    std::string SpecialChar;           // character k takes the size of specialPixelInset[k]
    engine::Vector2 globalScale{1.0f, 1.0f};
    // The window's resize count globalScale was computed for; a later show after a resize
    // computes it again.
    int scaleGeneration = 0;
    // Scale by the smaller of the two screen factors on both axes, so the glyphs keep their shape
    // and the row its place on a panel whose images keep theirs.
    bool keepAspect = false;
    // Right rows end where a digit at the first glyph's rectangle ends, so a column of them keeps one
    // right edge whatever their last sign ("5705m" beside "6"); otherwise the last glyph starts there.
    bool rightEdgeAligned = false;
    float space = 0.0f;                // extra gap, Middle only
    bool isAddComma = false;           // not consulted
    NumberAlignment align = NumberAlignment::Left;  // not consulted: each call brings its own
    engine::Vector3 localPostion{0.0f, 0.0f, 0.0f};
    engine::Vector3 localScale{0.0f, 0.0f, 1.0f};
    std::string strNum;

    void show(const std::string& strNum, int z_layer, NumberAlignment align);
    void show(int num, int z_layer, NumberAlignment align);
    void show(int num, int z_layer, NumberAlignment align, int layer);
    // Takes the pictures off all glyphs; their rectangles stay.
    void Hide();

    // The texture entry of a character, or -1 for a character without a picture.
    static int GlyphEntry(char c);
    // The reference-pixel rectangle of character `index` of `s`, at row position `positionIndex`.
    engine::Rect getIndexPixelInset(std::string_view s, int index, int positionIndex, NumberAlignment align) const;
    engine::Rect getScaledPixelInset(const engine::Rect& reference) const;

    // Glyph i of the pool (0..9), or nullptr before creation or out of range.
    engine::GameObject* glyph(int i) const;
    engine::ScreenImage* glyphImage(int i) const;

protected:
    void Awake() override;

private:
    engine::Vector2 ScreenFactors() const;
    void numConvertToTextureShow(const std::string& s, int z_layer, NumberAlignment align);
    void InitPool();
    // Width and height of a character's glyph; false when its size entry is missing (blank glyph).
    bool GlyphSize(char c, float& width, float& height) const;
    bool warnedMissingSize_ = false;  // the first blank special character is logged, once

    std::vector<engine::Ref<engine::GameObject>> pool_;
};
