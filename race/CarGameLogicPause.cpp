// Pause, resume, the options panel inside the race, the low-frame-rate dialog's answers, the app
// going to the background, restart, and leaving the track scene for the menu.
#include <string>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "core/LoadScence.h"
#include "core/MenuReturn.h"
#include "core/SceneNames.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "race/CarGameLogic.h"
#include "race/CountDown.h"
#include "race/PauseInfo.h"
#include "ui/AudioController.h"
#include "ui/MyButton.h"
#include "ui/MySingleTouchPointButton.h"
#include "ui/ShowNum.h"

using engine::GameObject;
using engine::Time;
using State = GameScenceState::GameState;
using Align = ShowNum::NumberAlignment;

namespace {

// Pause slows time 100000 times instead of stopping it, so routines and physics stay defined.
constexpr float PAUSED_TIME_SCALE = 0.00001f;
constexpr int INFO_DEPTH = 3;
const engine::Vector3 ON_SCREEN{0.0f, 0.0f, 0.0f};
const engine::Vector3 OFF_SCREEN{-1.0f, 0.0f, 0.0f};

bool Online() { return GameMode::GetGameMode() == GameMode::Mode::ONLINE_MATCH; }

// Every exit of the race: the cars go, and the loader scene loads the menu (or the same track again).
void LeaveThroughLoader(CarGameLogic& logic, const std::string& scene) {
    logic.Destory();
    LoadScence::GoTo(scene);
}

}  // namespace

void CarGameLogic::RegisterPauseMessages() {
    OnMessage("GamePauseOnClick", &CarGameLogic::GamePauseOnClick);
    OnMessage("ResumeButtonUIOnClick", &CarGameLogic::ResumeButtonUIOnClick);
    OnMessage("OptionsButtonUIOnClick", &CarGameLogic::OptionsButtonUIOnClick);
    OnMessage("OptionsBackButtonUIOnClick", &CarGameLogic::OptionsBackButtonUIOnClick);
    OnMessage("PauseMenuButtonUIOnClick", &CarGameLogic::PauseMenuButtonUIOnClick);
    OnMessage("RestartButtonUIOnClick", &CarGameLogic::RestartButtonUIOnClick);
    OnMessage("PerformanceNoOnClick", &CarGameLogic::PerformanceNoOnClick);
    OnMessage("PerformanceYesOnClick", &CarGameLogic::PerformanceYesOnClick);
}

void CarGameLogic::GamePauseOnClick() {
    if (Online()) return;  // online races have no pause
    Time::SetTimeScale(PAUSED_TIME_SCALE);
    // A second request while paused changes no state and pauses no sound twice.
    GameScenceState::SetCurrentState(State::GAME_PAUSE_STATE);
    ActivePauseUI();
    GameManager::showFeatureView();
}

void CarGameLogic::ActivePauseUI() {
    if (UICamera) UICamera->SetActive(false);
    if (pauseButton) pauseButton->setEnableAndAppearanceNotChange(false);
    if (adjustCamera) adjustCamera->setEnableAndAppearanceNotChange(false);
    if (PauseUI) PauseUI->SetActiveRecursively(true);
    if (CountDown) CountDown->Cover(true);
    InitActiveInfo();
    if (PauseUI) PauseUI->transform().SetPosition(ON_SCREEN);
}

void CarGameLogic::DeactivePauseUI(bool isPlayGame) {
    if (UICamera) UICamera->SetActive(isPlayGame);
    if (isPlayGame && CountDown) CountDown->Cover(false);
    if (pauseButton) pauseButton->setEnableAndAppearanceNotChange(isPlayGame);
    if (adjustCamera) adjustCamera->setEnableAndAppearanceNotChange(isPlayGame);
    if (PauseUI) {
        PauseUI->transform().SetPosition(OFF_SCREEN);
        PauseUI->SetActiveRecursively(false);
    }
}

void CarGameLogic::ActiveOptionsUI() {
    if (!OptionsUI) return;
    OptionsUI->SetActiveRecursively(true);
    OptionsUI->transform().SetLocalPosition(ON_SCREEN);
}

void CarGameLogic::DeactiveOptionsUI() {
    if (!OptionsUI) return;
    OptionsUI->transform().SetLocalPosition(OFF_SCREEN);
    OptionsUI->SetActiveRecursively(false);
}

void CarGameLogic::InitActiveInfo() {
    const PauseInfo info = PauseInfo::Make(Grading::CurrentRace(), GameManager::raceLapCount);
    rewardstr = info.rewardstr;
    requirestr = info.requirestr;
    for (int k = 0; k < 3; ++k)
        if (ShowRewardInfoNum[k]) ShowRewardInfoNum[k]->show(info.rewardText[k], INFO_DEPTH, Align::Left);
    if (GameMode::GetGameMode() == GameMode::Mode::ONLINE_MATCH) return;
    if (info.showLaps) {
        if (LapInfValue) LapInfValue->show(info.laps, INFO_DEPTH, Align::Left);
    } else {
        if (LapInfo) LapInfo->SetActiveRecursively(false);
        if (LapInfValue) LapInfValue->Hide();
    }
    if (TitleName && info.title >= 0 && info.title < static_cast<int>(TitleTexture.size()))
        if (engine::ScreenImage* image = TitleName->GetComponent<engine::ScreenImage>())
            image->texture = TitleTexture[info.title];
    for (int k = 0; k < 3; ++k)
        if (ShowRewardValueNum[k]) ShowRewardValueNum[k]->show(info.requireText[k], INFO_DEPTH, Align::Left);
}

