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

// A backend frees the pixels once they are uploaded; a later read must see the same picture, made
// again, and a picture that was written to must keep its pixels, since no maker can give them back.
TEST(TextureTest, ReleasedPixelsAreMadeAgainOnTheNextRead) {
    int made = 0;
    auto lazy = Texture::Lazy(3, 2, [&made](std::vector<std::uint8_t>& px) {
        ++made;
        for (size_t i = 0; i < px.size(); i += 4) px[i + 1] = 200, px[i + 3] = 255;
    });
    EXPECT_FALSE(lazy->Release()) << "nothing made yet";
    const std::vector<std::uint8_t> first = lazy->pixels();
    const unsigned version = lazy->version();
    EXPECT_TRUE(lazy->Release());
    EXPECT_FALSE(lazy->realised());
    EXPECT_EQ(lazy->version(), version) << "a release is no change to upload";
    EXPECT_EQ(lazy->pixels(), first);
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(lazy->Release());
    EXPECT_NEAR(lazy->GetPixel(2, 1).g, 200.0f / 255.0f, 1e-6f);

    Texture filled(2, 2, Color::white);
    (void)filled.pixels();
    EXPECT_TRUE(filled.Release());
    EXPECT_EQ(filled.GetPixel(1, 1).a, 1.0f);

    struct Case {
        const char* name;
        void (*write)(Texture&);
    } writes[] = {
        {"SetPixel", [](Texture& t) { t.SetPixel(0, 0, Color::black); }},
        {"mutablePixels", [](Texture& t) { t.mutablePixels()[0] = 7; }},
        {"Apply before any read", [](Texture& t) { t.Apply(); t.mutablePixels()[0] = 7; }},
    };
    for (const Case& c : writes) {
        auto t = Texture::Lazy(2, 2, [](std::vector<std::uint8_t>& px) { px.assign(px.size(), 255); });
        c.write(*t);
        EXPECT_FALSE(t->Release()) << c.name;
        EXPECT_TRUE(t->realised()) << c.name;
        EXPECT_EQ(t->pixels()[4], 255) << c.name;
        EXPECT_NE(t->pixels()[0], 255) << c.name << ": the write survived";
    }
    Texture applied(2, 2, Color::white);
    applied.Apply();
    EXPECT_EQ(applied.GetPixel(1, 1).a, 1.0f) << "marking a change kept the fill";
    Texture plain;
    EXPECT_FALSE(plain.Release()) << "a plain picture has no maker";
}

// Mip levels are made on the CPU: each halving averages 2x2 blocks with rounding, a side of 1
// stays 1, and an odd last row or column is left out.
TEST(TextureTest, HalfSizeAveragesTwoByTwoBlocks) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<std::uint8_t> red;  // the red channel, bottom row first; the others are 0
        int outWidth, outHeight;
        std::vector<std::uint8_t> outRed;
    } cases[] = {
        {"even", 4, 2, {0, 255, 10, 20, 255, 0, 30, 40}, 2, 1, {128, 25}},
        {"one column", 1, 3, {10, 20, 200}, 1, 1, {15}},
        {"one row, odd", 5, 1, {1, 2, 3, 5, 250}, 2, 1, {2, 4}},
        {"single pixel", 1, 1, {77}, 1, 1, {77}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> rgba(c.red.size() * 4, 0);
        for (std::size_t i = 0; i < c.red.size(); ++i) rgba[i * 4] = c.red[i], rgba[i * 4 + 3] = 255;
        const std::vector<std::uint8_t> out = HalfSize(rgba, c.width, c.height);
        ASSERT_EQ(out.size(), static_cast<std::size_t>(c.outWidth * c.outHeight * 4)) << c.name;
        for (std::size_t i = 0; i < c.outRed.size(); ++i) {
            EXPECT_EQ(out[i * 4], c.outRed[i]) << c.name << " pixel " << i;
            EXPECT_EQ(out[i * 4 + 1], 0) << c.name;
            EXPECT_EQ(out[i * 4 + 3], 255) << c.name;
        }
    }
}
