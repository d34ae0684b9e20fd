/*
 * Builds triangle meshes out of simple solids by adding to four parallel vertex arrays and one
 * index list per submesh. Box goes through Quad; Quad, Cylinder and Ball add their points with
 * Vertex and join the returned indices with Triangle, which settles the winding from a rough
 * outward direction. Shapes accumulate in one builder, so new indices start from the current
 * vertex count. Append merges a finished builder into another, and ToMesh hands the arrays to an
 * engine mesh at the end.
 */
#include "content/ProcMesh.h"

#include <cmath>

#include "engine/render/Mesh.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kTau = 6.2831853f;
}

// The four arrays must stay the same length, since one index addresses all of them. The result is
// the new vertex's index, for use in Triangle.
int ProcMesh::Vertex(const Vector3& p, const Vector3& n, const Color& c, const Vector2& t) {
    vertices.push_back(p);
    normals.push_back(n);
    colors.push_back(c);
    uv.push_back(t);
    return static_cast<int>(vertices.size()) - 1;
}

// The corners must already be in the arrays, because the winding is worked out from their
// positions. Only the sign of the dot product counts, so outward need be neither unit length nor
// exactly perpendicular.
void ProcMesh::Triangle(int a, int b, int c, const Vector3& outward, int submesh) {
    // Naming a submesh past the end creates it and any skipped ones as empty lists: asking for 2
    // when one exists leaves three.
    if (static_cast<int>(submeshes.size()) <= submesh) submeshes.resize(submesh + 1);
    const Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    auto& t = submeshes[submesh];
    // Swapping b and c reverses the cross product, so callers may pass corners in either order
    // round the triangle.
    if (glm::dot(n, outward) >= 0.0f) t.insert(t.end(), {a, b, c});
    else t.insert(t.end(), {a, c, b});
}

void ProcMesh::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& outward,
                    const Color& colour, int submesh) {
    // The four corners are new vertices sharing one normal, which keeps the edges to neighbouring
    // faces hard. The direction must not be zero, as it is normalised here.
    const Vector3 n = glm::normalize(outward);
    const int i0 = Vertex(a, n, colour, {0, 0}), i1 = Vertex(b, n, colour, {0, 1}), i2 = Vertex(c, n, colour, {1, 1}),
              i3 = Vertex(d, n, colour, {1, 0});
    Triangle(i0, i1, i2, n, submesh);
    Triangle(i0, i2, i3, n, submesh);
}

void ProcMesh::Box(const Vector3& centre, const Vector3& size, const Color& colour, int submesh, float yaw) {
    const float r = glm::radians(yaw);
    // The box's own axes after the turn: a yaw of 90 gives ax = (0, 0, -1) and az = (1, 0, 0),
    // while y stays upright.
    const Vector3 ax(std::cos(r), 0, -std::sin(r)), az(std::sin(r), 0, std::cos(r)), ay(0, 1, 0);
    const Vector3 hx = ax * (size.x * 0.5f), hy = ay * (size.y * 0.5f), hz = az * (size.z * 0.5f);
    auto p = [&](float x, float y, float z) { return centre + hx * x + hy * y + hz * z; };
    Quad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), ay, colour, submesh);
    Quad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), -ay, colour, submesh);
    Quad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), az, colour, submesh);
    Quad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), -az, colour, submesh);
    Quad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), ax, colour, submesh);
    Quad(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), -ax, colour, submesh);
}

