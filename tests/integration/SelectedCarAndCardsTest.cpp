// What the store says about the player's car and cards reaches every reader the same way: the race
// set-up, the online car info, the menu and the shop agree on a stored car the player cannot race,
// and the equipped cards count in a race started without opening the card page.
#include <gtest/gtest.h>

#include <string>

#include "content/CarModels.h"
#include "content/Content.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/RaceCommand.h"
#include "core/SceneNames.h"
#include "core/WarnOnce.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawnQuery.h"
#include "engine/render/Material.h"
#include "engine/runtime/Scene.h"
#include "engine/store/Prefs.h"
#include "shop/ShopScreenManger.h"
#include "tests/support/DrawnView.h"
#include "tests/support/HeadlessWorld.h"

using engine::Prefs;
using engine::SceneManager;
using GM = GameManager;

// A stored selection the player cannot race (a car the shop does not sell, or one not owned: a
// hand-edited store) reads as the first owned car for every reader, with one warning: the career
// set-up, "--race", the online car info, the menu backdrop and the shop.
TEST(SelectedCar, EveryReaderFallsBackToTheFirstOwnedCar) {
    struct Case {
        int stored, owned, car;
        bool warned;
    };
    const Case cases[] = {{9, 1, 0, true},  {8, 1, 0, true},       {12, 1, 0, true}, {-3, 1, 0, true},
                          {6, 1, 0, true},  {6, 1 | 8 | 32, 0, true}, {5, 1 | 32, 5, false},
                          {7, 0xFF, 7, false}};
    testsupport::HeadlessWorld world;
    testsupport::WatchDrawn watch;
    RegisterContent();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " of " + std::to_string(c.owned));
        ForgetWarnings();
        Prefs::DeleteAll();
        Prefs::SetInt(GameData::PLAYER_SELECT_CAR, c.stored);
        Prefs::SetInt(GameData::PLAYER_OWN_CAR, c.owned);
        ::testing::internal::CaptureStderr();

        GM::CareerGenerateRaceInfo(0);
        GM::GoRaceIng();
        EXPECT_EQ(GM::currentCarType, c.car) << "race set-up";
        EXPECT_EQ(GM::AllPlayer[0].carType, c.car) << "race set-up";

        PrepareRace(*ParseRaceSpec("quick:0:1"));
        EXPECT_EQ(GM::currentCarType, c.car) << "--race";
        EXPECT_FLOAT_EQ(GM::currentCarPerformaceParameter[c.car][GM::ROW_TOP_SPEED],
                        GM::carTypeUpdateLevel[c.car][0][0])
            << "--race drives the first owned car's row";

        GM::myID = 1;
        GM::AllPlayer[1].carType = -1;
        GM::SendCarInfo();
        EXPECT_EQ(GM::AllPlayer[1].carType, c.car) << "online car info";
        GM::myID = 0;

        GM::mainMenuState = 0;
        ASSERT_TRUE(SceneManager::LoadSceneNow(Scenes::kMainMenu));
        world.Step(2);
        engine::GameObject* backdrop = engine::GameObject::Find("MenuCar");
        ASSERT_NE(backdrop, nullptr);
        bool drawnAsTheCar = false;
        for (const engine::DrawnItem& item : engine::DrawnQuery::Under(backdrop))
            drawnAsTheCar = drawnAsTheCar ||
                            item.material == engine::Materials::Find("Body" + carmodels::NumberName(c.car));
        EXPECT_TRUE(drawnAsTheCar) << "menu backdrop";

        GM::inShopType = 1;
        ASSERT_TRUE(SceneManager::LoadSceneNow(Scenes::kShop));
        world.Step(2);
        auto* shop = engine::GameObject::FindObjectOfType<ShopScreenManger>();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->nowSelectCar, c.car) << "shop";
        EXPECT_FALSE(shop->isLock);

        const std::string log = ::testing::internal::GetCapturedStderr();
        const std::string warning = "stored selected car " + std::to_string(c.stored);
        const size_t at = log.find(warning);
        EXPECT_EQ(at != std::string::npos, c.warned) << log;
        if (at != std::string::npos) {
            EXPECT_EQ(log.find(warning, at + 1), std::string::npos) << "warned once: " << log;
        }
    }
}

// A lap card equipped in an earlier session: the game is started, the race chosen and begun
// without the card page ever opening, and the card still counts (and is used up).
TEST(EquippedCards, CountInARaceStartedWithoutTheCardPage) {
    testsupport::HeadlessWorld world;
    RegisterContent();
    Prefs::SetInt(GameData::CAR_BOX + "1", 5);  // the extra-lap card
    ASSERT_TRUE(SceneManager::LoadSceneNow(Scenes::kBoot));
    world.Step(5);
    ASSERT_EQ(SceneManager::activeSceneName(), "MainMenu");
    GM::CareerGenerateRaceInfo(0);
    GM::GoRaceIng();
    EXPECT_EQ(GM::raceLapCount, GM::LevelRaceCount[0] + 1);
    EXPECT_EQ(Prefs::GetInt(GameData::CAR_BOX + "1", 0), -1) << "a card lasts one race";
}
