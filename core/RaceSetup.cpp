// Race set-up: completes the cross-scene record before an offline race is loaded.
#include <algorithm>
#include <cmath>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"

using engine::Debug;
using engine::Random;

namespace {

constexpr int kMaxQuickDifficulty = 17; // the fastest upgraded car (372 km/h) gives 17

GameManager::PerformanceRow& PlayerRow() {
    return GameManager::currentCarPerformaceParameter[GameManager::currentCarType];
}

// Racers that fit the slots; the tables never ask for more, a corrupt record must not overrun.
int RacerCount() { return std::clamp(GameManager::numPlayers, 1, GameManager::MAX_NUM_CARS); }

int CheckedLevel(std::string_view op, int level) {
    if (level >= 0 && level < 48) return level;
    const int clamped = std::clamp(level, 0, 47);
    Debug::LogWarning("[setup] " + std::string(op) + ": no career level " + std::to_string(level) + ", using " +
                      std::to_string(clamped));
    return clamped;
}

void SeedFromGameTime() { Random::InitState(static_cast<int>(std::ceil(engine::Time::time()))); }

// Card 2: the player moves up the grid, swapping with the cars ahead.
void MovePlayerForward() {
    auto& P = GameManager::playerStartPosition;
    const int n = RacerCount();
    if (n == 3 || n == 4) {
        std::swap(P[0], P[n - 2]);
    } else if (n >= 5) {
        const int t = P[n - 2];
        P[n - 2] = P[0];
        P[0] = P[n - 4];
        P[n - 4] = t;
    }
}

void ApplyCard(int card) {
    auto& row = PlayerRow();
    switch (card) {
        case 0: row[GameManager::ROW_TYRE_GRIP] *= 1.2f; break;
        case 1:
            GameManager::AllPlayer[0].nitro = GameManager::MAX_NITROL;
            GameManager::isHasNitrolCard = true;
            break;
        case 2: MovePlayerForward(); break;
        case 3: row[GameManager::ROW_TOP_SPEED] += 25.0f; break;
        case 4: row[GameManager::ROW_MAX_TORQUE] *= 1.2f; break;
        case 5: GameManager::raceLapCount += 1; break;
        case 6: GameManager::cardCheckTime = 5; break;
        case 7:
            row[GameManager::ROW_MAXIMUM_TURN] *= 0.8f;
            row[GameManager::ROW_MINIMUM_TURN] *= 1.2f;
            break;
        case 8: GameManager::isDoubleMoney = 2; break;
        case 9: GameManager::isDoubleNitro = 2; break;
        default: break;
    }
}

}  // namespace

void GameManager::GoRaceIng() {
    nextLoadScence = raceScence;
    myID = 0;
    GeneratePlayerCar();
    if (ModeType == MODETYPE::QUICKRACE) {
        QuickRaceGenerateRaceInfo();
        QuickRaceGenerateAICar(currentSelectLevel);
    } else {
        // The career race info was set when the level was chosen.
        CareerGenerateAICar(currentSelectLevel);
    }
    AddCardEffect();
}

void GameManager::CareerGenerateRaceInfo(int level) {
    level = CheckedLevel("CareerGenerateRaceInfo", level);
    myID = 0;
    currentSelectLevel = level;
    GameMode::SetGameMode(static_cast<GameMode::Mode>(LevelMode[level]));
    numPlayers = orginNumPlayers = LevelNumPlayer[level];
    raceLapCount = LevelRaceCount[level];
    isReversalTrack = LevelIsReverse[level];
    trackNum = LevelTrackIndex[level];
    raceScence = trackName[trackNum];
}

void GameManager::QuickRaceGenerateRaceInfo() {
    numPlayers = GameMode::GetGameMode() == GameMode::Mode::TIME_TRIAL ? 1 : Random::Range(4, 7);
    myID = 0;
    orginNumPlayers = numPlayers;
    raceLapCount = Random::Range(2, 5);
    // Difficulty from the upgraded top speed; kept inside what the computer rows can answer.
    const float topSpeed = PlayerRow()[ROW_TOP_SPEED];
    const int level = static_cast<int>(std::floor((topSpeed - playerCarLowSpeed) * 0.1f));
    currentSelectLevel = std::clamp(level, 0, kMaxQuickDifficulty);
    currentPass = currentSelectLevel / 4;
}

void GameManager::GeneratePlayerCar() {
    currentCarType = GameData::ReadSelectCar();
    AllPlayer[0].carType = AllPlayer[0].carPerformanceID = currentCarType;
    BuildPlayerRow(currentCarType);

    AllPlayer[0].sideNum = 0;
    AllPlayer[0].carSkin = 0;
    AllPlayer[0].nitro = 0;
}

void GameManager::BuildPlayerRow(int car) {
    car = std::clamp(car, 0, CAR_MODEL_COUNT - 1);
    std::array<int, UPDATE_TYPE_COUNT> levels{};
    for (int t = 0; t < UPDATE_TYPE_COUNT; ++t) levels[t] = GameData::ReadCarUpdateLevel(car, t);
    // Start from the plain car row: earlier upgrades and cards of this car are dropped.
    currentCarPerformaceParameter[car] = UpgradedRow(car, levels);
}

