// What the shop leaves in the store between two runs: a bet placed and not yet raced, a purse and
// an owned set the store holds out of range. A new run takes them up safely.
#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/RaceCommand.h"
#include "core/SceneNames.h"
#include "core/WarnOnce.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/store/Prefs.h"
#include "race/CarGameLogic.h"
#include "race/RaceReport.h"
#include "tests/shop/ShopFixture.h"
#include "tests/support/HeadlessWorld.h"

using engine::Json;
using engine::Prefs;

namespace {

int Int(const Json& j, const char* key) { return j.at(key).get<int>(); }

// The bet's coins left the purse on the card page; the player then left the shop without racing
// and started the game again. The next race, started without the card page, settles that bet.
TEST(StoredStake, ABetLeftInTheStoreIsRacedAndPaidByTheNextRun) {
    testsupport::HeadlessWorld world;
    Prefs::SetInt(GameData::PLAYER_CONIS, 700);
    Prefs::SetInt(GameData::BET_COINS, 300);
    GameManager::playerBetNum = 0;  // a fresh run
    CarGameLogic::autopilot = true;
    struct AutopilotOff {
        ~AutopilotOff() { CarGameLogic::autopilot = false; }
    } autopilotOff;  // also when an assertion ends the test early
    engine::Random::InitState(7);
    RegisterContent();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kBoot));
    world.Step(2);
    EXPECT_EQ(GameManager::playerBetNum, 300) << "the new run holds the stored bet";
    PrepareRace(*ParseRaceSpec("career:0"));
    EXPECT_EQ(Prefs::GetInt(GameData::BET_COINS, -1), 0) << "the race took the bet off the store";
    engine::SceneManager::LoadScene(Scenes::kLoader);
    RaceReport::Begin();
    bool ended = false;
    for (int frame = 0; frame < 60 * 60 * 10 && !ended; ++frame) {
        world.Step(1);
        ended = RaceReport::RunFinished(engine::Time::time());
    }
    ASSERT_TRUE(ended);
    const Json r = RaceReport::Report();
    ASSERT_EQ(Int(r, "grade"), 0) << "the autopilot wins the first career race: " << r.dump();
    EXPECT_EQ(Int(r, "bet"), 600) << "a won bet pays twice the stake";
    const int paid = static_cast<int>(r.at("reward").get<float>()) + Int(r, "pickUpCoins") + 600;
    EXPECT_EQ(Int(r, "coinsBefore"), 700);
    EXPECT_EQ(Prefs::GetInt(GameData::PLAYER_CONIS, -1), 700 + paid);
}

// Stored bets outside what the card page can place are read inside it.
TEST(StoredStake, AStoredBetOutsideTheCardPagesRangeIsReadInsideIt) {
    const struct {
        int stored, read;
    } cases[] = {{-200, 0}, {0, 0}, {700, 700}, {1000, 1000}, {5000, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        testsupport::HeadlessWorld world;
        Prefs::SetInt(GameData::BET_COINS, c.stored);
        GameManager::playerBetNum = 12345;
        GameData::init();
        EXPECT_EQ(GameManager::playerBetNum, c.read);
    }
}

class StoredPurse : public ShopFixture {};

// A purse below zero cannot pay for anything; it reads as empty, says so once, and the shop shows
// a plain "$0".
TEST_F(StoredPurse, ANegativeStoredPurseReadsAsEmptyWithALogLine) {
    const struct {
        int stored, read;
        bool logged;
    } cases[] = {{-500, 0, true}, {-1, 0, true}, {0, 0, false}, {2500, 2500, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ForgetWarnings();
        Prefs::DeleteAll();
        Coins(c.stored);
        testing::internal::CaptureStderr();
        Open(0);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(GameManager::playerConis, c.read);
        EXPECT_EQ(Shown(shop->MoneyShowNum), "$" + std::to_string(c.read));
        EXPECT_EQ(log.find("stored coins " + std::to_string(c.stored)) != std::string::npos, c.logged) << log;
        EXPECT_EQ(StoredCoins(), c.stored) << "reading changes nothing on disk";
    }
}

}  // namespace

namespace {

class StoredGarage : public ShopFixture {};

// The free first car is owned whatever the store says; bits past the car table are no cars.
TEST_F(StoredGarage, AStoredOwnedSetWithoutTheFirstCarOrPastTheTableStillGivesTheFirstCar) {
    const struct {
        int stored, read;
        bool logged;
    } cases[] = {{0, 1, true}, {1 << 10, 1, true}, {-1, 0x3FF, true}, {1 | 4, 1 | 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ForgetWarnings();
        Prefs::DeleteAll();
        Prefs::SetInt(GameData::PLAYER_OWN_CAR, c.stored);
        testing::internal::CaptureStderr();
        Open(1);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(GameData::ReadOwnCar(), c.read);
        EXPECT_EQ(log.find("stored owned cars " + std::to_string(c.stored)) != std::string::npos, c.logged) << log;
        // The race can be reached with the first car, and it is not for sale.
        EXPECT_FALSE(shop->isLock);
        EXPECT_TRUE(On(shop->ContinueBtn));
        EXPECT_FALSE(On(shop->BuyBtn));
    }
}

}  // namespace
