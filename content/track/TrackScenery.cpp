/*
 * Generates a track's surroundings as coloured meshes: plants, rocks, houses and lamps beside the
 * road, stands and a gantry at the start, and a far ring of hills, peaks or towers. BuildScenery
 * walks along the road, draws from one seeded Rng to choose and vary items, asks a RoadIndex
 * whether each spot is clear of the whole track, and has small item functions append their shapes
 * to a mesh. Meshes are split by stretch of road, start area and horizon sector and returned as
 * chunks. The random draws share one stream, so adding, removing or reordering a draw changes
 * whatever is generated after it.
 */
#include "content/track/TrackScenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "content/track/TrackMeshes.h"

using engine::Color;
using engine::Vector3;
using Land = TrackTheme::Land;

namespace {

constexpr float kTau = 6.2831853f;
// Submesh indices for ordinary and glowing surfaces; a mesh passed to the item functions needs
// both, hence the resize(2) calls.
constexpr int kLit = 0;
constexpr int kGlow = 1;

struct Rng {
    std::uint32_t s;
    // A xorshift state of zero would stay zero; the added constant keeps seed 0 away from it. The
    // multiplication spreads neighbouring seeds apart, and the first value is thrown away.
    explicit Rng(std::uint32_t seed) : s(seed * 2654435761u + 0x9e3779b9u) { Next(); }
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // The low 24 bits over 2^24 give a value from 0 up to but not including 1, exact in a
        // float. Casts such as int(Next() * 3) therefore stay within 0 to 2.
        return static_cast<float>(s & 0xFFFFFF) / 16777216.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

// One factor scales the three channels, so the brightness varies more than the hue: an amount of
// 0.2 gives 0.8 to 1.2 times the colour. Channels stop at 1.
Color Vary(const Color& c, Rng& r, float amount) {
    const float k = 1.0f + r.Range(-amount, amount);
    return Color(std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), 1.0f);
}

// Degrees about the vertical, measured from +z towards +x: (0, 0, 1) gives 0 and (1, 0, 0) gives
// 90. A box turned by it has its z size along d.
float YawOf(const Vector3& d) { return glm::degrees(std::atan2(d.x, d.z)); }

// The road's samples in a grid of cells, for "how far is this from the road" by the nearby ones.
class RoadIndex {
public:
    static constexpr float kCell = 25.0f;
    static constexpr float kReach = 40.0f;

    explicit RoadIndex(const TrackGeometry& g) {
        const int n = g.sampleCount();
        for (int k = 0; k < n; ++k) {
            const auto f = g.SampleFrame(k);
            points_.push_back(f.position);
            // Stored at the same index as points_, so a sample number from a cell reads both.
            edges_.push_back(f.width * 0.5f + kWallThickness);
            cells_[Key(Cell(f.position.x), Cell(f.position.z))].push_back(k);
        }
    }

    // Horizontal distance to the nearest wall's outer face (negative over the road), at most `reach`;
    // samples where `p` is more than `overhead` above the road are passed over.
    float Clearance(const Vector3& p, float reach = kReach, float overhead = 1e9f) const {
        float best = reach;
        const int cx = Cell(p.x), cz = Cell(p.z);
        // Samples are centre points, but distances count from the wall, so the search goes 20 m
        // beyond `reach`; half the road plus a wall must fit in that. For a reach of 40, 60 / 25
        // rounds up to 3 cells each way.
        const int span = static_cast<int>(std::ceil((reach + 20.0f) / kCell));
        for (int dx = -span; dx <= span; ++dx)
            for (int dz = -span; dz <= span; ++dz) {
                auto it = cells_.find(Key(cx + dx, cz + dz));
                if (it == cells_.end()) continue;
                for (int k : it->second) {
                    const Vector3& q = points_[static_cast<std::size_t>(k)];
                    // At 16 m from a sample of a 12 m road the clearance is 16 - 6 - 0.6 = 9.4 m.
                    // With nothing within reach the result is `reach` itself, so a caller's
                    // threshold must not exceed it.
                    const float d = std::hypot(p.x - q.x, p.z - q.z) - edges_[static_cast<std::size_t>(k)];
                    if (p.y > q.y + overhead) continue;
                    best = std::min(best, d);
                }
            }
        return best;
    }

private:
    // floor, not a plain cast, so -1 m falls in cell -1 instead of sharing cell 0 with +1 m.
    static int Cell(float v) { return static_cast<int>(std::floor(v / kCell)); }
    // x takes the high 32 bits and z the low ones. z goes through an unsigned type because a
    // negative value would otherwise extend its sign over x's bits.
    static std::int64_t Key(int x, int z) { return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z); }
    std::vector<Vector3> points_;
    std::vector<float> edges_;
    std::unordered_map<std::int64_t, std::vector<int>> cells_;
};