GameManager::PerformanceRow GameManager::UpgradedRow(int car, const std::array<int, UPDATE_TYPE_COUNT>& levels) {
    car = std::clamp(car, 0, CAR_MODEL_COUNT - 1);
    PerformanceRow row = carPerformanceParameter[car];
    const auto& U = carTypeUpdateLevel[car];
    // Levels beyond what the shop sells read as its top level, as the stored levels do.
    auto L = [&levels, &U](int type) {
        return std::clamp(levels[type], 0, std::min(GameData::MAX_UPGRADE_LEVEL, static_cast<int>(U[type].size()) - 1));
    };
    row[ROW_MAX_TORQUE] = U[1][L(1)];
    row[ROW_TOP_SPEED] = U[0][L(0)];
    row[ROW_TYRE_GRIP] = U[5][L(5)];
    row[ROW_NITRO_SPEED] = U[2][L(2)];
    const float turning = U[4][L(4)];
    row[ROW_MAXIMUM_TURN] *= (1.0f - turning);
    row[ROW_MINIMUM_TURN] *= (1.0f + turning);
    // Handling (type 3): 10 at level 0 down to 8 at the top, so grip grows up to x1.25.
    row[ROW_TYRE_GRIP] *= 10.0f / U[3][L(3)];
    return row;
}

void GameManager::RandSelect(int n, int m, int spec) {
    SeedFromGameTime();
    SelectCarModels(n, m, spec);
}

void GameManager::SelectCarModels(int n, int m, int spec) {
    // Selection sampling: m distinct models in ascending order; the player's model is swapped for n.
    int i = 0;
    for (int j = 0; j < n && i < MAX_NUM_CARS; ++j) {
        const int r = Random::Range(0, n - j);
        if (r < m) {
            carRandType[i] = (j == spec ? n : j);
            ++i;
            --m;
        }
    }
}

void GameManager::CareerGenerateAICar(int level) {
    level = CheckedLevel("CareerGenerateAICar", level);
    const int n = RacerCount();
    RandSelect(7, n - 1, currentCarType);
    for (int i = 1; i < n; ++i) {
        CarPlayer& p = AllPlayer[i];
        // Slot 1 gets the fastest row, each further slot one row slower.
        p.carPerformanceID = std::clamp(PlayerEqualAISpeed[level] + AIGreaterPlayerNum[level] - (i - 1), 0,
                                        AI_ROW_COUNT - 1);
        p.sideNum = (i - 1) % 3;
        p.carType = carRandType[i - 1];
        p.carSkin = 0;
        p.nitro = 0;
        playerStartPosition[i] = i - 1;
    }
    playerStartPosition[0] = n - 1; // the player starts last
}

void GameManager::QuickRaceGenerateAICar(int level) {
    const int n = RacerCount();
    SeedFromGameTime();
    RandSelect(7, n - 1, currentCarType);
    // Range(1, 1) would be empty; with fewer than three racers the extra is 1.
    const int extra = n - 1 > 1 ? Random::Range(1, n - 1) : 1;
    const int base = level + extra + 3;
    for (int i = 0; i <= n - 2; ++i) {
        CarPlayer& p = AllPlayer[i + 1];
        p.carPerformanceID = std::clamp(base - i, 0, AI_ROW_COUNT - 1);
        p.sideNum = i % 3;
        p.carType = carRandType[i];
        p.carSkin = 0;
        p.nitro = 0;
        playerStartPosition[i + 1] = i;
    }
    playerStartPosition[0] = n - 1;
}

void GameManager::AddCardEffect() {
    isDoubleMoney = 1;
    isDoubleNitro = 1;
    cardCheckTime = 0;
    isHasNitrolCard = false;
    for (int box = 0; box < CAR_BOX_COUNT; ++box) {
        const int card = carBox[box];
        if (card >= 0 && card < CARD_COUNT) {
            ApplyCard(card);
        } else if (card != -1) {
            Debug::LogWarning("[setup] ignoring unknown card " + std::to_string(card) + " in box " +
                              std::to_string(box));
        }
        carBox[box] = -1; // a card is used up by one race
    }
    cardCostAll = 0;
    // The bet stays in playerBetNum for the result; only its stored copy is cleared.
    GameData::SaveBetCoins(0);
    GameData::SaveCarBox();
}

void GameManager::GameReStart() {
    numPlayers = orginNumPlayers; // undo knockout eliminations
    for (int k = 0; k < RacerCount(); ++k) AllPlayer[k].nitro = 0;
    if (isHasNitrolCard) AllPlayer[0].nitro = MAX_NITROL;
}

int GameManager::GetBoxEmpty(int& id) {
    for (int box = CAR_BOX_COUNT - 1; box >= 0; --box) {
        if (carBox[box] == id) {
            id = box;
            return -1; // already equipped there
        }
    }
    for (int box = 0; box < CAR_BOX_COUNT; ++box)
        if (carBox[box] == -1) return box;
    return -2; // all boxes hold other cards
}

bool GameManager::isHaveCard(int id) { return std::find(carBox.begin(), carBox.end(), id) != carBox.end(); }
