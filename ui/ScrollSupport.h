#pragma once
#include <algorithm>
#include <array>
#include <span>

#include "engine/math/Math.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"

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

// The mean of `values`; 0 for none.
inline float ScrollAverage(std::span<const float> values) {
    if (values.empty()) return 0.0f;
    float sum = 0.0f;
    for (float v : values) sum += v;
    return sum / static_cast<float>(values.size());
}

// Records a touch position at the present game time as the ring's newest sample.
template <class T, size_t N>
void ScrollAddSample(std::array<T, N>& positions, std::array<float, N>& times, int& newest, const T& position) {
    newest = (newest + 1) % static_cast<int>(N);
    positions[static_cast<size_t>(newest)] = position;
    times[static_cast<size_t>(newest)] = engine::Time::time();
}

// The release speed of the snapping and spring lists, in items per second, from the samples of the
// last `maxAge` seconds.
template <size_t N>
float ScrollSampleVelocity(const std::array<float, N>& positions, const std::array<float, N>& times, int newest,
                           float maxAge) {
    const int oldest = ScrollOldestSample(times.data(), static_cast<int>(N), newest, maxAge);
    if (oldest == newest) return 0.0f;
    const float dt = times[static_cast<size_t>(newest)] - times[static_cast<size_t>(oldest)];
    if (!(dt > 0.0f)) return 0.0f;  // samples of one instant (game time stopped) carry no speed
    const float moved = positions[static_cast<size_t>(newest)] - positions[static_cast<size_t>(oldest)];
    return engine::Mathf::Clamp(moved, -25.0f, 25.0f) / dt * 0.1f * 0.5f;
}
