// The kept mesh regions against Bullet's own tree walks: the same triangles, in the same order,
// with the same corners, and the same ray reports, bit for bit, however the queries move and
// whatever happens to the mesh.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/MeshQuery.h"
#include "engine/physics/Physics.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/PhysicsFixture.h"

using namespace engine;

namespace {

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// A track-like patch: a grid of 3.5 m cells over hills and flat parts, with a wall along one side.
struct Terrain {
    std::vector<float> vertices;  // x, y, z
    std::vector<int> triangles;
    explicit Terrain(bool flipDiagonals = false, int cells = 40, float cell = 3.5f) {
        const float half = cells * cell * 0.5f;
        for (int z = 0; z <= cells; ++z)
            for (int x = 0; x <= cells; ++x) {
                const float px = x * cell - half, pz = z * cell - half;
                // Flat where x < 0, so rays can run along faces and through shared edges exactly.
                const float y = px < 0.0f ? 0.0f : 1.5f * std::sin(px * 0.11f) * std::cos(pz * 0.07f);
                vertices.insert(vertices.end(), {px, y, pz});
            }
        auto at = [cells](int x, int z) { return z * (cells + 1) + x; };
        for (int z = 0; z < cells; ++z)
            for (int x = 0; x < cells; ++x) {
                const int a = at(x, z), b = at(x + 1, z), c = at(x, z + 1), d = at(x + 1, z + 1);
                if (flipDiagonals) triangles.insert(triangles.end(), {a, c, b, b, c, d});
                else triangles.insert(triangles.end(), {a, c, d, a, d, b});
            }
        // The wall: a strip of vertical quads along x = half - cell.
        const int base = static_cast<int>(vertices.size() / 3);
        for (int z = 0; z <= cells; ++z) {
            const float pz = z * cell - half, px = half - cell;
            vertices.insert(vertices.end(), {px, -1.0f, pz, px, 3.0f, pz});
        }
        for (int z = 0; z < cells; ++z) {
            const int a = base + 2 * z;
            triangles.insert(triangles.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
    }
};

// A Bullet mesh shape over a terrain's arrays (which must outlive it).
struct MeshShape {
    btTriangleIndexVertexArray data;
    btBvhTriangleMeshShape shape;
    explicit MeshShape(Terrain& t)
        : data(static_cast<int>(t.triangles.size() / 3), t.triangles.data(), 3 * sizeof(int),
               static_cast<int>(t.vertices.size() / 3), t.vertices.data(), 3 * sizeof(float)),
          shape(&data, true) {}
};

struct Seen {
    int part, index;
    std::uint32_t corner[9];
    bool operator==(const Seen&) const = default;
};

struct Recorder final : btTriangleCallback {
    std::vector<Seen> seen;
    void processTriangle(btVector3* t, int part, int index) override {
        Seen s{part, index, {}};
        for (int i = 0; i < 9; ++i) s.corner[i] = Bits(t[i / 3][i % 3]);
        seen.push_back(s);
    }
};

std::vector<Seen> Bullet(const btBvhTriangleMeshShape& mesh, const btVector3& lo, const btVector3& hi) {
    Recorder r;
    mesh.processAllTriangles(&r, lo, hi);
    return r.seen;
}

std::vector<Seen> Kept(const btBvhTriangleMeshShape& mesh, const btVector3& lo, const btVector3& hi) {
    Recorder r;
    for (const meshquery::Triangle* t : meshquery::Overlapping(mesh, lo, hi)) {
        btVector3 c[3] = {t->corner[0], t->corner[1], t->corner[2]};
        r.processTriangle(c, t->part, t->index);
    }
    return r.seen;
}

// Every report a ray test makes, and the closest hit so far as the answer, like the game's own
// nearest-hit callback.
struct RayLog final : btCollisionWorld::RayResultCallback {
    struct Report {
        std::uint32_t fraction, normal[3];
        int part, index;
        bool world;
        bool operator==(const Report&) const = default;
    };
    std::vector<Report> reports;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Report rep{Bits(r.m_hitFraction), {Bits(r.m_hitNormalLocal.x()), Bits(r.m_hitNormalLocal.y()), Bits(r.m_hitNormalLocal.z())},
                   r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -9,
                   r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -9, normalInWorldSpace};
        reports.push_back(rep);
        if (r.m_hitFraction < m_closestHitFraction) m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }
};

// The same ray through Bullet and through the kept regions; false when they differ.
::testing::AssertionResult SameRay(btCollisionObject& object, const btBvhTriangleMeshShape& mesh, const btVector3& from,
                                   const btVector3& to, btScalar startFraction = 1.0f) {
    RayLog bullet, kept;
    bullet.m_closestHitFraction = kept.m_closestHitFraction = startFraction;
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
                                    &object, &mesh, object.getWorldTransform(), bullet);
    meshquery::RayTest(&object, mesh, object.getWorldTransform(), from, to, kept);
    if (bullet.reports == kept.reports) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "ray (" << from.x() << ", " << from.y() << ", " << from.z() << ") -> ("
                                         << to.x() << ", " << to.y() << ", " << to.z() << "): Bullet reported "
                                         << bullet.reports.size() << " hits, the kept regions " << kept.reports.size();
}

class MeshQuery : public ::testing::Test {
protected:
    void SetUp() override { meshquery::Clear(); }
    void TearDown() override { meshquery::Clear(); }
};

}  // namespace