// ---- the items, each standing on `p` ----

void RoundTree(ProcMesh& m, const Vector3& p, float s, Rng& r) {
    m.Cylinder(p, 0.28f * s, 0.2f * s, 2.4f * s, 5, Color(0.36f, 0.25f, 0.16f, 1));
    const Color leaf = Vary(Color(0.22f, 0.46f, 0.17f, 1), r, 0.2f);
    m.Ball(p + Vector3(0, 3.6f * s, 0), Vector3(2.0f, 1.8f, 2.0f) * s, 4, 7, leaf);
}

void Pine(ProcMesh& m, const Vector3& p, float s, Rng& r) {
    m.Cylinder(p, 0.22f * s, 0.16f * s, 1.6f * s, 5, Color(0.33f, 0.22f, 0.14f, 1));
    const Color needles = Vary(Color(0.12f, 0.30f, 0.15f, 1), r, 0.2f);
    m.Cylinder(p + Vector3(0, 1.2f * s, 0), 2.0f * s, 0.0f, 4.0f * s, 7, needles);
    m.Cylinder(p + Vector3(0, 3.6f * s, 0), 1.4f * s, 0.0f, 3.4f * s, 7, needles);
}

void Palm(ProcMesh& m, const Vector3& p, float s, Rng& r) {
    m.Cylinder(p, 0.24f * s, 0.15f * s, 6.5f * s, 5, Color(0.50f, 0.38f, 0.24f, 1));
    const Color frond = Vary(Color(0.20f, 0.44f, 0.16f, 1), r, 0.15f);
    // Fronds droop from the crown.
    m.Cylinder(p + Vector3(0, 5.0f * s, 0), 3.0f * s, 0.0f, 2.0f * s, 6, frond);
    m.Cylinder(p + Vector3(0, 6.0f * s, 0), 1.8f * s, 0.0f, 1.3f * s, 6, frond * 1.15f);
}

void Bush(ProcMesh& m, const Vector3& p, float s, Rng& r) {
    m.Ball(p + Vector3(0, 0.5f * s, 0), Vector3(1.3f, 0.9f, 1.3f) * s, 3, 6, Vary(Color(0.25f, 0.45f, 0.18f, 1), r, 0.2f));
}

void Rock(ProcMesh& m, const Vector3& p, float s, Rng& r, const Color& c) {
    m.Ball(p + Vector3(0, 0.2f * s, 0), Vector3(1.6f, 1.0f, 1.2f) * s, 3, 6, Vary(c, r, 0.15f));
}

void Cactus(ProcMesh& m, const Vector3& p, float s, Rng& r) {
    const Color c = Vary(Color(0.30f, 0.50f, 0.24f, 1), r, 0.15f);
    m.Cylinder(p, 0.32f * s, 0.28f * s, 3.8f * s, 6, c);
    // The two arms draw their heights separately, so a cactus is rarely symmetrical.
    for (float side : {-1.0f, 1.0f}) {
        const float h = r.Range(1.4f, 2.2f) * s;
        m.Box(p + Vector3(side * 0.55f * s, h, 0), Vector3(0.8f * s, 0.36f * s, 0.36f * s), c);
        m.Cylinder(p + Vector3(side * 0.9f * s, h, 0), 0.22f * s, 0.2f * s, 1.3f * s, 5, c);
    }
}

