#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

using namespace engine;

// Lazy pictures know their size at once and make their pixels on the first read of any kind,
// exactly once; a plain picture's fill is there whichever way it is first touched.
TEST(TextureTest, LazyPixelsAreMadeOnceOnTheFirstRead) {
    struct Case {
        const char* name;
        void (*read)(Texture&);
    } cases[] = {
        {"pixels", [](Texture& t) { (void)t.pixels(); }},
        {"GetPixel", [](Texture& t) { (void)t.GetPixel(1, 1); }},
        {"SetPixel", [](Texture& t) { t.SetPixel(0, 0, Color::white); }},
        {"mutablePixels", [](Texture& t) { (void)t.mutablePixels(); }},
    };
    for (const Case& c : cases) {
        int made = 0;
        auto t = Texture::Lazy(3, 2, [&made](std::vector<std::uint8_t>& px) {
            ++made;
            ASSERT_EQ(px.size(), 3u * 2u * 4u);
            for (size_t i = 0; i < px.size(); i += 4) px[i] = 255, px[i + 3] = 255;  // opaque red
        });
        EXPECT_EQ(t->width(), 3) << c.name;
        EXPECT_EQ(t->height(), 2) << c.name;
        EXPECT_FALSE(t->realised()) << c.name;
        EXPECT_EQ(made, 0) << c.name;
        c.read(*t);
        EXPECT_TRUE(t->realised()) << c.name;
        EXPECT_EQ(t->GetPixel(2, 1).r, 1.0f) << c.name;
        EXPECT_EQ(t->GetPixel(2, 1).a, 1.0f) << c.name;
        (void)t->pixels();
        EXPECT_EQ(made, 1) << c.name;
    }
}

TEST(TextureTest, AFillIsKeptWhicheverWayThePictureIsFirstTouched) {
    const Color fill{0.2f, 0.4f, 0.6f, 1.0f};
    Texture a(4, 4, fill);
    a.SetPixel(1, 1, Color::black);
    EXPECT_NEAR(a.GetPixel(0, 0).b, 0.6f, 0.003f) << "the write did not drop the fill";
    EXPECT_EQ(a.GetPixel(1, 1).r, 0.0f);
    Texture b(4, 4, fill);
    ASSERT_EQ(b.pixels().size(), 64u);
    EXPECT_EQ(b.pixels()[0], 51);
    EXPECT_EQ(b.pixels()[63], 255);
    Texture c(2, 2);
    EXPECT_EQ(c.GetPixel(1, 1).a, 0.0f);
}

TEST(TextureTest, AMakerThatChangesTheSizeIsHeldToIt) {
    auto t = Texture::Lazy(2, 2, [](std::vector<std::uint8_t>& px) { px.assign(3, 255); });
    EXPECT_EQ(t->pixels().size(), 16u);
    EXPECT_EQ(t->GetPixel(1, 1).a, 0.0f);
}
