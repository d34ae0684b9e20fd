/*
 * Turns a parsed track description into game objects: surfaces with colliders, minimap corners,
 * scenery, racing lines, switch zones, grid points, props and the survival gate. One Builder does
 * the work; it samples the centre line once into a TrackGeometry, and its steps place things from
 * frames taken at a distance along that line. Surfaces measures the road's bounds first, and the
 * corner and land placement inside it depends on them. Data problems gather in a shared list while
 * building goes on, and are logged together at the end. The caller gets back the road, the walls
 * and the gate, which starts inactive.
 */
#include "content/track/TrackScene.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/track/TrackGeometry.h"
#include "content/track/TrackMeshes.h"
#include "content/track/TrackScenery.h"
#include "content/track/TrackVisuals.h"
#include "core/GameManager.h"
#include "core/PhysicsLayers.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Debug.h"
#include "vehicle/QualitySet.h"
#include "vehicle/WayPoints.h"
#include "vehicle/WayPointsSpeedFactor.h"

using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using engine::Vector3;

namespace {

// The road's collider joins every few of the road mesh's 1.5 m slices: a car's body then
// touches a handful of triangles instead of a dozen, which is most of the physics step's cost.
std::vector<int> CoarseRoadTriangles(const TrackMeshData& road) {
    // Slice k owns vertices 2k and 2k + 1, one on each road edge. Ten slices give quads 0-3, 3-6,
    // 6-9 and 9-0: the min shortens the last step to the end of the list and the modulo joins it
    // to slice 0, so the ring has no gap.
    constexpr int kStep = 3;
    const int n = static_cast<int>(road.vertices.size()) / 2;
    std::vector<int> t;
    // With fewer than six slices the road keeps its full triangle list.
    if (n < 2 * kStep) return road.AllTriangles();
    for (int k = 0; k < n; k += kStep) {
        const int next = std::min(k + kStep, n) % n;
        const int l0 = 2 * k, r0 = 2 * k + 1, l1 = 2 * next, r1 = 2 * next + 1;
        t.insert(t.end(), {l0, l1, r0, r0, l1, r1});
    }
    return t;
}

// The walls' collider: only the faces towards the road (the cars never reach the tops or the
// outsides), every three slices, from a little below the road to the top.
TrackMeshData WallColliderMesh(const TrackGeometry& g, float height) {
    // The quads start 0.3 m under the road edge, which leaves no slit where wall and road meet.
    // Their normal is -right * s, so the left wall (s = -1) faces right and the right wall faces
    // left, both towards the cars.
    constexpr int kStep = 3;
    TrackMeshData mesh;
    const int n = g.sampleCount();
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        for (int k = 0; k < n; k += kStep) {
            const auto a = g.SampleFrame(k);
            const auto b = g.SampleFrame(std::min(k + kStep, n) % n);
            const Vector3 ia = a.position + a.right * (s * a.width * 0.5f);
            const Vector3 ib = b.position + b.right * (s * b.width * 0.5f);
            const Vector3 up(0.0f, height, 0.0f);
            const Vector3 down(0.0f, -0.3f, 0.0f);
            mesh.AddQuad(ia + down, ia + up, ib + up, ib + down, -a.right * s);
        }
    }
    return mesh;
}

// In the order of the points array in Lines: fast, median, slow. The reversed direction adds "_1"
// to each name.
const std::array<std::string, 3> kLineRoots{"WayPoints_Fast", "WayPoints_Median", "WayPoints_Slow"};

// Minimap windows are square in the world when the corners span the track with these width/depth ratios.
const std::array<float, 5> kCornerAspect{0.65f, 1.669f, 1.0f, 1.77f, 1.905f};

// Position and rotation are set in world space after parenting, so callers pass track frames
// directly. A null parent makes a root object.
GameObject& Create(const std::string& name, GameObject* parent, int layer, const Vector3& position,
                   const Vector3& forward) {
    GameObject& g = GameObject::Create(name, parent);
    g.SetLayer(layer);
    g.transform().SetPosition(position);
    g.transform().SetRotation(Quat::LookRotation(forward));
    return g;
}

