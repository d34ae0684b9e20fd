/*
 * Builds the track's meshes from geometry frames: road, walls, kerbs, start line, boxes and
 * ground. The road shares vertices between neighbouring strips, while the other builders go
 * through AddQuad(), which gives each quad its own four vertices and picks the winding from the
 * normal. Submeshes index one common vertex list, and the kerbs and start line use two of them for
 * alternating colours.
 */
#include "content/track/TrackMeshes.h"

#include <cmath>

using engine::Vec3;
using engine::Vector2;
using engine::Vector3;

// The indices can simply be joined, with no offset, because the submeshes share one vertex list.
std::vector<int> TrackMeshData::AllTriangles() const {
    std::vector<int> all;
    for (const auto& s : submeshes) all.insert(all.end(), s.begin(), s.end());
    return all;
}

void TrackMeshData::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                            const Vector3& normal, int submesh) {
    if (static_cast<int>(submeshes.size()) <= submesh) submeshes.resize(submesh + 1);
    // Must be read before the corners are appended, as the new triangles count from it.
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    normals.insert(normals.end(), 4, normal);
    uv.insert(uv.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
    // Wind each triangle so it faces the normal.
    const bool flip = Vec3::Dot(Vec3::Cross(b - a, c - a), normal) < 0.0f;
    auto& t = submeshes[submesh];
    if (!flip) t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else t.insert(t.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

TrackMeshData BuildRoadMesh(const TrackGeometry& g) {
    TrackMeshData mesh;
    const int n = g.sampleCount();
    float along = 0.0f;
    for (int k = 0; k < n; ++k) {
        const auto f = g.SampleFrame(k);
        // Distance driven so far, so the texture repeats every 10 m however the samples are
        // spaced.
        if (k > 0) along += Vec3::Distance(g.SampleFrame(k - 1).position, f.position);
        const float hw = f.width * 0.5f;
        mesh.vertices.push_back(f.position - f.right * hw);
        mesh.vertices.push_back(f.position + f.right * hw);
        mesh.normals.insert(mesh.normals.end(), 2, Vec3::up);
        mesh.uv.push_back(Vector2(0.0f, along / 10.0f));
        mesh.uv.push_back(Vector2(1.0f, along / 10.0f));
    }
    auto& t = mesh.submeshes[0];
    // The modulo joins the last pair of vertices to the first, closing the road without extra
    // vertices.
    for (int k = 0; k < n; ++k) {
        const int l0 = 2 * k, r0 = 2 * k + 1;
        const int l1 = 2 * ((k + 1) % n), r1 = 2 * ((k + 1) % n) + 1;
        t.insert(t.end(), {l0, l1, r0, r0, l1, r1});
    }
    return mesh;
}

TrackMeshData BuildWallMesh(const TrackGeometry& g, float height, float groundY) {
    TrackMeshData mesh;
    const int n = g.sampleCount();
    // -1 builds the left wall and 1 the right; multiplying by s mirrors both the offsets and the
    // normals.
    for (int side = -1; side <= 1; side += 2) {
        for (int k = 0; k < n; ++k) {
            const auto a = g.SampleFrame(k);
            const auto b = g.SampleFrame(k + 1);
            const float s = static_cast<float>(side);
            // Inner face from a little below the road up to the top, then the top, then the outside.
            const Vector3 ia = a.position + a.right * (s * a.width * 0.5f);
            const Vector3 ib = b.position + b.right * (s * b.width * 0.5f);
            const Vector3 oa = ia + a.right * (s * kWallThickness);
            const Vector3 ob = ib + b.right * (s * kWallThickness);
            const Vector3 up(0.0f, height, 0.0f);
            const Vector3 down(0.0f, -0.3f, 0.0f);
            const Vector3 inward = -a.right * s;
            mesh.AddQuad(ia + down, ia + up, ib + up, ib + down, inward);
            mesh.AddQuad(ia + up, oa + up, ob + up, ib + up, Vec3::up);
            // The outside reaches down to the ground, or 0.3 m below the road edge where the
            // ground is higher than that. With ground at 0, an edge at 2 goes down to 0, but one
            // at 0.1 goes down to -0.2.
            const Vector3 oaLow(oa.x, std::min(groundY, oa.y - 0.3f), oa.z);
            const Vector3 obLow(ob.x, std::min(groundY, ob.y - 0.3f), ob.z);
            mesh.AddQuad(oaLow, oa + up, ob + up, obLow, -inward);
        }
    }
    return mesh;
}

TrackMeshData BuildKerbMesh(const TrackGeometry& g, float kerbWidth) {
    TrackMeshData mesh;
    // Both stripe submeshes exist even when no bend is sharp enough for a kerb.
    mesh.submeshes.resize(2);
    const int n = g.sampleCount();
    float along = 0.0f;
    // Raised 3 cm, because surfaces in the same plane as the road would flicker.
    const Vector3 lift(0.0f, 0.03f, 0.0f);
    for (int k = 0; k < n; ++k) {
        const auto a = g.SampleFrame(k);
        const auto b = g.SampleFrame(k + 1);
        // Counted before the straights are skipped, so the stripe pattern follows distance along
        // the whole track.
        along += Vec3::Distance(a.position, b.position);
        // Bends wider than a 200 m radius get no kerb.
        if (std::fabs(a.curvature) < 1.0f / 200.0f) continue;
        // Changes every 3 m: 4 m gives stripe 1 and 7 m gives stripe 0. Changes fall on sample
        // boundaries, so stripe lengths vary a little.
        const int stripe = static_cast<int>(along / 3.0f) % 2;
        for (int side = -1; side <= 1; side += 2) {
            const float s = static_cast<float>(side);
            const Vector3 oa = a.position + a.right * (s * a.width * 0.5f) + lift;
            const Vector3 ob = b.position + b.right * (s * b.width * 0.5f) + lift;
            const Vector3 ia = oa - a.right * (s * kerbWidth);
            const Vector3 ib = ob - b.right * (s * kerbWidth);
            mesh.AddQuad(ia, ib, ob, oa, Vec3::up, stripe);
        }
    }
    return mesh;
}

TrackMeshData BuildStartLineMesh(const TrackGeometry& g, float u) {
    TrackMeshData mesh;
    mesh.submeshes.resize(2);
    const auto f = g.At(u);
    const int squares = 10;
    const float hw = f.width * 0.5f;
    // Ten squares fill the width: 1.4 m each on a 14 m road, with two rows reaching 2.8 m forward
    // from u. All use the single frame at u, so the pattern is flat and straight even in a bend.
    const float size = f.width / squares;
    const Vector3 lift(0.0f, 0.04f, 0.0f);
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < squares; ++i) {
            const Vector3 c0 = f.position + lift + f.right * (-hw + i * size) + f.tangent * (row * size);
            const Vector3 c1 = c0 + f.tangent * size;
            const Vector3 c2 = c1 + f.right * size;
            const Vector3 c3 = c0 + f.right * size;
            // Adding the row shifts the second row by one square, which makes the chequered
            // pattern.
            mesh.AddQuad(c0, c1, c2, c3, Vec3::up, (i + row) % 2);
        }
    }
    return mesh;
}

TrackMeshData BuildBoxMesh(const Vector3& size) {
    TrackMeshData mesh;
    const Vector3 h = size * 0.5f;
    // Scales signs of -1 and 1 to half the size, so the box is centred on its origin.
    auto corner = [&](float x, float y, float z) { return Vector3(x * h.x, y * h.y, z * h.z); };
    mesh.AddQuad(corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1), Vec3::up);
    mesh.AddQuad(corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1), Vec3::down);
    mesh.AddQuad(corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1), Vec3::forward);
    mesh.AddQuad(corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), corner(1, -1, -1), Vec3::back);
    mesh.AddQuad(corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1), Vec3::right);
    mesh.AddQuad(corner(-1, -1, -1), corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1), Vec3::left);
    return mesh;
}

// Only x and z of the two corners count; the height comes from y.
TrackMeshData BuildGroundMesh(const Vector3& min, const Vector3& max, float y) {
    TrackMeshData mesh;
    mesh.AddQuad(Vector3(min.x, y, min.z), Vector3(min.x, y, max.z), Vector3(max.x, y, max.z), Vector3(max.x, y, min.z),
                 Vec3::up);
    return mesh;
}