void CarGameLogic::EnterPauseState() { ActivePauseUI(); }

void CarGameLogic::ResumeButtonUIOnClick() {
    // Only a pause can be resumed: a stray resume must not send the race back to an old state.
    if (GameScenceState::GetCurrentState() != State::GAME_PAUSE_STATE) return;
    Time::SetTimeScale(1.0f);
    DeactivePauseUI(true);
    GameScenceState::ReturnCurrentState();
    GameManager::DisableFeatureView();
    AudioController::resumeSounds();
}

void CarGameLogic::OptionsButtonUIOnClick() {
    DeactivePauseUI(false);
    ActiveOptionsUI();
}

void CarGameLogic::OptionsBackButtonUIOnClick() {
    DeactiveOptionsUI();
    ActivePauseUI();
}

void CarGameLogic::PauseFrame(GameScenceState::GameState state) {
    // Sent to the background before the race could pause (the intro, the grid tour): the
    // countdown and play must not run with nobody at the controls.
    if (state != State::GAME_PAUSE_STATE && engine::Application::inBackground() && !backgroundPaused_ && !Online() &&
        GamePause && GamePause->activeSelf()) {
        backgroundPaused_ = true;
        GamePauseOnClick();
        return;
    }
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    switch (state) {
    case State::GAME_PAUSE_STATE:
        if (OptionsUI && OptionsUI->activeSelf()) OptionsBackButtonUIOnClick();
        else ResumeButtonUIOnClick();
        break;
    case State::GAME_READGO_ANIMATION_STATE:
    case State::GAME_PLAY_STATE:
        if (!Online()) GamePauseOnClick();
        break;
    default:
        break;
    }
}

void CarGameLogic::ApplicationPaused() {
    if (!GamePause || !GamePause->activeSelf() || Online()) return;
    const State state = GameScenceState::GetCurrentState();
    if (state == State::GAME_PAUSE_STATE || state == State::GAME_PERFORMANCE_TIPS_STATE) {
        // Already paused: whatever the system resumed stays paused.
        AudioController::resumeSounds();
        AudioController::pauseSounds();
    } else {
        GamePauseOnClick();
    }
}

void CarGameLogic::PerformanceNoOnClick() {
    if (GameScenceState::GetCurrentState() != State::GAME_PERFORMANCE_TIPS_STATE) return;
    MySingleTouchPointButton::isDialogState = false;
    MyButton::isDialogState = false;
    if (performanceDialog) engine::Destroy(performanceDialog.get());
    performanceDialog.reset();
    GameScenceState::ReturnCurrentState();
    Time::SetTimeScale(1.0f);
    AudioController::resumeSounds();
    GameData::SaveFpsTips();
}

void CarGameLogic::PerformanceYesOnClick() {
    if (GameScenceState::GetCurrentState() != State::GAME_PERFORMANCE_TIPS_STATE) return;
    MySingleTouchPointButton::isDialogState = false;
    MyButton::isDialogState = false;
    if (performanceDialog) engine::Destroy(performanceDialog.get());
    performanceDialog.reset();
    // Leaving the dialog state keeps the remembered state (play), so a resume returns there.
    GameScenceState::SetCurrentState(State::GAME_PAUSE_STATE);
    DeactivePauseUI(false);
    ActiveOptionsUI();
    GameData::SaveFpsTips();
}

void CarGameLogic::RestartButtonUIOnClick() {
    if (Online()) return;  // online races have no restart
    Time::SetTimeScale(1.0f);
    // nextLoadScence still names this track: the same race loads again. An unsettled bet stays
    // in the record for the new race; a settled one is already 0.
    GameManager::GameReStart();
    LeaveThroughLoader(*this, GameManager::nextLoadScence);
}

void CarGameLogic::PauseMenuButtonUIOnClick() {
    Time::SetTimeScale(1.0f);
    if (Online()) {
        GameManager::LeaveRoom();
        GameManager::mainMenuState = MenuReturn::MAIN_MENU;
    } else if (GameManager::ModeType == GameManager::MODETYPE::QUICKRACE) {
        GameManager::mainMenuState = MenuReturn::QUICK_RACE;
    } else {
        GameManager::mainMenuState = MenuReturn::CAREER_LEVELS;
    }
    LeaveThroughLoader(*this, Scenes::kMainMenu);
}

void CarGameLogic::onDisconnectedFromRoom() {
    // Only a race still in progress is called off; a finished one keeps its result and reward.
    if (KeepsFinishedOnlineRace()) return;
    Time::SetTimeScale(1.0f);
    GameManager::mainMenuState = MenuReturn::MAIN_MENU;
    LeaveThroughLoader(*this, Scenes::kMainMenu);
}
