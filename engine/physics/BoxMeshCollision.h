#pragma once
// Box against static triangle mesh: the cars' bodies on the road and along the walls.
//
// Bullet's general path runs GJK and EPA for every triangle under a box, which was most of a race
// step. Here a box touches a mesh where one of its corners lies on or below a triangle's face, or
// where a feature of the mesh (a vertex or an edge that is not flat with its neighbour: a crest, a
// wall's outer corner, the mesh's border) pokes into the box. Flat inner edges give no contacts of
// their own, so a box slides over them without being thrown up.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

class btCollisionDispatcher;

namespace engine {

/// Per triangle of `triangles`: bit e (0..2) when edge e (corner e to corner e + 1) is a feature
/// edge, bit 3 + v when corner v lies on one. Corners closer than 1e-4 count as one vertex; an edge
/// is a feature when it borders one triangle or more than two, or when its two triangles meet at
/// more than about one degree.
std::vector<std::uint8_t> FindMeshFeatures(const std::vector<Vector3>& vertices, const std::vector<int>& triangles);

/// Makes the dispatcher use the box-mesh contacts for box and triangle-mesh pairs. The mesh
/// shape's user pointer is its feature list (a std::vector<std::uint8_t>), or null for all features.
void RegisterBoxMeshCollision(btCollisionDispatcher& dispatcher);

}  // namespace engine