// Size and centre are in the object's local space, so the box turns with the object.
engine::BoxCollider& AddTrigger(GameObject& g, const Vector3& size, const Vector3& center = Vector3(0.0f)) {
    auto& box = g.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetCenter(center);
    box.SetIsTrigger(true);
    return box;
}

// False as soon as one component is NaN or infinite.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Holds the state the build steps share. `data` is a reference, so the TrackData must outlive the
// builder.
struct Builder {
    int track;
    const TrackData& data;
    TrackGeometry geometry;
    std::vector<std::string> problems;
    // Bounds of the road's vertices, zero until Surfaces fills them; Corners reads them.
    Vector3 lo{0.0f};
    Vector3 hi{0.0f};

    Builder(int t, const TrackData& d) : track(t), data(d), geometry(d) {}

    void Report(const std::string& p) { problems.push_back(p); }

    // Must run before anything that uses lo and hi, and needs a road mesh with at least one
    // vertex, because the bounds start from the first one.
    void Surfaces(TrackSceneObjects& out) {
        const TrackMeshData road = BuildRoadMesh(geometry);
        lo = hi = road.vertices.front();
        for (const auto& v : road.vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        // The flat ground lies 0.3 m below the lowest road vertex, so the land never cuts through
        // the road surface.
        const float groundY = lo.y - 0.3f;
        GameObject& trackRoot = GameObject::Create("Track");
        GameObject& roadObject = GameObject::Create("Road", &trackRoot);
        roadObject.SetLayer(Layers::kGround);
        // The collider shares the drawn mesh's vertices but uses the coarser triangles; the visual
        // below keeps them all.
        roadObject.AddComponent<engine::MeshCollider>().SetMesh(road.vertices, CoarseRoadTriangles(road));
        AddTrackVisual(roadObject, road, {"TrackRoad"});
        out.road = &roadObject;

        const TrackMeshData walls = BuildWallMesh(geometry, data.wallHeight, groundY);
        GameObject& wallObject = GameObject::Create("Walls", &trackRoot);
        wallObject.SetLayer(Layers::kWalls);
        // Physics gets only the inner faces, while the drawn mesh also has the tops and outer
        // sides.
        const TrackMeshData wallFaces = WallColliderMesh(geometry, data.wallHeight);
        wallObject.AddComponent<engine::MeshCollider>().SetMesh(wallFaces.vertices, wallFaces.AllTriangles());
        AddTrackVisual(wallObject, walls, {"TrackWall"});
        out.walls = &wallObject;

        AddTrackVisual(GameObject::Create("Kerbs", &trackRoot), BuildKerbMesh(geometry, data.kerbWidth),
                  {"TrackKerbRed", "TrackKerbWhite"});
        // The line is 4 m ahead of the front row. Scenery passes the same position for the start
        // gantry, so change both together.
        AddTrackVisual(GameObject::Create("StartLine", &trackRoot), BuildStartLineMesh(geometry, data.gridAt + 4.0f),
                  {"TrackLineWhite", "TrackLineBlack"});

        Corners(trackRoot, groundY);
        Scenery(trackRoot, groundY);
    }

    void Corners(GameObject& trackRoot, float groundY) {
        // Pad the smaller side so the minimap's window is square on the ground.
        Vector3 a = lo - Vector3(20.0f, 0.0f, 20.0f);
        Vector3 b = hi + Vector3(20.0f, 0.0f, 20.0f);
        // The clamp keeps the table lookup in range for a track index outside 0..4.
        const float aspect = kCornerAspect[std::clamp(track, 0, 4)];
        const float w = b.x - a.x;
        const float d = b.z - a.z;
        // Only the side that is too short for the ratio grows, half at each end, so the track
        // stays centred. With ratio 1, a 300 x 400 m area gains 50 m on both its left and right
        // and becomes 400 x 400.
        if (w / d < aspect) {
            const float grow = (aspect * d - w) * 0.5f;
            a.x -= grow;
            b.x += grow;
        } else {
            const float grow = (w / aspect - d) * 0.5f;
            a.z -= grow;
            b.z += grow;
        }
        GameObject& tl = GameObject::Create("sceneCorner_TL");
        tl.SetTag("sceneCorner_TL");
        // Top left is the smallest x with the largest z; bottom right is the opposite pair.
        tl.transform().SetPosition(Vector3(a.x, groundY, b.z));
        GameObject& br = GameObject::Create("sceneCorner_BR");
        br.SetTag("sceneCorner_BR");
        br.transform().SetPosition(Vector3(b.x, groundY, a.z));
        // The land runs on far past the corners, into the haze; its texture repeats every 8 m.
        constexpr float kLand = 1500.0f;
        TrackMeshData land = BuildGroundMesh(a - Vector3(kLand, 0.0f, kLand), b + Vector3(kLand, 0.0f, kLand), groundY);
        // Texture coordinates come from world x and z, so the pattern's scale doesn't depend on
        // how large the land is.
        for (size_t i = 0; i < land.vertices.size(); ++i) land.uv[i] = engine::Vector2(land.vertices[i].x, land.vertices[i].z) / 8.0f;
        AddTrackVisual(GameObject::Create("Ground", &trackRoot), land, {"TrackGrass"});
    }

    // Horizontal distance from p to the nearest centre-line sample, and that sample's road half width.
    float ClearanceTo(const Vector3& p, float radius) const {
        // The result is the gap between a circle of `radius` round p and the wall's outer face, at
        // the tightest sample; below zero they overlap. A sample 20 m away on a 14 m road with
        // radius 5 gives 20 - 7 - 0.6 - 5 = 7.4. Every sample is checked, since another stretch of
        // the track may pass close by.
        float worst = engine::Mathf::Infinity;
        for (int k = 0; k < geometry.sampleCount(); ++k) {
            const auto f = geometry.SampleFrame(k);
            const Vector3 d(p.x - f.position.x, 0.0f, p.z - f.position.z);
            worst = std::min(worst, Vec3::Magnitude(d) - f.width * 0.5f - kWallThickness - radius);
        }
        return worst;
    }

    void Scenery(GameObject& trackRoot, float groundY) {
        GameObject& root = GameObject::Create("Scenery", &trackRoot);
        const TrackTheme& theme = ThemeOf(track);
        ApplyTrackTheme(theme);
        const int detail = SceneryDetail(QualitySet::QualityGrade, GameManager::isGalaxyY());
        // Seeded by the track, so a track looks the same every race; no colliders: a car can't reach it.
        for (auto& chunk : BuildScenery(geometry, theme, data.gridAt + 4.0f, groundY, detail, static_cast<unsigned>(track) + 1u))
            AddSceneryVisual(GameObject::Create(chunk.name, &root), chunk.mesh);
        // All landmarks merge into one mesh with two submeshes, lit and glowing, as
        // AddSceneryVisual expects.
        ProcMesh landmarks;
        landmarks.submeshes.resize(2);
        int index = 0;
        for (const auto& s : data.scenery) {
            const auto f = geometry.At(s.at);
            const Vector3 centre = f.position + f.right * s.side;
            // Half the footprint's diagonal, so the test holds however the box is turned: 6 x 8 m
            // gives 5 m.
            const float radius = 0.5f * std::sqrt(s.size.x * s.size.x + s.size.z * s.size.z);
            if (ClearanceTo(centre, radius) < 0.0f) {
                // The index advances for skipped and placed items alike, so the reported number
                // matches the entry's place in the data.
                Report("scenery[" + std::to_string(index++) + "] overlaps the road; skipped");
                continue;
            }
            ++index;
            // The block stands on the ground but its top is measured from the road. With the road
            // at 2 m, the ground at -0.3 m and a size of 10 m, the height becomes 12.3 m and the
            // top ends at 12 m, 10 m above the road.
            const float height = s.size.y + std::max(0.0f, f.position.y - groundY);
            AddLandmark(landmarks, Vector3(centre.x, groundY, centre.z), Vector3(s.size.x, height, s.size.z), f.tangent, theme);
        }
        if (!landmarks.empty()) AddSceneryVisual(GameObject::Create("Block", &root), landmarks);
    }

    // Makes three roots for one direction, each with numbered waypoint children. A non-finite
    // point or a count that differs from the speed-factor table is only reported; the objects are
    // still made, so child numbers keep matching the line's indices.
    void Lines(int direction) {
        const TrackLines lines = BuildTrackLines(geometry, data, direction, problems);
        const std::string suffix = direction == 0 ? "" : "_1";
        const std::vector<engine::Vector3>* points[3] = {&lines.fast, &lines.median, &lines.slow};
        const size_t expected = WayPointsSpeedFactor(track, direction).size();
        for (int l = 0; l < 3; ++l) {
            GameObject& root = GameObject::Create(kLineRoots[l] + suffix);
            auto& line = root.AddComponent<WayPoints>();
            line.WaypointFolder = root.name();
            for (size_t i = 0; i < points[l]->size(); ++i) {
                const Vector3& p = (*points[l])[i];
                if (!Finite(p)) Report(root.name() + ": waypoint " + std::to_string(i) + " is not finite");
                GameObject& w = GameObject::Create("WayPoint_" + std::to_string(i), &root);
                w.transform().SetPosition(p);
            }
            if (points[l]->size() != expected)
                Report(root.name() + " has " + std::to_string(points[l]->size()) +
                       " waypoints but its speed-factor table has " + std::to_string(expected));
        }
        SwitchZones(direction, lines);
    }

    // Each fast section gets a zone at its first waypoint that switches to the fast line and one
    // at its last that switches back. The section ends index `stations` directly, so they must be
    // valid waypoint numbers of this direction.
    void SwitchZones(int direction, const TrackLines& lines) {
        GameObject& root = GameObject::Create(direction == 0 ? "SwitchZones" : "SwitchZones_1");
        const float sign = direction == 0 ? 1.0f : -1.0f;
        for (const auto& s : data.directions[direction].fastSections) {
            const int ends[2] = {s.from, s.to};
            for (int e = 0; e < 2; ++e) {
                const auto f = geometry.At(lines.stations[ends[e]]);
                GameObject& zone = Create(e == 0 ? "SwitchToFast" : "SwitchToMedian", &root,
                                          e == 0 ? Layers::kSwitchToFast : Layers::kSwitchToMedian,
                                          f.position, f.tangent * sign);
                // The box spans the road and both walls, so a car can't pass beside it. Centred 2
                // m up and 5 m high, it reaches from 0.5 m below the road to 4.5 m above.
                AddTrigger(zone, Vector3(f.width + 2.0f * kWallThickness, 5.0f, 3.0f), Vector3(0.0f, 2.0f, 0.0f));
            }
        }
        // Only the raced direction's zones may act: a car meets the other direction's zones out of turn.
        const int raced = GameManager::isReversalTrack == 1 ? 1 : 0;
        root.SetActive(direction == raced);
    }

    // Three rows of two, each row further back. With the default spacing they lie at 30, 22 and 14
    // m; odd numbers are left of the centre line and even ones right, so RaceSpawn3 is the left
    // place of the second row. All face the forward direction.
    void Grid() {
        const float sign[2] = {-1.0f, 1.0f};
        for (int row = 0; row < 3; ++row) {
            const auto f = geometry.At(data.gridAt - row * data.gridRowSpacing);
            for (int side = 0; side < 2; ++side) {
                const Vector3 p = f.position + f.right * (sign[side] * data.gridSideOffset) + Vec3::up * kWaypointHeight;
                Create("RaceSpawn" + std::to_string(row * 2 + side + 1), nullptr, 0, p, f.tangent);
            }
        }
    }

    void Props(const std::vector<TrackData::Placement>& list, const std::string& rootName, const std::string& name,
               int layer, const Vector3& triggerSize, const Vector3& meshSize, const char* material) {
        GameObject& root = GameObject::Create(rootName);
        for (const auto& p : list) {
            for (int j = 0; j < p.count; ++j) {
                const auto f = geometry.At(p.at + j * p.spacing);
                // Props stay at least 1 m inside the road's edge. On a 14 m road the limit is 6 m,
                // so a side of -8 becomes -6. The limit is taken anew for each prop, since the
                // width can change along a row.
                const float room = f.width * 0.5f - 1.0f;
                float side = p.side;
                if (std::fabs(side) > room) {
                    Report(rootName + ": a prop at " + std::to_string(static_cast<int>(p.at)) +
                           " m lies off the road; moved onto it");
                    side = std::clamp(side, -room, room);
                }
                GameObject& prop = Create(name, &root, layer, f.position + f.right * side + Vec3::up * 1.0f, f.tangent);
                // The trigger takes its own size, larger than the drawn box for both coins and
                // canisters, so a car collects a prop without touching the drawn shape.
                AddTrigger(prop, triggerSize);
                AddTrackVisual(prop, BuildBoxMesh(meshSize), {material});
            }
        }
    }

    void Gate(TrackSceneObjects& out) {
        // Sized for the widest place on the track, so the gate spans the road wherever it stands.
        // A widest road of 14 m gives 14 + 1.2 + 2 = 17.2 m, which puts the post centres 1 m
        // outside the walls' outer faces.
        float widest = 0.0f;
        for (int k = 0; k < geometry.sampleCount(); ++k) widest = std::max(widest, geometry.SampleFrame(k).width);
        const float width = widest + 2.0f * kWallThickness + 2.0f;
        const auto f = geometry.At(GridSegmentEnd(data) + 20.0f);
        // The origin is 3 m above the road, so the 6 m high trigger and posts start at road level
        // and the beam, at local height 3, sits on top.
        GameObject& gate = Create("CheckPoint", nullptr, Layers::kCheckPoint, f.position + Vec3::up * 3.0f, f.tangent);
        AddTrigger(gate, Vector3(width, 6.0f, 4.0f));
        for (int side = -1; side <= 1; side += 2) {
            GameObject& post = GameObject::Create(side < 0 ? "GatePostLeft" : "GatePostRight", &gate);
            post.transform().SetLocalPosition(Vector3(side * width * 0.5f, 0.0f, 0.0f));
            AddTrackVisual(post, BuildBoxMesh(Vector3(0.6f, 6.0f, 0.6f)), {"TrackGate"});
        }
        GameObject& beam = GameObject::Create("GateBeam", &gate);
        beam.transform().SetLocalPosition(Vector3(0.0f, 3.0f, 0.0f));
        AddTrackVisual(beam, BuildBoxMesh(Vector3(width, 0.8f, 0.6f)), {"TrackGate"});
        // Switched off only after its children exist; the reference in `out` lets the caller reach
        // the inactive gate.
        gate.SetActive(false);
        out.checkPoint = &gate;
        out.gateWidth = width;
    }

};

}  // namespace

