/*
 * Runs a race scene as a state machine: GameScenceState calls QuitGameState and EnterGameState on
 * a change, while Update does the current state's frame work and moves the race on. Awake and
 * Start prepare grid, ranks, shaders and textures before the first state, and offline entering
 * that state spawns the cars. Entering play resets the clocks and sizes the lap lists that the
 * play frames then use. The cars sit in the static GameManager::AllPlayer slots, which outlive
 * this object, so Destory empties them. Delayed calls and routines are started by name, so the
 * constructor registers those names first.
 */
#include "race/CarGameLogic.h"

#include "bridge/OnlineManager.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/animation/Animation.h"
#include "race/CarSmoothFollow.h"
#include "race/CountDown.h"
#include "race/ModeRules.h"
#include "race/RaceReport.h"
#include "ui/AUDIO_NAME.h"
#include "ui/AudioController.h"
#include "ui/MyButton.h"
#include "ui/MySingleTouchPointButton.h"
#include "vehicle/CarControl.h"

using State = GameScenceState::GameState;
using engine::GameObject;
using engine::Time;

namespace {

// A step the player goes on from with a tap also goes on with a new press of Space, Return or
// Escape; the pad's south button plays Space, its east and start buttons Escape.
bool GoOnKeyPressed() {
    using engine::Input;
    using engine::KeyCode;
    return Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Escape);
}

}  // namespace

// These strings are the keys that EnterPlayState hands to Invoke and StartCoroutine, so a renamed
// handler needs its string changed in both places.
CarGameLogic::CarGameLogic() {
    OnMessage("StartTutorials", &CarGameLogic::StartTutorials);
    OnMessage("StartRace", &CarGameLogic::StartRace);
    OnRoutine("GetFpsCounter", &CarGameLogic::GetFpsCounter);
    OnRoutine("WaitShowRank", &CarGameLogic::WaitShowRank);
    RegisterResultsMessages();
    RegisterHudMessages();
    RegisterPauseMessages();
}

void CarGameLogic::Awake() {
    InitSpawnPoints();
    InitMiniMapPosition();
    InitCarLapInfo();
    InitCarRank();
    lookCarCamera = engine::Camera::main();
}

void CarGameLogic::Start() {
    InitShader();
    if (NitroRangeMaterial && NitroRangeMaterial->shader())
        NitroRangeMaterial->shader()->maximumLOD = GameManager::isGalaxyY() ? 301 : 501;
    // A desktop window has no auto-rotation and no sleep time-out to switch off.
    MySingleTouchPointButton::isDialogState = false;
    GameManager::currentScence = 1;
    InitTexture();
    SuevivaInit();
    RaceReport::Begin();
    if (GameMode::GetGameMode() == GameMode::Mode::ONLINE_MATCH) OnlineModeSet();
    else GameScenceState::SetCurrentState(State::GAME_START_ANIMATION_STATE);
    AudioController::playSound(AUDIO_NAME::Music_Menu);
}

// The event belongs to OnlineManager, not to this object. The handler comes off here so that a
// later disconnect does not call a controller that is no longer in use.
void CarGameLogic::OnDisable() { OnlineManager::onDisconnectedFromRooma.Remove(this); }

// Going to the background and coming back get the same reaction.
void CarGameLogic::OnApplicationPause(bool paused) {
    // The flag is cleared before ApplicationPaused runs and set after it. On the way back the call
    // therefore sees false; on the way out it sees what an earlier call in the same stay left.
    if (!paused) backgroundPaused_ = false;
    ApplicationPaused();
    // One pause for each stay in the background.
    if (paused && GameScenceState::GetCurrentState() == State::GAME_PAUSE_STATE) backgroundPaused_ = true;
}

void CarGameLogic::QuitGameState(State state) {
    if (state == State::GAME_SHOW_FINISH_RESULT_STATE) StopAddCoinsAnimation();
}

