// The place plates over the other cars, as the chase camera draws them in a race content builds:
// each faces the camera, stands upright on the screen and wears the car's place.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameManager.h"
#include "core/Slots.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "race/CameraFacingPlate.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/race/PlayedRace.h"
#include "tests/support/DrawnView.h"
#include "vehicle/CarControl.h"

using racetest::PlayedRace;
using racetest::Quick;

namespace {

// Whether the picture holds the light digit on its dark plate.
bool HoldsADigit(const engine::Texture& t) {
    int light = 0, dark = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            const engine::Color c = t.GetPixel(x, y);
            if (c.a > 0.9f && c.r > 0.8f && c.g > 0.7f) ++light;
            if (c.a > 0.5f && c.r < 0.2f && c.g < 0.2f) ++dark;
        }
    return light > t.width() * t.height() / 40 && dark > t.width() * t.height() / 4;
}

}  // namespace

TEST(RankPlateDrawnTest, EachPlateFacesTheChaseCameraUprightWithItsCarsPlace) {
    for (const auto& size : {engine::Vector2(800, 480), engine::Vector2(1920, 700)}) {
        SCOPED_TRACE(size.x);
        PlayedRace race(Quick(GameMode::Mode::NORMAL_MATCH, 3), static_cast<int>(size.x), static_cast<int>(size.y));
        ASSERT_TRUE(race.ToPlay());
        CarGameLogic* logic = race.logic();
        engine::Camera* chase = engine::Camera::main();
        ASSERT_TRUE(logic && chase);
        int seen = 0, readable = 0;
        for (int frame = 0; frame < 60 * 20; ++frame) {
            race.world().Step();
            if (frame % 10 != 0) continue;
            for (int id = 0; id < Slots::kRacers; ++id) {
                CarControl* car = GameManager::AllPlayer[static_cast<std::size_t>(id)].carControlScripts.get();
                if (!car || id == GameManager::myID || !car->RankPlane) continue;
                const engine::DrawnItem* plate = nullptr;
                for (const engine::DrawnItem& item : engine::DrawnQuery::Last())
                    if (item.camera.get() == chase && item.object.get() == car->RankPlane.get()) plate = &item;
                if (!plate) continue;
                ++seen;
                // The quad's face is its local up: it points back along the camera's view.
                const engine::Vector3 face = car->RankPlane->transform().up();
                EXPECT_GT(glm::dot(face, -chase->transform().forward()), 0.99f) << "car " << id << " plate edge-on";
                ASSERT_EQ(plate->screenVertices.size(), 4u);
                // A plate passing by the lens is cut by it; the player reads those ahead.
                const float depth = glm::dot(car->RankPlane->transform().position() - chase->transform().position(),
                                             chase->transform().forward());
                if (depth < 3.0f) continue;
                EXPECT_NEAR(testsupport::PictureTurn(*plate), 0.0f, 3.0f) << "car " << id << " plate not upright";
                const int rank = logic->GetCarRank(id);
                ASSERT_GE(rank, 0);
                ASSERT_LT(rank, static_cast<int>(car->RankNum.size()));
                EXPECT_EQ(plate->texture, car->RankNum[static_cast<std::size_t>(rank)]) << "car " << id;
                ASSERT_TRUE(plate->texture);
                EXPECT_TRUE(HoldsADigit(*plate->texture));
                // Square on the screen, as its picture is.
                const auto& v = plate->screenVertices;
                const float w = glm::length(v[3] - v[0]), h = glm::length(v[1] - v[0]);
                EXPECT_NEAR(w / h, 1.0f, 0.1f) << "car " << id;
                readable += h >= 14.0f;
            }
        }
        EXPECT_GT(seen, 20) << "the plates were not drawn";
        EXPECT_GT(readable, 5) << "no plate was drawn large enough to read";
    }
}

// A plate right by the lens would fill the screen and hide the HUD: it shrinks to its share of the
// screen's height there, and keeps its own size where it is small anyway.
TEST(RankPlateDrawnTest, APlateNearTheLensCoversNoMoreThanItsShareOfTheScreen) {
    testsupport::HeadlessWorld world;
    testsupport::WatchDrawn watch;
    engine::Screen::SetSize(800, 480);
    engine::GameObject& eye = engine::GameObject::Create("Chase");
    eye.SetTag("MainCamera");
    engine::Camera& camera = eye.AddComponent<engine::Camera>();
    camera.fieldOfView = 60.0f;
    engine::GameObject& car = engine::GameObject::Create("Car");
    engine::GameObject& plate = engine::GameObject::Create("RankPlane", &car);
    plate.transform().SetLocalScale(engine::Vector3(1.3f, 1.0f, 1.3f));
    plate.AddComponent<engine::MeshFilter>().mesh = engine::Primitives::QuadMesh();
    plate.AddComponent<engine::MeshRenderer>().SetMaterial(std::make_shared<engine::Material>("Unlit/Texture"));
    plate.AddComponent<CameraFacingPlate>();
    const float cap = CameraFacingPlate::MAX_SCREEN_SHARE * 480.0f;
    // At 30 m the plate is 1.3 m of the 34.6 m the view spans: 18 px, under the cap.
    for (const float metres : {0.8f, 2.0f, 5.0f, 30.0f}) {
        SCOPED_TRACE(metres);
        car.transform().SetPosition(engine::Vector3(0.3f, 0.2f, metres));
        world.Step(2);
        const engine::DrawnItem* drawn = testsupport::Drawn(&plate);
        ASSERT_TRUE(drawn);
        ASSERT_EQ(drawn->screenVertices.size(), 4u);
        const float h = glm::length(drawn->screenVertices[1] - drawn->screenVertices[0]);
        EXPECT_LE(h, cap + 1.0f);
        const float rest = 1.3f / (2.0f * metres * std::tan(glm::radians(30.0f))) * 480.0f;
        if (rest < cap) EXPECT_NEAR(h, rest, 1.0f) << "a plate small on the screen keeps its size";
        else EXPECT_NEAR(h, cap, 1.0f);
    }
}