TEST_F(MeshQuery, BoxQueriesGiveBulletsTrianglesInBulletsOrderAlongAPathAndAfterJumps) {
    Terrain terrain;
    MeshShape mesh(terrain);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // A car-sized box driving a curve at up to 1.5 m a step, then jumps across the patch and back,
    // then boxes of every size up to bigger than the patch.
    btVector3 at(-60.0f, 0.5f, -60.0f);
    int compared = 0, nonEmpty = 0;
    for (int step = 0; step < 600; ++step) {
        const float a = step * 0.02f;
        at += btVector3(std::cos(a), 0.02f * unit(rng), std::sin(a)) * (0.3f + 1.2f * std::abs(unit(rng)));
        if (step % 97 == 0) at = btVector3(60.0f * unit(rng), 2.0f * unit(rng), 60.0f * unit(rng));
        const btVector3 reach(2.3f + 0.5f * unit(rng), 1.1f, 2.3f + 0.5f * unit(rng));
        const auto expected = Bullet(mesh.shape, at - reach, at + reach);
        ASSERT_EQ(Kept(mesh.shape, at - reach, at + reach), expected) << "step " << step;
        ++compared;
        nonEmpty += !expected.empty();
    }
    for (float size : {0.01f, 0.5f, 5.0f, 11.9f, 12.1f, 30.0f, 200.0f}) {
        const btVector3 c(10.0f * unit(rng), 0.0f, 10.0f * unit(rng)), r(size, size * 0.5f, size);
        ASSERT_EQ(Kept(mesh.shape, c - r, c + r), Bullet(mesh.shape, c - r, c + r)) << "size " << size;
    }
    EXPECT_GT(nonEmpty, compared / 2) << "the path stays over the patch";
    EXPECT_LT(meshquery::RegionsBuilt(), compared / 3) << "nearby queries share regions";
    EXPECT_GT(meshquery::KeptTriangles(), 0u);
}

// Around a query on a fine mesh a region would hold thousands of triangles; those queries are
// answered alone, the same way.
TEST_F(MeshQuery, ADenseMeshIsAnsweredTheSameWithoutKeepingItsRegions) {
    Terrain terrain(false, 160, 0.3f);
    MeshShape mesh(terrain);
    btCollisionObject object;
    object.setCollisionShape(&mesh.shape);
    btVector3 at(-15.0f, 0.3f, -12.0f);
    for (int step = 0; step < 40; ++step) {
        at += btVector3(0.3f, 0.0f, 0.4f);  // over the flat half
        const btVector3 reach(2.4f, 1.0f, 2.1f);
        const auto expected = Bullet(mesh.shape, at - reach, at + reach);
        ASSERT_GT(expected.size(), 300u) << step;
        ASSERT_EQ(Kept(mesh.shape, at - reach, at + reach), expected) << step;
        ASSERT_TRUE(SameRay(object, mesh.shape, at + btVector3(0.05f, 5, 0.11f), at - btVector3(-0.05f, 8, -0.11f))) << step;
    }
    EXPECT_EQ(meshquery::KeptTriangles(), 0u);
}

