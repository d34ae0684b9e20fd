#pragma once

#include "core/Catalogue.h"

// Career progress after a graded race, stored through GameData: the level's best grade, the next
// level of the topic and the topics the career points open. Also the rating prompt's condition.
class CareerProgress {
public:
    static constexpr int LEVELS_PER_TOPIC = Catalogue::kLevelsPerTopic;
    static constexpr int TOPIC_COUNT = Catalogue::kTopics;
    static constexpr int LEVEL_COUNT = Catalogue::kLevels;
    static constexpr int NO_GRADE = 3;

    // Stores the career result of level `level` (topic level / 12) graded `grade` and returns
    // whether the results may continue. A replayed level (or a topic already finished) stores the
    // grade if it is better and always continues; the newest level continues only when graded and
    // then opens the next level of its topic (none after the topic's last). A level outside
    // 0..47 stores nothing and continues.
    static bool CanGoContinue(int level, int grade);

    // Career points of every stored grade; opens topics 1, 2, 3 in turn when they reach
    // GameManager::needCpoints (the last one reached is stored).
    static void SetUnLockPass();
    // Whether the points of levels 0..level reach the next topic's need; false for the last level.
    static bool IsUnLockPass(int level);
    // Career points of the stored grades of levels 0..lastLevel.
    static int Points(int lastLevel);

    // The rating prompt may show: not yet answered, a graded race, the first career level passed.
    // Low-end mode is the caller's test.
    static bool MayAskForRating(int grade);
};