// A post from the ground to 8 m above the road beside it, its lamp hanging over the road's edge.
void LampPost(ProcMesh& m, const Vector3& p, const Vector3& toRoad, float roadY) {
    const Color steel(0.55f, 0.57f, 0.6f, 1);
    // Measured from the ground up to 8 m over the road, but at least 4 m: with the road 3 m above
    // the post's foot the post is 11 m tall.
    const float top = std::max(roadY + 8.0f - p.y, 4.0f);
    m.Cylinder(p, 0.16f, 0.11f, top, 6, steel);
    const float yaw = YawOf(toRoad);
    // `toRoad` must be of unit length, as it also sets how far the arm and lamp reach. The 2.3 m
    // arm is centred 1.1 m out, so it begins at the post.
    m.Box(p + Vector3(0, top, 0) + toRoad * 1.1f, Vector3(0.14f, 0.14f, 2.3f), steel, kLit, yaw);
    m.Box(p + Vector3(0, top - 0.15f, 0) + toRoad * 2.1f, Vector3(0.45f, 0.16f, 0.8f), Color(1.0f, 0.93f, 0.75f, 1), kGlow, yaw);
}

void Building(ProcMesh& m, const Vector3& p, const Vector3& size, float yaw, const Color& wall, bool litWindows, Rng& r) {
    m.Box(p + Vector3(0, size.y * 0.5f, 0), size, wall, kLit, yaw);
    const Color glass = litWindows ? Color(1.0f, 0.82f, 0.5f, 1) : Vary(Color(0.25f, 0.33f, 0.45f, 1), r, 0.15f);
    // A 20 m building gets int(18.5 / 3.2) = 5 window bands, and one under 4.7 m gets none. The
    // cap of 14 leaves walls above roughly 46 m plain, which limits the triangles of tall towers.
    // The bands are slightly larger than the walls so that they stand out from them.
    const int floors = std::min(14, static_cast<int>((size.y - 1.5f) / 3.2f));
    for (int i = 0; i < floors; ++i)
        m.Box(p + Vector3(0, 2.2f + i * 3.2f, 0), Vector3(size.x + 0.1f, 1.3f, size.z + 0.1f), glass,
              litWindows && r.Next() < 0.6f ? kGlow : kLit, yaw);
    m.Box(p + Vector3(0, size.y + 0.25f, 0), Vector3(size.x * 0.96f, 0.5f, size.z * 0.96f), wall * 0.8f, kLit, yaw);
}

// Steps of seats rising away from the road along `along`, a back wall and a roof.
void Grandstand(ProcMesh& m, const Vector3& front, const Vector3& along, const Vector3& away, float length) {
    const float yaw = YawOf(along);
    const Color seats[3] = {{0.80f, 0.16f, 0.14f, 1}, {0.92f, 0.92f, 0.92f, 1}, {0.16f, 0.32f, 0.78f, 1}};
    constexpr int steps = 6;
    for (int i = 0; i < steps; ++i) {
        const float h = 0.9f * (i + 1);
        m.Box(front + away * (0.7f + i * 1.4f) + Vector3(0, h * 0.5f, 0), Vector3(1.4f, h, length), seats[i % 3], kLit, yaw);
    }
    // Six steps of 1.4 m end at 8.4 m, so the 0.4 m back wall centred at 8.6 starts just where
    // they stop. BuildScenery tests for room to a depth of 9.5 m; a deeper stand needs a deeper
    // test.
    const Vector3 back = front + away * (steps * 1.4f + 0.2f);
    const Color grey(0.6f, 0.6f, 0.62f, 1);
    m.Box(back + Vector3(0, 4.5f, 0), Vector3(0.4f, 9.0f, length), grey, kLit, yaw);
    m.Box(front + away * (steps * 0.7f) + Vector3(0, 9.2f, 0), Vector3(steps * 1.4f + 1.5f, 0.3f, length + 1.0f),
          Color(0.85f, 0.85f, 0.88f, 1), kLit, yaw);
    for (float t : {-0.5f, 0.5f})
        m.Box(back + along * (t * length) + Vector3(0, 4.5f, 0), Vector3(0.5f, 9.0f, 0.5f), grey, kLit, yaw);
}

void Hill(ProcMesh& m, const Vector3& p, float radius, float height, const Color& c) {
    // The centre is sunk by a quarter of the height and the vertical radius is 1.25 times it, so
    // the top still comes out at `height`: for 40 m, -10 + 50. Sinking it hides the ball's widest
    // part and gives a sloping foot.
    m.Ball(p - Vector3(0, height * 0.25f, 0), Vector3(radius, height * 1.25f, radius * 0.8f), 5, 10, c);
}

