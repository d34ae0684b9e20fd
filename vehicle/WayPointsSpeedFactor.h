#pragma once
#include <vector>

// Per-waypoint speed factors of the computer drivers: the fraction of a car's top speed allowed
// while it heads for a waypoint, by track index 0..4, direction (0 forward, 1 reversed) and
// waypoint. The racing lines of each track direction have exactly as many waypoints as its row.
// CarControl's static wayPointsSpeedFactor is meant to be this table.

// The row of a track direction; an empty row for an index out of range.
const std::vector<float>& WayPointsSpeedFactor(int track, int direction);
// The whole table, [track][direction][waypoint].
const std::vector<std::vector<std::vector<float>>>& WayPointsSpeedFactorTable();
// One factor; 1.0 for any index outside the table.
float WayPointsSpeedFactorAt(int track, int direction, int waypoint);
