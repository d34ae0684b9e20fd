#pragma once
#include <array>

#include "core/Catalogue.h"
#include "core/GameManager.h"
#include "core/GameMode.h"

// Grades a finished race: 0 best, 1, 2, and 3 for no grade, with the coins the grade pays.
// A career race is graded against per-level requirements, a quick race against per-track tables
// picked by the player's car, an online race by the finishing place.
class Grading {
public:
    static constexpr int NO_GRADE = 3;
    static constexpr int GRADE_COUNT = 3;  // grades that earn
    static constexpr int LEVEL_COUNT = Catalogue::kLevels;
    static constexpr int QUICK_TRACKS = 5;
    static constexpr int QUICK_DIFFICULTIES = 19;  // the longest quick-race table row
    static constexpr int QUICK_BEST_LAP = 0;
    static constexpr int QUICK_DISTANCE = 1;
    using GradeRow = std::array<float, GRADE_COUNT>;

    // The race's own requirements. GameManager's display table of the same shape (shown by the
    // briefing and the pause menu) holds the places 1..3 where this holds 0..2, and other times for
    // level 5. The rewards are the one table the briefing shows too.
    static const std::array<GradeRow, LEVEL_COUNT> LevelThirdGradeRequireGrading;
    static constexpr const std::array<GradeRow, LEVEL_COUNT>& LevelThirdGradeRewardGrading =
        GameManager::LevelThirdGradereward;

    static constexpr std::array<int, GRADE_COUNT> quickReward{5000, 3000, 1000};
    // Time-trial requirement of grade g = base time x quickAddFactor[g].
    static constexpr std::array<float, GRADE_COUNT> quickAddFactor{1.0f, 1.05f, 1.12f};
    // Survival requirement of grade g = base distance x quickReduceFactor[g].
    static constexpr std::array<float, GRADE_COUNT> quickReduceFactor{1.0f, 0.95f, 0.88f};
    // Per track, the base best lap (s) and the base survival distance by quick-race difficulty;
    // only the first quickRaceLevelCount entries of a row are real.
    static const std::array<std::array<std::array<float, QUICK_DIFFICULTIES>, 2>, QUICK_TRACKS> quickRaceLevelTable;
    static constexpr std::array<std::array<int, 2>, QUICK_TRACKS> quickRaceLevelCount{
        {{19, 19}, {19, 19}, {18, 19}, {18, 19}, {19, 19}}};

    static constexpr std::array<int, 4> onlineRewards{5000, 3000, 1000, 500};

    struct Race {
        GameManager::MODETYPE modeType = GameManager::MODETYPE::CAREER;
        GameMode::Mode mode = GameMode::Mode::NORMAL_MATCH;
        int trackNum = 0;
        int level = 0;  // career level, or the quick-race difficulty
    };
    struct Result {
        int grade = NO_GRADE;
        float reward = 0;
    };

    // The race the cross-scene record describes now.
    static Race CurrentRace();

    // Grades `value` (a place from 0, a best lap in seconds or a distance): an online race by its
    // place first, whatever the race kind, then a quick race, then a career race. A value or a
    // race outside the tables gives no grade.
    static Result Grade(const Race& race, float value);

    // The quick-race base value of a track, kind and difficulty; a difficulty past the end of its
    // row takes the row's last entry, an unknown track the first track (both logged).
    static float QuickRaceRequire(int track, int kind, int difficulty);
    // The career grading row of a level; levels outside 0..47 are clamped (logged).
    static const GradeRow& LevelRequire(int level);
    static const GradeRow& LevelReward(int level);
};
