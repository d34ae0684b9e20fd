#pragma once
#include <array>
#include <string>

#include "core/Catalogue.h"

// Everything that survives a restart, as integers in the key-value store under fixed keys.
// Several values share one key as bit fields. The statics keep the last value read or written.
class GameData {
public:
    static constexpr int CAR_TYPE_COUNT = Catalogue::kCarModels;
    static constexpr int SELECTABLE_CAR_COUNT = Catalogue::kShopCars;
    static constexpr int CAR_UPDATE_TYPE_COUNT = Catalogue::kUpgradeKinds;
    static constexpr int TYPE_UPDATE_LEVEL_COUNT = Catalogue::kUpgradeLevels;
    static constexpr int CUSTOMZE_TYPE_COUNT = 3;
    static constexpr int LEVEL_COUNT = Catalogue::kLevels;
    // The ranges of stored values, one each: every reader of the race, the shop and the menus
    // gets a value inside them (and a warning, once, for one that was not).
    static constexpr int MAX_UPGRADE_LEVEL = 4;    // the shop sells levels 1..4 of each upgrade
    static constexpr int CUSTOMZE_OPTION_COUNT = 5; // paint, decal and window options 0..4; 0 is stock
    static constexpr int MAX_BET_NUM = 1000;       // the card page's highest bet
    static constexpr int MAX_TUTORIAL_PROGRESS = 2;

    static inline const std::string PLAYER_SELECT_CAR = "player_select_car";
    static inline const std::string PLAYER_OWN_CAR = "player_own_car";
    static inline const std::string PLAYER_CAR_UPDATE_LEVEL = "player_car_update_level_";
    static inline const std::string PLAYER_SELECT_CAR_PAINT = "player_select_car_paint";
    static inline const std::string PLAYER_SELECT_CAR_CUSTOMZE = "player_select_car_customze_";
    static inline const std::string PLAYER_CONIS = "player_conis";
    static inline const std::string LEVEL_UNLOCK = "level_unlock_1";
    static inline const std::string TOPIC_UNLOCK = "topic_unlock_1";
    static inline const std::string LEVEL_GET_GRADE = "level_get_grade_";
    static inline const std::string CONTROL_SENSTIVE = "control_senstive_";
    static inline const std::string CONTROL_TYPE = "control_type";
    static inline const std::string MUSIC_VALUE = "music_value_";
    static inline const std::string QUALITY_VALUE = "quality_value_";
    static inline const std::string BET_COINS = "bet_coins_";
    static inline const std::string CAR_BOX = "car_box_";
    static inline const std::string SHOW_TUTORIALS = "show_tutorials";
    static inline const std::string PLAYER_HAVED_RATE = "player_haved_rate";
    static inline const std::string SHOW_FPS_TIPS = "show_fps_tips";
    static inline const std::string IS_JUDGE_GALAXY = "is_judge_galaxy_";
    static inline const std::string IS_GALAXY = "is_galaxy_";

    static constexpr int DEFAULT_SELECT_CAR = 0;
    static constexpr int DEFAULT_OWN_CAR = 1;            // model 0 owned
    static constexpr int DEFAULT_LEVEL_GRADE = 0x0FFFFFFF; // every 2-bit field 3 (no grade)
    static constexpr int DEFAULT_SENSTIVE = 0x8080;      // both bytes 128
    static constexpr int DEFAULT_MUSIC = 0xFFFF;         // both bytes 255
    static constexpr int DEFAULT_QUALITY = 255;
    static constexpr int DEFAULT_CAR_BOX = -1;

    // ---- copies of stored values ----
    static inline int playerSelectCar = 0;
    static inline int playerOwnCar = 0;
    static inline std::array<int, CAR_TYPE_COUNT> carUpdateLevel{};
    static inline int LevelUnLockNum = 0;
    static inline int playerConis = 0;
    static inline std::array<int, 4> levelPassGrade{};
    static inline int controlValue = 0;
    static inline int controlType = 0;
    static inline int musicValue = 0; // after a read the selected byte; after a save the whole word
    static inline int qualityValue = 0;
    static inline int betcoins = 0;
    static inline bool isMusicing = true;
    static inline bool isSounding = true;
    static inline float musicVolume = 1;
    static inline float soundVolume = 1;
    static inline std::array<int, CAR_TYPE_COUNT> playerSelectPaint{};
    static inline std::array<std::array<int, CUSTOMZE_TYPE_COUNT>, CAR_TYPE_COUNT> playerSelectCustomze{};
    static inline int playerRated = 0;
    static inline int playertutorials = 0;
    static inline int showfpsTips = 0;

    static void init();

    // Cars and upgrades. The selected car is one the player owns: a stored car that is not owned
    // (or not offered) reads as the first owned car.
    static int ReadSelectCar();
    static void SaveSelectCar(int carType);
    static int ReadOwnCar();
    static void SaveOwnCar(int carType);
    static int ReadCarUpdateLevel(int i, int j);
    static const std::array<int, CAR_TYPE_COUNT>& ReadCarUpdateLevel();
    static void SaveCarUpdateLevel(int i, int j, int level);
    static const std::array<int, CAR_TYPE_COUNT>& ReadSelectPaint();
    static int ReadSelectPaint(int carType);
    static const std::array<std::array<int, CUSTOMZE_TYPE_COUNT>, CAR_TYPE_COUNT>& ReadSelectCustomze();
    static int ReadSelectCustomze(int carType, int customzeType);
    static void SaveSelectCustomze(int carType, int customzeType, int ID);

    // Coins; every change is flushed at once, with every key written before it. A payment writes
    // what it pays for first, so one flush carries both and a kill can neither make nor lose coins.
    static int ReadCoins();
    static void SaveConis(int coins);
    static void Save();

    // Career; every write is flushed at once.
    static int ReadLevelUnlock(int topic);
    static void SaveLevelUnlock(int topic, int nowValue);
    static int ReadTopicUnlock();
    static void SaveTopicUnlok(int num);
    static int ReadLevelGetGrade(int level);
    static const std::array<int, 4>& ReadLevelGetGrade();
    static void SaveLevelGrade(int level, int grade);

    // Settings.
    static int ReadSenstive(int type);
    static void SaveSenstive(int iValue, int type);
    static int ReadControlType();
    static void SaveControlType(int type);
    static int ReadMusic(int type);
    static void SaveMusic(int iValue, int type);
    static int ReadQualitySet();
    static void SaveQualitySet(int iValue);

    // Race cards and bet.
    static void ReadBetCoins();
    static void SaveBetCoins(int coins);
    static void ReadCarBox();
    static void SaveCarBox();

    // Once-only flags.
    static bool ReadShowTutorials(int id);
    static void SaveShowTutorials(int id);
    static bool ReadRate();
    static void SaveRate();
    static bool ReadFpsTips();
    static void SaveFpsTips();
    static bool ReadJudeGalaxy_Y();
    static void SaveJudgeGalaxy();
    static bool ReadIsGalaxy_Y();
    static void SaveIsGalaxy(bool isGalaxy);

    // Field j of width N; the shift is taken modulo 32 and bits above the word are dropped.
    static int GetNBitValue(int N, int Cvalue, int j);
    // Cvalue with field j of width N replaced; the value is masked to its field first.
    static int SetNBitValue(int N, int Cvalue, int j, int level);

    // Developer helper: a large coin balance. Reached only from the developer scene.
    static void Test();
};
