// Boxes on triangle meshes: the features a box can catch on, and how boxes rest, slide and stop
// on meshes in a real Bullet world.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/BoxMeshCollision.h"
#include "engine/physics/Physics.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/PhysicsFixture.h"

using namespace engine;
using namespace physicsfixture;

namespace {

constexpr std::uint8_t kEdge0 = 1, kEdge1 = 2, kEdge2 = 4, kCorners = 8 | 16 | 32;

PhysicMaterial Slick() {
    PhysicMaterial m;
    m.dynamicFriction = m.staticFriction = 0.0f;
    m.frictionCombine = PhysicMaterialCombine::Minimum;
    return m;
}

MeshCollider& Mesh(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, int layer = 8) {
    GameObject& g = GameObject::Create("Mesh");
    g.SetLayer(layer);
    auto& mesh = g.AddComponent<MeshCollider>();
    mesh.SetMesh(vertices, triangles);
    return mesh;
}

// Two quads of a strip, z from -l to l, folded along z = 0 by `rise` at the far end.
struct Fold {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    Fold(float l, float rise) {
        vertices = {{-5, 0, -l}, {5, 0, -l}, {-5, 0, 0}, {5, 0, 0}, {-5, rise, l}, {5, rise, l}};
        triangles = {0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5};
    }
};

}  // namespace

TEST(BoxMeshFeatures, FlatInnerEdgesAreNotFeaturesFoldsAndBordersAre) {
    struct Case {
        const char* name;
        float rise;
        std::vector<std::uint8_t> expected;
    };
    // Triangle edges: 0 is corner 0 -> 1, 1 is 1 -> 2, 2 is 2 -> 0.
    const std::vector<Case> cases = {
        // Flat: only the outline counts; the diagonals and the middle line are flat inner edges.
        {"flat", 0.0f, {kEdge0 | kEdge2 | kCorners, kEdge2 | kCorners, kEdge0 | kCorners, kEdge1 | kEdge2 | kCorners}},
        // Folded by about 6 degrees: the middle line (2-3) is a feature too.
        {"folded", 0.5f, {kEdge0 | kEdge2 | kCorners, kEdge1 | kEdge2 | kCorners, kEdge0 | kEdge2 | kCorners,
                          kEdge1 | kEdge2 | kCorners}},
        // Folded by a tenth of a degree: flat enough.
        {"barely folded", 0.008f, {kEdge0 | kEdge2 | kCorners, kEdge2 | kCorners, kEdge0 | kCorners, kEdge1 | kEdge2 | kCorners}},
    };
    for (const Case& c : cases) {
        const Fold fold(4.5f, c.rise);
        EXPECT_EQ(FindMeshFeatures(fold.vertices, fold.triangles), c.expected) << c.name;
    }
}

TEST(BoxMeshFeatures, CornersAtTheSamePlaceAreOneVertexAndWindingDoesNotMatter) {
    // The flat strip again, every triangle with its own corners, the second quad wound the other way.
    const Fold fold(4.5f, 0.0f);
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    const std::vector<int> order = {0, 2, 1, 1, 2, 3, 2, 3, 4, 3, 5, 4};
    for (int i : order) {
        triangles.push_back(static_cast<int>(vertices.size()));
        vertices.push_back(fold.vertices[static_cast<size_t>(i)]);
    }
    const auto features = FindMeshFeatures(vertices, triangles);
    ASSERT_EQ(features.size(), 4u);
    // Only the outline: the middle line, walked the same way by the two differently wound
    // neighbours, is still a flat inner edge.
    EXPECT_EQ(features[0] & 7, kEdge0 | kEdge2);
    EXPECT_EQ(features[1] & 7, kEdge2);
    EXPECT_EQ(features[2] & 7, kEdge2);
    EXPECT_EQ(features[3] & 7, kEdge0 | kEdge1);
}

