#include <gtest/gtest.h>

#include <algorithm>

#include "content/Content.h"
#include "engine/render/Texture.h"

using namespace engine;

// The effect and control pictures are painted when their pixels are first read, not at start-up
// (a headless run reads none); read, they are the full picture with the wrap mode each one asks for.
TEST(EffectTexturesTest, RegisteringPaintsNothingAndReadingPaintsTheWholePicture) {
    RegisterContent();
    struct Case {
        const char* name;
        TextureWrapMode wrap;
    } cases[] = {
        {"FxSpark", TextureWrapMode::Repeat},      {"FxDust", TextureWrapMode::Repeat},
        {"FxFlameAtlas", TextureWrapMode::Repeat}, {"FxNitroTrail", TextureWrapMode::Repeat},
        {"FxCarShadow", TextureWrapMode::Repeat},  {"RankNum0", TextureWrapMode::Repeat},
        {"ControlBrake", TextureWrapMode::Repeat}, {"ControlWheel", TextureWrapMode::Repeat},
        {"ShopArrowLeft", TextureWrapMode::Repeat},
    };
    for (const Case& c : cases) {
        auto t = Textures::TryFind(c.name);
        ASSERT_TRUE(t) << c.name;
        EXPECT_FALSE(t->realised()) << c.name;
        EXPECT_EQ(t->wrapMode, c.wrap) << c.name;
        float peak = 0.0f;
        for (int y = 0; y < t->height(); ++y)
            for (int x = 0; x < t->width(); ++x) peak = std::max(peak, t->GetPixel(x, y).a);
        EXPECT_GT(peak, 0.5f) << c.name;
        EXPECT_TRUE(t->realised()) << c.name;
    }
}
