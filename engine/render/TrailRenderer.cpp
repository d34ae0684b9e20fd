/*
 * Keeps the points of a ribbon behind a moving object: old ones expire at the front and the newest
 * follows the object at the back.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/object/GameObject.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void TrailRenderer::Simulate(float now) {
    if (!gameObject().activeInHierarchy() || !enabled) return;
    while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
    if (time <= 0.0f) {
        points_.clear();
        return;
    }
    // The distance is taken from the second newest point. With a minimum of 0.1 and steps of 0.04,
    // the live point moves to 0.04 and 0.08; at 0.12 a new one is added and 0.08 stays.
    const Vector3 p = transform().position();
    // The newest point rides with the object until it has gone far enough to leave one behind.
    if (points_.size() < 2 || glm::distance(points_[points_.size() - 2].position, p) >= minVertexDistance)
        points_.push_back({p, now});
    else
        points_.back() = {p, now};
    if (points_.size() > 4096) points_.pop_front();
}

bool TrailRenderer::isDrawn() const {
    return enabled && !dying_ && gameObject().activeInHierarchy() && points_.size() >= 2 && time > 0.0f;
}

void TrailRenderer::OnAttach() { detail::RenderListAdd(this); }
void TrailRenderer::OnRemove() { detail::RenderListRemove(this); }

}  // namespace engine
