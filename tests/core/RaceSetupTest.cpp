/*
 * Checks how a race is put together from stored progress, without scenes or a game loop.
 * CareerGenerateRaceInfo or the quick-race fields choose the race, then GoRaceIng builds the
 * player's row from the stored upgrades, places the computer cars and applies the cards. The
 * results land in GameManager's static fields, which the tests read directly, so a set-up has to
 * run before anything is read. Random parts are tested by their ranges over many seeds, fixed
 * parts by exact numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/runtime/Random.h"
#include "engine/store/Prefs.h"

using engine::Prefs;
using GM = GameManager;

namespace {
// Puts the shared static state back to a start-of-run state before each test. The helpers follow
// the order the code needs: choose the race first, then build it.
class RaceSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty memory store means car 0 without upgrades, which is where the 200 km/h and the
        // other base figures in the tests come from.
        Prefs::UseMemory();
        GM::InitCarPlayer();
        GM::carBox = {-1, -1, -1};
        GM::raceLapCount = 3;
        GM::numPlayers = 1;
        GM::ModeType = GM::MODETYPE::CAREER;
        GM::playerBetNum = 0;
        GameMode::SetGameMode(GameMode::Mode::NORMAL_MATCH);
        engine::Random::InitState(1);
    }
    void TearDown() override { GM::currentCarPerformaceParameter = GM::carPerformanceParameter; }

    // The level goes through the clamp first. GoRaceIng then uses up the cards, so a test that
    // wants cards must fill carBox before each call.
    static void Career(int level) {
        GM::CareerGenerateRaceInfo(level);
        GM::GoRaceIng();
    }
    // Sets by hand the fields that describe a quick race. raceScence must belong to the same track
    // as trackNum, because it becomes the loader's target.
    static void Quick(GameMode::Mode mode, int track, int reversed) {
        GameMode::SetGameMode(mode);
        GM::trackNum = track;
        GM::isReversalTrack = reversed;
        GM::raceScence = GM::trackName[track];
        GM::ModeType = GM::MODETYPE::QUICKRACE;
        GM::GoRaceIng();
    }
    // Refers to the live row of the selected car, so it means something only after a race was set
    // up. It changes with the next set-up unless the caller copies it.
    static const GM::PerformanceRow& PlayerRow() { return GM::currentCarPerformaceParameter[GM::currentCarType]; }
};
}  // namespace

TEST_F(RaceSetupTest, StartOfRunGrid) {
    EXPECT_EQ(GM::playerStartPosition, (std::array<int, 6>{5, 0, 1, 2, 3, 4}));
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(GM::AllPlayer[k].id, -1);
        EXPECT_EQ(GM::playerBestLapTime[k], 1000.0f);
        EXPECT_EQ(GM::playerInFinishedPosition[k], -1);
    }
    const int sides[] = {0, 1, 2, 1, 0, 2};
    // Pairs of car type and performance row, one for each slot.
    const int cars[][2] = {{0, 0}, {6, 2}, {1, 1}, {2, 2}, {0, 0}, {0, 0}};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(GM::AllPlayer[k].sideNum, sides[k]) << k;
        EXPECT_EQ(GM::AllPlayer[k].carType, cars[k][0]) << k;
        EXPECT_EQ(GM::AllPlayer[k].carPerformanceID, cars[k][1]) << k;
    }
}

TEST_F(RaceSetupTest, CareerLevelZero) {
    Career(0);
    EXPECT_EQ(GameMode::GetGameMode(), GameMode::Mode::NORMAL_MATCH);
    EXPECT_EQ(GM::numPlayers, 4);
    EXPECT_EQ(GM::orginNumPlayers, 4);
    EXPECT_EQ(GM::raceLapCount, 2);
    EXPECT_EQ(GM::trackNum, 0);
    EXPECT_EQ(GM::isReversalTrack, 0);
    EXPECT_EQ(GM::raceScence, "TrackOne");
    EXPECT_EQ(GM::nextLoadScence, "TrackOne");
    EXPECT_EQ(GM::myID, 0);
    const int rows[] = {3, 2, 1};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(GM::AllPlayer[i].carPerformanceID, rows[i - 1]) << i;
        EXPECT_EQ(GM::AllPlayer[i].sideNum, i - 1) << i;
    }
    // Four cars use only the first four entries, so the last two are left out of the comparison.
    EXPECT_EQ((std::array<int, 4>{GM::playerStartPosition[0], GM::playerStartPosition[1], GM::playerStartPosition[2],
                                  GM::playerStartPosition[3]}),
              (std::array<int, 4>{3, 0, 1, 2}));
}

TEST_F(RaceSetupTest, CareerLevelFortySevenClampsNothingAndLinesRepeat) {
    Career(47);
    EXPECT_EQ(GM::numPlayers, 6);
    // Five computer cars, again one row slower per slot, from 28 down to 24.
    const int rows[] = {28, 27, 26, 25, 24};
    // There are three lines, so the fourth and fifth computer cars begin again at 0 and 1.
    const int sides[] = {0, 1, 2, 0, 1};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(GM::AllPlayer[i].carPerformanceID, rows[i - 1]) << i;
        EXPECT_EQ(GM::AllPlayer[i].sideNum, sides[i - 1]) << i;
    }
    EXPECT_EQ(GM::playerStartPosition, (std::array<int, 6>{5, 0, 1, 2, 3, 4}));
    EXPECT_EQ(GM::raceScence, "TrackFour");
    EXPECT_EQ(GM::isReversalTrack, 1);
}

TEST_F(RaceSetupTest, CareerLevelOutOfRangeIsClamped) {
    GM::CareerGenerateRaceInfo(60);
    EXPECT_EQ(GM::currentSelectLevel, 47);
    GM::CareerGenerateRaceInfo(-3);
    EXPECT_EQ(GM::currentSelectLevel, 0);
}

TEST_F(RaceSetupTest, PlayerRowTakesStoredUpgrades) {
    // The owned cars are bits, and car 3 must be among them for the selection below to be one the
    // player owns.
    GameData::SaveOwnCar(0xFF);  // a car the player owns
    GameData::SaveSelectCar(3);
    GameData::SaveCarUpdateLevel(3, 0, 2); // top speed 290
    GameData::SaveCarUpdateLevel(3, 1, 4); // torque 575
    GameData::SaveCarUpdateLevel(3, 2, 1); // nitro 60
    GameData::SaveCarUpdateLevel(3, 4, 4); // turning 0.1
    Career(0);
    EXPECT_EQ(GM::currentCarType, 3);
    EXPECT_EQ(GM::AllPlayer[0].carType, 3);
    EXPECT_EQ(GM::AllPlayer[0].carPerformanceID, 3);
    const auto& row = PlayerRow();
    EXPECT_FLOAT_EQ(row[GM::ROW_TOP_SPEED], 290);
    EXPECT_FLOAT_EQ(row[GM::ROW_MAX_TORQUE], 575);
    EXPECT_FLOAT_EQ(row[GM::ROW_NITRO_SPEED], 60);
    // A turning value of 0.1 narrows the range from both ends: the maximum 14 drops to 12.6 and
    // the minimum 8 rises to 8.8.
    EXPECT_FLOAT_EQ(row[GM::ROW_MAXIMUM_TURN], 14 * 0.9f);
    EXPECT_FLOAT_EQ(row[GM::ROW_MINIMUM_TURN], 8 * 1.1f);
    // No handling level was stored, so the grip keeps the base value of this car.
    EXPECT_FLOAT_EQ(row[GM::ROW_TYRE_GRIP], 2.5f);
    EXPECT_FLOAT_EQ(row[0], 800);
    EXPECT_FLOAT_EQ(row[4], 707000);
    // Another car's row is untouched.
    EXPECT_EQ(GM::currentCarPerformaceParameter[2], GM::carPerformanceParameter[2]);
}

// The row for levels not stored (the career walk weighs purchases with it) is the row the race
// builds once those levels are stored; out-of-range levels read as the nearest.
TEST_F(RaceSetupTest, UpgradedRowIsTheRaceRowOfThoseLevels) {
    // One level for each upgrade type, in the order used by SaveCarUpdateLevel. The values are
    // mixed so that two types taken for each other would change the row.
    const std::array<int, GM::UPDATE_TYPE_COUNT> levels{2, 4, 1, 3, 4, 0};
    const GM::PerformanceRow row = GM::UpgradedRow(3, levels);
    EXPECT_EQ(GameData::ReadCarUpdateLevel(3, 0), 0);  // nothing stored by asking
    // Bit 3 alone: the player owns just the car that is being compared.
    GameData::SaveOwnCar(1 << 3);
    GameData::SaveSelectCar(3);
    for (int t = 0; t < GM::UPDATE_TYPE_COUNT; ++t) GameData::SaveCarUpdateLevel(3, t, levels[t]);
    Career(0);
    // This is an exact comparison of floats. It holds only if both ways do the same arithmetic in
    // the same order, so a change to one must be made to the other.
    EXPECT_EQ(row, PlayerRow());
    // Levels run from 0 to 4: the 9 reads as 4 and the -1 as 0.
    EXPECT_EQ(GM::UpgradedRow(3, {9, -1, 4, 4, 4, 0}), GM::UpgradedRow(3, {4, 0, 4, 4, 4, 0}));
}

TEST_F(RaceSetupTest, LevelZeroUpgradesStillTurnAndHandlingScalesGrip) {
    Career(0);
    // Turning level 0 already has a step of 0.02: the maximum goes from 20 to 19.6 and the minimum
    // from 10 to 10.2.
    EXPECT_FLOAT_EQ(PlayerRow()[GM::ROW_MAXIMUM_TURN], 20 * 0.98f);
    EXPECT_FLOAT_EQ(PlayerRow()[GM::ROW_MINIMUM_TURN], 10 * 1.02f);
    EXPECT_FLOAT_EQ(PlayerRow()[GM::ROW_TYRE_GRIP], 1.5f); // handling level 0 changes nothing

    struct Case { int level; float factor; };
    // The factor is 10 / (10 - level / 2): level 4 gives 10 / 8 = 1.25. It is applied to the base
    // grip of 1.5 each time, not to the result of the previous round.
    for (const Case c : {Case{1, 10 / 9.5f}, Case{2, 10 / 9.0f}, Case{4, 1.25f}}) {
        GameData::SaveCarUpdateLevel(0, 3, c.level);
        Career(0);
        EXPECT_FLOAT_EQ(PlayerRow()[GM::ROW_TYRE_GRIP], 1.5f * c.factor) << c.level;
    }
}

TEST_F(RaceSetupTest, UpgradesOfAnEarlierRaceAreDiscarded) {
    GameData::SaveCarUpdateLevel(0, 0, 4);
    GM::carBox = {3, -1, -1};
    Career(0);
    // 240 from upgrade level 4 plus 25 from card 3.
    EXPECT_FLOAT_EQ(PlayerRow()[GM::ROW_TOP_SPEED], 265);
    GameData::SaveCarUpdateLevel(0, 0, 1);
    Career(0);
    // The row is built anew from the base table, and the card was used up by the first race. Any
    // carry-over would make this more than 210.
    EXPECT_FLOAT_EQ(PlayerRow()[GM::ROW_TOP_SPEED], 210);
}

TEST_F(RaceSetupTest, TimeTrialQuickRace) {
    // The lap count is random, so a range of seeds is tried while the rest must stay the same.
    for (int seed = 0; seed < 20; ++seed) {
        engine::Random::InitState(seed);
        Quick(GameMode::Mode::TIME_TRIAL, 2, 1);
        EXPECT_EQ(GM::numPlayers, 1);
        EXPECT_EQ(GM::orginNumPlayers, 1);
        EXPECT_EQ(GM::playerStartPosition[0], 0);
        EXPECT_GE(GM::raceLapCount, 2);
        EXPECT_LE(GM::raceLapCount, 4);
        EXPECT_EQ(GM::nextLoadScence, "TrackThird");
        EXPECT_EQ(GM::isReversalTrack, 1);
    }
}

TEST_F(RaceSetupTest, QuickRaceCarsAndLaps) {
    // Collect what the seeds produce. Besides staying in range, each possible count of cars and
    // laps must turn up at least once.
    std::set<int> counts, laps;
    for (int seed = 0; seed < 200; ++seed) {
        engine::Random::InitState(seed);
        Quick(GameMode::Mode::KONCKOUT_MATCH, 3, 0);
        const int n = GM::numPlayers;
        counts.insert(n);
        laps.insert(GM::raceLapCount);
        ASSERT_GE(n, 4);
        ASSERT_LE(n, 6);
        EXPECT_EQ(GM::playerStartPosition[0], n - 1);
        // Difficulty 0 (car 0, no upgrades): base = 0 + [1, n-1) + 3, then one row slower per slot.
        const int base = GM::AllPlayer[1].carPerformanceID;
        // With six cars the base lies between 4 and 7. The slowest computer car is n - 2 = 4 rows
        // below it, so the row index cannot fall under 0.
        EXPECT_GE(base, 4);
        EXPECT_LE(base, n + 1);
        for (int i = 0; i <= n - 2; ++i) {
            EXPECT_EQ(GM::AllPlayer[i + 1].carPerformanceID, base - i);
            EXPECT_EQ(GM::AllPlayer[i + 1].sideNum, i % 3);
            EXPECT_EQ(GM::playerStartPosition[i + 1], i);
        }
    }
    EXPECT_EQ(counts, (std::set<int>{4, 5, 6}));
    EXPECT_EQ(laps, (std::set<int>{2, 3, 4}));
}

TEST_F(RaceSetupTest, QuickDifficultyFromTopSpeed) {
    struct Case { int car, topLevel; int level, pass; };
    // The levels fit (speed - 200) / 10 rounded down, and the passes fit level / 4: 290 km/h gives
    // level 9 and pass 2, 362 km/h gives level 16 and pass 4.
    const Case cases[] = {
        {0, 0, 0, 0},  // 200 km/h
        {0, 5, 4, 1},  // a stored 5 reads as the top level the shop sells: 240 km/h
        {3, 2, 9, 2},  // 290 km/h
        {7, 4, 16, 4}, // 362 km/h, the fastest car the shop sells at its top upgrade
    };
    for (const auto& c : cases) {
        GameData::SaveOwnCar(0xFF);  // a car the player owns
        GameData::SaveSelectCar(c.car);
        GameData::SaveCarUpdateLevel(c.car, 0, c.topLevel);
        GameMode::SetGameMode(GameMode::Mode::NORMAL_MATCH);
        // The player's row has to be built first, because the difficulty is read from its top
        // speed.
        GM::GeneratePlayerCar();
        GM::QuickRaceGenerateRaceInfo();
        EXPECT_EQ(GM::currentSelectLevel, c.level) << c.car << "/" << c.topLevel;
        EXPECT_EQ(GM::currentPass, c.pass) << c.car << "/" << c.topLevel;
    }
    // A row raised beyond any upgrade still stays within the computer rows' reach.
    GM::currentCarPerformaceParameter[GM::currentCarType][GM::ROW_TOP_SPEED] = 2000;
    GM::QuickRaceGenerateRaceInfo();
    // Without the cap, 2000 km/h would come out as level 180.
    EXPECT_EQ(GM::currentSelectLevel, 17);
}

// The call draws m different models out of 0 to 6. Where the player's own model would come up, 7
// takes its place. Players with model 7 or above cannot collide, so for them 7 must not appear.
TEST_F(RaceSetupTest, RandSelectDrawsDistinctModelsWithoutThePlayers) {
    for (int player = 0; player < 10; ++player) {
        for (int m = 0; m <= 5; ++m) {
            for (int seed = 0; seed < 60; ++seed) {
                engine::Random::InitState(seed * 7 + m);
                // The value -9 cannot be drawn, so entries the call did not write can still be
                // recognised at the end.
                GM::carRandType = {-9, -9, -9, -9, -9, -9};
                GM::SelectCarModels(7, m, player);
                std::vector<int> drawn(GM::carRandType.begin(), GM::carRandType.begin() + m);
                // Ascending in draw order, with the stand-in 7 sitting where the player's model would.
                std::vector<int> order = drawn;
                // Undo the replacement before checking the order. For player 3 a draw of 1, 7, 5
                // reads as 1, 3, 5 and is ascending.
                for (int& model : order) model = (model == 7 && player < 7) ? player : model;
                EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
                EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), static_cast<size_t>(m));
                for (int model : drawn) {
                    EXPECT_NE(model, player);
                    EXPECT_GE(model, 0);
                    EXPECT_LE(model, 7);
                    if (player > 6) {
                        EXPECT_LE(model, 6);
                    }
                }
                // Entries past the number asked for must be left as they were.
                for (int k = m; k < 6; ++k) EXPECT_EQ(GM::carRandType[k], -9);
            }
        }
    }
}

TEST_F(RaceSetupTest, PlayersModelThreeWithFiveComputerCars) {
    GameData::SaveOwnCar(0xFF);  // a car the player owns
    GameData::SaveSelectCar(3);
    Career(47);
    std::set<int> drawn;
    // A set drops duplicates, so five entries mean five different models.
    for (int i = 1; i <= 5; ++i) drawn.insert(GM::AllPlayer[i].carType);
    EXPECT_EQ(drawn.size(), 5u);
    for (int model : drawn) EXPECT_TRUE(std::set<int>({0, 1, 2, 7, 4, 5, 6}).count(model)) << model;
}

TEST_F(RaceSetupTest, CardTwoGrids) {
    struct Case { int n; std::vector<int> grid; };
    // Card 2 moves the player up two places at a time, and each car passed in this way drops back
    // two. With six cars the player goes from 5 to 3 to 1, with five from 4 to 2 to 0. An even
    // field therefore ends at place 1 and an odd one at place 0.
    const Case cases[] = {
        {1, {0}},
        {2, {1, 0}},
        {3, {0, 2, 1}},
        {4, {1, 0, 3, 2}},
        {5, {0, 2, 1, 4, 3}},
        {6, {1, 0, 3, 2, 5, 4}},
    };
    for (const auto& c : cases) {
        GM::numPlayers = c.n;
        // Builds the usual grid with the player last, which is what the card then rearranges. The
        // number of cars must be set before this call.
        GM::CareerGenerateAICar(0);
        GM::carBox = {-1, 2, -1};
        GM::AddCardEffect();
        std::vector<int> grid(GM::playerStartPosition.begin(), GM::playerStartPosition.begin() + c.n);
        EXPECT_EQ(grid, c.grid) << c.n;
    }
}

TEST_F(RaceSetupTest, CardsThreeFourAndTwoWithSixCars) {
    GM::playerBetNum = 300;
    GameData::SaveBetCoins(300);
    // Three cards at once must not disturb each other: one raises top speed, one torque, and one
    // moves the player up the grid.
    GM::carBox = {3, 4, 2};
    GM::cardCostAll = 900;
    Career(47);
    EXPECT_FLOAT_EQ(PlayerRow()[GM::ROW_TOP_SPEED], 200 + 25);
    EXPECT_FLOAT_EQ(PlayerRow()[GM::ROW_MAX_TORQUE], 450 * 1.2f);
    // From place 5 of six cars the player comes to place 1, as in CardTwoGrids.
    EXPECT_EQ(GM::playerStartPosition[0], 1);
    EXPECT_EQ(GM::carBox, (std::array<int, 3>{-1, -1, -1}));
    EXPECT_EQ(Prefs::GetInt("bet_coins_", -1), 0);
    // Reading with a default of 5 proves that the emptied box was stored and not only cleared in
    // memory.
    EXPECT_EQ(Prefs::GetInt("car_box_0", 5), -1);
    EXPECT_EQ(GM::playerBetNum, 300); // the bet itself stays for the result
    EXPECT_EQ(GM::cardCostAll, 0);
}

TEST_F(RaceSetupTest, EveryCardEffect) {
    // Between them these cards raise the grip, change both ends of the turning range by a fifth
    // and add a lap.
    GM::carBox = {0, 7, 5};
    Career(0);
    EXPECT_FLOAT_EQ(PlayerRow()[GM::ROW_TYRE_GRIP], 1.5f * 1.2f);
    // The card works on the upgraded value, so the two factors multiply: 20 * 0.98 * 0.8 = 15.68.
    EXPECT_FLOAT_EQ(PlayerRow()[GM::ROW_MAXIMUM_TURN], 20 * 0.98f * 0.8f);
    EXPECT_FLOAT_EQ(PlayerRow()[GM::ROW_MINIMUM_TURN], 10 * 1.02f * 1.2f);
    // Level 0 has 2 laps, and the card makes it 3.
    EXPECT_EQ(GM::raceLapCount, 3);

    // The effects of the previous cards are gone by now. This set works on flags and the nitro
    // store instead of the row.
    GM::carBox = {1, 6, 8};
    Career(0);
    EXPECT_EQ(GM::AllPlayer[0].nitro, GM::MAX_NITROL);
    EXPECT_TRUE(GM::isHasNitrolCard);
    EXPECT_EQ(GM::cardCheckTime, 5);
    EXPECT_EQ(GM::isDoubleMoney, 2);
    EXPECT_EQ(GM::isDoubleNitro, 1);

    GM::carBox = {9, -1, 42}; // an unknown id is dropped
    Career(0);
    EXPECT_EQ(GM::isDoubleNitro, 2);
    // The double-money flag was 2 in the race before. Here it is back at 1, so each set-up must
    // reset the card flags before it applies new cards.
    EXPECT_EQ(GM::isDoubleMoney, 1);
    EXPECT_EQ(GM::cardCheckTime, 0);
    EXPECT_FALSE(GM::isHasNitrolCard);
    EXPECT_EQ(GM::AllPlayer[0].nitro, 0);
    // The boxes are emptied even if the id in one of them was unknown.
    EXPECT_EQ(GM::carBox, (std::array<int, 3>{-1, -1, -1}));
}

TEST_F(RaceSetupTest, GetBoxEmpty) {
    // A result of 0 or more is the index of an empty box, -1 means the card is already held and -2
    // that the boxes are full. On -1 the id is overwritten with the index of the box that holds
    // the card.
    struct Case { std::array<int, 3> boxes; int id; int result; int idAfter; };
    const Case cases[] = {
        {{4, -1, 7}, 7, -1, 2},
        {{4, -1, 7}, 5, 1, 5},
        {{4, 6, 7}, 5, -2, 5},
        {{-1, -1, -1}, 3, 0, 3},
        {{7, -1, 7}, 7, -1, 2}, // scanned from the last box
    };
    for (const auto& c : cases) {
        GM::carBox = c.boxes;
        // GetBoxEmpty may change its argument, so it gets a copy and the case keeps the original
        // id.
        int id = c.id;
        // A card already held counts before an empty box: in the first case box 1 is free, yet the
        // answer is -1.
        EXPECT_EQ(GM::GetBoxEmpty(id), c.result);
        EXPECT_EQ(id, c.idAfter);
        // Uses the id from the case, because the local one may hold a box index by now.
        EXPECT_EQ(GM::isHaveCard(c.id), std::find(c.boxes.begin(), c.boxes.end(), c.id) != c.boxes.end());
    }
}

TEST_F(RaceSetupTest, RestartAfterKnockoutKeepsTheRace) {
    // One extra lap and a full nitro store, two effects that a restart could lose or apply twice.
    GM::carBox = {5, 1, -1};
    Career(2); // knockout, 4 cars, 10 laps
    EXPECT_EQ(GM::raceLapCount, 11);
    // Plain auto makes a copy here although PlayerRow returns a reference. A reference would
    // compare the row with itself later on.
    const auto row = PlayerRow();
    const auto grid = GM::playerStartPosition;
    GM::numPlayers = 2; // two cars knocked out
    // Give the cars some nitro, so that the restart has something to reset in each slot.
    for (int k = 0; k < 4; ++k) GM::AllPlayer[k].nitro = 40;
    GM::GameReStart();
    EXPECT_EQ(GM::numPlayers, 4);
    // Still 10 laps plus the one from the card. A restart that applied the card again would give
    // 12, and one that dropped it 10.
    EXPECT_EQ(GM::raceLapCount, 11);
    // The card's box is empty by now, but its effect belongs to the race, so the player starts
    // full again while the computer cars start at 0.
    EXPECT_EQ(GM::AllPlayer[0].nitro, GM::MAX_NITROL);
    for (int k = 1; k < 4; ++k) EXPECT_EQ(GM::AllPlayer[k].nitro, 0);
    EXPECT_EQ(PlayerRow(), row);
    EXPECT_EQ(GM::playerStartPosition, grid);
    EXPECT_EQ(GM::carBox, (std::array<int, 3>{-1, -1, -1}));
}
