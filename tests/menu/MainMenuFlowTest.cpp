// A player's road on the real loop with scripted touches: the boot scene, the main menu, the
// career topics, the level screen of the first topic, and Go to the briefing of its first level.
#include "core/GameData.h"
#include "core/GameMode.h"
#include "menu/CareerLevel.h"
#include "menu/CareerUI.h"
#include "tests/menu/MainMenuFixture.h"
#include "ui/MySingleTouchPointButton.h"
#include "ui/ShowNum.h"

using engine::GameObject;
using menutest::MainMenuFixture;

namespace {

// The screen point of a button the player sees, or (-1, -1) when it is not drawn.
engine::Vector2 Seen(const char* path) {
    GameObject* g = GameObject::Find(path);
    if (!g) return {-1, -1};
    auto* image = g->GetComponent<engine::ScreenImage>();
    if (!image || !image->isDrawn()) return {-1, -1};
    return image->GetScreenRect().center();
}

class MainMenuFlowTest : public MainMenuFixture {};

}  // namespace

TEST_F(MainMenuFlowTest, FromTheMainMenuThroughTheTopicsToTheFirstLevelsBriefing) {
    Boot();
    ASSERT_EQ(State(), STATE::MAIN_MENU_STATE);

    // The main screen: CAREER in the centre column.
    const engine::Vector2 career = Seen("MainUI/CareerButtonUI");
    ASSERT_GT(career.x, 0.0f) << "the career button is drawn";
    Tap(career.x, career.y);
    ASSERT_EQ(State(), STATE::CAREER_TOPIC_PASS_STATE);
    EXPECT_EQ(Seen("MainUI/CareerButtonUI").x, -1.0f) << "the main screen is gone";

    // The topic screen of a fresh install: topic 1 open with no points, the others locked.
    world.StepSeconds(1.0);
    CareerUI* topics = GameObject::Find("CareerUI")->GetComponent<CareerUI>();
    ASSERT_NE(topics, nullptr);
    EXPECT_EQ(topics->ShowPoint[0]->showNum, ":0");
    EXPECT_EQ(topics->ShowPoint[1]->showNum, "72");
    const engine::Vector2 topic1 = Seen("CareerUI/CareerUIPass1/CareerUIPass1Btn");
    ASSERT_GT(topic1.x, 0.0f);
    Tap(topic1.x, topic1.y);
    world.Step(2);
    ASSERT_EQ(State(), STATE::CAREER_LEVEL_PASS_STATE);
    EXPECT_EQ(GameManager::currentPass, 0);
    EXPECT_EQ(GameManager::selectLevel, 0);
    EXPECT_EQ(GameObject::Find("CareerUI"), nullptr);

    // The level screen, made at the menu's start and now switched on, slides in; Go is live on
    // the unlocked first level.
    world.StepSeconds(1.1);
    CareerLevel* levels = GameObject::Find("CareerLevel")->GetComponent<CareerLevel>();
    ASSERT_NE(levels, nullptr);
    EXPECT_TRUE(levels->CareerGoGameBtn->isEnable);
    EXPECT_EQ(levels->LevelPassHorizonScrollView->transform().localPosition(), engine::Vector3(0, 0, 9));
    const engine::Vector2 go = Seen("CareerLevel/GoButtonUI");
    ASSERT_GT(go.x, 0.0f);
    Tap(go.x, go.y);
    world.Step(2);
    EXPECT_EQ(State(), STATE::CAREER_LAST_SHOW_STATE);
    EXPECT_EQ(GameManager::currentSelectLevel, 0);
    EXPECT_EQ(static_cast<int>(GameMode::GetGameMode()), GameManager::LevelMode[0]);
    EXPECT_EQ(GameManager::raceScence, GameManager::trackName[GameManager::LevelTrackIndex[0]]);
    EXPECT_EQ(GameManager::mainInShopState, 1) << "the shop comes back to the briefing";
    EXPECT_FALSE(levels->gameObject().activeSelf());

    // The back key walks the road back: briefing, levels, topics, main screen.
    BackKey();
    EXPECT_EQ(State(), STATE::CAREER_LEVEL_PASS_STATE);
    EXPECT_TRUE(levels->gameObject().activeSelf());
    BackKey();
    EXPECT_EQ(State(), STATE::CAREER_TOPIC_PASS_STATE);
    BackKey();
    EXPECT_EQ(State(), STATE::MAIN_MENU_STATE);
    EXPECT_GT(Seen("MainUI/CareerButtonUI").x, 0.0f);
}
