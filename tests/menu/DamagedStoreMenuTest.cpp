// The career walk of a player whose store file holds values the game never writes.
#include <filesystem>
#include <fstream>

#include "core/GameData.h"
#include "core/WarnOnce.h"
#include "engine/store/Prefs.h"
#include "menu/CareerHorizonSrollView.h"
#include "menu/CareerLevel.h"
#include "tests/menu/MainMenuFixture.h"
#include "ui/MySingleTouchPointButton.h"

using engine::GameObject;
using menutest::MainMenuFixture;

namespace {

// Runs the menu on a real preferences file in a directory of its own, so that a test can plant any
// stored value before the boot.
class DamagedStoreMenuTest : public MainMenuFixture {
protected:
    void SetUp() override {
        MainMenuFixture::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("torvane-damaged-menu-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left, so the test sees just the file it writes
        // itself.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ForgetWarnings();
    }
    void TearDown() override {
        // The store is switched back to memory before the directory goes, so later tests don't
        // keep using a file that was removed.
        engine::Prefs::UseMemory();
        ForgetWarnings();
        std::filesystem::remove_all(dir_);
    }
    void Store(const std::string& json) {
        // The temporary stream closes at the end of this statement, so the text is fully written
        // before the store is pointed at the file.
        std::ofstream(dir_ / "prefs.json") << json;
        engine::Prefs::UseFile(dir_ / "prefs.json");
    }
    static engine::Vector2 Centre(const char* path) {
        GameObject* g = GameObject::Find(path);
        EXPECT_NE(g, nullptr) << path;
        // A missing object fails the test and yields a point off the screen instead of a null
        // access.
        return g ? g->GetComponent<engine::ScreenImage>()->GetScreenRect().center() : engine::Vector2{-1, -1};
    }

    std::filesystem::path dir_;
};

}  // namespace

TEST_F(DamagedStoreMenuTest, ATopicWhoseStoredUnlockIsNegativeStillOpensOnItsFirstLevel) {
    // The first value opens the second topic; the second is the negative level unlock under test,
    // expected to act as if just the first level were open.
    Store(R"({"topic_unlock_1": 1, "level_unlock_11": -4})");
    Boot();
    TapObject("MainUI/CareerButtonUI");
    ASSERT_EQ(State(), STATE::CAREER_TOPIC_PASS_STATE);
    // Waits for the slide-in to end, as the button's centre is measured once and then tapped.
    world.StepSeconds(1.0);
    const engine::Vector2 topic2 = Centre("CareerUI/CareerUIPass2/CareerUIPass2Btn");
    Tap(topic2.x, topic2.y);
    world.Step(2);
    ASSERT_EQ(State(), STATE::CAREER_LEVEL_PASS_STATE);
    ASSERT_EQ(GameManager::currentPass, 1);
    world.StepSeconds(1.1);

    GameObject* root = GameObject::Find("CareerLevel");
    ASSERT_NE(root, nullptr);
    auto* view = root->GetComponentInChildren<CareerHorizonSrollView>();
    // The second argument is the card's index within the topic; layer 7 holds the locks.
    EXPECT_FALSE(view->LayerObject(7, 0)->activeSelf()) << "the first card shows no lock";
    EXPECT_TRUE(view->LayerObject(7, 1)->activeSelf()) << "the second one is still locked";
    EXPECT_TRUE(root->GetComponent<CareerLevel>()->CareerGoGameBtn->isEnable);

    // A tap on the centred card opens the briefing of the topic's first level.
    const engine::Vector2 card = view->LayerObject(1, 0)->GetComponent<engine::ScreenImage>()->GetScreenRect().center();
    Tap(card.x, card.y);
    world.Step(2);
    EXPECT_EQ(State(), STATE::CAREER_LAST_SHOW_STATE);
    // Topic index 1 times twelve levels, plus card 0, gives level 12.
    EXPECT_EQ(GameManager::currentSelectLevel, 12);
}
