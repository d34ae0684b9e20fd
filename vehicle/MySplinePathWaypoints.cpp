/*
 * Turns a sparse row of named scene objects into a dense one. Init collects the control points,
 * samples a spline through them, creates an object for each sample and then renames the control
 * points. Each step relies on what the earlier ones left in path, sequence and parent.
 */
#include "vehicle/MySplinePathWaypoints.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Debug.h"
#include "vehicle/SplineCalculation.h"

using engine::GameObject;

void MySplinePathWaypoints::Awake() {
    if (active) Init();
}

void MySplinePathWaypoints::Init() {
    FillPath();
    FillSequence();
    GameObject* folder = GameObject::Find(m_waypointFolder);
    parent = folder ? &folder->transform() : nullptr;
    CreateNewWaypoints();
    RenamePathObjects();
}

void MySplinePathWaypoints::FillSequence() { sequence = SplineCalculation::NewCatmullRom(path, steps, loop); }

void MySplinePathWaypoints::FillPath() {
    path.clear();
    // Numbering starts at 0 and ends at the first gap: with 0, 1 and 3 present, only 0 and 1 are
    // used.
    for (int i = 0;; ++i) {
        GameObject* point = GameObject::Find("/" + m_waypointFolder + "/" + m_waypointPreName + std::to_string(i));
        if (!point) break;
        path.emplace_back(&point->transform());
    }
}

void MySplinePathWaypoints::CreateNewWaypoints() {
    if (sequence.empty()) return;
    GameObject* folder = parent ? &parent->gameObject() : nullptr;
    if (!folder) {
        // Without the folder the points would land at the scene root, where no line looks.
        engine::Debug::LogWarning("[track] spline folder '" + m_waypointFolder + "' not found");
        return;
    }
    for (size_t i = 0; i < sequence.size(); ++i) {
        GameObject& point = GameObject::Create(m_waypointPreName + std::to_string(i), folder);
        point.transform().SetPosition(sequence[i]);
    }
}

// Works from the references held in path, because until this rename the old and new points share
// names and a lookup could find either.
void MySplinePathWaypoints::RenamePathObjects() {
    for (auto& node : path)
        if (node) node->gameObject().SetName(node->gameObject().name() + "_original");
}
