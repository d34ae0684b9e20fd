#pragma once
#include <deque>
#include <memory>

#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/render/Material.h"

namespace engine {

/// Leaves a ribbon behind its object: a point is laid down whenever the object has moved
/// `minVertexDistance` since the last one, and each point fades out `time` seconds after it was laid.
class TrailRenderer final : public Component {
public:
    struct Point {
        Vector3 position{0.0f};
        float time = 0.0f;  ///< Game time when laid.
    };
    /// Seconds a point lives; 0 shows no trail.
    float time = 5.0f;
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    Color startColor = Color::white;
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.1f;
    std::shared_ptr<Material> material;
    bool enabled = true;

    /// Drops every point.
    void Clear() { points_.clear(); }
    /// Oldest first; the last one follows the object.
    const std::deque<Point>& points() const { return points_; }
    /// Lays and expires points for this frame (the render step calls it once per frame).
    void Simulate(float now);
    bool isDrawn() const;

protected:
    void OnAttach() override;
    void OnRemove() override;

private:
    std::deque<Point> points_;
};

}  // namespace engine
