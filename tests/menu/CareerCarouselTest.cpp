// The level carousel on the real level screen, the real store and scripted touches: each card's
// look from the stored unlock and grades, the visible window around the centre, drags, and taps.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "core/GameData.h"
#include "engine/render/Texture.h"
#include "engine/store/Prefs.h"
#include "menu/CareerHorizonSrollView.h"
#include "menu/CareerLevel.h"
#include "tests/menu/MainMenuFixture.h"
#include "ui/MySingleTouchPointButton.h"

using engine::GameObject;
using menutest::MainMenuFixture;

namespace {

class CareerCarouselTest : public MainMenuFixture {
protected:
    CareerHorizonSrollView* view = nullptr;
    CareerLevel* screen = nullptr;

    // Opens the level screen of `topic` on `level` the way the topic screen does, and waits for
    // the slide-in to end.
    void Open(int topic, int level) {
        Messenger::EnterState(STATE::CAREER_TOPIC_PASS_STATE);
        GameManager::currentPass = topic;
        GameManager::selectLevel = level;
        Messenger::EnterState(STATE::CAREER_LEVEL_PASS_STATE);
        world.StepSeconds(1.1);
        GameObject* root = GameObject::Find("CareerLevel");
        ASSERT_NE(root, nullptr);
        screen = root->GetComponent<CareerLevel>();
        view = root->GetComponentInChildren<CareerHorizonSrollView>();
        ASSERT_NE(view, nullptr);
    }
    GameObject* Layer(int k, int card) const { return view->LayerObject(k, card); }
    engine::ScreenImage* Image(int k, int card) const { return Layer(k, card)->GetComponent<engine::ScreenImage>(); }
    bool CardShown(int card) const { return view->ScrollViewItems[card]->activeSelf(); }
    std::set<int> ShownCards() const {
        std::set<int> shown;
        for (int i = 0; i < 12; ++i)
            if (CardShown(i)) shown.insert(i);
        return shown;
    }
    static bool Dark(const engine::ScreenImage* image) { return image->color.r < 0.3f; }
};

}  // namespace

TEST_F(CareerCarouselTest, AFreshInstallShowsTheFirstCardOpenAndTheRestLocked) {
    Boot();
    Open(0, 0);
    EXPECT_EQ(ShownCards(), (std::set<int>{0, 1, 2}));
    // Card 0: open, no grade, the "no points" picture, the level's mode.
    EXPECT_EQ(Image(2, 0)->texture, nullptr);
    EXPECT_EQ(Image(5, 0)->texture, view->CpointTexture[0]);
    EXPECT_TRUE(Layer(5, 0)->activeSelf());
    EXPECT_FALSE(Layer(7, 0)->activeSelf());
    EXPECT_FALSE(Dark(Image(1, 0)));
    EXPECT_EQ(Image(3, 0)->texture, view->GameModeTexture[GameManager::LevelMode[0]]);
    EXPECT_EQ(Image(8, 0)->texture->name, "tu" + std::to_string(GameManager::LevelMode[0] + 1));
    // Card 1: locked.
    for (int k : {1, 3, 6, 8}) EXPECT_TRUE(Dark(Image(k, 1))) << "layer " << k;
    for (int k : {2, 4, 5, 9}) EXPECT_FALSE(Layer(k, 1)->activeSelf()) << "layer " << k;
    EXPECT_TRUE(Layer(7, 1)->activeSelf());
    EXPECT_TRUE(screen->CareerGoGameBtn->isEnable);
}

TEST_F(CareerCarouselTest, OpenCardsShowTheirBestGradeAndItsPoints) {
    Boot();
    GameData::SaveLevelUnlock(1, 4);
    GameData::SaveLevelGrade(12 + 4, 1);
    GameData::SaveLevelGrade(12 + 3, 0);
    GameData::SaveLevelGrade(12 + 2, 2);
    GameData::SaveLevelGrade(12 + 5, 0);  // stored, but the card is locked
    Open(1, 4);
    struct Case {
        int card, grade, points;
    };
    for (const Case& c : {Case{4, 1, 6}, Case{3, 0, 9}, Case{2, 2, 3}}) {
        SCOPED_TRACE(c.card);
        EXPECT_EQ(Image(2, c.card)->texture, view->GradeTexture[c.grade]);
        EXPECT_EQ(Image(5, c.card)->texture, view->CpointTexture[c.points]);
        EXPECT_TRUE(Layer(2, c.card)->activeSelf());
    }
    EXPECT_EQ(Image(2, 5)->texture, nullptr) << "a locked card never shows a grade";
    EXPECT_FALSE(Layer(2, 5)->activeSelf());
    EXPECT_TRUE(Layer(7, 5)->activeSelf());
    // Unlocking more shows at once: the store is read every frame.
    GameData::SaveLevelUnlock(1, 5);
    world.Step(1);
    EXPECT_EQ(Image(2, 5)->texture, view->GradeTexture[0]);
    EXPECT_FALSE(Layer(7, 5)->activeSelf());
}