void Mountain(ProcMesh& m, const Vector3& p, float radius, float height, Rng& r) {
    m.Cylinder(p, radius, 0.0f, height, 9, Vary(Color(0.44f, 0.46f, 0.50f, 1), r, 0.1f));
    const float capFrom = 0.62f;
    // At 62% of its height the cone has narrowed to 38% of its radius, so the snow cap starts
    // there with that radius. The extra 4% in width and 1% in height keep the cap outside the rock
    // instead of in the same surface.
    m.Cylinder(p + Vector3(0, height * capFrom, 0), radius * (1.0f - capFrom) * 1.04f, 0.0f, height * (1.0f - capFrom) * 1.01f, 9,
               Color(0.95f, 0.96f, 0.98f, 1));
}

void Mesa(ProcMesh& m, const Vector3& p, float radius, float height, Rng& r) {
    m.Cylinder(p, radius, radius * 0.78f, height, 9, Vary(Color(0.72f, 0.42f, 0.28f, 1), r, 0.12f));
}

void Skyline(ProcMesh& m, const Vector3& p, float radius, Rng& r) {
    // Three to five towers, scattered over a square of half side `radius`; they may overlap.
    const int towers = 3 + static_cast<int>(r.Next() * 3);
    for (int i = 0; i < towers; ++i) {
        const Vector3 at = p + Vector3(r.Range(-radius, radius), 0, r.Range(-radius, radius));
        const Vector3 size(r.Range(14, 30), r.Range(30, 95), r.Range(14, 30));
        Building(m, at, size, r.Range(0, 90), Vary(Color(0.55f, 0.58f, 0.64f, 1), r, 0.15f), false, r);
    }
}

void Gantry(ProcMesh& m, const TrackGeometry::Frame& f, float groundY, float clearance) {
    // The posts are 0.7 m wide, so 0.45 puts their inner faces 0.1 m beyond the requested
    // clearance from the wall.
    const float half = f.width * 0.5f + kWallThickness + clearance + 0.45f;
    const float top = f.position.y + 7.4f;
    const float yaw = YawOf(f.tangent);
    const Color frame(0.22f, 0.23f, 0.26f, 1);
    for (float s : {-1.0f, 1.0f}) {
        const Vector3 foot = f.position + f.right * (s * half);
        m.Box(Vector3(foot.x, (groundY + top) * 0.5f, foot.z), Vector3(0.7f, top - groundY, 0.7f), frame, kLit, yaw);
    }
    const Vector3 mid = f.position + Vector3(0, 6.9f, 0);
    m.Box(mid, Vector3(2.0f * half + 0.7f, 1.3f, 0.7f), frame, kLit, yaw);
    // A chequered banner on both faces and the start lights under the beam.
    const int squares = 2 * static_cast<int>(half / 0.6f);
    const float size = 2.0f * half / squares;
    for (float face : {-1.0f, 1.0f}) {
        const Vector3 n = f.tangent * face;
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < squares; ++i) {
                // The beam's face is 0.35 m from its middle, so 0.36 lays the banner just in front
                // of it and avoids flicker between the two surfaces.
                const Vector3 a = mid + n * 0.36f + f.right * (-half + i * size) + Vector3(0, -0.6f + row * 0.6f, 0);
                const Color c = (i + row) % 2 ? Color(0.05f, 0.05f, 0.05f, 1) : Color(0.95f, 0.95f, 0.95f, 1);
                m.Quad(a, a + Vector3(0, 0.6f, 0), a + Vector3(0, 0.6f, 0) + f.right * size, a + f.right * size, n, c, kLit);
            }
    }
    for (int i = 0; i < 5; ++i)
        m.Box(mid + f.right * ((i - 2) * 0.9f) + Vector3(0, -0.85f, 0), Vector3(0.5f, 0.35f, 0.35f),
              Color(0.95f, 0.12f, 0.08f, 1), kGlow, yaw);
}

// One choice for a trackside spot. `None` is a deliberate gap with its own weight, so raising that
// weight thins the scenery.
struct Kind {
    enum Item { None, Tree, PineTree, PalmTree, Shrub, Stone, CactusPlant, House } item;
    float weight;
    float margin;  // metres beyond the wall where it may start
    float band;    // metres further out it may go
};

