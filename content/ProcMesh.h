#pragma once
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {
class Mesh;
}

// A triangle list being built by the procedural models: positions, normals, vertex colours, uv and
// one index list per submesh. A triangle faces the side cross(b - a, c - a) points to, as the
// renderer culls.
struct ProcMesh {
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Color> colors;
    std::vector<engine::Vector2> uv;
    std::vector<std::vector<int>> submeshes{std::vector<int>{}};

    int Vertex(const engine::Vector3& p, const engine::Vector3& n, const engine::Color& c = engine::Color::white,
               const engine::Vector2& t = engine::Vector2(0.0f));
    // Adds the triangle wound to face `outward`.
    void Triangle(int a, int b, int c, const engine::Vector3& outward, int submesh = 0);
    // A flat quad a-b-c-d (in order round its edge) facing `outward`, uv 0..1 over it.
    void Quad(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c, const engine::Vector3& d,
              const engine::Vector3& outward, const engine::Color& colour, int submesh = 0);
    // An axis-aligned box rotated by `yaw` degrees about y, each face flat.
    void Box(const engine::Vector3& centre, const engine::Vector3& size, const engine::Color& colour, int submesh = 0,
             float yaw = 0.0f);
    // A cone (top radius 0) or cylinder standing on `base`, `sides` faces, smooth sides and a flat bottom.
    void Cylinder(const engine::Vector3& base, float bottomRadius, float topRadius, float height, int sides,
                  const engine::Color& colour, int submesh = 0, bool capTop = true);
    // A ball of `rings` x `sides` quads, smooth, squashed by `scale`.
    void Ball(const engine::Vector3& centre, const engine::Vector3& scale, int rings, int sides,
              const engine::Color& colour, int submesh = 0);
    // Appends `other` moved by `offset`.
    void Append(const ProcMesh& other, const engine::Vector3& offset);

    bool empty() const { return vertices.empty(); }
    std::shared_ptr<engine::Mesh> ToMesh() const;
};