void CarGameLogic::EnterGameState(State state) {
    switch (state) {
        case State::GAME_PAUSE_STATE:
            AudioController::pauseSounds();
            break;
        case State::GAME_START_ANIMATION_STATE:
            // The offline start enters 2 while 2 is already current: spawn once only.
            if (!carsSpawned_) {
                InitCarRank();
                SpawnCars();
            }
            if (CountDown) CountDown->StopAnimation();
            break;
        case State::GAME_PERFORMANCE_TIPS_STATE:
            AudioController::pauseSounds();
            // The scale is tiny but not zero: one second of game time now takes 100,000 real
            // seconds. The race stands still behind the dialog while Update keeps running and can
            // still read Escape.
            Time::SetTimeScale(0.00001f);
            MySingleTouchPointButton::isDialogState = true;
            MyButton::isDialogState = true;
            // The dialog is made on the first entry and merely shown again on later ones.
            if (performanceDialog) performanceDialog->SetActive(true);
            else performanceDialog = engine::Instantiate("Performance");
            break;
        case State::GAME_LOOK_ALL_CAR_STATE:
            if (FastGo) FastGo->SetActive(false);
            break;
        case State::GAME_READGO_ANIMATION_STATE:
            EnterReadyGoState();
            break;
        case State::GAME_PLAY_STATE:
            EnterPlayState();
            ActiveGamePause();
            break;
        case State::GAME_FINISH_STATE:
            EnterFinshState();
            break;
        case State::GAME_SHOW_FINISH_RESULT_STATE:
            EnterShowFinishResultState();
            break;
        case State::GAME_OPTIONS_STATE:
        case State::GAME_LOOK_SCENCE_STATE:
        case State::GAME_PLAYER_CRASH_STATE:
            break;
    }
}

// Offline the countdown display plays from here. An online match returns at once, because Update
// starts it when the agreed gameStartTime is reached.
void CarGameLogic::EnterReadyGoState() {
    if (GameMode::GetGameMode() == GameMode::Mode::ONLINE_MATCH) return;
    if (GamePause) GamePause->SetActive(true);
    if (FastGo) FastGo->SetActive(false);
    if (CountDown) CountDown->PlayAnimation();
}

// Resets what the play frames read, so a value kept from before play must not be relied on after
// this call.
void CarGameLogic::EnterPlayState() {
    // 60 matches the first KnockOutTime entry. Survival replaces it further down.
    remainTime = 60;
    remainCount = 0;
    surivalAccSpeed = ModeRules::SurvivalStartAccSpeed();
    surivalSpeed = ModeRules::SurvivalStartSpeed(GameManager::ModeType == GameManager::MODETYPE::QUICKRACE,
                                                 GameManager::currentPass, GameManager::currentSelectLevel);
    GameManager::pickUpCoins = 0;
    // A lap row and a lap time for every lap of the race, however many laps the cards added.
    const std::size_t rows = static_cast<std::size_t>(std::max(5, GameManager::raceLapCount + 1));
    // With 3 laps rows is 5, with 7 laps it is 8. The lists grow but do not shrink here, and
    // entries already in them are kept.
    if (lapsTime.size() < rows) lapsTime.resize(rows, 0.0f);
    if (LapShowTimes.size() < rows) LapShowTimes.resize(rows);
    if (GameMode::GetGameMode() == GameMode::Mode::SURVIVAL_MATCH) {
        CreateDistanceShow();
        // A cardCheckTime of 30 gives a survival clock of 32 seconds.
        remainTime = static_cast<float>(GameManager::cardCheckTime) + 2.0f;
        SurvivalMatch();
    }
    StartCoroutine("WaitShowRank");
    if (!GameManager::isGalaxyY()) {
        if (MapRoot) MapRoot->SetActive(true);
        if (PlayerCarObject) PlayerCarMiniPosition(PlayerCarObject->transform());
    }
    // Both clocks start from the same moment, so the first lap's time equals the race time until
    // that lap is closed.
    startTime = lapStartTime = Time::time();
    // Runs after CreateDistanceShow, so that switching on the HUD root also covers the distance
    // text parented under it.
    ActiveGameInUI();
    // Under the autopilot the overlay shows too and answers itself, as a player would.
    if (!GameData::ReadShowTutorials(1) && GameManager::currentType == GameManager::ControlType::G_SENSOR_AUTO_ACC)
        Invoke("StartTutorials", 2.0f);
    if (!GameData::ReadFpsTips()) StartCoroutine("GetFpsCounter");
    AudioController::playSoundVolumeAndPitch(AUDIO_NAME::Car_Engine, 0, 0);
    AudioController::playSoundVolume(AUDIO_NAME::Car_Drif, 0);
}

