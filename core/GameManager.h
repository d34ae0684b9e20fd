#pragma once
#include <array>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/CarPlayer.h"
#include "core/Catalogue.h"
#include "core/GameMode.h"
#include "core/MenuReturn.h"
#include "core/SceneNames.h"
#include "core/Slots.h"
#include "engine/android/Host.h"
#include "engine/math/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/runtime/Event.h"

struct DataCom;

// The one behaviour that lives for the whole run. Its statics are the cross-scene record that every
// scene reads and writes; they start with the values below and no scene load resets them.
class GameManager : public engine::Behaviour {
public:
    /// The object the Android side's game callbacks (purchases, videos, notices) are addressed to.
    static constexpr const char* kObjectName = "GameManager";
    enum class MODETYPE { CAREER = 0, QUICKRACE = 1 };
    enum class ControlType {
        G_SENSOR_AUTO_ACC = 0, // tilt steering, automatic throttle
        G_SENSOR_MAN_ACC = 1,  // tilt steering, manual throttle
        STEER_AUTO_ACC = 2,    // on-screen wheel, automatic throttle
        STEER_MAN_ACC = 3,     // on-screen wheel, manual throttle
    };

    // Performance row order: minRPM, maxRPM, maxTorque, torqueRPM, maxPower, powerRPM,
    // topSpeed (km/h), tyreGrip, maximumTurn, minimumTurn, nitroSpeed (km/h).
    static constexpr int PERFORMANCE_COUNT = 11;
    using PerformanceRow = std::array<float, PERFORMANCE_COUNT>;
    static constexpr int ROW_MAX_TORQUE = 2;
    static constexpr int ROW_TOP_SPEED = 6;
    static constexpr int ROW_TYRE_GRIP = 7;
    static constexpr int ROW_MAXIMUM_TURN = 8;
    static constexpr int ROW_MINIMUM_TURN = 9;
    static constexpr int ROW_NITRO_SPEED = 10;

    static constexpr int MAX_NUM_CARS = Slots::kRacers;     // racer slots
    static constexpr int CAR_BOX_COUNT = Slots::kCardBoxes; // card boxes
    static constexpr int CAR_MODEL_COUNT = Catalogue::kCarModels; // rows of the car tables; the shop offers 0..7
    static constexpr int AI_ROW_COUNT = 29;
    static constexpr int TRACK_COUNT = Scenes::kTrackCount;
    static constexpr int CARD_COUNT = Catalogue::kCards;
    static constexpr int UPDATE_TYPE_COUNT = Catalogue::kUpgradeKinds;
    static constexpr int UPDATE_LEVEL_COUNT = Catalogue::kUpgradeLevels;

    GameManager();
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Coins credited per coin pack, same order as the store item ids.
    std::array<int, 6> iapCoins{20000, 50000, 120000, 250000, 700000, 1600000};

    // ---- the cross-scene record ----
    static inline int trackNum = 4;
    static inline std::string nextLoadScence;
    static inline int isReversalTrack = 0;
    static inline int currentPass = 0;
    static inline int currentSelectLevel = 0;
    static inline int inShopType = 0; // 0 from the main menu, 1 to pick a car for a race
    static inline std::array<int, CAR_BOX_COUNT> carBox{-1, -1, -1};
    static inline int playerBetNum = 0;
    static inline int cardCostAll = 0;
    static inline MODETYPE ModeType = MODETYPE::CAREER;
    static inline std::string raceScence;
    static inline int cardCheckTime = 0;
    static inline int isDoubleMoney = 1;
    static inline int isDoubleNitro = 1;
    static inline bool isHasNitrolCard = false;
    static inline engine::Vector2 ScreenScale{0.0f, 0.0f};
    static inline engine::Vector2 ScreenScaleRec{0.0f, 0.0f};
    static inline int playerConis = 0;
    static inline int pickUpCoins = 0;
    static inline int mainMenuState = MenuReturn::MAIN_MENU;   // a MenuReturn code
    static inline int mainInShopState = MenuReturn::MAIN_MENU; // a MenuReturn code
    static inline float MAX_NITROL = 100;
    static inline float controlSensitive = 0; // 0..1
    static inline bool bIsOpen = true;
    static inline float playerCarLowSpeed = 200;
    static inline float playerCarHightSpeed = 360;
    static inline int currentScence = 0; // 0 menu or shop, 1 race
    static inline int selectLevel = 0;
    static inline int onlineType = 0;
    static inline int raceLapCount = 3;
    static inline ControlType currentType = ControlType::G_SENSOR_AUTO_ACC;
    static inline engine::Ref<GameManager> GameManagerScript;
    static inline std::array<CarPlayer, MAX_NUM_CARS> AllPlayer{};
    static inline std::array<int, MAX_NUM_CARS> playerStartPosition{};
    static inline std::array<int, MAX_NUM_CARS> playerInFinishedPosition{};
    static inline std::array<float, MAX_NUM_CARS> playerRaceTime{};
    static inline std::array<float, MAX_NUM_CARS> playerBestLapTime{};
    static inline int numPlayers = 1;
    static inline int orginNumPlayers = 0;
    static inline int currentCarType = 0;
    static inline int myID = 0;
    static inline std::array<int, MAX_NUM_CARS> carRandType{};
    static inline bool isgalaxyY = false;
    static inline int currentGameCount = 0; // finished races since the last count reset

