#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Texture;
struct Color;
}

// Draws and registers the interface textures: digit glyph sets, labelled buttons in their normal
// and pressed looks, and panels.
void RegisterUiContent();

class ShowNum;

namespace UiContent {

// Glyph sets, each registered as "<set>_0" .. "<set>_9" and "<set>_colon", "_slash", "_comma",
// "_dot", "_minus", "_percent", "_k", "_m", "_dollar", "_r".
inline constexpr std::string_view kDigitSets[] = {"DigitsWhite", "DigitsGold", "DigitsDark"};
// Pixel size of a glyph texture's cell height; digits are kDigitCellWidth wide (about 2:3, like the
// 16 x 24 reference digit rectangles).
inline constexpr int kGlyphCellHeight = 64;
inline constexpr int kDigitCellWidth = 44;

// The registered name of a glyph of a set ("DigitsGold", ':' -> "DigitsGold_colon"); "" for a
// character no set draws.
std::string GlyphName(std::string_view set, char c);
// The 13 textures a glyph-row widget takes: digits 0-9, then `punctuation` for entry 10, `entry11`
// ('$' or 'm') for entry 11 and "r" for entry 12. Missing textures stay empty.
std::vector<std::shared_ptr<engine::Texture>> DigitTextures(std::string_view set, char punctuation = ':',
                                                            char entry11 = '$');

// Gives a digit row's signs (entry 11, the "$" or "m" named `entry11`, and entry 12, "r") their
// pictures' proportions at a glyph height of `glyphHeight`: squeezed to a punctuation mark's width
// they are unreadable. Call after setting the row's digit textures.
void KeepSignProportions(ShowNum& row, char entry11, float glyphHeight);

enum class ButtonStyle { Blue, Orange, Green, Grey, Red };
// Texture pixels per reference pixel of buttons and panels, so they stay sharp on larger windows.
inline constexpr int kTexelsPerReferencePixel = 2;
// Draws a labelled button of a reference size and registers it as `name` and `name` + "_pressed".
void MakeButton(const std::string& name, std::string_view label, int referenceWidth, int referenceHeight,
                ButtonStyle style);
// Draws a dark translucent panel (with a title band when `title` is not empty) and registers it.
void MakePanel(const std::string& name, int referenceWidth, int referenceHeight, std::string_view title = {});
// A line of text with a drop shadow, centred on a transparent texture of a reference size; text
// too wide for it is set smaller. `top` and `bottom` shade the letters.
std::shared_ptr<engine::Texture> LabelTexture(std::string_view text, int referenceWidth, int referenceHeight,
                                              const engine::Color& top, const engine::Color& bottom);

}  // namespace UiContent
