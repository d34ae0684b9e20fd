#pragma once
#include <vector>

#include "engine/math/Math.h"

// The survival run's checkpoint course along the median racing line.
namespace SurvivalCourse {

// Gate targets inside from..to (waypoint numbers of the line in use) move to `movedTo` when the
// target is at most `atMost`, else to `otherwiseMovedTo`.
struct ExclusionZone {
    int from = 0, to = 0, atMost = 0, movedTo = 0, otherwiseMovedTo = 0;
};

// The zones of a track (0..4) in one direction.
std::vector<ExclusionZone> ExclusionZones(int track, bool reversed);

// Distance along the line from waypoint 0 to each waypoint; `trackDistance` gets the closed lap.
std::vector<float> DistanceTable(const std::vector<engine::Vector3>& waypoints, float& trackDistance);

struct Course {
    std::vector<float> wayPointsDistance;
    float trackDistance = 0;
    std::vector<ExclusionZone> zones;

    int count() const { return static_cast<int>(wayPointsDistance.size()); }
    int Next(int k) const { return k + 1 > count() - 1 ? 0 : k + 1; }
    // Forward distance from waypoint `from` to waypoint `to` (wrapping over the lap).
    float Leg(int from, int to) const;
    // Places the next gate: from `point`, the waypoint one past the first at least speed x time
    // ahead (moved out of any zone). `time` becomes the leg's time at the old speed, `point` the
    // new gate; the speed grows and its growth decays. Returns the leg length rounded up.
    int FindIndex(float& time, int& point, float& speed, float& accSpeed) const;
};

}  // namespace SurvivalCourse