TEST(BoxMeshFeatures, BadTrianglesAreAllFeatures) {
    const auto features = FindMeshFeatures({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7});
    EXPECT_EQ(features, std::vector<std::uint8_t>{0x3F});
}

// Whichever of the two Bullet sees first, a box comes to rest on the mesh at its half height,
// level, and stays there.
TEST(BoxMeshContact, ABoxRestsLevelOnAMeshWhicheverWasMadeFirst) {
    for (bool meshFirst : {true, false}) {
        testsupport::HeadlessWorld w;
        GameObject* box = nullptr;
        if (!meshFirst) box = &Box("Box", {1.3f, 1.5f, -0.7f}, 10.0f, {1.8f, 1.2f, 4.2f});
        const Fold flat(4.5f, 0.0f);
        Mesh(flat.vertices, flat.triangles);
        if (meshFirst) box = &Box("Box", {1.3f, 1.5f, -0.7f}, 10.0f, {1.8f, 1.2f, 4.2f});
        w.StepSeconds(1.5);
        float low = 10.0f, high = -10.0f;
        for (int i = 0; i < 60; ++i) {
            w.Step(1);
            low = std::min(low, box->transform().position().y);
            high = std::max(high, box->transform().position().y);
        }
        EXPECT_NEAR(low, 0.6f, 0.02f) << (meshFirst ? "mesh first" : "box first");
        EXPECT_NEAR(high, 0.6f, 0.02f) << (meshFirst ? "mesh first" : "box first");
        EXPECT_LT(Vec3::Angle(box->transform().up(), Vector3(0, 1, 0)), 1.0f);
        EXPECT_LT(Vec3::Magnitude(box->GetComponent<Rigidbody>()->velocity()), 0.05f);
    }
}

// A frictionless sled over a long strip of small triangles neither catches on their edges nor
// loses speed to them.
TEST(BoxMeshContact, ASlickBoxKeepsItsSpeedOverManyInnerEdges) {
    testsupport::HeadlessWorld w;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    for (int i = 0; i <= 100; ++i) {
        const float z = -150.0f + 3.0f * static_cast<float>(i);
        vertices.push_back({-5.0f, 0.0f, z});
        vertices.push_back({0.5f, 0.0f, z});  // a seam along the strip, under the sled
        vertices.push_back({5.0f, 0.0f, z});
    }
    for (int i = 0; i < 100; ++i)
        for (int k = 0; k < 2; ++k) {
            const int a = 3 * i + k;
            triangles.insert(triangles.end(), {a, a + 3, a + 1, a + 1, a + 3, a + 4});
        }
    Mesh(vertices, triangles);
    GameObject& box = Box("Sled", {0.0f, 0.6f, -140.0f}, 1000.0f, {1.8f, 1.2f, 4.2f});
    box.GetComponent<BoxCollider>()->SetMaterial(Slick());
    w.Step(10);
    auto& body = *box.GetComponent<Rigidbody>();
    body.SetVelocity({0.0f, 0.0f, 40.0f});
    for (int i = 0; i < 600 && box.transform().position().z < 100.0f; ++i) w.Step(1);
    EXPECT_GE(box.transform().position().z, 100.0f);
    EXPECT_GT(body.velocity().z, 39.5f) << "no speed lost to the inner edges";
    EXPECT_LT(std::abs(body.velocity().y), 0.1f);
    EXPECT_NEAR(box.transform().position().y, 0.6f, 0.02f);
}

