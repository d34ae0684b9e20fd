/*
 * Makes the eight car models by arithmetic: a row of kLooks becomes a body mesh, a wheel mesh and
 * a paint colour. FrameOf first turns the row into positions in metres, which the shell, cabin,
 * trim and wheel placement share so that they fit together. ModelMeshes builds a model's meshes on
 * first request and keeps them. RegisterCarMaterials has to run before BuildCarShell and Decal,
 * because those find materials and textures by name. Throughout, x runs across the car, y up and z
 * towards the nose, with the origin halfway along the length.
 */
#include "content/CarModels.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/CarLooks.h"
#include "engine/math/Color.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "content/ProcMesh.h"

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

namespace carmodels {

namespace {

// How one car model looks: the body's proportions, where the cabin sits, the wheels, the add-ons
// and its stock colour. Lengths in metres, cabin places as fractions of the length from the tail.
struct CarLook {
    Vector3 size;      // body width x, height y (sill to shoulder), length z
    float noseDrop;    // how much lower the bonnet's front is than the shoulder
    float tailDrop;    // the same for the boot
    // The coupe's 0.26 and 0.66 of 4.20 m put its cabin from z = -1.008 to z = 0.672.
    float cabinStart;
    float cabinEnd;
    float cabinHeight;
    // What is left of the length goes to the sloping rear window and windscreen.
    float roof;        // share of the cabin's length that is flat roof
    float wheelRadius;
    int wing;          // 0 none, 1 lip spoiler, 2 raised wing
    bool bed;          // an open load bed behind the cabin
    Color paint;
};

// The row number is the model number. The same index picks the name in kNumberNames and the entry
// in CarLooks::kStockHueShift, so rows must be moved or added in all three together.
const std::array<CarLook, kModelCount> kLooks{{
    {{1.80f, 0.50f, 4.20f}, 0.14f, 0.04f, 0.26f, 0.66f, 0.42f, 0.42f, 0.33f, 0, false, {0.85f, 0.12f, 0.10f, 1}},  // coupe
    {{1.90f, 0.56f, 4.60f}, 0.06f, 0.00f, 0.17f, 0.55f, 0.42f, 0.50f, 0.36f, 1, false, {0.10f, 0.25f, 0.80f, 1}},  // muscle car
    {{1.70f, 0.56f, 3.80f}, 0.16f, 0.00f, 0.03f, 0.66f, 0.56f, 0.72f, 0.31f, 0, false, {0.95f, 0.75f, 0.10f, 1}},  // hatchback
    {{1.95f, 0.42f, 4.40f}, 0.14f, 0.02f, 0.30f, 0.68f, 0.36f, 0.34f, 0.35f, 1, false, {0.15f, 0.70f, 0.25f, 1}},  // low GT
    {{1.85f, 0.48f, 4.30f}, 0.12f, 0.02f, 0.33f, 0.60f, 0.30f, 0.25f, 0.34f, 0, false, {0.95f, 0.45f, 0.05f, 1}},  // roadster
    {{1.80f, 0.56f, 4.60f}, 0.10f, 0.00f, 0.03f, 0.74f, 0.50f, 0.80f, 0.35f, 0, false, {0.92f, 0.92f, 0.95f, 1}},  // estate
    {{2.00f, 0.40f, 4.70f}, 0.18f, 0.02f, 0.33f, 0.68f, 0.34f, 0.28f, 0.37f, 2, false, {0.08f, 0.08f, 0.10f, 1}},  // supercar
    {{1.85f, 0.70f, 4.40f}, 0.10f, 0.00f, 0.36f, 0.72f, 0.50f, 0.62f, 0.40f, 0, true, {0.55f, 0.20f, 0.75f, 1}},   // pickup
}};

const std::array<std::string, kModelCount> kNumberNames{"One", "Two", "Third", "Four", "Five", "Six", "Seven", "Eight"};

// A model number outside the table falls back to the coupe, so the lookups that use it stay in
// bounds.
int CheckedModel(int model) { return model >= 0 && model < kModelCount ? model : 0; }

// Body submeshes: the paint, the glass (the window tint's material), the trim and the lamps.
enum BodyPart { kPaint = 0, kGlass = 1, kTrim = 2, kLamp = 3 };
// Heights are measured from the car's origin. The coupe's tyres reach down to -0.3 - 0.33 = -0.63,
// which is 0.18 m below the sill.
constexpr float kSill = -0.45f;
constexpr float kWheelY = -0.3f;
// Full width, the same for every model; it shapes the wheel mesh and also sets how far apart the
// wheels stand.
constexpr float kTyreWidth = 0.28f;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Piecewise linear through (z, value) keys sorted by z.
float Profile(const std::vector<Vector2>& keys, float z) {
    // Outside the keys the end values hold, so a z slightly past either end is harmless. The list
    // must not be empty.
    if (z <= keys.front().x) return keys.front().y;
    // The lower bound on the divisor prevents a division by zero where two keys share a z.
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (z <= keys[i].x) return Lerp(keys[i - 1].y, keys[i].y, (z - keys[i - 1].x) / std::max(keys[i].x - keys[i - 1].x, 1e-4f));
    return keys.back().y;
}

struct Frame {
    float L, halfW, shoulder, noseTop, tailTop, front, rear, cabin0, cabin3;
};

// For the coupe this gives halfW 0.9, shoulder 0.15, noseTop 0.01, tailTop 0.11, and axles at z =
// 1.22 and z = -1.27. The axle places follow from the wheel radius, so bigger wheels move towards
// the middle and keep the same overhang.
Frame FrameOf(const CarLook& k) {
    Frame f;
    f.L = k.size.z;
    f.halfW = k.size.x * 0.5f;
    f.shoulder = kSill + k.size.y + 0.1f;
    f.noseTop = f.shoulder - k.noseDrop;
    f.tailTop = f.shoulder - k.tailDrop;
    f.front = f.L * 0.5f - k.wheelRadius - 0.55f;
    f.rear = -f.L * 0.5f + k.wheelRadius + 0.5f;
    f.cabin0 = -f.L * 0.5f + f.L * k.cabinStart;
    f.cabin3 = -f.L * 0.5f + f.L * k.cabinEnd;
    return f;
}

// The body: a loft of rounded cross-sections from tail to nose, cut up over the wheels.
void AddBodyShell(ProcMesh& m, const CarLook& k, const Frame& f) {
    const float L = f.L, tail = -L * 0.5f, nose = L * 0.5f;
    // Height of the body's upper edge along the car; the 0.14 m drop at both ends rounds off the
    // tail and the nose.
    const std::vector<Vector2> top{{tail, f.tailTop - 0.14f}, {tail + 0.2f, f.tailTop}, {f.cabin0, f.shoulder},
                                   {f.cabin3, f.shoulder}, {nose - 0.4f, f.noseTop}, {nose, f.noseTop - 0.14f}};
    // Shares of the half width, so the body narrows in plan towards its ends.
    const std::vector<Vector2> width{{tail, 0.88f}, {tail + 0.3f, 0.98f}, {0.0f, 1.0f}, {nose - 0.35f, 0.97f}, {nose, 0.86f}};
    const float arch = k.wheelRadius * 1.14f;
    // Lower edge at z. It lifts by up to 0.12 m at the very ends, fading out 0.3 m inwards, and
    // follows a flattened circle over each axle. For the coupe arch is 0.376, so the cut over an
    // axle peaks at -0.3 + 0.376 * 0.92, about 0.046.
    auto bottom = [&](float z) {
        float b = kSill + std::max(0.0f, 0.12f - std::min(z - tail, nose - z) * 0.4f);
        for (float axle : {f.front, f.rear}) {
            const float dz = std::fabs(z - axle);
            if (dz < arch) b = std::max(b, kWheelY + std::sqrt(arch * arch - dz * dz) * 0.92f);
        }
        return b;
    };
    // Sections are placed where the outline bends: close together at the ends and at the cabin's
    // edges.
    std::vector<float> zs{tail, tail + 0.07f, tail + 0.2f, tail + 0.4f, nose - 0.4f, nose - 0.2f, nose - 0.07f, nose,
                          f.cabin0, f.cabin3};
    // The steps crowd towards the rims of each arch, where the circle is steepest and even spacing
    // would leave visible corners.
    for (float axle : {f.front, f.rear})
        for (float t : {-1.0f, -0.9f, -0.7f, -0.4f, 0.0f, 0.4f, 0.7f, 0.9f, 1.0f}) zs.push_back(axle + t * arch);
    // Fills the long plain stretches, so no two neighbouring sections lie more than 0.45 m apart
    // before the thinning.
    for (float z = tail; z < nose; z += 0.45f) zs.push_back(z);
    std::sort(zs.begin(), zs.end());
    std::vector<float> stations;
    // Sections within 3 cm of the last one kept are dropped, since they would only add sliver
    // triangles.
    for (float z : zs)
        if (z >= tail && z <= nose && (stations.empty() || z - stations.back() > 0.03f)) stations.push_back(z);
    // If the nose itself was dropped as too close, the last section moves onto it; otherwise the
    // body would end short of its lamps and bumper.
    if (stations.back() < nose) stations.back() = nose;

    // Round the section: across the top, down the sides, a short flat floor.
    const Vector2 ring[] = {{-0.86f, 0.0f}, {-0.97f, 0.10f}, {-1.0f, 0.38f}, {-0.99f, 0.70f}, {-0.93f, 0.93f},
                            {-0.72f, 1.0f},  {-0.30f, 1.02f}, {0.30f, 1.02f},  {0.72f, 1.0f},   {0.93f, 0.93f},
                            {0.99f, 0.70f},  {1.0f, 0.38f},   {0.97f, 0.10f},  {0.86f, 0.0f}};
    constexpr int P = static_cast<int>(std::size(ring));
    const int S = static_cast<int>(stations.size());
    // Indices below count from here, so the shell may be added to a mesh that already holds
    // vertices.
    const int first = static_cast<int>(m.vertices.size());
    std::vector<Vector3> axis(S);
    for (int s = 0; s < S; ++s) {
        const float z = stations[s];
        // The lower edge stays at least 5 cm under the upper one, so a section never turns inside
        // out. At the coupe's front axle the top is about 0.075, which holds the arch to 0.025
        // instead of 0.046.
        const float w = f.halfW * Profile(width, z), t = Profile(top, z), b = std::min(bottom(z), t - 0.05f);
        axis[s] = Vector3(0, (b + t) * 0.5f, z);
        for (int i = 0; i < P; ++i) {
            // Ring heights run from 0 at the bottom to 1 at the top. Points above 1 form the
            // crown: 1.02 adds 2% of the section's height plus a fixed 4 cm.
            const float y = b + (t - b) * ring[i].y + (ring[i].y > 1.0f ? (ring[i].y - 1.0f) * 2.0f : 0.0f);
            // Normals start at zero because the triangles below add theirs to them.
            m.Vertex(Vector3(ring[i].x * w, y, z), Vector3(0.0f), Color::white,
                     Vector2(ring[i].x * 0.5f + 0.5f, (z - tail) / L));
        }
    }
    std::vector<std::array<int, 3>> tris;
    for (int s = 0; s + 1 < S; ++s)
        for (int i = 0; i < P; ++i) {
            // The last point joins the first again, which closes the floor.
            const int j = (i + 1) % P;
            const int a = first + s * P + i, b = first + s * P + j, c = first + (s + 1) * P + j, d = first + (s + 1) * P + i;
            // Points from the middle of the body to the middle of this face, telling Triangle
            // which side is the outside.
            const Vector3 out = (m.vertices[a] + m.vertices[c]) * 0.5f - (axis[s] + axis[s + 1]) * 0.5f;
            const std::size_t before = m.submeshes[kPaint].size();
            m.Triangle(a, b, c, out, kPaint);
            m.Triangle(a, c, d, out, kPaint);
            // The indices are read back as Triangle stored them, so each normal follows the stored
            // corner order. The cross product is left unnormalised: its length grows with the
            // triangle's area, so large faces weigh more in the smoothed normal.
            for (std::size_t q = before; q < m.submeshes[kPaint].size(); q += 3) {
                const int x = m.submeshes[kPaint][q], y = m.submeshes[kPaint][q + 1], w = m.submeshes[kPaint][q + 2];
                const Vector3 n = glm::cross(m.vertices[y] - m.vertices[x], m.vertices[w] - m.vertices[x]);
                for (int v : {x, y, w}) m.normals[v] += n;
            }
        }
    for (int v = first; v < static_cast<int>(m.vertices.size()); ++v) {
        // A vertex whose faces cancel out or have no area gets an upward normal instead of a
        // division by zero.
        const float len = glm::length(m.normals[v]);
        m.normals[v] = len > 1e-6f ? m.normals[v] / len : Vector3(0, 1, 0);
    }
    // Flat ends.
    for (int end = 0; end < 2; ++end) {
        const int s = end == 0 ? 0 : S - 1;
        const Vector3 n(0, 0, end == 0 ? -1.0f : 1.0f);
        const int centre = m.Vertex(axis[s], n, Color::white, Vector2(0.5f, end));
        const int ringStart = static_cast<int>(m.vertices.size());
        // The caps get their own copies of the ring's vertices. Sharing them would blend the cap's
        // straight normal with those of the sides and blur the edge.
        for (int i = 0; i < P; ++i) m.Vertex(m.vertices[first + s * P + i], n, Color::white, m.uv[first + s * P + i]);
        for (int i = 0; i < P; ++i) m.Triangle(centre, ringStart + i, ringStart + (i + 1) % P, n, kPaint);
    }
}

// The cabin: roof in paint, windscreen, rear and side windows in glass, pillars in paint.
void AddCabin(ProcMesh& m, const CarLook& k, const Frame& f) {
    const float len = f.cabin3 - f.cabin0;
    const float slopes = len * (1.0f - k.roof);
    // The rear window takes 38% of the sloping length and the windscreen the other 62%. For the
    // coupe the cabin is 1.68 m long with 0.974 m of slope, so the roof runs from z1 = -0.638 to
    // z2 = 0.068.
    const float z0 = f.cabin0, z1 = z0 + slopes * 0.38f, z2 = z1 + len * k.roof, z3 = f.cabin3;
    const float base = f.shoulder + 0.01f, roof = f.shoulder + k.cabinHeight;
    // The roof is narrower than the base, so the side windows lean inwards.
    const float bw = f.halfW * 0.88f, rw = f.halfW * 0.70f;
    const Color c = Color::white;
    // The normal comes from the first three corners and is flipped if it disagrees with the rough
    // outward direction. This lets the left and right sides use the same corner order. Those three
    // corners must not lie on one line, or there is no normal to normalise.
    auto quad = [&](Vector3 a, Vector3 b, Vector3 cc, Vector3 d, Vector3 outward, int part) {
        const Vector3 n = glm::normalize(glm::cross(b - a, cc - a));
        m.Quad(a, b, cc, d, glm::dot(n, outward) >= 0 ? n : -n, c, part);
    };
    quad({-rw, roof, z1}, {-rw, roof, z2}, {rw, roof, z2}, {rw, roof, z1}, {0, 1, 0}, kPaint);
    quad({-bw, base, z3}, {-rw, roof, z2}, {rw, roof, z2}, {bw, base, z3}, {0, 0.5f, 1}, kGlass);
    quad({-bw, base, z0}, {-rw, roof, z1}, {rw, roof, z1}, {bw, base, z0}, {0, 0.5f, -1}, kGlass);
    for (float s : {-1.0f, 1.0f}) {
        const Vector3 out(s, 0.4f, 0);
        // One pane spans the whole side; the pillars laid over it divide it into windows.
        quad({s * bw, base, z0}, {s * rw, roof, z1}, {s * rw, roof, z2}, {s * bw, base, z3}, out, kGlass);
        // Pillars stand a little proud of the glass.
        const Vector3 lift = glm::normalize(Vector3(s * (roof - base), bw - rw, 0)) * 0.012f;
        // Takes the pillar's centre at the base and at the roof, and half its width. The lift is
        // square to the leaning window, so the gap to the glass is an even 12 mm and the two
        // surfaces do not flicker through each other.
        auto pillar = [&](float zb, float zr, float wide) {
            quad(Vector3(s * bw, base, zb - wide) + lift, Vector3(s * rw, roof, zr - wide) + lift,
                 Vector3(s * rw, roof, zr + wide) + lift, Vector3(s * bw, base, zb + wide) + lift, out, kPaint);
        };
        pillar(z3 - 0.05f, z2 - 0.04f, 0.06f);
        pillar(z0 + 0.06f, z1 + 0.04f, 0.08f);
        // Short cabins get no middle pillar: the roadster's is 0.27 * 4.30 = 1.16 m long, while
        // the coupe's 1.68 m has one.
        if (len > 1.3f) pillar(Lerp(z0, z3, 0.52f), Lerp(z1, z2, 0.52f), 0.05f);
        // Mirrors.
        m.Box(Vector3(s * (bw + 0.1f), base + 0.08f, z3 - 0.15f), Vector3(0.16f, 0.1f, 0.12f), Color(0.1f, 0.1f, 0.11f, 1), kTrim);
    }
}

// Colours are stored in the vertices here, because one white trim material and one white lamp
// material serve all models.
void AddTrimAndLamps(ProcMesh& m, const CarLook& k, const Frame& f) {
    const float tail = -f.L * 0.5f, nose = f.L * 0.5f;
    const Color dark(0.09f, 0.09f, 0.1f, 1), chrome(0.75f, 0.76f, 0.8f, 1);
    const float bumperW = f.halfW * 1.72f;
    // The box is centred 2 cm inside the end and is 16 cm deep, so the bumper stands out 6 cm.
    m.Box(Vector3(0, kSill + 0.17f, nose - 0.02f), Vector3(bumperW, 0.16f, 0.16f), dark, kTrim);
    m.Box(Vector3(0, kSill + 0.17f, tail + 0.02f), Vector3(bumperW, 0.16f, 0.16f), dark, kTrim);
    // Grille and number plates on the end faces.
    const float noseFace = f.noseTop - 0.14f;
    // Panels on the end faces float 5 mm in front of them and the lamps 8 mm; lying in the same
    // plane as the cap they would flicker.
    m.Quad({-f.halfW * 0.42f, noseFace - 0.26f, nose + 0.005f}, {-f.halfW * 0.42f, noseFace - 0.1f, nose + 0.005f},
           {f.halfW * 0.42f, noseFace - 0.1f, nose + 0.005f}, {f.halfW * 0.42f, noseFace - 0.26f, nose + 0.005f}, {0, 0, 1},
           Color(0.04f, 0.04f, 0.05f, 1), kTrim);
    const float tailFace = f.tailTop - 0.14f;
    m.Quad({-0.26f, tailFace - 0.32f, tail - 0.005f}, {-0.26f, tailFace - 0.2f, tail - 0.005f},
           {0.26f, tailFace - 0.2f, tail - 0.005f}, {0.26f, tailFace - 0.32f, tail - 0.005f}, {0, 0, -1},
           Color(0.92f, 0.9f, 0.75f, 1), kTrim);
    // s mirrors each part to the left and the right side.
    for (float s : {-1.0f, 1.0f}) {
        m.Cylinder(Vector3(s * f.halfW * 0.55f, kSill + 0.07f, tail + 0.02f), 0.05f, 0.05f, 0.0f, 6, chrome, kTrim);
        // Head lamps and tail lamps glow from within.
        const float hx = s * f.halfW * 0.66f;
        m.Quad({hx - 0.2f, noseFace - 0.12f, nose + 0.008f}, {hx - 0.2f, noseFace, nose + 0.008f},
               {hx + 0.2f, noseFace, nose + 0.008f}, {hx + 0.2f, noseFace - 0.12f, nose + 0.008f}, {0, 0, 1},
               Color(1.0f, 0.97f, 0.86f, 1), kLamp);
        const float tx = s * f.halfW * 0.68f;
        m.Quad({tx - 0.2f, tailFace - 0.14f, tail - 0.008f}, {tx - 0.2f, tailFace, tail - 0.008f},
               {tx + 0.2f, tailFace, tail - 0.008f}, {tx + 0.2f, tailFace - 0.14f, tail - 0.008f}, {0, 0, -1},
               Color(0.9f, 0.06f, 0.04f, 1), kLamp);
        // Each strut reaches from 1 cm below tailTop to 25 cm above it, which ends 5 mm inside the
        // blade added below, so no gap shows.
        if (k.wing == 2) m.Box(Vector3(s * f.halfW * 0.6f, f.tailTop + 0.12f, tail + 0.35f), Vector3(0.06f, 0.26f, 0.12f), dark, kTrim);
    }
    if (k.wing == 1)
        m.Box(Vector3(0, f.tailTop + 0.04f, tail + 0.18f), Vector3(f.halfW * 1.7f, 0.05f, 0.22f), dark, kTrim);
    if (k.wing == 2)
        m.Box(Vector3(0, f.tailTop + 0.27f, tail + 0.3f), Vector3(f.halfW * 1.9f, 0.05f, 0.38f), dark, kTrim);
    if (k.bed) {
        // z falls towards the tail, so from is the larger value and from - to is a positive
        // length: for the pickup -0.636 + 2.05 = 1.414 m.
        const float from = f.cabin0 - 0.02f, to = tail + 0.15f;
        m.Box(Vector3(0, f.tailTop + 0.005f, (from + to) * 0.5f), Vector3(f.halfW * 1.6f, 0.02f, from - to), dark, kTrim);
    }
}

std::shared_ptr<Mesh> BodyMesh(const CarLook& look) {
    ProcMesh m;
    // One submesh per BodyPart, made before any geometry because AddBodyShell reads the paint
    // list's size directly. BuildCarShell lists its materials in the same order.
    m.submeshes.resize(4);
    const Frame f = FrameOf(look);
    AddBodyShell(m, look, f);
    AddCabin(m, look, f);
    AddTrimAndLamps(m, look, f);
    return m.ToMesh();
}

// A wheel about the x axis: tread and side walls (submesh 0), rims with five spokes (submesh 1).
std::shared_ptr<Mesh> WheelMesh(float radius, float width) {
    ProcMesh m;
    m.submeshes.resize(2);
    constexpr int sides = 18;
    const float hw = width * 0.5f, rimR = radius * 0.66f;
    // A point at distance r from the axle; the angle starts at the front and turns upwards.
    auto at = [&](float x, float a, float r) { return Vector3(x, std::sin(a) * r, std::cos(a) * r); };
    const float step = 6.2831853f / sides;
    for (int i = 0; i < sides; ++i) {
        const float a0 = i * step, a1 = (i + 1) * step;
        const Vector3 n0 = at(0, a0, 1), n1 = at(0, a1, 1);
        // Tread normals point straight out from the axle, so neighbouring segments agree at their
        // shared edge and the 18 flat strips shade as a round tyre.
        const int p = m.Vertex(at(-hw, a0, radius), n0), q = m.Vertex(at(hw, a0, radius), n0);
        const int r = m.Vertex(at(hw, a1, radius), n1), s = m.Vertex(at(-hw, a1, radius), n1);
        const Vector3 out = at(0, (a0 + a1) * 0.5f, 1);
        m.Triangle(p, q, r, out, 0);
        m.Triangle(p, r, s, out, 0);
        for (float side : {-1.0f, 1.0f}) {
            const Vector3 n(side, 0, 0);
            const float x = side * hw;
            // The side wall runs from the rim's edge to 97% of the radius.
            m.Quad(at(x, a0, rimR), at(x, a0, radius * 0.97f), at(x, a1, radius * 0.97f), at(x, a1, rimR), n,
                   Color::white, 0);
            // The rim sits a little inside the wall.
            const float xr = side * (hw - 0.03f);
            const int c = m.Vertex(Vector3(xr, 0, 0), n), e = m.Vertex(at(xr, a0, rimR), n), g = m.Vertex(at(xr, a1, rimR), n);
            m.Triangle(c, e, g, n, 1);
            // Joins the wall to the sunken rim. It faces the axle, hence the reversed direction.
            m.Quad(at(x, a0, rimR), at(xr, a0, rimR), at(xr, a1, rimR), at(x, a1, rimR), -out, Color::white, 0);
        }
    }
    // Dark gaps between the spokes and a hub cap show the wheel turning.
    for (float side : {-1.0f, 1.0f}) {
        // The rim disc lies 3 cm inside the wall and these patches 2.5 cm, so they sit 5 mm in
        // front of it.
        const float x = side * (hw - 0.025f);
        const Vector3 n(side, 0, 0);
        for (int k = 0; k < 5; ++k) {
            // Gaps are 72 degrees apart, and 0.63 rad is about half of that, so angle zero falls
            // on a spoke. Each gap spans 0.66 rad at its inner edge, and the rim left bare between
            // them forms the spokes.
            const float a = k * 6.2831853f / 5.0f + 0.63f, da = 0.33f;
            // Drawn in submesh 0 to take the dark rubber material.
            m.Quad(at(x, a - da, rimR * 0.42f), at(x, a - da * 0.8f, rimR * 0.86f), at(x, a + da * 0.8f, rimR * 0.86f),
                   at(x, a + da, rimR * 0.42f), n, Color::white, 0);
        }
    }
    return m.ToMesh();
}

// Decal pictures: stripes, a chequer, a band of chevrons and a circle, white on clear.
std::shared_ptr<engine::Texture> DecalTexture(int kind) {
    constexpr int size = 64;
    auto t = std::make_shared<engine::Texture>(size, size, Color::clear);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool on = false;
            // Kind 1 fills columns 17 to 23 and 32 to 39. Kind 2 keeps the chequer to rows 25 to
            // 39. Kind 3 draws a band 7 pixels high that repeats every 16 columns: rows 17 to 23
            // at x = 8, rows 25 to 31 at x = 0. Any other kind gives the circle.
            switch (kind) {
                case 1: on = (x / 8) % 2 == 0 && x > 16 && x < 48; break;
                case 2: on = ((x / 8) + (y / 8)) % 2 == 0 && y > 24 && y < 40; break;
                case 3: on = std::abs((x % 16) - 8) + 24 > y && std::abs((x % 16) - 8) + 16 < y; break;
                default: on = (x - 32) * (x - 32) + (y - 32) * (y - 32) < 20 * 20; break;
            }
            if (on) t->SetPixel(x, y, Color(1, 1, 1, 1));
        }
    t->Apply();
    return t;
}

// A tiny one-colour picture, so that a material's colour can be carried by its main texture.
std::shared_ptr<engine::Texture> Solid(const Color& c) {
    auto t = std::make_shared<engine::Texture>(4, 4, c);
    t->Apply();
    return t;
}

}  // namespace

