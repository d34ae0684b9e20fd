#pragma once
#include <vector>

namespace engine {

/// One key of a curve: a value at a time, with the slopes on its two sides (value per second).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

/// A value over time as cubic Hermite segments between keys; held flat before the first key and
/// after the last. An infinite tangent on either side of a segment makes it a step.
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in any order; they are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// Two keys with flat tangents: valueStart + (valueEnd - valueStart)(3u^2 - 2u^3).
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    /// Adds a key with flat tangents; returns its index, or -1 when a key already sits at that time.
    int AddKey(float time, float value);
    /// Adds a key; returns its index, or -1 when a key already sits at that time.
    int AddKey(const Keyframe& key);
    /// The curve's value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    /// Time of the first and of the last key (0 without keys).
    float startTime() const;
    float endTime() const;

private:
    std::vector<Keyframe> keys_;  // sorted by time, times distinct
};

}  // namespace engine
