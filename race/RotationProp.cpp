/*
 * Turns the active objects below this one by 180 degrees about their own y axis, once at start and
 * only while isReversalTrack is 0.
 */
#include "race/RotationProp.h"

#include <vector>

#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace {
void CollectActive(engine::Transform& t, std::vector<engine::Transform*>& out) {
    for (engine::Transform* child : t.children()) {
        // Skipping an inactive child also skips its whole subtree, as the recursion is never
        // reached.
        if (!child->gameObject().activeInHierarchy()) continue;
        out.push_back(child);
        CollectActive(*child, out);
    }
}
}  // namespace

void RotationProp::Start() {
    if (GameManager::isReversalTrack != 0) return;
    // Gather first: turning a parent must not change which children are visited.
    std::vector<engine::Transform*> props;
    CollectActive(transform(), props);
    for (engine::Transform* prop : props) prop->Rotate(engine::Vector3(0.0f, 1.0f, 0.0f), 180.0f, engine::Space::Self);
}