// The loop stops at whichever is smaller, the player count or the slot count, and passes over the
// local car and slots without a CarControl.
engine::Routine CarGameLogic::WaitShowRank() {
    co_await engine::WaitForSeconds{0.5f};
    for (int j = 0; j < GameManager::numPlayers && j < Slots::kRacers; ++j) {
        if (j == GameManager::myID) continue;
        if (CarControl* car = GameManager::AllPlayer[j].carControlScripts.get()) car->EnableCarRank(true);
    }
}

engine::Routine CarGameLogic::GetFpsCounter() {
    co_await engine::WaitForSeconds{1.0f};
    if (FpsCounter) FpsCounter->SetActive(true);
}

// The progress value is saved when the overlay appears, not when the player has worked through it,
// and a second call while it exists does nothing.
void CarGameLogic::StartTutorials() {
    if (TutorialsObject) return;
    TutorialsObject = engine::Instantiate("Tutorials");
    GameData::SaveShowTutorials(2);
}

// Moves the race and lap clocks together; moving one alone would make the first lap's time
// disagree with the race time.
void CarGameLogic::StartRace() { startTime = lapStartTime = Time::time(); }

void CarGameLogic::ActiveGamePause() {
    if (GameMode::GetGameMode() == GameMode::Mode::ONLINE_MATCH) return;
    if (GamePause) GamePause->SetActive(true);
}

void CarGameLogic::DeactiveGamePause() {
    if (GamePause) GamePause->SetActive(false);
}

void CarGameLogic::EnterFinshState() {
    if (MapRoot) MapRoot->SetActive(false);
    DeactiveGameInUI();
    SetWrongDirectionTips(false);
    if (PauseUI) PauseUI->SetActiveRecursively(false);
    if (FinshUI) FinshUI->SetActive(true);
    DeactiveGamePause();
    // A short race can end while the tutorial overlay is still open, so it is removed here.
    if (TutorialsObject) engine::Destroy(TutorialsObject.get());
    ShowFinsh();
    // Update measures the autopilot's one-second delay from this moment.
    finishShownTime_ = Time::time();
    RaceReport::Update(*this);
}

void CarGameLogic::EnterShowFinishResultState() {
    if (FinshUI) FinshUI->SetActive(false);
    if (FinshShowResultUI) FinshShowResultUI->SetActive(true);
    // The results are filled in while the cars still exist; the loop below destroys them.
    ShowFinshResult();
    for (int j = 0; j < Slots::kRacers; ++j) {
        // Every car still there goes, also those the knockout took out of the ranked range.
        if (GameObject* car = GameManager::AllPlayer[j].carObject.get()) engine::Destroy(car);
    }
    RaceReport::ResultShown(Time::time());
    RaceReport::Update(*this);
}

