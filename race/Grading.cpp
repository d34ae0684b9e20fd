/*
 * Turns a race result into a grade and a coin reward by comparing one number with threshold rows
 * ordered from the best grade to the weakest. CurrentRace copies the cross-scene statics into a
 * Race, and Grade then works from that copy alone, choosing the quick-race, online or career rule
 * in that order. Quick-race thresholds are a base value from QuickRaceRequire times a factor per
 * grade; career thresholds are read straight from the level's row. Bad input is logged and then
 * either clamped to a usable entry or left without a grade.
 */
#include "race/Grading.h"

#include <cmath>
#include <string>

#include "engine/runtime/Debug.h"

namespace {

using GradeRow = Grading::GradeRow;

// Places count from 0, so the winner meets the first entry and the fourth car (place 3) meets
// none. The rising order also matters: Grade reads a rising row as "lower is better".
constexpr GradeRow PLACES{0, 1, 2};

// Rank levels grade the 0-based place; time trials the best lap (s); survival the distance.
const std::array<GradeRow, Grading::LEVEL_COUNT> GRADE_REQUIRE{{
    PLACES,               // 0
    {52, 55, 60},         // 1 best lap
    PLACES,               // 2
    {5000, 4700, 4200},   // 3 distance
    PLACES,               // 4
    {70, 75, 85},         // 5 best lap (the briefing shows 68 / 71 / 76)
    PLACES,               // 6
    PLACES,               // 7
    PLACES,               // 8
    {4800, 4500, 4000},   // 9 distance
    {45, 48, 53},         // 10 best lap
    PLACES,               // 11
    {62, 65, 70},         // 12 best lap
    PLACES,               // 13
    {5500, 5200, 4800},   // 14 distance
    PLACES,               // 15
    {5500, 5200, 4800},   // 16 distance
    {50, 52, 55},         // 17 best lap
    PLACES,               // 18
    PLACES,               // 19
    {60, 63, 68},         // 20 best lap
    {5500, 5200, 4800},   // 21 distance
    PLACES,               // 22
    PLACES,               // 23
    PLACES,               // 24
    {38, 42, 46},         // 25 best lap
    PLACES,               // 26
    {5000, 4800, 4400},   // 27 distance
    PLACES,               // 28
    {37, 40, 45},         // 29 best lap
    PLACES,               // 30
    {5500, 5300, 4900},   // 31 distance
    {58, 60, 64},         // 32 best lap
    {6200, 5900, 5500},   // 33 distance
    PLACES,               // 34
    PLACES,               // 35
    {7000, 6500, 6000},   // 36 distance
    PLACES,               // 37
    {46, 48, 52},         // 38 best lap
    PLACES,               // 39
    {5000, 4800, 4400},   // 40 distance
    PLACES,               // 41
    {33, 35, 38},         // 42 best lap
    PLACES,               // 43
    {43, 45, 48},         // 44 best lap
    {6500, 6200, 5600},   // 45 distance
    PLACES,               // 46
    PLACES,               // 47
}};

using QuickRow = std::array<float, Grading::QUICK_DIFFICULTIES>;

// Shared by tracks 1, 2 and 3, so an edit here changes all three. The distance rises by 100 per
// difficulty up to 6000 at index 5, then stays there.
constexpr QuickRow DISTANCE_TRACK_1{5500, 5600, 5700, 5800, 5900, 6000, 6000, 6000, 6000, 6000,
                                    6000, 6000, 6000, 6000, 6000, 6000, 6000, 6000, 6000};

}  // namespace

// Copies GRADE_REQUIRE, so it must stay below it: within one source file such objects are
// initialised in the order of their definitions.
const std::array<GradeRow, Grading::LEVEL_COUNT> Grading::LevelThirdGradeRequireGrading = GRADE_REQUIRE;

// Tracks 2 and 3 have 18 best-lap entries; their 19th slot repeats the last one but is never read.
const std::array<std::array<QuickRow, 2>, Grading::QUICK_TRACKS> Grading::quickRaceLevelTable{{
    {{{70, 68, 66, 65, 63, 61, 59, 57, 55, 53, 51, 50, 49, 48, 46, 44, 42, 40, 40},
      {5000, 5100, 5200, 5300, 5400, 5500, 5600, 5800, 6000, 6200, 6400, 6600, 6800, 7000, 7000, 7000, 7200, 7400,
       7600}}},
    {{{52, 50, 48, 49, 47, 46, 44, 41, 39, 37, 36, 35, 34, 32, 31, 30, 29, 29, 29}, DISTANCE_TRACK_1}},
    {{{50, 48, 49, 47, 46, 44, 41, 39, 37, 36, 35, 34, 32, 31, 30, 28, 28, 28, 28}, DISTANCE_TRACK_1}},
    {{{64, 62, 60, 58, 56, 54, 52, 50, 48, 46, 44, 42, 40, 38, 37, 36, 36, 36, 36}, DISTANCE_TRACK_1}},
    {{{56, 54, 52, 50, 48, 46, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 33, 33, 32},
      {5000, 5100, 5200, 5300, 5400, 5500, 5500, 5500, 5500, 5500, 5500, 5500, 5500, 5500, 5500, 5500, 5500, 5500,
       5500}}},
}};