// The list must not be empty for a Land in use, because BuildScenery falls back on its last entry.
// A new Land needs a case here.
std::vector<Kind> KindsOf(Land land) {
    switch (land) {
        case Land::Park: return {{Kind::Tree, 0.55f, 4, 30}, {Kind::Shrub, 0.25f, 2, 12}, {Kind::None, 0.2f, 0, 0}};
        case Land::City: return {{Kind::House, 0.5f, 8, 30}, {Kind::Tree, 0.2f, 3, 3}, {Kind::None, 0.3f, 0, 0}};
        case Land::Desert: return {{Kind::CactusPlant, 0.3f, 3, 30}, {Kind::Stone, 0.35f, 3, 45}, {Kind::None, 0.35f, 0, 0}};
        case Land::Alpine: return {{Kind::PineTree, 0.75f, 3, 35}, {Kind::Stone, 0.1f, 3, 20}, {Kind::None, 0.15f, 0, 0}};
        case Land::Coast: return {{Kind::PalmTree, 0.45f, 3, 16}, {Kind::Shrub, 0.2f, 2, 10}, {Kind::None, 0.35f, 0, 0}};
    }
    return {};
}

// Horizontal room an item takes at scale s, used both to place it and to test it against the road.
// The house value covers half the diagonal of the largest footprint, 16 by 16 m, which is about
// 11.3.
float RadiusOf(Kind::Item item, float s) {
    switch (item) {
        case Kind::Tree: return 2.2f * s;
        case Kind::PineTree: return 2.1f * s;
        case Kind::PalmTree: return 3.1f * s;
        case Kind::Shrub: return 1.4f * s;
        case Kind::Stone: return 1.7f * s;
        case Kind::CactusPlant: return 1.3f * s;
        case Kind::House: return 12.0f * s;
        case Kind::None: return 0.0f;
    }
    return 0.0f;
}

}  // namespace

// A low-end device gets the lowest level whatever its quality grade; other grades are held to
// 0..3, the range of the density and horizon tables.
int SceneryDetail(int qualityGrade, bool lowEnd) { return lowEnd ? 0 : std::clamp(qualityGrade, 0, 3); }

