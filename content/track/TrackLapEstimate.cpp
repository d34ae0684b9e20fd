/*
 * Estimates a lap by giving short pieces of a closed line a speed cap, lowering the caps forwards
 * for acceleration and backwards for braking, then summing the times.
 */
#include "content/track/TrackLapEstimate.h"

#include <algorithm>
#include <cmath>

using engine::Vec3;

float LineLength(const std::vector<engine::Vector3>& line) {
    const size_t n = line.size();
    if (n < 2) return 0.0f;
    float total = 0.0f;
    // The modulo adds the segment from the last point back to the first.
    for (size_t i = 0; i < n; ++i) total += Vec3::Distance(line[i], line[(i + 1) % n]);
    return total;
}

float EstimateLapSeconds(const std::vector<engine::Vector3>& line, const std::vector<float>& factors,
                         float topSpeedKmh) {
    const size_t n = line.size();
    const float top = topSpeedKmh / 3.6f;
    if (n < 2 || top <= 0.0f) return 0.0f;
    // One-metre pieces, each limited by the waypoint its segment leads to.
    std::vector<float> length;
    std::vector<float> limit;
    for (size_t j = 0; j < n; ++j) {
        const size_t target = (j + 1) % n;
        // A waypoint without a factor counts as unrestricted.
        const float factor = target < factors.size() ? std::min(1.0f, std::max(0.0f, factors[target])) : 1.0f;
        const float d = Vec3::Distance(line[j], line[target]);
        const int pieces = std::max(1, static_cast<int>(std::ceil(d)));
        for (int p = 0; p < pieces; ++p) {
            length.push_back(d / static_cast<float>(pieces));
            // The 1 m/s floor keeps a zero factor from stopping the car and the time sum from
            // dividing by zero.
            limit.push_back(std::max(1.0f, top * factor));
        }
    }
    const size_t m = limit.size();
    std::vector<float> v = limit;
    // Two passes each way settle the wrap-around at the start.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < m; ++i) {
            const size_t k = (i + 1) % m;
            const float ratio = v[i] / top;
            // Falls from 6 at standstill to 2.4 at top speed.
            const float accel = 6.0f * std::max(0.1f, 1.0f - 0.6f * ratio * ratio);
            v[k] = std::min(v[k], std::sqrt(v[i] * v[i] + 2.0f * accel * length[i]));
        }
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = m; i-- > 0;) {
            const size_t k = (i + 1) % m;
            // Walks backwards so a slow piece limits those before it: 10 m/s ahead allows sqrt(100
            // + 20) = 10.95 one metre earlier.
            v[i] = std::min(v[i], std::sqrt(v[k] * v[k] + 2.0f * 10.0f * length[i]));
        }
    }
    double seconds = 0.0;
    // Each piece takes its length over the mean of its end speeds.
    for (size_t i = 0; i < m; ++i) seconds += 2.0 * length[i] / (v[i] + v[(i + 1) % m]);
    return static_cast<float>(seconds);
}