    // ---- built-in tables (GameManagerTables.cpp) ----
    static const std::array<std::string, TRACK_COUNT> trackName;
    static const std::array<std::string, CAR_MODEL_COUNT> strName;
    static const std::array<int, 5> needCpoints;
    static const std::array<std::array<int, 3>, 48> levelCpoints;
    static const std::array<std::array<float, 3>, 48> LevelThirdGradereward;
    static const std::array<PerformanceRow, CAR_MODEL_COUNT> carPerformanceParameter;
    static const std::array<PerformanceRow, AI_ROW_COUNT> aiCarPerformanceParameter;
    static const std::array<std::array<std::array<float, UPDATE_LEVEL_COUNT>, UPDATE_TYPE_COUNT>, CAR_MODEL_COUNT>
        carTypeUpdateLevel;
    static const std::array<int, 48> LevelMode;
    static const std::array<int, 48> LevelTrackIndex;
    static const std::array<int, 48> LevelIsReverse;
    static const std::array<int, 48> LevelNumPlayer;
    static const std::array<int, 48> LevelRaceCount;
    static const std::array<int, 48> PlayerEqualAISpeed;
    static const std::array<int, 48> AIGreaterPlayerNum;
    static const std::array<std::array<float, 3>, 48> LevelThirdGradeRequire;
    // Per car model, the row of the prepared race (upgrades and cards applied); starts as the car rows.
    static std::array<PerformanceRow, CAR_MODEL_COUNT> currentCarPerformaceParameter;

    // ---- start-up ----
    static void InitCarPlayer();
    static void InitScreenScale();
    static void InitScreenScale(int width, int height);
    static void judgeGalaxyY();
    static void judgeGalaxyY(int width, int height);
    static bool isGalaxyY() { return isgalaxyY; }
    static bool IsOpen();
    static void GetControlType() { currentType = ControlType::G_SENSOR_MAN_ACC; }

    // ---- race set-up (RaceSetup.cpp) ----
    static void GoRaceIng();
    static void CareerGenerateRaceInfo(int level);
    static void QuickRaceGenerateRaceInfo();
    static void GeneratePlayerCar();
    // The player's row of car `car`: its table row with the stored upgrades, no card effects.
    static void BuildPlayerRow(int car);
    // The same row for the upgrade levels `levels` (by upgrade type), stored or not.
    static PerformanceRow UpgradedRow(int car, const std::array<int, UPDATE_TYPE_COUNT>& levels);
    static void CareerGenerateAICar(int level);
    static void QuickRaceGenerateAICar(int level);
    static void RandSelect(int n, int m, int spec);
    // The draw of RandSelect on the generator's current state, without its seeding.
    static void SelectCarModels(int n, int m, int spec);
    static void AddCardEffect();
    static void GameReStart();
    static int GetBoxEmpty(int& id);
    static bool isHaveCard(int id);

    // ---- Android bridge (bridge/GameManagerBridge.cpp) ----
    // Without an Android activity (a desktop run, or a host installed after start-up) every call
    // below is skipped and every query answers false, 0 or "".
    using onConsumeFinishedEvent = engine::Event<>;
    static inline bool jc = false;              // the engine's Android player class was looked up
    static inline bool currentActivity = false; // the target of every call is there
    // What the host serves, asked once at start-up: the screens offer only that (the store's coin
    // packs, the free video, rating, other games).
    static inline engine::android::Services offers;
    // Store item ids of the six coin packs; the coin-pack page keeps the same list in the same order.
    static inline const std::array<std::string, 6> GOODS_ID{"torvane_199",  "torvane_499",  "torvane_999",
                                                            "torvane_1999", "torvane_4999", "torvane_9999"};
    static inline onConsumeFinishedEvent ConsumeFinished; // coins were credited
    static inline engine::Event<std::string> onVideoCompletedA;
    static inline engine::Event<> onFetchCompletedA;
    static inline engine::Event<> onVideoStartedA;

