#pragma once
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Behaviour.h"

// One racing line: the world positions of the objects "/<WaypointFolder>/<WaypointPreName>0, 1, ..."
// collected at scene creation, and the line's distance table.
class WayPoints : public engine::Behaviour {
public:
    std::vector<engine::Vector3> waypoints;
    // Entry i: twice the squared lengths of the segments from waypoint i to the end of the lap
    // (the closing segment back to waypoint 0 included), in squared metres. Zeros for a line of
    // fewer than 2 points; always wayPointCount entries.
    std::vector<float> wayPointsSqrDistance;
    int wayPointCount = 0;
    std::string WaypointFolder = "WayPoints"; // scene data: the line's root object name
    std::string WaypointPreName = "WayPoint_";

    const std::vector<engine::Vector3>& GetWayPoints() const { return waypoints; }
    int GetWayPointsCount() const { return wayPointCount; }
    const std::vector<float>& GetWayPointsSqrDistance() const { return wayPointsSqrDistance; }

    // Collects the line (replacing what it held) and turns each waypoint object to look at the
    // next one, the last at the first.
    void FillWaypointList(const std::string& folder, const std::string& prefix);
    void CalcuWayPointsSqrDistance();

    // The table of a list of points, as above (the same arithmetic, usable without a scene).
    static std::vector<float> SqrDistanceTable(const std::vector<engine::Vector3>& points);

protected:
    void Awake() override;
};
