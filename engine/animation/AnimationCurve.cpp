/*
 * Builds keyed curves and evaluates them. Every key enters through AddKey, which keeps keys_
 * strictly increasing in time; Evaluate relies on that for its binary search and for a segment
 * duration that is never zero.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    // Of several keys at the same time, the first in the list wins, since AddKey refuses the later
    // ones.
    for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    float span = timeEnd - timeStart;
    float slope = span != 0.0f ? (valueEnd - valueStart) / span : 0.0f;
    AnimationCurve c;
    if (span == 0.0f) {  // no duration: the end value at once
        c.AddKey(timeEnd, valueEnd);
        return c;
    }
    // Inner tangents equal to the slope reduce the cubic to a straight line: from (0, 1) to (2, 5)
    // the slope is 2, and time 1 gives 3.
    c.AddKey(Keyframe{timeStart, valueStart, 0.0f, slope});
    c.AddKey(Keyframe{timeEnd, valueEnd, slope, 0.0f});
    return c;
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    AnimationCurve c;
    if (timeStart == timeEnd) {
        c.AddKey(timeEnd, valueEnd);
        return c;
    }
    c.AddKey(timeStart, valueStart);
    c.AddKey(timeEnd, valueEnd);
    return c;
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }

int AnimationCurve::AddKey(const Keyframe& key) {
    // A non-finite time also returns -1; NaN would break the sort order.
    if (!std::isfinite(key.time)) return -1;
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time) return -1;
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

float AnimationCurve::startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
float AnimationCurve::endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // NaN fails the comparisons below and would send the search past the last key.
    if (std::isnan(time)) return keys_.front().value;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The returns above leave time strictly between the first and last key, so next is never end()
    // and always has a key before it.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float m0 = a.outTangent;
    float m1 = b.inTangent;
    if (!std::isfinite(m0) || !std::isfinite(m1)) return a.value;
    float dt = b.time - a.time;
    float u = (time - a.time) / dt;
    float u2 = u * u;
    float u3 = u2 * u;
    float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
    float h10 = u3 - 2.0f * u2 + u;
    float h01 = -2.0f * u3 + 3.0f * u2;
    float h11 = u3 - u2;
    // Tangents are per second, so dt scales them to the segment's 0..1 range. With flat tangents,
    // rising from 0 to 1 over 2 seconds, time 0.5 gives u = 0.25 and the value 0.15625.
    return h00 * a.value + h10 * dt * m0 + h01 * b.value + h11 * dt * m1;
}

}  // namespace engine
