#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/CarPlayer.h"
#include "core/Catalogue.h"
#include "core/PhysicsLayers.h"
#include "core/Slots.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/runtime/Routine.h"
#include "race/CarLapInfo.h"
#include "race/GameScenceState.h"
#include "race/RaceControl.h"
#include "race/Ranking.h"

namespace engine {
class Camera;
class GameObject;
class Material;
class Mesh;
class Shader;
class Texture;
class Transform;
}  // namespace engine
class CarControl;
class CountDown;
class GameInUIShowNum;
class MyButton;
class MySingleTouchPointButton;
class ShowNum;
class WayPoints;

// The race controller of every track scene, on the object tagged "CarGameLogic". It spawns and
// dresses the cars, reacts to every race state, ranks the cars and applies the mode's finish
// rule, keeps the HUD and mini-map, shows the results and pays them, and handles pause,
// restart and leaving. Its operations are spread over files by concern:
//   CarGameLogic.cpp         construction, creation and start, state reactions, the frame, tear-down
//   CarGameLogicSpawn.cpp    grid points, spawning and dressing the cars, the online start
//   CarGameLogicRanking.cpp  ranking, mode rules, knockout, survival course, the finish
//   CarGameLogicResults.cpp  grading, results, rewards, career progression
//   CarGameLogicHud.cpp      HUD feedback and the mini-map
//   CarGameLogicPause.cpp    pause, restart and leaving the race
//   CarGameLogicOnline.cpp   the online race's finish: places by every car's own reported finish
class CarGameLogic : public RaceControl {
public:
    // Starts before the race camera, whose start turns the grid points back.
    static constexpr int ExecutionOrder = -100;
    static constexpr int CAR_MODELS = Catalogue::kCarModels;

    // The computer driver drives the local player's car (headless runs and benchmarks); the
    // finish summary is tapped through a second after it shows.
    static inline bool autopilot = false;

    CarGameLogic();

    // ===================== scene set-up and spawning =====================
    std::array<engine::Ref<engine::Transform>, Slots::kRacers> spawnPoints;
    std::array<CarLapInfo, Slots::kRacers> carRaceData{};
    std::array<int, Slots::kRacers> currentCarToRank{0, 1, 2, 3, 4, 5};
    engine::Ref<engine::Camera> lookCarCamera;
    engine::Ref<engine::GameObject> PlayerCarObject;
    float topSpeed = 0;  // km/h, the local car's; scales the speed gauge
    engine::Ref<engine::GameObject> FastGo;          // scene: the intro's skip button
    engine::Ref<::CountDown> CountDown;              // scene: the 3-2-1-GO display
    engine::Ref<engine::GameObject> GamePause;       // scene: the pause button's object
    engine::Ref<engine::GameObject> performanceDialog;
    engine::Ref<engine::GameObject> FpsCounter;      // scene: switched on 1 s into play
    engine::Ref<engine::GameObject> TutorialsObject;
    engine::Ref<engine::GameObject> MapRoot;         // scene: root of the mini-map
    std::shared_ptr<engine::Material> NitroRangeMaterial;  // scene
    std::shared_ptr<engine::Material> carBodyMaterial, carTyreMaterial;
    std::shared_ptr<engine::Shader> showBodyShader, showTyreShader;
    std::array<std::string, CAR_MODELS> strCarBodyMaterial{"BodyOne",   "BodyTwo",   "BodyThird", "BodyFour",
                                                           "BodyFive",  "BodySix",   "BodySeven", "BodyEight",
                                                           "BodyOne",   "BodyOne"};
    std::array<std::string, CAR_MODELS> strCarTyreMaterial{"TyreOne",   "TyreTwo",   "TyreThird", "TyreFour",
                                                           "TyreFive",  "TyreSix",   "TyreSeven", "TyreEight",
                                                           "TyreOne",   "TyreOne"};
    std::array<std::string, 5> strDecal{"null", "tiehua1", "tiehua2", "tiehua3", "tiehua4"};

    // Called by GameScenceState on every full state change (old state left, new one entered).
    void QuitGameState(GameScenceState::GameState state);
    void EnterGameState(GameScenceState::GameState state);

