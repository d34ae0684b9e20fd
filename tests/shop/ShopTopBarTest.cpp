// The shop's top bar: the purse and the free-video button beside it on every page that shows both.
#include "tests/shop/ShopFixture.h"

namespace {

class ShopTopBar : public ShopFixture {};

// A gap along one axis is enough, and touching edges count as apart: a glyph ending at x = 200
// clears a button starting there.
bool Apart(const engine::Rect& a, const engine::Rect& b) {
    return a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y;
}

TEST_F(ShopTopBar, TheLongestPurseStandsClearOfTheVideoButtonOnEveryPage) {
    // The display's ten glyphs: "$" and nine digits.
    Coins(999999999);
    Open(0);
    const SHOPSTATE pages[] = {SHOPSTATE::SHOP_MAIN_STATE, SHOPSTATE::CAR_MAIN_STATE, SHOPSTATE::CAR_CUSTOME_STASE,
                               SHOPSTATE::CAR_UPGRADE_STATE, SHOPSTATE::CASH_STATE};
    // The shop is opened once and moved from page to page, so each page is checked as reached from
    // the one before.
    for (SHOPSTATE page : pages) {
        SCOPED_TRACE(static_cast<int>(page));
        ShopMessenger::EnterState(page);
        world.Step(2);
        ASSERT_EQ(Shown(shop->MoneyShowNum), "$999999999");
        ASSERT_TRUE(On(shop->VideoAdsControlObject));
        const engine::Rect video = shop->VideoAdsControlObject->GetComponent<engine::ScreenImage>()->GetScreenRect();
        int glyphs = 0;
        for (engine::Transform* child : shop->MoneyShowNum->transform().children()) {
            const auto* img = child->gameObject().GetComponent<engine::ScreenImage>();
            // Children without a texture or switched off show no glyph, so they are neither
            // counted nor measured.
            if (!img || !img->texture || !child->gameObject().activeInHierarchy()) continue;
            ++glyphs;
            EXPECT_TRUE(Apart(img->GetScreenRect(), video)) << "glyph " << glyphs << " runs under the video button";
        }
        // Proves the loop measured the whole number; had it found no glyphs, the overlap check
        // would have passed unseen.
        EXPECT_EQ(glyphs, 10);
    }
}

}  // namespace
