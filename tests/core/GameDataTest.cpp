/*
 * Pins how GameData turns settings and career progress into stored integers and back: defaults,
 * packed bit fields, limits and the moment of the flush. The fixture switches Prefs to the memory
 * backend before each test; tests then save and read through GameData, or write Prefs directly to
 * plant a value that GameData would not store itself. Results show up in three places: the live
 * Prefs value, the backend's flushed `saved` map, and static copies in GameData, GameManager and
 * QualitySet. Those statics last for the whole process, and reading can change them as well as
 * saving.
 */
#include <gtest/gtest.h>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/store/Prefs.h"
#include "vehicle/QualitySet.h"

using engine::Prefs;

namespace {
class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::UseMemory(); }
    // The cast is unchecked and holds only while the memory backend set in SetUp is in place.
    static int saves() { return static_cast<engine::MemoryPrefsBackend*>(Prefs::backend())->saves; }
    static int savedValue(const std::string& key) {
        auto& s = static_cast<engine::MemoryPrefsBackend*>(Prefs::backend())->saved;
        auto it = s.find(key);
        // The odd number marks a key that has not been flushed; no test stores it, so it cannot be
        // mistaken for a value.
        return it == s.end() ? -12345 : it->second;
    }
};
}  // namespace

TEST_F(GameDataTest, FreshInstallDefaults) {
    GameData::init();
    EXPECT_EQ(GameData::ReadSelectCar(), 0);
    // Ownership is a bit mask with one bit for each car, so 1 means that only car 0 is owned.
    EXPECT_EQ(GameData::ReadOwnCar(), 1);
    for (int level = 0; level < 48; ++level) EXPECT_EQ(GameData::ReadLevelGetGrade(level), 3) << level;
    EXPECT_TRUE(GameData::isMusicing);
    EXPECT_TRUE(GameData::isSounding);
    EXPECT_FLOAT_EQ(GameData::musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(GameData::soundVolume, 1.0f);
    EXPECT_EQ(GameData::ReadQualitySet(), 255);
    EXPECT_EQ(QualitySet::QualityGrade, 3);
    // Filled with a value that is not the default, so the -1s below must come from ReadCarBox.
    GameManager::carBox = {5, 5, 5};
    GameData::ReadCarBox();
    EXPECT_EQ(GameManager::carBox, (std::array<int, 3>{-1, -1, -1}));
    EXPECT_EQ(GameData::ReadSenstive(0), 128);
    EXPECT_EQ(GameData::ReadSenstive(1), 128);
    EXPECT_EQ(GameData::ReadControlType(), 0);
    EXPECT_EQ(GameData::ReadCoins(), 0);
    EXPECT_EQ(GameData::ReadLevelUnlock(0), 0);
    EXPECT_EQ(GameData::ReadTopicUnlock(), 0);
    EXPECT_FALSE(GameData::ReadShowTutorials(0));
    EXPECT_FALSE(GameData::ReadRate());
    EXPECT_FALSE(GameData::ReadFpsTips());
    EXPECT_FALSE(GameData::ReadJudeGalaxy_Y());
    EXPECT_FALSE(GameData::ReadIsGalaxy_Y());
    for (int car = 0; car < 10; ++car)
        for (int type = 0; type < 6; ++type) EXPECT_EQ(GameData::ReadCarUpdateLevel(car, type), 0);
    EXPECT_EQ(Prefs::HasKey("player_select_car"), false); // reading never writes
}

TEST_F(GameDataTest, UpgradeLevelPackedInFiveBitFields) {
    // Arguments are car, type, level. Type 2 starts at bit 2 * 5 = 10, so level 4 is stored as 4
    // << 10 = 4096.
    GameData::SaveCarUpdateLevel(3, 2, 4);
    EXPECT_EQ(Prefs::GetInt("player_car_update_level_3", -1), 4096);
    EXPECT_EQ(GameData::carUpdateLevel[3], 4096);
    GameData::SaveCarUpdateLevel(3, 0, 2);
    GameData::SaveCarUpdateLevel(3, 4, 3);
    // All three levels share one word: 2 + 4096 + 3145728 = 3149826. Each save must leave the
    // other fields as they were.
    EXPECT_EQ(Prefs::GetInt("player_car_update_level_3", -1), 2 | (4 << 10) | (3 << 20));
    EXPECT_EQ(GameData::ReadCarUpdateLevel(3, 0), 2);
    EXPECT_EQ(GameData::ReadCarUpdateLevel(3, 2), 4);
    EXPECT_EQ(GameData::ReadCarUpdateLevel(3, 4), 3);
    EXPECT_EQ(GameData::ReadCarUpdateLevel(3, 1), 0);
    EXPECT_EQ(GameData::ReadCarUpdateLevel(2, 2), 0); // another car's word is untouched
}

TEST_F(GameDataTest, PackedWritesReadTheStoreNotTheCopies) {
    Prefs::SetInt("player_car_update_level_1", 1 << 5); // type 1 at level 1, written behind GameData's back
    GameData::carUpdateLevel[1] = 0;
    // The save has to start from the stored word. Starting from the zeroed copy would write 3 and
    // lose type 1's level; the right word is 3 + 32 = 35.
    GameData::SaveCarUpdateLevel(1, 0, 3);
    EXPECT_EQ(Prefs::GetInt("player_car_update_level_1", -1), 3 | (1 << 5));

    Prefs::SetInt("music_value_", 0x4020);
    GameData::musicValue = 0;
    // Field 0 is sound and field 1 is music, eight bits each. 200 is 0xC8 and replaces the low
    // byte 0x20, while the music byte 0x40 stays.
    GameData::SaveMusic(200, 0);
    EXPECT_EQ(Prefs::GetInt("music_value_", -1), 0x40C8);
    EXPECT_EQ(GameData::musicValue, 0x40C8);
}

TEST_F(GameDataTest, BitFieldWriterMasksWideAndNegativeValues) {
    struct Case { int N, word, j, value, expected; };
    // Columns are field width, old word, field index, new value and expected word. Values are cut
    // to the field's width: 40 & 31 = 8, -1 becomes 31, and both 0x1C8 and -56 become 0xC8 in
    // eight bits.
    const Case cases[] = {
        {5, 0, 2, 4, 4 << 10},
        {5, (31 << 5) | (31 << 15), 2, 40, (31 << 5) | (8 << 10) | (31 << 15)}, // 40 masked to 8
        {5, (31 << 5) | (31 << 15), 2, -1, (31 << 5) | (31 << 10) | (31 << 15)},
        {8, 0x8080, 1, 0x1C8, 0xC880},
        {8, 0x8080, 0, -56, 0x80C8},
        {2, 0x0FFFFFFF, 5, 6, 0x0FFFFBFF}, // 6 masked to 2
    };
    for (const auto& c : cases) {
        const int got = GameData::SetNBitValue(c.N, c.word, c.j, c.value);
        EXPECT_EQ(got, c.expected) << c.N << "/" << c.j << "/" << c.value;
        // Every other field is unchanged.
        const unsigned field = ((1u << c.N) - 1u) << (c.N * c.j);
        // Compared as unsigned with the written field masked out; for width 5 and index 2 that
        // mask is 31 << 10 = 0x7C00.
        EXPECT_EQ(static_cast<unsigned>(got) & ~field, static_cast<unsigned>(c.word) & ~field);
    }
    // A top field reads back as a positive number.
    EXPECT_EQ(GameData::GetNBitValue(8, static_cast<int>(0xFF000000u), 3), 255);
}

// A lower number is the better grade and 3 is the starting one. So 1 replaces 3, a later 2 is
// dropped, and 0 replaces 1.
TEST_F(GameDataTest, GradesNeverWorsen) {
    GameData::SaveLevelGrade(5, 1);
    EXPECT_EQ(GameData::ReadLevelGetGrade(5), 1);
    GameData::SaveLevelGrade(5, 2);
    EXPECT_EQ(GameData::ReadLevelGetGrade(5), 1);
    GameData::SaveLevelGrade(5, 0);
    EXPECT_EQ(GameData::ReadLevelGetGrade(5), 0);
    // Level 17 is topic word 1, item 5: bits 10..11.
    GameData::SaveLevelGrade(17, 1);
    // Twelve levels share a word with two bits each, so level 17 is 1 * 12 + 5. Going from 3
    // (binary 11) to 1 (binary 01) clears just the upper bit of the pair, which is 2 << 10.
    EXPECT_EQ(Prefs::GetInt("level_get_grade_1", -1), 0x0FFFFFFF & ~(2 << 10));
    EXPECT_EQ(GameData::ReadLevelGetGrade(17), 1);
    EXPECT_EQ(GameData::ReadLevelGetGrade(16), 3);
    EXPECT_EQ(GameData::ReadLevelGetGrade()[1], 0x0FFFFFFF & ~(2 << 10));
    // Nonsense is ignored.
    GameData::SaveLevelGrade(48, 0);
    GameData::SaveLevelGrade(-1, 0);
    // A grade of -1 would pass as better than 3 if the save compared the numbers alone, so
    // negative grades have to be turned away first.
    GameData::SaveLevelGrade(6, -1);
    EXPECT_EQ(GameData::ReadLevelGetGrade(6), 3);
    EXPECT_EQ(GameData::ReadLevelGetGrade(99), 3);
}

TEST_F(GameDataTest, CareerWritesAndCoinsAreFlushedAtOnce) {
    int before = saves();
    GameData::SaveLevelGrade(2, 0);
    EXPECT_EQ(saves(), before + 1);
    // Level 2 sits at bits 4 and 5 of word 0, and grade 0 clears both.
    EXPECT_EQ(savedValue("level_get_grade_0"), 0x0FFFFFFF & ~(3 << 4));
    GameData::SaveLevelUnlock(1, 4);
    // The key is "level_unlock_1" followed by the topic, which makes 11 for topic 1.
    EXPECT_EQ(savedValue("level_unlock_11"), 4);
    GameData::SaveTopicUnlok(2);
    EXPECT_EQ(savedValue("topic_unlock_1"), 2);
    GameData::SaveConis(777);
    EXPECT_EQ(savedValue("player_conis"), 777);
    // Four career and coin writes, each flushed exactly once.
    EXPECT_EQ(saves(), before + 4);
    // Settings wait for the next flush.
    GameData::SaveControlType(2);
    EXPECT_EQ(savedValue("control_type"), -12345);
    GameData::Save();
    EXPECT_EQ(savedValue("control_type"), 2);
}

TEST_F(GameDataTest, LevelUnlockIgnoresValuesFromFortyEight) {
    GameData::SaveLevelUnlock(0, 11);
    // A value of 48 or more is dropped, not cut down to 47: the 11 saved before it stays.
    GameData::SaveLevelUnlock(0, 48);
    GameData::SaveLevelUnlock(0, 100);
    EXPECT_EQ(GameData::ReadLevelUnlock(0), 11);
    GameData::SaveLevelUnlock(0, 47);
    EXPECT_EQ(GameData::ReadLevelUnlock(0), 47);
}

TEST_F(GameDataTest, Sensitivity) {
    GameData::SaveSenstive(200, 1);
    // The value comes first and the control index second. Both bytes default to 128 (0x80), so 200
    // (0xC8) in byte 1 gives 0xC880.
    EXPECT_EQ(Prefs::GetInt("control_senstive_", -1), 0xC880);
    EXPECT_FLOAT_EQ(GameManager::controlSensitive, 200.0f / 255.0f);
    // Reading also sets GameManager::controlSensitive to the value read, so the last index read or
    // saved decides the sensitivity in use.
    EXPECT_EQ(GameData::ReadSenstive(0), 128);
    EXPECT_FLOAT_EQ(GameManager::controlSensitive, 128.0f / 255.0f);
    EXPECT_EQ(GameData::ReadSenstive(1), 200);
}

TEST_F(GameDataTest, MusicAndSoundSwitchThreshold) {
    GameData::SaveMusic(9, 1);
    EXPECT_FALSE(GameData::isMusicing);
    GameData::SaveMusic(10, 1);
    EXPECT_TRUE(GameData::isMusicing);
    EXPECT_FLOAT_EQ(GameData::musicVolume, 10.0f / 255.0f);
    GameData::SaveMusic(9, 1);
    // The flag is set wrong on purpose, to show that ReadMusic works it out again from the stored
    // value.
    GameData::isMusicing = true;
    EXPECT_EQ(GameData::ReadMusic(1), 9); // after a restart a stored 9 reads as off
    EXPECT_FALSE(GameData::isMusicing);
    EXPECT_EQ(GameData::ReadMusic(0), 255);
    EXPECT_TRUE(GameData::isSounding);
    GameData::SaveMusic(0, 0);
    EXPECT_FALSE(GameData::isSounding);
    // Music's 9 remains in the high byte and sound's 0 fills the low one. Switching off by volume
    // keeps the number stored.
    EXPECT_EQ(Prefs::GetInt("music_value_", -1), 0x0900);
}

TEST_F(GameDataTest, StoredIndexesAreBroughtIntoRange) {
    struct Case { const char* key; int stored; int expected; int (*read)(); };
    const Case cases[] = {
        // A car the shop does not offer (8, 9) is the default car, as for every other bad value.
        {"player_select_car", 12, 0, [] { return GameData::ReadSelectCar(); }},
        {"player_select_car", -4, 0, [] { return GameData::ReadSelectCar(); }},
        {"player_select_car", 8, 0, [] { return GameData::ReadSelectCar(); }},
        {"player_select_car", 9, 0, [] { return GameData::ReadSelectCar(); }},
        {"player_select_car", 7, 0, [] { return GameData::ReadSelectCar(); }},  // not owned
        {"control_type", 4, 0, [] { return GameData::ReadControlType(); }},
        {"control_type", -1, 0, [] { return GameData::ReadControlType(); }},
        {"control_type", 3, 3, [] { return GameData::ReadControlType(); }},
        // The shop sells levels up to 4; the race reads no higher.
        {"player_car_update_level_0", 31, 4, [] { return GameData::ReadCarUpdateLevel(0, 0); }},
        {"player_car_update_level_0", 7 << 25, 4, [] { return GameData::ReadCarUpdateLevel(0, 5); }},
        {"player_car_update_level_0", 4, 4, [] { return GameData::ReadCarUpdateLevel(0, 0); }},
    };
    for (const auto& c : cases) {
        // Written straight to Prefs, so that it is the read that has to bring the value into
        // range. For example, 7 << 25 puts level 7 in type 5's field, and it reads as 4.
        Prefs::SetInt(c.key, c.stored);
        EXPECT_EQ(c.read(), c.expected) << c.key << "=" << c.stored;
    }
    // Cars run from 0 to 9 and types from 0 to 5; outside them the level reads as 0.
    EXPECT_EQ(GameData::ReadCarUpdateLevel(10, 0), 0);
    EXPECT_EQ(GameData::ReadCarUpdateLevel(-1, 0), 0);
    EXPECT_EQ(GameData::ReadCarUpdateLevel(0, 6), 0);

    struct Quality { int stored, read, grade; };
    // The value is first held to 0..255, then every 64 steps make a grade: 63 gives 0, 64 gives 1,
    // 128 gives 2 and 255 gives 3.
    for (const Quality q : {Quality{255, 255, 3}, Quality{1000, 255, 3}, Quality{-70, 0, 0}, Quality{64, 64, 1},
                            Quality{63, 63, 0}}) {
        Prefs::SetInt("quality_value_", q.stored);
        EXPECT_EQ(GameData::ReadQualitySet(), q.read);
        EXPECT_EQ(QualitySet::QualityGrade, q.grade) << q.stored;
    }
    GameData::SaveQualitySet(128);
    EXPECT_EQ(QualitySet::QualityGrade, 2);
    EXPECT_EQ(Prefs::GetInt("quality_value_", -1), 128);

    Prefs::SetInt("car_box_0", 12);
    Prefs::SetInt("car_box_1", 3);
    Prefs::SetInt("car_box_2", -7);
    GameData::ReadCarBox();
    // A box outside the range falls back to -1, the fresh-install value, without disturbing its
    // neighbours: only the 3 survives.
    EXPECT_EQ(GameManager::carBox, (std::array<int, 3>{-1, 3, -1}));
}

TEST_F(GameDataTest, CardBoxesAndBetRoundTrip) {
    GameManager::carBox = {4, -1, 7};
    GameData::SaveCarBox();
    // Overwritten before reading, so the values checked next can only have come from the store.
    GameManager::carBox = {-1, -1, -1};
    GameData::ReadCarBox();
    EXPECT_EQ(GameManager::carBox, (std::array<int, 3>{4, -1, 7}));
    GameData::SaveBetCoins(500);
    GameManager::playerBetNum = 0;
    GameData::ReadBetCoins();
    EXPECT_EQ(GameManager::playerBetNum, 500);
}

TEST_F(GameDataTest, FlagsAndSimpleKeys) {
    GameData::SaveIsGalaxy(true);
    EXPECT_EQ(Prefs::GetInt("is_galaxy_", -1), 1);
    GameData::SaveIsGalaxy(false);
    EXPECT_EQ(Prefs::GetInt("is_galaxy_", -1), 0);
    GameData::SaveOwnCar(0b10110101);
    EXPECT_EQ(Prefs::GetInt("player_own_car", -1), 0b10110101);
    EXPECT_EQ(GameData::ReadOwnCar(), 0b10110101);
    // The saved number is one more than the index it turns on: 1 makes index 0 read true, and 2
    // does so for index 1.
    GameData::SaveShowTutorials(1);
    EXPECT_TRUE(GameData::ReadShowTutorials(0));
    EXPECT_FALSE(GameData::ReadShowTutorials(1));
    GameData::SaveShowTutorials(2);
    EXPECT_TRUE(GameData::ReadShowTutorials(1));
    GameData::SaveRate();
    EXPECT_TRUE(GameData::ReadRate());
    GameData::SaveFpsTips();
    EXPECT_TRUE(GameData::ReadFpsTips());
    GameData::SaveJudgeGalaxy();
    EXPECT_TRUE(GameData::ReadJudeGalaxy_Y());
    GameData::SaveSelectCustomze(4, 1, 3);
    EXPECT_EQ(Prefs::GetInt("player_select_car_customze_4_1", -1), 3);
    EXPECT_EQ(GameData::ReadSelectCustomze(4, 1), 3);
    EXPECT_EQ(GameData::ReadSelectCustomze()[4][1], 3);
    // Here the car number follows the key with no underscore, unlike the customize key above.
    Prefs::SetInt("player_select_car_paint6", 2);
    EXPECT_EQ(GameData::ReadSelectPaint(6), 2);
    EXPECT_EQ(GameData::ReadSelectPaint()[6], 2);
    // Ownership comes first because ReadSelectCar falls back to car 0 for a car that is not owned.
    // 0xFF sets bits 0 to 7, which includes car 5.
    GameData::SaveOwnCar(0xFF);  // a car the player owns
    GameData::SaveSelectCar(5);
    EXPECT_EQ(GameData::ReadSelectCar(), 5);
}

TEST_F(GameDataTest, DeveloperCoins) {
    GameData::Test();
    // Looks in the flushed map, so Test must save the coins as well as set them.
    EXPECT_EQ(savedValue("player_conis"), 10000000);
}
