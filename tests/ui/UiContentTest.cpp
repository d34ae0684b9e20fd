/*
 * Checks the textures that RegisterUiContent puts into Textures by looking them up by name and
 * reading their pixels back. The fixture registers them once for the whole suite, so the tests
 * share one registry, and the button test adds its own entries to it. Glyph checks go through
 * InkOf, which reduces a picture to the box of its covered pixels. Buttons and panels are judged
 * by alpha and brightness at chosen points, or summed over the face.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/UiContent.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {
// The box of pixels with some coverage.
struct Ink {
    // The box starts inside out, so the first covered pixel sets all four sides: a single pixel at
    // (5, 7) gives 5, 7, 5, 7. Both ends are inclusive.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    // Columns count from 0, so x1 is still -1 only when no pixel was taken in.
    bool empty() const { return x1 < 0; }
};
// Alpha must be above 0.5 to count, which keeps faint edge pixels from widening the box.
Ink InkOf(const Texture& t) {
    Ink k;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            if (t.GetPixel(x, y).a > 0.5f) {
                k.x0 = std::min(k.x0, x);
                k.y0 = std::min(k.y0, y);
                k.x1 = std::max(k.x1, x);
                k.y1 = std::max(k.y1, y);
            }
    return k;
}
}  // namespace

class UiContentTest : public ::testing::Test {
protected:
    // Clearing first means that a lookup can't succeed through a texture some other suite
    // registered.
    static void SetUpTestSuite() {
        Textures::Clear();
        RegisterUiContent();
    }
};

TEST_F(UiContentTest, EveryGlyphSetHasItsPicturesCentredInTheirCells) {
    for (std::string_view set : UiContent::kDigitSets) {
        for (const char* c = "0123456789:/,.-%km$r"; *c; ++c) {
            auto t = Textures::TryFind(UiContent::GlyphName(set, *c));
            ASSERT_TRUE(t) << set << " " << *c;
            EXPECT_EQ(t->height(), UiContent::kGlyphCellHeight);
            EXPECT_EQ(t->wrapMode, TextureWrapMode::Clamp);
            const Ink ink = InkOf(*t);
            // The start values of an empty box would make the centre sums below meaningless, so
            // the test stops here.
            ASSERT_FALSE(ink.empty()) << set << " " << *c;
            EXPECT_GE(ink.x0, 0);
            EXPECT_LT(ink.x1, t->width());
            if (*c >= '0' && *c <= '9') {
                EXPECT_EQ(t->width(), UiContent::kDigitCellWidth);
                // Digits fill most of the cell height and sit in its middle.
                EXPECT_GT(ink.y1 - ink.y0, UiContent::kGlyphCellHeight / 2) << *c;
                // The middle of the box is compared, not its size: ink from row 10 to row 50 has
                // its middle at 30.
                EXPECT_NEAR((ink.y0 + ink.y1) * 0.5f, UiContent::kGlyphCellHeight * 0.5f, 5.0f) << *c;
                EXPECT_NEAR((ink.x0 + ink.x1) * 0.5f, UiContent::kDigitCellWidth * 0.5f, 4.0f) << *c;
            }
        }
    }
    // The colon sits between the digits' top and bottom, the comma and dot near the bottom.
    const Ink colon = InkOf(*Textures::TryFind("DigitsWhite_colon"));
    const Ink dot = InkOf(*Textures::TryFind("DigitsWhite_dot"));
    EXPECT_GT(colon.y1 - colon.y0, 20);
    // Row 0 is the bottom row, so a small y1 means that even the dot's top edge is low in the
    // cell.
    EXPECT_LT(dot.y1, UiContent::kGlyphCellHeight / 2);
    EXPECT_EQ(UiContent::GlyphName("DigitsGold", '?'), "");
}

TEST_F(UiContentTest, DigitTexturesFollowTheGlyphMapOfTheWidgets) {
    auto t = UiContent::DigitTextures("DigitsGold", ',', 'm');
    // Ten digits come first, then the two characters passed in, then one more entry. The size is
    // asserted because the lines below index up to 12.
    ASSERT_EQ(t.size(), 13u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(t[i], Textures::TryFind("DigitsGold_" + std::to_string(i)));
    EXPECT_EQ(t[10], Textures::TryFind("DigitsGold_comma"));
    EXPECT_EQ(t[11], Textures::TryFind("DigitsGold_m"));
    // The last entry is the "r" glyph, though the call doesn't name it.
    EXPECT_EQ(t[12], Textures::TryFind("DigitsGold_r"));
    // An unknown set or character leaves empty entries, which the widgets draw blank.
    auto none = UiContent::DigitTextures("NoSuchSet", '?', '$');
    ASSERT_EQ(none.size(), 13u);
    for (auto& e : none) EXPECT_EQ(e, nullptr);
}

TEST_F(UiContentTest, ButtonsComeInANormalAndADarkerPressedLook) {
    for (const char* key : {"ok", "back", "continue", "pause", "quickrace"}) {
        auto normal = Textures::TryFind(std::string("ui_button_") + key);
        auto pressed = Textures::TryFind(std::string("ui_button_") + key + "_pressed");
        ASSERT_TRUE(normal && pressed) << key;
        EXPECT_EQ(normal->width(), pressed->width());
        EXPECT_GE(normal->height(), 96);  // twice the reference height: sharp on larger windows
        // Brightness over the whole face: the pressed look is darker.
        double a = 0, b = 0;
        for (int y = 0; y < normal->height(); ++y)
            for (int x = 0; x < normal->width(); ++x) {
                Color p = normal->GetPixel(x, y), q = pressed->GetPixel(x, y);
                // Weighting by alpha keeps the colour of clear corner pixels out of the sum.
                a += (p.r + p.g + p.b) * p.a;
                b += (q.r + q.g + q.b) * q.a;
            }
        // At least 5 % darker: a normal sum of 1000 needs a pressed sum below 950.
        EXPECT_LT(b, a * 0.95) << key;
        // The face is opaque in the middle and clear in the corners (rounded).
        EXPECT_GT(normal->GetPixel(normal->width() / 2, normal->height() / 8).a, 0.99f);
        EXPECT_LT(normal->GetPixel(0, 0).a, 0.05f);
        // A white label runs through the middle row.
        float brightest = 0.0f;
        for (int x = 0; x < normal->width(); ++x) {
            Color c = normal->GetPixel(x, normal->height() / 2);
            brightest = std::max(brightest, c.r + c.g + c.b);
        }
        // Pure white sums to 3. A full yellow reaches only 2, so a coloured face alone can't pass.
        EXPECT_GT(brightest, 2.6f) << key;
    }
    // One call registers both looks, the second under the name with "_pressed" added. The size is
    // given in reference pixels and multiplied up to texels.
    UiContent::MakeButton("test_button", "GO", 100, 40, UiContent::ButtonStyle::Green);
    ASSERT_TRUE(Textures::TryFind("test_button"));
    EXPECT_EQ(Textures::TryFind("test_button")->width(), 100 * UiContent::kTexelsPerReferencePixel);
    ASSERT_TRUE(Textures::TryFind("test_button_pressed"));
}

TEST_F(UiContentTest, PanelsAreTranslucentRoundedBoxes) {
    auto p = Textures::TryFind("ui_panel_dialog");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width(), 480 * UiContent::kTexelsPerReferencePixel);
    const Color mid = p->GetPixel(p->width() / 2, p->height() / 2);
    EXPECT_GT(mid.a, 0.8f);
    // Strictly below 1, since an opaque panel would hide what is behind it.
    EXPECT_LT(mid.a, 1.0f);
    EXPECT_LT(p->GetPixel(0, 0).a, 0.05f);
    EXPECT_TRUE(Textures::TryFind("ui_panel_pause"));
}
