#include "race/MiniMap.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/runtime/Debug.h"

namespace MiniMap {

TrackWindow WindowOf(int track) {
    static const std::array<TrackWindow, 5> windows{{
        {0.25f, 0.1625f, 4.0f, 6.1538f},
        {0.13f, 0.217f, 7.69f, 4.6f},
        {0.17f, 0.17f, 5.88f, 5.88f},
        {0.14125f, 0.25f, 7.1f, 4.0f},
        {0.13125f, 0.25f, 7.6f, 4.0f},
    }};
    if (track < 0 || track >= static_cast<int>(windows.size())) {
        engine::Debug::LogWarning("[minimap] no window for track " + std::to_string(track) + ", using track 0's");
        return windows[0];
    }
    return windows[static_cast<size_t>(track)];
}

// The result is not clamped: a point outside the corners gives values outside 0..1. With tl.z =
// 100, br.z = -100 and p.z = 50, y = 1 - (-50 / -200) = 0.75.
engine::Vector2 Normalised(const engine::Vector3& p, const engine::Vector3& tl, const engine::Vector3& br) {
    const float w = br.x - tl.x;
    const float d = br.z - tl.z;
    const float x = w != 0.0f ? (p.x - tl.x) / w : 0.5f;
    const float y = d != 0.0f ? 1.0f - (p.z - tl.z) / d : 0.5f;
    return {x, y};
}

void Window(const engine::Vector2& c, float xx, float yy, engine::Vector2& s, engine::Vector2& e) {
    s = {c.x - xx, c.y - yy};
    e = {c.x + xx, c.y + yy};
}

engine::Vector2 WindowUV(const engine::Vector2& uv, const engine::Vector2& s, const engine::Vector2& e) {
    // Near the map's border the window reaches past 0..1, and the clamp holds those coordinates at
    // the edge. With s.x = -0.15 and e.x = 0.35, uv.x = 0.2 gives -0.05, so 0.
    return {engine::Mathf::Clamp((e.x - s.x) * uv.x + s.x, 0.0f, 1.0f),
            engine::Mathf::Clamp((e.y - s.y) * uv.y + s.y, 0.0f, 1.0f)};
}

engine::Vector3 PlaneAngles(float carYaw) { return {260.0f - carYaw, 90.0f, 270.0f}; }

Flag FlagFor(const engine::Vector2& player, const engine::Vector2& car, const engine::Vector2& s,
             const engine::Vector2& e, const TrackWindow& w, const engine::Vector3& planeSize) {
    Flag f;
    const float dx = std::fabs(car.x - player.x);
    const float dy = std::fabs(car.y - player.y);
    if (!(dx < w.xx && dy < w.yy)) return f;  // also hides a NaN position
    const float ww = e.x - s.x;
    const float wh = e.y - s.y;
    if (ww == 0.0f || wh == 0.0f) return f;
    // The map is round: a flag fades with its distance from the centre in window units (on either
    // axis the larger offset, as a square window would) and is gone at the rim, not in the corners.
    const float reach = std::hypot(dx * w.rx, dy * w.ry);
    if (!(reach < 1.0f)) return f;
    f.shown = true;
    f.localPosition = {(player.x - car.x) / ww * planeSize.x, 0.5f, (player.y - car.y) / wh * planeSize.z};
    f.alpha = 1.0f - reach;
    return f;
}

}  // namespace MiniMap
