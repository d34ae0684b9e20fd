// The burst where a pickup was taken, as the chase camera draws it in a race content builds.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "tests/race/PlayedRace.h"

using racetest::PlayedRace;
using racetest::Quick;

TEST(PickupBurstDrawnTest, ACoinTakenDrawsItsBurstInFrontOfTheChaseCamera) {
    PlayedRace race(Quick(GameMode::Mode::NORMAL_MATCH));
    ASSERT_TRUE(race.ToPlay());
    CarGameLogic* logic = race.logic();
    ASSERT_TRUE(logic && logic->propEffertObject) << "the race scene has no burst";
    engine::Camera* chase = engine::Camera::main();
    ASSERT_TRUE(chase);
    int taken = 0, framesWithBurst = 0;
    const int coins = GameManager::pickUpCoins;
    for (int frame = 0; frame < 60 * 90 && framesWithBurst == 0; ++frame) {
        race.world().Step();
        if (GameManager::pickUpCoins > coins) ++taken;
        if (!taken) continue;
        for (const engine::DrawnItem& item : engine::DrawnQuery::Under(logic->propEffertObject.get())) {
            if (item.camera.get() != chase || item.particles == 0) continue;
            // On the screen, big enough to see.
            EXPECT_GT(item.screenRect.xMax(), 0.0f);
            EXPECT_LT(item.screenRect.x, 800.0f);
            EXPECT_GT(item.screenRect.yMax(), 0.0f);
            EXPECT_LT(item.screenRect.y, 480.0f);
            EXPECT_GT(item.screenRect.width, 20.0f);
            EXPECT_TRUE(item.texture);
            ++framesWithBurst;
        }
    }
    ASSERT_GT(taken, 0) << "the car took no coin";
    EXPECT_GT(framesWithBurst, 0) << "a pickup drew no burst";
    // The burst stops a second after its pickup (or the next one's).
    const auto* emitter = logic->propEffertObject->GetComponent<engine::ParticleEmitter>();
    bool stopped = false;
    for (int frame = 0; frame < 60 * 20 && !stopped; ++frame) {
        race.world().Step();
        stopped = !emitter->emit;
    }
    EXPECT_TRUE(stopped);
}
