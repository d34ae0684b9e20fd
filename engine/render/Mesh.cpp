/*
 * Stores vertex arrays and per-submesh index lists, and derives normals and bounds from them. All
 * submeshes index the same vertices. The setters take their data by value and move it in, and each
 * stored change raises version_, which callers can compare to detect stale copies.
 */
#include "engine/render/Mesh.h"

namespace engine {

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (auto& s : submeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

const std::vector<int>& Mesh::GetTriangles(int submesh) const {
    static const std::vector<int> none;
    // An out-of-range submesh reads as an empty list, so the returned reference is valid either
    // way.
    if (submesh < 0 || submesh >= subMeshCount()) return none;
    return submeshes_[static_cast<std::size_t>(submesh)];
}

void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    RecalculateBounds();
    ++version_;
}
void Mesh::SetNormals(std::vector<Vector3> n) { normals_ = std::move(n); ++version_; }
void Mesh::SetTangents(std::vector<Vector4> t) { tangents_ = std::move(t); ++version_; }
void Mesh::SetColors(std::vector<Color> c) { colors_ = std::move(c); ++version_; }
void Mesh::SetUVs(std::vector<Vector2> uv) { uv_ = std::move(uv); ++version_; }
void Mesh::SetTriangles(std::vector<int> t) {
    submeshes_.assign(1, std::move(t));
    ++version_;
}
void Mesh::SetTriangles(std::vector<int> t, int submesh) {
    if (submesh < 0) return;
    // Setting submesh 2 on a fresh mesh grows the list to three and leaves submesh 1 empty.
    if (submesh >= subMeshCount()) submeshes_.resize(static_cast<std::size_t>(submesh) + 1);
    submeshes_[static_cast<std::size_t>(submesh)] = std::move(t);
    ++version_;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    colors_.clear();
    uv_.clear();
    // Keeps one empty submesh, the same state a new mesh starts in.
    submeshes_.assign(1, {});
    bounds = {};
    ++version_;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3(0.0f));
    const int count = vertexCount();
    for (auto& s : submeshes_)
        for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
            int a = s[i], b = s[i + 1], c = s[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
            // Clockwise triangles face the viewer in left-handed axes.
            Vector3 f = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            // The cross product's length is twice the triangle's area, so adding it unnormalised
            // weights large faces more: legs of 2 and 2 add length 4, legs of 1 and 1 add 1.
            n[a] += f;
            n[b] += f;
            n[c] += f;
        }
    for (auto& v : n) {
        float len = glm::length(v);
        // Vertices without a usable triangle have a zero sum; they get straight up instead of a
        // division by zero.
        v = len > 0.0f ? v / len : Vector3(0.0f, 1.0f, 0.0f);
    }
    normals_ = std::move(n);
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds = {};
        return;
    }
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (auto& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds.SetMinMax(lo, hi);
}

}  // namespace engine
