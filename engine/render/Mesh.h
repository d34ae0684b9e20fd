#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/math/Bounds.h"

namespace engine {

/// Triangles with per-vertex data, filled at run time. Setting the vertices recomputes the bounds.
class Mesh {
public:
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    /// xyz the tangent, w the bitangent's sign.
    const std::vector<Vector4>& tangents() const { return tangents_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    /// All submeshes' indices, in submesh order.
    std::vector<int> triangles() const;
    const std::vector<int>& GetTriangles(int submesh) const;
    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetTangents(std::vector<Vector4> t);
    void SetColors(std::vector<Color> c);
    void SetUVs(std::vector<Vector2> uv);
    /// Replaces submesh 0 with these indices and drops the others.
    void SetTriangles(std::vector<int> t);
    /// Sets one submesh's indices (growing the submesh list as needed).
    void SetTriangles(std::vector<int> t, int submesh);
    /// Drops every vertex array and index.
    void Clear();
    /// Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    void RecalculateBounds();

    /// The local box around the vertices.
    Bounds bounds;
    /// Grows with every change, so a backend knows when to upload again.
    unsigned version() const { return version_; }

private:
    std::vector<Vector3> vertices_, normals_;
    std::vector<Vector4> tangents_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<std::vector<int>> submeshes_{std::vector<int>{}};
    unsigned version_ = 1;
};

}  // namespace engine