    void InitSpawnPoints();
    void InitCarLapInfo();
    void InitCarRank();
    void InitPlayerPosition();
    void InitShader();
    void SpawnCars();
    void SpwanPlayerCar();
    void ChangeCustomze(int selectCar);
    void ChangeOnlineCustomze(const CarPlayer& carPlayer);
    void OnlineModeSet();
    void EnterReadyGoState();
    void EnterPlayState();
    void EnterFinshState();
    void EnterShowFinishResultState();
    void ActiveGamePause();
    void DeactiveGamePause();
    void StartTutorials();
    void StartRace();
    void Destory();
    engine::Routine GetFpsCounter();
    engine::Routine WaitShowRank();

    // ===================== ranking and mode rules =====================
    float startTime = -1, finishTime = -1;  // game time at the start of play and at the finish
    float lapStartTime = 0;
    // Time-trial lap times by lap count; at least 5 entries, grown to the race's laps at play.
    std::vector<float> lapsTime = std::vector<float>(5, 0.0f);
    float playerBestTime = 50000;
    float remainTime = 0;  // seconds left on the knockout or survival clock
    int remainCount = 0;   // knockout eliminations so far
    std::array<float, 8> KnockOutTime{60, 50, 45, 35, 30, 25, 25, 25};
    float finishGradeValue = 0;
    int finishGetGradeLevel = -1;

    engine::Ref<WayPoints> WayPointsScriptsMedian;
    std::vector<engine::Vector3> waypoints;
    int wayPointCount = 0;
    std::vector<float> wayPointsDistance;
    float trackDistance = 0;
    int nextCheckPoint = 0;
    float surivalSpeed = 50;     // distance units per second that turn time into distance
    float surivalAccSpeed = 15;  // growth of surivalSpeed per checkpoint
    int checkPoints = 0;
    float currentDistance = 0;
    float gainDistance = 0;
    float trivalDistance = 0;
    bool isWrongDirection = false;
    engine::Ref<engine::GameObject> CheckPointShow;  // scene: the survival gate

    // What the cars call (RaceControl.h).
    void SetCarRaceProgress(int carId, int currentLap, int currentPoint, float distance) override;
    int GetCarRank(int carId) const override;
    void SurvivalMatch() override;
    // Ends the race for the local player: fixes the graded value and enters the finish state.
    void FinshRace();
    void KonckoutPlayer();
    void SuevivaInit();
    int FindIndex(float& time, int& point);
    void AdjustCheckPointPosition(engine::GameObject& gate);
    // The knockout and survival clocks; the HUD update runs it each frame in play, before ShowTime.
    void RaceClock(float dt);
    // Time-trial lap clock: closes lap `previous` when a new lap count arrives.
    void RecordLapTime(int previous, int currentLap);
    // A finished or eliminated car cruises on under computer control and stops reporting.
    void RetireCar(int carId);

    // ===================== results, rewards, career progression =====================
    // The grading tables are Grading's, the bet's payback table RaceRewards'.
    float getRewards = 0;
    int currentAddRewards = 0;
    int betResult = 0;
    int rollType = 4;  // 4 idle, 0 counting pickups, 1 waiting, 2 counting the bet, 3 done
    float startWaitTime = 0;
    float showFinishStartTime = 0, showFinishWaitTime = 0;
    bool isDialogState = false;
    engine::Ref<engine::GameObject> PopDialog;
    engine::Ref<engine::GameObject> FinshUI;  // scene
    engine::Ref<engine::GameObject> FinshShowSummaryOtherResult, FinshShowSummaryRankIcon, FinshShowSummaryRankResult;
    engine::Ref<ShowNum> FinshShowSummaryOtherResultNum;
    std::vector<std::shared_ptr<engine::Texture>> NumTexture;  // entry p + 1 for place p
    engine::Ref<engine::GameObject> FinshShowResultUI;         // scene
    std::vector<engine::Ref<engine::GameObject>> ShowResultObject;  // result lines 0..4
    std::vector<engine::Ref<ShowNum>> ShowResultObjectNum;
    std::vector<std::shared_ptr<engine::Texture>> ShowResultTexture;
    engine::Ref<engine::GameObject> FourResultRes;
    engine::Ref<engine::GameObject> RewardIcon;
    std::vector<std::shared_ptr<engine::Texture>> ReWardIconTexture;
    engine::Ref<engine::GameObject> AddCoins, AddCoinsBetName, AddCoinsPickUp;
    engine::Ref<MySingleTouchPointButton> CanGoContinueBtn, ReStartBtn;