// The centred card (smoothValue rounded, halves to even) and up to two on each side; each moves
// one pitch per item and shrinks to 0.6 one item away.
TEST_F(CareerCarouselTest, TheWindowShowsTheCentredCardAndItsExistingNeighbours) {
    Boot();
    Open(0, 0);
    struct Case {
        float at;
        int centre;
        std::set<int> shown;
    };
    const Case cases[] = {
        {0.0f, 0, {0, 1, 2}},          {5.0f, 5, {3, 4, 5, 6, 7}},    {11.0f, 11, {9, 10, 11}},
        {2.5f, 2, {0, 1, 2, 3, 4}},    {3.5f, 4, {2, 3, 4, 5, 6}},    {5.3f, 5, {3, 4, 5, 6, 7}},
        {-0.4f, 0, {0, 1, 2}},         {1.0f, 1, {0, 1, 2, 3}},
    };
    const float pitch = 300.0f / 800.0f;  // one card pitch in screen fractions at 800 x 480
    const float baseWidth = view->allPixelInSet[0].width;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        view->smoothValue = c.at;
        view->ShowItem();
        EXPECT_EQ(ShownCards(), c.shown);
        const float f = c.at - static_cast<float>(c.centre);
        GameObject* centre = view->ScrollViewItems[c.centre].get();
        EXPECT_NEAR(centre->transform().localPosition().x, -pitch * f, 1e-5f);
        EXPECT_NEAR(Image(1, c.centre)->pixelInset.width, baseWidth * (1.0f - 0.4f * std::fabs(f)), 1e-3f);
        if (c.shown.count(c.centre + 1)) {
            EXPECT_NEAR(view->ScrollViewItems[c.centre + 1]->transform().localPosition().x, -pitch * (f - 1.0f), 1e-5f);
            EXPECT_NEAR(Image(1, c.centre + 1)->pixelInset.width, baseWidth * (1.0f - 0.4f * std::min(1.0f, std::fabs(1.0f - f))), 1e-3f);
        }
        if (c.shown.count(c.centre + 2)) {
            EXPECT_NEAR(Image(1, c.centre + 2)->pixelInset.width, baseWidth * 0.6f, 1e-3f);
        }
    }
}

// Dragging the list one pitch to the left moves it to the next card, which is locked: the
// selection follows the list and Go goes off; dragging back turns Go on again.
TEST_F(CareerCarouselTest, DraggingToALockedCardDisablesGo) {
    Boot();
    Open(0, 0);
    Play("1 touch 0 400 240\n3 touch 0 300 240\n5 touch 0 200 240\n7 touch 0 100 240\n22 lift 0\n");
    world.Step(60);
    EXPECT_EQ(view->currentValue, 1.0f);
    EXPECT_EQ(GameManager::selectLevel, 1);
    EXPECT_FALSE(screen->CareerGoGameBtn->isEnable);
    EXPECT_EQ(State(), STATE::CAREER_LEVEL_PASS_STATE) << "a drag is not a tap";
    Play("1 touch 0 100 240\n3 touch 0 250 240\n5 touch 0 400 240\n20 lift 0\n");
    world.Step(60);
    EXPECT_EQ(GameManager::selectLevel, 0);
    EXPECT_TRUE(screen->CareerGoGameBtn->isEnable);
}

TEST_F(CareerCarouselTest, ATapOnTheOpenCentredCardOpensItsBriefing) {
    Boot();
    GameData::SaveLevelUnlock(2, 6);
    Open(2, 6);
    Play("1 touch 0 400 240\n4 lift 0\n");
    world.Step(2);
    EXPECT_TRUE(Dark(Image(1, 6))) << "the pressed card takes the press tint";
    world.Step(5);
    EXPECT_FALSE(Dark(Image(1, 6)));
    EXPECT_EQ(State(), STATE::CAREER_LAST_SHOW_STATE);
    EXPECT_EQ(GameManager::currentSelectLevel, 2 * 12 + 6);
}