// The state is read once at the top. A change made during the frame does not alter which branches
// run below, so the new state's own frame work begins with the next call.
void CarGameLogic::Update() {
    const State state = GameScenceState::GetCurrentState();
    const bool online = GameMode::GetGameMode() == GameMode::Mode::ONLINE_MATCH;
    // Play lays the map every frame; outside it, the first drawn frame lays what was skipped.
    if (miniMapStale_ && state != State::GAME_PLAY_STATE && PlayerCarObject && AnythingDraws())
        PlayerCarMiniPosition(PlayerCarObject->transform());
    switch (state) {
        case State::GAME_PAUSE_STATE:
            PauseFrame(state);
            break;
        case State::GAME_READGO_ANIMATION_STATE:
            if (online) {
                // A gameStartTime of 0 means no start is set yet. It is compared with real time,
                // which the time scale does not slow: with a start at 120, the frame at 119.99
                // waits and the one at 120 enters play.
                if (GameManager::gameStartTime > 0 && GameManager::gameStartTime <= Time::realtimeSinceStartup()) {
                    GameManager::DismissDialog();
                    GameScenceState::SetCurrentState(State::GAME_PLAY_STATE);
                } else if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
                    // Nothing holds a player on the grid: the back key leaves the match.
                    PauseMenuButtonUIOnClick();
                }
            } else {
                PauseFrame(state);
            }
            break;
        case State::GAME_PLAY_STATE:
            if (!GameManager::isGalaxyY() && PlayerCarObject) PlayerCarMiniPosition(PlayerCarObject->transform());
            // The clocks tick before the HUD shows them.
            RaceClock(Time::deltaTime());
            // RaceClock can end the race. The state is read afresh so that the HUD and the pause
            // key are not handled for a race that has just finished.
            if (GameScenceState::GetCurrentState() == State::GAME_PLAY_STATE) {
                ShowPlayPara();
                PauseFrame(state);
            }
            break;
        // A key sends the same message to the button's own target, and is heard only while the
        // button is visible, so it cannot skip an intro that offers no skip.
        case State::GAME_START_ANIMATION_STATE:
            // The intro's skip button, from the keys or the pad.
            if (FastGo && FastGo->activeInHierarchy() && GoOnKeyPressed())
                if (auto* skip = FastGo->GetComponent<MyButton>(); skip && skip->ReciveMessage)
                    engine::SendMessage(skip->ReciveMessage.get(), "FastGoOnClick");
            break;
        case State::GAME_FINISH_STATE: {
            // A finger or key held over the line (a pedal, the wheel, nitro) is no tap: only a new
            // press leaves.
            bool tapped = engine::Input::GetMouseButtonDown(0) || GoOnKeyPressed();
            for (const engine::Touch& t : engine::Input::touches()) tapped = tapped || t.phase == engine::TouchPhase::Began;
            // finishShownTime_ is -1 until the summary appears, and the first test keeps that from
            // counting as a time. A summary shown at 95.0 is left at 96.0.
            const bool autoTap = autopilot && finishShownTime_ >= 0 && Time::time() - finishShownTime_ >= 1.0f;
            if (tapped || autoTap) GameScenceState::SetCurrentState(State::GAME_SHOW_FINISH_RESULT_STATE);
            break;
        }
        case State::GAME_SHOW_FINISH_RESULT_STATE:
            ResultsFrame();
            break;
        case State::GAME_PERFORMANCE_TIPS_STATE:
            // The back key dismisses the dialog as its no-button does: the race goes on.
            if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) PerformanceNoOnClick();
            break;
        default:
            break;
    }
    // The other cars' finishes can arrive after the local car is done, so this also runs in the
    // finish and results states.
    if (online && (state == State::GAME_PLAYER_CRASH_STATE || state == State::GAME_PLAY_STATE ||
                   state == State::GAME_FINISH_STATE || state == State::GAME_SHOW_FINISH_RESULT_STATE))
        OnlineFinishFrame();
    // Comes last so that the report sees what this frame changed.
    RaceReport::Update(*this);
}

// Clears the references as well as destroying the cars, since the static slots would otherwise
// carry them into the next race. The slots' other values are left as they are.
void CarGameLogic::Destory() {
    for (CarPlayer& slot : GameManager::AllPlayer) {
        if (GameObject* car = slot.carObject.get()) engine::Destroy(car);
        slot.carObject.reset();
        slot.carControlScripts.reset();
    }
    carBodyMaterial.reset();
    carTyreMaterial.reset();
}

// Gives nullptr for an id outside the slots as well as for a slot without a car, so callers must
// test the result.
CarControl* CarGameLogic::PlayerCar() const {
    const int id = GameManager::myID;
    if (id < 0 || id >= Slots::kRacers) return nullptr;
    return GameManager::AllPlayer[id].carControlScripts.get();
}
