#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Camera.h"
#include "tests/support/DrawnView.h"
#include "tests/support/HeadlessWorld.h"
#include "vehicle/Skidmarks.h"

namespace {

using namespace engine;

const Vector3 kUp{0.0f, 1.0f, 0.0f};

struct SkidFixture : ::testing::Test {
    testsupport::HeadlessWorld world;
    testsupport::WatchDrawn drawn;  // frames are looked at, so the mesh is built after each
    Skidmarks* marks = nullptr;

    void SetUp() override {
        GameObject& g = GameObject::Create("Skidmarks");
        g.AddComponent<MeshRenderer>();
        marks = &g.AddComponent<Skidmarks>();
    }
    // A strip of `count` marks 1 m apart along z from `z0`, continuing `last`; the last number.
    int Strip(int count, float z0, int last = -1, float intensity = 0.8f) {
        for (int i = 0; i < count; ++i) last = marks->AddSkidMark(Vector3(0.0f, 0.0f, z0 + i), kUp, intensity, last);
        return last;
    }
    // The quads of the mesh that are not collapsed to a point.
    std::vector<std::array<Vector3, 4>> DrawnQuads() const {
        std::vector<std::array<Vector3, 4>> out;
        const auto tris = marks->mesh->triangles();
        const auto& v = marks->mesh->vertices();
        for (std::size_t t = 0; t + 5 < tris.size(); t += 6) {
            if (tris[t] == tris[t + 1] && tris[t + 1] == tris[t + 2]) continue;
            const int b = tris[t];
            out.push_back({v[b], v[b + 1], v[b + 2], v[b + 3]});
        }
        return out;
    }
};

TEST_F(SkidFixture, IntensityMustExceedOneHundredth) {
    EXPECT_EQ(marks->AddSkidMark(Vector3(0.0f), kUp, 0.01f, -1), -1);
    EXPECT_EQ(marks->AddSkidMark(Vector3(0.0f), kUp, 0.0f, -1), -1);
    EXPECT_EQ(marks->numMarks, 0);
    EXPECT_EQ(marks->AddSkidMark(Vector3(0.0f), kUp, 0.011f, -1), 0);
    EXPECT_EQ(marks->AddSkidMark(Vector3(0.0f, 0.0f, 1.0f), kUp, 3.0f, 0), 1);
    EXPECT_FLOAT_EQ(marks->skidmarks[1].intensity, 1.0f);
}

TEST_F(SkidFixture, AStripIsDrawnAfterTheFrameAsOneQuadPerJoin) {
    Strip(5, 0.0f);
    EXPECT_TRUE(marks->updated);
    world.Step();
    EXPECT_FALSE(marks->updated);
    // The whole buffers are handed over every time.
    EXPECT_EQ(marks->mesh->vertexCount(), Skidmarks::MAX_SKID * 4);
    EXPECT_EQ(marks->mesh->triangles().size(), static_cast<std::size_t>(Skidmarks::MAX_SKID * 6));
    const auto quads = DrawnQuads();
    ASSERT_EQ(quads.size(), 4u);
    // Lifted by the ground offset, markWidth across.
    EXPECT_NEAR(quads[1][2].y, 0.02f, 1e-5f);
    EXPECT_NEAR(Vec3::Distance(quads[1][2], quads[1][3]), 0.275f, 1e-5f);
    // The strength is the colour's alpha.
    EXPECT_FLOAT_EQ(marks->mesh->colors()[2].a, 0.8f);
}

TEST_F(SkidFixture, ARunThatDrawsNothingBuildsTheMeshOnlyOnceAFrameIsDrawn) {
    RenderSystem::Reset();  // a plain headless run: the null backend, nobody looking
    RenderSystem::Install(nullptr);
    Strip(5, 0.0f);
    world.Step(3);
    EXPECT_TRUE(marks->updated);
    EXPECT_EQ(marks->mesh->vertexCount(), 0);
    Strip(3, 10.0f, 4);
    world.Step();
    EXPECT_EQ(marks->mesh->vertexCount(), 0);
    DrawnQuery::SetRecording(true);
    world.Step();
    EXPECT_FALSE(marks->updated);
    // Every mark of the frames nobody drew is there, the join between the two runs included.
    EXPECT_EQ(DrawnQuads().size(), 7u);
    ASSERT_EQ(RenderSystem::Gather().meshes.size(), 1u);
    EXPECT_EQ(RenderSystem::Gather().meshes[0], marks->GetComponent<MeshRenderer>());
}

TEST_F(SkidFixture, TheRingReusesTheOldestSectionsAfter128Marks) {
    const int last = Strip(200, 0.0f);
    EXPECT_EQ(last, 199);
    EXPECT_EQ(marks->numMarks, 200);
    // Slot 5 now holds mark 133.
    EXPECT_FLOAT_EQ(marks->skidmarks[5].pos.z, 133.0f);
    world.Step();
    const auto quads = DrawnQuads();
    // A join is drawn while its predecessor is above 200 - 128 = 72: marks 74..199.
    ASSERT_EQ(quads.size(), 126u);
    for (const auto& q : quads)
        for (const Vector3& p : q) EXPECT_GE(p.z, 73.0f);
}

TEST_F(SkidFixture, AMarkNoLongerInTheRingStartsANewStrip) {
    Strip(130, 0.0f);
    // Mark 1 was overwritten by mark 129: continuing it would join the wrong place.
    const int n = marks->AddSkidMark(Vector3(50.0f, 0.0f, 0.0f), kUp, 0.8f, 1);
    EXPECT_EQ(n, 130);
    EXPECT_EQ(marks->skidmarks[130 % 128].lastIndex, -1);
}

TEST_F(SkidFixture, AfterAResetNoClearedMarkComesBackAndNoStreakJoinsTheNewMarks) {
    const int last = Strip(40, 0.0f);  // the crash site: z 0..39
    world.Step();
    ASSERT_EQ(DrawnQuads().size(), 39u);

    marks->InitMark();
    EXPECT_EQ(marks->numMarks, 0);
    EXPECT_EQ(marks->mesh->vertexCount(), 0);
    world.Step();
    EXPECT_EQ(marks->mesh->vertexCount(), 0);

    // The car still holds its last mark number from before the reset.
    const int first = marks->AddSkidMark(Vector3(100.0f, 0.0f, 500.0f), kUp, 0.8f, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(marks->skidmarks[0].lastIndex, -1);
    Strip(3, 501.0f, first);
    world.Step();
    const auto quads = DrawnQuads();
    ASSERT_EQ(quads.size(), 3u);
    for (const auto& q : quads)
        for (const Vector3& p : q) EXPECT_GE(p.z, 499.0f) << "a vertex lies back at the crash site";
}

TEST_F(SkidFixture, TooManySectionsAreKeptToTheBuffers) {
    GameObject& g = GameObject::Create("Big");
    g.SetActive(false);
    auto& big = g.AddComponent<Skidmarks>();
    big.maxMarks = 300;
    g.SetActive(true);
    EXPECT_EQ(big.maxMarks, Skidmarks::MAX_SKID);
    EXPECT_EQ(big.skidmarks.size(), static_cast<std::size_t>(Skidmarks::MAX_SKID));
    int last = -1;
    for (int i = 0; i < 400; ++i) last = big.AddSkidMark(Vector3(0.0f, 0.0f, float(i)), kUp, 0.5f, last);
    big.Rebuild();
    EXPECT_EQ(big.mesh->vertexCount(), Skidmarks::MAX_SKID * 4);
}

}  // namespace
