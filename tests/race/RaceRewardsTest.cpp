#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/store/Prefs.h"
#include "race/RaceRewards.h"

namespace {

using engine::Prefs;

TEST(RaceRewardsTest, BetPaysTwiceTheStakeOnlyForTheBestGrade) {
    struct Case {
        int grade, stake, paid;
    };
    // Each row is grade, stake and expected payout. A zero or negative stake pays nothing even at
    // grade 0, so a bad stake cannot turn into a negative payout.
    const Case cases[] = {
        {0, 500, 1000}, {1, 500, 0}, {2, 500, 0}, {3, 500, 0},
        {0, 0, 0},      {-1, 500, 0}, {4, 500, 0}, {5, 1000, 0},  // online places past the table
        {0, -100, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RaceRewards::BetPayout(c.grade, c.stake), c.paid) << c.grade << " " << c.stake;
}

TEST(RaceRewardsTest, OnlinePlacesWithABet) {
    // Four online places pay 5000, 3000, 1000, 500 by grading; the bet doubles only for place 0.
    const int stake = 300;
    EXPECT_EQ(RaceRewards::BetPayout(0, stake), 600);
    for (int place = 1; place <= 3; ++place) EXPECT_EQ(RaceRewards::BetPayout(place, stake), 0);
}

TEST(RaceRewardsTest, BetLineLabel) {
    EXPECT_EQ(RaceRewards::BetLabel(1000, 500), RaceRewards::LABEL_BET_WON);
    EXPECT_EQ(RaceRewards::BetLabel(0, 500), RaceRewards::LABEL_BET_LOST);
    EXPECT_EQ(RaceRewards::BetLabel(0, 0), RaceRewards::LABEL_NO_BET);
}

class RaceRewardsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own name is part of the path, so two store tests never share a file;
        // leftovers of an aborted run are removed before the store opens.
        dir_ = std::filesystem::temp_directory_path() /
               ("torvane-rewards-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Prefs::UseFile(file());
        GameManager::playerConis = 0;
        GameManager::pickUpCoins = 0;
        GameManager::playerBetNum = 0;
    }
    void TearDown() override {
        // The store leaves the file before the folder is deleted, so it no longer points into a
        // folder that is gone.
        Prefs::UseMemory();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path file() const { return dir_ / "prefs.json"; }
    // Drops what is only in memory and reads the file again.
    void Reload() { Prefs::UseFile(file()); }

    std::filesystem::path dir_;
};

TEST_F(RaceRewardsStoreTest, PaysRewardBetAndPickupsAndStoresAtOnce) {
    GameManager::playerConis = 1200;
    GameManager::pickUpCoins = 85;
    GameManager::playerBetNum = 500;
    EXPECT_EQ(RaceRewards::PayRaceCoins(4000, 1000), 1200 + 4000 + 1000 + 85);
    EXPECT_EQ(GameManager::playerConis, 6285);
    EXPECT_EQ(GameManager::playerBetNum, 0);  // settled once
    Reload();
    EXPECT_EQ(GameData::ReadCoins(), 6285);
}

TEST_F(RaceRewardsStoreTest, AGradeThreeRaceStillPaysThePickups) {
    GameManager::playerConis = 10;
    GameManager::pickUpCoins = 40;
    GameManager::playerBetNum = 200;  // lost: the stake was taken when it was placed
    // BetPayout(3, 200) is 0, so the sum is 10 + 0 + 0 + 40 = 50; the lost stake is not subtracted
    // a second time.
    RaceRewards::PayRaceCoins(0, RaceRewards::BetPayout(3, GameManager::playerBetNum));
    Reload();
    EXPECT_EQ(GameData::ReadCoins(), 50);
    EXPECT_EQ(GameManager::playerBetNum, 0);
}

TEST_F(RaceRewardsStoreTest, BalanceNeverWrapsOrGoesNegative) {
    GameManager::playerConis = std::numeric_limits<int>::max() - 10;
    // The balance is 10 below the int maximum, so a plain int sum with 5000 would overflow; the
    // result has to stop at the maximum.
    RaceRewards::PayRaceCoins(5000, 0);
    EXPECT_EQ(GameManager::playerConis, std::numeric_limits<int>::max());
    GameManager::playerConis = -100000;  // a corrupt stored balance
    GameManager::pickUpCoins = -5;
    // -100000 + 1000 stays far below zero whatever the pickups add, so the balance is raised to 0,
    // in memory and in the file.
    RaceRewards::PayRaceCoins(1000, 0);
    EXPECT_EQ(GameManager::playerConis, 0);
    Reload();
    EXPECT_EQ(GameData::ReadCoins(), 0);
}

TEST(RaceRewardsCountUpTest, ClimbsBySevenAndLandsOnTheTarget) {
    float shown = 1000;
    int current = 1000;
    std::vector<int> frames;
    RaceRewards::CountUpFrame f;
    // The target is 1000 + 20. The frames show 1000 and 1007; from 1014 the next step of seven
    // gives 1021, past 1020, so the last frame shows the target itself while current keeps 1021.
    do {
        f = RaceRewards::CountUp(20, shown, current);
        frames.push_back(f.shown);
    } while (!f.done);
    EXPECT_EQ(frames, (std::vector<int>{1000, 1007, 1020}));
    EXPECT_FLOAT_EQ(shown, 1020);
    // The second count (the bet) starts where the first left the number.
    EXPECT_EQ(current, 1021);
    // The target is now 1020 + 14 = 1034. The count shows 1021, moves to 1028, and the following
    // step to 1035 passes the target, so it ends on 1034.
    f = RaceRewards::CountUp(14, shown, current);
    EXPECT_FALSE(f.done);
    EXPECT_EQ(f.shown, 1021);
    f = RaceRewards::CountUp(14, shown, current);
    EXPECT_TRUE(f.done);
    EXPECT_EQ(f.shown, 1034);
    EXPECT_FLOAT_EQ(shown, 1034);
}

TEST(RaceRewardsCountUpTest, ACountAlreadyPastItsTargetEndsAtOnce) {
    // 1020 was reached at 1021; a bet of 1 coin would otherwise never finish.
    float shown = 1020;
    int current = 1027;
    // The target is 1020 + 1 = 1021 and current is already 1027, so the first frame is also the
    // last and shows the target, not 1027.
    const RaceRewards::CountUpFrame f = RaceRewards::CountUp(1, shown, current);
    EXPECT_TRUE(f.done);
    EXPECT_EQ(f.shown, 1021);
    EXPECT_FLOAT_EQ(shown, 1021);
}

// Small sums climb by the 7 coins a frame; a sum too large for that within half a second climbs
// in steps that count it within the half second, at any frame rate.
TEST(RaceRewardsCountUpTest, TheStepCountsAnySumWithinHalfASecond) {
    const struct {
        int coins;
        float frame;
        int step;
    } cases[] = {
        {0, 1.0f / 60, 7},         {200, 1.0f / 60, 7},     {210, 1.0f / 60, 7},    {211, 1.0f / 60, 8},
        {12000, 1.0f / 60, 400},   {12000, 1.0f / 30, 800}, {12000, 0.0f, 7},       {12000, 5.0f, 12000},
        {2147483647, 1.0f / 60, 71582789},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins, frames of " + std::to_string(c.frame) + " s");
        EXPECT_EQ(RaceRewards::CountUpStep(c.coins, c.frame), c.step);
    }
    // 30 frames of half a second count 50000 coins exactly onto the target.
    float shown = 2000;
    int current = 2000, frames = 0;
    RaceRewards::CountUpFrame f;
    do {
        f = RaceRewards::CountUp(50000, shown, current, RaceRewards::CountUpStep(50000, 1.0f / 60));
        ++frames;
    } while (!f.done && frames < 1000);
    EXPECT_EQ(frames, 30);  // the thirtieth frame shows the target
    EXPECT_EQ(f.shown, 52000);
    EXPECT_FLOAT_EQ(shown, 52000);
}

}  // namespace