// `startAt` is a distance along the road and `clearance` extra room kept beyond the walls. Fewer
// than two samples gives no scenery.
std::vector<SceneryChunk> BuildScenery(const TrackGeometry& g, const TrackTheme& theme, float startAt, float groundY,
                                       int detail, unsigned seed, float clearance) {
    std::vector<SceneryChunk> out;
    if (g.sampleCount() < 2) return out;
    detail = std::clamp(detail, 0, 3);
    const RoadIndex road(g);
    Rng r(seed);
    const float density[4] = {0.3f, 0.55f, 0.8f, 1.0f};
    const float length = g.length();
    constexpr float kStretch = 220.0f;
    // Road of 1000 m makes 5 stretches, the last one shorter. The min where a stretch is picked
    // guards against rounding at the far end.
    const int stretches = std::max(1, static_cast<int>(std::ceil(length / kStretch)));
    std::vector<ProcMesh> side(static_cast<std::size_t>(stretches));
    for (auto& m : side) m.submeshes.resize(2);
    const std::vector<Kind> kinds = KindsOf(theme.land);
    float totalWeight = 0.0f;
    for (const Kind& k : kinds) totalWeight += k.weight;

    // Trackside items on both sides, thinned by the detail level.
    const float spacing = (theme.land == Land::Alpine ? 7.0f : 10.0f) / density[detail];
    for (float u = 0.0f; u < length; u += spacing) {
        const auto f = g.At(u);
        ProcMesh& m = side[static_cast<std::size_t>(std::min(stretches - 1, static_cast<int>(u / kStretch)))];
        for (float s : {-1.0f, 1.0f}) {
            float pick = r.Next() * totalWeight;
            const Kind* kind = &kinds.back();
            for (const Kind& k : kinds) {
                // Walks the weights like a roulette wheel: in a park a pick of 0.6 passes the
                // tree's 0.55, leaving 0.05, which falls within the shrub's 0.25. The last kind is
                // the default should rounding carry the pick past the end.
                if (pick < k.weight) {
                    kind = &k;
                    break;
                }
                pick -= k.weight;
            }
            const float scale = r.Range(0.8f, 1.3f);
            const float along = r.Range(-0.4f, 0.4f) * spacing;
            // Hides the chunk list of the same name until the end of this loop body. It is drawn
            // before the gap test, so a gap uses up the same draws as an item does to this point.
            const float out = r.Next();
            if (kind->item == Kind::None) continue;
            const float radius = RadiusOf(kind->item, scale);
            // Adding the radius makes the margin count from the item's edge, not its middle.
            const float d = f.width * 0.5f + kWallThickness + clearance + kind->margin + radius + out * kind->band;
            Vector3 p = f.position + f.right * (s * d) + f.tangent * along;
            p.y = groundY;
            // d clears the road at this station, but another part of the track may pass close by,
            // as at a hairpin; the index checks against the whole of it.
            if (road.Clearance(p) < radius + clearance) continue;
            switch (kind->item) {
                case Kind::Tree: RoundTree(m, p, scale, r); break;
                case Kind::PineTree: Pine(m, p, scale, r); break;
                case Kind::PalmTree: Palm(m, p, scale, r); break;
                case Kind::Shrub: Bush(m, p, scale, r); break;
                case Kind::Stone:
                    Rock(m, p, scale, r, theme.land == Land::Desert ? Color(0.66f, 0.48f, 0.34f, 1) : Color(0.5f, 0.5f, 0.52f, 1));
                    break;
                case Kind::CactusPlant: Cactus(m, p, scale, r); break;
                case Kind::House: {
                    const Vector3 size(r.Range(10, 16) * scale, r.Range(9, 34), r.Range(10, 16) * scale);
                    if (road.Clearance(p) < 0.5f * std::hypot(size.x, size.z) + clearance) break;
                    Building(m, p, size, YawOf(f.tangent), Vary(Color(0.72f, 0.68f, 0.6f, 1), r, 0.2f), false, r);
                    break;
                }
                case Kind::None: break;
            }
        }
    }

    // Lamp posts just outside the walls where the road is lit at night or in town.
    if (theme.land == Land::City || theme.land == Land::Coast) {
        const float every = (theme.land == Land::City ? 30.0f : 40.0f) / density[detail];
        for (float u = 0.0f; u < length; u += every) {
            const auto f = g.At(u);
            ProcMesh& m = side[static_cast<std::size_t>(std::min(stretches - 1, static_cast<int>(u / kStretch)))];
            for (float s : {-1.0f, 1.0f}) {
                // On the coast the lamps stand on one side only, the one opposite to f.right.
                if (theme.land == Land::Coast && s > 0) continue;
                Vector3 p = f.position + f.right * (s * (f.width * 0.5f + kWallThickness + clearance + 0.3f));
                p.y = groundY;
                // The post is set 0.3 m beyond the clearance and needs 0.2, which leaves a little
                // slack for bends and for roads nearby.
                if (road.Clearance(p) < clearance + 0.2f) continue;
                LampPost(m, p, -f.right * s, f.position.y);
            }
        }
    }

    // Grandstands beside the start, on whichever side has room.
    {
        ProcMesh stands;
        stands.submeshes.resize(2);
        const float standLength = 26.0f;
        // Three slots 28 m apart, centred on the start. Each takes at most one stand: the side
        // opposite to f.right is tried first, and the break skips the other once one is built.
        for (int i = -1; i <= 1; ++i) {
            const auto f = g.At(startAt + i * (standLength + 2.0f));
            for (float s : {-1.0f, 1.0f}) {
                const float d = f.width * 0.5f + kWallThickness + clearance + 2.0f;
                Vector3 front = f.position + f.right * (s * d);
                front.y = groundY;
                const Vector3 away = f.right * s;
                bool room = true;
                for (float t : {-0.5f, 0.0f, 0.5f})
                    for (float depth : {0.0f, 5.0f, 9.5f})
                        room = room && road.Clearance(front + f.tangent * (t * standLength) + away * depth) >= clearance;
                if (!room) continue;
                Grandstand(stands, front, f.tangent, away, standLength);
                break;
            }
        }
        Gantry(stands, g.At(startAt), groundY, clearance);
        out.push_back({"StartArea", std::move(stands)});
    }

    for (auto& m : side)
        if (!m.empty()) out.push_back({"Trackside", std::move(m)});

    // Hills, mountains or a skyline round the whole track, in a few sectors.
    Vector3 lo = g.SampleFrame(0).position, hi = lo;
    for (int k = 0; k < g.sampleCount(); ++k) {
        lo = glm::min(lo, g.SampleFrame(k).position);
        hi = glm::max(hi, g.SampleFrame(k).position);
    }
    const Vector3 centre = (lo + hi) * 0.5f;
    const float reach = 0.5f * std::hypot(hi.x - lo.x, hi.z - lo.z);
    // The far ring covers much of the screen: the lowest detail leaves the horizon to the haze.
    const int counts[4] = {0, 10, 18, 26};
    // With a count of 0 the loop doesn't run, so the division by `far` in it is never reached with
    // zero.
    const int far = counts[detail];
    constexpr int kSectors = 6;
    std::vector<ProcMesh> ring(kSectors);
    for (int i = 0; i < far; ++i) {
        const float a = kTau * (i + r.Range(-0.3f, 0.3f)) / far;
        const Vector3 dir(std::cos(a), 0, std::sin(a));
        const float radius = theme.land == Land::Alpine ? r.Range(140, 240) : r.Range(60, 140);
        const float height = theme.land == Land::Alpine ? r.Range(130, 230) : r.Range(30, 75);
        float dist = reach * 0.4f + r.Range(80, 320) + radius;
        Vector3 p = centre + dir * dist;
        p.y = groundY;
        // Push it out until it clears the road.
        for (int tries = 0; tries < 16 && road.Clearance(p, radius + 40.0f) < radius + 30.0f; ++tries) {
            dist += radius * 0.5f;
            p = centre + dir * dist;
            p.y = groundY;
        }
        if (road.Clearance(p, radius + 40.0f) < radius + 30.0f) continue;
        // The first item's angle can be slightly negative, so kSectors is added before the
        // remainder: -0.03 of a turn gives 5.82, which is sector 5, not a negative index.
        ProcMesh& m = ring[static_cast<std::size_t>(std::min(kSectors - 1, static_cast<int>(a / kTau * kSectors + kSectors) % kSectors))];
        switch (theme.land) {
            case Land::Park: Hill(m, p, radius, height, Vary(Color(0.30f, 0.50f, 0.24f, 1), r, 0.12f)); break;
            case Land::City:
                if (r.Next() < 0.7f) Skyline(m, p, radius * 0.5f, r);
                else Hill(m, p, radius, height * 0.7f, Vary(Color(0.36f, 0.46f, 0.32f, 1), r, 0.1f));
                break;
            case Land::Desert:
                if (r.Next() < 0.55f) Mesa(m, p, radius * 0.6f, height, r);
                else Hill(m, p, radius, height * 0.5f, Vary(Color(0.85f, 0.7f, 0.48f, 1), r, 0.08f));
                break;
            case Land::Alpine: Mountain(m, p, radius, height, r); break;
            case Land::Coast: Hill(m, p, radius, height, Vary(Color(0.36f, 0.32f, 0.40f, 1), r, 0.12f)); break;
        }
    }
    for (auto& m : ring)
        if (!m.empty()) out.push_back({"Horizon", std::move(m)});
    return out;
}

