// The shop on the real loop as a player reaches it: the boot scene, the loader, the shop opened
// for a race, a car bought with scripted touches, and the store read back.
#include <functional>

#include "core/LoadScence.h"
#include "core/SceneNames.h"
#include "engine/audio/AudioSource.h"
#include "ui/AudioController.h"
#include "ui/ShopAudios.h"
#include "engine/runtime/Message.h"
#include "shop/SelectCarButton.h"
#include "tests/shop/ShopFixture.h"
#include "tests/shop/ShopForRace.h"

namespace {

class ShopScene : public ShopFixture {};

TEST_F(ShopScene, BuyTheSecondCarWithTouchesAndFindItInTheStore) {
    Coins(60000);
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kBoot));
    world.Step(3);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
    ASSERT_NO_FATAL_FAILURE(testsupport::OpenShopForRace(world));
    shop = engine::GameObject::FindObjectOfType<ShopScreenManger>();
    ASSERT_NE(shop, nullptr);
    world.Step(60);
    EXPECT_EQ(Shown(shop->MoneyShowNum), "$60000");
    auto* player = dynamic_cast<ShopAudios*>(AudioController::audios.get());
    ASSERT_NE(player, nullptr) << "the shop's sound player registered itself";
    EXPECT_TRUE(player->objectMusicMenu->GetComponent<engine::AudioSource>()->isPlaying());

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

// An upgrade bought in the shop is in the car the race builds.
TEST_F(ShopScene, AnUpgradeBoughtWithTouchesRidesIntoTheRace) {
    Coins(1000);
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kBoot));
    world.Step(3);
    GameManager::CareerGenerateRaceInfo(0);
    GameManager::inShopType = 1;
    LoadScence::GoTo(Scenes::kShop);
    world.Step(64);
    shop = engine::GameObject::FindObjectOfType<ShopScreenManger>();
    ASSERT_NE(shop, nullptr);
    Tap(*shop->UpgradeBtn);
    ASSERT_EQ(State(), SHOPSTATE::CAR_UPGRADE_STATE);
    Tap(shop->UpdateBtn->gameObject());
    EXPECT_EQ(StoredCoins(), 500);
    EXPECT_EQ(GameData::ReadCarUpdateLevel(0, 0), 1);
    Tap("ShopBackButtonUI");
    Tap(*shop->ContinueBtn);
    ASSERT_EQ(State(), SHOPSTATE::CARD_STATE);
    // The card page's own continue button, tapped, hands over to the race.
    ASSERT_TRUE(shop->CardUI) << "the card page is up";
    std::function<engine::GameObject*(engine::Transform&)> find = [&](engine::Transform& t) -> engine::GameObject* {
        if (t.gameObject().name() == "ShopContinueButtonUI") return &t.gameObject();
        for (engine::Transform* c : t.children())
            if (engine::GameObject* g = find(*c)) return g;
        return nullptr;
    };
    engine::GameObject* race = find(shop->CardUI->transform());
    ASSERT_NE(race, nullptr);
    Tap(*race);
    const std::string track = GameManager::trackName[GameManager::LevelTrackIndex[0]];
    EXPECT_EQ(GameManager::nextLoadScence, track);
    world.Step(6);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), track);
    EXPECT_EQ(GameManager::AllPlayer[0].carType, 0);
    EXPECT_FLOAT_EQ(GameManager::currentCarPerformaceParameter[0][GameManager::ROW_TOP_SPEED],
                    GameManager::carTypeUpdateLevel[0][0][1]);
    EXPECT_GT(GameManager::carTypeUpdateLevel[0][0][1], GameManager::carTypeUpdateLevel[0][0][0]);
}

}  // namespace

namespace {

// The shop's video button is live: with no video ready (no phone here) a tap opens the waiting
// dialog, which holds the shop's input until it closes.
TEST_F(ShopScene, TheVideoButtonOpensTheWaitingDialogWhenNoVideoIsReady) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kBoot));
    world.Step(3);
    GameManager::inShopType = 0;
    LoadScence::GoTo(Scenes::kShop);
    world.Step(64);
    shop = engine::GameObject::FindObjectOfType<ShopScreenManger>();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(shop->VideoAdsControlObject && shop->VideoAdsControlObject->activeInHierarchy());
    Tap(*shop->VideoAdsControlObject);
    EXPECT_NE(engine::GameObject::Find("VideoOnTheWayDialog"), nullptr);
    EXPECT_TRUE(ShopScreenManger::isDialogState);
}

}  // namespace
