/*
 * Checks how a race result turns into a grade, 0 the best and 3 normally none, and a reward. Most
 * tests are tables of a race, a value and the expected outcome, run through Grading::Grade by one
 * helper. The mode decides what the value means: a place counted from zero, a best lap in seconds,
 * or a distance. The remaining tests look at the quick-race requirement table past its edges, the
 * career grading rows against those shown to the player, and the race record assembled from the
 * game's static settings.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/GameManager.h"
#include "race/Grading.h"

namespace {

using Mode = GameMode::Mode;
using Kind = GameManager::MODETYPE;

// The track is left at 0 because a career race is graded by its level.
Grading::Race Career(int level, Mode mode) { return {Kind::CAREER, mode, 0, level}; }
// The difficulty travels in the field that holds the level for a career race.
Grading::Race Quick(Mode mode, int track, int difficulty) { return {Kind::QUICKRACE, mode, track, difficulty}; }

// The value is a place, a lap time or a distance, depending on the race's mode.
struct GradeCase {
    const char* name;
    Grading::Race race;
    float value;
    int grade;
    float reward;
};

// Uses expectations that do not stop the test, so one wrong row still lets the others run; the
// name and value in the message tell which row failed.
void ExpectCases(const std::vector<GradeCase>& cases) {
    for (const GradeCase& c : cases) {
        const Grading::Result r = Grading::Grade(c.race, c.value);
        EXPECT_EQ(r.grade, c.grade) << c.name << " value " << c.value;
        EXPECT_FLOAT_EQ(r.reward, c.reward) << c.name << " value " << c.value;
    }
}

// Rewards grow with the level, from 2000 for a win at level 0 to 10000 at level 47. A place past
// the third gets grade 3 however far back it is: sixth is value 5, yet not grade 5.
TEST(GradingTest, CareerPlacesGradeFromZero) {
    ExpectCases({
        {"level 0 first", Career(0, Mode::NORMAL_MATCH), 0, 0, 2000},
        {"level 0 second", Career(0, Mode::NORMAL_MATCH), 1, 1, 1600},
        {"level 0 third", Career(0, Mode::NORMAL_MATCH), 2, 2, 1000},
        {"level 0 fourth", Career(0, Mode::NORMAL_MATCH), 3, 3, 0},
        {"level 15 knockout winner", Career(15, Mode::KONCKOUT_MATCH), 0, 0, 4000},
        {"level 26 third", Career(26, Mode::KONCKOUT_MATCH), 2, 2, 2000},
        {"level 24 second", Career(24, Mode::NORMAL_MATCH), 1, 1, 4000},
        {"level 47 sixth", Career(47, Mode::NORMAL_MATCH), 5, 3, 0},
        {"level 47 first", Career(47, Mode::NORMAL_MATCH), 0, 0, 10000},
    });
}

TEST(GradingTest, CareerBestLapBoundariesAreInclusive) {
    ExpectCases({
        // Level 5 grades with 70 / 75 / 85 although the briefing shows 68 / 71 / 76.
        {"level 5 at 69 s", Career(5, Mode::TIME_TRIAL), 69, 0, 2000},
        {"level 5 at 70 s", Career(5, Mode::TIME_TRIAL), 70, 0, 2000},
        {"level 5 just over 70", Career(5, Mode::TIME_TRIAL), 70.01f, 1, 1600},
        {"level 5 at 85 s", Career(5, Mode::TIME_TRIAL), 85, 2, 1000},
        {"level 5 over 85", Career(5, Mode::TIME_TRIAL), 85.5f, 3, 0},
        {"level 42 at 33 s", Career(42, Mode::TIME_TRIAL), 33, 0, 10000},
        {"level 42 at 38 s", Career(42, Mode::TIME_TRIAL), 38, 2, 3000},
        {"no lap completed", Career(1, Mode::TIME_TRIAL), 50000, 3, 0},
    });
}

// More is better here, so the comparison runs the other way from laps: 4700 reaches the grade 1
// bound of level 3, while 4699 misses it and still clears 4200 for grade 2.
TEST(GradingTest, CareerDistanceBoundariesAreInclusive) {
    ExpectCases({
        {"level 3 at the grade 1 distance", Career(3, Mode::SURVIVAL_MATCH), 4700, 1, 1600},
        {"level 3 one below it", Career(3, Mode::SURVIVAL_MATCH), 4699, 2, 1000},
        {"level 3 at 5000", Career(3, Mode::SURVIVAL_MATCH), 5000, 0, 2000},
        {"level 3 below 4200", Career(3, Mode::SURVIVAL_MATCH), 4199, 3, 0},
        {"level 36 at 6000", Career(36, Mode::SURVIVAL_MATCH), 6000, 2, 3000},
        {"level 31 at 5300", Career(31, Mode::SURVIVAL_MATCH), 5300, 1, 4000},
    });
}

// The lower grades sit at fixed shares of the top requirement. For distance, 4750 and 4400 are 95
// and 88 percent of 5000; for laps, 73.5 and 78.4 are 105 and 112 percent of 70. The reward is
// 5000, 3000 or 1000 in every mode, track and difficulty tried here.
TEST(GradingTest, QuickRaceTables) {
    ExpectCases({
        {"survival track 0 d0 grade 0", Quick(Mode::SURVIVAL_MATCH, 0, 0), 5000, 0, 5000},
        {"survival track 0 d0 grade 1", Quick(Mode::SURVIVAL_MATCH, 0, 0), 4750, 1, 3000},
        {"survival track 0 d0 below grade 1", Quick(Mode::SURVIVAL_MATCH, 0, 0), 4749, 2, 1000},
        {"survival track 0 d0 grade 2", Quick(Mode::SURVIVAL_MATCH, 0, 0), 4400, 2, 1000},
        {"survival track 0 d0 none", Quick(Mode::SURVIVAL_MATCH, 0, 0), 4399, 3, 0},
        {"survival track 4 d9", Quick(Mode::SURVIVAL_MATCH, 4, 9), 5500, 0, 5000},
        {"time trial track 0 d0", Quick(Mode::TIME_TRIAL, 0, 0), 70, 0, 5000},
        {"time trial track 0 d0 grade 1", Quick(Mode::TIME_TRIAL, 0, 0), 73.5f, 1, 3000},
        {"time trial track 0 d0 grade 2", Quick(Mode::TIME_TRIAL, 0, 0), 78.4f, 2, 1000},
        {"time trial track 0 d0 none", Quick(Mode::TIME_TRIAL, 0, 0), 78.5f, 3, 0},
        {"time trial track 2 d17", Quick(Mode::TIME_TRIAL, 2, 17), 28, 0, 5000},
        {"normal first", Quick(Mode::NORMAL_MATCH, 3, 5), 0, 0, 5000},
        {"knockout third", Quick(Mode::KONCKOUT_MATCH, 1, 5), 2, 2, 1000},
        {"normal fourth", Quick(Mode::NORMAL_MATCH, 1, 5), 3, 3, 0},
    });
}

TEST(GradingTest, OnlineGradesByPlaceUnlessAQuickRaceCameBefore) {
    // An online race after a career visit is graded by its place, and the fourth place pays.
    const Grading::Race online{Kind::CAREER, Mode::ONLINE_MATCH, 2, 7};
    // Online the place itself becomes the grade, so fifth gives 4, a grade the career and quick
    // rules do not reach in these tests. Fourth pays 500 although its grade, 3, pays nothing
    // elsewhere.
    ExpectCases({
        {"online first", online, 0, 0, 5000},
        {"online second", online, 1, 1, 3000},
        {"online third", online, 2, 2, 1000},
        {"online fourth", online, 3, 3, 500},
        {"online fifth", online, 4, 4, 0},
    });
    // One that follows a quick race keeps the quick-race kind: the quick rule on its place, so
    // the fourth place pays nothing.
    const Grading::Race afterQuick{Kind::QUICKRACE, Mode::ONLINE_MATCH, 2, 7};
    // The rewards are read from the quick-race table rather than written out, so these rows follow
    // any change to it.
    ExpectCases({
        {"after quick first", afterQuick, 0, 0, static_cast<float>(Grading::quickReward[0])},
        {"after quick second", afterQuick, 1, 1, static_cast<float>(Grading::quickReward[1])},
        {"after quick third", afterQuick, 2, 2, static_cast<float>(Grading::quickReward[2])},
        {"after quick fourth", afterQuick, 3, 3, 0},
    });
}

// Every ordered comparison with NaN is false and converting it to an integer is undefined, so it
// must not be used as a place. Levels are valid from 0 to 47, which makes 48 and -1 the nearest
// ones outside. All of these end in grade 3 with no reward, not in a read past a table.
TEST(GradingTest, BadValuesAndRacesGiveNoGrade) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ExpectCases({
        {"NaN place", Career(0, Mode::NORMAL_MATCH), nan, 3, 0},
        {"NaN distance", Career(3, Mode::SURVIVAL_MATCH), nan, 3, 0},
        {"NaN quick", Quick(Mode::SURVIVAL_MATCH, 0, 0), nan, 3, 0},
        {"NaN online", {Kind::CAREER, Mode::ONLINE_MATCH, 0, 0}, nan, 3, 0},
        {"negative online place", {Kind::CAREER, Mode::ONLINE_MATCH, 0, 0}, -1, 3, 0},
        {"career level 48", Career(48, Mode::NORMAL_MATCH), 0, 3, 0},
        {"career level -1", Career(-1, Mode::NORMAL_MATCH), 0, 3, 0},
    });
}

TEST(GradingTest, QuickTableEdgesClampToTheirRows) {
    EXPECT_FLOAT_EQ(Grading::QuickRaceRequire(2, Grading::QUICK_BEST_LAP, 17), 28);
    EXPECT_FLOAT_EQ(Grading::QuickRaceRequire(3, Grading::QUICK_BEST_LAP, 17), 36);
    // The 18-entry rows hold their last entry past the end, like a difficulty beyond any table.
    EXPECT_FLOAT_EQ(Grading::QuickRaceRequire(2, Grading::QUICK_BEST_LAP, 18), 28);
    // Track 0 still has an entry of its own at difficulty 18, where the shorter rows repeat the
    // one for 17.
    EXPECT_FLOAT_EQ(Grading::QuickRaceRequire(0, Grading::QUICK_BEST_LAP, 18), 40);
    EXPECT_FLOAT_EQ(Grading::QuickRaceRequire(0, Grading::QUICK_DISTANCE, 40), 7600);
    // A negative difficulty falls back to the first entry, the same 5000 that track 0 asks at
    // difficulty 0.
    EXPECT_FLOAT_EQ(Grading::QuickRaceRequire(0, Grading::QUICK_DISTANCE, -3), 5000);
    // A track outside the table still yields a requirement: 70, as track 0 gives at difficulty 0.
    EXPECT_FLOAT_EQ(Grading::QuickRaceRequire(9, Grading::QUICK_BEST_LAP, 0), 70);
    EXPECT_FLOAT_EQ(Grading::QuickRaceRequire(1, Grading::QUICK_DISTANCE, 5), 6000);
    EXPECT_FLOAT_EQ(Grading::QuickRaceRequire(4, Grading::QUICK_DISTANCE, 4), 5400);
    EXPECT_FLOAT_EQ(Grading::QuickRaceRequire(4, Grading::QUICK_BEST_LAP, 18), 32);
}

// Place levels are shown counting from 1 but graded on places counting from 0, hence the shift
// from 1, 2, 3 to 0, 1, 2. Graded by the shown row with inclusive bounds, a second place (value 1)
// would earn the top grade.
TEST(GradingTest, GradingTablesDifferFromTheDisplayTables) {
    int differing = 0;
    for (int level = 0; level < Grading::LEVEL_COUNT; ++level) {
        const auto& shown = GameManager::LevelThirdGradeRequire[level];
        const auto& graded = Grading::LevelThirdGradeRequireGrading[level];
        if (shown == Grading::GradeRow{1, 2, 3}) {
            EXPECT_EQ(graded, (Grading::GradeRow{0, 1, 2})) << level;
            ++differing;
        } else if (level == 5) {
            EXPECT_EQ(shown, (Grading::GradeRow{68, 71, 76}));
            EXPECT_EQ(graded, (Grading::GradeRow{70, 75, 85}));
            ++differing;
        } else {
            // Every other level must grade by exactly what the player is shown, so changing one
            // table alone fails here.
            EXPECT_EQ(graded, shown) << level;
        }
    }
    // The count catches a place level whose two rows were both changed to the same numbers, which
    // the loop would accept as a match.
    EXPECT_EQ(differing, 26);  // 25 place levels and level 5
}

// Each setting gets a distinct value, 3 for the track and 11 for the level, so mixing up the two
// integer fields would show. The level comes from the selected level even though this is a quick
// race, which is where its difficulty is kept.
TEST(GradingTest, CurrentRaceReadsTheRecord) {
    GameManager::ModeType = Kind::QUICKRACE;
    GameMode::SetGameMode(Mode::SURVIVAL_MATCH);
    GameManager::trackNum = 3;
    GameManager::currentSelectLevel = 11;
    const Grading::Race race = Grading::CurrentRace();
    EXPECT_EQ(race.modeType, Kind::QUICKRACE);
    EXPECT_EQ(race.mode, Mode::SURVIVAL_MATCH);
    EXPECT_EQ(race.trackNum, 3);
    EXPECT_EQ(race.level, 11);
}

}  // namespace
