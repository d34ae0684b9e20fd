// Values in the store file that the game never writes (a hand-edited or damaged file): each reader
// gives a value the game can use and says so once in the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/GameData.h"
#include "core/WarnOnce.h"
#include "engine/store/Prefs.h"

using engine::Prefs;

namespace {

class DamagedStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("torvane-damaged-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ForgetWarnings();
    }
    void TearDown() override {
        Prefs::UseMemory();
        ForgetWarnings();
        std::filesystem::remove_all(dir_);
    }
    // The store as a file on disk holding `json`, opened the way the game opens it.
    void Store(const std::string& json) {
        std::ofstream(dir_ / "prefs.json") << json;
        Prefs::UseFile(dir_ / "prefs.json");
    }

    std::filesystem::path dir_;
};

}  // namespace

TEST_F(DamagedStoreTest, CareerUnlocksAndCoinsOutsideWhatTheGameWritesReadAsTheNearestSafeValue) {
    struct Case {
        const char* json;
        std::function<int()> read;
        int expected;
        const char* warning;  // empty: the value is fine and nothing is logged
    };
    const Case cases[] = {
        // A negative unlock would lock even the first level of the topic for good.
        {R"({"level_unlock_11": -4})", [] { return GameData::ReadLevelUnlock(1); }, 0, "level unlock of topic 1 -4"},
        {R"({"level_unlock_10": 999})", [] { return GameData::ReadLevelUnlock(0); }, 47, "level unlock of topic 0 999"},
        {R"({"level_unlock_12": 7})", [] { return GameData::ReadLevelUnlock(2); }, 7, ""},
        {R"({"level_unlock_13": 47})", [] { return GameData::ReadLevelUnlock(3); }, 47, ""},
        {R"({"player_conis": -500})", [] { return GameData::ReadCoins(); }, 0, "stored coins -500"},
        {R"({"player_conis": 0})", [] { return GameData::ReadCoins(); }, 0, ""},
        {R"({"player_conis": 2147483647})", [] { return GameData::ReadCoins(); }, 2147483647, ""},
    };
    for (const Case& c : cases) {
        Store(c.json);
        ForgetWarnings();
        ::testing::internal::CaptureStderr();
        const int got = c.read();
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(got, c.expected) << c.json;
        if (*c.warning) EXPECT_NE(log.find(c.warning), std::string::npos) << c.json << " logged: " << log;
        else EXPECT_EQ(log, "") << c.json;
    }
}

TEST_F(DamagedStoreTest, TheCoinCopyFollowsTheSafeValueAndTheFileIsLeftAsItWas) {
    Store(R"({"player_conis": -500, "level_unlock_11": -4})");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(GameData::ReadCoins(), 0);
    EXPECT_EQ(GameData::playerConis, 0);
    EXPECT_EQ(GameData::ReadLevelUnlock(1), 0);
    EXPECT_EQ(GameData::LevelUnLockNum, 0);
    ::testing::internal::GetCapturedStderr();
    // Reading mends nothing on disk: the next real change stores a good value.
    Prefs::UseFile(dir_ / "prefs.json");
    EXPECT_EQ(Prefs::GetInt("player_conis", 1), -500);
    EXPECT_EQ(Prefs::GetInt("level_unlock_11", 1), -4);
    GameData::SaveLevelUnlock(1, 1);
    EXPECT_EQ(GameData::ReadLevelUnlock(1), 1);
}
