// A damaged stored value is read once, the same way, by the race, the shop and the menus: one
// range per value and one warning.
#include <gtest/gtest.h>

#include <string>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/RaceCommand.h"
#include "core/WarnOnce.h"
#include "menu/CareerUI.h"
#include "menu/ExQuickRaceScrollView.h"
#include "shop/CardUI.h"
#include "tests/shop/ShopFixture.h"

namespace {

using GM = GameManager;

class DamagedStoreReaders : public ShopFixture {
protected:
    // Runs `read` with stderr captured and returns how often `warning` was logged.
    template <class F>
    static int WarningsOf(const std::string& warning, F&& read) {
        ::testing::internal::CaptureStderr();
        read();
        const std::string log = ::testing::internal::GetCapturedStderr();
        int n = 0;
        for (size_t at = log.find(warning); at != std::string::npos; at = log.find(warning, at + 1)) ++n;
        return n;
    }
};

// Every upgrade field of car 0 holds 31: the shop sells four levels, and the race drives what
// the shop shows (240 km/h at the top level), not a sixth row below the stock car.
TEST_F(DamagedStoreReaders, AnUpgradeLevelPastTheShopsIsTheTopLevelInTheRaceAndTheShop) {
    ForgetWarnings();
    engine::Prefs::SetInt(GameData::PLAYER_CAR_UPDATE_LEVEL + "0", 0x3FFFFFFF);
    const int warnings = WarningsOf("stored upgrade level of car 0 type 0 31", [&] {
        PrepareRace(*ParseRaceSpec("career:0"));
        Open(1);
        PrepareRace(*ParseRaceSpec("quick:0:1"));
    });
    EXPECT_EQ(warnings, 1);
    EXPECT_FLOAT_EQ(GM::currentCarPerformaceParameter[0][GM::ROW_TOP_SPEED], 240.0f) << "the race";
    EXPECT_EQ(Shown(shop->carPerformancePar[0]), "240k") << "the shop's panel";
    shop->ShopUpgradeButtonUIOnClick();
    EXPECT_FALSE(shop->UpdateBtn->getEnable()) << "nothing left to buy";
}

// A topic unlock past the last topic: the topics screen and the quick race agree on the last one.
TEST_F(DamagedStoreReaders, ATopicUnlockPastTheLastTopicIsTheLastForEveryScreen) {
    for (const int stored : {9, -2}) {
        SCOPED_TRACE(stored);
        ForgetWarnings();
        engine::Prefs::SetInt(GameData::TOPIC_UNLOCK, stored);
        int topics = -1, tracks = -1;
        const int warnings = WarningsOf("stored topic unlock " + std::to_string(stored), [&] {
            topics = CareerUI::UnlockedTopic();
            tracks = ExQuickRaceScrollView::UnlockCount();
        });
        EXPECT_EQ(warnings, 1);
        const int topic = stored < 0 ? 0 : 3;
        EXPECT_EQ(topics, topic);
        EXPECT_EQ(tracks, 2 * topic + 1);
    }
}

// The bet's cap is one number for the store, the card page and the shop's own bet buttons.
TEST_F(DamagedStoreReaders, AStoredBetPastTheCapIsTheCapOnEveryPage) {
    static_assert(CardUI::MAX_BET_NUM == GameData::MAX_BET_NUM && ShopScreenManger::MAX_BET_NUM == GameData::MAX_BET_NUM);
    ForgetWarnings();
    engine::Prefs::SetInt(GameData::BET_COINS, 4000);
    Coins(10000);
    const int warnings = WarningsOf("stored bet 4000", [&] {
        GameData::init();
        EXPECT_EQ(GM::playerBetNum, GameData::MAX_BET_NUM);
        Open(1);
        Tap("ShopContinueButtonUI");
        ASSERT_EQ(State(), SHOPSTATE::CARD_STATE);
        EXPECT_EQ(GM::playerBetNum, GameData::MAX_BET_NUM);
        shop->BetAddBtnOnClick();
        EXPECT_EQ(GM::playerBetNum, GameData::MAX_BET_NUM);
    });
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(StoredCoins(), 10000) << "no step past the cap";
}

}  // namespace