TEST_F(MeshQuery, RaysReportWhatBulletReportsAtEdgesAlongFacesAndFromEveryDirection) {
    Terrain terrain;
    MeshShape mesh(terrain);
    btCollisionObject object;
    object.setCollisionShape(&mesh.shape);
    for (const btTransform& pose : {btTransform::getIdentity(),
                                    btTransform(btQuaternion(btVector3(0.3f, 1.0f, 0.1f).normalized(), 0.7f), btVector3(5, -2, 40))}) {
        object.setWorldTransform(pose);
        struct Ray {
            btVector3 from, to;
        };
        std::vector<Ray> rays;
        // Straight down through vertices, along shared edges and across flat cell centres, in
        // mesh space, moved with the mesh.
        for (float x = -70.0f; x < 0.0f; x += 1.75f)
            for (float z : {-7.0f, -5.25f, -3.5f, 0.0f, 1.75f})
                rays.push_back({pose * btVector3(x, 6.0f, z), pose * btVector3(x, -7.0f, z)});
        // Along the flat faces' plane, just above it and just below it.
        for (float y : {0.0f, 1e-6f, -1e-6f})
            for (float z : {-3.5f, -2.0f}) rays.push_back({pose * btVector3(-60.0f, y, z), pose * btVector3(-45.0f, y, z)});
        // Into the wall, along it, and a diagonal one from every side.
        rays.push_back({pose * btVector3(60.0f, 1.0f, 3.0f), pose * btVector3(75.0f, 1.0f, 3.0f)});
        rays.push_back({pose * btVector3(66.5f, 1.0f, -5.0f), pose * btVector3(66.5f, 1.0f, 5.0f)});
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (int i = 0; i < 300; ++i) {
            const btVector3 from(65.0f * unit(rng), 8.0f * unit(rng), 65.0f * unit(rng));
            const btVector3 d(unit(rng), unit(rng), unit(rng));
            rays.push_back({pose * from, pose * (from + d * (i % 10 == 0 ? 150.0f : 9.0f))});
        }
        int hits = 0;
        for (const Ray& r : rays) {
            ASSERT_TRUE(SameRay(object, mesh.shape, r.from, r.to));
            RayLog log;
            meshquery::RayTest(&object, mesh.shape, pose, r.from, r.to, log);
            hits += !log.reports.empty();
        }
        // A ray that already has a nearer hit from another object reports only nearer ones.
        EXPECT_TRUE(SameRay(object, mesh.shape, pose * btVector3(-20, 6, -20), pose * btVector3(-20, -7, -20), 0.3f));
        EXPECT_GT(hits, static_cast<int>(rays.size()) / 3);
    }
}

TEST_F(MeshQuery, AMeshReplacedOrRescaledIsNeverAnsweredFromTheOldOne) {
    const btVector3 at(-10.0f, 0.0f, -12.0f), reach(2.5f, 1.0f, 2.5f);
    const btVector3 from = at + btVector3(0.3f, 5, 0.2f), to = at - btVector3(-0.3f, 5, -0.2f);
    btCollisionObject object;
    // The same bounds and triangle count, the diagonals the other way, most likely where the old
    // shape was: the new shape answers for itself.
    for (int round = 0; round < 4; ++round) {
        Terrain terrain(round % 2 == 1);
        auto mesh = std::make_unique<MeshShape>(terrain);
        object.setCollisionShape(&mesh->shape);
        ASSERT_EQ(Kept(mesh->shape, at - reach, at + reach), Bullet(mesh->shape, at - reach, at + reach)) << round;
        ASSERT_TRUE(SameRay(object, mesh->shape, from, to)) << round;
        object.setCollisionShape(nullptr);
    }
    // Rescaling rebuilds the shape's tree in place.
    Terrain terrain;
    MeshShape mesh(terrain);
    object.setCollisionShape(&mesh.shape);
    for (const btVector3& scaling : {btVector3(1, 1, 1), btVector3(1.5f, 2.0f, 0.75f), btVector3(1, 1, 1)}) {
        mesh.shape.setLocalScaling(scaling);
        ASSERT_EQ(Kept(mesh.shape, at - reach, at + reach), Bullet(mesh.shape, at - reach, at + reach)) << scaling.x();
        ASSERT_TRUE(SameRay(object, mesh.shape, from, to)) << scaling.x();
    }
}

