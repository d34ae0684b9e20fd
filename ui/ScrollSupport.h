#pragma once
#include "engine/math/Math.h"
#include "engine/runtime/Application.h"

// What the three touch-scroll engines (Scroll, ExScroll, SpringScroll) share.

// The glide of every scroll list: a critically damped step of `current` toward `target` that moves
// at most `maxSpeed` items per second; `velocity` is the caller's state between steps.
inline float CriticalDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                          float deltaTime) {
    return engine::Mathf::SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

// (screen width / 800, screen height / 480).
inline engine::Vector2 ScrollScreenScale() {
    return {static_cast<float>(engine::Screen::width()) / 800.0f, static_cast<float>(engine::Screen::height()) / 480.0f};
}

// The oldest touch sample still young enough for a velocity estimate: from `newest`, steps back
// through the ring (wrapping) while the next older sample is not `newest` again and is at most
// `maxAge` seconds older than it. Returns `newest` itself when no older sample qualifies.
inline int ScrollOldestSample(const float* times, int count, int newest, float maxAge) {
    const float limit = times[newest] - maxAge;
    int oldest = newest;
    for (;;) {
        const int older = (oldest + count - 1) % count;
        if (older == newest || times[older] < limit) return oldest;
        oldest = older;
    }
}