Grading::Race Grading::CurrentRace() {
    Race race;
    race.modeType = GameManager::ModeType;
    race.mode = GameMode::GetGameMode();
    race.trackNum = GameManager::trackNum;
    race.level = GameManager::currentSelectLevel;
    return race;
}

// The track is corrected first because it indexes both the count table and the value table. Grade
// calls this once per grade tried, so a bad track or difficulty can be logged up to three times
// for one race.
float Grading::QuickRaceRequire(int track, int kind, int difficulty) {
    if (track < 0 || track >= QUICK_TRACKS) {
        engine::Debug::LogWarning("[grading] quick-race track " + std::to_string(track) + " unknown; track 0 used");
        track = 0;
    }
    if (kind != QUICK_BEST_LAP) kind = QUICK_DISTANCE;
    // The limit is the row's real length, not the array's. On track 2 the best-lap row has 18
    // entries, so difficulty 18 is logged and takes entry 17, which is 28 seconds.
    const int count = quickRaceLevelCount[track][kind];
    if (difficulty < 0 || difficulty >= count) {
        engine::Debug::LogWarning("[grading] quick-race difficulty " + std::to_string(difficulty) +
                                  " outside its table; the nearest entry used");
        difficulty = difficulty < 0 ? 0 : count - 1;
    }
    return quickRaceLevelTable[track][kind][difficulty];
}

namespace {

// The range in the message is plain text and has to be changed by hand if LEVEL_COUNT changes.
int ClampLevel(int level) {
    if (level >= 0 && level < Grading::LEVEL_COUNT) return level;
    engine::Debug::LogWarning("[grading] career level " + std::to_string(level) + " outside 0..47; clamped");
    return level < 0 ? 0 : Grading::LEVEL_COUNT - 1;
}

}  // namespace

// The returned reference points into a static table, so callers may keep it.
const Grading::GradeRow& Grading::LevelRequire(int level) { return LevelThirdGradeRequireGrading[ClampLevel(level)]; }

const Grading::GradeRow& Grading::LevelReward(int level) { return LevelThirdGradeRewardGrading[ClampLevel(level)]; }

Grading::Result Grading::Grade(const Race& race, float value) {
    Result result;
    // Every ordered comparison with NaN is false, so it would slip through the online range check
    // below and reach the cast to int, which is undefined for it.
    if (std::isnan(value)) {
        engine::Debug::LogWarning("[grading] the graded value is not a number; no grade");
        return result;
    }
    if (race.modeType == GameManager::MODETYPE::QUICKRACE) {
        // Grades are tried from the strictest, so the first pass is the best one earned. With a
        // base lap of 70 s the limits are 70, 73.5 and 78.4: a lap of 72 s fails the first, passes
        // the second and pays 3000. With a base distance of 5000 they are 5000, 4750 and 4400, so
        // 4500 gives grade 2.
        for (int g = 0; g < GRADE_COUNT; ++g) {
            bool pass;
            if (race.mode == GameMode::Mode::SURVIVAL_MATCH)
                pass = value >= QuickRaceRequire(race.trackNum, QUICK_DISTANCE, race.level) * quickReduceFactor[g];
            else if (race.mode == GameMode::Mode::TIME_TRIAL)
                pass = value <= QuickRaceRequire(race.trackNum, QUICK_BEST_LAP, race.level) * quickAddFactor[g];
            else
                pass = value <= static_cast<float>(g);
            if (pass) {
                result.grade = g;
                result.reward = static_cast<float>(quickReward[g]);
                return result;
            }
        }
        return result;
    }
    // After the quick race: an online race that follows a quick race keeps the quick-race kind in
    // the record and is graded by the quick-race rule on its place.
    if (race.mode == GameMode::Mode::ONLINE_MATCH) {
        // Must come before the cast and the table lookup: a negative place would index before
        // onlineRewards, and a float too large for int has no defined conversion.
        if (value < 0 || value > 1000) {
            engine::Debug::LogWarning("[grading] online place out of range; no grade");
            return result;
        }
        const int place = static_cast<int>(value);
        // Here the grade is the place itself and is not capped at NO_GRADE. Place 3 gives grade 3
        // and still pays 500; place 5 gives grade 5 and pays nothing. Such a grade must not index
        // a GRADE_COUNT table unchecked.
        result.grade = place;
        result.reward = place <= 3 ? static_cast<float>(onlineRewards[place]) : 0.0f;
        return result;
    }
    // Unlike LevelRequire, an unknown level is refused rather than clamped, so it cannot earn
    // another level's coins.
    if (race.level < 0 || race.level >= LEVEL_COUNT) {
        engine::Debug::LogWarning("[grading] career level " + std::to_string(race.level) + " unknown; no grade");
        return result;
    }
    const GradeRow& require = LevelThirdGradeRequireGrading[race.level];
    // A falling row is a distance (higher is better); places and times are better when lower.
    const bool higherIsBetter = require[0] > require[1];
    // Level 3 has the falling row 5000, 4700, 4200, so a distance of 4600 fails twice and gets
    // grade 2. Level 1 has the rising row 52, 55, 60, so a lap of 54 s gets grade 1. Meeting a
    // limit exactly passes.
    for (int g = 0; g < GRADE_COUNT; ++g) {
        const bool pass = higherIsBetter ? value >= require[g] : value <= require[g];
        if (pass) {
            result.grade = g;
            result.reward = LevelThirdGradeRewardGrading[race.level][g];
            return result;
        }
    }
    return result;
}
