// A store that cannot save says so on screen, once each time saving stops working, and the game
// plays on with what it holds in memory.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bridge/NoticeToast.h"
#include "core/GameData.h"
#include "core/SaveNotice.h"
#include "engine/store/Prefs.h"
#include "tests/menu/MainMenuFixture.h"
#include "tests/support/LogLines.h"

namespace fs = std::filesystem;

namespace {

class SaveNoticeTest : public menutest::MainMenuFixture {
protected:
    void SetUp() override {
        MainMenuFixture::SetUp();
        dir_ = fs::temp_directory_path() /
               ("torvane-save-notice-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        engine::Prefs::UseMemory();
        fs::remove_all(dir_);
    }
    // Five coin changes, each stored and flushed at once as a race's rewards are.
    static void EarnFiveTimes() {
        for (int i = 0; i < 5; ++i) {
            GameManager::playerConis += 100;
            GameData::SaveConis(GameManager::playerConis);
        }
    }

    fs::path dir_;
};

}  // namespace

TEST_F(SaveNoticeTest, AStoreThatCannotSaveFromTheStartIsShownOnceAndTheGamePlaysOn) {
    std::ofstream(dir_ / "a-file") << "x";
    ::testing::internal::CaptureStderr();
    engine::Prefs::UseFile(dir_ / "a-file" / "prefs.json");
    Boot();
    EXPECT_EQ(NoticeToast::Current(), "progress cannot be saved: the data folder is a file");
    EarnFiveTimes();
    world.Step(2);
    TapObject("MainUI/CareerButtonUI");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(testsupport::CountLinesWith(log, "[notice] progress cannot be saved"), 1) << log;
    EXPECT_EQ(State(), STATE::CAREER_TOPIC_PASS_STATE);
    EXPECT_EQ(GameData::ReadCoins(), 500) << "the coins live on in memory";

    world.StepSeconds(SaveNotice::SHOW_SECONDS);
    EXPECT_EQ(NoticeToast::Current(), "");
}

TEST_F(SaveNoticeTest, ASaveThatStartsFailingMidRunIsShownOnceAndAGoodSaveEndsIt) {
    const fs::path folder = dir_ / "store";
    engine::Prefs::UseFile(folder / "prefs.json");
    Boot();
    EXPECT_EQ(NoticeToast::Current(), "");

    // The folder goes and a file takes its place (a drive pulled and something else mounted).
    fs::remove_all(folder);
    std::ofstream(folder) << "x";
    ::testing::internal::CaptureStderr();
    EarnFiveTimes();
    world.Step(2);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(testsupport::CountLinesWith(log, "[notice] progress cannot be saved: the data folder is a file"), 1) << log;

    // Once the folder is back, the next save takes every coin in memory along.
    fs::remove(folder);
    ::testing::internal::CaptureStderr();
    GameManager::playerConis += 100;
    GameData::SaveConis(GameManager::playerConis);
    log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(engine::Prefs::saveProblem(), "");
    EXPECT_EQ(testsupport::CountLinesWith(log, "[notice]"), 0) << log;
    std::ifstream saved(folder / "prefs.json");
    std::stringstream text;
    text << saved.rdbuf();
    EXPECT_NE(text.str().find("\"player_conis\": 600"), std::string::npos) << text.str();
}
