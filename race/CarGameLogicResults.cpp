// Results, rewards and career progression: the finish summary (state 9), the results screen
// (state 10), paying and storing the coins, the career grade and unlocks, the coin count-up, the
// rating prompt and the way back to the menu.
#include <algorithm>
#include <limits>
#include <string>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "core/LoadScence.h"
#include "core/MenuReturn.h"
#include "core/SceneNames.h"
#include "engine/animation/Animation.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "race/CareerProgress.h"
#include "race/CarGameLogic.h"
#include "race/Grading.h"
#include "race/RaceRewards.h"
#include "race/TimeText.h"
#include "ui/AudioController.h"
#include "ui/MySingleTouchPointButton.h"
#include "ui/ShowNum.h"

using engine::GameObject;
using engine::Time;
using Mode = GameMode::Mode;
using Align = ShowNum::NumberAlignment;

namespace {

// These numbers index ShowResultTexture, so they must keep the order of that array.
// RaceRewards::BetLabel returns an index into the same array.
constexpr int LABEL_CHECKPOINTS = 1;
constexpr int LABEL_BEST_LAP = 2;
constexpr int LABEL_LAPS = 3;
constexpr int LABEL_REWARD = 4;
constexpr int LABEL_PLACE = 5;
constexpr int LABEL_DISTANCE = 6;
constexpr int LABEL_RACE_TIME = 7;
constexpr int RESULT_DEPTH = 6;
// Slot 4 of the result lines belongs to the reward. The mode-specific lines use slots 0 to 2, so
// FinishRollNum can rewrite this number every frame without touching them.
constexpr int REWARD_LINE = 4;

bool Online() { return GameMode::GetGameMode() == Mode::ONLINE_MATCH; }

void Show(const engine::Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// An index outside the array clears the picture instead of leaving the previous one, so callers
// pass -1 when there is nothing to show.
void SetTexture(const engine::Ref<GameObject>& object, const std::vector<std::shared_ptr<engine::Texture>>& textures,
                int index) {
    if (!object) return;
    engine::ScreenImage* image = object->GetComponent<engine::ScreenImage>();
    if (!image) return;
    if (index >= 0 && index < static_cast<int>(textures.size())) image->texture = textures[index];
    else image->texture = nullptr;
}

// The fraction is cut off, not rounded: 812.9 gives "812". Zero and negative values give "0".
std::string WholeText(float value) {
    if (!(value > 0)) return "0";  // also NaN
    // This test must come before the cast, because converting a float too large for int is
    // undefined. The int maximum becomes 2147483648 as a float, so >= also stops that first value
    // which no longer fits.
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::to_string(std::numeric_limits<int>::max());
    return std::to_string(static_cast<int>(value));
}

}  // namespace

void CarGameLogic::RegisterResultsMessages() {
    OnMessage("FinishResumeButtonUIOnClick", &CarGameLogic::FinishResumeButtonUIOnClick);
    OnMessage("RateButtonUIOnClick", &CarGameLogic::RateButtonUIOnClick);
    OnMessage("FiveStarRateOnClick", &CarGameLogic::FiveStarRateOnClick);
    OnMessage("FiveStarLaterOnClick", &CarGameLogic::FiveStarLaterOnClick);
}

// Returns the grade and, as a side effect, leaves the matching reward in getRewards.
// ShowFinshResult pays and prints getRewards, so grading has to come before it.
int CarGameLogic::GetFinishGradeLevel(float value) {
    const Grading::Result result = Grading::Grade(Grading::CurrentRace(), value);
    getRewards = result.reward;
    return result.grade;
}

void CarGameLogic::ShowFinsh() {
    switch (GameMode::GetGameMode()) {
    case Mode::TIME_TRIAL:
        Show(FinshShowSummaryRankIcon, false);
        Show(FinshShowSummaryRankResult, false);
        if (FinshShowSummaryOtherResultNum)
            FinshShowSummaryOtherResultNum->show(TimeText::StyleTime(playerBestTime), 2, Align::Left);
        break;
    case Mode::SURVIVAL_MATCH:
        Show(FinshShowSummaryRankIcon, false);
        Show(FinshShowSummaryRankResult, false);
        if (FinshShowSummaryOtherResultNum)
            FinshShowSummaryOtherResultNum->show(WholeText(trivalDistance) + "m", 2, Align::Left);
        break;
    default: {
        Show(FinshShowSummaryOtherResult, false);
        // The place counts from 0 while the digit pictures are indexed by the number they stand
        // for: a value of 2 becomes place 2 and picks NumTexture[3]. A value outside the racers,
        // or NaN, fails the range test and leaves the picture blank.
        const int place = finishGradeValue >= 0 && finishGradeValue < Slots::kRacers ? static_cast<int>(finishGradeValue) : -1;
        SetTexture(FinshShowSummaryRankResult, NumTexture, place < 0 ? -1 : place + 1);
        break;
    }
    }
}

// Settles the race as well as drawing it: the reward and the bet go to SaveCoins here, so call it
// once per finished race, after the grade and getRewards are set. It also starts the coin count-up
// and the timer of the rating prompt, which ResultsFrame then carries on.
void CarGameLogic::ShowFinshResult() {
    const int myId = std::clamp(GameManager::myID, 0, Slots::kRacers - 1);
    const int place = currentCarToRank[myId];
    const CarLapInfo& mine = carRaceData[std::clamp(place, 0, Slots::kRacers - 1)];
    const int laps = std::max(0, mine.alreadyRecordTimeLap);
    const int grade = finishGetGradeLevel;

    // The stake is copied first because SaveCoins clears playerBetNum, and BetLabel further down
    // still needs the amount that was bet.
    const int stake = GameManager::playerBetNum;
    betResult = RaceRewards::BetPayout(grade, stake);
    // The upper bound of 1e9 fits an int, so a huge reward cannot overflow in the cast. A negative
    // one pays 0.
    currentAddRewards = static_cast<int>(std::clamp(getRewards, 0.0f, 1e9f));
    SaveCoins(currentAddRewards, betResult);  // settles the bet: playerBetNum is 0 from here
    ShowRewardIcon(grade);
    CanGoContinue(grade);

    // Fills one result line, its caption picture and its number. A line missing from either array
    // is skipped, so a scene with fewer lines still works.
    auto line = [this](int k, int label, const std::string& value) {
        if (k < static_cast<int>(ShowResultObject.size())) SetTexture(ShowResultObject[k], ShowResultTexture, label);
        if (k < static_cast<int>(ShowResultObjectNum.size()) && ShowResultObjectNum[k])
            ShowResultObjectNum[k]->show(value, RESULT_DEPTH, Align::Right);
    };
    const std::string raceTime = TimeText::StyleTime(finishTime - startTime);
    switch (GameMode::GetGameMode()) {
    case Mode::TIME_TRIAL:
        line(0, LABEL_BEST_LAP, TimeText::StyleTime(playerBestTime));
        line(1, LABEL_LAPS, std::to_string(laps));
        line(2, LABEL_RACE_TIME, raceTime);
        break;
    case Mode::KONCKOUT_MATCH:
        // The player's own record, wherever the knockout left it in the ranking.
        line(0, LABEL_PLACE, std::to_string(place + 1));
        // currentLap counts from 0, so a player knocked out with currentLap 2 reads "3". A
        // negative value reads "1".
        line(1, LABEL_LAPS, std::to_string(std::max(0, mine.currentLap) + 1));
        line(2, LABEL_RACE_TIME, raceTime);
        break;
    case Mode::SURVIVAL_MATCH:
        line(0, LABEL_DISTANCE, WholeText(trivalDistance) + "m");
        line(1, LABEL_RACE_TIME, raceTime);
        line(2, LABEL_CHECKPOINTS, std::to_string(checkPoints));
        break;
    case Mode::ONLINE_MATCH:
        if (ReStartBtn) ReStartBtn->setEnable(false);  // online races have no restart
        [[fallthrough]];
    case Mode::NORMAL_MATCH:
        line(0, LABEL_PLACE, std::to_string(place + 1));
        line(1, LABEL_LAPS, std::to_string(laps));
        line(2, LABEL_RACE_TIME, raceTime);
        break;
    }
    SetTexture(FourResultRes, ShowResultTexture, RaceRewards::BetLabel(betResult, stake));
    line(REWARD_LINE, LABEL_REWARD, WholeText(getRewards));

    showFinishStartTime = Time::time();
    // ResultsFrame holds the rating prompt back until this random delay of one to three seconds
    // has passed since showFinishStartTime.
    showFinishWaitTime = engine::Random::Range(1.0f, 3.0f);

    // Pickups are counted first, and the bet then follows from ResultsFrame. Without pickups a won
    // bet starts at once, and with neither rollType is left as it was.
    if (GameManager::pickUpCoins > 0) PlayAddCoinsAnimation(0);
    else if (betResult > 0) PlayAddCoinsAnimation(2);

    if (!isPopFiveStart(grade)) {
        GameManager::showFeatureView();
        GameManager::IsSHowFullScreen();
    }
}

void CarGameLogic::SaveCoins(int reward, int bet) { RaceRewards::PayRaceCoins(reward, bet); }

void CarGameLogic::ShowRewardIcon(int grade) {
    SetTexture(RewardIcon, ReWardIconTexture, grade >= 0 && grade <= 2 ? grade : -1);
}

// Only career races change the continue button. Quick and online races return early and leave it
// in its present state.
void CarGameLogic::CanGoContinue(int grade) {
    if (GameManager::ModeType == GameManager::MODETYPE::QUICKRACE || Online()) return;
    const bool enable = CareerProgress::CanGoContinue(GameManager::currentSelectLevel, grade);
    if (CanGoContinueBtn) CanGoContinueBtn->setEnable(enable);
}

void CarGameLogic::SetUnLockPass() { CareerProgress::SetUnLockPass(); }

bool CarGameLogic::IsUnLockPass(int level) { return CareerProgress::IsUnLockPass(level); }

// Opens the coin panel for one stage of the count-up: type 0 is the pickups, any other type the
// bet. Counting does not start here but a second later, when Wait sets rollType to this type.
void CarGameLogic::PlayAddCoinsAnimation(int type) {
    Show(AddCoins, true);
    // Each step shows its own caption: the bet after the pickups must not stay captionless.
    Show(AddCoinsPickUp, type == 0);
    Show(AddCoinsBetName, type != 0);
    if (AddCoins)
        if (engine::Animation* animation = AddCoins->GetComponent<engine::Animation>()) animation->Play();
    // The name is what StopAddCoinsAnimation passes to StopCoroutine, so the two strings must stay
    // the same.
    StartCoroutine(Wait(1.0f, type), "Wait");
}

engine::Routine CarGameLogic::Wait(float time, int type) {
    co_await engine::WaitForSeconds{time};
    rollType = type;
}

// Advances the count-up by one frame, with a step scaled by the frame time. When CountUp reports
// the end, rollType moves to SetType and the panel closes. The reward and the bet were already
// handed to SaveCoins before the first step.
void CarGameLogic::FinishRollNum(int Coins, int SetType) {
    const RaceRewards::CountUpFrame frame =
        RaceRewards::CountUp(Coins, getRewards, currentAddRewards, RaceRewards::CountUpStep(Coins, Time::deltaTime()));
    if (REWARD_LINE < static_cast<int>(ShowResultObjectNum.size()) && ShowResultObjectNum[REWARD_LINE])
        ShowResultObjectNum[REWARD_LINE]->show(frame.shown, RESULT_DEPTH, Align::Right);
    if (!frame.done) return;
    rollType = SetType;
    Show(AddCoins, false);
}

// rollType alone is not enough: between pickups and bet it is already 3 while Wait is still
// running for the bet. The open AddCoins panel reveals that the bet has yet to be counted.
bool CarGameLogic::ResultCounted() const {
    return (rollType == 3 || rollType == 4) && !(AddCoins && AddCoins->activeSelf());
}

void CarGameLogic::StopAddCoinsAnimation() {
    // A Wait still pending would set rollType after the stop and start the count-up again, so it
    // is cancelled along with the animation.
    StopCoroutine("Wait");
    if (AddCoins)
        if (engine::Animation* animation = AddCoins->GetComponent<engine::Animation>()) animation->Stop();
    Show(AddCoins, false);
}

bool CarGameLogic::isPopFiveStart(int grade) {
    if (GameManager::isGalaxyY()) return false;
    return CareerProgress::MayAskForRating(grade);
}

void CarGameLogic::IsPopGetFiveStart(int grade) {
    if (!CareerProgress::MayAskForRating(grade)) return;
    if (PopDialog) PopDialog->SetActive(true);
    else PopDialog = engine::Instantiate("FiveStarTips");
    if (!PopDialog) {
        // No prompt to show: stop asking for the rest of these results.
        showFinishWaitTime = std::numeric_limits<float>::infinity();
        return;
    }
    // Both flags go up together: the static one is shared through the button class, and the member
    // makes ResultsFrame treat the back key as an answer to the prompt. FiveStarLaterOnClick
    // clears both.
    MySingleTouchPointButton::isDialogState = true;
    isDialogState = true;
}

void CarGameLogic::ResultsFrame() {
    const bool back = engine::Input::GetKeyDown(engine::KeyCode::Escape);
    // Return, Space or the pad's south button press CONTINUE, while it can be pressed.
    const bool goOn = engine::Input::GetKeyDown(engine::KeyCode::Return) || engine::Input::GetKeyDown(engine::KeyCode::Space);
    if (isDialogState) {
        // The back key answers the rating prompt as LATER does; the results stay.
        if (back) FiveStarLaterOnClick();
    } else {
        if (back) {
            if (Online()) GameManager::LeaveRoom();
            GameManager::mainMenuState = MenuReturn::MAIN_MENU;
            Destory();
            LoadScence::GoTo(Scenes::kMainMenu);
        } else if (goOn && CanGoContinueBtn && CanGoContinueBtn->getEnable() &&
                   CanGoContinueBtn->gameObject().activeInHierarchy()) {
            FinishResumeButtonUIOnClick();
        }
        // Once the delay is over this is tried every frame, until a prompt opens and sets
        // isDialogState or the delay becomes infinite.
        if (Time::time() - showFinishStartTime > showFinishWaitTime && !GameManager::isGalaxyY())
            IsPopGetFiveStart(finishGetGradeLevel);
    }
    // The count-up as a small state machine. With 50 pickups and a won bet of 200, rollType goes 0
    // (count 50), 1 (pause of over a second), 3 (idle while Wait runs), 2 (count 200) and 3 again.
    // Other values do nothing.
    switch (rollType) {
    case 0:
        FinishRollNum(GameManager::pickUpCoins, 1);
        break;
    case 1:
        startWaitTime += Time::deltaTime();
        if (startWaitTime > 1.0f) {
            if (betResult >= 1) PlayAddCoinsAnimation(2);
            // Leaving state 1 at once keeps the bet animation from being started again on the next
            // frame. Wait later replaces this 3 with 2.
            rollType = 3;
        }
        break;
    case 2:
        FinishRollNum(betResult, 3);
        break;
    default:
        break;
    }
}

void CarGameLogic::FinishResumeButtonUIOnClick() {
    GameManager::DisableFeatureView();
    // Quick race first: an online race that followed a quick race still has the quick-race kind
    // in the record and returns to the quick-race screen, in the room.
    if (GameManager::ModeType == GameManager::MODETYPE::QUICKRACE) {
        GameManager::mainMenuState = MenuReturn::QUICK_RACE;
    } else if (Online()) {
        GameManager::mainMenuState = MenuReturn::ONLINE_MENU;
        GameManager::LeaveRoom();
    } else {
        const int level = GameManager::currentSelectLevel;
        GameManager::mainMenuState = MenuReturn::CAREER_BRIEFING;
        // With N levels per topic, levels N-1, 2N-1 and so on close a topic. Those, a negative
        // level and the last level of the career lead to the topic list, and no next race is
        // prepared.
        if (level % CareerProgress::LEVELS_PER_TOPIC == CareerProgress::LEVELS_PER_TOPIC - 1 || level < 0 ||
            level + 1 >= CareerProgress::LEVEL_COUNT) {
            GameManager::mainMenuState = MenuReturn::CAREER_TOPICS;
        } else {
            GameManager::selectLevel += 1;
            GameManager::CareerGenerateRaceInfo(level + 1);
        }
    }
    Destory();
    LoadScence::GoTo(Scenes::kMainMenu);
}

void CarGameLogic::RateButtonUIOnClick() { GameManager::DirectToMarket(); }

void CarGameLogic::FiveStarRateOnClick() {
    // Closing the prompt first clears the dialog flags and saves the answer before the player is
    // sent to the market.
    FiveStarLaterOnClick();
    GameManager::DirectToMarket();
}

// Shared ending of the prompt for LATER, RATE and the back key, so SaveRate runs whichever was
// chosen. Dropping the reference makes a later prompt create a new object instead of reusing the
// destroyed one.
void CarGameLogic::FiveStarLaterOnClick() {
    if (PopDialog) engine::Destroy(PopDialog.get());
    PopDialog.reset();
    MySingleTouchPointButton::isDialogState = false;
    isDialogState = false;
    GameData::SaveRate();
}
