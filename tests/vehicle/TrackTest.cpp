/*
 * Tests the track content at three levels. The parameterized scene tests set the track globals,
 * load the built scene into a headless world and probe it with name lookups, layer checks and
 * raycasts. The file tests build geometry and racing lines straight from the track files with no
 * scene, and the data tests feed damaged descriptions to the parser. The length of the
 * WayPointsSpeedFactor table is the shared yardstick for how many waypoints a line must have. Each
 * scene test gets a fresh world, while the GameManager globals outlive it and have to be put back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/track/TrackData.h"
#include "content/track/TrackGeometry.h"
#include "content/track/TrackLapEstimate.h"
#include "content/track/TrackScene.h"
#include "core/GameManager.h"
#include "core/PhysicsLayers.h"
#include "core/SceneNames.h"
#include "engine/json/Json.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Scene.h"
#include "tests/support/HeadlessWorld.h"
#include "vehicle/WayPoints.h"
#include "vehicle/WayPointsSpeedFactor.h"

// Declared at global scope, outside the unnamed namespace below, so that the call in SetUp links
// to the external definition. Inside that namespace it would name a different function with no
// body.
void RegisterTrackContent();

using engine::GameObject;
using engine::Vec3;
using engine::Vector3;

namespace {

// One bad component is enough to fail the vector. isfinite rejects NaN as well as both infinities.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The order matters to callers that pass a bare index: 1 is the median line that the others are
// measured against, and 2 is the slow line used for the scene corner check.
const char* kLines[3] = {"WayPoints_Fast", "WayPoints_Median", "WayPoints_Slow"};

// Any non-zero direction selects the reversed set: (0, 1) gives "WayPoints_Fast_1" and (1, 0)
// gives "WayPoints_Median".
std::string LineName(int line, int direction) { return std::string(kLines[line]) + (direction ? "_1" : ""); }

// Strictly inside segment a -> b, as the race progress tests it.
bool InsideSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    // Both products are positive only between the two planes through a and b at right angles to
    // the segment; sideways distance is not limited. With a = (0,0,0) and b = (10,0,0), p =
    // (4,0,3) gives 40 and 60 and is inside, while p = b gives 0 for the second product and is
    // outside.
    return Vec3::Dot(b - a, p - a) > 0.0f && Vec3::Dot(p - b, a - b) > 0.0f;
}

// Collects direct children only. A missing root gives an empty list rather than a failure, and a
// loop over an empty list checks nothing, so callers test the root or the count as well.
std::vector<GameObject*> ChildrenOf(const std::string& root) {
    std::vector<GameObject*> out;
    if (GameObject* g = GameObject::Find(root))
        for (auto* c : g->transform().children()) out.push_back(&c->gameObject());
    return out;
}

// The track is an index into GameManager::trackName; the direction is 0 for forward and 1 for
// reversed.
struct TrackCase {
    int track;
    int direction;
};

class TrackScene : public ::testing::TestWithParam<TrackCase> {
protected:
    void SetUp() override {
        // Both globals go in before the load. The scene name identifies the track alone, so the
        // raced direction can reach the scene only through isReversalTrack.
        GameManager::trackNum = GetParam().track;
        GameManager::isReversalTrack = GetParam().direction;
        RegisterTrackContent();
        // A fatal failure here makes GoogleTest skip the test body, so the tests may assume that a
        // scene is loaded. TearDown still runs.
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(GameManager::trackName[GetParam().track]));
        world.Step(2);
    }
    // The flag is static and would otherwise carry a reversed race over into whatever test runs
    // next in the same process.
    void TearDown() override { GameManager::isReversalTrack = 0; }
    // As a fixture member the world is constructed before SetUp and destroyed after TearDown, so
    // the scene is loaded and probed within its lifetime.
    testsupport::HeadlessWorld world;
};

}  // namespace

TEST_P(TrackScene, LinesMatchTheSpeedFactorTableAndEachOther) {
    const auto [track, direction] = GetParam();
    // Speed factors are matched to waypoints by index, so all three lines need exactly as many
    // points as the table for this track and direction.
    const size_t expected = WayPointsSpeedFactor(track, direction).size();
    const WayPoints* lines[3] = {};
    for (int l = 0; l < 3; ++l) {
        GameObject* root = GameObject::Find(LineName(l, direction));
        ASSERT_NE(root, nullptr) << LineName(l, direction);
        lines[l] = root->GetComponent<WayPoints>();
        ASSERT_NE(lines[l], nullptr);
        EXPECT_EQ(lines[l]->GetWayPoints().size(), expected) << LineName(l, direction);
        EXPECT_EQ(lines[l]->GetWayPointsSqrDistance().size(), expected);
        EXPECT_EQ(root->transform().childCount(), static_cast<int>(expected)); // no stray or closing duplicate
        const auto& w = lines[l]->GetWayPoints();
        // The lines are closed loops whose last segment runs from the last point back to the
        // first. Repeating the first point at the end would leave a segment of no length there.
        EXPECT_GT(Vec3::Distance(w.front(), w.back()), 1.0f);
        for (float d : lines[l]->GetWayPointsSqrDistance()) EXPECT_TRUE(std::isfinite(d));
    }
    // Matching numbering: waypoint i of every line lies at the same place along the road.
    for (size_t i = 0; i < expected; ++i) {
        // The median line is the reference for the other two. With each of them within 7 m of it,
        // the fast and slow points of one index are less than 14 m apart.
        const Vector3& m = lines[1]->GetWayPoints()[i];
        EXPECT_LT(Vec3::Distance(lines[0]->GetWayPoints()[i], m), 7.0f) << i;
        EXPECT_LT(Vec3::Distance(lines[2]->GetWayPoints()[i], m), 7.0f) << i;
    }
}

TEST_P(TrackScene, EveryWaypointLiesOnTheRoad) {
    const int direction = GetParam().direction;
    const int roadMask = Layers::kGroundMask;
    for (int l = 0; l < 3; ++l) {
        const auto& points = GameObject::Find(LineName(l, direction))->GetComponent<WayPoints>()->GetWayPoints();
        for (size_t i = 0; i < points.size(); ++i) {
            ASSERT_TRUE(Finite(points[i]));
            engine::RaycastHit hit;
            // The ray starts 2 m above the waypoint so that a road surface slightly above the
            // point is still found. With a 10 m reach, a road more than 8 m below the waypoint
            // counts as missing.
            ASSERT_TRUE(engine::Physics::Raycast(points[i] + Vector3(0, 2, 0), Vec3::down, hit, 10.0f, roadMask))
                << LineName(l, direction) << " waypoint " << i;
            // The distance includes the 2 m lift, so 2.5 means that the waypoint floats 0.5 m
            // above the road. The tolerance admits heights from 0.3 m to 0.7 m.
            EXPECT_NEAR(hit.distance, 2.5f, 0.2f) << i;
        }
    }
    // Nothing else sits on the road's layer.
    int onGround = 0;
    // Compares with the layer number, not the mask used for the rays. Each match adds 1, and
    // switched-off objects are counted too, since AllObjects also returns those that Find passes
    // over.
    for (GameObject* g : GameObject::AllObjects()) onGround += g->layer() == Layers::kGround;
    EXPECT_EQ(onGround, 1);
}

TEST_P(TrackScene, GridPointsLieInsideSegmentZeroOfEveryLineInBothDirections) {
    for (int i = 1; i <= 6; ++i) {
        GameObject* spawn = GameObject::Find("RaceSpawn" + std::to_string(i));
        ASSERT_NE(spawn, nullptr) << i;
        const Vector3 p = spawn->transform().position();
        ASSERT_TRUE(Finite(p));
        // The lines of both directions are in the scene whichever one is raced, and the same six
        // grid points must suit them all.
        for (int d = 0; d < 2; ++d)
            for (int l = 0; l < 3; ++l) {
                const auto& w = GameObject::Find(LineName(l, d))->GetComponent<WayPoints>()->GetWayPoints();
                EXPECT_TRUE(InsideSegment(p, w[0], w[1])) << "RaceSpawn" << i << " on " << LineName(l, d);
            }
        engine::RaycastHit hit;
        EXPECT_TRUE(engine::Physics::Raycast(p + Vector3(0, 2, 0), Vec3::down, hit, 10.0f, Layers::kGroundMask));
    }
    // Pairs side by side, the first pair in front, all facing the forward lines' way.
    const auto& median = GameObject::Find("WayPoints_Median")->GetComponent<WayPoints>()->GetWayPoints();
    // The forward median line is used even when the reversed race is loaded, because the grid
    // faces the forward way in both.
    const Vector3 ahead = Vec3::Normalized(median[1] - median[0]);
    // Projects a grid point onto the forward direction, measured from the world origin. A single
    // value means nothing; only differences count. Points at 100 and 92 are rows 8 m apart and
    // pass the 5 m check below.
    auto along = [&](int i) { return Vec3::Dot(GameObject::Find("RaceSpawn" + std::to_string(i))->transform().position(), ahead); };
    EXPECT_NEAR(along(1), along(2), 0.5f);
    EXPECT_GT(along(1), along(3) + 5.0f);
    EXPECT_GT(along(3), along(5) + 5.0f);
    // The product of two unit vectors is the cosine of the angle between them, so 0.95 allows the
    // grid to be turned by about 18 degrees from the segment.
    EXPECT_GT(Vec3::Dot(GameObject::Find("RaceSpawn1")->transform().forward(), ahead), 0.95f);
}

TEST_P(TrackScene, PropsZonesGateAndCornersAreOnTheirLayers) {
    const int direction = GetParam().direction;
    struct Group {
        const char* root;
        int layer;
    } groups[] = {{"Coins", Layers::kCoins}, {"NitroCanisters", Layers::kNitro}};
    for (const auto& g : groups) {
        const auto props = ChildrenOf(g.root);
        EXPECT_GE(props.size(), 3u) << g.root;
        for (GameObject* p : props) {
            EXPECT_EQ(p->layer(), g.layer);
            auto* trigger = p->GetComponent<engine::Collider>();
            ASSERT_NE(trigger, nullptr);
            EXPECT_TRUE(trigger->isTrigger());
            EXPECT_TRUE(Finite(p->transform().position()));
        }
    }
    // The raced direction's switch zones act, the other's are off.
    ASSERT_NE(GameObject::Find(direction ? "SwitchZones_1" : "SwitchZones"), nullptr);
    // Find passes over switched-off objects, so a null result is how the inactive direction's
    // zones show up here.
    EXPECT_EQ(GameObject::Find(direction ? "SwitchZones" : "SwitchZones_1"), nullptr);
    int toFast = 0, toMedian = 0;
    for (GameObject* z : ChildrenOf(direction ? "SwitchZones_1" : "SwitchZones")) {
        toFast += z->layer() == Layers::kSwitchToFast;
        toMedian += z->layer() == Layers::kSwitchToMedian;
        ASSERT_NE(z->GetComponent<engine::Collider>(), nullptr);
        EXPECT_TRUE(z->GetComponent<engine::Collider>()->isTrigger());
    }
    EXPECT_GE(toFast, 1);
    // Every switch to the fast line needs a partner that leads back to the median. Only the totals
    // are compared, not the order along the road.
    EXPECT_EQ(toFast, toMedian);

    EXPECT_EQ(GameObject::Find("CheckPoint"), nullptr); // built switched off for the race to show
    int gates = 0;
    // Find cannot reach the switched-off gate, so the whole object list is searched. Name, layer
    // and collider must all match on one object, and exactly one may do so.
    for (GameObject* g : GameObject::AllObjects())
        if (g->name() == "CheckPoint" && g->layer() == Layers::kCheckPoint && g->GetComponent<engine::Collider>())
            ++gates;
    EXPECT_EQ(gates, 1);

    GameObject* tl = GameObject::FindWithTag("sceneCorner_TL");
    GameObject* br = GameObject::FindWithTag("sceneCorner_BR");
    ASSERT_NE(tl, nullptr);
    ASSERT_NE(br, nullptr);
    const Vector3 a = tl->transform().position(), b = br->transform().position();
    // The top-left corner has the smaller x and the larger z, the bottom-right the reverse. The
    // slow line of both directions has to lie strictly inside that rectangle; height is not
    // compared.
    for (int d = 0; d < 2; ++d)
        for (const auto& p : GameObject::Find(LineName(2, d))->GetComponent<WayPoints>()->GetWayPoints()) {
            EXPECT_GT(p.x, a.x);
            EXPECT_LT(p.x, b.x);
            EXPECT_LT(p.z, a.z);
            EXPECT_GT(p.z, b.z);
        }
}

TEST_P(TrackScene, EveryCoinCanCount) {
    // A second coin counts only once the car's progress value has moved 15 units since the last,
    // 7.5 m along a segment: coins any closer are worth one coin between them.
    const auto coins = ChildrenOf("Coins");
    ASSERT_GE(coins.size(), 2u);
    float nearest = 1.0e9f;
    // Compares each pair once. Starting the inner loop at i + 1 keeps a coin from being measured
    // against itself, which would make the nearest distance 0.
    for (size_t i = 0; i < coins.size(); ++i)
        for (size_t j = i + 1; j < coins.size(); ++j)
            nearest = std::min(nearest, Vec3::Magnitude(coins[i]->transform().position() - coins[j]->transform().position()));
    EXPECT_GT(nearest, 7.5f);
}

// The coins stand in gates across the road, so that a car picks up a coin a gate whatever its
// path: a car (1 m to its side) within 2 m of a coin's middle takes it, so the coins of a gate lie
// at most 4 m apart across the road and within 3 m of the drivable edges (the road is 14 m wide
// between its walls).
TEST_P(TrackScene, CoinsStandInGatesAcrossTheRoad) {
    const auto coins = ChildrenOf("Coins");
    ASSERT_FALSE(coins.empty());
    const auto& w = GameObject::Find(LineName(1, GetParam().direction))->GetComponent<WayPoints>()->GetWayPoints();
    // Where a coin stands: metres along the middle line and to its right.
    auto place = [&w](const Vector3& p) {
        // The large start value lets the first segment win, so a result is set for any line that
        // has points. `run` holds the length of the segments already passed.
        float best = 1e9f, across = 0.0f, along = 0.0f, run = 0.0f;
        for (size_t i = 0; i < w.size(); ++i) {
            // Heights are dropped so that slopes and the coins' height above the road do not
            // affect the measurement. The modulo closes the loop from the last waypoint to the
            // first.
            const Vector3 a(w[i].x, 0, w[i].z), b(w[(i + 1) % w.size()].x, 0, w[(i + 1) % w.size()].z), q(p.x, 0, p.z);
            const float len = Vec3::Distance(a, b);
            // Gives the nearest point as a fraction of the segment, clamped to its ends. The lower
            // bound on the divisor keeps a segment of no length from dividing 0 by 0; it then
            // yields t = 0.
            const float t = std::clamp(Vec3::Dot(q - a, b - a) / std::max(len * len, 1e-6f), 0.0f, 1.0f);
            const Vector3 foot = a + (b - a) * t;
            if (Vec3::Distance(q, foot) < best) {
                best = Vec3::Distance(q, foot);
                const Vector3 d = b - a;
                // The sign comes from the cross product in plan view. For a segment from (0,0,0)
                // to (0,0,10) and a coin at (2,0,5), t is 0.5, the foot is (0,0,5) and the product
                // is 2 * 10 = 20, so across is +2 and along is run + 5.
                across = ((q - foot).x * d.z - (q - foot).z * d.x) > 0.0f ? best : -best;  // right of the line: +
                along = run + t * len;
            }
            run += len;
        }
        return std::pair{along, across};
    };
    std::vector<std::vector<std::pair<float, float>>> gates;
    for (GameObject* c : coins) {
        const auto at = place(c->transform().position());
        // Each coin is compared with the one before it, so the coins must be listed gate by gate.
        // A gate is staggered rather than straight: coins 4 m apart across a flat, straight road
        // must be over 6.3 m apart along it to keep the 7.5 m spacing of EveryCoinCanCount. Coins
        // at 100, 106.5, 113 and 180 therefore make one gate of three and start a second.
        if (gates.empty() || std::fabs(at.first - gates.back().back().first) > 15.0f) gates.emplace_back();
        gates.back().push_back(at);
    }
    for (size_t g = 0; g < gates.size(); ++g) {
        auto gate = gates[g];
        // Sorts a copy from left to right, so the ends are the outermost coins and neighbours in
        // the list are neighbours across the road. Reaching past 3 m on both sides in steps of at
        // most 4 m takes at least three coins.
        std::sort(gate.begin(), gate.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        EXPECT_LT(gate.front().second, -3.0f) << "gate " << g << " leaves the left of the road open";
        EXPECT_GT(gate.back().second, 3.0f) << "gate " << g << " leaves the right of the road open";
        for (size_t k = 1; k < gate.size(); ++k) EXPECT_LE(gate[k].second - gate[k - 1].second, 4.0f) << "gate " << g;
    }
}

TEST_P(TrackScene, WallsStandBesideTheRoad) {
    // From each median waypoint the walls are found to both sides, as the survival gate centring needs.
    const int direction = GetParam().direction;
    const auto& w = GameObject::Find(LineName(1, direction))->GetComponent<WayPoints>()->GetWayPoints();
    for (size_t i = 0; i < w.size(); i += 5) {
        const Vector3 ahead = Vec3::Normalized(w[(i + 1) % w.size()] - w[i]);
        // Up crossed with the heading points right. The heading is flattened first so that the ray
        // stays level on a slope instead of passing over the wall or into the road.
        const Vector3 right = Vec3::Normalized(Vec3::Cross(Vec3::up, Vector3(ahead.x, 0, ahead.z)));
        for (float s : {1.0f, -1.0f})
            EXPECT_TRUE(engine::Physics::Raycast(w[i], right * s, 100.0f, Layers::kWallMask)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(AllTracks, TrackScene,
                         ::testing::Values(TrackCase{0, 0}, TrackCase{0, 1}, TrackCase{1, 0}, TrackCase{1, 1},
                                           TrackCase{2, 0}, TrackCase{2, 1}, TrackCase{3, 0}, TrackCase{3, 1},
                                           TrackCase{4, 0}, TrackCase{4, 1}),
                         [](const auto& info) {
                             // The suffix keeps the two directions of a track apart, as GoogleTest
                             // needs a unique name for each parameter.
                             return GameManager::trackName[info.param.track] + (info.param.direction ? "Reversed" : "Forward");
                         });

// ---- the track files on their own ----

TEST(TrackFiles, LapsWithTheStartingCarSuitTheCareerTimes) {
    // Best-grade time-trial times the starting car should come close to (seconds).
    const float target[5] = {60.0f, 52.0f, 45.0f, 68.0f, 50.0f};
    // Row 0 is the starting car, taken at its stock top speed with no upgrades.
    const float top = GameManager::carPerformanceParameter[0][GameManager::ROW_TOP_SPEED];
    for (int t = 0; t < 5; ++t) {
        const TrackData data = LoadTrackData(t, GameManager::trackName[t]);
        ASSERT_FALSE(data.coins.empty()) << "fallback used for " << GameManager::trackName[t];
        const TrackGeometry g(data);
        for (int d = 0; d < 2; ++d) {
            std::vector<std::string> problems;
            const TrackLines lines = BuildTrackLines(g, data, d, problems);
            // The streamed message is evaluated only when the check fails, so front() is never
            // called on an empty list.
            EXPECT_TRUE(problems.empty()) << problems.front();
            const float lap = EstimateLapSeconds(lines.median, WayPointsSpeedFactor(t, d), top);
            // The tolerance scales with the target: 60 s accepts about 52.8 to 67.2 s, and 45 s
            // about 39.6 to 50.4 s.
            EXPECT_NEAR(lap, target[t], target[t] * 0.12f) << GameManager::trackName[t] << " direction " << d;
        }
    }
}

TEST(TrackFiles, ShippedFilesReadWithoutProblems) {
    const std::string dir = TrackDataDirectory();
    for (int t = 0; t < 5; ++t) {
        // Reads and parses the file step by step instead of through LoadTrackData, whose fallback
        // would hide a broken file.
        std::ifstream in(dir + "/" + GameManager::trackName[t] + ".json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto json = engine::ParseJson(text);
        ASSERT_TRUE(json.has_value()) << GameManager::trackName[t];
        // Index 0 is the forward count and index 1 the reversed one, the order in which the parser
        // takes them.
        const int expected[2] = {static_cast<int>(WayPointsSpeedFactor(t, 0).size()),
                                 static_cast<int>(WayPointsSpeedFactor(t, 1).size())};
        std::vector<std::string> problems;
        auto data = ParseTrackData(*json, expected, problems);
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(data->name, GameManager::trackName[t]);
        EXPECT_TRUE(problems.empty()) << problems.front();
        const TrackGeometry g(*data);
        EXPECT_GT(g.MinimumRadius(), data->roadWidth); // no edge folds back on itself
    }
}

TEST(TrackFiles, TrackThirdFastLineDiffersOnlyWhereItsTableIsPatched) {
    // The race copies fast-line entries 26..32 (forward) and 19..25 (reversed) into a fast car's table.
    const TrackData data = LoadTrackData(2, Scenes::kTracks[2]);
    const TrackGeometry g(data);
    // First and last table entry of the copied stretch for each direction, both inclusive.
    const int patched[2][2] = {{26, 32}, {19, 25}};
    for (int d = 0; d < 2; ++d) {
        std::vector<std::string> problems;
        const TrackLines lines = BuildTrackLines(g, data, d, problems);
        const auto fast = WayPoints::SqrDistanceTable(lines.fast);
        const auto median = WayPoints::SqrDistanceTable(lines.median);
        // The check begins at the last patched entry itself, so beyond the stretch a fast car's
        // own table and the patched median table agree.
        for (size_t i = patched[d][1]; i < fast.size(); ++i) EXPECT_FLOAT_EQ(fast[i], median[i]) << d << "/" << i;
        // Entry 26 must differ although waypoint 26 is still the same point on both lines, as
        // checked below. The entry therefore has to depend on a later waypoint: the lines part
        // just after the first patched index.
        EXPECT_NE(fast[patched[d][0]], median[patched[d][0]]) << d;
        // Before the stretch the fast line is the median line.
        for (int i = 0; i <= patched[d][0]; ++i) EXPECT_EQ(lines.fast[i], lines.median[i]) << d << "/" << i;
    }
}

// ---- broken data is reported where it is read ----

namespace {

// A description that parses without problems, on which the broken cases below build. If it had a
// fault of its own, their reports could no longer be traced to the damage done.
engine::Json SmallTrack() {
    engine::Json j = engine::Json::object();
    j["name"] = "TrackTest";
    j["grid"] = {{"at", 40}, {"rowSpacing", 8}, {"sideOffset", 3}};
    j["forward"] = {{"waypoints", 20}};
    j["reversed"] = {{"waypoints", 20}};
    j["centerLine"] = engine::Json::array();
    for (int i = 0; i < 12; ++i) {
        // Twelve points, 30 degrees apart, on a circle of radius 200 m: i = 0 gives (0, 0, 200)
        // and i = 3 gives x = 200 with z at about 0. The first point is not repeated at the end.
        const float a = 2.0f * engine::Mathf::PI * static_cast<float>(i) / 12.0f;
        j["centerLine"].push_back({200.0f * std::sin(a), 0.0f, 200.0f * std::cos(a)});
    }
    return j;
}

// A case-sensitive substring search over all the reports, so a case passes whichever position its
// problem is listed in.
bool Mentions(const std::vector<std::string>& problems, const std::string& word) {
    for (const auto& p : problems)
        if (p.find(word) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(TrackData, ValidDescriptionHasNoProblems) {
    const int expected[2] = {20, 20};
    std::vector<std::string> problems;
    auto data = ParseTrackData(SmallTrack(), expected, problems);
    ASSERT_TRUE(data.has_value());
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(data->centerLine.size(), 12u);
}

TEST(TrackData, BrokenDescriptionsAreReported) {
    const int expected[2] = {20, 20};
    struct Case {
        const char* what;
        // The lambdas capture nothing and so convert to plain function pointers, which keeps the
        // table a simple aggregate.
        void (*breakIt)(engine::Json&);
        // True where the parser reports the problem but still returns data; false where it returns
        // nothing, as with a missing name or too few points.
        bool usable;
        const char* mentions;
    } cases[] = {
        {"missing name", [](engine::Json& j) { j.erase("name"); }, false, "name"},
        {"non-finite point", [](engine::Json& j) { j["centerLine"][3][0] = std::nan(""); }, true, "centerLine[3]"},
        {"infinite width", [](engine::Json& j) { j["roadWidth"] = INFINITY; }, true, "roadWidth"},
        {"line shorter than its table", [](engine::Json& j) { j["forward"]["waypoints"] = 19; }, true, "speed-factor"},
        {"line longer than its table", [](engine::Json& j) { j["reversed"]["waypoints"] = 25; }, true, "speed-factor"},
        {"too few points", [](engine::Json& j) { j["centerLine"] = engine::Json::array({j["centerLine"][0], j["centerLine"][1]}); }, false, "at least 4"},
        {"repeated point", [](engine::Json& j) { j["centerLine"][5] = j["centerLine"][4]; }, true, "repeats"},
        {"section out of range", [](engine::Json& j) { j["forward"]["fastSections"] = {{{"from", 15}, {"to", 30}}}; },
         true, "fastSections"},
        {"anchor behind the grid", [](engine::Json& j) { j["forward"]["anchors"] = {{{"waypoint", 1}, {"at", 5}}}; },
         true, "anchors"},
        {"coin row of NaN", [](engine::Json& j) { j["coins"] = {{{"at", std::nan("")}}}; }, true, "coins[0]"},
    };
    for (const auto& c : cases) {
        // Each case damages its own fresh description, so faults do not pile up from one case to
        // the next.
        engine::Json j = SmallTrack();
        c.breakIt(j);
        std::vector<std::string> problems;
        auto data = ParseTrackData(j, expected, problems);
        EXPECT_EQ(data.has_value(), c.usable) << c.what;
        EXPECT_TRUE(Mentions(problems, c.mentions)) << c.what << ": " << (problems.empty() ? "no report" : problems.front());
        if (data) {
            EXPECT_EQ(data->directions[0].waypoints, 20) << c.what; // the table's count wins
            EXPECT_EQ(data->directions[1].waypoints, 20) << c.what;
            // The non-finite case puts a NaN into point 3, and it must not survive into the data
            // that is returned.
            for (const auto& cp : data->centerLine) EXPECT_TRUE(Finite(cp.position)) << c.what;
        }
    }
}

TEST(TrackData, UnreadableFileFallsBackToAnOvalThatStillRaces) {
    testsupport::HeadlessWorld w;
    const auto dir = std::filesystem::temp_directory_path() / "torvane_track_test";
    std::filesystem::create_directories(dir);
    const auto path = dir / "Broken.json";
    // The stream is a temporary destroyed at the end of this statement, so the text is flushed and
    // the file closed before it is opened for reading. The bare NaN is not valid JSON, so parsing
    // has to fail as a whole.
    std::ofstream(path) << R"({"name": "TrackOne", "centerLine": [[0, NaN, 0]]})";
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(engine::ParseJson(text).has_value());
    std::filesystem::remove_all(dir);

    // The builder given the stand-in still makes complete lines that match the table.
    engine::SceneManager::Register("FallbackTrack", [] { BuildTrackScene(1, FallbackTrackData(1, Scenes::kTracks[1])); });
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("FallbackTrack"));
    for (int d = 0; d < 2; ++d)
        for (int l = 0; l < 3; ++l)
            EXPECT_EQ(GameObject::Find(LineName(l, d))->GetComponent<WayPoints>()->GetWayPointsCount(), 52);
    // The sixth grid point is the last one, so finding it stands for the whole grid.
    EXPECT_NE(GameObject::Find("RaceSpawn6"), nullptr);
}

TEST(TrackData, DirectoryIsFound) {
    const std::string dir = TrackDataDirectory();
    ASSERT_FALSE(dir.empty());
    for (const auto& name : GameManager::trackName) EXPECT_TRUE(std::filesystem::exists(dir + "/" + name + ".json")) << name;
}