// A touch that begins on the centred card and drags it away chooses nothing, even when it ends
// on another (open) card; and neither does a touch on a locked card or beside the card.
TEST_F(CareerCarouselTest, OnlyAStillTouchOnAnOpenCentredCardIsATap) {
    Boot();
    GameData::SaveLevelUnlock(0, 3);
    struct Case {
        const char* name;
        int level;
        const char* script;
    };
    const Case cases[] = {
        {"dragged onto the next open card", 1, "1 touch 0 400 240\n3 touch 0 250 240\n6 touch 0 100 240\n20 lift 0\n"},
        {"locked card", 5, "1 touch 0 400 240\n4 lift 0\n"},
        {"beside the card", 1, "1 touch 0 40 240\n4 lift 0\n"},
        // The window lost the focus with the mouse held on the card: the system cancels the touch.
        {"cancelled on the open card", 1, "1 touch 0 400 240\n4 cancel 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(0, c.level);
        GameManager::currentSelectLevel = -1;
        Play(c.script);
        world.Step(60);
        EXPECT_EQ(State(), STATE::CAREER_LEVEL_PASS_STATE);
        EXPECT_EQ(GameManager::currentSelectLevel, -1);
        EXPECT_TRUE(view->isActive) << "nothing was taken for a tap: the cards keep following the list";
        for (int i = 0; i < 12; ++i) EXPECT_FALSE(Dark(Image(2, i))) << "no press tint is left on card " << i;
    }
}

// A record outside the topic's cards (a damaged store or a stray write) opens on the nearest end
// and puts the record right, so Go and the tap agree with what is shown.
TEST_F(CareerCarouselTest, ASelectionOutsideTheTopicOpensOnTheNearestCard) {
    Boot();
    GameData::SaveLevelUnlock(0, 11);
    struct Case {
        int stored, opened;
    };
    for (const Case& c : {Case{40, 11}, Case{-3, 0}, Case{12, 11}}) {
        SCOPED_TRACE(c.stored);
        Open(0, c.stored);
        EXPECT_EQ(GameManager::selectLevel, c.opened);
        EXPECT_EQ(view->currentValue, static_cast<float>(c.opened));
        EXPECT_TRUE(CardShown(c.opened));
        EXPECT_TRUE(screen->CareerGoGameBtn->isEnable);
    }
}

// Go is pressed on an open card and the carousel is dragged onto a locked card before Go's click
// arrives (0.2 s after the release): the locked level is never briefed.
TEST_F(CareerCarouselTest, GoFollowedByADragOntoALockedCardRacesNothing) {
    Boot();
    Open(0, 0);
    GameObject* go = GameObject::Find("CareerLevel/GoButtonUI");
    ASSERT_NE(go, nullptr);
    const engine::Vector2 g = go->GetComponent<engine::ScreenImage>()->GetScreenRect().center();
    GameManager::currentSelectLevel = -1;
    Play("1 touch 0 " + std::to_string(g.x) + " " + std::to_string(g.y) +
         "\n3 lift 0\n5 touch 0 400 240\n7 touch 0 300 240\n9 touch 0 200 240\n11 touch 0 100 240\n12 lift 0\n");
    world.Step(60);
    EXPECT_GE(GameManager::selectLevel, 1) << "the drag reached a locked card";
    EXPECT_EQ(State(), STATE::CAREER_LEVEL_PASS_STATE);
    EXPECT_EQ(GameManager::currentSelectLevel, -1) << "a locked level was set up";
}

// The back key while a card is held hides the screen; the finger lifts meanwhile. When the screen
// opens again, a touch beside the card is no tap on the card held before.
TEST_F(CareerCarouselTest, AHoldCutShortByTheBackKeyIsNoTapLater) {
    Boot();
    Open(0, 0);
    Play("1 touch 0 400 240\n3 key Escape down\n5 key Escape up\n8 lift 0\n");
    world.Step(20);
    ASSERT_NE(State(), STATE::CAREER_LEVEL_PASS_STATE) << "the back key left the level screen";
    Open(0, 0);  // a low-end device made the screen anew
    for (int i = 0; i < 12; ++i) EXPECT_FALSE(Dark(Image(2, i))) << "press tint left on card " << i;
    GameManager::currentSelectLevel = -1;
    Play("1 touch 0 40 240\n4 lift 0\n");
    world.Step(60);
    EXPECT_EQ(State(), STATE::CAREER_LEVEL_PASS_STATE);
    EXPECT_EQ(GameManager::currentSelectLevel, -1);
}

// On the desktop the wheel over the carousel steps through the levels; Go follows the lock.
TEST_F(CareerCarouselTest, TheWheelStepsThroughTheLevels) {
    Boot();
    GameData::SaveLevelUnlock(0, 2);
    Open(0, 0);
    Play("1 mouse 400 240\n2 wheel -1\n30 wheel -1\n60 wheel -1\n90 mouse 400 20\n91 wheel 1\n");
    world.Step(20);
    EXPECT_EQ(GameManager::selectLevel, 1);
    EXPECT_TRUE(screen->CareerGoGameBtn->isEnable);
    world.Step(30);
    EXPECT_EQ(GameManager::selectLevel, 2);
    world.Step(30);
    EXPECT_EQ(GameManager::selectLevel, 3);
    EXPECT_FALSE(screen->CareerGoGameBtn->isEnable) << "level 3 is locked";
    world.Step(60);
    EXPECT_EQ(GameManager::selectLevel, 3) << "the pointer left the carousel";
    EXPECT_NEAR(view->smoothValue, 3.0f, 1e-3f);
    EXPECT_EQ(State(), STATE::CAREER_LEVEL_PASS_STATE) << "a wheel turn is no tap";
}