TrackSceneObjects BuildTrackScene(int track, const TrackData& data) {
    TrackSceneObjects out;
    Builder b(track, data);
    b.Surfaces(out);
    // Both directions are always built; SwitchZones then leaves only the raced one's zones active.
    for (int d = 0; d < 2; ++d) b.Lines(d);
    b.Grid();
    b.Props(data.coins, "Coins", "Coin", Layers::kCoins, Vector3(2.0f, 2.0f, 2.0f), Vector3(1.0f, 1.0f, 0.2f),
            "TrackCoin");
    b.Props(data.nitro, "NitroCanisters", "Nitro", Layers::kNitro, Vector3(2.0f, 2.5f, 2.0f),
            Vector3(0.7f, 1.3f, 0.7f), "TrackNitro");
    b.Gate(out);
    // Logged last, so the list holds what every step reported.
    for (const auto& p : b.problems) engine::Debug::LogWarning("[track] " + data.name + ": " + p);
    return out;
}

// The clamped index picks both the scene name and the track's tables, so an out-of-range index
// builds the nearest existing track.
TrackSceneObjects BuildTrackScene(int track) {
    const int index = std::clamp(track, 0, GameManager::TRACK_COUNT - 1);
    return BuildTrackScene(index, LoadTrackData(index, GameManager::trackName[index]));
}
