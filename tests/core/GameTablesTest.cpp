// Spot checks of the built-in tables against the design values, plus their structural rules.
#include <gtest/gtest.h>

#include "core/CONSTS.h"
#include "core/GameManager.h"

using GM = GameManager;

// A row is compared as a whole, so two swapped columns fail as surely as a wrong number. Column 6
// is the top speed, running here from 200 for car 0 to 360 for car 9.
TEST(GameTables, CarRowsSpotValues) {
    struct Case { int row; GM::PerformanceRow expected; };
    const Case cases[] = {
        {0, {800, 8000, 450, 4500, 657000, 8000, 200, 1.5f, 20, 10, 50}},
        {3, {800, 9000, 555, 7000, 707000, 9000, 280, 2.5f, 14, 8, 50}},
        {7, {800, 10000, 740, 5000, 807000, 10000, 350, 3.7f, 15, 9, 50}},
        {9, {800, 10000, 740, 5000, 907000, 10000, 360, 3.7f, 16, 10, 50}},
    };
    for (const auto& c : cases) EXPECT_EQ(GM::carPerformanceParameter[c.row], c.expected) << "car row " << c.row;
}

// Models 8 and 9 reuse the template name of the first car, so the name alone doesn't identify a
// model; code that needs the performance must go by index. Both carry the same row, and the check
// on column 4 makes sure it is not the row of car 0, which has 657000 there.
TEST(GameTables, ModelsEightAndNineAreTheFirstCarTemplateWithEqualRows) {
    EXPECT_EQ(GM::strName[8], "RaceCarOne");
    EXPECT_EQ(GM::strName[9], "RaceCarOne");
    EXPECT_EQ(GM::strName[7], "RaceCarEight");
    EXPECT_EQ(GM::carPerformanceParameter[8], GM::carPerformanceParameter[9]);
    EXPECT_EQ(GM::carPerformanceParameter[8][GM::ROW_TOP_SPEED], 360.0f);
    EXPECT_EQ(GM::carPerformanceParameter[8][4], 907000.0f);
}

TEST(GameTables, ComputerRowsSpotValues) {
    struct Case { int row; GM::PerformanceRow expected; };
    const Case cases[] = {
        {0, {800, 6400, 550, 4000, 567000, 6400, 160, 1, 20, 10, 50}},
        {3, {800, 7500, 550, 5000, 557000, 7400, 190, 1, 20, 10, 50}},
        {13, {800, 8000, 610, 6000, 757000, 8000, 290, 1.9f, 20, 10, 50}},
        {22, {800, 10000, 710, 7000, 757000, 10000, 365, 4, 20, 10, 50}},
        {28, {800, 10000, 740, 7000, 957000, 10000, 400, 4, 20, 10, 50}},
    };
    // The comparison of the floats is exact. That works because table and test use the same
    // literals and nothing is computed in between.
    for (const auto& c : cases) EXPECT_EQ(GM::aiCarPerformanceParameter[c.row], c.expected) << "ai row " << c.row;
    // Two equal neighbours are intended, which is why the rule below asks for "not lower" and not
    // for "higher".
    EXPECT_EQ(GM::aiCarPerformanceParameter[20], GM::aiCarPerformanceParameter[21]);
    // Top speed never falls from one computer row to the next.
    for (int r = 1; r < GM::AI_ROW_COUNT; ++r)
        EXPECT_GE(GM::aiCarPerformanceParameter[r][6], GM::aiCarPerformanceParameter[r - 1][6]) << r;
}