    int GetFinishGradeLevel(float finishGradeValue);
    void ShowFinsh();
    void ShowFinshResult();
    void SaveCoins(int getRewards, int betResult);
    void ShowRewardIcon(int grade);
    void CanGoContinue(int grade);
    void SetUnLockPass();
    bool IsUnLockPass(int level);
    void PlayAddCoinsAnimation(int type);
    void FinishRollNum(int Coins, int SetType);
    engine::Routine Wait(float time, int type);
    bool isPopFiveStart(int grade);
    void IsPopGetFiveStart(int grade);
    // Every frame in the results state: Escape, the rating prompt, the coin count-up.
    void ResultsFrame();
    // Leaving the results state stops the coin animation and hides its object.
    void StopAddCoinsAnimation();
    // The results show their final sum: no count running and none waiting to start.
    bool ResultCounted() const;
    void FinishResumeButtonUIOnClick();
    void RateButtonUIOnClick();
    void FiveStarRateOnClick();
    void FiveStarLaterOnClick();

    // ===================== HUD feedback and mini-map =====================
    engine::Ref<engine::GameObject> GameUIRoot;
    engine::Ref<engine::GameObject> UICamera;
    engine::Ref<GameInUIShowNum> SpeedShow, LapShow, PositionShow, TimeShow;
    engine::Ref<engine::GameObject> CountDownShowObject;
    engine::Ref<GameInUIShowNum> CountDownNum;
    engine::Ref<engine::GameObject> LapShowTips1Object, LapShowTips2Object, ElimationsTipsObject,
        wrongDirectionTipsObject;
    engine::Ref<engine::GameObject> theTipsObject;
    engine::Ref<engine::GameObject> SpeedRange;
    std::shared_ptr<engine::Material> matSpeedRange;
    float tVe = 0;
    int currentSpeed = 0;
    int preLap = 1;
    bool isWrongDirectionflag = true;
    std::string LapShowTimePref;  // template name of a lap row
    // Lap rows; at least 5, grown to the race's laps + 1 at play so every lap has its row.
    std::vector<engine::Ref<GameInUIShowNum>> LapShowTimes = std::vector<engine::Ref<GameInUIShowNum>>(5);
    std::string DistanceShowPref;  // template name of the survival distance text
    engine::Ref<GameInUIShowNum> DistanceShowNum;
    engine::Ref<engine::GameObject> CrashBkGround;
    int flashNum = 0;
    int carLayer = Layers::kCars;
    engine::Ref<engine::GameObject> propEffertObject;
    std::array<int, CAR_MODELS> PropMinSize{2, 3, 3, 3, 4, 4, 5, 5, 5, 5};
    std::array<int, CAR_MODELS> PropMaxSize{3, 4, 4, 4, 5, 5, 6, 6, 6, 6};
    std::string cacheString, tempString;

    engine::Ref<engine::GameObject> MiniMapGameObject;
    std::array<engine::Ref<engine::GameObject>, Slots::kRacers> AIGameObjectFlag;
    engine::Ref<engine::Transform> sceneCorner_TL, sceneCorner_BR;
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Material> MiniMapMaterial;
    std::vector<engine::Vector2> uvs1, uvs;
    engine::Vector2 uv{0.0f};
    engine::Vector3 planeSize{0.0f};
    engine::Vector2 s{0.0f}, e{0.0f};
    engine::Vector3 position{0.0f}, euler{0.0f};

    void ShowPlayPara();
    void ActiveGameInUI();
    void DeactiveGameInUI();
    static std::string StyleTime(float time);
    void StyleShowTime(float time, GameInUIShowNum& Timeshow);
    void StyleShowTime(float time, ShowNum& Timeshow);
    static int SecondToMinute(int& seconds);
    void InitTexture();
    void GenerateMesh();
    int speedRangeGeneration_ = 0;  // the window resize count the gauge was laid for
    void SetSpeedRange(int speed);
    void ShowNitrolChange();
    void InitNitrol();
    void ShowTime();
    void ShowLapTime(int previsionRecordLap, int currentLap);
    // The survival distance driven (on each report of the player's car).
    void ShowDistance();
    void SetWrongDirectionTips(bool isTips) override;
    void WrongDirectionAnim();
    void Tips();
    engine::Routine ShowTipsAnim(float time, engine::Ref<engine::GameObject> TipsObject);
    void CarCrash() override;
    void CarCrashReset() override;
    void ResetAnimation();
    void GetPropEffert(engine::GameObject& propObject, engine::Transform& carTransform) override;
    engine::Routine ClosePropEffect(float time);
    void InitMiniMapPosition();
    void PlayerCarMiniPosition(engine::Transform& carTransform);
    void CaluAIMiniMapPosition(float x, float y, engine::Vector2 s, engine::Vector2 e);
    void SetWayPointsDistance(const std::vector<float>& wayDistance);

