/*
 * Drives career progress and reads its effect back from the store: which level opens next, which
 * grade is kept, how points open topics and when a rating may be asked for. Levels run from 0 to
 * 47 in four topics of twelve, so level 15 is index 3 of topic 1. A lower grade is better, 0 being
 * the best, and grade 3 is a failed race. Reload() reopens the file between a write and a check,
 * so the check sees what was stored and not what was left in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/store/Prefs.h"
#include "race/CareerProgress.h"

namespace {

using engine::Prefs;

// Career progress through the real file store, read back after dropping what is only in memory.
class ResultsCareerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("torvane-career-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A folder left by an earlier run would bring its grades and unlocks along, and these
        // tests count on starting from an empty store.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Prefs::UseFile(dir_ / "prefs.json");
    }
    void TearDown() override {
        Prefs::UseMemory();
        std::filesystem::remove_all(dir_);
    }
    void Reload() { Prefs::UseFile(dir_ / "prefs.json"); }
    // Levels 0..n-1 of a topic graded g and unlocked up to n.
    void Passed(int topic, int n, int g) {
        for (int i = 0; i < n; ++i) GameData::SaveLevelGrade(topic * 12 + i, g);
        // The stored unlock is the index, within the topic, of the newest open level. Passed(1, 3,
        // 0) grades levels 12 to 14 and leaves level 15 open but not yet passed.
        GameData::SaveLevelUnlock(topic, n);
    }

    std::filesystem::path dir_;
};

TEST_F(ResultsCareerTest, PassingTheNewestLevelOpensTheNext) {
    EXPECT_TRUE(CareerProgress::CanGoContinue(0, 1));
    Reload();
    EXPECT_EQ(GameData::ReadLevelGetGrade(0), 1);
    EXPECT_EQ(GameData::ReadLevelUnlock(0), 1);
    EXPECT_TRUE(CareerProgress::CanGoContinue(1, 2));
    Reload();
    EXPECT_EQ(GameData::ReadLevelGetGrade(1), 2);
    EXPECT_EQ(GameData::ReadLevelUnlock(0), 2);
}

TEST_F(ResultsCareerTest, FailingTheNewestLevelStoresNothingAndBlocksContinue) {
    Passed(1, 3, 0);
    // Level 15 has index 3, equal to topic 1's unlock, so this is the newest level and a failure
    // there holds the player back.
    EXPECT_FALSE(CareerProgress::CanGoContinue(15, 3));
    Reload();
    EXPECT_EQ(GameData::ReadLevelGetGrade(15), 3);
    EXPECT_EQ(GameData::ReadLevelUnlock(1), 3);
}

TEST_F(ResultsCareerTest, ReplayingKeepsTheBestGradeAndAlwaysContinues) {
    Passed(0, 4, 1);
    // Index 2 lies below the unlock of 4, which makes this a replay: it may continue even with
    // grade 3, and the better grade 1 stays.
    EXPECT_TRUE(CareerProgress::CanGoContinue(2, 3));  // failed replay
    Reload();
    EXPECT_EQ(GameData::ReadLevelGetGrade(2), 1);
    EXPECT_EQ(GameData::ReadLevelUnlock(0), 4);
    EXPECT_TRUE(CareerProgress::CanGoContinue(2, 2));  // worse replay
    EXPECT_TRUE(CareerProgress::CanGoContinue(3, 0));  // better replay
    Reload();
    EXPECT_EQ(GameData::ReadLevelGetGrade(2), 1);
    EXPECT_EQ(GameData::ReadLevelGetGrade(3), 0);
    EXPECT_EQ(GameData::ReadLevelUnlock(0), 4);  // a replay opens nothing
}

TEST_F(ResultsCareerTest, TheTopicsLastLevelOpensNoFurtherLevel) {
    // Grades levels 24 to 34, so level 35, index 11, is both the newest and the last of topic 2.
    // Passing it must leave the unlock at 11, since index 12 would lie outside the topic.
    Passed(2, 11, 2);
    EXPECT_TRUE(CareerProgress::CanGoContinue(35, 0));
    Reload();
    EXPECT_EQ(GameData::ReadLevelGetGrade(35), 0);
    EXPECT_EQ(GameData::ReadLevelUnlock(2), 11);
    // Once the last level has a grade the whole topic is a replay, even failed.
    EXPECT_TRUE(CareerProgress::CanGoContinue(35, 3));
    EXPECT_TRUE(CareerProgress::CanGoContinue(30, 3));
}

TEST_F(ResultsCareerTest, CareerPointsOpenTopics) {
    // 8 levels at grade 0 give 72 points: topic 1.
    Passed(0, 7, 0);
    // Seven levels at 9 points each; 63 is not enough for topic 1, so the next call has to leave
    // the topic unlock at 0.
    EXPECT_EQ(CareerProgress::Points(47), 63);
    CareerProgress::SetUnLockPass();
    Reload();
    EXPECT_EQ(GameData::ReadTopicUnlock(), 0);
    // The eighth grade 0 brings 72 points. No SetUnLockPass call follows, so CanGoContinue itself
    // has to store the opened topic.
    EXPECT_TRUE(CareerProgress::CanGoContinue(7, 0));
    Reload();
    EXPECT_EQ(GameData::ReadTopicUnlock(), 1);
    // Grades 1 give 6 points: 72 + 6 x 15 = 162 opens topic 2.
    Passed(1, 12, 1);
    // Topic 1 has only twelve levels, so the other three grades go to topic 2. Without them the
    // sum would be 72 + 72 = 144, short of the 160 needed.
    GameData::SaveLevelGrade(24, 1);
    GameData::SaveLevelGrade(25, 1);
    GameData::SaveLevelGrade(26, 1);
    EXPECT_EQ(CareerProgress::Points(47), 72 + 6 * 15);
    CareerProgress::SetUnLockPass();
    Reload();
    EXPECT_EQ(GameData::ReadTopicUnlock(), 2);
}

TEST_F(ResultsCareerTest, AllTopicsOpenAt230Points) {
    // 26 levels at 9 points are the fewest that reach 230; 25 would give 225.
    for (int level = 0; level < 26; ++level) GameData::SaveLevelGrade(level, 0);  // 234 points
    CareerProgress::SetUnLockPass();
    Reload();
    EXPECT_EQ(GameData::ReadTopicUnlock(), 3);
}

TEST_F(ResultsCareerTest, IsUnLockPassCountsLevelsUpToTheOneAsked) {
    for (int level = 0; level < 8; ++level) GameData::SaveLevelGrade(level, 0);
    EXPECT_FALSE(CareerProgress::IsUnLockPass(6));  // 63 points
    EXPECT_TRUE(CareerProgress::IsUnLockPass(7));   // 72
    // Level 12 belongs to topic 1, so it is measured against the next, higher threshold with the
    // same 72 points.
    EXPECT_FALSE(CareerProgress::IsUnLockPass(12)); // 72 of 160
    EXPECT_FALSE(CareerProgress::IsUnLockPass(47));
    EXPECT_FALSE(CareerProgress::IsUnLockPass(-1));
}

TEST_F(ResultsCareerTest, UnknownLevelStoresNothing) {
    // Level 48 would fall in a fifth topic. Integer division turns -2 / 12 into 0, so a negative
    // level could pass for topic 0 if it were not turned away first. Both still let the player
    // continue.
    EXPECT_TRUE(CareerProgress::CanGoContinue(48, 0));
    EXPECT_TRUE(CareerProgress::CanGoContinue(-2, 0));
    Reload();
    EXPECT_FALSE(Prefs::HasKey("level_unlock_10"));
    EXPECT_FALSE(Prefs::HasKey("level_unlock_14"));
}

TEST_F(ResultsCareerTest, RatingPromptNeedsAGradeAndThePassedFirstLevel) {
    EXPECT_FALSE(CareerProgress::MayAskForRating(0));  // first level not yet passed
    GameData::SaveLevelUnlock(0, 1);
    EXPECT_TRUE(CareerProgress::MayAskForRating(0));
    EXPECT_TRUE(CareerProgress::MayAskForRating(2));
    EXPECT_FALSE(CareerProgress::MayAskForRating(3));
    EXPECT_FALSE(CareerProgress::MayAskForRating(-1));
    // After the rating is stored, the same question that was answered yes above is answered no.
    GameData::SaveRate();
    EXPECT_FALSE(CareerProgress::MayAskForRating(0));
}

}  // namespace
