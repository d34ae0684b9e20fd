/*
 * Checks what a finished race leads to: its grade and reward, the stored coins and unlocks, the
 * rows of the results, the coin count-up, the rating prompt and the menu that continue opens. Most
 * tests set the static game state and a player record, call Finish to grade the race, then
 * ShowFinshResult to fill the rows. The count-up and the prompt move on only through ResultsFrame,
 * which the tests call by hand after each world step. Where saved values matter, Reload comes
 * before the GameData reads, so that they test what was stored and not what is still in memory.
 */
#include "core/SceneNames.h"
#include "tests/race/RaceFixture.h"

#include <string>

#include "engine/android/Bridge.h"
#include "engine/android/ScriptedHost.h"
#include "engine/runtime/Scene.h"

namespace {

using namespace racetest;
using engine::Time;

class ResultsTest : public RaceFixture {
protected:
    // Rows 0 to 2 change their meaning with the game mode and row 4 is the reward. The index is
    // not checked, so k must be a row that exists.
    std::string Line(int k) const { return logic->ShowResultObjectNum[k]->showNum; }
    // Labels are compared by texture pointer, so a test passes only if the row uses the very image
    // held in ShowResultTexture, not a lookalike.
    engine::Texture* Label(int k) const { return TextureOf(logic->ShowResultObject[k]); }
    engine::Texture* LabelImage(int t) const { return logic->ShowResultTexture[t].get(); }
};

// Places count from 0, so Finish(1) is shown as "2". The coins go from 700 to 2300, which is the
// reward of 1600 alone: losing the bet clears the stake of 500 but takes no further coins at the
// results.
TEST_F(ResultsTest, CareerPlacePaysStoresAndSettlesTheBet) {
    GameManager::playerConis = 700;
    GameManager::playerBetNum = 500;
    PlayerRecord(1, 2, 2);
    logic->startTime = 10;
    // 85.5 - 10 is 75.5 seconds, shown as 01:15:50: minutes, seconds and hundredths.
    logic->finishTime = 85.5f;
    Finish(1);
    EXPECT_EQ(logic->finishGetGradeLevel, 1);
    EXPECT_FLOAT_EQ(logic->getRewards, 1600);
    logic->ShowFinshResult();
    EXPECT_EQ(logic->betResult, 0);
    EXPECT_EQ(GameManager::playerBetNum, 0);
    EXPECT_EQ(GameManager::playerConis, 2300);
    EXPECT_EQ(Label(0), LabelImage(5));
    EXPECT_EQ(Line(0), "2");
    EXPECT_EQ(Label(1), LabelImage(3));
    EXPECT_EQ(Line(1), "2");
    EXPECT_EQ(Label(2), LabelImage(7));
    EXPECT_EQ(Line(2), "01:15:50");
    EXPECT_EQ(TextureOf(logic->FourResultRes), LabelImage(9));  // lost
    EXPECT_EQ(Label(4), LabelImage(4));
    EXPECT_EQ(Line(4), "1600");
    EXPECT_EQ(TextureOf(logic->RewardIcon), logic->ReWardIconTexture[1].get());
    EXPECT_TRUE(logic->CanGoContinueBtn->getEnable());
    EXPECT_EQ(logic->rollType, 4);  // nothing to count up
    Reload();
    EXPECT_EQ(GameData::ReadCoins(), 2300);
    EXPECT_EQ(GameData::ReadLevelGetGrade(0), 1);
    EXPECT_EQ(GameData::ReadLevelUnlock(0), 1);
}

// Grade 3 is a failed level: the grade is stored, but the unlock stays at 0, where the grade 1 of
// the test before moved it to 1. That is why continue is disabled.
TEST_F(ResultsTest, GradeThreeOnTheNewestLevelBlocksContinueAndShowsNoMedal) {
    PlayerRecord(3, 2, 2);
    Finish(3);
    logic->ShowFinshResult();
    EXPECT_EQ(logic->finishGetGradeLevel, 3);
    EXPECT_FALSE(logic->CanGoContinueBtn->getEnable());
    EXPECT_EQ(TextureOf(logic->RewardIcon), nullptr);
    EXPECT_EQ(TextureOf(logic->FourResultRes), LabelImage(10));  // no bet
    Reload();
    EXPECT_EQ(GameData::ReadLevelGetGrade(0), 3);
    EXPECT_EQ(GameData::ReadLevelUnlock(0), 0);
}

// The bet pays back twice its stake, 2 * 100 = 200, on top of the reward of 2000 and the 30 coins
// picked up.
TEST_F(ResultsTest, PickupsAndAWonBetClimbInTwoStepsOneSecondApart) {
    GameManager::playerConis = 0;
    GameManager::playerBetNum = 100;
    GameManager::pickUpCoins = 30;
    Wake();
    PlayerRecord(0, 2, 2);
    Finish(0);
    logic->ShowFinshResult();
    // Everything is stored at once; the count only animates the display.
    EXPECT_EQ(logic->betResult, 200);
    EXPECT_EQ(GameManager::playerConis, 2000 + 200 + 30);
    EXPECT_EQ(TextureOf(logic->FourResultRes), LabelImage(8));  // won
    EXPECT_TRUE(logic->AddCoins->activeSelf());
    EXPECT_TRUE(logic->AddCoinsPickUp->activeSelf());
    EXPECT_FALSE(logic->AddCoinsBetName->activeSelf());

    // Holds each value of rollType once per change, starting with the one before the first frame.
    // The value 3 comes up twice, so the loop must not stop at the first: there the list is 4, 0,
    // 1, 3 with size 4, and only a later 3 satisfies size() > 4.
    std::vector<int> steps{logic->rollType};
    // Step 1 waits a second, ends (3) and starts the bet's animation, whose own wait of a second
    // then begins the bet's count (2).
    for (int frame = 0; frame < 600 && !(logic->rollType == 3 && steps.size() > 4); ++frame) {
        world.Step();
        logic->ResultsFrame();
        if (steps.back() != logic->rollType) steps.push_back(logic->rollType);
        if (logic->rollType == 2) {
            EXPECT_TRUE(logic->AddCoinsBetName->activeSelf());
        }
    }
    EXPECT_EQ(steps, (std::vector<int>{4, 0, 1, 3, 2, 3}));
    EXPECT_EQ(Line(4), "2230");
    // getRewards is raised by the count itself, so it ends at the whole sum and no longer at the
    // race's own reward.
    EXPECT_FLOAT_EQ(logic->getRewards, 2230);
    EXPECT_FALSE(logic->AddCoins->activeSelf());
    Reload();
    EXPECT_EQ(GameData::ReadCoins(), 2230);
}

TEST_F(ResultsTest, TheCountUpWaitsOneSecondBeforeItStarts) {
    GameManager::pickUpCoins = 14;
    Wake();
    PlayerRecord(0, 2, 2);
    Finish(0);
    logic->ShowFinshResult();
    const float shown = Time::time();
    // rollType stays 4 during the wait, so the first other value marks the start of the count. The
    // 600 frames only bound the loop if that never happens.
    for (int frame = 0; frame < 600 && logic->rollType == 4; ++frame) {
        world.Step();
        logic->ResultsFrame();
    }
    EXPECT_NEAR(Time::time() - shown, 1.0f, 0.02f);
    EXPECT_EQ(logic->rollType, 0);
}

TEST_F(ResultsTest, KnockoutLapsLineReadsThePlayersRecord) {
    GameMode::SetGameMode(GameMode::Mode::KONCKOUT_MATCH);
    GameManager::currentSelectLevel = 2;
    PlayerRecord(2, 3, 3);
    // A different lap in record 0 shows up a row that reads the leader: the expected "4" comes
    // from the player's record made with 3, not from this 7.
    logic->carRaceData[0].currentLap = 7;  // the leader's record
    Finish(2);
    logic->ShowFinshResult();
    EXPECT_EQ(Line(0), "3");
    EXPECT_EQ(Line(1), "4");
}

TEST_F(ResultsTest, TimeTrialAndSurvivalLines) {
    GameMode::SetGameMode(GameMode::Mode::TIME_TRIAL);
    GameManager::currentSelectLevel = 5;
    GameManager::numPlayers = 1;
    PlayerRecord(0, 2, 2);
    logic->playerBestTime = 69;
    logic->startTime = 0;
    logic->finishTime = 140.25f;
    // A time trial is graded by the best lap in seconds, so Finish gets 69 here and not a place.
    Finish(69);
    EXPECT_EQ(logic->finishGetGradeLevel, 0);  // 69 s passes the grading 70 s
    logic->ShowFinsh();
    EXPECT_EQ(logic->FinshShowSummaryOtherResultNum->showNum, "01:09:00");
    EXPECT_FALSE(logic->FinshShowSummaryRankIcon->activeSelf());
    logic->ShowFinshResult();
    EXPECT_EQ(Label(0), LabelImage(2));
    EXPECT_EQ(Line(0), "01:09:00");
    EXPECT_EQ(Line(1), "2");
    EXPECT_EQ(Line(2), "02:20:25");

    // The same logic object goes on to a second mode, so the rows must be filled afresh and keep
    // nothing of the time trial.
    GameMode::SetGameMode(GameMode::Mode::SURVIVAL_MATCH);
    GameManager::currentSelectLevel = 3;
    // The fraction is cut off, not rounded: 4700.8 is shown as 4700m.
    logic->trivalDistance = 4700.8f;
    logic->checkPoints = 9;
    Finish(logic->trivalDistance);
    EXPECT_EQ(logic->finishGetGradeLevel, 1);
    logic->ShowFinsh();
    EXPECT_EQ(logic->FinshShowSummaryOtherResultNum->showNum, "4700m");
    logic->ShowFinshResult();
    EXPECT_EQ(Label(0), LabelImage(6));
    EXPECT_EQ(Line(0), "4700m");
    EXPECT_EQ(Label(1), LabelImage(7));
    EXPECT_EQ(Label(2), LabelImage(1));
    EXPECT_EQ(Line(2), "9");
}

TEST_F(ResultsTest, SummaryShowsThePlaceImage) {
    PlayerRecord(2, 2, 2);
    Finish(2);
    logic->ShowFinsh();
    EXPECT_FALSE(logic->FinshShowSummaryOtherResult->activeSelf());
    // The place images are indexed from 1, so place 2 uses image 3.
    EXPECT_EQ(TextureOf(logic->FinshShowSummaryRankResult), logic->NumTexture[3].get());
}

// ModeType still says quick race while the mode is online. The first decides: continue opens menu
// 2, not the 10 that an online race under CAREER gets below, and no leaveRoom call reaches the
// host.
TEST_F(ResultsTest, OnlineAfterAQuickRaceIsGradedByTheQuickRuleAndStaysInTheRoom) {
    auto owned = std::make_unique<engine::android::ScriptedHost>();
    engine::android::ScriptedHost* host = owned.get();
    engine::android::Bridge::SetHost(std::move(owned));
    GameManager::currentActivity = true;
    GameManager::ModeType = GameManager::MODETYPE::QUICKRACE;
    GameMode::SetGameMode(GameMode::Mode::ONLINE_MATCH);
    PlayerRecord(3, 2, 2);
    Finish(3);
    EXPECT_EQ(logic->finishGetGradeLevel, 3);
    EXPECT_FLOAT_EQ(logic->getRewards, 0);
    logic->ShowFinshResult();
    EXPECT_FALSE(logic->ReStartBtn->getEnable());
    EXPECT_EQ(GameManager::playerConis, 0);
    logic->FinishResumeButtonUIOnClick();
    EXPECT_EQ(GameManager::mainMenuState, 2);
    EXPECT_TRUE(host->CallsTo("leaveRoom").empty());
    GameManager::currentActivity = false;
}

// Career levels come in groups of twelve, with selectLevel as the position in the group. Level 3
// moves on to 4, but 11 and 47 are the last of their groups (47 % 12 = 11), so the level stays and
// menu 3 opens. Quick and online races do not advance the level.
TEST_F(ResultsTest, ContinueOpensTheRightMenuScreen) {
    struct Case {
        GameManager::MODETYPE kind;
        GameMode::Mode mode;
        int level, menu, nextLevel;
    };
    const Case cases[] = {
        {GameManager::MODETYPE::CAREER, GameMode::Mode::NORMAL_MATCH, 3, 1, 4},
        {GameManager::MODETYPE::CAREER, GameMode::Mode::NORMAL_MATCH, 11, 3, 11},
        {GameManager::MODETYPE::CAREER, GameMode::Mode::NORMAL_MATCH, 47, 3, 47},
        {GameManager::MODETYPE::QUICKRACE, GameMode::Mode::TIME_TRIAL, 6, 2, 6},
        {GameManager::MODETYPE::CAREER, GameMode::Mode::ONLINE_MATCH, 6, 10, 6},
    };
    for (const Case& c : cases) {
        GameManager::ModeType = c.kind;
        GameMode::SetGameMode(c.mode);
        GameManager::currentSelectLevel = c.level;
        GameManager::selectLevel = c.level % 12;
        GameManager::nextLoadScence = Scenes::kTracks[0];
        // Each case gets a new car, so that the check at the end proves this click dropped the
        // reference.
        GameObject& car = GameObject::Create("car1");
        GameManager::AllPlayer[0].carObject = car;
        logic->FinishResumeButtonUIOnClick();
        EXPECT_EQ(GameManager::mainMenuState, c.menu) << c.level;
        EXPECT_EQ(GameManager::currentSelectLevel, c.nextLevel) << c.level;
        EXPECT_EQ(GameManager::selectLevel, c.nextLevel % 12) << c.level;
        EXPECT_EQ(GameManager::nextLoadScence, "MainMenu");
        // Two scenes are involved: the loading scene is opened first, and nextLoadScence names the
        // menu to follow it.
        EXPECT_EQ(engine::SceneManager::pendingScene(), "LoadScence");
        EXPECT_FALSE(GameManager::AllPlayer[0].carObject);
    }
}

TEST_F(ResultsTest, RatingPromptShowsOnceAfterItsDelayUntilAnswered) {
    engine::Templates::Register("FiveStarTips", []() -> GameObject& { return GameObject::Create("FiveStarTips"); });
    GameData::SaveLevelUnlock(0, 1);  // the first career level is passed
    Wake();
    PlayerRecord(0, 2, 2);
    GameManager::currentSelectLevel = 1;
    Finish(0);
    logic->ShowFinshResult();
    EXPECT_GE(logic->showFinishWaitTime, 1.0f);
    EXPECT_LE(logic->showFinishWaitTime, 3.0f);
    logic->ResultsFrame();
    EXPECT_FALSE(logic->PopDialog);  // not before the delay
    // The longest delay is 3 seconds; 200 frames cover about 3.3 at 60 a second.
    for (int frame = 0; frame < 200 && !logic->PopDialog; ++frame) {
        world.Step();
        logic->ResultsFrame();
    }
    ASSERT_TRUE(logic->PopDialog);
    EXPECT_GE(Time::time() - logic->showFinishStartTime, logic->showFinishWaitTime);
    EXPECT_TRUE(logic->isDialogState);
    EXPECT_TRUE(MySingleTouchPointButton::isDialogState);
    logic->FiveStarLaterOnClick();
    EXPECT_FALSE(logic->isDialogState);
    // The button class keeps its own static flag beside the one in the logic, and both must drop
    // with the answer. The dialog object itself is checked one step later.
    EXPECT_FALSE(MySingleTouchPointButton::isDialogState);
    world.Step();
    EXPECT_FALSE(logic->PopDialog);
    logic->ResultsFrame();
    EXPECT_FALSE(logic->PopDialog);  // answered: never again
    // Choosing "later" is stored as an answer too, which keeps the prompt from coming back.
    EXPECT_TRUE(GameData::ReadRate());
}

TEST_F(ResultsTest, NoRatingPromptInLowEndMode) {
    GameData::SaveLevelUnlock(0, 1);
    GameManager::isgalaxyY = true;
    // The unlock stays the same through the three calls and one input changes at a time: the flag
    // alone blocks the prompt for 0, and with the flag off 3 is still refused.
    EXPECT_FALSE(logic->isPopFiveStart(0));
    GameManager::isgalaxyY = false;
    EXPECT_TRUE(logic->isPopFiveStart(0));
    EXPECT_FALSE(logic->isPopFiveStart(3));
}

}  // namespace