// The table is indexed by car, upgrade type and level. Types 2, 3 and 4 have the same six values
// for every car, while types 0, 1 and 5 start from the car's own row and differ from car to car.
TEST(GameTables, UpgradeValues) {
    for (int car = 0; car < GM::CAR_MODEL_COUNT; ++car) {
        EXPECT_EQ(GM::carTypeUpdateLevel[car][2], (std::array<float, 6>{50, 60, 70, 80, 90, 70})) << car;
        EXPECT_EQ(GM::carTypeUpdateLevel[car][3], (std::array<float, 6>{10, 9.5f, 9, 8.5f, 8, 8})) << car;
        EXPECT_EQ(GM::carTypeUpdateLevel[car][4], (std::array<float, 6>{0.02f, 0.04f, 0.06f, 0.08f, 0.1f, 0.1f}))
            << car;
        // Level 0 of top speed, torque and tyre grip is the car row itself.
        EXPECT_EQ(GM::carTypeUpdateLevel[car][0][0], GM::carPerformanceParameter[car][GM::ROW_TOP_SPEED]) << car;
        // The same numbers stand in two tables. Changing a car's torque in one only would make the
        // car jump as soon as level 0 is applied, so both must be edited together.
        EXPECT_EQ(GM::carTypeUpdateLevel[car][1][0], GM::carPerformanceParameter[car][GM::ROW_MAX_TORQUE]) << car;
        EXPECT_EQ(GM::carTypeUpdateLevel[car][5][0], GM::carPerformanceParameter[car][GM::ROW_TYRE_GRIP]) << car;
    }
    // Levels 0 to 4 climb from 200 to 240, and the sixth entry drops to 190, below where the car
    // starts.
    EXPECT_EQ(GM::carTypeUpdateLevel[0][0], (std::array<float, 6>{200, 210, 220, 230, 240, 190}));
    EXPECT_EQ(GM::carTypeUpdateLevel[4][1], (std::array<float, 6>{620, 630, 640, 650, 670, 585}));
    EXPECT_EQ(GM::carTypeUpdateLevel[6][5], (std::array<float, 6>{3.5f, 3.6f, 3.7f, 3.8f, 3.9f, 1.3f}));
    EXPECT_EQ(GM::carTypeUpdateLevel[8][0], (std::array<float, 6>{360, 363, 366, 369, 372, 310}));
    // Level 5 cannot be bought: car 0's level-5 top speed is below its level 0.
    EXPECT_LT(GM::carTypeUpdateLevel[0][0][5], GM::carTypeUpdateLevel[0][0][0]);
}