    static void InitView();
    static void CreateBilling();
    static void CallBilling(const std::string& purchaseSku);
    static void DirectToMoreGame();
    static void DirectToMarket();
    static void UnbindService();
    static void CallToatst(const std::string& str);
    static void FlurySend(const std::string& title, const std::string& event1, const std::string& value1);
    static void StopWaitView();
    static void showFeatureIconView();
    static void DisableFeatureIconView();
    static bool IsSignIn();
    static void SignInOut();
    static void StartQuickName();
    static void InvitePlayer();
    static void OpenInviteBox();
    static void LeaveRoom();
    static void DismissDialog();
    static bool CanShowPlumeAds();
    static void ShowPlumeAds();
    // Ad hooks that request nothing from the Android side.
    static void showFeatureView();
    static void showFeatureView1();
    static void DisableFeatureView();
    static void IsSHowFullScreen();
    static float WaitTime();
    static void RefreshCoins();
    void SaveConsumeCoins(const std::string& purchaseSku);

    // Callbacks from the Android side, delivered as messages to the object "GameManager".
    void billingSupported(std::string text);
    void purchaseFailed();
    void onConsumeFinished(std::string purchaseSku);
    void onVideoCompleted(std::string text);
    void onFetchCompleted();
    void onVideoStarted();
    // A line the Android side wants shown (its toast; a desktop's answer for what it cannot serve).
    void onNotice(std::string text);

    // ---- online match (bridge/GameManagerOnline.cpp) ----
    static inline bool isOnlineHost = false;
    static inline std::string myOnlineID; // own participant id
    static inline std::string hostIds;    // the host's participant id
    static inline float timeDiff = 0;     // seconds the local clock is ahead of the host's (0 on the host)
    static inline float gameStartTime = std::numeric_limits<float>::lowest(); // local real time of the start
    static inline bool isTimeSyn = false;
    static inline float ltime = std::numeric_limits<float>::max(); // smallest half request-to-reply time
    static inline int maxPeerTimes = 100;
    static inline int currentTimes = 0;
    static inline std::map<std::string, int> map1; // car info in (1) or awaited (0), per other participant
    static inline std::map<std::string, int> map2; // ready (1) or not (0), per participant (host)
    static inline std::map<std::string, int> map3; // race scene loaded (1) or not (0), per participant (host)
    // Newest motion record per online racer slot 0..3 (null until one arrives) and its sequence number.
    static inline std::shared_ptr<const DataCom> data1, data2, data3, data4;
    static inline int netid1 = -1, netid2 = -1, netid3 = -1, netid4 = -1;
    static constexpr float waitTime = 3.0f; // seconds from the start message to the start
    static constexpr int MAX_ONLINE_PLAYERS = Slots::kOnlineRacers;
    // The laps the host draws; a client takes nothing else from it.
    static constexpr int MIN_ONLINE_LAPS = 1, MAX_ONLINE_LAPS = 2;
    // Each online racer slot's finish on the host's clock as its own peer reported it (10010);
    // negative until then. The places follow these times, not where the cars' copies are seen.
    static inline std::array<double, MAX_ONLINE_PLAYERS> onlineFinishTimes{-1.0, -1.0, -1.0, -1.0};

    // Car infos from participants of a room this device has not been told of yet: the Android side
    // may deliver the host's car info before this device's own StartGame.
    static inline std::vector<std::string> earlyCarInfos; // as received
    static constexpr std::size_t MAX_EARLY_CAR_INFOS = 8;

    static void SetOnlineHost();
    static void SendTimeSynMessage();
    static void ReciveTimeSynMessage(const nlohmann::ordered_json& data);
    static void SendCarInfo();
    static void ReciveCarInfo(const nlohmann::ordered_json& data);
    static void ReviceReadyGoGo(const nlohmann::ordered_json& data);
    static void SendGameSceneGo();
    static void GoGameScene();
    static void ReciveGameSceneGo(const nlohmann::ordered_json& data);
    static void SendStartGo();
    static void ReciveStartGo(const nlohmann::ordered_json& data);
    static void LetGO();
    static void ReciveLetGo(const nlohmann::ordered_json& data);
    static void SendMotion(DataCom datacom);
    static void ReciveMotion(const std::string& data);
    // The local car crossed the line at `hostTime` (the host's clock): told to every peer.
    static void SendFinish(double hostTime);
    static void ReciveFinish(const nlohmann::ordered_json& data);
    // A participant left the room: its car stops where it was last seen, and the handshake stops
    // waiting for it.
    static void PeerLeft(const std::string& id);

private:
    // The race scene of this match was asked for; a repeated scene-go must not reload the race.
    static inline bool onlineSceneGo = false;
    bool RegisterBridgeMessages();
    bool bridgeMessagesRegistered_ = RegisterBridgeMessages(); // runs with the constructor
};
