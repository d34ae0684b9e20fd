#pragma once
#include <array>
#include <string>

#include "core/CarPlayer.h"
#include "core/GameMode.h"
#include "engine/math/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

// The one behaviour that lives for the whole run. Its statics are the cross-scene record that every
// scene reads and writes; they start with the values below and no scene load resets them.
class GameManager : public engine::Behaviour {
public:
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

    static constexpr int MAX_NUM_CARS = 6;    // racer slots
    static constexpr int CAR_BOX_COUNT = 3;   // card boxes
    static constexpr int CAR_MODEL_COUNT = 10; // rows of the car tables; the shop offers 0..7
    static constexpr int AI_ROW_COUNT = 29;
    static constexpr int TRACK_COUNT = 5;
    static constexpr int CARD_COUNT = 10;
    static constexpr int UPDATE_TYPE_COUNT = 6;
    static constexpr int UPDATE_LEVEL_COUNT = 6;

    GameManager();
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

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
    static inline int mainMenuState = 0;
    static inline int mainInShopState = 0;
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
    static void InitView();
    static void DisableFeatureView();
};
