#pragma once
#include <cmath>

#include "engine/math/Math.h"

namespace engine {

/// An axis-aligned box by centre and half size, shared by physics and rendering.
struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};

    Bounds() = default;
    /// A box of the given full size around `center`.
    Bounds(const Vector3& center, const Vector3& size) : center(center), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& lo, const Vector3& hi) {
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    /// Grows the box to hold the point.
    void Encapsulate(const Vector3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
    /// Points on the surface count as inside.
    bool Contains(const Vector3& p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
    /// Touching boxes count as intersecting.
    bool Intersects(const Bounds& o) const {
        Vector3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
        return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
    }
    /// The world box around this local box carried through the matrix.
    Bounds Transformed(const Matrix4x4& m) const {
        Bounds out;
        out.center = Vector3(m * Vector4(center, 1.0f));
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) out.extents[i] += std::abs(m[j][i]) * extents[j];
        return out;
    }
};

}  // namespace engine
