#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/object/Behaviour.h"

// At scene creation, replaces the control points "/<folder>/<prefix>0, 1, ..." by dense spline
// points named the same way (the control points keep "<name>_original"), so a racing line that
// collects the folder by name sees the dense path. Build it before the line that reads the folder.
class MySplinePathWaypoints : public engine::Behaviour {
public:
    bool active = true;
    bool show = false; // not read
    std::string m_waypointPreName = "WayPoint_";
    std::string m_waypointFolder = "WayPoints";
    engine::Ref<engine::Transform> parent; // the folder object
    int steps = 5;
    bool loop = true;
    engine::Color color = engine::Color::white;
    std::vector<engine::Ref<engine::Transform>> path; // the control points found
    std::vector<engine::Vector3> pathPositions;       // not read
    std::vector<engine::Vector3> sequence;
    bool isLoaded = false; // not read

    void Init();
    void FillSequence();
    std::vector<std::string> GetWaypointNames() const { return {}; }

protected:
    void Awake() override;

private:
    void FillPath();
    void CreateNewWaypoints();
    void RenamePathObjects();
};
