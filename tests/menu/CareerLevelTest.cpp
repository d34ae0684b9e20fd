// The career level screen on the real menu scene and the real store: Go follows the lock of the
// centred level, Go opens the briefing of that level, the slide-in, and bad record values.
#include <string>

#include "core/GameData.h"
#include "core/GameMode.h"
#include "engine/store/Prefs.h"
#include "menu/CareerLevel.h"
#include "tests/menu/MainMenuFixture.h"
#include "ui/MySingleTouchPointButton.h"

using engine::GameObject;
using menutest::MainMenuFixture;

namespace {

class CareerLevelTest : public MainMenuFixture {
protected:
    static CareerLevel& Screen() {
        GameObject* g = GameObject::Find("CareerLevel");
        EXPECT_NE(g, nullptr);
        return *g->GetComponent<CareerLevel>();
    }
    // The level screen of `topic` on `level`, as the topic screen leaves it (the topics hide the
    // main screen, whose buttons would otherwise be live under the level screen).
    CareerLevel& OpenLevels(int topic, int level) {
        Messenger::EnterState(STATE::CAREER_TOPIC_PASS_STATE);
        GameManager::currentPass = topic;
        GameManager::selectLevel = level;
        Messenger::EnterState(STATE::CAREER_LEVEL_PASS_STATE);
        world.Step(2);
        return Screen();
    }
    static engine::Color GoTint(CareerLevel& screen) {
        return screen.CareerGoGameBtn->GetComponent<engine::ScreenImage>()->color;
    }
};

}  // namespace

TEST_F(CareerLevelTest, GoIsEnabledExactlyWhenTheCentredLevelIsUnlocked) {
    struct Case {
        int topic, unlocked, level;
        bool enabled;
    };
    const Case cases[] = {
        {0, 0, 0, true},  {0, 0, 1, false}, {0, 5, 5, true},   {0, 5, 6, false},
        {2, 5, 0, true},  {3, 11, 11, true}, {1, 0, 11, false},
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.topic) + "/" + std::to_string(c.unlocked) + "/" + std::to_string(c.level));
        engine::Prefs::DeleteAll();
        if (c.unlocked > 0) GameData::SaveLevelUnlock(c.topic, c.unlocked);
        CareerLevel& screen = OpenLevels(c.topic, c.level);
        EXPECT_EQ(screen.CareerGoGameBtn->isEnable, c.enabled);
        const engine::Color tint = GoTint(screen);
        EXPECT_FLOAT_EQ(tint.r, c.enabled ? 0.5f : screen.CareerGoGameBtn->disableColor.r);
        Messenger::EnterState(STATE::CAREER_TOPIC_PASS_STATE);
        world.Step(1);
    }
}

// The store changes while the screen is open (a level unlocked elsewhere): Go follows at once.
TEST_F(CareerLevelTest, GoFollowsTheStoreEveryFrame) {
    Boot();
    CareerLevel& screen = OpenLevels(0, 2);
    EXPECT_FALSE(screen.CareerGoGameBtn->isEnable);
    GameData::SaveLevelUnlock(0, 2);
    world.Step(1);
    EXPECT_TRUE(screen.CareerGoGameBtn->isEnable);
    GameManager::selectLevel = 3;
    world.Step(1);
    EXPECT_FALSE(screen.CareerGoGameBtn->isEnable);
}

TEST_F(CareerLevelTest, GoOpensTheBriefingOfTheCentredLevelOfTheTopic) {
    Boot();
    GameData::SaveLevelUnlock(2, 4);
    CareerLevel& screen = OpenLevels(2, 4);
    world.Step(70);  // the slide-in is over
    TapObject("CareerLevel/GoButtonUI");
    world.Step(2);
    EXPECT_EQ(State(), STATE::CAREER_LAST_SHOW_STATE);
    const int level = 2 * 12 + 4;
    EXPECT_EQ(GameManager::currentSelectLevel, level);
    EXPECT_EQ(static_cast<int>(GameMode::GetGameMode()), GameManager::LevelMode[level]);
    EXPECT_EQ(GameManager::trackNum, GameManager::LevelTrackIndex[level]);
    EXPECT_EQ(GameManager::raceLapCount, GameManager::LevelRaceCount[level]);
    EXPECT_EQ(GameManager::numPlayers, GameManager::LevelNumPlayer[level]);
    EXPECT_EQ(GameManager::mainInShopState, 1);
    EXPECT_FALSE(screen.gameObject().activeSelf()) << "the level screen switches itself off";
}

TEST_F(CareerLevelTest, ADisabledGoDoesNothing) {
    Boot();
    OpenLevels(0, 3);
    world.Step(70);
    TapObject("CareerLevel/GoButtonUI");
    world.Step(3);
    EXPECT_EQ(State(), STATE::CAREER_LEVEL_PASS_STATE);
}

// The overlay goes opaque at once; the level is set up and the briefing entered a frame later.
TEST_F(CareerLevelTest, ChoosingALevelShowsTheOverlayFirst) {
    Boot();
    CareerLevel& screen = OpenLevels(1, 0);
    world.Step(60);
    auto* overlay = screen.BkLoading->GetComponent<engine::ScreenImage>();
    EXPECT_FLOAT_EQ(overlay->color.a, 0.0f) << "the overlay faded out as the screen opened";
    GameManager::currentSelectLevel = -1;
    engine::SendMessage(&screen.gameObject(), "CareerItemOnClick", 0);
    EXPECT_FLOAT_EQ(overlay->color.a, 0.5f);
    EXPECT_EQ(GameManager::currentSelectLevel, -1);
    EXPECT_EQ(State(), STATE::CAREER_LEVEL_PASS_STATE);
    world.Step(2);
    EXPECT_EQ(GameManager::currentSelectLevel, 12);
    EXPECT_EQ(State(), STATE::CAREER_LAST_SHOW_STATE);
}

// A quick race leaves a difficulty-derived topic (up to 4) behind, and a message may carry any
// number: neither may reach a level outside the topics' tables.
TEST_F(CareerLevelTest, OutOfRangeTopicsAndCardsAreKeptToTheTable) {
    Boot();
    CareerLevel& screen = OpenLevels(4, 0);
    engine::SendMessage(&screen.gameObject(), "CareerItemOnClick", 0);
    world.Step(2);
    EXPECT_EQ(State(), STATE::CAREER_LAST_SHOW_STATE);
    EXPECT_EQ(GameManager::currentSelectLevel, 36) << "the last topic's first level";

    CareerLevel& again = OpenLevels(0, 0);
    for (int card : {-1, 12, 1000}) {
        GameManager::currentSelectLevel = 5;
        engine::SendMessage(&again.gameObject(), "CareerItemOnClick", card);
        world.Step(2);
        EXPECT_EQ(State(), STATE::CAREER_LEVEL_PASS_STATE) << card;
        EXPECT_EQ(GameManager::currentSelectLevel, 5) << card;
    }
}

TEST_F(CareerLevelTest, TheCarouselSlidesInFromTheRightOnEveryOpening) {
    Boot();
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        CareerLevel& screen = OpenLevels(0, 0);
        const float start = screen.LevelPassHorizonScrollView->transform().localPosition().x;
        EXPECT_GT(start, 0.5f);
        EXPECT_LE(start, 0.7f);
        world.StepSeconds(1.1);
        EXPECT_EQ(screen.LevelPassHorizonScrollView->transform().localPosition(), engine::Vector3(0, 0, 9));
        Messenger::EnterState(STATE::CAREER_TOPIC_PASS_STATE);
        world.Step(1);
        EXPECT_FALSE(screen.gameObject().activeSelf());
    }
}