    // ===================== pause, restart, leaving =====================
    engine::Ref<engine::GameObject> PauseUI, OptionsUI;
    engine::Ref<MyButton> pauseButton, adjustCamera;
    engine::Ref<engine::GameObject> TitleName;
    std::array<std::shared_ptr<engine::Texture>, 4> TitleTexture;  // 0 normal, 1 knockout, 2 time trial, 3 survival
    engine::Ref<engine::GameObject> LapInfo;
    engine::Ref<ShowNum> LapInfValue;
    std::array<engine::Ref<ShowNum>, 3> ShowRewardInfoNum, ShowRewardValueNum;
    std::array<float, 3> rewardstr{0, 0, 0}, requirestr{0, 0, 0};

    void GamePauseOnClick();
    void ResumeButtonUIOnClick();
    void OptionsButtonUIOnClick();
    void OptionsBackButtonUIOnClick();
    void PauseMenuButtonUIOnClick();
    void RestartButtonUIOnClick();
    void PerformanceNoOnClick();
    void PerformanceYesOnClick();
    void ActivePauseUI();
    void DeactivePauseUI(bool isPlayGame);
    void ActiveOptionsUI();
    void DeactiveOptionsUI();
    void InitActiveInfo();
    void EnterPauseState();
    void onDisconnectedFromRoom();

    // ===================== the online finish (CarGameLogicOnline.cpp) =====================
    // Each car's finish on the host's clock, as its own peer reported it; negative before.
    Ranking::FinishTimes onlineFinish{-1.0, -1.0, -1.0, -1.0, -1.0, -1.0};
    // The text on screen while a peer whose car crossed waits for the others' finishes.
    static constexpr const char* kFinishWaitNotice = "waiting for the others' finishes";

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    // App to the background or back: keeps a pause paused, else pauses (CarGameLogic.cpp).
    void OnApplicationPause(bool paused) override;

private:
    // Each concern registers its own message handlers and routines; the constructor calls all.
    void RegisterResultsMessages();  // CarGameLogicResults.cpp
    void RegisterHudMessages();      // CarGameLogicHud.cpp
    void RegisterPauseMessages();    // CarGameLogicPause.cpp
    // The local car's CarControl, or nullptr.
    CarControl* PlayerCar() const;

    float finishShownTime_ = -1;  // game time the finish summary appeared (the autopilot's tap)

    // The online finish (CarGameLogicOnline.cpp).
    void OnlineRank();
    void OnlineLocalFinish();
    void OnlineFinishFrame();
    void EndOnlineRace();
    // True (and the race kept) when the room went after the local race was over.
    bool KeepsFinishedOnlineRace();
    double localFinishHost_ = -1; // host clock time the local car crossed the line
    float localFinishGame_ = -1;  // game time of the same moment
    float finishWaitStart_ = -1;  // real time the wait for the others' finishes began
    unsigned lateFinishes_ = 0;   // slots whose finish came after this race's result stood
    bool carsSpawned_ = false;
    bool miniMapStale_ = false;  // the map was not laid because no frame was drawn
    bool backgroundPaused_ = false;  // the race paused during this stay in the background

    // ---- HUD
public:
    // Survival: the distance text, made from DistanceShowPref under the HUD root when play begins.
    void CreateDistanceShow();

private:
    // The glyph size of the lap rows and the survival distance, in reference pixels: the HUD's
    // number size, in the shape of its atlas cells, so the digits read as the clock's do.
    static constexpr float HUD_GLYPH_WIDTH = 16.0f, HUD_GLYPH_HEIGHT = 24.0f;
    // A HUD number from a template, under the HUD root, seen by the interface camera.
    GameInUIShowNum* MakeHudNumber(const std::string& templateName, const engine::Vector3& at, const engine::Rect& rect);


    // ---- results and pause
public:
    // Escape in the pause, countdown and play states (the frame dispatch calls it in 0, 6 and 8):
    // closes the options panel or resumes while paused; pauses offline otherwise.
    void PauseFrame(GameScenceState::GameState state);
    // The app went to the background or came back: pauses the race while the pause button shows
    // offline, and keeps the sounds paused when the race already is.
    void ApplicationPaused();
};