// Tests the vertices, not the faces between them, and returns at most kReach, also for an empty
// mesh. `overhead` leaves out parts high above the road, such as a beam across it.
float SceneryDistanceToRoad(const TrackGeometry& g, const ProcMesh& mesh, float overhead) {
    const RoadIndex road(g);
    float best = RoadIndex::kReach;
    for (const Vector3& v : mesh.vertices) best = std::min(best, road.Clearance(v, RoadIndex::kReach, overhead));
    return best;
}

void AddLandmark(ProcMesh& mesh, const Vector3& base, const Vector3& size, const Vector3& forward, const TrackTheme& theme) {
    if (mesh.submeshes.size() < 2) mesh.submeshes.resize(2);
    // Seeded from the position, so a landmark's variation doesn't depend on the order or number of
    // the others.
    Rng r(static_cast<std::uint32_t>(std::fabs(base.x) * 7.0f + std::fabs(base.z) * 13.0f));
    // Indexed by the value of theme.land, so the order must follow the Land enum and a new Land
    // needs a colour here.
    const Color walls[5] = {{0.86f, 0.84f, 0.78f, 1}, {0.66f, 0.68f, 0.72f, 1}, {0.84f, 0.66f, 0.48f, 1},
                            {0.58f, 0.44f, 0.34f, 1}, {0.90f, 0.86f, 0.80f, 1}};
    Building(mesh, base, size, YawOf(forward), walls[static_cast<int>(theme.land)], theme.land == Land::Coast, r);
}
