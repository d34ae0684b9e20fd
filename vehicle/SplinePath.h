#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/object/Behaviour.h"

// Builds a spline through its control points when the scene is created (a design guide; nothing
// in the game reads it).
class SplinePath : public engine::Behaviour {
public:
    int steps = 5;    // points inserted per segment
    bool loop = true; // closed path
    engine::Color color = engine::Color::white;
    std::vector<engine::Ref<engine::Transform>> path; // scene data: control points in order
    std::vector<engine::Vector3> pathPositions;       // not read
    std::vector<engine::Vector3> sequence;            // the built points
    bool isLoaded = false;                            // not read

    // Rebuilds `sequence` from `path`, `steps` and `loop`.
    void FillSequence();

protected:
    void Awake() override;
};
