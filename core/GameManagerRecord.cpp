// Start-up operations on the cross-scene record that need no scene.
#include "core/GameData.h"
#include "core/GameManager.h"

void GameManager::InitCarPlayer() {
    AllPlayer = {};
    playerStartPosition = {};
    playerInFinishedPosition = {};
    playerRaceTime = {};
    playerBestLapTime = {};
    for (int k = 0; k < MAX_NUM_CARS; ++k) {
        CarPlayer& p = AllPlayer[k];
        p.id = -1;
        p.carType = 0;
        p.carPerformanceID = 0;
        p.carSkin = 0;
        p.nitro = 0;
        playerStartPosition[k] = k - 1;
        playerInFinishedPosition[k] = -1;
        playerRaceTime[k] = 0;
        playerBestLapTime[k] = 1000;
    }
    playerStartPosition[0] = 5; // the player starts last: {5, 0, 1, 2, 3, 4}

    // Placeholder cars and racing lines until the race set-up writes the real ones.
    constexpr int kCars[MAX_NUM_CARS][2] = {{0, 0}, {6, 2}, {1, 1}, {2, 2}, {0, 0}, {0, 0}};
    constexpr int kSides[MAX_NUM_CARS] = {0, 1, 2, 1, 0, 2};
    for (int k = 0; k < MAX_NUM_CARS; ++k) {
        AllPlayer[k].carType = kCars[k][0];
        AllPlayer[k].carPerformanceID = kCars[k][1];
        AllPlayer[k].sideNum = kSides[k];
    }
}

void GameManager::InitScreenScale(int width, int height) {
    if (width <= 0 || height <= 0) return; // no screen yet: keep the scales at 0
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    ScreenScale = engine::Vector2(w / 800.0f, h / 480.0f);
    ScreenScaleRec = ScreenScale;
    if (width < 800) ScreenScaleRec.x = 800.0f / w;
    if (height < 480) ScreenScaleRec.y = 480.0f / h;
}

void GameManager::judgeGalaxyY(int width, int height) {
    if (width > 320 || height > 240) {
        isgalaxyY = false; // larger screens never use the mode, whatever is stored
        return;
    }
    if (GameData::ReadJudeGalaxy_Y()) {
        isgalaxyY = GameData::ReadIsGalaxy_Y();
        return;
    }
    isgalaxyY = GameData::ReadLevelUnlock(0) <= 0; // career progress already exists: keep the full game
    GameData::SaveIsGalaxy(isgalaxyY);
    GameData::SaveJudgeGalaxy();
}

bool GameManager::IsOpen() {
    const bool first = bIsOpen;
    bIsOpen = false;
    return first;
}
