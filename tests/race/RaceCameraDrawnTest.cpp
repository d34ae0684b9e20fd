// The race camera as content builds it: the dip to black of the grid tour as the main camera
// draws it, and the chase distance following speed and nitro.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Material.h"
#include "race/CarSmoothFollow.h"
#include "tests/race/PlayedRace.h"

using Mode = GameMode::Mode;
using State = GameScenceState::GameState;

TEST(RaceCameraDrawnTest, GridTourDipsToBlackInFrontOfTheMainCamera) {
    racetest::PlayedRace race(racetest::Quick(Mode::NORMAL_MATCH));
    engine::Camera* main = nullptr;
    float darkest = 0.0f;
    bool toured = false;
    for (int i = 0; i < 60 * 60 && GameScenceState::GetCurrentState() != State::GAME_READGO_ANIMATION_STATE; ++i) {
        race.world().Step(1);
        if (GameScenceState::GetCurrentState() != State::GAME_LOOK_ALL_CAR_STATE) continue;
        toured = true;
        main = engine::Camera::main();
        ASSERT_TRUE(main);
        for (const auto& item : engine::DrawnQuery::By(main))
            if (item.material && item.object && item.object->name() == "CameraCover" &&
                item.screenRect.width >= 800.0f && item.screenRect.height >= 480.0f)
                darkest = std::max(darkest, item.material->GetColor("_TintColor").a);
    }
    EXPECT_TRUE(toured);
    EXPECT_GT(darkest, 0.8f) << "no cover over the whole picture turned dark between the shots";
}

TEST(RaceCameraDrawnTest, ChaseDistancePullsBackOnlyUnderNitro) {
    struct Case {
        float speed;  // m/s
        bool nitro;
        int frames;
        float minPull, maxPull;
    };
    const Case cases[] = {
        {3.0f, false, 300, 0.0f, 0.0f},    // crawling: the camera stays at its view distance
        {20.0f, false, 300, 0.0f, 0.0f},   // cruising without nitro: no pull-back
        {40.0f, true, 120, 0.9f, 1.0f},    // nitro at speed: backs off the full unit within 2 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        testsupport::HeadlessWorld world;
        engine::BuildScope scope;
        auto& cam = engine::GameObject::Create("Main Camera");
        cam.AddComponent<engine::Camera>();
        BuildRaceCamera(cam, 0);
        auto* follow = cam.GetComponent<CarSmoothFollow>();
        ASSERT_TRUE(follow);
        float pull = 0.0f;
        for (int f = 0; f < c.frames; ++f) pull = follow->CaluCameraDistance(c.speed, c.nitro);
        EXPECT_GE(pull, c.minPull);
        EXPECT_LE(pull, c.maxPull);
    }
}
