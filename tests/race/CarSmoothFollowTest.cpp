/*
 * Tests the race camera from the tour of the grid to the chase view behind the car, and the small
 * component that sizes the interface camera. CameraScene lays out a grid, a car and the camera,
 * and RunTour plays the tour from OverLookScence until the countdown state. Tests of the chase
 * view write the play state straight to the static field and then step the world. The speed ring,
 * the nitro distance and the roll factor are plain arithmetic, so those tests work on the class or
 * a bare component without a world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "race/CamSize.h"
#include "race/CarSmoothFollow.h"
#include "race/GameScenceState.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;
using State = GameScenceState::GameState;

namespace {

// Six grid points in two columns, facing +z, the front row first; a player's car on slot 0 and
// the main camera with its cover material.
struct CameraScene {
    // First member, so it is there before the constructor creates objects and outlives the other
    // members.
    testsupport::HeadlessWorld world;
    CarSmoothFollow* cam = nullptr;
    GameObject* car = nullptr;
    std::shared_ptr<Material> cover = std::make_shared<Material>("Unlit/TintColor");

    // Even slots are on the left and odd ones on the right, and each pair is 8 further back. Slot
    // 0 is at (-3, 0, 30), slot 1 at (3, 0, 30) and slot 4 at (-3, 0, 14).
    static Vector3 GridPoint(int i) { return Vector3(i % 2 == 0 ? -3.0f : 3.0f, 0.0f, 30.0f - 8.0f * (i / 2)); }

    // The static settings are written before any object exists, and the camera gets its target and
    // cover material before the single step that starts it. The grid points must be there by then
    // as well, since the camera lists them as it starts.
    CameraScene(int players, bool reversed) {
        GameManager::numPlayers = players;
        GameManager::isReversalTrack = reversed ? 1 : 0;
        GameManager::myID = 0;
        GameScenceState::currentState = State::GAME_START_ANIMATION_STATE;
        for (int i = 0; i < 6; ++i) {
            auto& p = GameObject::Create("RaceSpawn" + std::to_string(i + 1));
            p.transform().SetPosition(GridPoint(i));
            // The race controller has turned the points of a reversed grid before the camera starts.
            if (reversed) p.transform().Rotate(Vec3::up, 180.0f, Space::Self);
        }
        car = &GameObject::Create("car1");
        car->transform().SetPosition(GridPoint(0));
        if (reversed) car->transform().SetEulerAngles(Vector3(0, 180, 0));
        auto& camObj = GameObject::Create("Main Camera");
        camObj.SetTag("MainCamera");
        camObj.AddComponent<Camera>();
        cam = &camObj.AddComponent<CarSmoothFollow>();
        cam->cookShadersCover = cover;
        cam->target = &car->transform();
        world.Step(1);  // Start
    }
    // Player count and track direction are static and would carry over into the next scene.
    ~CameraScene() {
        GameManager::isReversalTrack = 0;
        GameManager::numPlayers = 1;
    }
    Transform& self() { return cam->transform(); }
};

// The grid shots (by the name of the point each starts at) until the race reaches the countdown,
// and the seconds that took.
struct Tour {
    std::vector<std::string> shots;
    float seconds = 0.0f;
};
// Plays one tour and notes each change of the point being shown. The point is read before the
// step, so the shot that OverLookScence itself begins is caught, and a shot lasting many frames is
// listed once.
Tour RunTour(CameraScene& s) {
    Tour tour;
    const float start = Time::time();
    s.cam->OverLookScence();
    Transform* last = nullptr;
    // The limit of 1200 frames keeps a tour that never ends from hanging the test.
    for (int frame = 0; frame < 60 * 20 && GameScenceState::GetCurrentState() == State::GAME_LOOK_ALL_CAR_STATE; ++frame) {
        Transform* now = s.cam->carTransformNow.get();
        if (now && now != last) tour.shots.push_back(now->gameObject().name());
        last = now;
        s.world.Step(1);
    }
    tour.seconds = Time::time() - start;
    return tour;
}

}  // namespace

TEST(CarSmoothFollowTest, GridTourShowsPairsOfSlotsAsFarAsTheRaceHasCars) {
    struct Case {
        int players;
        std::vector<std::string> shots;
    };
    // A shot needs a full pair of cars, so the number of shots is players / 2 rounded down: 5 cars
    // give 2 shots and 6 give 3.
    const std::vector<Case> cases = {
        {1, {}},
        {2, {"RaceSpawn1"}},
        {3, {"RaceSpawn1"}},
        {4, {"RaceSpawn1", "RaceSpawn3"}},
        {5, {"RaceSpawn1", "RaceSpawn3"}},
        {6, {"RaceSpawn1", "RaceSpawn3", "RaceSpawn5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("players " + std::to_string(c.players));
        CameraScene s(c.players, false);
        Tour tour = RunTour(s);
        EXPECT_EQ(tour.shots, c.shots);
        EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_READGO_ANIMATION_STATE);
        // Each shot lasts 2.5 s (t grows by 0.4 a second past 1), then 0.3 s to the countdown.
        EXPECT_NEAR(tour.seconds, 2.5f * static_cast<float>(c.shots.size()) + 0.3f, 0.1f);
    }
}

TEST(CarSmoothFollowTest, AShotStartsBehindItsPointLookingAtItAndEndsPastTheNextOne) {
    CameraScene s(6, false);
    s.cam->OverLookScence();
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_LOOK_ALL_CAR_STATE);
    const Vector3 p0 = CameraScene::GridPoint(0);
    // For slot 0 this is (-3, 1.3, 34.5).
    const Vector3 expected = p0 + Vector3(0.0f, 1.3f, 4.5f);
    EXPECT_NEAR(Vec3::Distance(s.self().position(), expected), 0.0f, 1e-4f);
    // A dot product above 0.999 allows about 2.5 degrees between the view and the line to the
    // point.
    EXPECT_GT(Vec3::Dot(s.self().forward(), Vec3::Normalized(p0 - expected)), 0.999f);
    // The shot's end is (5, 1.3, 34.5), so the camera slides 8 units sideways across the pair and
    // stops 2 beyond the second point.
    EXPECT_NEAR(Vec3::Distance(s.cam->nextPosition, CameraScene::GridPoint(1) + Vector3(2.0f, 1.3f, 4.5f)), 0.0f, 1e-4f);
    // The cover starts clear.
    EXPECT_EQ(s.cover->GetColor("_TintColor").a, 0.0f);
}

TEST(CarSmoothFollowTest, ReversedTrackListsThePointsFiveSixThreeFourOneTwoAndLooksAtEachCarFromTheFront) {
    CameraScene s(6, true);
    const std::vector<std::string> expected = {"RaceSpawn5", "RaceSpawn6", "RaceSpawn3", "RaceSpawn4", "RaceSpawn1", "RaceSpawn2"};
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(s.cam->spawnPoints[i]);
        EXPECT_EQ(s.cam->spawnPoints[i]->gameObject().name(), expected[i]);
        // Turned back to the scene's orientation.
        EXPECT_GT(Vec3::Dot(s.cam->spawnPoints[i]->forward(), Vec3::forward), 0.999f);
    }
    EXPECT_EQ(s.cam->lookCarVector, Vector3(0.0f, 1.3f, -4.5f));

    Tour tour = RunTour(s);
    EXPECT_EQ(tour.shots, (std::vector<std::string>{"RaceSpawn5", "RaceSpawn3", "RaceSpawn1"}));

    // The first shot of a fresh tour: a reversed car on RaceSpawn5 faces -z; the camera stands
    // 4.5 ahead of it.
    CameraScene again(6, true);
    again.cam->OverLookScence();
    const Vector3 p = CameraScene::GridPoint(4);
    const Vector3 carForward = Vec3::back;
    const Vector3 offset = again.self().position() - p;
    // The dot product keeps only the part of the offset along the car's direction: (0, 1.3, -4.5)
    // against (0, 0, -1) gives 4.5.
    EXPECT_NEAR(Vec3::Dot(offset, carForward), 4.5f, 1e-3f);
    EXPECT_NEAR(offset.y, 1.3f, 1e-3f);
}

TEST(CarSmoothFollowTest, OneCarEndsTheTourAtOnceInFrontOfTheCar) {
    CameraScene s(1, false);
    s.cam->OverLookScence();
    const Vector3 car = s.car->transform().position();
    // Car faces +z: in front of it by the view distance, at the view height.
    EXPECT_NEAR(Vec3::Distance(s.self().position(), car + Vector3(0.0f, 1.3f, 5.5f)), 0.0f, 1e-3f);
    // The countdown follows 0.3 s after the tour ends, so the checks stand on either side of it,
    // at 0.25 s and 0.35 s.
    s.world.StepSeconds(0.25);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_LOOK_ALL_CAR_STATE);
    s.world.StepSeconds(0.1);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_READGO_ANIMATION_STATE);
}

TEST(CarSmoothFollowTest, IntroSkipActsOnlyDuringTheIntro) {
    CameraScene s(6, false);
    GameScenceState::currentState = State::GAME_PLAY_STATE;
    // A marker value: a skip that wrongly took effect would start the tour and set it back to 0,
    // as the second half of the test shows.
    s.cam->numCar = 4;
    s.cam->FastGoOnClick();
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);
    EXPECT_EQ(s.cam->numCar, 4);

    GameScenceState::currentState = State::GAME_START_ANIMATION_STATE;
    s.cam->FastGoOnClick();
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_LOOK_ALL_CAR_STATE);
    EXPECT_EQ(s.cam->numCar, 0);
    EXPECT_EQ(s.cam->carTransformNow->gameObject().name(), "RaceSpawn1");
}

TEST(CarSmoothFollowTest, DipToBlackRisesThenFallsAndEndsClear) {
    CameraScene s(6, false);
    s.cam->OverLookScence();
    // The dip starts 2.25 s into the shot: twenty steps of at least 0.02 s, up to black and back.
    s.world.StepSeconds(2.2);
    EXPECT_EQ(s.cover->GetColor("_TintColor").a, 0.0f);
    float darkest = 0.0f;
    int changes = 0;
    float last = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        s.world.Step(1);
        const float a = s.cover->GetColor("_TintColor").a;
        if (a != last) ++changes;
        last = a;
        darkest = std::max(darkest, a);
    }
    // Ten steps up to black make each about 0.1, so the tolerance allows the sampled peak to miss
    // by one step.
    EXPECT_NEAR(darkest, 1.0f, 0.11f);
    EXPECT_EQ(last, 0.0f);
    // Twenty steps are expected; two may go unseen between samples.
    EXPECT_GE(changes, 18);
    // The dip leaves no timed call running once it is over.
    EXPECT_FALSE(s.cam->IsInvoking());
}

TEST(CarSmoothFollowTest, CoverPlaneSitsInFrontOfTheLensAndTransitionTogglesIt) {
    CameraScene s(2, false);
    GameObject* cover = s.cam->CreateCameraCoverPlane();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->transform().localPosition(), Vector3(0.0f, 0.0f, 1.55f));
    EXPECT_EQ(cover->transform().localScale(), Vector3(6.0f, 1.5f, 1.5f));
    s.cam->transition();
    EXPECT_TRUE(cover->activeSelf());
    s.cam->transition();
    EXPECT_FALSE(cover->activeSelf());
    // The raw cover pointer must not be used after this call, so the check goes through the
    // component's own handle.
    s.cam->DestroyCameraCoverPlane();
    EXPECT_FALSE(s.cam->cookShadersObject);
    s.cam->DestroyCameraCoverPlane();  // a missing cover is fine
}

TEST(CarSmoothFollowTest, NitroPullBackReachesTheViewDistancePlusTheExtra) {
    CameraScene s(1, false);
    GameScenceState::currentState = State::GAME_PLAY_STATE;
    // The distance eases in over this time, and 5 s is ten times as long, so it has settled within
    // the tolerance.
    s.cam->distanceSnapTime = 0.5f;
    s.cam->addDistance = 0.8f;  // a car standing still neither adds nor takes away
    s.world.StepSeconds(5.0);
    EXPECT_NEAR(s.cam->usedDistance, 5.5f + 0.8f, 0.01f);
    const Vector3 d = s.self().position() - s.car->transform().position();
    // Only the ground plane counts here, as the camera's height is not part of the follow
    // distance.
    EXPECT_NEAR(glm::length(Vector2(d.x, d.z)), 6.3f, 0.01f);
    EXPECT_NEAR(d.z, -6.3f, 0.01f);  // behind the car
}

TEST(CarSmoothFollowTest, CameraButtonCyclesTheViewsAndTheDistanceEases) {
    CameraScene s(1, false);
    GameScenceState::currentState = State::GAME_PLAY_STATE;
    s.world.Step(2);
    s.cam->GameCameraAdjustOnClick();
    EXPECT_EQ(s.cam->currentCameraView, 1);
    // The target distance jumps at once to 3, while currentDistance follows over the next frames.
    EXPECT_EQ(s.cam->distance, 3.0f);
    s.world.Step(1);
    EXPECT_GT(s.cam->currentDistance, 3.0f);  // eased, not jumped
    s.world.StepSeconds(4.0);
    EXPECT_NEAR(s.cam->currentDistance, 3.0f, 0.01f);
    s.cam->GameCameraAdjustOnClick();
    // There are three views, so the third press returns to view 0 and its 5.5 distance.
    s.cam->GameCameraAdjustOnClick();
    EXPECT_EQ(s.cam->currentCameraView, 0);
    EXPECT_EQ(s.cam->distance, 5.5f);
}

TEST(CarSmoothFollowTest, RollFactorIsFullAtThirtyMetresPerSecond) {
    // GetFactor takes the squared speed, which saves the caller a square root. At 15 m/s it is 225
    // / 900 = 0.25, and 20 * 0.25 = 5; above 30 m/s it is held at 1.
    EXPECT_FLOAT_EQ(20.0f * CarSmoothFollow::GetFactor(15.0f * 15.0f), 5.0f);
    EXPECT_FLOAT_EQ(20.0f * CarSmoothFollow::GetFactor(30.0f * 30.0f), 20.0f);
    EXPECT_FLOAT_EQ(20.0f * CarSmoothFollow::GetFactor(45.0f * 45.0f), 20.0f);
    EXPECT_FLOAT_EQ(CarSmoothFollow::GetFactor(0.0f), 0.0f);
}

TEST(CarSmoothFollowTest, SpeedRingMeansEverySampleButTheNewest) {
    CarSmoothFollow ring;
    EXPECT_EQ(ring.GetAveSpeed(), 0.0f);
    ring.AddPool(50.0f);
    // The newest sample is left out of the mean, so a single one leaves nothing to average and the
    // result is 0.
    EXPECT_EQ(ring.GetAveSpeed(), 0.0f);  // one sample
    ring.AddPool(10.0f);
    ring.AddPool(90.0f);
    EXPECT_FLOAT_EQ(ring.GetAveSpeed(), 30.0f);  // (50 + 10) / 2
    // 25 samples 1..25: the ring keeps the newest 19 (7..25); the mean leaves out 25.
    CarSmoothFollow full;
    for (int i = 1; i <= 25; ++i) full.AddPool(static_cast<float>(i));
    // The 18 whole numbers from 7 to 24 average 15.5.
    EXPECT_FLOAT_EQ(full.GetAveSpeed(), (7.0f + 24.0f) / 2.0f);
}

TEST(CarSmoothFollowTest, NitroPullsBackOnlyInTheFarView) {
    CarSmoothFollow c;
    for (int i = 0; i < 30; ++i) c.CaluCameraDistance(50.0f, true);  // 180 km/h
    EXPECT_GT(c.addDistance, 0.3f);
    const float pulled = c.addDistance;
    c.currentCameraView = 1;
    c.CaluCameraDistance(50.0f, true);
    // In another view the extra distance shrinks although nitro is still on.
    EXPECT_LT(c.addDistance, pulled);
    for (int i = 0; i < 200; ++i) c.CaluCameraDistance(50.0f, true);
    // The extra stops at exactly 0 and does not go negative, even after many more calls.
    EXPECT_EQ(c.addDistance, 0.0f);
}

TEST(CamSizeTest, OrthographicSizeFollowsTheScreenWidth) {
    struct Case {
        int width;
        float size;
    };
    // The size is the width divided by 40, but not below 20: 1280 gives 32, 800 gives 20, and 640
    // would give 16 and is raised to 20.
    for (const Case& c : {Case{1280, 32.0f}, Case{800, 20.0f}, Case{640, 20.0f}}) {
        testsupport::HeadlessWorld world;
        Screen::SetSize(c.width, 480);
        auto& o = GameObject::Create("UICamera");
        auto& cam = o.AddComponent<Camera>();
        o.AddComponent<CamSize>();
        world.Step(1);
        EXPECT_FLOAT_EQ(cam.orthographicSize, c.size) << c.width;
    }
    // The screen size is static, so the usual one is put back for later tests.
    Screen::SetSize(800, 480);
}