const std::string& NumberName(int model) { return kNumberNames[CheckedModel(model)]; }

// Rotates the colour about the grey axis, whose unit vector has three components of 0.57735. Greys
// stay unchanged, and a third of a turn takes red (1, 0, 0) to green (0, 1, 0). Results outside 0
// to 1 are clipped, so a shift that was clipped cannot be turned back exactly.
Vector3 HueShift(const Vector3& c, float turns) {
    const float a = turns * 6.2831853f;
    const Vector3 k(0.57735f);
    const float ca = std::cos(a);
    const Vector3 r = c * ca + glm::cross(k, c) * std::sin(a) + k * glm::dot(k, c) * (1.0f - ca);
    return glm::clamp(r, Vector3(0.0f), Vector3(1.0f));
}

void RegisterCarMaterials() {
    for (int m = 0; m < kModelCount; ++m) {
        // The paint lives in the texture, turned back by the stock hue shift, so the stock shift
        // shows the model's colour and the paint options turn it; "_Color" stays a neutral tint.
        // Its low alpha keeps the race's self-lit body shader from washing the paint out.
        const Color& p = kLooks[m].paint;
        const Vector3 base = HueShift(Vector3(p.r, p.g, p.b), -CarLooks::kStockHueShift[m]);
        auto body = std::make_shared<engine::Material>("MyDiffuse");
        // BuildCarShell puts together the same names from NumberName, so the prefixes must match
        // there.
        body->name = "Body" + kNumberNames[m];
        body->SetMainTexture(Solid(Color(base.x, base.y, base.z, 0.3f)));
        body->SetFloat("_HueShift", CarLooks::kStockHueShift[m]);
        body->SetFloat("_Gloss", 0.6f);
        engine::Materials::Register(body->name, body);
        // The windows: the tint colours this material's "_ChangeColor".
        auto glass = std::make_shared<engine::Material>("MyDiffuse");
        glass->name = "Tyre" + kNumberNames[m];
        glass->SetMainTexture(Solid(Color(0.2f, 0.24f, 0.3f, 1)));
        glass->SetColor("_ChangeColor", Color(1, 1, 1, 1));
        glass->SetFloat("_Gloss", 0.95f);
        engine::Materials::Register(glass->name, glass);
    }
    auto shared = [](const char* name, const char* shader, const Color& c, float gloss) {
        auto mat = std::make_shared<engine::Material>(shader);
        mat->name = name;
        mat->SetMainTexture(Solid(c));
        mat->SetColor("_ChangeColor", Color(1, 1, 1, 1));
        mat->SetFloat("_Gloss", gloss);
        engine::Materials::Register(name, mat);
    };
    // Trim and lamps are white so that the colours stored in the mesh decide; rubber and rim carry
    // their own colour, since the wheel mesh is white.
    shared("CarTrim", "Diffuse", Color(1, 1, 1, 1), 0.3f);
    shared("CarLamp", "Self-Illumin/MyDiffuse", Color(1, 1, 1, 1), 0.8f);
    shared("CarWheelRubber", "Diffuse", Color(0.1f, 0.1f, 0.11f, 1), 0.08f);
    shared("CarWheelRim", "Diffuse", Color(0.78f, 0.79f, 0.82f, 1), 0.8f);
    for (int d = 1; d <= 4; ++d) engine::Textures::Register("tiehua" + std::to_string(d), DecalTexture(d));
}

