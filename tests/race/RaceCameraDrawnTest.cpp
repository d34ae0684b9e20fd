// The race camera as content builds it: the dip to black of the grid tour as the main camera
// draws it, and the chase distance following speed and nitro.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Material.h"
#include "race/CarSmoothFollow.h"
#include "tests/race/PlayedRace.h"

using Mode = GameMode::Mode;
using State = GameScenceState::GameState;

// Follows the race from loading to the ready-go state and keeps the darkest tint the cover reaches
// during the grid tour. The loop is bounded at 3600 frames, so a race that gets stuck ends in a
// failed check and not in an endless run.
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
        // A cover counts if it spans the full 800 by 480 picture; a smaller one could be dark and
        // still leave the race visible around it. Its opacity is the alpha of _TintColor.
        for (const auto& item : engine::DrawnQuery::By(main))
            if (item.material && item.object && item.object->name() == "CameraCover" &&
                item.screenRect.width >= 800.0f && item.screenRect.height >= 480.0f)
                darkest = std::max(darkest, item.material->GetColor("_TintColor").a);
    }
    // Tells a tour that was missed altogether from one that ran without turning dark.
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
    // Equal bounds of 0 demand exactly no pull-back, while the nitro row accepts 0.9 to 1.0.
    const Case cases[] = {
        {3.0f, false, 300, 0.0f, 0.0f},    // crawling: the camera stays at its view distance
        {20.0f, false, 300, 0.0f, 0.0f},   // cruising without nitro: no pull-back
        {40.0f, true, 120, 0.9f, 1.0f},    // nitro at speed: backs off the full unit within 2 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        // Built anew for each case, so the distance gained in one does not carry over to the next.
        testsupport::HeadlessWorld world;
        engine::BuildScope scope;
        auto& cam = engine::GameObject::Create("Main Camera");
        cam.AddComponent<engine::Camera>();
        BuildRaceCamera(cam, 0);
        auto* follow = cam.GetComponent<CarSmoothFollow>();
        ASSERT_TRUE(follow);
        float pull = 0.0f;
        // Called once per simulated frame because the distance builds up from call to call; the
        // value after the last frame is compared.
        for (int f = 0; f < c.frames; ++f) pull = follow->CaluCameraDistance(c.speed, c.nitro);
        EXPECT_GE(pull, c.minPull);
        EXPECT_LE(pull, c.maxPull);
    }
}

TEST(RaceCameraDrawnTest, MainCameraDrawsTheRoadLayerToAThousandMetresAround) {
    racetest::PlayedRace race(racetest::Quick(Mode::TIME_TRIAL));
    ASSERT_TRUE(race.ToPlay());
    engine::Camera* main = engine::Camera::main();
    ASSERT_TRUE(main);
    // The far plane has to lie beyond the scenery box at 1500 m, so it cannot be what hides the
    // road at 1100 m; that limit belongs to the layer.
    EXPECT_LE(main->farClipPlane, 2000.0f);
    struct Case {
        const char* name;
        engine::Vector3 local;  // in the camera's axes
        int layer;
        bool drawn;
    };
    // The road's limit is a distance from the eye, not a depth. The third box is only 800 m deep,
    // but the root of 700² + 800² is about 1063, so it is left out. The car at about 943 m is
    // inside the limit, and scenery on layer 0 is drawn beyond it.
    const Case cases[] = {
        {"road ahead at 900 m", {0, 0, 900}, 8, true},
        {"road ahead at 1100 m", {0, 0, 1100}, 8, false},
        {"road 800 m ahead, 700 m aside (1063 m away)", {700, 0, 800}, 8, false},
        {"car 800 m ahead, 500 m aside (943 m away)", {500, 0, 800}, 10, true},
        {"scenery ahead at 1500 m", {0, 0, 1500}, 0, true},
    };
    std::vector<engine::GameObject*> boxes;
    engine::Transform& eye = main->transform();
    for (const Case& c : cases) {
        engine::GameObject& box = engine::Primitives::CreateCube(c.name);
        box.SetLayer(c.layer);
        box.transform().SetLocalScale(engine::Vector3(4.0f));
        boxes.push_back(&box);
    }
    // Placed again each frame: the chase camera moves.
    for (int f = 0; f < 2; ++f) {
        // The offsets are turned into world positions from the camera's pose before the step, so a
        // box may be off by one frame of camera movement; the table's distances leave room for
        // that.
        for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->transform().SetPosition(eye.TransformPoint(cases[i].local));
        race.world().Step(1);
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        bool drawn = false;
        for (const auto& item : engine::DrawnQuery::By(main)) drawn = drawn || item.object.get() == boxes[i];
        EXPECT_EQ(drawn, cases[i].drawn) << cases[i].name;
    }
}
