/*
 * Copies the balance after GameData::Test, so both classes hold the same value.
 */
#include "core/dev/DevCoins.h"

#include "core/GameData.h"
#include "core/GameManager.h"

void DevCoins::Start() {
    GameData::Test();
    GameManager::playerConis = GameData::playerConis;
}