std::shared_ptr<engine::Texture> Decal(int option) {
    // Option 0, or any number without a picture, means no decal and gives null.
    if (option < 1 || option > 4) return nullptr;
    return engine::Textures::TryFind("tiehua" + std::to_string(option));
}

const CarMeshes& ModelMeshes(int model) {
    // Pure functions of the model: made once, shared by every car of that model.
    static std::array<CarMeshes, kModelCount> made;
    CarMeshes& m = made[CheckedModel(model)];
    // Body and wheel are made together, so testing the body covers both. The array is static, so
    // the returned reference stays valid for later calls.
    if (!m.body) {
        const CarLook& look = kLooks[CheckedModel(model)];
        m.body = BodyMesh(look);
        m.wheel = WheelMesh(look.wheelRadius, kTyreWidth);
    }
    return m;
}

// Adds a body and four wheels as children of the car. The returned shell only points at them, so
// its pointers are good no longer than those objects.
CarShell BuildCarShell(GameObject& car, int model, int layer) {
    const CarLook& look = kLooks[CheckedModel(model)];
    const Frame frame = FrameOf(look);
    const std::string& number = NumberName(model);
    const CarMeshes& meshes = ModelMeshes(model);
    CarShell shell;
    shell.size = look.size;
    shell.wheelRadius = look.wheelRadius;
    GameObject& bodyObject = GameObject::Create("Body", &car);
    bodyObject.SetLayer(layer);
    bodyObject.AddComponent<engine::MeshFilter>().mesh = meshes.body;
    auto& render = bodyObject.AddComponent<engine::MeshRenderer>();
    // One material per submesh, in BodyPart order: paint, glass, trim, lamps. A changed order
    // would put the window tint on the wrong part.
    render.materials = {engine::Materials::Find("Body" + number), engine::Materials::Find("Tyre" + number),
                        engine::Materials::Find("CarTrim"), engine::Materials::Find("CarLamp")};
    shell.body = &render;

    // Sets the wheels so that their outer faces stand 4 cm outside the body: for the coupe 0.9 -
    // 0.14 + 0.04 = 0.80 to the wheel's centre and 0.94 to its face.
    const float halfTrack = frame.halfW - kTyreWidth * 0.5f + 0.04f;
    // Names, places and shell.wheels share one order: front left, front right, rear left, rear
    // right.
    const char* names[4] = {"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"};
    const Vector3 places[4] = {{-halfTrack, kWheelY, frame.front}, {halfTrack, kWheelY, frame.front},
                               {-halfTrack, kWheelY, frame.rear}, {halfTrack, kWheelY, frame.rear}};
    const auto rubber = engine::Materials::Find("CarWheelRubber"), rim = engine::Materials::Find("CarWheelRim");
    for (int i = 0; i < 4; ++i) {
        GameObject& w = GameObject::Create(names[i], &car);
        w.SetLayer(layer);
        w.transform().SetLocalPosition(places[i]);
        w.AddComponent<engine::MeshFilter>().mesh = meshes.wheel;
        // Rubber for submesh 0 and rim for submesh 1, as WheelMesh fills them.
        w.AddComponent<engine::MeshRenderer>().materials = {rubber, rim};
        shell.wheels[i] = &w.transform();
    }
    return shell;
}

}  // namespace carmodels