// Over a crest (a folded strip) the box is carried by the fold line itself, not only by its
// corners, so it never sinks into the road; then it follows the slope down.
TEST(BoxMeshContact, ABoxCrossingACrestStaysOnTheSurface) {
    testsupport::HeadlessWorld w;
    // Up 10 degrees, then down 10 degrees.
    const float s = std::tan(10.0f * Mathf::Deg2Rad) * 20.0f;
    Mesh({{-5, 0, -40}, {5, 0, -40}, {-5, s, -20}, {5, s, -20}, {-5, 0, 0}, {5, 0, 0}, {-5, 0, 40}, {5, 0, 40}},
         {0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5, 4, 6, 5, 5, 6, 7});
    GameObject& box = Box("Sled", {0.0f, s * 0.25f + 0.61f, -35.0f}, 1000.0f, {1.8f, 1.2f, 4.2f});
    box.transform().SetRotation(Quat::Euler(-10.0f, 0.0f, 0.0f));  // nose up the slope
    box.GetComponent<BoxCollider>()->SetMaterial(Slick());
    w.Step(20);
    auto& body = *box.GetComponent<Rigidbody>();
    body.SetVelocity(Vector3(0.0f, std::sin(10.0f * Mathf::Deg2Rad), std::cos(10.0f * Mathf::Deg2Rad)) * 12.0f);
    float deepest = 0.0f;
    for (int i = 0; i < 600 && box.transform().position().z < 0.0f; ++i) {
        w.Step(1);
        // The box's lowest point against the surface under its centre.
        const Vector3 c = box.transform().position();
        RaycastHit hit;
        if (!Physics::Raycast(c, Vector3(0, -1, 0), hit, 5.0f, 1 << 8)) continue;
        const float bottom = Vec3::Dot(c - hit.point, hit.normal) - 0.6f;
        deepest = std::min(deepest, bottom);
    }
    EXPECT_GE(box.transform().position().z, 0.0f) << "it went over the top";
    EXPECT_GT(deepest, -0.08f) << "the crest held the box up";
}

// A box whose centre is over a ledge rests on the ledge's border: the border edge carries it.
TEST(BoxMeshContact, ABoxOverTheBorderOfAMeshRestsOnIt) {
    testsupport::HeadlessWorld w;
    Mesh({{-5, 0, -5}, {5, 0, -5}, {-5, 0, 0}, {5, 0, 0}}, {0, 2, 1, 1, 2, 3});
    GameObject& box = Box("Box", {0.0f, 0.62f, -0.8f}, 100.0f, {1.8f, 1.2f, 4.2f});  // 1.3 m overhang
    w.StepSeconds(2.0);
    EXPECT_NEAR(box.transform().position().y, 0.6f, 0.03f);
    EXPECT_LT(Vec3::Angle(box.transform().forward(), Vector3(0, 0, 1)), 2.0f) << "it did not tip over the edge";
}

// A slick box driven sideways into the outer corner of a wall (two faces meeting at a vertical
// edge that points at it) is stopped by that edge and stays on its side.
TEST(BoxMeshContact, AWallCornerPointingAtABoxStopsIt) {
    testsupport::HeadlessWorld w;
    const Fold ground(30.0f, 0.0f);
    Mesh(ground.vertices, ground.triangles);
    // The corner at x = 2, z = 0; the faces run back to x = 4 at z = -6 and z = 6.
    Mesh({{4, -0.3f, -6}, {4, 3, -6}, {2, 3, 0}, {2, -0.3f, 0}, {4, 3, 6}, {4, -0.3f, 6}},
         {0, 1, 2, 0, 2, 3, 3, 2, 4, 3, 4, 5}, 9);
    GameObject& box = Box("Sled", {-2.0f, 0.6f, 0.0f}, 1000.0f, {1.8f, 1.2f, 4.2f});
    box.GetComponent<BoxCollider>()->SetMaterial(Slick());
    w.Step(5);
    box.GetComponent<Rigidbody>()->SetVelocity({12.0f, 0.0f, 0.0f});
    float furthest = -10.0f;
    for (int i = 0; i < 120; ++i) {
        w.Step(1);
        furthest = std::max(furthest, box.transform().position().x);
    }
    EXPECT_LT(furthest, 2.0f - 0.9f + 0.1f) << "the box's side never went far past the corner";
    EXPECT_LT(box.transform().position().x, 1.2f);
}
