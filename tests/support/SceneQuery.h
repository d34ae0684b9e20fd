#pragma once
// Finding what a template built: an object anywhere below a transform, by name, and where a
// screen image sits on the screen.
#include <string_view>

#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"

namespace testsupport {

// `t`'s own object or the first one below it (depth first) named `name`; null when none is.
inline engine::GameObject* FindDeep(engine::Transform& t, std::string_view name) {
    if (t.gameObject().name() == name) return &t.gameObject();
    for (engine::Transform* child : t.children())
        if (engine::GameObject* found = FindDeep(*child, name)) return found;
    return nullptr;
}

// The centre of the screen rectangle of `g`'s screen image.
inline engine::Vector2 Centre(const engine::GameObject* g) {
    const engine::Rect r = g->GetComponent<engine::ScreenImage>()->GetScreenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

}  // namespace testsupport
