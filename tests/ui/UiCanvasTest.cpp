#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "content/Content.h"
#include "content/UiContent.h"
#include "content/ui/UiCanvas.h"
#include "engine/render/Texture.h"

using namespace engine;

// A canvas texture comes out as it was drawn when ToTexture ran, however late it is first read.
TEST(UiCanvasTest, ATextureShowsTheDrawingAsItStoodAtToTexture) {
    uicanvas::Canvas canvas(16, 8);
    canvas.FillRoundedRect({0, 0, 16, 8}, 0.0f, {1, 0, 0, 1}, {1, 0, 0, 1});
    canvas.Blend(3, 3, {0, 0, 1, 1}, 1.0f);
    auto first = canvas.ToTexture();
    canvas.FillRoundedRect({0, 0, 16, 8}, 0.0f, {0, 1, 0, 1}, {0, 1, 0, 1});
    auto second = canvas.ToTexture();
    EXPECT_FALSE(first->realised());
    EXPECT_EQ(first->width(), 16);
    EXPECT_EQ(first->height(), 8);
    EXPECT_EQ(first->wrapMode, TextureWrapMode::Clamp);
    const Color red = first->GetPixel(8, 4), blue = first->GetPixel(3, 3), green = second->GetPixel(3, 3);
    EXPECT_EQ(red.r, 1.0f);
    EXPECT_EQ(red.g, 0.0f);
    EXPECT_EQ(blue.b, 1.0f);
    EXPECT_EQ(blue.r, 0.0f);
    EXPECT_EQ(green.g, 1.0f);
    EXPECT_EQ(green.b, 0.0f);
}

TEST(UiCanvasTest, AMaskIsStampedWithItsCoverageAndGradient) {
    uicanvas::Mask m;
    m.width = 2;
    m.height = 2;
    m.alpha = {1.0f, 0.5f, 0.0f, 1.0f};  // bottom row, then top row
    m.ink = {0, 0, 2, 2};
    uicanvas::Canvas canvas(4, 4);
    canvas.DrawMask(m, 1, 1, {1, 1, 1, 1}, {0, 0, 0, 1});
    auto t = canvas.ToTexture();
    EXPECT_NEAR(t->GetPixel(1, 1).a, 1.0f, 0.003f);
    EXPECT_NEAR(t->GetPixel(2, 1).a, 0.5f, 0.003f);
    EXPECT_EQ(t->GetPixel(1, 2).a, 0.0f);
    EXPECT_GT(t->GetPixel(2, 2).r, t->GetPixel(1, 1).r) << "the top colour is at the top";
    EXPECT_EQ(t->GetPixel(0, 0).a, 0.0f);
}

TEST(UiCanvasTest, ADeferredTextureIsDrawnOnlyWhenRead) {
    int made = 0;
    auto t = uicanvas::Deferred(4, 2, [&made] {
        ++made;
        return std::make_shared<Texture>(4, 2, Color::white);
    });
    EXPECT_EQ(made, 0);
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->GetPixel(3, 1).a, 1.0f);
    (void)t->pixels();
    EXPECT_EQ(made, 1);
    auto wrong = uicanvas::Deferred(4, 2, [] { return std::make_shared<Texture>(8, 8, Color::white); });
    EXPECT_EQ(wrong->GetPixel(0, 0).a, 0.0f) << "a picture of another size is not stretched in";
}

// Registering the interface makes no pixels; a texture drawn later is the full picture.
TEST(UiCanvasTest, RegisteringTheInterfaceDrawsNothingYet) {
    RegisterUiContent();  // fresh textures under every name
    for (const char* name : {"ui_button_ok", "ui_button_ok_pressed", "ui_button_quickrace"}) {
        auto t = Textures::TryFind(name);
        ASSERT_TRUE(t) << name;
        EXPECT_FALSE(t->realised()) << name;
        EXPECT_GT(t->GetPixel(t->width() / 2, t->height() / 8).a, 0.99f) << name;
        EXPECT_TRUE(t->realised()) << name;
    }
}

// Registering the game's content grows no outline masks: that work waits for a texture's pixels,
// which a headless run never reads. Reading one draws it whole.
TEST(UiCanvasTest, RegisteringTheContentGrowsNoOutlinesUntilATextureIsRead) {
    const int before = uicanvas::GrownMasks();
    RegisterContent();
    EXPECT_EQ(uicanvas::GrownMasks(), before);
    for (const char* name : {"DigitsWhite_0", "DigitsGold_colon", "CardIcon0", "CashPack0", "ReadyGo", "LastShowMedal0"}) {
        auto t = Textures::TryFind(name);
        ASSERT_TRUE(t) << name;
        const int grown = uicanvas::GrownMasks();
        float ink = 0.0f;
        for (int y = 0; y < t->height(); ++y)
            for (int x = 0; x < t->width(); ++x) ink = std::max(ink, t->GetPixel(x, y).a);
        EXPECT_GT(ink, 0.5f) << name;
        if (std::string_view(name) != "LastShowMedal0") {
            EXPECT_GT(uicanvas::GrownMasks(), grown) << name << " has an outline";
        }
    }
}

// The size a text's mask will have is known from the font's metrics, without drawing it.
TEST(UiCanvasTest, TextMaskSizeIsTheSizeOfTheMask) {
    struct Case {
        std::string_view font, text;
        int pixelSize;
    } cases[] = {
        {"DejaVuSans-Bold", "GO!", 120}, {"DejaVuSans-Bold", "FINAL LAP", 40}, {"DejaVuSans", "1", 9},
        {"DejaVuSans-Bold", "", 40},     {"DejaVuSans-Bold", "i", 1},          {"DejaVuSans-Bold", "WRONG WAY", 44},
    };
    for (const Case& c : cases) {
        const uicanvas::Mask m = uicanvas::TextMask(c.font, c.text, c.pixelSize);
        const uicanvas::Size size = uicanvas::TextMaskSize(c.font, c.text, c.pixelSize);
        EXPECT_EQ(size.width, m.width) << c.text << " at " << c.pixelSize;
        EXPECT_EQ(size.height, m.height) << c.text << " at " << c.pixelSize;
    }
}
