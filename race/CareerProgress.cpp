/*
 * Turns race grades into stored career progress. CanGoContinue saves the grade first and then
 * calls SetUnLockPass, because Points reads the grades back from GameData and would otherwise miss
 * the new one.
 */
#include "race/CareerProgress.h"

#include <string>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/runtime/Debug.h"

bool CareerProgress::CanGoContinue(int level, int grade) {
    if (level < 0 || level >= LEVEL_COUNT) {
        engine::Debug::LogWarning("[career] level " + std::to_string(level) + " unknown; progress not stored");
        return true;
    }
    if (grade < 0 || grade > NO_GRADE) grade = NO_GRADE;
    const int topic = level / LEVELS_PER_TOPIC;
    const int item = level % LEVELS_PER_TOPIC;
    const int unlocked = GameData::ReadLevelUnlock(topic);
    const int topicLast = LEVELS_PER_TOPIC * (topic + 1) - 1;
    // Level 14 is topic 1, item 2, and counts as a replay once unlocked is 3 or more. The unlock
    // value stops at 11 because passing the last level opens no further one, so that level's
    // stored grade tells a finished topic from one still open.
    const bool replay =
        item < unlocked || (unlocked + 1 == LEVELS_PER_TOPIC && GameData::ReadLevelGetGrade(topicLast) < NO_GRADE);
    if (replay) {
        GameData::SaveLevelGrade(level, grade);
        SetUnLockPass();
        return true;
    }
    if (grade >= NO_GRADE) return false;
    GameData::SaveLevelGrade(level, grade);
    SetUnLockPass();
    if (item != LEVELS_PER_TOPIC - 1) GameData::SaveLevelUnlock(topic, unlocked + 1);
    return true;
}

int CareerProgress::Points(int lastLevel) {
    int points = 0;
    for (int level = 0; level <= lastLevel && level < LEVEL_COUNT; ++level) {
        const int grade = GameData::ReadLevelGetGrade(level);
        // The grade test also guards the table index; an ungraded level adds nothing.
        if (grade >= 0 && grade < NO_GRADE) points += GameManager::levelCpoints[level][grade];
    }
    return points;
}

void CareerProgress::SetUnLockPass() {
    const int points = Points(LEVEL_COUNT - 1);
    for (int topic = 1; topic < TOPIC_COUNT; ++topic)
        if (points >= GameManager::needCpoints[topic]) GameData::SaveTopicUnlok(topic);
}

bool CareerProgress::IsUnLockPass(int level) {
    if (level < 0 || level >= LEVEL_COUNT - 1) return false;
    // Level 14 compares the points of levels 0 to 14 with needCpoints[2]; points from later levels
    // are left out.
    return Points(level) >= GameManager::needCpoints[level / LEVELS_PER_TOPIC + 1];
}

bool CareerProgress::MayAskForRating(int grade) {
    if (!GameManager::offers.rating) return false;  // no store page to rate the game on
    if (GameData::ReadRate()) return false;
    return grade >= 0 && grade <= 2 && GameData::ReadLevelUnlock(0) > 0;
}
