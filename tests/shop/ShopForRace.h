#pragma once
// Into the shop as the briefing's car button goes: the first career level set up as the next race,
// then the loader, then the shop.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/LoadScence.h"
#include "core/SceneNames.h"
#include "engine/runtime/Scene.h"
#include "tests/support/HeadlessWorld.h"

namespace testsupport {

inline void OpenShopForRace(HeadlessWorld& world) {
    GameManager::CareerGenerateRaceInfo(0);
    GameManager::inShopType = 1;
    LoadScence::GoTo(Scenes::kShop);
    world.Step(4);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "Shop");
}

}  // namespace testsupport
