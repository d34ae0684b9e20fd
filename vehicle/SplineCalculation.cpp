/*
 * Samples a smooth curve that passes through every control point. The overload taking transforms
 * reads their positions and hands them to the one taking plain vectors, which walks the segments
 * and calls CatmullRom for each sample.
 */
#include "vehicle/SplineCalculation.h"

#include "engine/object/Transform.h"

using engine::Vector3;

Vector3 SplineCalculation::CatmullRom(const Vector3& previous, const Vector3& start, const Vector3& end,
                                      const Vector3& next, float elapsedTime, float duration) {
    const float t = duration > 0.0f ? elapsedTime / duration : 0.0f;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // The four weights sum to 1. At t = 0 only start counts and at t = 1 only end; at t = 0.5 they
    // are -0.0625, 0.5625, 0.5625 and -0.0625.
    return previous * (t2 - 0.5f * t3 - 0.5f * t) + start * (1.5f * t3 - 2.5f * t2 + 1.0f) +
           end * (0.5f * t + 2.0f * t2 - 1.5f * t3) + next * (0.5f * t3 - 0.5f * t2);
}

std::vector<Vector3> SplineCalculation::NewCatmullRom(const std::vector<Vector3>& nodes, int slices, bool loop) {
    std::vector<Vector3> out;
    const int count = static_cast<int>(nodes.size());
    if (count < 2) return out;
    if (slices < 0) slices = 0;
    const int last = count - 1;
    const float duration = static_cast<float>(slices + 1);
    out.reserve(1 + count * (slices + 1));
    out.push_back(nodes[0]);
    for (int current = 0; loop ? current <= last : current < last; ++current) {
        // A closed path wraps round for its neighbours, while an open one repeats its end node.
        // With 4 nodes, segment 0 uses 3, 0, 1, 2 when closed and 0, 0, 1, 2 when open.
        const int previous = current == 0 ? (loop ? last : 0) : current - 1;
        const int start = current;
        const int end = current == last ? (loop ? 0 : last) : current + 1;
        const int next = end == last ? (loop ? 0 : last) : end + 1;
        // Starts at 1 because the previous segment already ended on this start node; the last step
        // gives t = 1, the end node itself.
        for (int step = 1; step <= slices + 1; ++step)
            out.push_back(CatmullRom(nodes[previous], nodes[start], nodes[end], nodes[next],
                                     static_cast<float>(step), duration));
    }
    return out;
}

std::vector<Vector3> SplineCalculation::NewCatmullRom(const std::vector<engine::Ref<engine::Transform>>& nodes,
                                                      int slices, bool loop) {
    std::vector<Vector3> positions;
    positions.reserve(nodes.size());
    for (const auto& node : nodes) {
        // Leaving out just the missing node would bend the curve differently, so no path is
        // returned.
        if (!node) return {};
        positions.push_back(node->position());
    }
    return NewCatmullRom(positions, slices, loop);
}

Vector3 SplineCalculation::GetPosition(const engine::Transform& t) { return t.position(); }
