/*
 * Builds scenery from track geometry without a scene and measures the chunks: their distance to
 * the road, their lowest point and their vertex count. Track and GroundOf prepare the inputs, and
 * BuildScenery turns geometry, theme, ground height and detail into named chunks of mesh data. The
 * last test loads a whole track scene instead and checks the objects that the chunks' names appear
 * on. It needs a world and the registered track content before the load.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/track/TrackData.h"
#include "content/track/TrackGeometry.h"
#include "content/track/TrackScenery.h"
#include "content/track/TrackScene.h"
#include "content/track/TrackTheme.h"
#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Scene.h"
#include "tests/support/HeadlessWorld.h"
#include "vehicle/QualitySet.h"

void RegisterTrackContent();

using engine::Vector3;

namespace {

// The total over the chunks serves as the measure of how much a detail level draws.
std::size_t Vertices(const std::vector<SceneryChunk>& chunks) {
    std::size_t n = 0;
    for (const auto& c : chunks) n += c.mesh.vertices.size();
    return n;
}

// The index picks both the data and the name, so it must be below TRACK_COUNT.
TrackData Track(int t) { return LoadTrackData(t, GameManager::trackName[t]); }

// The flat ground under the road, as the track scene lays it.
float GroundOf(const TrackGeometry& g) {
    float y = 1e9f;
    for (int k = 0; k < g.sampleCount(); ++k) y = std::min(y, g.SampleFrame(k).position.y);
    // Lying 0.3 under the lowest sample keeps the flat ground below the road along its whole
    // sampled length: a lowest point of 2.0 gives 1.7.
    return y - 0.3f;
}

// The bottom of the items beside the road, for "stands on the ground".
float LowestBesideTheRoad(const std::vector<SceneryChunk>& chunks) {
    // If there is no Trackside chunk this large start value is returned, and the upper bound in
    // the test then fails.
    float y = 1e9f;
    for (const auto& c : chunks)
        if (std::string(c.name) == "Trackside")
            for (const Vector3& v : c.mesh.vertices) y = std::min(y, v.y);
    return y;
}

}  // namespace

TEST(TrackScenery, NothingStandsOnTheRoadOfAnyTrackAtAnyDetail) {
    for (int t = 0; t < GameManager::TRACK_COUNT; ++t) {
        const TrackData data = Track(t);
        const TrackGeometry g(data);
        // The two ends of the detail range, the sparsest and the fullest scenery.
        for (int detail : {0, 3}) {
            const auto chunks = BuildScenery(g, ThemeOf(t), data.gridAt + 4.0f, GroundOf(g), detail, 7u);
            // With no chunks the loop below would pass without having checked anything.
            ASSERT_FALSE(chunks.empty());
            for (const auto& c : chunks)
                EXPECT_GE(SceneryDistanceToRoad(g, c.mesh), 1.0f) << data.name << " detail " << detail << " " << c.name;
        }
    }
}

TEST(TrackScenery, FollowsTheTracksGeometry) {
    // The same track moved, and widened: the scenery moves with it and still keeps off the road.
    const TrackData base = Track(0);
    // The shift is purely horizontal, so the same ground height of -1 fits both the base and the
    // moved track.
    TrackData moved = base;
    for (auto& p : moved.centerLine) p.position += Vector3(500.0f, 0.0f, -300.0f);
    TrackData wide = base;
    wide.roadWidth = 26.0f;
    // The widths of the single points are cleared as well, so no width of the base track is left
    // in this copy.
    for (auto& p : wide.centerLine) p.width = 0.0f;
    // The geometries are made after the edits, from the finished track data.
    const TrackGeometry g0(base), g1(moved), g2(wide);
    const auto a = BuildScenery(g0, ThemeOf(0), 40.0f, -1.0f, 3, 3u);
    const auto b = BuildScenery(g1, ThemeOf(0), 40.0f, -1.0f, 3, 3u);
    // The loops index b by the sizes of a, so a mismatch has to stop the test here and again for
    // the vertices of each chunk.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].mesh.vertices.size(), b[i].mesh.vertices.size());
        // Every 17th vertex is enough of a sample. The 0.05 tolerance leaves room for float
        // rounding at coordinates in the hundreds.
        for (std::size_t k = 0; k < a[i].mesh.vertices.size(); k += 17)
            EXPECT_NEAR(glm::distance(a[i].mesh.vertices[k] + Vector3(500.0f, 0.0f, -300.0f), b[i].mesh.vertices[k]), 0.0f, 0.05f);
    }
    for (const auto& c : BuildScenery(g2, ThemeOf(0), 40.0f, -1.0f, 3, 3u))
        EXPECT_GE(SceneryDistanceToRoad(g2, c.mesh), 1.0f) << c.name << " on the widened road";
    // Together with the next check this puts the lowest point between -4 and -0.99 for ground at
    // -1; a little depth below the ground is allowed.
    EXPECT_LE(LowestBesideTheRoad(a), -1.0f + 0.01f) << "stands on the given ground, not above it";
    EXPECT_GE(LowestBesideTheRoad(a), -1.0f - 3.0f) << "nor sunk into it";
}

TEST(TrackScenery, LowerDetailDrawsLessAndTheSameInputsGiveTheSameScenery) {
    const TrackData data = Track(3);
    const TrackGeometry g(data);
    // Starting from zero means that even detail 0 must produce some vertices, and each further
    // level must add to them.
    std::size_t previous = 0;
    for (int detail = 0; detail <= 3; ++detail) {
        const std::size_t n = Vertices(BuildScenery(g, ThemeOf(3), data.gridAt, -1.0f, detail, 4u));
        EXPECT_GT(n, previous) << "detail " << detail;
        previous = n;
    }
    const auto one = BuildScenery(g, ThemeOf(3), data.gridAt, -1.0f, 2, 4u);
    const auto two = BuildScenery(g, ThemeOf(3), data.gridAt, -1.0f, 2, 4u);
    ASSERT_EQ(one.size(), two.size());
    // Exact equality, without a tolerance: a second build must not depend on anything the first
    // one left behind.
    for (std::size_t i = 0; i < one.size(); ++i) EXPECT_EQ(one[i].mesh.vertices, two[i].mesh.vertices);
    // The low-end flag wins over the grade, even over 3, which is a full-detail grade without it.
    EXPECT_EQ(SceneryDetail(3, true), 0) << "the low-end mode draws the least";
    for (const auto& chunk : BuildScenery(g, ThemeOf(3), data.gridAt, -1.0f, 0, 4u))
        EXPECT_NE(std::string(chunk.name), "Horizon") << "the lowest detail leaves the horizon to the haze";
    EXPECT_EQ(SceneryDetail(4, false), 3) << "an unset grade is the full one";
}

TEST(TrackScenery, EveryTrackHasItsOwnLandAndSky) {
    // Sets drop duplicates, so their sizes reach TRACK_COUNT just when no two tracks share an
    // entry.
    std::set<int> lands;
    std::set<std::string> skies;
    for (int t = 0; t < GameManager::TRACK_COUNT; ++t) {
        const TrackTheme& theme = ThemeOf(t);
        lands.insert(static_cast<int>(theme.land));
        // A sky is told apart by its horizon red and its top blue alone, so two themes that differ
        // only in other channels count as the same.
        skies.insert(std::to_string(theme.horizon.r) + "/" + std::to_string(theme.skyTop.b));
        EXPECT_GT(theme.fogDensity, 0.0f);
    }
    EXPECT_EQ(lands.size(), static_cast<std::size_t>(GameManager::TRACK_COUNT));
    EXPECT_EQ(skies.size(), static_cast<std::size_t>(GameManager::TRACK_COUNT));
}

TEST(TrackScenery, TheTrackSceneDrawsSceneryWithoutColliders) {
    testsupport::HeadlessWorld world;
    // The grade is static and outlives this test, so it is kept here and put back on the last
    // line.
    const int grade = QualitySet::QualityGrade;
    QualitySet::SetQulity(QualitySet::QualityGrade_FOUR);
    // Has to come before the load, which looks the track scene up by name.
    RegisterTrackContent();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(GameManager::trackName[1]));
    world.Step(1);
    engine::GameObject* root = engine::GameObject::Find("Scenery");
    ASSERT_NE(root, nullptr);
    // Several children may carry the same name; the set records just which kinds occur.
    std::set<std::string> kinds;
    for (auto* child : root->transform().children()) {
        kinds.insert(child->gameObject().name());
        EXPECT_NE(child->gameObject().GetComponent<engine::MeshRenderer>(), nullptr);
    }
    EXPECT_EQ(root->GetComponentInChildren<engine::Collider>(), nullptr) << "a car can't reach the scenery";
    for (const char* kind : {"StartArea", "Trackside", "Horizon"}) EXPECT_TRUE(kinds.count(kind)) << kind;
    QualitySet::SetQulity(grade);
}
