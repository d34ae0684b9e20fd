#pragma once
#include <string>
#include <vector>

#include "content/track/TrackData.h"
#include "engine/math/Math.h"

// The centre line of a track sampled densely (about every 1.5 m), closed, with its frames.
// Positions along it ("u") are metres from the first control point in the forward direction.
class TrackGeometry {
public:
    struct Frame {
        engine::Vector3 position{0.0f};
        engine::Vector3 tangent{0.0f, 0.0f, 1.0f}; // horizontal unit, forward direction
        engine::Vector3 right{1.0f, 0.0f, 0.0f};   // horizontal unit
        float width = 0.0f;                        // road width between the walls
        float curvature = 0.0f;                    // 1/m, smoothed; positive turns right going forward
    };

    explicit TrackGeometry(const TrackData& data);

    float length() const { return length_; }
    int sampleCount() const { return static_cast<int>(points_.size()); }
    // The frame at dense sample k (wrapped).
    Frame SampleFrame(int k) const;
    // The frame at position u (wrapped into one lap).
    Frame At(float u) const;
    float Wrap(float u) const;
    // The smallest radius of the centre line, metres.
    float MinimumRadius() const;

private:
    std::vector<engine::Vector3> points_;
    std::vector<float> arc_;
    std::vector<engine::Vector3> tangents_;
    std::vector<float> widths_;
    std::vector<float> curvature_;
    float length_ = 0.0f;
};

// The racing lines of one direction, waypoint i of each line at the same station.
struct TrackLines {
    std::vector<float> stations;          // u of each waypoint
    std::vector<engine::Vector3> fast;    // waypoint positions, 0.5 m above the road
    std::vector<engine::Vector3> median;
    std::vector<engine::Vector3> slow;
};

// Metres of the grid: waypoint 0 lies this far behind the last row and waypoint 1 this far ahead of
// the first, so every grid point is well inside segment 0 in both directions.
constexpr float kGridMargin = 8.0f;
// Height of a waypoint above the road.
constexpr float kWaypointHeight = 0.5f;

// The lines of direction d (0 forward, 1 reversed). Anchors that do not fit are skipped and
// reported in `problems`.
TrackLines BuildTrackLines(const TrackGeometry& geometry, const TrackData& data, int direction,
                           std::vector<std::string>& problems);

// The u of waypoint 0 and waypoint 1 of the forward lines (the reversed lines swap them).
float GridSegmentStart(const TrackData& data);
float GridSegmentEnd(const TrackData& data);