// Each case lines up one level across eight parallel arrays that share the level number as index.
// An entry inserted or lost in one array shifts all later levels, which the cases near the end,
// such as 42 and 47, would catch.
TEST(GameTables, CareerLevelsSpotValues) {
    // The three limits depend on the mode. Modes 0 and 2 list 1, 2, 3; in mode 1 the numbers rise
    // (52, 55, 60), so lower is better; in mode 3 they fall (5000, 4700, 4200), so higher is
    // better.
    struct Case { int level, mode, track, reversed, cars, laps, equal, greater; std::array<float, 3> require; };
    const Case cases[] = {
        {0, 0, 0, 0, 4, 2, 3, 0, {1, 2, 3}},
        {1, 1, 1, 0, 1, 3, 4, 0, {52, 55, 60}},
        {3, 3, 1, 1, 6, 10, 4, 3, {5000, 4700, 4200}},
        {19, 2, 3, 1, 6, 10, 8, 3, {1, 2, 3}},
        {21, 3, 4, 1, 4, 10, 9, 2, {5500, 5200, 4800}},
        {33, 3, 1, 0, 6, 10, 15, 3, {6200, 5900, 5500}},
        {42, 1, 2, 0, 1, 3, 21, 0, {33, 35, 38}},
        {47, 0, 3, 1, 6, 3, 24, 4, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        // Adds the level number to the message of any failure below, since the checks themselves
        // show only the differing values.
        SCOPED_TRACE(c.level);
        EXPECT_EQ(GM::LevelMode[c.level], c.mode);
        EXPECT_EQ(GM::LevelTrackIndex[c.level], c.track);
        EXPECT_EQ(GM::LevelIsReverse[c.level], c.reversed);
        EXPECT_EQ(GM::LevelNumPlayer[c.level], c.cars);
        EXPECT_EQ(GM::LevelRaceCount[c.level], c.laps);
        EXPECT_EQ(GM::PlayerEqualAISpeed[c.level], c.equal);
        EXPECT_EQ(GM::AIGreaterPlayerNum[c.level], c.greater);
        EXPECT_EQ(GM::LevelThirdGradeRequire[c.level], c.require);
    }
}

// Goes through all levels for rules the arrays must keep among themselves, so a new or edited
// level is checked even when it has no spot case above.
TEST(GameTables, CareerLevelRules) {
    for (int level = 0; level < CONSTS::LEVEL_COUNT; ++level) {
        SCOPED_TRACE(level);
        const int mode = GM::LevelMode[level];
        if (mode == 1) {
            EXPECT_EQ(GM::LevelNumPlayer[level], 1); // a time trial is driven alone
            EXPECT_EQ(GM::AIGreaterPlayerNum[level], 0);
        }
        if (mode == 2 || mode == 3) {
            // Modes 2 and 3 share the lap count 10; modes 0 and 1 choose their own, for example 2
            // for level 0 and 3 for level 1.
            EXPECT_EQ(GM::LevelRaceCount[level], 10);
        }
        if (mode == 0 || mode == 2) {
            // In these two modes the limits must be exactly 1, 2 and 3 for the three grades, so an
            // edit meant for a timed or scored level can't slip in.
            EXPECT_EQ(GM::LevelThirdGradeRequire[level], (std::array<float, 3>{1, 2, 3}));
        }
        EXPECT_GE(GM::LevelTrackIndex[level], 0);
        // The track number is an index into the tracks, so it must stay below TRACK_COUNT.
        EXPECT_LT(GM::LevelTrackIndex[level], GM::TRACK_COUNT);
        EXPECT_EQ(GM::levelCpoints[level], (std::array<int, 3>{9, 6, 3}));
    }
}

// Rewards are the same for all levels of a topic, and a topic has twelve levels. The checks sit on
// the borders: 11 is the last level of topic 0 and 12 the first of topic 1; 35 ends topic 2 and 36
// begins topic 3. Entry 0 belongs to the best grade and pays the most.
TEST(GameTables, RewardsByTopic) {
    EXPECT_EQ(GM::LevelThirdGradereward[0], (std::array<float, 3>{2000, 1600, 1000}));
    EXPECT_EQ(GM::LevelThirdGradereward[11], (std::array<float, 3>{2000, 1600, 1000}));
    EXPECT_EQ(GM::LevelThirdGradereward[12], (std::array<float, 3>{4000, 3200, 2000}));
    EXPECT_EQ(GM::LevelThirdGradereward[35], (std::array<float, 3>{8000, 4000, 2000}));
    EXPECT_EQ(GM::LevelThirdGradereward[36], (std::array<float, 3>{10000, 6000, 3000}));
    EXPECT_EQ(GM::LevelThirdGradereward[47], (std::array<float, 3>{10000, 6000, 3000}));
    EXPECT_EQ(GM::needCpoints, (std::array<int, 5>{0, 72, 160, 230, 230}));
}

TEST(GameTables, NamesAndConstants) {
    // These strings must match the registered scene names exactly, including the spelling
    // TrackThird, or a track could not be loaded by its name.
    EXPECT_EQ(GM::trackName, (std::array<std::string, 5>{"TrackOne", "TrackTwo", "TrackThird", "TrackFour",
                                                          "TrackFive"}));
    // The level count must be the product of topics and levels per topic, since a level number is
    // split into the two and put together again.
    EXPECT_EQ(CONSTS::LEVEL_COUNT, CONSTS::PASS_COUNT * CONSTS::EVERY_PASS_LEVEL_COUNT);
    EXPECT_EQ(CONSTS::MesssageId, "MessageId");
    EXPECT_EQ(CONSTS::ScenName, "SceneName");
    EXPECT_EQ(CONSTS::WindowsType, "WindowType");
    EXPECT_EQ(CONSTS::DataMes, 10009);
    EXPECT_EQ(GM::MAX_NITROL, 100.0f);
}

// The current rows are meant to change while the base rows stay as they are, so equal content is
// not enough and the addresses must differ too. Both are statics of the process: the equality
// holds only as long as nothing run earlier has written to the current rows.
TEST(GameTables, CurrentRowsStartAsOwnCopyOfCarRows) {
    EXPECT_EQ(GM::currentCarPerformaceParameter, GM::carPerformanceParameter);
    EXPECT_NE(static_cast<const void*>(&GM::currentCarPerformaceParameter),
              static_cast<const void*>(&GM::carPerformanceParameter));
}
