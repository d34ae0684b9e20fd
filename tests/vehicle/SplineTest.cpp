/*
 * Checks the spline from bare numbers up to scene objects: NewCatmullRom on plain positions and on
 * transform references, then MySplinePathWaypoints and SplinePath, whose points are looked at once
 * LoadSceneNow has returned. The counts rest on one rule: a segment gives its start node plus its
 * slices, and one closing point ends the path. Four nodes with 5 slices thus give 4 * 6 + 1 = 25
 * points closed and 3 * 6 + 1 = 19 open.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/runtime/Scene.h"
#include "tests/support/HeadlessWorld.h"
#include "vehicle/MySplinePathWaypoints.h"
#include "vehicle/SplineCalculation.h"
#include "vehicle/SplinePath.h"

using engine::GameObject;
using engine::Vector3;

namespace {

const std::vector<Vector3> kSquare{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST(SplineCalculation, PointCountsByNodesSlicesAndLoop) {
    // Two looped nodes are two segments, there and back, so 0 slices give 2 * 1 + 1 = 3 points. A
    // negative slice count acts as 0: -3 with four nodes gives 4 * 1 + 1 = 5. A single node gives
    // no points, looped or not.
    struct Case {
        int nodes;
        int slices;
        bool loop;
        size_t points;
    } cases[] = {
        {0, 5, true, 0}, {1, 5, true, 0}, {1, 5, false, 0}, {4, 5, true, 25},
        {4, 5, false, 19}, {2, 0, true, 3}, {3, 2, false, 7}, {4, -3, true, 5},
    };
    for (const auto& c : cases) {
        std::vector<Vector3> nodes(kSquare.begin(), kSquare.begin() + std::min<size_t>(c.nodes, 4));
        if (c.nodes > 4) continue;
        EXPECT_EQ(SplineCalculation::NewCatmullRom(nodes, c.slices, c.loop).size(), c.points)
            << c.nodes << " nodes, " << c.slices << " slices, loop " << c.loop;
    }
}

TEST(SplineCalculation, ClosedPathEndsOnTheFirstNodeAndPassesEveryNode) {
    const auto points = SplineCalculation::NewCatmullRom(kSquare, 5, true);
    ASSERT_EQ(points.size(), 25u);
    ExpectNear(points.front(), kSquare[0]);
    ExpectNear(points.back(), kSquare[0]);
    // A step of 6 is one node plus its 5 slices, so the nodes sit at 0, 6, 12 and 18; index 24
    // repeats the first.
    for (int i = 0; i < 4; ++i) ExpectNear(points[i * 6], kSquare[i]);
}

TEST(SplineCalculation, OpenPathEndsOnTheLastNode) {
    const auto points = SplineCalculation::NewCatmullRom(kSquare, 5, false);
    ASSERT_EQ(points.size(), 19u);
    ExpectNear(points.back(), kSquare[3]);
    ExpectNear(points[6], kSquare[1]);
}

TEST(SplineCalculation, CatmullRomPassesThroughItsEndsAndSurvivesZeroDuration) {
    const Vector3 p(-5, 0, 0), a(0, 0, 0), b(4, 2, 0), n(9, 0, 3);
    ExpectNear(SplineCalculation::CatmullRom(p, a, b, n, 0.0f, 6.0f), a);
    ExpectNear(SplineCalculation::CatmullRom(p, a, b, n, 6.0f, 6.0f), b);
    // Halfway the uniform spline weighs the four points -1/16, 9/16, 9/16, -1/16.
    ExpectNear(SplineCalculation::CatmullRom(p, a, b, n, 3.0f, 6.0f), (p * -1.0f + a * 9.0f + b * 9.0f + n * -1.0f) / 16.0f);
    // With a duration of 0 the ratio 3 / 0 has no meaning, so the start point is expected instead
    // of an infinite or NaN position.
    ExpectNear(SplineCalculation::CatmullRom(p, a, b, n, 3.0f, 0.0f), a);
}

TEST(SplineCalculation, DestroyedNodeGivesAnEmptySpline) {
    testsupport::HeadlessWorld w;
    std::vector<engine::Ref<engine::Transform>> nodes;
    for (const auto& p : kSquare) {
        auto& g = GameObject::Create("n");
        g.transform().SetPosition(p);
        nodes.emplace_back(&g.transform());
    }
    EXPECT_EQ(SplineCalculation::NewCatmullRom(nodes, 5, true).size(), 25u);
    // The reference in the list outlives its transform. One dead node empties the whole result; a
    // closed path through the other three would have 19 points and cut the corner.
    engine::DestroyImmediate(&nodes[2]->gameObject());
    EXPECT_TRUE(SplineCalculation::NewCatmullRom(nodes, 5, true).empty());
}

namespace {

// A folder "WayPoints" of control points, then the spline behaviour, built as one scene.
void BuildFolder(const std::vector<Vector3>& controls, bool loop) {
    engine::SceneManager::Register("SplineFixture", [controls, loop] {
        auto& folder = GameObject::Create("WayPoints");
        for (size_t i = 0; i < controls.size(); ++i)
            GameObject::Create("WayPoint_" + std::to_string(i), &folder).transform().SetPosition(controls[i]);
        // loop is assigned after AddComponent returns, so the component has to build its points
        // later than that; the closed and open tests between them would notice an earlier build.
        GameObject::Create("Spline").AddComponent<MySplinePathWaypoints>().loop = loop;
    });
    engine::SceneManager::LoadSceneNow("SplineFixture");
}

}  // namespace

TEST(MySplinePathWaypoints, ReplacesControlPointsByDenseNamedPoints) {
    testsupport::HeadlessWorld w;
    BuildFolder(kSquare, true);
    GameObject* folder = GameObject::Find("WayPoints");
    ASSERT_NE(folder, nullptr);
    // The controls stay as children under an _original name, which frees WayPoint_0 onwards for
    // the dense points.
    EXPECT_EQ(folder->transform().childCount(), 4 + 25);
    for (int i = 0; i < 25; ++i) EXPECT_NE(GameObject::Find("/WayPoints/WayPoint_" + std::to_string(i)), nullptr) << i;
    EXPECT_EQ(GameObject::Find("/WayPoints/WayPoint_25"), nullptr);
    for (int i = 0; i < 4; ++i) {
        GameObject* original = GameObject::Find("/WayPoints/WayPoint_" + std::to_string(i) + "_original");
        ASSERT_NE(original, nullptr) << i;
        ExpectNear(original->transform().position(), kSquare[i]);
    }
    ExpectNear(GameObject::Find("/WayPoints/WayPoint_24")->transform().position(), kSquare[0]);
    ExpectNear(GameObject::Find("/WayPoints/WayPoint_6")->transform().position(), kSquare[1]);
}

TEST(MySplinePathWaypoints, OneControlPointIsOnlyRenamed) {
    testsupport::HeadlessWorld w;
    BuildFolder({Vector3(3, 0, 3)}, true);
    GameObject* folder = GameObject::Find("WayPoints");
    ASSERT_NE(folder, nullptr);
    // One node makes no segment, so nothing takes over the name WayPoint_0.
    EXPECT_EQ(folder->transform().childCount(), 1);
    EXPECT_NE(GameObject::Find("/WayPoints/WayPoint_0_original"), nullptr);
    EXPECT_EQ(GameObject::Find("/WayPoints/WayPoint_0"), nullptr);
}

TEST(MySplinePathWaypoints, OpenPathOfFourGivesNineteen) {
    testsupport::HeadlessWorld w;
    BuildFolder(kSquare, false);
    EXPECT_EQ(GameObject::Find("WayPoints")->transform().childCount(), 4 + 19);
    ExpectNear(GameObject::Find("/WayPoints/WayPoint_18")->transform().position(), kSquare[3]);
}

TEST(SplinePath, BuildsItsSequenceAtCreation) {
    testsupport::HeadlessWorld w;
    engine::SceneManager::Register("SplinePathFixture", [] {
        auto& holder = GameObject::Create("Guide");
        // The nodes are filled in after the component is attached, so the sequence can't be built
        // inside AddComponent.
        auto& path = holder.AddComponent<SplinePath>();
        for (const auto& p : kSquare) {
            auto& node = GameObject::Create("Node", &holder);
            node.transform().SetPosition(p);
            path.path.emplace_back(&node.transform());
        }
    });
    engine::SceneManager::LoadSceneNow("SplinePathFixture");
    auto* path = GameObject::Find("Guide")->GetComponent<SplinePath>();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->sequence.size(), 25u);
    path->loop = false;
    // A refill replaces the old sequence; appending would leave 25 + 19 = 44 points.
    path->FillSequence();
    EXPECT_EQ(path->sequence.size(), 19u);
}
