#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/track/TrackScene.h"
#include "core/GameManager.h"
#include "engine/math/Math.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Scene.h"
#include "race/CarGameLogic.h"
#include "race/SurvivalCourse.h"
#include "tests/support/HeadlessWorld.h"
#include "vehicle/WayPoints.h"

void RegisterTrackContent();

namespace {

using engine::GameObject;
using engine::Vec3;
using engine::Vector3;

// Ten waypoints 10 apart on a 100 long lap.
SurvivalCourse::Course Line() {
    SurvivalCourse::Course c;
    for (int i = 0; i < 10; ++i) c.wayPointsDistance.push_back(i * 10.0f);
    c.trackDistance = 100;
    return c;
}

TEST(SurvivalCourseTest, DistanceTableClosesTheLap) {
    float lap = 0;
    const auto table = SurvivalCourse::DistanceTable({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}}, lap);
    ASSERT_EQ(table.size(), 4u);
    EXPECT_FLOAT_EQ(table[1], 100);
    EXPECT_FLOAT_EQ(table[3], 300);
    EXPECT_FLOAT_EQ(lap, 400);
    EXPECT_TRUE(SurvivalCourse::DistanceTable({}, lap).empty());
    EXPECT_FLOAT_EQ(lap, 0);
}

TEST(SurvivalCourseTest, GatePlacementTable) {
    struct Case {
        int point;
        float speed, time;
        int gate;
        float legTime;
        int leg;
    } cases[] = {
        {0, 10, 3, 4, 3.0f, 30},    // first point 30 ahead is waypoint 3: the gate goes one past it
        {0, 10, 2.5f, 4, 3.0f, 30}, // 25 ahead: waypoint 3 is the first at least that far
        {8, 10, 3, 2, 3.0f, 30},    // across the lap's end
        {0, 10, 0, 1, 0.0f, 0},     // no time: the next waypoint, no distance
        {0, 10, 50, 0, 9.0f, 90},   // more than a lap: stops after a whole lap
        {4, 7, 3, 8, 30.0f / 7.0f, 30},
    };
    const auto course = Line();
    for (const auto& c : cases) {
        float time = c.time, speed = c.speed, acc = 15;
        int point = c.point;
        const int leg = course.FindIndex(time, point, speed, acc);
        EXPECT_EQ(point, c.gate) << c.point << " " << c.time;
        EXPECT_FLOAT_EQ(time, c.legTime) << c.point << " " << c.time;
        EXPECT_EQ(leg, c.leg) << c.point << " " << c.time;
    }
}

TEST(SurvivalCourseTest, SpeedGrowsAndItsGrowthDecaysWithinBounds) {
    const auto course = Line();
    float speed = 50, acc = 25;
    const float expectedAcc[] = {22.5f, 20.25f, 18.225f};
    float expectedSpeed = 50;
    float lastAcc = 25;
    for (float want : expectedAcc) {
        float t = 1;
        int p = 0;
        course.FindIndex(t, p, speed, acc);
        expectedSpeed += lastAcc;
        lastAcc = want;
        EXPECT_FLOAT_EQ(speed, expectedSpeed);
        EXPECT_FLOAT_EQ(acc, want);
    }
    float s = 50, low = 5.2f, high = 80;
    float t = 1;
    int p = 0;
    course.FindIndex(t, p, s, low);
    EXPECT_FLOAT_EQ(low, 5.0f);
    t = 1;
    course.FindIndex(t, p, s, high);
    EXPECT_FLOAT_EQ(high, 50.0f);
}

TEST(SurvivalCourseTest, ZoneMovesTheGateAndTheTimeFollowsTheMovedDistance) {
    auto course = Line();
    course.zones = {{3, 5, 4, 6, 2}};
    struct Case {
        float time;
        int gate;
        int leg;
    } cases[] = {
        {3, 6, 60},  // target 4 is at most 4: moved forward to 6
        {4, 2, 20},  // target 5 is past 4: moved back to 2
        {6, 7, 60},  // target 7 is outside the zone
    };
    for (const auto& c : cases) {
        float time = c.time, speed = 10, acc = 15;
        int point = 0;
        EXPECT_EQ(course.FindIndex(time, point, speed, acc), c.leg) << c.time;
        EXPECT_EQ(point, c.gate) << c.time;
        EXPECT_FLOAT_EQ(time, c.leg / 10.0f) << c.time;
    }
}

TEST(SurvivalCourseTest, EmptyLineGivesNoGateAndNoTime) {
    SurvivalCourse::Course empty;
    float time = 20, speed = 50, acc = 15;
    int point = 3;
    EXPECT_EQ(empty.FindIndex(time, point, speed, acc), 0);
    EXPECT_FLOAT_EQ(time, 0);
}

// On our tracks a gate is centred between the walls by two side rays. Every median waypoint
// that is not inside an exclusion zone must centre on its own road: both walls found, no more
// than a road's width apart, and the centre near the waypoint. This is what the zones are for.
struct TrackCase {
    int track;
    int direction;
};

class SurvivalGates : public ::testing::TestWithParam<TrackCase> {};

TEST_P(SurvivalGates, EveryGateOutsideTheZonesCentresOnItsOwnRoad) {
    testsupport::HeadlessWorld world;
    GameManager::trackNum = GetParam().track;
    GameManager::isReversalTrack = GetParam().direction;
    RegisterTrackContent();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(GameManager::trackName[GetParam().track]));
    world.Step(2);
    const std::string root = GetParam().direction ? "WayPoints_Median_1" : "WayPoints_Median";
    const auto& w = GameObject::Find(root)->GetComponent<WayPoints>()->GetWayPoints();
    ASSERT_GT(w.size(), 2u);
    const auto zones = SurvivalCourse::ExclusionZones(GetParam().track, GetParam().direction != 0);
    GameObject& holder = GameObject::Create("Logic");
    auto& logic = holder.AddComponent<CarGameLogic>();
    GameObject& gate = GameObject::Create("Gate");
    const int n = static_cast<int>(w.size());
    std::vector<int> bad;
    for (int b = 0; b < n; ++b) {
        bool excluded = false;
        for (const auto& z : zones) excluded |= b >= z.from && b <= z.to;
        if (excluded) continue;
        gate.transform().SetPosition(w[b]);
        gate.transform().LookAt(w[b > 0 ? b - 1 : 1]);
        logic.AdjustCheckPointPosition(gate);
        const Vector3 p = gate.transform().position();
        const Vector3 flat(p.x - w[b].x, 0.0f, p.z - w[b].z);
        const bool centred = std::fabs(p.y - w[b].y - 3.0f) < 1.5f && Vec3::Magnitude(flat) < 8.0f;
        if (!centred) bad.push_back(b);
    }
    std::string list;
    for (int b : bad) list += std::to_string(b) + " ";
    EXPECT_TRUE(bad.empty()) << "gates off their road at waypoints " << list;
    GameManager::isReversalTrack = 0;
}

INSTANTIATE_TEST_SUITE_P(AllTracks, SurvivalGates,
                         ::testing::Values(TrackCase{0, 0}, TrackCase{0, 1}, TrackCase{1, 0}, TrackCase{1, 1},
                                           TrackCase{2, 0}, TrackCase{2, 1}, TrackCase{3, 0}, TrackCase{3, 1},
                                           TrackCase{4, 0}, TrackCase{4, 1}),
                         [](const auto& info) {
                             return GameManager::trackName[info.param.track] +
                                    (info.param.direction ? "Reversed" : "Forward");
                         });

}  // namespace
