/*
 * Turns numbered scene objects into a racing line when the component awakens, then derives a table
 * of squared distances from it. The list has to be filled first, because the table is computed
 * from it. Both steps treat the line as a closed lap, so the last point leads back to the first.
 */
#include "vehicle/WayPoints.h"

#include "engine/object/GameObject.h"

using engine::GameObject;
using engine::Vector3;

void WayPoints::Awake() {
    FillWaypointList(WaypointFolder, WaypointPreName);
    CalcuWayPointsSqrDistance();
}

void WayPoints::FillWaypointList(const std::string& folder, const std::string& prefix) {
    waypoints.clear();
    const std::string base = "/" + folder + "/" + prefix;
    GameObject* first = nullptr;
    GameObject* previous = nullptr;
    for (int i = 0;; ++i) {
        GameObject* point = GameObject::Find(base + std::to_string(i));
        // The first missing number ends the line: with objects 0, 1 and 3, only 0 and 1 are
        // collected.
        if (!point) break;
        waypoints.push_back(point->transform().position());
        if (previous) previous->transform().LookAt(point->transform().position());
        else first = point;
        previous = point;
    }
    if (waypoints.size() >= 2) previous->transform().LookAt(first->transform().position());
    wayPointCount = static_cast<int>(waypoints.size());
}

std::vector<float> WayPoints::SqrDistanceTable(const std::vector<Vector3>& points) {
    const size_t n = points.size();
    std::vector<float> table(n, 0.0f);
    if (n < 2) return table;
    // Summed from the end so that each entry is exactly the rest of the lap.
    double rest = 0.0;
    // Points at x = 0, 3 and 7 give 148, 130 and 98.
    for (size_t k = n; k-- > 0;) {
        const Vector3 d = points[(k + 1) % n] - points[k];
        rest += 2.0 * static_cast<double>(engine::Vec3::Dot(d, d));
        table[k] = static_cast<float>(rest);
    }
    return table;
}

void WayPoints::CalcuWayPointsSqrDistance() { wayPointsSqrDistance = SqrDistanceTable(waypoints); }
