// The shop on the real loop as a player reaches it: the boot scene, the loader, the shop opened
// for a race, a car bought with scripted touches, and the store read back.
#include "core/LoadScence.h"
#include "shop/SelectCarButton.h"
#include "tests/shop/ShopFixture.h"

namespace {

class ShopScene : public ShopFixture {};

TEST_F(ShopScene, BuyTheSecondCarWithTouchesAndFindItInTheStore) {
    Coins(60000);
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Boot"));
    world.Step(3);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
    // As the briefing's car button does.
    GameManager::CareerGenerateRaceInfo(0);
    GameManager::inShopType = 1;
    GameManager::nextLoadScence = "Shop";
    engine::SceneManager::LoadScene("LoadScence");
    world.Step(4);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "Shop");
    shop = engine::GameObject::FindObjectOfType<ShopScreenManger>();
    ASSERT_NE(shop, nullptr);
    world.Step(60);
    EXPECT_EQ(Shown(shop->MoneyShowNum), "$60000");

    Tap(*shop->LeftAndRightSelectCarButton->acceptEventObject[1]);
    world.Step(60);
    ASSERT_EQ(shop->nowSelectCar, 1);
    ASSERT_TRUE(shop->BuyBtn->activeInHierarchy());
    Tap(*shop->BuyBtn);
    EXPECT_EQ(StoredCoins(), 10000);
    EXPECT_EQ(engine::Prefs::GetInt(GameData::PLAYER_OWN_CAR, 0), 1 | 2);
    EXPECT_EQ(Shown(shop->MoneyShowNum), "$10000");
    EXPECT_FALSE(shop->isLock);
    ASSERT_TRUE(shop->ContinueBtn->activeInHierarchy());

    // Continue stores the car and opens the card page.
    Tap(*shop->ContinueBtn);
    EXPECT_EQ(State(), SHOPSTATE::CARD_STATE);
    EXPECT_EQ(engine::Prefs::GetInt(GameData::PLAYER_SELECT_CAR, -1), 1);
    // Back to the car page, and back again leaves the shop for the menu without racing.
    Tap("ShopBackButtonUI");
    EXPECT_EQ(State(), SHOPSTATE::CAR_MAIN_STATE);
    Tap("ShopBackButtonUI");
    world.Step(4);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
}

}  // namespace
