/*
 * Checks how a WayPoints component collects its child points, turns them and sums its distance
 * table, and how the speed factor rows are laid out and looked up. The component tests go through
 * BuildLine, which registers and loads a small scene inside a HeadlessWorld, then read the result
 * from the component or from the objects' forward vectors. The distance table is also tested
 * through a static function that takes bare points and needs no scene, as do the speed factor
 * lookups.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/runtime/Scene.h"
#include "tests/support/HeadlessWorld.h"
#include "vehicle/WayPoints.h"
#include "vehicle/WayPointsSpeedFactor.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// A line root "Line" with the given waypoints, collected when the scene wakes.
WayPoints& BuildLine(const std::vector<Vector3>& points, const std::string& prefix = "WayPoint_") {
    // The lambda captures copies of the points and prefix, so the scene builder does not depend on
    // the caller's arguments staying alive.
    engine::SceneManager::Register("LineFixture", [points, prefix] {
        auto& root = GameObject::Create("Line");
        auto& line = root.AddComponent<WayPoints>();
        line.WaypointFolder = "Line";
        // The prefix changes only the name the component searches for; the children below are
        // named WayPoint_ plus their index whatever it is.
        line.WaypointPreName = prefix;
        for (size_t i = 0; i < points.size(); ++i)
            GameObject::Create("WayPoint_" + std::to_string(i), &root).transform().SetPosition(points[i]);
    });
    engine::SceneManager::LoadSceneNow("LineFixture");
    return *GameObject::Find("Line")->GetComponent<WayPoints>();
}

Vector3 Forward(const char* path) { return GameObject::Find(path)->transform().forward(); }

// Compares each component within a tolerance, because a direction taken from a rotation carries
// rounding error.
void ExpectDirection(const Vector3& v, const Vector3& expected) {
    EXPECT_NEAR(v.x, expected.x, 1e-4f);
    EXPECT_NEAR(v.y, expected.y, 1e-4f);
    EXPECT_NEAR(v.z, expected.z, 1e-4f);
}

}  // namespace

TEST(WayPoints, CollectsInOrderAndTurnsEachPointToTheNext) {
    testsupport::HeadlessWorld w;
    WayPoints& line = BuildLine({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
    ASSERT_EQ(line.GetWayPointsCount(), 3);
    EXPECT_EQ(line.GetWayPoints()[1], Vector3(0, 0, 10));
    ExpectDirection(Forward("/Line/WayPoint_0"), {0, 0, 1});
    ExpectDirection(Forward("/Line/WayPoint_1"), {1, 0, 0});
    // From (10, 0, 10) back to (0, 0, 0) is (-10, 0, -10), which has length 10 * sqrt(2), so both
    // components normalise to -1 / sqrt(2).
    const float d = 1.0f / std::sqrt(2.0f);
    ExpectDirection(Forward("/Line/WayPoint_2"), {-d, 0, -d}); // the last looks back at the first
}

TEST(WayPoints, StopsAtTheFirstGap) {
    testsupport::HeadlessWorld w;
    WayPoints& line = BuildLine({{0, 0, 0}, {0, 0, 5}});
    // Index 2 is left out, so the search ends there and WayPoint_3 is not counted although it
    // exists.
    GameObject::Create("WayPoint_3", GameObject::Find("Line")).transform().SetPosition({9, 9, 9});
    line.FillWaypointList("Line", "WayPoint_");
    EXPECT_EQ(line.GetWayPointsCount(), 2);
    EXPECT_EQ(line.GetWayPoints().size(), 2u); // collecting again replaces the list
}

TEST(WayPoints, FewerThanTwoPointsGiveAZeroTableAndNoTurn) {
    testsupport::HeadlessWorld w;
    WayPoints& one = BuildLine({{3, 0, 4}});
    EXPECT_EQ(one.GetWayPointsCount(), 1);
    ASSERT_EQ(one.GetWayPointsSqrDistance().size(), 1u);
    EXPECT_EQ(one.GetWayPointsSqrDistance()[0], 0.0f);
    // A lone point has nothing to face and keeps the default forward; turning it to the origin
    // would give (-0.6, 0, -0.8).
    ExpectDirection(Forward("/Line/WayPoint_0"), {0, 0, 1});

    WayPoints& none = BuildLine({}, "Missing_");
    EXPECT_EQ(none.GetWayPointsCount(), 0);
    EXPECT_TRUE(none.GetWayPointsSqrDistance().empty());
}

TEST(WayPoints, DistanceTableSumsTwiceTheSquaredSegmentsToTheLapEnd) {
    // Segments 3, 4, 5 and the closing 8: s = 18, 32, 50, 128.
    const std::vector<Vector3> square{{0, 0, 0}, {3, 0, 0}, {3, 0, 4}, {0, 0, 8}};
    const auto table = WayPoints::SqrDistanceTable(square);
    ASSERT_EQ(table.size(), 4u);
    // Each entry sums s from its own segment to the end of the lap: 18 + 32 + 50 + 128 = 228, then
    // 210, 178, and the closing 128 alone.
    EXPECT_FLOAT_EQ(table[0], 228.0f);
    EXPECT_FLOAT_EQ(table[1], 210.0f);
    EXPECT_FLOAT_EQ(table[2], 178.0f);
    EXPECT_FLOAT_EQ(table[3], 128.0f);

    testsupport::HeadlessWorld w;
    EXPECT_EQ(BuildLine(square).GetWayPointsSqrDistance(), table);
}

TEST(WayPoints, RepeatedPointsGiveZeroSegmentsWithoutFaults) {
    const auto table = WayPoints::SqrDistanceTable({{1, 0, 1}, {1, 0, 1}, {1, 0, 3}});
    ASSERT_EQ(table.size(), 3u);
    // The segments are 0, 2 and the closing 2, so s is 0, 8, 8; the duplicate adds nothing and the
    // first two entries are equal.
    EXPECT_FLOAT_EQ(table[0], 16.0f);
    EXPECT_FLOAT_EQ(table[1], 16.0f);
    EXPECT_FLOAT_EQ(table[2], 8.0f);
    for (float v : table) EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(WayPoints::SqrDistanceTable({{5, 5, 5}, {5, 5, 5}}), (std::vector<float>{0.0f, 0.0f}));
}

TEST(WayPointsSpeedFactor, RowLengthsPerTrackAndDirection) {
    const size_t lengths[5] = {106, 52, 52, 91, 90};
    for (int t = 0; t < 5; ++t)
        for (int d = 0; d < 2; ++d) {
            const auto& row = WayPointsSpeedFactor(t, d);
            EXPECT_EQ(row.size(), lengths[t]) << t << "/" << d;
            for (float f : row) {
                EXPECT_GE(f, 0.5f);
                EXPECT_LE(f, 1.2f);
            }
        }
}

TEST(WayPointsSpeedFactor, LookupOutsideTheTableIsOne) {
    // Waypoints 106 and 52 are one past the last index of their rows, which catches an off-by-one
    // in the upper bound.
    struct Case {
        int track, direction, waypoint;
    } cases[] = {{-1, 0, 0}, {5, 0, 0}, {0, 2, 0}, {0, -1, 3}, {0, 0, -1}, {0, 0, 106}, {1, 1, 52}, {4, 0, 1000}};
    for (const auto& c : cases)
        EXPECT_EQ(WayPointsSpeedFactorAt(c.track, c.direction, c.waypoint), 1.0f)
            << c.track << "/" << c.direction << "/" << c.waypoint;
    EXPECT_TRUE(WayPointsSpeedFactor(7, 0).empty());
}

TEST(WayPointsSpeedFactor, DesignedRows) {
    const float trackOneStart[6] = {1.0f, 1.0f, 1.0f, 0.8f, 0.8f, 0.7f};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(WayPointsSpeedFactorAt(0, 0, i), trackOneStart[i]) << i;
    for (int d = 0; d < 2; ++d) {
        EXPECT_FLOAT_EQ(WayPointsSpeedFactorAt(3, d, 0), 1.2f);
        EXPECT_FLOAT_EQ(WayPointsSpeedFactorAt(3, d, 1), 1.2f);
        const auto& row = WayPointsSpeedFactor(3, d);
        EXPECT_FLOAT_EQ(*std::min_element(row.begin(), row.end()), 0.5f);
    }
    // An index past the row also reads as 1.0, so this loop cannot prove the length; the row
    // length test does that.
    for (int i = 0; i < 90; ++i) EXPECT_FLOAT_EQ(WayPointsSpeedFactorAt(4, 0, i), 1.0f) << i;
    for (int i = 0; i < 90; ++i) {
        // The only slowdown is a dip centred on 55: 0.8, 0.7, 0.8 at waypoints 54 to 56.
        const float expected = i == 54 || i == 56 ? 0.8f : i == 55 ? 0.7f : 1.0f;
        EXPECT_FLOAT_EQ(WayPointsSpeedFactorAt(4, 1, i), expected) << i;
    }
}
