#pragma once
#include <vector>

#include "engine/math/Math.h"

// The mini-map's arithmetic: where a car lies on the whole-track map (0..1 on both axes, y from
// the top-left corner's side), the window of the map shown around the player's car, and where
// and how strongly the other cars' flags show inside that window.
namespace MiniMap {

// Per-track window half-sizes and the fade rates (about 1 / half-size), by GameManager::trackNum.
struct TrackWindow {
    float xx, yy, rx, ry;
};
TrackWindow WindowOf(int track);

// x = (p.x - tl.x) / (br.x - tl.x), y = 1 - (p.z - tl.z) / (br.z - tl.z). A degenerate corner
// pair (equal x or equal z) maps that axis to 0.5.
engine::Vector2 Normalised(const engine::Vector3& p, const engine::Vector3& tl, const engine::Vector3& br);

// The visible window around the map point: s lower corner, e upper corner.
void Window(const engine::Vector2& centre, float xx, float yy, engine::Vector2& s, engine::Vector2& e);

// A texture coordinate of the plane as built, mapped into the window and clamped to 0..1.
engine::Vector2 WindowUV(const engine::Vector2& uv, const engine::Vector2& s, const engine::Vector2& e);

// The plane's local rotation angles for the player's car yaw (degrees).
engine::Vector3 PlaneAngles(float carYaw);

struct Flag {
    bool shown = false;
    engine::Vector3 localPosition{0.0f};
    float alpha = 0.0f;
};
// A car at map point `car` as seen from the player's map point `player`: shown only strictly
// inside the round window (the circle in it), placed on the plane by its offset, faded by its
// distance from the centre in window units.
Flag FlagFor(const engine::Vector2& player, const engine::Vector2& car, const engine::Vector2& s,
             const engine::Vector2& e, const TrackWindow& w, const engine::Vector3& planeSize);

}  // namespace MiniMap
