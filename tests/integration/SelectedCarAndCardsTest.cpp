// What the store says about the player's car and cards reaches every reader the same way: the race
// set-up, the online car info and the shop agree on a stored car the shop does not sell, and the
// equipped cards count in a race started without opening the card page.
#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Scene.h"
#include "engine/store/Prefs.h"
#include "shop/ShopScreenManger.h"
#include "tests/support/HeadlessWorld.h"

using engine::Prefs;
using engine::SceneManager;
using GM = GameManager;

TEST(SelectedCar, EveryReaderFallsBackToTheSameCar) {
    struct Case {
        int stored, car;
    };
    const Case cases[] = {{9, 0}, {8, 0}, {12, 0}, {-3, 0}, {5, 5}, {7, 7}};
    testsupport::HeadlessWorld world;
    RegisterContent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Prefs::SetInt(GameData::PLAYER_SELECT_CAR, c.stored);

        GM::CareerGenerateRaceInfo(0);
        GM::GoRaceIng();
        EXPECT_EQ(GM::currentCarType, c.car) << "race set-up";
        EXPECT_EQ(GM::AllPlayer[0].carType, c.car) << "race set-up";

        GM::myID = 1;
        GM::AllPlayer[1].carType = -1;
        GM::SendCarInfo();
        EXPECT_EQ(GM::AllPlayer[1].carType, c.car) << "online car info";
        GM::myID = 0;

        GM::inShopType = 1;
        ASSERT_TRUE(SceneManager::LoadSceneNow("Shop"));
        world.Step(2);
        auto* shop = engine::GameObject::FindObjectOfType<ShopScreenManger>();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->nowSelectCar, c.car) << "shop";
    }
}

// A lap card equipped in an earlier session: the game is started, the race chosen and begun
// without the card page ever opening, and the card still counts (and is used up).
TEST(EquippedCards, CountInARaceStartedWithoutTheCardPage) {
    testsupport::HeadlessWorld world;
    RegisterContent();
    Prefs::SetInt(GameData::CAR_BOX + "1", 5);  // the extra-lap card
    ASSERT_TRUE(SceneManager::LoadSceneNow("Boot"));
    world.Step(5);
    ASSERT_EQ(SceneManager::activeSceneName(), "MainMenu");
    GM::CareerGenerateRaceInfo(0);
    GM::GoRaceIng();
    EXPECT_EQ(GM::raceLapCount, GM::LevelRaceCount[0] + 1);
    EXPECT_EQ(Prefs::GetInt(GameData::CAR_BOX + "1", 0), -1) << "a card lasts one race";
}
