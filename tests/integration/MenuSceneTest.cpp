#include <gtest/gtest.h>

#include "content/Content.h"
#include "core/GameData.h"
#include "core/SceneNames.h"
#include "engine/runtime/Scene.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/AudioController.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "ui/MainAudios.h"

// The boot scene hands over to the menu, whose sound player registers itself and plays the
// menu music while music is switched on.
TEST(MenuScene, BootLeadsToTheMenuWithItsMusic) {
    testsupport::HeadlessWorld w;
    RegisterContent();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kBoot));
    w.Step(10);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
    auto* player = dynamic_cast<MainAudios*>(AudioController::audios.get());
    ASSERT_NE(player, nullptr) << "the menu's player registered itself";
    ASSERT_TRUE(player->objectMusicMenu);
    auto* music = player->objectMusicMenu->GetComponent<engine::AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(GameData::isMusicing) << "music is on in a fresh store";
    EXPECT_TRUE(music->isPlaying());
}
