// Buying cars and upgrade levels with the stored coins: prices from the tables, never below 0
// coins, the prompt when coins are short, the top level, and what reaches the disk at once.
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/render/ScreenText.h"
#include "tests/shop/ShopFixture.h"
#include "ui/MySingleTouchPointButton.h"

namespace {

// The store on disk, read back as another run would read it.
nlohmann::json OnDisk(const std::filesystem::path& file) {
    std::ifstream in(file);
    // A file not written yet reads as an empty object, so a lookup with a default returns that
    // default instead of throwing. A file that exists but does not parse throws and fails the
    // test.
    if (!in) return nlohmann::json::object();
    return nlohmann::json::parse(in);
}

// Runs the purchases against a real preferences file, so a test can compare the coins and cars in
// memory with what has already been written.
class ShopPurchase : public ShopFixture {
protected:
    std::filesystem::path dir, file;
    void SetUp() override {
        ShopFixture::SetUp();
        // The process id keeps test runs going on at the same time out of each other's files. Ids
        // are reused, so whatever an earlier run left under this name is removed first.
        dir = std::filesystem::temp_directory_path() / ("torvane-shop-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = dir / "prefs.json";
        engine::Prefs::UseFile(file);
    }
    void TearDown() override {
        // The store leaves the file before its directory is deleted, so it is no longer tied to a
        // path that is gone.
        engine::Prefs::UseMemory();
        std::filesystem::remove_all(dir);
    }
    // The coins are stored before the shop opens. Type 1 opens it on the car page, as for a race,
    // which is why the continue button can show for an owned car.
    void ShowCar(int car, int coins) {
        Coins(coins);
        OpenOn(1, car);
    }
    // The placeholder turns a missing text object into a readable mismatch instead of a null
    // dereference.
    std::string Sentence() const { return shop->UpdateDesc ? shop->UpdateDesc->text : "<none>"; }
};

struct CarCase {
    int car;
    int coins;
    bool bought;
};

TEST_F(ShopPurchase, ACarCostsItsPriceAndIsStoredAtOnce) {
    const CarCase cases[] = {
        {1, 50000, true},    // exactly the price: 0 left
        {1, 49999, false},   // one coin short
        {6, 400000, true},   // the dearest pair
        {7, 399999, false},
        {3, 500000, true},   // change is kept
    };
    for (const CarCase& c : cases) {
        SCOPED_TRACE("car " + std::to_string(c.car) + " with " + std::to_string(c.coins));
        // Each case must start from an empty file, not just empty memory. The first case leaves 0
        // coins on disk, and without this save the refused second case would read that 0 where it
        // expects the key to be absent.
        engine::Prefs::DeleteAll();
        engine::Prefs::Save();
        ShowCar(c.car, c.coins);
        ASSERT_TRUE(shop->isLock) << "a car not owned is shown locked";
        EXPECT_TRUE(On(shop->BuyBtn));
        EXPECT_FALSE(On(shop->ContinueBtn));
        shop->ShopBuyButtonUIOnClick();
        world.Step();
        const int price = ShopScreenManger::CarTypePrice[c.car];
        // With 50000 coins car 1 leaves 50000 - 50000 = 0; with 49999 the purchase is refused and
        // all 49999 stay.
        const int left = c.bought ? c.coins - price : c.coins;
        EXPECT_EQ(GameManager::playerConis, left);
        EXPECT_EQ(Shown(shop->MoneyShowNum), "$" + std::to_string(left));
        EXPECT_EQ(ShopScreenManger::IsOwned(c.car), c.bought);
        EXPECT_EQ(shop->isLock, !c.bought);
        EXPECT_EQ(On(shop->ContinueBtn), c.bought) << "continue shows once the car is owned (opened for a race)";
        EXPECT_EQ(On(shop->BuyBtn), !c.bought);
        // Short of coins, the buy-coins prompt holds the shop until it is answered.
        EXPECT_EQ(static_cast<bool>(ShopScreenManger::isDialogState), !c.bought);
        if (!c.bought) {
            ASSERT_NE(engine::GameObject::Find("BuyCoinsTips"), nullptr);
            // The dialog flag is static and would outlive this case, so the prompt is answered
            // before the next car is shown.
            engine::SendMessage(engine::GameObject::Find("ShopUI"), "CoinsTipsNoOnClick");
            world.Step();
            EXPECT_FALSE(ShopScreenManger::isDialogState) << "the answer lets the shop go";
        }
        const nlohmann::json disk = OnDisk(file);
        if (c.bought) {
            EXPECT_EQ(disk.value(GameData::PLAYER_CONIS, -1), left);
            // Ownership is a bit mask in which 1 is the first car. Buying car 1 adds its bit 2 and
            // stores 1 | 2 = 3, so the car already owned must survive the write.
            EXPECT_EQ(disk.value(GameData::PLAYER_OWN_CAR, 0), 1 | ShopScreenManger::CarTypeValue[c.car])
                << "the car reaches the disk with its payment";
            EXPECT_EQ(shop->rotationType, 0) << "a bought car starts turning";
        } else {
            // The -1 default means the key is absent: even the coins this case started with have
            // stayed in memory.
            EXPECT_EQ(disk.value(GameData::PLAYER_CONIS, -1), -1) << "nothing was paid or written";
        }
    }
}

TEST_F(ShopPurchase, AnOwnedCarIsNotChargedAgain) {
    // Bits 1 and 4 stand for cars 0 and 2, so car 2 opens unlocked.
    engine::Prefs::SetInt(GameData::PLAYER_OWN_CAR, 1 | 4);
    ShowCar(2, 100000);
    EXPECT_FALSE(shop->isLock);
    // The buy button is hidden for an owned car, so the handler is called directly to prove that
    // it refuses by itself.
    shop->ShopBuyButtonUIOnClick();
    EXPECT_EQ(GameManager::playerConis, 100000);
}

TEST_F(ShopPurchase, FourLevelsOfCarZeroCost5500AndTheLastDisablesTheButton) {
    ShowCar(0, 6000);
    shop->ShopUpgradeButtonUIOnClick();
    ASSERT_EQ(State(), SHOPSTATE::CAR_UPGRADE_STATE);
    EXPECT_EQ(Sentence(), "Upgrade 200km/h to 210km/h.");
    EXPECT_EQ(Shown(shop->MoneyUpdateNeedDescNum), "$500");
    const int prices[] = {500, 1000, 1500, 2500};
    int coins = 6000;
    for (int level = 0; level < 4; ++level) {
        shop->UpdateBtnOnClick();
        coins -= prices[level];
        EXPECT_EQ(GameManager::playerConis, coins);
        EXPECT_EQ(GameData::ReadCarUpdateLevel(0, 0), level + 1);
        // The whole packed value is compared, built from 0 with only type 0's level set, so a
        // payment that also changed another type's level would fail here.
        EXPECT_EQ(OnDisk(file).value(GameData::PLAYER_CAR_UPDATE_LEVEL + "0", -1),
                  GameData::SetNBitValue(5, 0, 0, level + 1))
            << "the level reaches the disk with its payment";
        EXPECT_EQ(Shown(shop->carPerformancePar[0]),
                  ShopScreenManger::ShortFloat(ShopScreenManger::carTypeUpdateShowLevel[0][0][level + 1]) + "k");
    }
    EXPECT_EQ(coins, 500);
    EXPECT_EQ(Sentence(), "Upgrade successful!");
    EXPECT_FALSE(shop->UpdateBtn->getEnable());
    // At the top nothing more is bought.
    shop->UpdateBtnOnClick();
    // The 500 coins left would still pay the first level's price, so an unchanged balance also
    // shows that the level does not wrap round to the start.
    EXPECT_EQ(GameManager::playerConis, 500);
    EXPECT_EQ(GameData::ReadCarUpdateLevel(0, 0), 4);
}

// The level is the one stored before the click; a purchase raises it by exactly one.
struct LevelCase {
    int car, type, level, coins;
    int price;   // 0: nothing to buy
    bool bought;
};

TEST_F(ShopPurchase, UpgradePricesAndShortCoins) {
    const LevelCase cases[] = {
        {1, 0, 0, 1000, 1000, true},
        {1, 0, 0, 999, 1000, false},     // short by one: the prompt, nothing paid
        {7, 3, 3, 10500, 10500, true},   // the handling of car 7 is cheaper at the top
        {7, 4, 3, 11999, 12000, false},
        {5, 2, 2, 6000, 6000, true},
        {4, 1, 4, 99999, 0, false},      // already at the top
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE("car " + std::to_string(c.car) + " type " + std::to_string(c.type) + " level " +
                     std::to_string(c.level));
        engine::Prefs::DeleteAll();
        engine::Prefs::SetInt(GameData::PLAYER_OWN_CAR, 0x3FF);
        // The level goes into the store before the shop opens, under a key ending in the car's
        // number.
        engine::Prefs::SetInt(GameData::PLAYER_CAR_UPDATE_LEVEL + std::to_string(c.car),
                              GameData::SetNBitValue(5, 0, c.type, c.level));
        ShowCar(c.car, c.coins);
        shop->ShopUpgradeButtonUIOnClick();
        // The update button's handler takes no type, so the type to buy is chosen here, after the
        // upgrade page is open. Car 7, type 3, level 3 with 10500 coins then ends at level 4 with
        // 0 coins.
        shop->InitProgress(c.type);
        if (c.price > 0) {
            EXPECT_EQ(Shown(shop->MoneyUpdateNeedDescNum), "$" + std::to_string(c.price));
        }
        shop->UpdateBtnOnClick();
        EXPECT_EQ(GameManager::playerConis, c.bought ? c.coins - c.price : c.coins);
        EXPECT_EQ(GameData::ReadCarUpdateLevel(c.car, c.type), c.bought ? c.level + 1 : c.level);
        EXPECT_GE(GameManager::playerConis, 0);
    }
}

TEST_F(ShopPurchase, ACorruptStoredLevelCountsAsTheTop) {
    // Levels run from 0 to 4, so 5 is one past the top. It must show the finished sentence and
    // take no money.
    engine::Prefs::SetInt(GameData::PLAYER_CAR_UPDATE_LEVEL + "0", GameData::SetNBitValue(5, 0, 0, 5));
    ShowCar(0, 50000);
    shop->ShopUpgradeButtonUIOnClick();
    EXPECT_EQ(Sentence(), "Upgrade successful!");
    EXPECT_EQ(Shown(shop->carPerformancePar[0]), "240k");
    shop->UpdateBtnOnClick();
    EXPECT_EQ(GameManager::playerConis, 50000);
}

TEST_F(ShopPurchase, TheBetMovesInHundredsUpToTheLimit) {
    struct Case {
        int coins, bet;
        bool add;
        int coinsAfter, betAfter;
    };
    const Case cases[] = {
        {500, 0, true, 400, 100},
        {99, 0, true, 99, 0},        // short: the prompt, nothing moves
        {5000, 1000, true, 5000, 1000},  // at the limit
        {0, 300, false, 100, 200},
        {0, 50, false, 0, 50},       // less than a step is kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins, bet " + std::to_string(c.bet));
        ShowCar(0, c.coins);
        GameData::SaveBetCoins(c.bet);
        GameManager::playerBetNum = 700;  // the last race's bet, already taken off the store
        if (c.add) shop->BetAddBtnOnClick();
        else shop->BetSubBtnOnClick();
        EXPECT_EQ(GameManager::playerConis, c.coinsAfter);
        EXPECT_EQ(StoredCoins(), c.coinsAfter);
        // The step starts from the stored bet, not from the 700 in memory: 0 stored plus 100 gives
        // 100, not 800.
        EXPECT_EQ(GameManager::playerBetNum, c.betAfter);
        EXPECT_EQ(engine::Prefs::GetInt(GameData::BET_COINS, -1), c.betAfter);
        if (c.coinsAfter != c.coins) {
            EXPECT_EQ(OnDisk(file).value(GameData::BET_COINS, -1), c.betAfter)
                << "the bet reaches the disk with the coins it took or gave back";
        }
    }
}

TEST_F(ShopPurchase, APaymentNeverLeavesTheCoinsBelowZero) {
    ShowCar(0, 100);
    // The change is signed and goes in without a price check before it, so 100 - 500 has to stop
    // at 0 here, in memory, on disk and on the label alike.
    shop->ShowMoneyChange(-500);
    EXPECT_EQ(GameManager::playerConis, 0);
    EXPECT_EQ(OnDisk(file).value(GameData::PLAYER_CONIS, -1), 0);
    EXPECT_EQ(Shown(shop->MoneyShowNum), "$0");
}

TEST_F(ShopPurchase, SentencesFollowTheTables) {
    EXPECT_EQ(ShopScreenManger::UpgradeSentence(1, 0, 0), "Upgrade 240km/h to 245km/h.");
    // The arguments are car, type and current level, and the sentence names that level's value and
    // the next one's. Type 0 is worded as a speed, type 1 as a percentage.
    EXPECT_EQ(ShopScreenManger::UpgradeSentence(0, 1, 2), "Upgrade 56% to 59%.");
    EXPECT_EQ(ShopScreenManger::ShortFloat(0.5f), "0.5");
}

TEST_F(ShopPurchase, BuyCoinsPromptLocksTheShopUntilAnswered) {
    // A stand-in prompt: the real one comes with the dialogs.
    engine::Templates::Register("BuyCoinsTips", []() -> engine::GameObject& {
        return engine::GameObject::Create("BuyCoinsTips");
    });
    // Ten coins cannot pay for car 1, so both buy clicks below end in the prompt.
    ShowCar(1, 10);
    shop->ShopBuyButtonUIOnClick();
    world.Step();
    EXPECT_TRUE(ShopScreenManger::isDialogState);
    // The shop and its touch buttons keep separate dialog flags, which must be set and cleared
    // together.
    EXPECT_TRUE(MySingleTouchPointButton::isDialogState);
    ASSERT_TRUE(shop->BuyCoinsTipsObject);
    // The back key answers "no": the prompt goes, the page stays.
    BackKey();
    EXPECT_FALSE(ShopScreenManger::isDialogState);
    EXPECT_FALSE(MySingleTouchPointButton::isDialogState);
    EXPECT_FALSE(shop->BuyCoinsTipsObject);
    EXPECT_EQ(State(), SHOPSTATE::CAR_MAIN_STATE);
    // "Buy" opens the coin packs over the car page; back returns to it.
    shop->ShopBuyButtonUIOnClick();
    shop->CoinsTipsBuyOnClick();
    EXPECT_EQ(State(), SHOPSTATE::CASH_STATE);
    EXPECT_TRUE(shop->inCashStateStyleAdd);
    BackKey();
    EXPECT_EQ(State(), SHOPSTATE::CAR_MAIN_STATE);
}

}  // namespace
