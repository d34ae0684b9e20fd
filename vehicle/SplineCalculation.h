#pragma once
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Object.h"

namespace engine { class Transform; }

// Uniform Catmull-Rom splines through control points. No state.
class SplineCalculation {
public:
    // Spline points through the nodes' current world positions: node 0 first, then slices + 1 points
    // per segment. A closed path of N nodes gives 1 + N (slices + 1) points, the last equal to the
    // first; an open one gives 1 + (N - 1)(slices + 1), ending on the last node. Fewer than 2 nodes
    // (or a destroyed node) give an empty list; negative slices count as 0.
    static std::vector<engine::Vector3> NewCatmullRom(const std::vector<engine::Ref<engine::Transform>>& nodes,
                                                      int slices, bool loop);
    // The same on plain positions.
    static std::vector<engine::Vector3> NewCatmullRom(const std::vector<engine::Vector3>& nodes, int slices,
                                                      bool loop);
    // The point at t = elapsedTime / duration of the segment from start to end (t = 0 when the
    // duration is not positive).
    static engine::Vector3 CatmullRom(const engine::Vector3& previous, const engine::Vector3& start,
                                      const engine::Vector3& end, const engine::Vector3& next, float elapsedTime,
                                      float duration);
    static engine::Vector3 GetPosition(const engine::Transform& t);
};
