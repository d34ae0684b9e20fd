#include "race/SurvivalCourse.h"

#include <algorithm>
#include <cmath>

namespace SurvivalCourse {

std::vector<ExclusionZone> ExclusionZones(int track, bool reversed) {
    // Our tracks are flat, walled all round and never pass over or close beside themselves, so a
    // gate on any median waypoint centres on its own road (the gate test checks every waypoint
    // of both directions). No track needs a zone; a track that does lists its zones here.
    (void)track;
    (void)reversed;
    return {};
}

std::vector<float> DistanceTable(const std::vector<engine::Vector3>& waypoints, float& trackDistance) {
    const int n = static_cast<int>(waypoints.size());
    std::vector<float> table(n, 0.0f);
    trackDistance = 0;
    if (n == 0) return table;
    for (int i = 1; i < n; ++i) table[i] = table[i - 1] + engine::Vec3::Distance(waypoints[i - 1], waypoints[i]);
    trackDistance = table[n - 1] + engine::Vec3::Distance(waypoints[0], waypoints[n - 1]);
    return table;
}

float Course::Leg(int from, int to) const {
    float c = wayPointsDistance[to] - wayPointsDistance[from];
    if (c < 0) c += trackDistance;
    return c;
}

int Course::FindIndex(float& time, int& point, float& speed, float& accSpeed) const {
    const int n = count();
    if (n == 0 || speed <= 0 || !std::isfinite(time)) {
        time = 0;
        return 0;
    }
    const int i = std::clamp(point, 0, n - 1);
    const float a = speed * time;
    int b = Next(i);
    float c = 0;
    if (a > 0) {
        do {
            if (b == i) break;  // a whole lap walked
            c = Leg(i, b);
            b = Next(b);
        } while (c < a);
    }
    for (const ExclusionZone& z : zones) {
        if (b < z.from || b > z.to) continue;
        b = std::clamp(b <= z.atMost ? z.movedTo : z.otherwiseMovedTo, 0, n - 1);
        c = Leg(i, b);
        break;
    }
    time = c / speed;
    point = b;
    speed += accSpeed;
    accSpeed = std::clamp(accSpeed * 0.9f, 5.0f, 50.0f);
    return static_cast<int>(std::ceil(c));
}

}  // namespace SurvivalCourse