// Through the game's ray cast: a mesh collider moved, then given other triangles, is hit where it is
// now, with the surface it has now.
TEST_F(MeshQuery, RaycastsFollowAMeshColliderThatMovesAndChangesShape) {
    testsupport::HeadlessWorld w;
    GameObject& g = GameObject::Create("Road");
    g.SetLayer(8);
    auto& collider = g.AddComponent<MeshCollider>();
    collider.SetMesh({{-20, 0, -20}, {20, 0, -20}, {-20, 0, 20}, {20, 0, 20}}, {0, 2, 1, 1, 2, 3});
    w.Step(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 1}, {0, -1, 0}, hit, 13.0f, 1 << 8));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);
    g.transform().SetPosition({0, 2, 0});
    w.Step(1);
    ASSERT_TRUE(Physics::Raycast({1, 5, 1}, {0, -1, 0}, hit, 13.0f, 1 << 8));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-5f);
    // A ramp now: the same corners but the far edge raised.
    collider.SetMesh({{-20, 0, -20}, {20, 0, -20}, {-20, 4, 20}, {20, 4, 20}}, {0, 2, 1, 1, 2, 3});
    w.Step(1);
    ASSERT_TRUE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit, 13.0f, 1 << 8));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-4f);
    EXPECT_LT(hit.normal.z, -0.05f) << "the ramp's slope, not the old flat face";
    g.transform().SetPosition({0, 0, 0});
    w.Step(1);
    EXPECT_FALSE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit, 2.5f, 1 << 8)) << "the ramp is 3 m down now";
}

// A ray skips a body's colliders it would not report before testing them: each child by its own
// layer, and never the body's other children.
TEST(PhysicsRaycastMask, ABodysChildrenAreKeptOrSkippedByTheirOwnLayers) {
    testsupport::HeadlessWorld w;
    GameObject& car = GameObject::Create("Car");
    car.SetLayer(10);
    car.transform().SetPosition({0, 3, 0});
    auto& body = car.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    GameObject& roof = GameObject::Create("Roof", &car);  // on the car's layer, 1 m above the floor
    roof.SetLayer(10);
    roof.transform().SetLocalPosition({0, 1, 0});
    roof.AddComponent<BoxCollider>().SetSize({2, 0.5f, 4});
    GameObject& floor = GameObject::Create("Floor", &car);  // on the ground's layer
    floor.SetLayer(8);
    floor.AddComponent<BoxCollider>().SetSize({2, 0.5f, 4});
    w.Step(1);
    struct Case {
        int mask;
        const char* hit;
        float distance;
    } cases[] = {{1 << 8, "Floor", 10.0f - 3.25f}, {1 << 10, "Roof", 10.0f - 4.25f}, {(1 << 8) | (1 << 10), "Roof", 10.0f - 4.25f},
                 {1 << 3, nullptr, 0.0f}};
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool any = Physics::Raycast({0.3f, 10, 0.2f}, {0, -1, 0}, hit, 20.0f, c.mask);
        ASSERT_EQ(any, c.hit != nullptr) << c.mask;
        if (!c.hit) continue;
        EXPECT_EQ(hit.collider->name(), c.hit) << c.mask;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.mask;
        EXPECT_EQ(hit.rigidbody(), &body);
    }
    // A ground ray from inside a lone-collider body on another layer finds the ground under it.
    GameObject& ground = GameObject::Create("Ground");
    ground.SetLayer(8);
    ground.AddComponent<MeshCollider>().SetMesh({{-20, 0, -20}, {20, 0, -20}, {-20, 0, 20}, {20, 0, 20}}, {0, 2, 1, 1, 2, 3});
    GameObject& solo = physicsfixture::Box("Solo", {8, 0.6f, 8}, 10.0f, {1.8f, 1.2f, 4.2f});
    solo.SetLayer(10);
    w.Step(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(solo.transform().position(), {0, -1, 0}, hit, 13.0f, 1 << 8));
    EXPECT_EQ(hit.collider->name(), "Ground");
}
