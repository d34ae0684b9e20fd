#pragma once
#include <vector>

#include "content/track/TrackGeometry.h"
#include "engine/math/Math.h"

// Triangle lists of the track's surfaces, independent of the renderer. Triangles face the side
// that cross(b - a, c - a) points to.
struct TrackMeshData {
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector2> uv;
    std::vector<std::vector<int>> submeshes{std::vector<int>{}};

    // All submeshes' indices together (what a collider needs).
    std::vector<int> AllTriangles() const;
    // Adds a quad a-b-c-d (in order round its edge) to `submesh`, facing `normal`.
    void AddQuad(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
                 const engine::Vector3& d, const engine::Vector3& normal, int submesh = 0);
};

// The drivable surface between the walls.
TrackMeshData BuildRoadMesh(const TrackGeometry& g);
// Both side walls, `height` above the road and down to `groundY` on their outer faces.
TrackMeshData BuildWallMesh(const TrackGeometry& g, float height, float groundY);
// Red (submesh 0) and white (submesh 1) strips inside the edges where the road turns.
TrackMeshData BuildKerbMesh(const TrackGeometry& g, float kerbWidth);
// A chequered band across the road at u (submeshes 0 white, 1 black).
TrackMeshData BuildStartLineMesh(const TrackGeometry& g, float u);
// A box of `size` centred on the origin.
TrackMeshData BuildBoxMesh(const engine::Vector3& size);
// A flat rectangle at height y.
TrackMeshData BuildGroundMesh(const engine::Vector3& min, const engine::Vector3& max, float y);

// Thickness of a wall, metres.
constexpr float kWallThickness = 0.6f;
