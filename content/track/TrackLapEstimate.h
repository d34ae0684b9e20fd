#pragma once
#include <vector>

#include "engine/math/Math.h"

// A rough flying-lap time along a racing line: the car holds at most top speed x the speed factor
// of the waypoint it heads for (never above top speed), accelerates at up to 6 m/s^2 (less near
// top speed) and brakes at 10 m/s^2. Seconds; 0 for a line of fewer than 2 points.
float EstimateLapSeconds(const std::vector<engine::Vector3>& line, const std::vector<float>& factors,
                         float topSpeedKmh);

// Length of the closed line, metres.
float LineLength(const std::vector<engine::Vector3>& line);
