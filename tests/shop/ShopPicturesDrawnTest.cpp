// The shop's option pictures as drawn: the coin packs' prices stand out of their packs, and the
// decal options sit on tiles of their own rather than on the showcase floor.
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "engine/android/Bridge.h"
#include "engine/android/ScriptedHost.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawnQuery.h"
#include "engine/render/Texture.h"
#include "shop/CashItemSrollView.h"
#include "tests/shop/ShopFixture.h"
#include "tests/support/DrawnView.h"

namespace {

class ShopPicturesDrawn : public ShopFixture {
protected:
    testsupport::WatchDrawn watch;
    void TearDown() override { engine::android::Bridge::Reset(); }
};

// Relative luminance of a colour, as contrast ratios count it.
float Luminance(const engine::Color& c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float Contrast(const engine::Color& a, const engine::Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The price's green letters against what they are written on, in the band across the pack's
// lower part where the price sits: the commonest colour there is the ground.
float PriceContrast(const engine::Texture& t) {
    std::map<std::tuple<int, int, int>, int> counts;
    engine::Color ink(0, 0, 0, 0);
    int inked = 0;
    for (int y = static_cast<int>(t.height() * 0.06f); y < static_cast<int>(t.height() * 0.30f); ++y)
        for (int x = static_cast<int>(t.width() * 0.2f); x < static_cast<int>(t.width() * 0.8f); ++x) {
            const engine::Color c = t.GetPixel(x, y);
            if (c.a < 0.9f) continue;
            ++counts[{static_cast<int>(c.r * 16), static_cast<int>(c.g * 16), static_cast<int>(c.b * 16)}];
            if (c.g > 0.8f && c.g > c.r + 0.2f && c.g > c.b + 0.2f) {
                ink = {ink.r + c.r, ink.g + c.g, ink.b + c.b, 1};
                ++inked;
            }
        }
    if (counts.empty() || inked == 0) return 0.0f;
    auto ground = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it->second > ground->second) ground = it;
    const auto [r, g, b] = ground->first;
    const engine::Color groundColour{(r + 0.5f) / 16, (g + 0.5f) / 16, (b + 0.5f) / 16, 1};
    return Contrast({ink.r / inked, ink.g / inked, ink.b / inked, 1}, groundColour);
}

TEST_F(ShopPicturesDrawn, EveryCoinPacksPriceStandsOutOfItsPack) {
    for (const auto& [w, h] : {std::pair{800, 480}, std::pair{1600, 960}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Screen::Resize(w, h);
        // The page of a phone, whose store sells the packs.
        engine::android::Bridge::SetHost(std::make_unique<engine::android::ScriptedHost>());
        Open(0);
        ShopMessenger::EnterState(SHOPSTATE::CASH_STATE);
        world.Step(2);
        auto* list = engine::GameObject::FindObjectOfType<CashItemSrollView>();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->changeTextureObject1.size(), 6u);
        for (size_t pack = 0; pack < list->changeTextureObject1.size(); ++pack) {
            SCOPED_TRACE("pack " + std::to_string(pack));
            const engine::DrawnItem* drawn = testsupport::Drawn(list->changeTextureObject1[pack].get());
            ASSERT_NE(drawn, nullptr);
            ASSERT_TRUE(drawn->texture);
            // The contrast a small line of text needs to be read at a glance.
            EXPECT_GE(PriceContrast(*drawn->texture), 4.5f);
        }
        engine::android::Bridge::Reset();
    }
    engine::Screen::Resize(800, 480);
}

TEST_F(ShopPicturesDrawn, EveryDecalOptionSitsOnATileOfItsOwn) {
    for (const auto& [w, h] : {std::pair{800, 480}, std::pair{1600, 960}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Screen::Resize(w, h);
        Open(0);
        ShopMessenger::EnterState(SHOPSTATE::CAR_CUSTOME_STASE);
        world.Step(2);
        Tap("DecalButtonUI");
        ASSERT_EQ(shop->nowUpdateCustomzeType, 1);
        ASSERT_EQ(shop->UpdateCustomize.size(), 5u);
        for (size_t option = 0; option < shop->UpdateCustomize.size(); ++option) {
            SCOPED_TRACE("option " + std::to_string(option));
            const engine::DrawnItem* drawn = testsupport::Drawn(shop->UpdateCustomize[option].get());
            ASSERT_NE(drawn, nullptr);
            ASSERT_TRUE(drawn->texture);
            // Clear of the rounded corners, the picture is opaque throughout: nothing of the floor
            // shows between the marks.
            const engine::Texture& t = *drawn->texture;
            int clear = 0, all = 0;
            for (int y = t.height() / 5; y < t.height() * 4 / 5; ++y)
                for (int x = t.width() / 5; x < t.width() * 4 / 5; ++x, ++all)
                    if (t.GetPixel(x, y).a < 0.95f) ++clear;
            EXPECT_EQ(clear, 0) << "of " << all << " pixels";
        }
    }
    engine::Screen::Resize(800, 480);
}

}  // namespace