void ProcMesh::Cylinder(const Vector3& base, float r0, float r1, float h, int sides, const Color& colour, int submesh,
                        bool capTop) {
    // Tilts the side normals to stand square on a tapering wall. With r0 = 1, r1 = 0 and h = 2 the
    // slope is 0.5, and (1, 0.5) is perpendicular to the wall's direction (-1, 2).
    const float slope = (r0 - r1) / std::max(h, 1e-4f);
    const int first = static_cast<int>(vertices.size());
    // One column more than there are sides: the last repeats the first position with u = 1, so the
    // texture does not run backwards across the closing face.
    for (int i = 0; i <= sides; ++i) {
        const float a = kTau * static_cast<float>(i) / sides;
        const Vector3 dir(std::cos(a), 0, std::sin(a));
        const Vector3 n = glm::normalize(dir + Vector3(0, slope, 0));
        const float u = static_cast<float>(i) / sides;
        Vertex(base + dir * r0, n, colour, {u, 0});
        Vertex(base + dir * r1 + Vector3(0, h, 0), n, colour, {u, 1});
    }
    for (int i = 0; i < sides; ++i) {
        // Columns are stored as bottom, top pairs, so a and b are this column's bottom and top, d
        // and c the next one's.
        const int a = first + 2 * i, b = a + 1, c = a + 3, d = a + 2;
        const Vector3 out = (vertices[a] + vertices[d]) * 0.5f - base;
        // A cone's top edge is one point: only the lower triangle has an area.
        if (r1 > 1e-4f) Triangle(a, b, c, Vector3(out.x, 0, out.z), submesh);
        Triangle(a, c, d, Vector3(out.x, 0, out.z), submesh);
    }
    // Caps get their own vertices because their normals point straight down or up, unlike the
    // side's. The top is left out when its radius is practically zero.
    for (int cap = 0; cap < (capTop && r1 > 1e-4f ? 2 : 1); ++cap) {
        const float y = cap == 0 ? 0.0f : h, r = cap == 0 ? r0 : r1;
        const Vector3 n(0, cap == 0 ? -1.0f : 1.0f, 0);
        const int centre = Vertex(base + Vector3(0, y, 0), n, colour, {0.5f, 0.5f});
        const int ring = static_cast<int>(vertices.size());
        for (int i = 0; i < sides; ++i) {
            const float a = kTau * static_cast<float>(i) / sides;
            Vertex(base + Vector3(std::cos(a) * r, y, std::sin(a) * r), n, colour, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        // The modulo joins the last rim point to the first; a cap's uv is a disc, so it needs no
        // repeated seam vertex.
        for (int i = 0; i < sides; ++i) Triangle(centre, ring + i, ring + (i + 1) % sides, n, submesh);
    }
}

void ProcMesh::Ball(const Vector3& centre, const Vector3& scale, int rings, int sides, const Color& colour, int submesh) {
    const int first = static_cast<int>(vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float polar = 3.14159265f * static_cast<float>(r) / rings;
        for (int s = 0; s <= sides; ++s) {
            const float a = kTau * static_cast<float>(s) / sides;
            const Vector3 unit(std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a));
            // Dividing by the scale keeps normals perpendicular to a squashed surface, where the
            // plain direction from the centre would lean. Every component of scale must therefore
            // be non-zero.
            const Vector3 n = glm::normalize(unit / scale);
            Vertex(centre + unit * scale, n, colour, {static_cast<float>(s) / sides, static_cast<float>(r) / rings});
        }
    }
    const int row = sides + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < sides; ++s) {
            const int a = first + r * row + s, b = a + 1, c = a + row + 1, d = a + row;
            const Vector3 out = (vertices[a] + vertices[c]) * 0.5f - centre;
            // Row 0 and the last row each collapse into a pole, so the triangle with two corners
            // there is skipped. This leaves 2 * sides * (rings - 1) triangles.
            if (r > 0) Triangle(a, b, c, out, submesh);
            if (r < rings - 1) Triangle(a, c, d, out, submesh);
        }
}

void ProcMesh::Append(const ProcMesh& o, const Vector3& offset) {
    // Taken before anything is added, so it is the shift for the incoming indices: with 24
    // vertices present, index 3 becomes 27. Moving a shape does not change its winding, so the
    // triangles are copied in their order.
    const int base = static_cast<int>(vertices.size());
    for (std::size_t i = 0; i < o.vertices.size(); ++i) {
        vertices.push_back(o.vertices[i] + offset);
        normals.push_back(o.normals[i]);
        colors.push_back(o.colors[i]);
        uv.push_back(o.uv[i]);
    }
    if (submeshes.size() < o.submeshes.size()) submeshes.resize(o.submeshes.size());
    for (std::size_t s = 0; s < o.submeshes.size(); ++s)
        for (int i : o.submeshes[s]) submeshes[s].push_back(base + i);
}

std::shared_ptr<engine::Mesh> ProcMesh::ToMesh() const {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetColors(colors);
    mesh->SetUVs(uv);
    // Empty lists are passed on too, so a submesh keeps its number in the mesh.
    for (std::size_t s = 0; s < submeshes.size(); ++s) mesh->SetTriangles(submeshes[s], static_cast<int>(s));
    return mesh;
}
